#include "hotspots_lumora/languages/go/go_nesting_parser.hpp"

#include <memory>

namespace hotspots_lumora::languages::go {

namespace {

using P = generated::GoNestedComplexityParser;

constexpr std::size_t kEof = antlr4::Token::EOF;
// Tables past this size (64-bit words each) are not built: such a text is predicted by the
// engine. A function of 100,000 tokens and 80 braces fits.
constexpr std::size_t kMaxTableWords = std::size_t{1} << 21;

bool is_keyword_with_condition(std::size_t type) { return type == P::IF || type == P::SWITCH; }

}  // namespace

GoNestingViability::GoNestingViability(const std::vector<std::size_t>& types) : types_(types) {
  const std::size_t n = types.size();
  if (n == 0 || types.back() != kEof) return;
  std::size_t opening = 0;
  for (const std::size_t t : types) opening += t == P::LeftBrace ? 1 : 0;
  // A block opens only at a '{', so no more than `opening` blocks are ever open.
  words_ = opening / 64 + 1;
  if (n > kMaxTableWords / words_) return;
  next_brace_.assign(n, n);
  for (std::size_t i = n; i-- > 0;) {
    next_brace_[i] = types[i] == P::LeftBrace ? i : (i + 1 < n ? next_brace_[i + 1] : n);
  }
  code_.assign(n * words_, 0);
  condition_.assign(n * words_, 0);
  // At the end of the text only the outermost level may stand, outside any condition.
  code_[(n - 1) * words_] = 1;
  for (std::size_t i = n - 1; i-- > 0;) {
    std::uint64_t* here = &code_[i * words_];
    const std::uint64_t* next = &code_[(i + 1) * words_];
    const std::size_t t = types[i];
    if (t == P::LeftBrace) {
      // depth d here is depth d + 1 after the brace
      for (std::size_t w = 0; w < words_; ++w) {
        here[w] = (next[w] >> 1) | (w + 1 < words_ ? next[w + 1] << 63 : 0);
      }
    } else if (t == P::RightBrace) {
      // depth d here is depth d - 1 after the brace; at depth 0 nothing is left to close
      for (std::size_t w = 0; w < words_; ++w) here[w] = (next[w] << 1) | (w > 0 ? next[w - 1] >> 63 : 0);
    } else {
      for (std::size_t w = 0; w < words_; ++w) here[w] = next[w];
      if (is_keyword_with_condition(t) && types[i + 1] != kEof) {
        // As a statement: a condition of at least one token, then what may follow it.
        const std::uint64_t* rest = &condition_[(i + 2) * words_];
        for (std::size_t w = 0; w < words_; ++w) here[w] |= rest[w];
      } else if (t == P::FOR) {
        // As a loop: the header takes every token up to the first brace, which must end its line.
        const std::size_t brace = next_brace_[i + 1];
        if (brace + 1 < n && types[brace + 1] == P::NEWLINE) {
          const std::uint64_t* rest = &code_[brace * words_];
          for (std::size_t w = 0; w < words_; ++w) here[w] |= rest[w];
        }
      }
    }
    // Inside a condition: end it before this brace if a line break follows, or take the token.
    std::uint64_t* in_condition = &condition_[i * words_];
    const std::uint64_t* next_in_condition = &condition_[(i + 1) * words_];
    const bool body_may_start = t == P::LeftBrace && types[i + 1] == P::NEWLINE;
    for (std::size_t w = 0; w < words_; ++w) in_condition[w] = next_in_condition[w] | (body_may_start ? here[w] : 0);
  }
  usable_ = from_code(0, 0);
}

bool GoNestingViability::test(const std::vector<std::uint64_t>& table, std::size_t i, std::size_t depth) const {
  if (i >= types_.size() || depth / 64 >= words_) return false;
  return ((table[i * words_ + depth / 64] >> (depth % 64)) & 1) != 0;
}

bool GoNestingViability::for_loop_from(std::size_t i, std::size_t depth) const {
  if (i >= types_.size()) return false;
  const std::size_t brace = next_brace_[i];
  return brace + 1 < types_.size() && types_[brace + 1] == P::NEWLINE && from_code(brace, depth);
}

namespace {

// Open blocks around a decision: block expressions and clause bodies among its ancestors.
std::size_t open_blocks(antlr4::ParserRuleContext* ctx) {
  std::size_t depth = 0;
  for (antlr4::tree::ParseTree* node = ctx; node != nullptr; node = node->parent) {
    const auto rule = static_cast<antlr4::ParserRuleContext*>(node)->getRuleIndex();
    depth += rule == P::RuleBlock_expression || rule == P::RuleMulti_line_conditional_expression ? 1 : 0;
  }
  return depth;
}

}  // namespace

std::size_t GoNestingPredictions::predict(antlr4::TokenStream* input, std::size_t decision,
                                          antlr4::ParserRuleContext* outer_context) {
  if (!prepared_) {
    prepared_ = true;
    if (auto* stream = dynamic_cast<antlr4::BufferedTokenStream*>(input)) {
      stream->fill();
      types_.reserve(stream->size());
      for (std::size_t i = 0; i < stream->size(); ++i) types_.push_back(stream->get(i)->getType());
      viability_ = std::make_unique<GoNestingViability>(types_);
    }
  }
  if (!viability_ || !viability_->usable()) return 0;
  const std::size_t i = input->index();
  const std::size_t n = types_.size();
  if (i >= n) return 0;
  const std::size_t t = types_[i];
  const auto at = [&](std::size_t k) { return k < n ? types_[k] : kEof; };
  switch (decision) {
    case kExpression: {
      if (t == P::LeftBrace) return 2;
      const std::size_t depth = open_blocks(outer_context);
      if (is_keyword_with_condition(t)) return at(i + 1) != kEof && viability_->from_condition(i + 2, depth) ? 1 : 3;
      if (t == P::FOR) return viability_->for_loop_from(i + 1, depth) ? 1 : 3;
      // Either reading of an else leaves the same braces to pair.
      if (t == P::ELSE) return at(i + 1) == P::LeftBrace && at(i + 2) == P::NEWLINE ? 1 : 3;
      return 3;
    }
    case kConditionLoop: {
      const bool body_may_start = t == P::LeftBrace && at(i + 1) == P::NEWLINE;
      return body_may_start && viability_->from_code(i, open_blocks(outer_context)) ? 1 : 2;
    }
    case kConditionToken:
      return t == P::AND || t == P::OR ? 1 : 2;
    case kForLoopConditionLoop:
      return t == P::LeftBrace ? 1 : 2;
    default:
      return 0;
  }
}

std::size_t GoNestingPredictions::adaptivePredict(antlr4::TokenStream* input, std::size_t decision,
                                                  antlr4::ParserRuleContext* outer_context) {
  const std::size_t alt = predict(input, decision, outer_context);
  return alt != 0 ? alt : TypedClosureSimulator::adaptivePredict(input, decision, outer_context);
}

}  // namespace hotspots_lumora::languages::go
