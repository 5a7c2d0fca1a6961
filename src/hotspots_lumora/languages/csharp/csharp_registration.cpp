// The table rows of C#, one registration object per table.

#include "CSharpCohesionParser.h"
#include "CSharpConsecutiveAssertionsLexer.h"
#include "CSharpConsecutiveAssertionsParser.h"
#include "CSharpMethodArgumentsLexer.h"
#include "CSharpMethodArgumentsParser.h"
#include "CSharpMicroParser.h"
#include "hotspots_lumora/languages/csharp/csharp_listeners.hpp"
#include "hotspots_lumora/languages/csharp/csharp_measure_lexers.hpp"
#include "hotspots_lumora/languages/csharp/csharp_measures.hpp"
#include "hotspots_lumora/languages/csharp/csharp_scan_parser.hpp"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/prediction/closed_at_end.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

namespace {

// The table rows of C#. A text that ends inside blocks (a buffer being typed) is scanned with
// them closed at its end, as the recovery would close them: the fast stage then takes it whole,
// instead of the full-context stage reading to the end of the text at every declaration.
const ParserRegistration csharp_rows({".cs"}, [] {
  return ParserRegistration::Rows{
    {".cs", "C#", 50,
     make_function_scan("csharp-micro",
                        parser_spec<CSharpScanLexer, CSharpScanParser,
                                    CSharpMethodMicroListener>(
                            closing_open_at_end<generated::CSharpMicroParser::LeftBrace,
                                                generated::CSharpMicroParser::RightBrace>(
                                [](CSharpScanParser& p) { return p.translationunit(); })))},
}; });

// The assertion parser row of C#: the tokens of the hand-written twin of the assertion lexer.
using L = generated::CSharpConsecutiveAssertionsLexer;

const AssertionParserRegistration csharp_assertion_rows({".cs"}, [] {
  return AssertionParserRegistration::Rows{
    {".cs", "C#",
     statement_run_assertion_parser(
         "csharp-consecutive-assertions",
         parser_spec<CSharpAssertionLexer, generated::CSharpConsecutiveAssertionsParser, CSharpRepeatedAssertions>(
             [](generated::CSharpConsecutiveAssertionsParser& p) { return p.singlefunctionscope(); }),
         "Assert.", L::SEMICOLON, [](std::size_t type) { return type == L::ASSERT_START; })},
}; });

// The C# rows of the argument and cohesion parser tables. The cohesion parse reads a text that
// ends inside blocks (a buffer being typed) with them closed at its end, as the function scan
// does.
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

// The complexity and nesting measure rows of C#.
using recommendations::ComplexityParserRegistration;
using recommendations::complexity::NestedComplexityParserRegistration;

const ComplexityParserRegistration csharp_complexity_rows({".cs"}, [] {
  return ComplexityParserRegistration::Rows{
    {".cs", csharp_complexity_parser("csharp-complexity")},
}; });

const NestedComplexityParserRegistration csharp_nesting_rows({".cs"}, [] {
  return NestedComplexityParserRegistration::Rows{
    {".cs", csharp_nesting_parser("csharp-nested-complexity")},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
