#include "hotspots_lumora/languages/csharp/csharp_nesting_scan.hpp"

#include <utility>
#include <vector>

#include "CSharpNestedComplexityLexer.h"
#include "CSharpNestedComplexityParser.h"
#include "hotspots_lumora/languages/csharp/csharp_measure_counters.hpp"
#include "hotspots_lumora/languages/csharp/csharp_measure_lexers.hpp"
#include "hotspots_lumora/languages/predicting_parser.hpp"
#include "hotspots_lumora/recommendations/complexity/nested_closed_at_end.hpp"

namespace hotspots_lumora::languages {

namespace {

using L = generated::CSharpNestedComplexityLexer;
namespace rc = recommendations::complexity;

// `else if` is one clause from the else, a braceless body may be a construct of its own, a
// lone ';' or a statement ending in the block that holds its first ';', a condition holds any
// token but ';' and parentheses (a lambda's braces among them), foreach has its own keyword
// and head (no ':' before its `in`), for is the counting loop alone, and a switch right before
// '{' is a switch expression where a ';' follows its braces.
struct CSharpNestingTokens {
  static constexpr std::size_t IF = L::IF, ELSE = L::ELSE, FOR = L::FOR, FOREACH = L::FOREACH, WHILE = L::WHILE,
                               DO = L::DO, SWITCH = L::SWITCH, LEFT_PAREN = L::LEFT_PAREN,
                               RIGHT_PAREN = L::RIGHT_PAREN, OPENING_BRACE = L::OPENING_BRACE,
                               CLOSING_BRACE = L::CLOSING_BRACE, SEMICOLON = L::SEMICOLON, COLON = L::COLON,
                               FOR_EACH_SEPARATOR = L::IN;
  static constexpr bool kCountingLoopFirst = false;
  static constexpr bool kElseIfIsOneClause = true;
  static constexpr bool kBodiesMayBeConstructs = true;
  static constexpr bool kConditionsTakeAnyToken = true;
  static constexpr bool kDeclinesUnpairedPlainBraces = true;
  static constexpr bool kSemicolonAloneIsBody = true;
  static constexpr bool kBodiesMayEndInBlock = true;
  static constexpr bool kForEachPartsHoldNoColon = true;
  static constexpr bool kSwitchExpressions = true;
  static bool is_operator(std::size_t type) { return type == L::CONDITIONAL_OPERATORS; }
};

}  // namespace

std::optional<rc::NestingResult> scan_csharp_nesting_text(std::string_view text) {
  // Openers left unmatched leave the braces unpaired, which the scan declines.
  return scan_nesting_tokens<CSharpNestingTokens>(csharp_nesting_tokens(text));
}

rc::NestedComplexityParser csharp_nesting_grammar_parser(std::string id) {
  // Where the scan declines, the grammar's predictions read plain lines to the end of the
  // function; its closures read from the ATN's type fields, without the engine's casts.
  using P = generated::CSharpNestedComplexityParser;
  using Parser = PredictingParser<P, TypedClosureSimulator>;
  return rc::closed_at_end_nested_parser_for<L, Parser, CSharpNestedComplexityCounter, P::OPENING_BRACE,
                                             P::CLOSING_BRACE>(std::move(id));
}

rc::NestedComplexityParser csharp_nesting_parser(std::string id) {
  auto grammar = csharp_nesting_grammar_parser(id);
  return scanning_nested_parser_with(std::move(id), std::move(grammar), scan_csharp_nesting_text);
}

}  // namespace hotspots_lumora::languages
