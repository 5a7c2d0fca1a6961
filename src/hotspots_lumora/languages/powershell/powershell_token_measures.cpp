#include "hotspots_lumora/languages/powershell/powershell_token_measures.hpp"
#include "hotspots_lumora/languages/powershell/powershell_words.hpp"

#include <algorithm>

#include "PowerShellLexer.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
#include "hotspots_lumora/languages/front_end/interruption_check.hpp"
#include "hotspots_lumora/languages/powershell/powershell_lexer.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nested_logic_recorder.hpp"

namespace hotspots_lumora::languages::powershell {

// A parse keeps this many unmatched openers open (the rest it closes where they stand).
constexpr std::size_t kMaxKeptOpenBraces = 8;

std::optional<BracesPaired> braces_paired_in_turn(std::span<const char32_t> brackets) {
  BracesPaired paired;
  // The closers the mended text expects, innermost last; a brace left open is closed at the
  // end, so it must hold no bracket of another kind still open then.
  std::vector<char32_t> open;
  for (std::size_t i = 0; i < brackets.size(); ++i) {
    const char32_t c = brackets[i];
    if (c == U'{' || c == U'(' || c == U'[') {
      open.push_back(c == U'{' ? U'}' : c == U'(' ? U')' : U']');
    } else if (c == U'}' && open.empty()) {
      paired.dropped.push_back(i);
    } else if (c == U'}' || c == U')' || c == U']') {
      if (open.empty() || open.back() != c) return std::nullopt;
      open.pop_back();
    }
  }
  if (std::any_of(open.begin(), open.end(), [](char32_t c) { return c != U'}'; })) return std::nullopt;
  paired.closed_at_end = open.size();
  if (paired.closed_at_end > kMaxKeptOpenBraces) return std::nullopt;
  if (paired.dropped.empty() && paired.closed_at_end == 0) return std::nullopt;
  return paired;
}

namespace {

using generated::PowerShellLexer;

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
// The parse enters four rules for each statement body it opens, and refuses a text whose rules
// nest past its limit: past this many braces the grammar answers, refusal included.
constexpr std::size_t kMaxBraceDepth = 500;

bool is_brace(std::size_t type) { return type == PowerShellLexer::LeftBrace || type == PowerShellLexer::RightBrace; }

// The grammar's reading of the nesting view. A statement keyword starts its statement wherever
// the statement can be completed, as the grammar prefers the statement to a plain token:
// - with a condition: the condition is every token up to the next brace, none of which can be
//   a brace, so the statement is taken exactly where that brace is a '{', its body running to
//   the '}' that closes it; each -and and -or of the condition is one of its operators;
// - else: the '{' right after it opens its body;
// - do: the '{' right after it opens its body, whose closing '}' must be followed by while;
//   a '(' after that while opens the condition, which runs to the first ')' where no brace
//   comes first (its operators counted) and otherwise is no part of the loop.
// Every other token is plain, and a brace of no statement only groups.
class Scan {
 public:
  explicit Scan(const std::vector<LexedToken>& tokens) : t_(tokens) {}

  bool run() {
    if (!pair_braces()) return false;
    InterruptionCheck interruption;
    for (std::size_t i = 0; i < t_.size();) {
      interruption.step();
      const std::size_t type = t_[i].type;
      if (type == PowerShellLexer::LeftBrace) {
        open_.push_back({kNone, 0});
        ++i;
      } else if (type == PowerShellLexer::RightBrace) {
        const Open open = open_.back();
        open_.pop_back();
        i = open.do_condition == kNone ? i + 1 : count_operators(i + 1, open.do_condition);
        if (open.statement) recorder_.exitNesting();
      } else if (opens_with_condition(type)) {
        i = with_condition(i);
      } else if (type == PowerShellLexer::ELSE && t_[i + 1].type == PowerShellLexer::LeftBrace) {
        enter(i, kNone, t_[match_[i + 1]].line);
        i += 2;
      } else if (type == PowerShellLexer::DO && t_[i + 1].type == PowerShellLexer::LeftBrace &&
                 t_[match_[i + 1] + 1].type == PowerShellLexer::WHILE) {
        const std::size_t loop_while = match_[i + 1] + 1;
        const std::size_t end = do_condition_end(loop_while);
        if (end == kNone) return false;
        enter(i, end, t_[end].line);
        i += 2;
      } else {
        ++i;
      }
    }
    return true;
  }

  const nestedcomplexity::NestedLogicRecorder& recorder() const { return recorder_; }

 private:
  // An open '{': `statement` where it is a statement's body; for a do loop's body,
  // `do_condition` is the last token of the loop (its while, or the ')' of its condition).
  struct Open {
    std::size_t do_condition;
    bool statement;
  };

  // Pairs the braces; false where they nest deeper than kMaxBraceDepth.
  bool pair_braces() {
    match_.assign(t_.size(), kNone);
    next_brace_.assign(t_.size(), t_.size() - 1);
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < t_.size(); ++i) {
      if (t_[i].type == PowerShellLexer::LeftBrace) {
        open.push_back(i);
        if (open.size() > kMaxBraceDepth) return false;
      } else if (t_[i].type == PowerShellLexer::RightBrace) {
        match_[open.back()] = i;
        open.pop_back();
      }
    }
    std::size_t next = t_.size() - 1;
    for (std::size_t i = t_.size(); i-- > 0;) {
      if (is_brace(t_[i].type)) next = i;
      next_brace_[i] = next;
    }
    return true;
  }

