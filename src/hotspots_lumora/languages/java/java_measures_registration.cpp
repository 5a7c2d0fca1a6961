// The Java rows of the argument and cohesion parser tables.

#include "JavaCohesionParser.h"
#include "JavaMicroParser.h"
#include "hotspots_lumora/languages/java/java_cohesion_properties_listener.hpp"
#include "hotspots_lumora/languages/java/java_measure_lexers.hpp"
#include "hotspots_lumora/languages/java/java_method_arguments_extractor.hpp"
#include "hotspots_lumora/languages/parser.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace fa = recommendations::function_arguments;
namespace coh = recommendations::cohesion;

// The parse starts at the translationunit rule, so the text is read as a whole file rather than as
// a lone function. The extractor then collects parameters from the tree. The primitive type lookup
// is dereferenced on the spot, so that name must be known when this row is built.
const fa::ArgumentParserRegistration java_argument_rows({
    {".java",
     fa::make_antlr_parser(
         "java-micro-arguments",
         parser_spec<JavaScanLexer, generated::JavaMicroParser, arguments::JavaMethodArgumentsExtractor>(
             [](generated::JavaMicroParser& p) { return p.translationunit(); }),
         *fa::primitive_types("Java-primitive-types"))},
});

// Uses the same token source as the argument row but another grammar's parser, which works because
// both grammars share one token set. The member rescan is passed on unchanged.
const coh::CohesionParserRegistration java_cohesion_rows({
    {".java",
     coh::make_cohesion_parser("java-cohesion",
                               parser_spec<JavaScanLexer, generated::JavaCohesionParser,
                                           cohesion::JavaCohesionPropertiesListener>(
                                   [](generated::JavaCohesionParser& p) { return p.translationunit(); }),
                               java_member_rescan()),
     std::nullopt,
     {}},
});

}  // namespace

}  // namespace hotspots_lumora::languages
