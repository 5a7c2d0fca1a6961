#include "hotspots_lumora/languages/python/python_full_lexer.hpp"

#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <utility>

#include "Python3Lexer.h"
#include "Python3Parser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
#include "hotspots_lumora/languages/lexing/brace_measure_lexer.hpp"
#include "hotspots_lumora/languages/python/indentation_tokens.hpp"
#include "hotspots_lumora/languages/python/keyword_tokens.hpp"
#include "hotspots_lumora/languages/python/python_words.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hotspots_lumora::languages::python {

namespace {

using L = generated::Python3Lexer;
using P = generated::Python3Parser;

constexpr std::size_t kEof = antlr4::Token::EOF;
constexpr char32_t kNoChar = 0xFFFFFFFF;

// Thrown inside the pass where it meets a character it does not read.
struct Declined {};

bool is_word_start(char32_t c) { return c == '_' || is_ascii_letter(c); }
bool is_word_char(char32_t c) { return is_word_start(c) || is_ascii_digit(c); }
bool is_blank(char32_t c) { return c == ' ' || c == '\t'; }
// The characters that end a comment's line (and that a line break begins with).
bool is_break(char32_t c) { return c == '\n' || c == '\f' || c == '\r'; }

using W = Words<L>;

// The words of a table grouped by their first (ASCII) character, the table's order kept within
// each group: a look at a word or a sign compares it with the few that start alike, not with
// the whole table.
template <std::size_t N>
struct ByFirstChar {
  static_assert(N < 256, "the groups' bounds are bytes");
  std::array<TokenSetWord, N> words{};
  std::array<unsigned char, 129> from{};  // the group of character c: words[from[c], from[c + 1])

  constexpr explicit ByFirstChar(const TokenSetWord (&table)[N]) {
    std::size_t k = 0;
    for (std::size_t c = 0; c < 128; ++c) {
      from[c] = static_cast<unsigned char>(k);
      for (const TokenSetWord& w : table) {
        if (w.first.front() == c) words[k++] = w;
      }
    }
    from[128] = static_cast<unsigned char>(k);
    // A word that starts outside ASCII would be left out of every group and never found: the
    // table must not compile so.
    if (k != N) throw "a word of the table starts outside ASCII";
  }
  // The words that start with `c` (an ASCII character).
  constexpr std::span<const TokenSetWord> starting(char32_t c) const {
    return {words.data() + from[c], words.data() + from[c + 1]};
  }
};

// One match of the lexer's rules: its type (SKIP_ for skipped text) and length.
struct Match {
  std::size_t type = 0;
  std::size_t length = 0;
};

class Rules {
 public:
  explicit Rules(std::u32string_view s) : s_(s) {}

  char32_t at(std::size_t i) const { return i < s_.size() ? s_[i] : kNoChar; }

  // The longest match at `p` (within the text), rules in the lexer's order breaking ties.
  Match at_position(std::size_t p) const {
    const char32_t c = s_[p];
    switch (c) {
      case '\n':
      case '\f':
        return {L::NEWLINE, 1 + blanks(p + 1)};
      case '\r': {
        const std::size_t n = at(p + 1) == '\n' ? 2 : 1;
        return {L::NEWLINE, n + blanks(p + n)};
      }
      case ' ':
      case '\t':
        return {L::SKIP_, blanks(p)};
      case '#': {
        std::size_t i = p + 1;
        while (i < s_.size() && !is_break(s_[i])) ++i;
        return {L::SKIP_, i - p};
      }
      case '\\': {
        const std::size_t i = p + 1 + blanks(p + 1);
        if (at(i) == '\r' && at(i + 1) == '\n') return {L::SKIP_, i + 2 - p};
        if (is_break(at(i))) return {L::SKIP_, i + 1 - p};
        return {L::UNKNOWN_CHAR, 1};
      }
      case '\'':
      case '"': {
        const std::size_t n = string_body(p, false);
        return n > 0 ? Match{L::STRING_LITERAL, n} : Match{L::UNKNOWN_CHAR, 1};
      }
      default:
        break;
    }
    if (c >= 0x80) throw Declined{};
    if (is_word_start(c)) return word(p);
    if (is_ascii_digit(c) || (c == '.' && is_ascii_digit(at(p + 1)))) return number(p);
    static constexpr ByFirstChar kOperators(W::operators);
    for (const auto& [text, type] : kOperators.starting(c)) {
      if (s_.substr(p, text.size()) == text) return {type, text.size()};
    }
    return {L::UNKNOWN_CHAR, 1};
  }

 private:
  std::size_t blanks(std::size_t p) const {
    std::size_t i = p;
    while (i < s_.size() && is_blank(s_[i])) ++i;
    return i - p;
  }

