// The Groovy row of the argument parser table; Groovy types are classified with Java's table.

#include "GroovyMethodArgumentsParser.h"
#include "hotspots_lumora/languages/groovy/groovy_lexers.hpp"
#include "hotspots_lumora/languages/groovy/groovy_method_arguments_extractor.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace fa = recommendations::function_arguments;

const fa::ArgumentParserRegistration groovy_argument_rows({
    {".groovy", fa::make_antlr_parser(
                    "groovy-method-arguments",
                    parser_spec<GroovyArgumentsLexer, generated::GroovyMethodArgumentsParser,
                                arguments::GroovyMethodArgumentsExtractor>(
                        [](generated::GroovyMethodArgumentsParser& p) { return p.singlefunctionscope(); }),
                    *fa::primitive_types("Groovy-primitive-types"))},
});

}  // namespace

}  // namespace hotspots_lumora::languages
