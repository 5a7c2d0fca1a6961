#include "hotspots_lumora/languages/csharp/csharp_nesting_scan.hpp"

#include <utility>
#include <vector>

#include "CSharpNestedComplexityLexer.h"
#include "CSharpNestedComplexityParser.h"
#include "hotspots_lumora/languages/csharp/csharp_measure_counters.hpp"
#include "hotspots_lumora/languages/csharp/csharp_measure_lexers.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"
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

using P = generated::CSharpNestedComplexityParser;

}  // namespace

CSharpNestingPredictions::CSharpNestingPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn,
                                                   std::vector<antlr4::dfa::DFA>& dfa,
                                                   antlr4::atn::PredictionContextCache& cache)
    : TokenTablePredictions(parser, atn, dfa, cache),
      decision_(decision_of(atn, P::RulePlain_line_ending_in_block, antlr4::atn::ATNState::STAR_LOOP_ENTRY)),
      exit_(loop_exit_alt(atn, decision_)) {}

bool CSharpNestingPredictions::prepare(const std::vector<std::size_t>& types) {
  const std::size_t n = types.size();
  partner_ = paired_by_count(types, P::OPENING_BRACE, P::CLOSING_BRACE, n);
  next_semicolon_ = next_index_where(n, [&](std::size_t i) { return types[i] == P::SEMICOLON; });
  next_stop_ = next_index_where(n, [&](std::size_t i) {
    const std::size_t t = types[i];
    return t == P::OPENING_BRACE || t == P::CLOSING_BRACE || t == P::SEMICOLON || t == antlr4::Token::EOF;
  });
  return exit_ != 0;
}

std::size_t CSharpNestingPredictions::own_prediction(std::size_t index, std::size_t decision,
                                                     antlr4::ParserRuleContext* /*outer_context*/) {
  const auto& t = types();
  if (!on_ || decision != decision_ || index >= t.size() || t[index] != P::OPENING_BRACE) return 0;
  const std::size_t n = t.size();
  const std::size_t close = partner_[index];
  const std::size_t semicolon = next_semicolon_[index];
  if (close == n) return semicolon < n ? exit_ : 0;
  if (semicolon < close) return exit_;
  const std::size_t after = next_stop_[close + 1];  // the text ends with its end of input
  if (t[after] == P::SEMICOLON) return exit_;
  if (t[after] == P::OPENING_BRACE && partner_[after] != n) return 1;  // the engine's answer, the lower alternative
  return 0;
}

std::optional<rc::NestingResult> scan_csharp_nesting_text(std::string_view text) {
  // Openers left unmatched leave the braces unpaired, which the scan declines.
  return scan_nesting_tokens<CSharpNestingTokens>(csharp_nesting_tokens(text));
}

rc::NestedComplexityParser csharp_nesting_grammar_parser(std::string id) {
  // Where the scan declines, the grammar's predictions read plain lines to the end of the
  // function (but at the blocks of a statement, which the tokens settle); its closures read
  // from the ATN's type fields, without the engine's casts.
  using Parser = PredictingParser<P, CSharpNestingPredictions>;
  return rc::closed_at_end_nested_parser_for<L, Parser, CSharpNestedComplexityCounter, P::OPENING_BRACE,
                                             P::CLOSING_BRACE>(std::move(id));
}

rc::NestedComplexityParser csharp_nesting_parser(std::string id) {
  auto grammar = csharp_nesting_grammar_parser(id);
  return scanning_nested_parser_with(std::move(id), std::move(grammar), scan_csharp_nesting_text);
}

}  // namespace hotspots_lumora::languages
