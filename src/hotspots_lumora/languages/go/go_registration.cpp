// The table rows of Go, one registration object per table.

#include "GoComplexityLexer.h"
#include "GoMethodArgumentsParser.h"
#include "GoNestedComplexityParser.h"
#include "GoParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/go/go_lexers.hpp"
#include "hotspots_lumora/languages/go/go_listeners.hpp"
#include "hotspots_lumora/languages/go/go_nesting_parser.hpp"
#include "hotspots_lumora/languages/go/go_words.hpp"
#include "hotspots_lumora/languages/lexing/word_spellings.hpp"
#include "hotspots_lumora/languages/measures/decision_scan.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

namespace {

// The parse of a whole Go file, which the function scan and the cohesion measure each run with
// their own listener: the tokens reach it in the compact form of the hand-written lexer's
// (GoScanLexer), and the parser predicts over the shared simulator (the engine's answers, read
// from the decisions' caches where they hold them).
using GoScanParser = PredictingParser<generated::GoParser, TypedClosureSimulator>;

template <class Listener>
auto go_translation_unit_spec() {
  return parser_spec<GoScanLexer, GoScanParser, Listener>([](GoScanParser& p) { return p.translationunit(); });
}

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

using recommendations::ComplexityParserRegistration;
using recommendations::complexity::NestedComplexityParserRegistration;

using L = generated::GoComplexityLexer;

// Every decision of the complexity grammar is one token wherever it stands, and every other
// token is plain: counting the decision tokens of the twin of its lexer gives the grammar's
// count without a parse and a tree of a node per token. A text holding none of the decision
// words is not lexed at all.
bool is_go_decision(std::size_t type) { return lists_type(go::kDecisions<L>, type); }

const ComplexityParserRegistration go_complexity_rows({".go"}, [] {
  return ComplexityParserRegistration::Rows{
    {".go", single_token_decision_parser("go-complexity", lex_go_complexity, is_go_decision,
                                         word_spellings<go::kDecisions<L>>())},
}; });

const NestedComplexityParserRegistration go_nesting_rows({".go"}, [] {
  return NestedComplexityParserRegistration::Rows{
    {".go", recommendations::complexity::make_nested_parser<GoNestingLexer, go::GoNestingParser,
                                                            GoNestedComplexityCounter>(
                "go-nested-complexity",
                [](generated::GoNestedComplexityParser& p) { return p.method(); })},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
