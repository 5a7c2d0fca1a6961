#include "hotspots_lumora/languages/perl/perl_nesting_scan.hpp"

#include <algorithm>
#include <cstddef>

#include "PerlLexer.h"
#include "PerlNestedComplexityLexer.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/languages/perl/perl_measure_tokens.hpp"
#include "hotspots_lumora/languages/perl/perl_predictions.hpp"
#include "hotspots_lumora/languages/perl/perl_words.hpp"

namespace hotspots_lumora::languages {

namespace {

using L = generated::PerlNestedComplexityLexer;
namespace rc = recommendations::complexity;

constexpr std::size_t kEof = antlr4::Token::EOF;

// The scan's own token types: every construct is read as an if (a condition and a block) or an
// else (a block alone), so the other keywords of the scan never occur, and neither does ';'
// (no body is a single statement).
struct PerlNestingTokens {
  static constexpr std::size_t IF = 1, ELSE = 2, FOR = 3, WHILE = 4, DO = 5, SWITCH = 6, LEFT_PAREN = 7,
                               RIGHT_PAREN = 8, OPENING_BRACE = 9, CLOSING_BRACE = 10, SEMICOLON = 11,
                               FOR_EACH_SEPARATOR = 12, OPERATOR = 13, PLAIN = 14;
  static constexpr bool kCountingLoopFirst = false;
  // A condition holds braces and keywords as plain tokens (`if (grep { ... } @l)`).
  static constexpr bool kConditionsTakeAnyToken = true;
  static bool is_operator(std::size_t type) { return type == OPERATOR; }
};

using S = PerlNestingTokens;

// What a keyword is in the grammar's tree.
enum class Reading : std::uint8_t { Plain, Condition, Block, Decline };

class PerlReading {
 public:
  PerlReading(std::vector<std::size_t> types, std::vector<int> lines)
      : t_(std::move(types)), lines_(std::move(lines)), n_(t_.size()) {}

  // The tokens in the scan's terms; false where the scan declines.
  bool read(std::vector<NestingToken>& out) {
    if (!match_brackets()) return false;
    taken_.assign(n_, 0);
    opens_.assign(n_, 0);
    closes_.assign(n_, 0);
    out.reserve(n_ + 8);
    std::size_t dropped_until = 0;  // a foreach's tokens before its condition
    std::size_t slice_until = 0;    // the '}' of the outermost `%{` open
    for (std::size_t i = 0; i < n_; ++i) {
      const std::size_t type = t_[i];
      if (i < dropped_until || taken_[i] != 0) continue;
      if (closes_[i] != 0) out.push_back({S::RIGHT_PAREN, lines_[i]});
      const bool in_slice = i < slice_until;
      if (type == percent_ && i + 1 < n_ && t_[i + 1] == L::LeftBrace) slice_until = std::max(slice_until, match_[i + 1]);
      std::size_t as = S::PLAIN;
      switch (type) {
        case kEof:
          as = kEof;
          break;
        case L::LeftParen:
          as = S::LEFT_PAREN;
          break;
        case L::RightParen:
          as = S::RIGHT_PAREN;
          break;
        case L::LeftBrace:
          as = S::OPENING_BRACE;
          break;
        case L::RightBrace:
          as = S::CLOSING_BRACE;
          break;
        case L::OPERATORS:
          // A condition reads `%{ ... }` as a hash slice, whose operators it does not count.
          as = in_slice ? S::PLAIN : S::OPERATOR;
          break;
        default:
          static constexpr TypeSet<> kConstructs(perl::Words<L>::constructs);
          if (kConstructs(type)) {
            const Reading reading = keyword_at(i, dropped_until);
            if (reading == Reading::Decline || (in_slice && reading != Reading::Plain)) return false;
            as = reading == Reading::Condition ? S::IF : (reading == Reading::Block ? S::ELSE : S::PLAIN);
          } else if (opens_[i] != 0) {
            as = S::LEFT_PAREN;
          }
          break;
      }
      out.push_back({as, lines_[i]});
    }
    return true;
  }

 private:
  // The closer of every bracket; false where braces and parentheses do not pair up and nest.
  bool match_brackets() { return perl_brackets_nest(t_, match_) && n_ > 0 && t_.back() == kEof; }

  std::size_t after_condition(std::size_t k) const { return perl_after_condition(t_, match_, k); }
  bool condition_and_block(std::size_t open) const { return perl_condition_and_block(t_, match_, open); }

  Reading keyword_at(std::size_t i, std::size_t& dropped_until) {
    switch (t_[i]) {
      case L::FOR:
        if (condition_and_block(i + 1)) return Reading::Condition;
        return t_[i + 1] == my_ ? for_my(i) : Reading::Plain;
      case L::FOREACH:
        return foreach_at(i, dropped_until);
      case L::ELSE:
        return t_[i + 1] == L::LeftBrace ? Reading::Block : Reading::Plain;
      case L::DO:
        return do_at(i);
      default:
        return condition_and_block(i + 1) ? Reading::Condition : Reading::Plain;
    }
  }

