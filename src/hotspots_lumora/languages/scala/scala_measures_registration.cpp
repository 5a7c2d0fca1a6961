// The Scala rows of the argument and cohesion parser tables.

#include "ScalaLexer.h"
#include "ScalaParser.h"
#include "hotspots_lumora/languages/scala/scala_cohesion_properties_listener.hpp"
#include "hotspots_lumora/languages/scala/scala_measure_lexers.hpp"
#include "hotspots_lumora/languages/scala/scala_method_arguments_extractor.hpp"
#include "hotspots_lumora/languages/scala/scala_scan_parser.hpp"
#include "hotspots_lumora/languages/scala/scala_translationunit.hpp"
#include "hotspots_lumora/languages/scans/scan_kept_cohesion.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace fa = recommendations::function_arguments;
namespace coh = recommendations::cohesion;

// The object has internal linkage and nothing names it again: constructing it during static
// initialization is what registers the row. The rows sit in a function beside the extension, so
// `.scala` can be known without building a parser.
const fa::ArgumentParserRegistration scala_argument_rows({".scala"}, [] {
  // The primitive type lookup is dereferenced at once, so its name must be one that yields a set.
  return fa::ArgumentParserRegistration::Rows{
    {".scala", fa::make_antlr_parser("scala-method-arguments", arguments::scala_argument_spec(),
                                     *fa::primitive_types("Scala-primitive-types"))},
}; });

const coh::CohesionParserRegistration scala_cohesion_rows({".scala"}, [] {
  // The fallback parse uses the function scan's lexer, parser and start rule, and the listener is
  // named twice: keep them all in step, or a kept reading and a fresh parse could differ.
  return coh::CohesionParserRegistration::Rows{
    {".scala",
     // The reading the function scan kept for the same text, else a parse of its own.
     cohesion_from_scan<cohesion::ScalaCohesionPropertiesListener>(coh::make_cohesion_parser(
         "scala-cohesion", parser_spec<ScalaScanLexer, ScalaScanParser,
                                       cohesion::ScalaCohesionPropertiesListener>(scala_translationunit))),
     std::nullopt,
     {}},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