  // A name, a keyword, or a string or bytes literal whose prefix the word is.
  Match word(std::size_t p) const {
    std::size_t i = p;
    while (i < s_.size() && is_word_char(s_[i])) ++i;
    if (i < s_.size() && s_[i] >= 0x80) throw Declined{};
    const std::u32string_view run = s_.substr(p, i - p);
    if (const char32_t q = at(i); q == '\'' || q == '"') {
      if (string_prefix(run)) {
        if (const std::size_t n = string_body(i, false); n > 0) return {L::STRING_LITERAL, run.size() + n};
      } else if (bytes_prefix(run)) {
        if (const std::size_t n = string_body(i, true); n > 0) return {L::BYTES_LITERAL, run.size() + n};
      }
    }
    static constexpr ByFirstChar kKeywords(W::keywords);
    for (const auto& [word, type] : kKeywords.starting(run.front())) {
      if (run == word) return {type, run.size()};
    }
    return {L::NAME, run.size()};
  }

  // [Uu]? [Rr]? [Ff]? | [Ff] [Rr]
  static bool string_prefix(std::u32string_view run) {
    if (run.size() == 2 && ascii_lower(run[0]) == U'f' && ascii_lower(run[1]) == U'r') return true;
    std::size_t i = 0;
    for (const char letter : {'u', 'r', 'f'}) {
      if (i < run.size() && ascii_lower(run[i]) == static_cast<char32_t>(letter)) ++i;
    }
    return i == run.size();
  }

  // [Bb] [Rr]? | [Rr] [Bb]
  static bool bytes_prefix(std::u32string_view run) {
    if (run.size() == 1) return ascii_lower(run[0]) == U'b';
    if (run.size() != 2) return false;
    const char32_t first = ascii_lower(run[0]);
    const char32_t second = ascii_lower(run[1]);
    return (first == U'b' && second == U'r') || (first == U'r' && second == U'b');
  }

  // The longest string (or bytes) body at the quote at `q`: one-line, triple-quoted, or (for a
  // string) triple-quoted and running unclosed to the end; 0 where none matches.
  std::size_t string_body(std::size_t q, bool bytes) const {
    const char32_t quote = s_[q];
    std::size_t best = closed_body(q, quote, bytes, false);
    if (at(q + 1) == quote && at(q + 2) == quote) {
      best = std::max(best, closed_body(q, quote, bytes, true));
      if (!bytes) best = std::max(best, unclosed_body(q, quote));
    }
    return best;
  }

  // A bytes literal takes ASCII characters only.
  static bool bytes_char(char32_t c) { return c <= 0x7F; }

  // Closed at the first quote (or, `triple`, the first three quotes) after the opening ones,
  // escapes read in pairs.
  std::size_t closed_body(std::size_t q, char32_t quote, bool bytes, bool triple) const {
    const std::size_t quotes = triple ? 3 : 1;
    for (std::size_t i = q + quotes; i < s_.size();) {
      const char32_t c = s_[i];
      if (c == quote && (!triple || (at(i + 1) == quote && at(i + 2) == quote))) return i + quotes - q;
      if (c == '\\') {
        if (i + 1 >= s_.size() || (bytes && !bytes_char(s_[i + 1]))) return 0;
        i += 2;
        continue;
      }
      // A string's line ends at any of the three breaks, a bytes literal's at \n and \r only.
      if (!triple && (c == '\n' || c == '\r' || (!bytes && c == '\f'))) return 0;
      if (bytes && !bytes_char(c)) return 0;
      ++i;
    }
    return 0;
  }

  // To the end with no three quotes on the way: runs of one or two quotes are followed by
  // another character or an escape, and the text may end in a backslash or in one or two
  // quotes.
  std::size_t unclosed_body(std::size_t q, char32_t quote) const {
    const std::size_t n = s_.size();
    for (std::size_t i = q + 3;;) {
      if (i >= n) return n - q;
      const char32_t c = s_[i];
      if (c == '\\') {
        i += i + 1 < n ? 2 : 1;
        continue;
      }
      if (c != quote) {
        ++i;
        continue;
      }
      std::size_t run = 1;
      while (run < 3 && at(i + run) == quote) ++run;
      if (run == 3) return 0;
      const std::size_t after = i + run;
      if (after >= n) return n - q;
      if (s_[after] == '\\') {
        if (after + 1 >= n) return 0;
        i = after + 2;
      } else {
        i = after + 1;
      }
    }
  }

  // DIGIT ( '_'? DIGIT )* at `p`: its length, 0 where no digit stands there.
  std::size_t int_part(std::size_t p) const {
    return is_ascii_digit(at(p)) ? 1 + digit_groups(p + 1, is_ascii_digit) : 0;
  }

