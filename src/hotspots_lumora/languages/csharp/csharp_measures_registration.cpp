// The C# rows of the argument and cohesion parser tables. The cohesion parse reads a text that
// ends inside blocks (a buffer being typed) with them closed at its end, as the function scan
// does.

#include "CSharpCohesionParser.h"
#include "CSharpMethodArgumentsLexer.h"
#include "CSharpMethodArgumentsParser.h"
#include "hotspots_lumora/languages/prediction/closed_at_end.hpp"
#include "hotspots_lumora/languages/csharp/csharp_cohesion_properties_listener.hpp"
#include "hotspots_lumora/languages/csharp/csharp_measure_lexers.hpp"
#include "hotspots_lumora/languages/csharp/csharp_method_arguments_extractor.hpp"
#include "hotspots_lumora/languages/csharp/csharp_scan_parser.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace fa = recommendations::function_arguments;
namespace coh = recommendations::cohesion;

// The argument grammar predicts through the engine's closures read from the ATN's type fields,
// which give the same trees without its casts.
const fa::ArgumentParserRegistration csharp_argument_rows({".cs"}, [] {
  return fa::ArgumentParserRegistration::Rows{
    {".cs",
     fa::make_antlr_parser("csharp-method-arguments",
                           parser_spec<generated::CSharpMethodArgumentsLexer,
                                       PredictingParser<generated::CSharpMethodArgumentsParser, TypedClosureSimulator>,
                                       arguments::CSharpMethodArgumentsExtractor>(
                               [](generated::CSharpMethodArgumentsParser& p) { return p.singlefunctionscope(); }),
                           *fa::primitive_types("CSharp-primitive-types"))},
}; });

const coh::CohesionParserRegistration csharp_cohesion_rows({".cs"}, [] {
  return coh::CohesionParserRegistration::Rows{
    {".cs",
     // Its own parser grammar over a hand-written lexer: it reads beside the scan.
     coh::read_beside_the_scan(coh::make_cohesion_parser(
         "csharp-cohesion",
         parser_spec<CSharpCohesionLexerTwin, CSharpCohesionScanParser, cohesion::CSharpCohesionPropertiesListener>(
             closing_open_at_end<generated::CSharpCohesionParser::LeftBrace,
                                 generated::CSharpCohesionParser::RightBrace>(
                 [](generated::CSharpCohesionParser& p) { return p.translationunit(); })))),
     std::nullopt,
     {}},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