  void enter(std::size_t keyword, std::size_t do_condition, int last_line) {
    recorder_.enterNesting(t_[keyword].line, last_line);
    open_.push_back({do_condition, true});
  }

  std::size_t with_condition(std::size_t keyword) {
    const std::size_t body = next_brace_[keyword + 1];
    if (t_[body].type != PowerShellLexer::LeftBrace) return keyword + 1;
    enter(keyword, kNone, t_[match_[body]].line);
    count_operators(keyword + 1, body - 1);
    return body + 1;
  }

  // Counts the operators of [from, last]; answers where reading goes on.
  std::size_t count_operators(std::size_t from, std::size_t last) {
    for (std::size_t j = from; j <= last; ++j) {
      if (is_operator(t_[j].type)) recorder_.countConditionalOperator(t_[j].line);
    }
    return last + 1;
  }

  // The last token of a do loop whose body the while at `loop_while` follows, or kNone where
  // the condition begins with a parenthesis.
  std::size_t do_condition_end(std::size_t loop_while) const {
    if (t_[loop_while + 1].type != kLeftParen) return loop_while;
    if (t_[loop_while + 2].type == kLeftParen) return kNone;
    for (std::size_t j = loop_while + 2; j < t_.size(); ++j) {
      const std::size_t type = t_[j].type;
      if (type == kRightParen) return j;
      if (is_brace(type) || type == antlr4::Token::EOF) break;
    }
    return loop_while;
  }

  const std::vector<LexedToken>& t_;
  std::vector<std::size_t> match_;
  std::vector<std::size_t> next_brace_;
  std::vector<Open> open_;
  nestedcomplexity::NestedLogicRecorder recorder_;
};

// Whether the grammar reads these tokens of decoded text (EOF last) as they are: their brackets
// nest, within the parse's depth limit. The grammar's parse repairs or refuses any other text.
bool reads_without_repair(const std::vector<LexedToken>& tokens, std::u32string_view chars) {
  BracketNestingCheck depth(chars);
  try {
    for (const LexedToken& t : tokens) {
      if (t.type != antlr4::Token::EOF) depth.token(t.start, t.stop);
    }
  } catch (const NestingTooDeep&) {
    return false;
  }
  return brackets_pair(tokens, chars) && !tokens.empty() && tokens.back().type == antlr4::Token::EOF;
}

// The tokens of a text whose braces alone fail to pair (EOF last) mended as BracesPaired reads
// it, or nothing where braces_paired_in_turn gives nothing or the text nests deeper than a
// parse allows.
std::optional<std::vector<LexedToken>> with_braces_paired(const std::vector<LexedToken>& tokens,
                                                          std::u32string_view chars) {
  if (tokens.empty() || tokens.back().type != antlr4::Token::EOF) return std::nullopt;
  std::vector<char32_t> brackets(tokens.size() - 1, 0);
  BracketNestingCheck depth(chars);
  try {
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
      const LexedToken& t = tokens[i];
      depth.token(t.start, t.stop);
      if (t.stop == t.start) brackets[i] = chars[t.start];
    }
  } catch (const NestingTooDeep&) {
    return std::nullopt;
  }
  const auto paired = braces_paired_in_turn(brackets);
  if (!paired) return std::nullopt;
  std::vector<LexedToken> mended;
  mended.reserve(tokens.size() + paired->closed_at_end);
  auto dropped = paired->dropped.begin();
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
    if (dropped != paired->dropped.end() && *dropped == i) {
      ++dropped;
      continue;
    }
    mended.push_back(tokens[i]);
  }
  // Of no characters, after the last token and on its line, as the closers a parse conjures
  // at the end stand.
  if (paired->closed_at_end > 0 && !mended.empty()) {
    const LexedToken last = mended.back();
    const LexedToken closer{PowerShellLexer::RightBrace, last.stop + 1, last.stop, last.line,
                            last.column + (last.stop - last.start + 1)};
    mended.insert(mended.end(), paired->closed_at_end, closer);
  } else if (paired->closed_at_end > 0) {
    return std::nullopt;
  }
  mended.push_back(tokens.back());
  return mended;
}

}  // namespace

std::optional<std::vector<LexedToken>> tokens_read_as_they_are(std::string_view text) {
  const LenientInputStream chars(text);
  std::vector<LexedToken> tokens = PowerShellMeasureLexer::lex(chars.text());
  if (reads_without_repair(tokens, chars.text())) return tokens;
  return with_braces_paired(tokens, chars.text());
}

std::optional<recommendations::complexity::NestingResult> nesting_in(std::string_view text) {
  const auto tokens = tokens_read_as_they_are(text);
  if (!tokens) return std::nullopt;
  Scan scan(*tokens);
  if (!scan.run()) return std::nullopt;
  return recommendations::complexity::fetch_nesting_value(scan.recorder());
}

}  // namespace hotspots_lumora::languages::powershell
