#include "hotspots_lumora/languages/tcl/tcl_decision_parser.hpp"

#include <algorithm>
#include <memory>
#include <utility>

namespace hotspots_lumora::languages::tcl {

namespace {

using P = generated::TclParser;

constexpr std::size_t kEof = antlr4::Token::EOF;
// Tables past this size (64-bit words each) are not built: such a text is predicted by the
// engine. A text of 100,000 tokens with 1,200 groups open at once fits.
constexpr std::size_t kMaxTableWords = std::size_t{1} << 21;

// The alternatives of `cyclomatic_complexity_exprs` and of `expression` that begin with '#',
// in the grammar's order.
constexpr std::size_t kComment = 1;
constexpr std::size_t kSingleToken = 4;
constexpr std::size_t kAnything = 8;

}  // namespace

TclCommentViability::TclCommentViability(const std::vector<std::size_t>& types) : size_(types.size()) {
  const std::size_t n = types.size();
  if (n == 0 || types.back() != kEof) return;
  // No parse has more groups open than the '{' before a point less the '}' before it that no
  // comment can hide (no '#' before them on their line), so the table needs no more depths.
  std::size_t deepest = 0;
  std::size_t open = 0;
  bool hash_on_line = false;
  for (const std::size_t t : types) {
    if (t == P::LeftBrace) {
      deepest = std::max(deepest, ++open);
    } else if (t == P::RightBrace && !hash_on_line && open > 0) {
      --open;
    }
    hash_on_line = t == P::NEWLINE ? false : hash_on_line || t == P::HASH;
  }
  words_ = deepest / 64 + 1;
  if (n > kMaxTableWords / words_) return;
  line_end_.assign(n, n);
  for (std::size_t i = n - 1; i-- > 0;) line_end_[i] = types[i + 1] == P::NEWLINE ? i + 1 : line_end_[i + 1];
  table_.assign(n * words_, 0);
  // At the end of the text no group may be open.
  table_[(n - 1) * words_] = 1;
  for (std::size_t i = n - 1; i-- > 0;) {
    std::uint64_t* here = &table_[i * words_];
    const std::uint64_t* next = &table_[(i + 1) * words_];
    const std::size_t t = types[i];
    if (t == P::LeftBrace) {
      // depth d here is depth d + 1 after the brace
      for (std::size_t w = 0; w < words_; ++w) here[w] = (next[w] >> 1) | (w + 1 < words_ ? next[w + 1] << 63 : 0);
    } else if (t == P::RightBrace) {
      // depth d here is depth d - 1 after the brace; at depth 0 nothing is left to close
      for (std::size_t w = 0; w < words_; ++w) here[w] = (next[w] << 1) | (w > 0 ? next[w - 1] >> 63 : 0);
    } else {
      for (std::size_t w = 0; w < words_; ++w) here[w] = next[w];
      if (t == P::HASH && line_end_[i] < n - 1) {
        // As a comment: the tokens up to and with the line end are taken, braces included.
        const std::uint64_t* rest = &table_[(line_end_[i] + 1) * words_];
        for (std::size_t w = 0; w < words_; ++w) here[w] |= rest[w];
      }
    }
  }
  usable_ = from(0, 0);
}

bool TclCommentViability::from(std::size_t i, std::size_t depth) const {
  if (i >= size_ || depth / 64 >= words_) return false;
  return ((table_[i * words_ + depth / 64] >> (depth % 64)) & 1) != 0;
}

bool TclCommentViability::comment_from(std::size_t i, std::size_t depth) const {
  return i < size_ && line_end_[i] + 1 < size_ && from(line_end_[i] + 1, depth);
}

TclCommentPredictions::TclCommentPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn,
                                             std::vector<antlr4::dfa::DFA>& decision_to_dfa,
                                             antlr4::atn::PredictionContextCache& shared_context_cache,
                                             std::size_t rule, std::size_t plain_alt,
                                             std::vector<std::size_t> group_rules)
    : TokenTablePredictions(parser, atn, decision_to_dfa, shared_context_cache),
      item_decision_(decision_of(atn, rule)),
      plain_alt_(plain_alt),
      group_rules_(std::move(group_rules)) {}

TclDecisionPredictions::TclDecisionPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn,
                                               std::vector<antlr4::dfa::DFA>& decision_to_dfa,
                                               antlr4::atn::PredictionContextCache& shared_context_cache)
    : TclCommentPredictions(parser, atn, decision_to_dfa, shared_context_cache, P::RuleCyclomatic_complexity_exprs,
                            kSingleToken, {P::RuleCyclomatic_block_statement}) {}

TclDeclarationPredictions::TclDeclarationPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn,
                                                     std::vector<antlr4::dfa::DFA>& decision_to_dfa,
                                                     antlr4::atn::PredictionContextCache& shared_context_cache)
    : TclCommentPredictions(parser, atn, decision_to_dfa, shared_context_cache, P::RuleExpression, kAnything,
                            {P::RuleGlobal_block, P::RuleClass_declaration}) {}

bool TclCommentPredictions::prepare(const std::vector<std::size_t>& types) {
  viability_ = std::make_unique<TclCommentViability>(types);
  return viability_->usable();
}

std::size_t TclCommentPredictions::own_prediction(std::size_t i, std::size_t decision,
                                                  antlr4::ParserRuleContext* outer_context) {
  if (decision != item_decision_ || i >= types().size() || types()[i] != P::HASH) return 0;
  const std::size_t depth = enclosing_count(outer_context, [this](std::size_t rule) {
    return std::find(group_rules_.begin(), group_rules_.end(), rule) != group_rules_.end();
  });
  if (viability_->comment_from(i, depth)) return kComment;
  if (viability_->from(i + 1, depth)) return plain_alt_;
  return 0;
}

}  // namespace hotspots_lumora::languages::tcl
