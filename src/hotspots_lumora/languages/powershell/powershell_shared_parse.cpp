/*
 * Repairs the brace structure of a PowerShell token stream before parsing, then supplies
 * predictions that let the parser skip whole brace groups at expression decisions. The order
 * matters: the prediction tables are built once per token stream, at the first prediction, so the
 * braces must be mended before the start rule makes any decision. Both halves walk the tokens with
 * bracket pairing in mind, but the first edits the stream while the second only reads its types.
 */
#include "hotspots_lumora/languages/powershell/powershell_shared_parse.hpp"

#include <optional>
#include <vector>

#include "hotspots_lumora/languages/powershell/powershell_token_measures.hpp"
#include "hotspots_lumora/languages/powershell/powershell_words.hpp"

namespace hotspots_lumora::languages {

using generated::PowerShellParser;

void pair_powershell_braces_in_turn(PowerShellParser& parser) {
  auto* stream = dynamic_cast<ParseTokenStream*>(parser.getTokenStream());
  if (stream == nullptr) return;
  stream->fill();
  const std::vector<antlr4::Token*> all = stream->getTokens();
  std::vector<char32_t> brackets;
  std::vector<std::size_t> at;  // the index in the stream of each token of `brackets`
  bool closed_where_they_stand = false;
  for (std::size_t i = 0; i < all.size() && all[i]->getType() != antlr4::Token::EOF; ++i) {
    if (all[i]->getChannel() != antlr4::Token::DEFAULT_CHANNEL) continue;
    // One supplied closer anywhere rules out the pairing in turn for the whole text.
    closed_where_they_stand = closed_where_they_stand || is_supplied_closer(all[i]);
    const std::size_t type = all[i]->getType();
    brackets.push_back(type == PowerShellParser::LeftBrace ? U'{'
                       : type == PowerShellParser::RightBrace ? U'}'
                       : type == powershell::kLeftParen ? U'('
                       : type == powershell::kRightParen ? U')'
                       : type == powershell::kLeftSquare ? U'['
                       : type == powershell::kRightSquare ? U']'
                                                          : 0);
    at.push_back(i);
  }
  // Also empty when the brackets already nest, so a well-formed text takes the branch below too.
  const auto paired = closed_where_they_stand ? std::nullopt : powershell::braces_paired_in_turn(brackets);
  if (!paired) {
    constexpr std::size_t kClosers[] = {PowerShellParser::RightBrace};
    close_open_at_end(*stream, PowerShellParser::LeftBrace, kClosers);
    return;
  }
  std::vector<std::size_t> dropped;
  dropped.reserve(paired->dropped.size());
  // Positions in `brackets` skip hidden tokens, so they are mapped back to stream indexes: with a
  // hidden token between two visible ones, position 1 becomes index 2.
  for (const std::size_t d : paired->dropped) dropped.push_back(at[d]);
  // `at` cannot be empty here, since a pairing is given only when some brace was dropped or left
  // open.
  drop_and_close_at_end(*stream, dropped, at.back(), paired->closed_at_end, PowerShellParser::RightBrace);
}

PowerShellScanPredictions::PowerShellScanPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn,
                                                     std::vector<antlr4::dfa::DFA>& dfa,
                                                     antlr4::atn::PredictionContextCache& cache)
    : TokenTablePredictions(parser, atn, dfa, cache),
      expression_(alternatives_decision_of(atn, PowerShellParser::RuleExpression)),
      dollar_(literal_token_type(parser->getVocabulary(), "'$'")) {}

bool PowerShellScanPredictions::prepare(const std::vector<std::size_t>& types) {
  // The view reads the stream's tokens one after another: every one must be on the channel
  // the parser reads.
  if (auto* stream = dynamic_cast<antlr4::BufferedTokenStream*>(input())) {
    for (const auto& t : tokens_of(*stream))
      if (t->getChannel() != antlr4::Token::DEFAULT_CHANNEL) return false;
  } else {
    return false;
  }
  // Sized afresh for each text. Only `anywhere` is filled below; the other two stay zero.
  groups_.anywhere.assign(types.size(), 0);
  groups_.at_top.assign(types.size(), 0);
  groups_.bracket.assign(types.size(), 0);
  std::vector<std::size_t> open;  // the indexes of the brackets open, innermost last
  for (std::size_t i = 0; i < types.size(); ++i) {
    const std::size_t t = types[i];
    if (t == PowerShellParser::LeftBrace || t == powershell::kLeftParen || t == powershell::kLeftSquare) {
      open.push_back(i);
      continue;
    }
    // Zero marks a token that closes nothing, as no real token type is 0.
    const std::size_t opener = t == PowerShellParser::RightBrace   ? PowerShellParser::LeftBrace
                               : t == powershell::kRightParen  ? powershell::kLeftParen
                               : t == powershell::kRightSquare ? powershell::kLeftSquare
                                                               : 0;
    if (opener == 0) continue;
    // A mismatch abandons the whole text to the engine, so groups already recorded are never
    // consulted.
    if (open.empty() || types[open.back()] != opener) return false;
    const std::size_t at = open.back();
    open.pop_back();
    // For types `( x ) { a }`, the entry at 3 becomes 5. A closer never has index 0, so 0 can
    // stand for no group.
    if (opener == PowerShellParser::LeftBrace && (at == 0 || types[at - 1] != dollar_)) groups_.anywhere[at] = i;
  }
  return open.empty();
}

std::size_t PowerShellScanPredictions::own_prediction(std::size_t index, std::size_t decision,
                                                      antlr4::ParserRuleContext* outer_context) {
  // Returning 0 hands the decision to the engine.
  if (decision != expression_ || getPredictionMode() != antlr4::atn::PredictionMode::SLL) return 0;
  return predict_passing_over(index, decision, outer_context, groups_);
}

}  // namespace hotspots_lumora::languages
