#include "hotspots_lumora/languages/dart/dart_lexer.hpp"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

#include "Dart2Parser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/lexing/hand_literal_lexing.hpp"
#include "hotspots_lumora/languages/lexing/vocabulary_literals.hpp"
#include "hotspots_lumora/languages/lexing/wide_letters.hpp"

namespace hotspots_lumora::languages {

namespace {

using P = generated::Dart2Parser;

// [a-zA-Z_$] and [a-zA-Z_$0-9?], and the letters beyond ASCII: a name's first and further characters.
// Inlined into the lexing loop, where most characters are read.
__attribute__((always_inline)) inline bool is_name_start(char32_t c) {
  return is_ascii_letter(c) || c == U'_' || c == U'$' || is_wide_letter(c);
}
__attribute__((always_inline)) inline bool is_name_part(char32_t c) {
  return is_name_start(c) || is_ascii_digit(c) || c == U'?';
}

// The grammar's literals (keywords, operators, and a few longer words such as 'timeout:'): each
// is its own token, and wins a tie against every named rule. A word literal (every character
// one a name can hold: 'class', 'setUp') is matched as the whole name that begins where it
// does; any other ('async*', 'timeout:', '>>=') by its characters, the longest first.
bool is_word(std::size_t, std::u32string_view text) {
  return is_name_start(text.front()) && std::all_of(text.begin(), text.end(), is_name_part);
}
bool is_not_word(std::size_t type, std::u32string_view text) { return !is_word(type, text); }

struct Literals {
  VocabularyLiterals words, others;
  std::size_t script_tag;  // '#!'
};

const Literals& literals() {
  static const Literals table{{dart_lexer_twin()->getVocabulary(), is_word},
                              {dart_lexer_twin()->getVocabulary(), is_not_word},
                              literal_token_type(dart_lexer_twin()->getVocabulary(), "'#!'")};
  return table;
}

bool is_white(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\f'; }
bool is_line_break(char32_t c) { return c == U'\n' || c == U'\r'; }

// DIGIT+ ('.' DIGIT+)? EXPONENT? | '.' DIGIT+ EXPONENT? at `p`, the longest that matches.
std::size_t number_length(const HandText& s, std::size_t p) {
  std::size_t i = p;
  if (s.at(i) != U'.') {
    i += s.run(i, is_ascii_digit);
    if (s.at(i) == U'.' && is_ascii_digit(s.at(i + 1))) i += 1 + s.run(i + 1, is_ascii_digit);
  } else {
    i += 1 + s.run(i + 1, is_ascii_digit);
  }
  if (s.at(i) == U'e' || s.at(i) == U'E') {
    std::size_t j = i + 1;
    if (s.at(j) == U'+' || s.at(j) == U'-') ++j;
    if (is_ascii_digit(s.at(j))) i = j + s.run(j, is_ascii_digit);
  }
  return i - p;
}

// A string that reached its end (`length` with its quotes), or the first character it could
// not take (`failed_at`, the text's size at its end).
struct StringRead {
  std::size_t length = 0;
  std::size_t failed_at = 0;
};

// `quote` (~[quote \\ \n\r] | '\\' ~[\n\r])* `quote` whose body starts at `from` (`raw`: no
// escapes, ~[quote \n\r]*); `p` is where the token starts.
StringRead one_line_string(const HandText& s, std::size_t p, std::size_t from, char32_t quote, bool raw) {
  for (std::size_t i = from; i < s.size();) {
    const char32_t c = s.at(i);
    if (c == quote) return {i + 1 - p, 0};
    if (is_line_break(c)) return {0, i};
    if (c == U'\\' && !raw) {
      if (i + 1 >= s.size() || is_line_break(s.at(i + 1))) return {0, i + 1};
      i += 2;
    } else {
      ++i;
    }
  }
  return {0, s.size()};
}

// Three `quote`s at `open`, a body that holds no three of them in a row, and three `quote`s:
// the first three after the opening ones end it. Unless `raw`, a backslash in the body stands
// only right after one of its quotes. The length from `p`, or 0.
std::size_t triple_quoted_length(const HandText& s, std::size_t p, std::size_t open, char32_t quote, bool raw) {
  const std::u32string_view three = quote == U'"' ? U"\"\"\"" : U"'''";
  const std::size_t n = s.delimited(open, three, three);
  if (n == 0) return 0;
  if (!raw) {
    for (std::size_t i = open + 3; i + 3 < open + n; ++i)
      if (s.at(i) == U'\\' && (i == open + 3 || s.at(i - 1) != quote)) return 0;
  }
  return open + n - p;
}

// What the lexer drops at `p` where no rule matches: what it read (the longest beginning of a
// literal or a string there) and the character no rule could take after it.
HandMatch dropped(const HandText& s, std::size_t p) {
  const char32_t c = s.at(p);
  std::size_t reach = p;
  for (const auto& [text, type] : literals().others.starting(c)) {
    std::size_t k = 0;
    while (k + 1 < text.size() && s.at(p + k) == text[k] && p + k < s.size()) ++k;
    reach = std::max(reach, p + k);
  }
  if (c == U'"' || c == U'\'') reach = std::max(reach, one_line_string(s, p, p + 1, c, false).failed_at);
  const std::size_t end = std::min(reach + 1, s.size());
  return {0, end - p, true};
}

// The generated rules' longest match at each position, and the lexer's own state: whether the
// text began with '#!' and its first line has not yet ended.
class DartRules {
 public:
  HandMatch operator()(const NestedCommentText& s, std::size_t p) {
    HandMatch m = longest(s, p);
    if (m.type == P::WHITESPACE) {
      if (in_script_line_ && std::any_of(s.text().begin() + p, s.text().begin() + p + m.length, is_line_break)) {
        in_script_line_ = false;
        return {P::NEWLINE, m.length, false};
      }
      return m;
    }
    if (!m.skip && !first_token_seen_) {
      first_token_seen_ = true;
      in_script_line_ = m.type == literals_.script_tag;
    }
    return m;
  }

 private:
  HandMatch longest(const NestedCommentText& s, std::size_t p) {
    const char32_t c = s.at(p);
    HandMatch best = literals_.others.longest(s, p);
    const auto take = [&](std::size_t type, std::size_t length, bool skip = false) {
      if (length > best.length) best = {type, length, skip};
    };
    if (is_name_start(c)) {
      // A word literal that spells the whole name wins the tie; a shorter one loses to the name.
      const std::size_t n = 1 + s.run(p + 1, is_name_part);
      std::size_t type = P::IDENTIFIER;
      for (const auto& [word, word_type] : literals_.words.starting(c)) {
        if (word.size() == n && s.starts(p, word)) {
          type = word_type;
          break;
        }
      }
      take(type, n);
    }
    if (is_ascii_digit(c) || (c == U'.' && is_ascii_digit(s.at(p + 1)))) take(P::NUMBER, number_length(s, p));
    if (c == U'0' && (s.at(p + 1) == U'x' || s.at(p + 1) == U'X') && is_ascii_hex_digit(s.at(p + 2))) {
      take(P::HEX_NUMBER, 2 + s.run(p + 2, is_ascii_hex_digit));
    }
    if (c == U'"' || c == U'\'') {
      take(P::SingleLineString, one_line_string(s, p, p + 1, c, false).length);
      if (s.at(p + 1) == c && s.at(p + 2) == c) take(P::MultiLineString, triple_quoted_length(s, p, p, c, false));
    }
    if (c == U'r' && (s.at(p + 1) == U'"' || s.at(p + 1) == U'\'')) {
      const char32_t q = s.at(p + 1);
      take(P::SingleLineString, one_line_string(s, p, p + 2, q, true).length);
      if (s.at(p + 2) == q && s.at(p + 3) == q) take(P::MultiLineString, triple_quoted_length(s, p, p + 1, q, true));
    }
    if (is_white(c)) take(P::WHITESPACE, s.run(p, is_white), true);
    if (c == U'/' && s.at(p + 1) == U'/') take(P::SINGLE_LINE_COMMENT, 2 + s.to_line_end(p + 2), true);
    // Block comments nest, read as the generated lexer reads them.
    if (c == U'/' && s.at(p + 1) == U'*') take(P::MULTI_LINE_COMMENT, s.block_comment(p), true);
    return best.length > 0 ? best : dropped(s, p);
  }

  // Read once per lexing: the static's guard is not checked at every token.
  const Literals& literals_ = literals();
  bool first_token_seen_ = false;
  bool in_script_line_ = false;
};

}  // namespace

std::vector<LexedToken> lex_dart(std::u32string_view chars) {
  // The bracket check of lex_hand reads the rules again from the start (lengths only) once
  // many openers were read; the state of the rules matters only to white space, which holds
  // no bracket.
  return lex_hand(NestedCommentText(chars), DartRules());
}

const antlr4::Recognizer* dart_lexer_twin() {
  static const P parser(nullptr);
  return &parser;
}

}  // namespace hotspots_lumora::languages
