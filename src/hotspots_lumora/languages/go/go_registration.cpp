// The table rows of Go, one registration object per table.

#include "GoMethodArgumentsParser.h"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/go/go_cohesion_properties_listener.hpp"
#include "hotspots_lumora/languages/go/go_function_listener.hpp"
#include "hotspots_lumora/languages/go/go_lexers.hpp"
#include "hotspots_lumora/languages/go/go_method_arguments_extractor.hpp"
#include "hotspots_lumora/languages/go/go_shared_parse.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

namespace {

// The table row of Go.
const ParserRegistration go_rows({".go"}, [] {
  return ParserRegistration::Rows{
    {".go", "Go", 42,
     make_function_scan("go-functions", go_translation_unit_spec<GoFunctionListener>())},
}; });

// The Go rows of the argument and cohesion parser tables. Go has no assertion-block measure.
namespace fa = recommendations::function_arguments;
namespace coh = recommendations::cohesion;

// The argument grammar predicts through the shared simulator, whose closures skip the engine's
// type casts.
const fa::ArgumentParserRegistration go_argument_rows({".go"}, [] {
  return fa::ArgumentParserRegistration::Rows{
    {".go", fa::make_antlr_parser("go-method-arguments",
                                  parser_spec<GoArgumentsLexer,
                                              PredictingParser<generated::GoMethodArgumentsParser, TypedClosureSimulator>,
                                              arguments::GoMethodArgumentsExtractor>(
                                      [](generated::GoMethodArgumentsParser& p) { return p.singlefunctionscope(); }),
                                  *fa::primitive_types("Go-primitive-types"))},
}; });

const coh::CohesionParserRegistration go_cohesion_rows({".go"}, [] {
  return coh::CohesionParserRegistration::Rows{
    {".go",
     coh::make_cohesion_parser("go-cohesion", go_translation_unit_spec<cohesion::GoCohesionPropertiesListener>()),
     std::nullopt,
     {}},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