  // `for my`: one or more conditions up to the first block outside parentheses, read as one
  // parenthesised condition (the `my` its '(').
  Reading for_my(std::size_t i) {
    const std::size_t first = i + 2;
    if (t_[first] == L::RightParen || t_[first] == kEof) return Reading::Plain;
    if (t_[first] == L::LeftBrace) return Reading::Decline;
    for (std::size_t k = after_condition(first);; k = after_condition(k)) {
      const std::size_t type = t_[k];
      if (type == L::RightParen || type == kEof) return Reading::Plain;
      // A '}' taken for a condition, or a block after `%` that a hash slice may take.
      if (type == L::RightBrace || (type == L::LeftBrace && t_[k - 1] == percent_)) return Reading::Decline;
      if (type == L::LeftBrace) {
        opens_[i + 1] = 1;
        closes_[k] = 1;
        return Reading::Condition;
      }
    }
  }

  // `foreach`: any tokens but '(' (dropped: they hold no operator the grammar counts), then the
  // condition and the block.
  Reading foreach_at(std::size_t i, std::size_t& dropped_until) const {
    bool braces = false;
    std::size_t open = i + 1;
    for (; t_[open] != L::LeftParen && t_[open] != kEof; ++open) {
      braces = braces || t_[open] == L::LeftBrace || t_[open] == L::RightBrace;
    }
    if (!condition_and_block(open)) return Reading::Plain;
    if (braces) return Reading::Decline;
    dropped_until = open;
    return Reading::Condition;
  }

  // `do`, a block and `while`: the loop ends at the `while`, which it takes.
  Reading do_at(std::size_t i) {
    if (t_[i + 1] != L::LeftBrace) return Reading::Plain;
    const std::size_t close = match_[i + 1];
    if (t_[close + 1] == L::WHILE) {
      taken_[close + 1] = 1;
      lines_[close] = lines_[close + 1];
      return Reading::Block;
    }
    // Without its `while` the block is plain, unless conditions that take braces inside it let
    // the grammar end it at another brace, which needs a `while` right after that '}'.
    if (!brace_while_after(i + 1)) return Reading::Plain;
    for (std::size_t k = i + 2; k < close; ++k) {
      if (t_[k] == L::FOREACH || (t_[k] == L::FOR && t_[k + 1] == my_)) return Reading::Decline;
    }
    return Reading::Plain;
  }

  // A '}' and then `while` stand after token `k`; the last such pair is found once a text.
  bool brace_while_after(std::size_t k) {
    if (last_brace_while_ == kUnknown) {
      last_brace_while_ = 0;
      for (std::size_t j = n_; j-- > 1 && last_brace_while_ == 0;) {
        if (t_[j] == L::WHILE && t_[j - 1] == L::RightBrace) last_brace_while_ = j;
      }
    }
    return last_brace_while_ > k + 1;
  }

  static constexpr std::size_t kUnknown = static_cast<std::size_t>(-1);
  std::vector<std::size_t> t_;
  std::vector<int> lines_;
  std::size_t n_;
  // The nesting grammar's 'my' and '%': the types it gives the scan's literal tokens.
  std::size_t my_ = perl_nesting_type(generated::PerlLexer::T__5);
  std::size_t percent_ = perl_nesting_type(generated::PerlLexer::T__0);
  std::vector<std::size_t> match_;
  std::vector<char> taken_;  // the `while` of a do loop
  std::vector<char> opens_;  // the `my` of a `for my`, its condition's '('
  std::vector<char> closes_;  // the block of a `for my`, its condition's ')' before it
  // The `while` of the last '}' `while` of the text, or 0.
  std::size_t last_brace_while_ = kUnknown;
};

}  // namespace

std::optional<rc::NestingResult> scan_perl_nesting_tokens(const std::vector<LexedToken>& scan_tokens) {
  std::vector<std::size_t> types;
  std::vector<int> lines;
  types.reserve(scan_tokens.size());
  lines.reserve(scan_tokens.size());
  for (const LexedToken& token : scan_tokens) {
    types.push_back(perl_nesting_type(token.type));
    lines.push_back(token.line);
  }
  std::vector<NestingToken> tokens;
  if (!PerlReading(std::move(types), std::move(lines)).read(tokens)) return std::nullopt;
  return scan_nesting_tokens<PerlNestingTokens>(tokens);
}

std::optional<rc::NestingResult> scan_perl_nesting_text(std::string_view text) {
  return scan_perl_nesting_tokens(perl_scan_tokens_of(text));
}

}  // namespace hotspots_lumora::languages