  // ( '_'? digit )* at `p`, `digit` of a base.
  std::size_t digit_groups(std::size_t p, bool (*digit)(char32_t)) const {
    std::size_t i = p;
    for (;;) {
      if (digit(at(i))) {
        ++i;
      } else if (at(i) == '_' && digit(at(i + 1))) {
        i += 2;
      } else {
        return i - p;
      }
    }
  }

  Match number(std::size_t p) const {
    Match best;
    const auto consider = [&best](std::size_t type, std::size_t length) {
      if (length > best.length) best = {type, length};  // rules in order: the first of a tie stays
    };
    const std::size_t whole = int_part(p);
    // DECIMAL_INTEGER
    if (whole > 0) {
      if (at(p) != '0') {
        consider(L::DECIMAL_INTEGER, whole);
      } else {
        consider(L::DECIMAL_INTEGER, 1 + digit_groups(p + 1, [](char32_t d) { return d == '0'; }));
      }
    }
    if (at(p) == '0') {
      const char32_t base = at(p + 1);
      const auto based = [&](std::size_t type, bool (*digit)(char32_t)) {
        if (const std::size_t n = digit_groups(p + 2, digit); n > 0) consider(type, 2 + n);
      };
      if (ascii_lower(base) == U'o') based(L::OCT_INTEGER, is_ascii_octal_digit);
      if (ascii_lower(base) == U'x') based(L::HEX_INTEGER, is_ascii_hex_digit);
      if (ascii_lower(base) == U'b') based(L::BIN_INTEGER, [](char32_t d) { return d == '0' || d == '1'; });
    }
    // FLOAT_NUMBER: the ends of its point forms, then of its exponent forms.
    std::size_t ends[4];
    std::size_t count = 0;
    if (whole > 0 && at(p + whole) == '.') {
      ends[count++] = p + whole + 1;
      if (const std::size_t fraction = int_part(p + whole + 1); fraction > 0) {
        ends[count++] = p + whole + 1 + fraction;
      }
    } else if (whole == 0 && at(p) == '.') {
      if (const std::size_t fraction = int_part(p + 1); fraction > 0) ends[count++] = p + 1 + fraction;
    }
    const std::size_t points = count;
    std::size_t exponent_end = 0;
    const auto exponent = [&](std::size_t from) {
      if (ascii_lower(at(from)) != U'e') return;
      std::size_t i = from + 1;
      if (at(i) == '+' || at(i) == '-') ++i;
      if (const std::size_t digits = int_part(i); digits > 0) exponent_end = std::max(exponent_end, i + digits);
    };
    if (whole > 0) exponent(p + whole);
    for (std::size_t k = 0; k < points; ++k) exponent(ends[k]);
    if (exponent_end > 0) ends[count++] = exponent_end;
    std::size_t float_end = 0;
    for (std::size_t k = 0; k < count; ++k) float_end = std::max(float_end, ends[k]);
    if (float_end > 0) consider(L::FLOAT_NUMBER, float_end - p);
    // IMAG_NUMBER: a float or the digits, then j.
    std::size_t imag_end = 0;
    for (std::size_t k = 0; k < count; ++k) {
      if (ascii_lower(at(ends[k])) == U'j') imag_end = std::max(imag_end, ends[k] + 1);
    }
    if (whole > 0 && ascii_lower(at(p + whole)) == U'j') imag_end = std::max(imag_end, p + whole + 1);
    if (imag_end > 0) consider(L::IMAG_NUMBER, imag_end - p);
    return best;
  }

  std::u32string_view s_;
};

// The indentation and keyword members of the generated lexer, over the rules above, with the
// runtime's calls in the order the parser makes them: one lexing step per token asked for,
// the layout tokens queued.
class Pass : public LayoutSteps<Pass> {
 public:
  explicit Pass(std::u32string_view s) : LayoutSteps(L::NEWLINE, P::INDENT), s_(s), rules_(s) {}

  FullLexing run() {
    made_.reserve(s_.size() / 4 + 16);
    do {
      next_step([this] { base_next(); });
      ++handed_;
    } while (made_[handed_ - 1].type != kEof);
    made_.resize(handed_);
    FullLexing out;
    out.uneven_dedent = uneven_dedent();
    keywords(made_);
    out.tokens = std::move(made_);
    return out;
  }

 private:
  friend class LayoutSteps<Pass>;

  std::size_t column() const { return pos_ - line_start_; }

  void advance(std::size_t to) {
    for (std::size_t i = pos_; i < to; ++i) {
      if (s_[i] == '\n') {
        ++line_;
        line_start_ = i + 1;
      }
    }
    since_check_ += to - pos_;
    if (since_check_ >= 0x10000) {
      since_check_ = 0;
      if (veltarion::util::current_token()->test_and_clear()) throw ParserInterrupted();
    }
    pos_ = to;
  }

