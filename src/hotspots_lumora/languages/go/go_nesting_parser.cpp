#include "hotspots_lumora/languages/go/go_nesting_parser.hpp"

#include <cstdint>
#include <memory>

#include "hotspots_lumora/languages/go/go_words.hpp"
#include "hotspots_lumora/languages/lexing/word_spellings.hpp"

namespace hotspots_lumora::languages::go {

namespace {

using P = generated::GoNestedComplexityParser;

constexpr std::size_t kEof = antlr4::Token::EOF;
// Tables past this size (64-bit words each) are not built: such a text is predicted by the
// engine. A function of 100,000 tokens and 80 braces fits.
constexpr std::size_t kMaxTableWords = std::size_t{1} << 21;

bool is_keyword_with_condition(std::size_t type) { return lists_type(kConditionWords<P>, type); }
constexpr std::size_t kFor = kLoopWord<P>.second;
constexpr std::size_t kElse = kElseWord<P>.second;

// A condition's first token: no brace (`switch {` has none) and not the end.
bool starts_condition(std::size_t type) { return type != P::LeftBrace && type != P::RightBrace && type != kEof; }

}  // namespace

// Which (token, open-block count) positions the rest of a token sequence can be parsed from.
class GoNestingViability {
 public:
  // `types` are the token types of the whole text, end of input last.
  explicit GoNestingViability(const std::vector<std::size_t>& types);

  bool usable() const { return usable_; }
  // Before token `i`, outside any condition, with `depth` blocks open.
  bool from_code(std::size_t i, std::size_t depth) const { return test(code_, i, depth); }
  // Inside a condition that already holds a token, before token `i`.
  bool from_condition(std::size_t i, std::size_t depth) const { return test(condition_, i, depth); }
  // A for header from token `i` on: it ends at its first brace with a line break after it,
  // passing over the composite literals written on one line before it.
  bool for_loop_from(std::size_t i, std::size_t depth) const {
    return i < types_.size() && for_body_[i] < types_.size() && from_code(for_body_[i], depth);
  }

 private:
  bool test(const std::vector<std::uint64_t>& table, std::size_t i, std::size_t depth) const {
    return i < types_.size() && depth / 64 < words_ && ((table[i * words_ + depth / 64] >> (depth % 64)) & 1) != 0;
  }

  const std::vector<std::size_t>& types_;
  std::vector<std::size_t> closing_;   // for a '{', the '}' that closes it (size() if none)
  std::vector<std::size_t> for_body_;  // the body's '{' of a for header read from each token on (else size())
  std::size_t words_ = 0;              // 64-bit words per token: depths 0 .. 64 * words - 1
  std::vector<std::uint64_t> code_;
  std::vector<std::uint64_t> condition_;
  bool usable_ = false;
};

GoNestingViability::GoNestingViability(const std::vector<std::size_t>& types) : types_(types) {
  const std::size_t n = types.size();
  if (n == 0 || types.back() != kEof) return;
  std::size_t opening = 0;
  for (const std::size_t t : types) opening += t == P::LeftBrace ? 1 : 0;
  // A block opens only at a '{', so no more than `opening` blocks are ever open.
  words_ = opening / 64 + 1;
  if (n > kMaxTableWords / words_) return;
  closing_ = paired_by_count(types, P::LeftBrace, P::RightBrace, n);
  // For a '{', its '}' when no line break stands between (else n).
  std::vector<std::size_t> one_line(n, n);
  std::vector<std::size_t> line_breaks_before(n + 1, 0);
  for (std::size_t i = 0; i < n; ++i) {
    line_breaks_before[i + 1] = line_breaks_before[i] + (types[i] == P::NEWLINE ? 1 : 0);
  }
  for (std::size_t o = 0; o < n; ++o) {
    if (closing_[o] < n && line_breaks_before[closing_[o]] == line_breaks_before[o]) one_line[o] = closing_[o];
  }
  const auto at = [&](std::size_t k) { return k < n ? types[k] : kEof; };
  for_body_.assign(n + 1, n);
  for (std::size_t i = n; i-- > 0;) {
    const std::size_t t = types[i];
    if (t == P::LeftBrace) {
      if (at(i + 1) == P::NEWLINE) {
        for_body_[i] = i;
      } else if (one_line[i] < n) {
        // A literal on one line: the body's brace right after it, or more of the header.
        const std::size_t after = one_line[i] + 1;
        const std::size_t u = at(after);
        if (u == P::LeftBrace) {
          for_body_[i] = at(after + 1) == P::NEWLINE ? after : n;
        } else if (u != P::NEWLINE && u != P::RightBrace && u != kEof) {
          for_body_[i] = for_body_[after + 1];
        }
      }
    } else if (t != P::RightBrace && t != kEof) {
      for_body_[i] = for_body_[i + 1];
    }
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
      if (is_keyword_with_condition(t) && starts_condition(types[i + 1])) {
        // As a statement: a condition of at least one token, then what may follow it.
        const std::uint64_t* rest = &condition_[(i + 2) * words_];
        for (std::size_t w = 0; w < words_; ++w) here[w] |= rest[w];
      } else if (t == kFor && for_body_[i + 1] < n) {
        // As a loop: the header, then the body from its brace on.
        const std::uint64_t* rest = &code_[for_body_[i + 1] * words_];
        for (std::size_t w = 0; w < words_; ++w) here[w] |= rest[w];
      }
    }
    // Inside a condition: end it before this brace if a line break follows, or take the token,
    // or take the brace's whole block; a '}' it did not open ends no condition.
    std::uint64_t* in_condition = &condition_[i * words_];
    if (t == P::LeftBrace) {
      const bool body_may_start = types[i + 1] == P::NEWLINE;
      const std::uint64_t* past_block = closing_[i] + 1 < n ? &condition_[(closing_[i] + 1) * words_] : nullptr;
      for (std::size_t w = 0; w < words_; ++w) {
        in_condition[w] = (body_may_start ? here[w] : 0) | (past_block != nullptr ? past_block[w] : 0);
      }
    } else if (t != P::RightBrace) {
      const std::uint64_t* next_in_condition = &condition_[(i + 1) * words_];
      for (std::size_t w = 0; w < words_; ++w) in_condition[w] = next_in_condition[w];
    }
  }
  usable_ = from_code(0, 0);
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

bool GoNestingPredictions::prepare(const std::vector<std::size_t>& types) {
  viability_ = std::make_shared<const GoNestingViability>(types);
  return viability_->usable();
}

std::size_t GoNestingPredictions::own_prediction(std::size_t i, std::size_t decision,
                                                 antlr4::ParserRuleContext* outer_context) {
  const std::vector<std::size_t>& types = this->types();
  const std::size_t n = types.size();
  if (i >= n) return 0;
  const std::size_t t = types[i];
  const auto at = [&](std::size_t k) { return k < n ? types[k] : kEof; };
  switch (decision) {
    case kExpression: {
      if (t == P::LeftBrace) return 2;
      if (is_keyword_with_condition(t)) {
        return starts_condition(at(i + 1)) && viability_->from_condition(i + 2, open_blocks(outer_context)) ? 1 : 3;
      }
      if (t == kFor) return viability_->for_loop_from(i + 1, open_blocks(outer_context)) ? 1 : 3;
      return t == kElse ? 0 : 3;
    }
    case kConditionLoop: {
      const bool body_may_start = t == P::LeftBrace && at(i + 1) == P::NEWLINE;
      return body_may_start && viability_->from_code(i, open_blocks(outer_context)) ? 1 : 2;
    }
    default:
      return 0;
  }
}

}  // namespace hotspots_lumora::languages::go
