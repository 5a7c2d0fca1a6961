#include "hotspots_lumora/languages/perl/perl_scan_predictions.hpp"

#include "hotspots_lumora/languages/antlr.hpp"

namespace hotspots_lumora::languages {

namespace {

using P = generated::PerlParser;
using antlr4::atn::ATNState;

constexpr std::size_t kEof = antlr4::Token::EOF;
// The `anything` alternative of each choice of element, in the grammar's order.
constexpr std::size_t kExpressionAnything = 5;
constexpr std::size_t kTopLevelBlockAnything = 4;
constexpr std::size_t kBodyStatementAnything = 4;

}  // namespace

PerlScanPredictions::Loop PerlScanPredictions::loop_of(const antlr4::atn::ATN& atn, std::size_t rule) {
  const std::size_t decision = decision_of(atn, rule, ATNState::STAR_LOOP_ENTRY);
  const std::size_t exit = loop_exit_alt(atn, decision);
  return exit == 0 ? Loop{} : Loop{decision, 3 - exit};
}

PerlScanPredictions::PerlScanPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn,
                                         std::vector<antlr4::dfa::DFA>& decision_to_dfa,
                                         antlr4::atn::PredictionContextCache& shared_context_cache)
    : TokenTablePredictions(parser, atn, decision_to_dfa, shared_context_cache),
      top_level_(loop_of(atn, P::RuleTranslationunit)),
      top_level_block_(loop_of(atn, P::RuleTop_level_block_statement)),
      function_body_(loop_of(atn, P::RuleFunction_body)),
      body_block_(loop_of(atn, P::RuleBlock_statement)),
      expression_decision_(decision_of(atn, P::RuleExpression)),
      top_level_block_element_decision_(decision_of(atn, P::RuleTop_level_block_statement, ATNState::STAR_BLOCK_START)),
      body_statement_decision_(decision_of(atn, P::RuleFunction_body_statement)),
      my_type_(literal_token_type(parser->getVocabulary(), "'my'")),
      percent_type_(literal_token_type(parser->getVocabulary(), "'%'")),
      at_type_(literal_token_type(parser->getVocabulary(), "'@'")),
      dollar_type_(literal_token_type(parser->getVocabulary(), "'$'")) {}

bool PerlScanPredictions::prepare(const std::vector<std::size_t>& /*types*/) {
  // Answers need only the token at hand; without the sigils' types every decision is the
  // engine's.
  return my_type_ != 0 && percent_type_ != 0 && at_type_ != 0 && dollar_type_ != 0;
}

std::size_t PerlScanPredictions::own_prediction(std::size_t i, std::size_t decision,
                                                antlr4::ParserRuleContext* /*outer_context*/) {
  // The engine's predictions stay in the fast stage's contexts, in both stages.
  if (getPredictionMode() != antlr4::atn::PredictionMode::SLL) setPredictionMode(antlr4::atn::PredictionMode::SLL);
  if (i >= types().size()) return 0;
  const std::size_t type = types()[i];
  if (type == kEof || type == P::LeftBrace || type == P::RightBrace) return 0;
  // Any other token begins another element; leaving needs a '}' (or the end of input).
  for (const Loop* loop : {&top_level_, &top_level_block_, &function_body_, &body_block_}) {
    if (decision == loop->decision) return loop->stay_alt;
  }
  if (decision == expression_decision_) {
    return type == P::SUB || type == P::OUR || type == P::ID ? 0 : kExpressionAnything;
  }
  if (decision == top_level_block_element_decision_) {
    return type == P::SUB || type == P::ID ? 0 : kTopLevelBlockAnything;
  }
  if (decision == body_statement_decision_) {
    if (type == my_type_) return 0;
    if (type == percent_type_ || type == at_type_ || type == dollar_type_) {
      // `$x = $_[0]` unpacks an argument: a sigil that is not followed by a word and '=' is
      // anything.
      const std::size_t next = types()[i + 1];
      if (next == kEof) return 0;
      if (next != P::ID) return kBodyStatementAnything;
      const std::size_t after = types()[i + 2];
      return after == kEof || after == P::ASSIGN ? 0 : kBodyStatementAnything;
    }
    return kBodyStatementAnything;
  }
  return 0;
}

}  // namespace hotspots_lumora::languages