  void emit(const FullToken& token) {
    note(token.type);
    made_.push_back(token);
  }

  char32_t peek(std::size_t k) const { return rules_.at(pos_ + k); }

  // A token of `length` characters ending at the last character read, at the current line (or
  // `line`) and column.
  void push(std::size_t type, std::size_t length, int line) {
    const auto [start, stop] = span_before(pos_, length);
    emit({type, start, stop, column(), line != 0 ? line : line_, false});
  }

  void drop_queued_ends() {
    made_.erase(std::remove_if(made_.begin() + static_cast<std::ptrdiff_t>(handed_), made_.end(),
                               [](const FullToken& t) { return t.type == kEof; }),
                made_.end());
  }

  void leading_blanks() {
    if (s_.empty() || !is_blank(s_[0])) return;
    std::size_t i = 0;
    while (i < s_.size() && is_blank(s_[i])) ++i;
    advance(i);
    newline_action(s_.substr(0, i));
  }

  std::size_t last_queued_type() const { return handed_ < made_.size() ? made_.back().type : kNone; }
  int last_queued_line() const { return made_.back().line; }

  // The runtime's own nextToken: lexes up to the next token it hands on, skipping.
  void base_next() {
    for (;;) {
      if (pos_ >= s_.size()) {
        emit({kEof, pos_, pos_ - 1, column(), line_, false});
        return;
      }
      const std::size_t start = pos_;
      const int start_line = line_;
      const std::size_t start_column = column();
      const Match m = rules_.at_position(pos_);
      advance(pos_ + m.length);
      bool skip = m.type == L::SKIP_;
      bool made_tokens = false;
      switch (m.type) {
        case L::NEWLINE:
          skip = newline_action(s_.substr(start, pos_ - start));
          made_tokens = !skip;
          break;
        case L::OPEN_PAREN:
        case L::OPEN_BRACK:
        case L::OPEN_BRACE:
          open_bracket();
          break;
        case L::CLOSE_PAREN:
        case L::CLOSE_BRACK:
        case L::CLOSE_BRACE:
          close_bracket();
          break;
        default:
          break;
      }
      if (skip) continue;
      if (!made_tokens) emit({m.type, start, pos_ - 1, start_column, start_line, false});
      return;
    }
  }

  // The keyword step: match and case are keywords only where they begin a match statement or
  // one of its case blocks; await, and async before for or with, go to the hidden channel.
  void keywords(std::vector<FullToken>& tokens) const {
    KeywordSteps steps({L::T__0, L::T__1, L::NAME, L::COLON, L::NEWLINE, L::ASYNC, L::FOR, L::WITH});
    steps.set_indent_type(P::INDENT);
    for (std::size_t k = 0; k < tokens.size(); ++k) {
      FullToken& token = tokens[k];
      const KeywordSteps::Role role = steps.role(
          token.type, [&](std::size_t i) { return k + 1 + i < tokens.size() ? tokens[k + 1 + i].type : kEof; },
          [&] { return token.stop == token.start + 4 && s_.substr(token.start, 5) == U"await"; });
      if (role == KeywordSteps::Role::name) token.type = L::NAME;
      token.hidden = role == KeywordSteps::Role::hidden;
    }
  }

  std::u32string_view s_;
  Rules rules_;
  std::size_t pos_ = 0;
  int line_ = 1;
  std::size_t line_start_ = 0;
  std::size_t since_check_ = 0;
  // Every token made, in order: those before `handed_` handed on, the rest queued.
  std::vector<FullToken> made_;
  std::size_t handed_ = 0;
};

}  // namespace

std::optional<FullLexing> hand_full_lexing(std::u32string_view chars) {
  try {
    return Pass(chars).run();
  } catch (const Declined&) {
    return std::nullopt;
  }
}

FullLexing generated_full_lexing(std::string_view text) {
  ParseLock lock;
  LenientInputStream chars(text);
  L lexer(&chars);
  lexer.removeErrorListeners();
  FullLexing out;
  for (;;) {
    const std::unique_ptr<antlr4::Token> token = lexer.nextToken();
    out.tokens.push_back({token->getType(), token->getStartIndex(), token->getStopIndex(),
                          token->getCharPositionInLine(), static_cast<int>(token->getLine()),
                          token->getChannel() != antlr4::Token::DEFAULT_CHANNEL});
    if (token->getType() == kEof) break;
  }
  out.uneven_dedent = lexer.uneven_dedent();
  return out;
}

}  // namespace hotspots_lumora::languages::python
