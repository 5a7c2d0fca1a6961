#include "hotspots_lumora/languages/groovy/groovy_lexers.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

#include "GroovyConsecutiveAssertionsLexer.h"
#include "GroovyLexer.h"
#include "GroovyMethodArgumentsLexer.h"
#include "GroovyNestedComplexityLexer.h"
#include "hotspots_lumora/languages/hand_literal_lexing.hpp"
#include "hotspots_lumora/languages/kept_lexing.hpp"

namespace hotspots_lumora::languages {

namespace {

using SL = generated::GroovyLexer;
using AL = generated::GroovyMethodArgumentsLexer;
using NL = generated::GroovyNestedComplexityLexer;
using TL = generated::GroovyConsecutiveAssertionsLexer;
using Match = HandMatch;

bool is_line_break(char32_t c) { return c == U'\n' || c == U'\r'; }

// The grammars' WIDE_LETTER: the letters beyond ASCII that names take, by blocks.
bool is_wide_letter(char32_t c) {
  if (c < 0xC0) return c == 0xAA || c == 0xB5 || c == 0xBA;
  if (c <= 0x1FFF) return c != 0xD7 && c != 0xF7;
  return (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FFF) || (c >= 0x3040 && c <= 0xD7FF) ||
         (c >= 0xF900 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFE) || (c >= 0xFF21 && c <= 0xFF3A) ||
         (c >= 0xFF41 && c <= 0xFF5A) || (c >= 0xFF66 && c <= 0xFFDC) || (c >= 0x10000 && c <= 0xEFFFF);
}

// A name of the scan and argument grammars: dollar signs and wide letters besides ASCII ones.
bool is_name_start(char32_t c) { return is_dollar_name_start(c) || (c >= 0x80 && is_wide_letter(c)); }
bool is_name_part(char32_t c) { return is_dollar_name_part(c) || (c >= 0x80 && is_wide_letter(c)); }

// The length of the ( "." name )+ run at `p`, or 0: the rest of a dotted name.
std::size_t dotted_tail(const HandText& s, std::size_t p) {
  std::size_t i = p;
  while (s.at(i) == U'.' && is_name_start(s.at(i + 1))) i += 1 + s.run(i + 1, is_name_part);
  return i - p;
}

// The text as the rules read it: HandText's readings and Groovy's own strings.
class Chars : public HandText {
 public:
  explicit Chars(std::u32string_view s) : HandText(s), s_(s) {}

  // The length of `"` (`\\` | `\"` | not a line break)*? `"` at `p`, or 0.
  std::size_t double_quoted(std::size_t p) const { return nongreedy_quoted_length(s_, p, U'"', U"\\\""); }

  // The length of `'` (`\` not a line break | not a quote, backslash or line break)* `'` at
  // `p`, or 0. The two steps of the body never start alike, so there is one reading.
  std::size_t single_quoted(std::size_t p) const {
    for (std::size_t i = p + 1; i < s_.size();) {
      const char32_t c = s_[i];
      if (c == U'\'') return i + 1 - p;
      if (is_line_break(c)) return 0;
      if (c == U'\\') {
        if (i + 1 >= s_.size() || is_line_break(s_[i + 1])) return 0;
        i += 2;
      } else {
        ++i;
      }
    }
    return 0;
  }

  // Whether a slashy string may open at `p`: the first character before it other than a blank
  // is none, a line break, an opening bracket or an operator; after a name, a number or a
  // closing bracket a slash divides.
  bool slashy_may_start(std::size_t p) const {
    for (std::size_t at = p; at > 0; --at) {
      switch (s_[at - 1]) {
        case U' ':
        case U'\t':
          continue;
        case U'\n':
        case U'\r':
        case U'=':
        case U'(':
        case U',':
        case U'~':
        case U'[':
        case U':':
        case U';':
        case U'!':
        case U'&':
        case U'|':
        case U'?':
        case U'{':
        case U'+':
        case U'-':
        case U'*':
        case U'%':
        case U'<':
        case U'>':
        case U'^':
          return true;
        default:
          return false;
      }
    }
    return true;
  }

  // The length of the slashy string at `p` (a slash) on its line, or 0: a first character that
  // is no '*' or '/', then any characters but a slash, a backslash taking the one after it, up
  // to the closing slash.
  std::size_t slashy(std::size_t p) const {
    if (!slashy_may_start(p)) return 0;
    std::size_t i = p + 1;
    const auto escape_at = [&](std::size_t j) { return j + 1 < s_.size() && !is_line_break(s_[j + 1]); };
    if (i >= s_.size()) return 0;
    if (s_[i] == U'\\') {
      if (!escape_at(i)) return 0;
      i += 2;
    } else if (s_[i] == U'*' || s_[i] == U'/' || is_line_break(s_[i])) {
      return 0;
    } else {
      ++i;
    }
    while (i < s_.size()) {
      const char32_t c = s_[i];
      if (c == U'/') return i + 1 - p;
      if (is_line_break(c)) return 0;
      if (c == U'\\') {
        if (!escape_at(i)) return 0;
        i += 2;
      } else {
        ++i;
      }
    }
    return 0;
  }

 private:
  std::u32string_view s_;
};

// The longest of the matches, the first on a tie; `any` for one character where none matches.
template <std::size_t N>
Match longest(const Match (&matches)[N], std::size_t any) {
  Match best{any, 1};
  std::size_t length = 0;
  for (const Match& m : matches)
    if (m.length > length) {
      best = m;
      length = m.length;
    }
  return best;
}

// A double-quoted string on one line or a triple-quoted one over lines at `p` (a quote), the
// longer of the two, else a lone quote.
Match double_quote(const Chars& s, std::size_t p, std::size_t literal, std::size_t triple, std::size_t any) {
  return longest({Match{literal, s.double_quoted(p)}, Match{triple, s.delimited(p, U"\"\"\"", U"\"\"\"")}}, any);
}

// A comment (dropped), a slashy string or a lone slash at `p`, as every Groovy lexer but the
// assertion one reads a slash.
Match slash(const Chars& s, std::size_t p, std::size_t block_comment, std::size_t line_comment, std::size_t slashy,
            std::size_t any) {
  switch (s.at(p + 1)) {
    case U'*':
      // A slashy string never starts with '*': an unclosed comment leaves a lone slash.
      if (const std::size_t n = s.delimited(p, U"/*", U"*/")) return {block_comment, n, true};
      return {any, 1};
    case U'/':
      return {line_comment, s.to_line_end(p), true};
    default:
      if (const std::size_t n = s.slashy(p)) return {slashy, n};
      return {any, 1};
  }
}

// A backslash and the character after it, unless that is a line break or the end.
Match backslash(const Chars& s, std::size_t p, std::size_t escaped, std::size_t any) {
  return p + 1 < s.size() && !is_line_break(s.at(p + 1)) ? Match{escaped, 2} : Match{any, 1};
}

// The token types of the strings, comments and escapes a lexer reads (0 where it has no
// one-character literal rule: then such a text is a string).
struct StringTypes {
  std::size_t one_character = 0, literal = 0, single_triple = 0, double_triple = 0, block_comment = 0,
              line_comment = 0, slashy = 0, escaped = 0, any = 0;
};

// A string, comment, slashy string or escaped character at `p`, or a lone quote, slash or
// backslash; length 0 at any other character.
Match quote_slash_or_escape(const Chars& s, std::size_t p, const StringTypes& t) {
  switch (s.at(p)) {
    case U'\'': {
      // One character between quotes is dropped where that rule stands first; a longer string
      // is one, and a triple-quoted one takes the lines up to its close.
      const std::size_t one = t.one_character != 0 && p + 2 < s.size() && s.at(p + 2) == U'\'' ? 3 : 0;
      return longest({Match{t.one_character, one, true}, Match{t.literal, s.single_quoted(p)},
                      Match{t.single_triple, s.delimited(p, U"'''", U"'''")}},
                     t.any);
    }
    case U'"':
      return double_quote(s, p, t.literal, t.double_triple, t.any);
    case U'/':
      return slash(s, p, t.block_comment, t.line_comment, t.slashy, t.any);
    case U'\\':
      return backslash(s, p, t.escaped, t.any);
    default:
      return {};
  }
}

// The string types of the shared token set, `L` naming them.
template <class L>
constexpr StringTypes kStringTypes{.one_character = L::LITERAL_CHAR,
                                   .literal = L::LITERAL,
                                   .single_triple = L::MULTIE_LINE_SINGLE_STRING,
                                   .double_triple = L::MULTI_LINE_SOUBLE_QUOTE_STRING,
                                   .block_comment = L::BlockComment,
                                   .line_comment = L::LineComment,
                                   .slashy = L::SLASHY_STRING,
                                   .escaped = L::ESCAPED_CHARACTER,
                                   .any = L::ANY_CHAR};

// The literals of a grammar's parser rules that its lexer reads ahead of the shared rules, by
// type (0 where the grammar has none).
struct ParserLiterals {
  std::size_t equals = 0, comma = 0, at = 0, left_square = 0, right_square = 0, squares = 0, ellipsis = 0, less = 0,
              greater = 0;
  // Words ahead of the names: 'new' and 'interface' in the scan, 'final' in the arguments.
  std::pair<std::u32string_view, std::size_t> words[2]{};
};

// The shared token set of the scan and argument grammars, `L` naming the types, with the
// parser rules' literals in front. Dotted names are one token, a name followed by a dotted run
// too, so a keyword is a keyword only when the longest name-or-dotted run at its start is
// exactly that word.
template <class L>
Match shared_token(const Chars& s, std::size_t p, const ParserLiterals& own) {
  const char32_t c = s.at(p);
  const auto single = [](std::size_t type) { return type != 0 ? Match{type, 1} : Match{L::ANY_CHAR, 1}; };
  if (const Match m = quote_slash_or_escape(s, p, kStringTypes<L>); m.length != 0) return m;
  switch (c) {
    case U' ':
    case U'\t':
    case U'\n':
    case U'\r':
      return blank_or_line_break(s, p, L::Whitespace, L::NEWLINE, L::ANY_CHAR, true);
    case U'(':
      return {L::LeftParen, 1};
    case U')':
      return {L::RightParen, 1};
    case U'{':
      return {L::LeftBrace, 1};
    case U'}':
      return {L::RightBrace, 1};
    case U';':
      return {L::SEMICOLON, 1};
    case U'=':
      return single(own.equals);
    case U',':
      return single(own.comma);
    case U'@':
      return single(own.at);
    case U'<':
      return single(own.less);
    case U'>':
      return single(own.greater);
    case U'[':
      if (own.squares != 0 && s.at(p + 1) == U']') return {own.squares, 2};
      return single(own.left_square);
    case U']':
      return single(own.right_square);
    case U'.': {
      if (own.ellipsis != 0 && s.starts(p, U"...")) return {own.ellipsis, 3};
      // ".a.b" is one dotted name; ".a" alone is a dot and a name.
      if (is_name_start(s.at(p + 1))) {
        const std::size_t name = 1 + s.run(p + 1, is_name_part);
        if (const std::size_t tail = dotted_tail(s, p + name)) return {L::SCOPED_NAME, name + tail};
      }
      return {L::SCOPER, 1};
    }
    default:
      break;
  }
  if (is_ascii_digit(c)) return {L::INT, s.run(p, is_ascii_digit)};
  if (!is_name_start(c)) return {L::ANY_CHAR, 1};
  const std::size_t n = s.run(p, is_name_part);
  if (const std::size_t tail = dotted_tail(s, p + n)) return {L::SCOPED_NAME, n + tail};
  const std::u32string_view word = s.text().substr(p, n);
  if (word == U"class") {
    // 'class' as a map key or named argument ('class: Foo') is a token of its own.
    std::size_t i = p + n;
    while (s.at(i) == U' ' || s.at(i) == U'\t') ++i;
    if (s.at(i) == U':') return {L::CLASS_KEY, i + 1 - p};
    return {L::CLASS, n};
  }
  for (const auto& [w, type] : own.words)
    if (type != 0 && word == w) return {type, n};
  if (word == U"trait") return {L::TRAIT, n};
  if (word == U"enum") return {L::ENUM, n};
  if (word == U"throws") return {L::THROWS, n};
  return {L::ID, n};
}

constexpr ParserLiterals kScanLiterals{
    .equals = SL::T__0, .comma = SL::T__2, .words = {{U"new", SL::T__1}, {U"interface", SL::INTERFACE}}};

constexpr ParserLiterals kArgumentLiterals{.equals = AL::T__2,
                                           .comma = AL::T__3,
                                           .at = AL::T__1,
                                           .left_square = AL::T__4,
                                           .right_square = AL::T__5,
                                           .squares = AL::T__6,
                                           .ellipsis = AL::T__7,
                                           .less = AL::T__8,
                                           .greater = AL::T__9,
                                           .words = {{U"final", AL::T__0}}};

Match scan_token(const Chars& s, std::size_t p) { return shared_token<SL>(s, p, kScanLiterals); }

Match argument_token(const Chars& s, std::size_t p) { return shared_token<AL>(s, p, kArgumentLiterals); }

bool is_nesting_name_start(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || c == U'_' || (c >= 0x80 && is_wide_letter(c));
}
bool is_nesting_name_part(char32_t c) { return is_nesting_name_start(c) || (c >= U'0' && c <= U'9'); }

// The nesting lexer: strings of both quotes (a one-character one too), the keywords of the
// constructs as whole names, '&&' and '||', brackets, ':' and ';'; no number rule, so every
// digit outside a name is a character of its own.
Match nesting_token(const Chars& s, std::size_t p) {
  const char32_t c = s.at(p);
  static constexpr StringTypes kStrings{.literal = NL::LITERAL,
                                         .single_triple = NL::MULTI_LINE_SINGLE_STRING,
                                         .double_triple = NL::MULTI_LINE_DOUBLE_STRING,
                                         .block_comment = NL::BlockComment,
                                         .line_comment = NL::LineComment,
                                         .slashy = NL::SLASHY_STRING,
                                         .escaped = NL::ESCAPED_CHARACTER,
                                         .any = NL::ANY_CHAR};
  if (const Match m = quote_slash_or_escape(s, p, kStrings); m.length != 0) return m;
  // Blanks, brackets, ':', ';', and '&&' and '||' as the brace-block nesting lexers read them,
  // each operator a type of its own here.
  static constexpr NestingPunctuation kPunctuation{
      NL::Whitespace,  NL::NEWLINE,       NL::ANY_CHAR,      NL::AND,   NL::LEFT_PAREN,
      NL::RIGHT_PAREN, NL::OPENING_BRACE, NL::CLOSING_BRACE, NL::COLON, NL::SEMICOLON};
  if (Match m = nesting_punctuation(s, p, kPunctuation); m.length != 0) {
    if (m.type == NL::AND && c == U'|') m.type = NL::OR;
    return m;
  }
  if (!is_nesting_name_start(c)) return {NL::ANY_CHAR, 1};
  const std::size_t n = s.run(p, is_nesting_name_part);
  static constexpr std::pair<std::u32string_view, std::size_t> kKeywords[] = {
      {U"if", NL::IF},       {U"else", NL::ELSE}, {U"for", NL::FOR},       {U"in", NL::IN},
      {U"while", NL::WHILE}, {U"do", NL::DO},     {U"switch", NL::SWITCH},
  };
  if (n <= 6)
    for (const auto& [word, type] : kKeywords)
      if (word.size() == n && s.starts(p, word)) return {type, n};
  return {NL::ID, n};
}

// The assertion lexer: the word assert wherever its letters stand, double-quoted and
// triple-quoted strings, one quoted character (dropped), comments and blanks (dropped) and
// line breaks; every other character is a token of its own.
Match assertion_token(const Chars& s, std::size_t p) {
  switch (s.at(p)) {
    case U'a':
      return s.starts(p, U"assert") ? Match{TL::ASSERT_START, 6} : Match{TL::ANY_CHAR, 1};
    case U'"':
      return double_quote(s, p, TL::LITERAL, TL::MULTI_LINE_SOUBLE_QUOTE_STRING, TL::ANY_CHAR);
    case U'\'': {
      const std::size_t one = p + 2 < s.size() && s.at(p + 2) == U'\'' ? 3 : 0;
      return longest({Match{TL::LITERAL_CHAR, one, true},
                      Match{TL::MULTIE_LINE_SINGLE_STRING, s.delimited(p, U"'''", U"'''")}},
                     TL::ANY_CHAR);
    }
    case U'/':
      if (s.at(p + 1) == U'*') {
        if (const std::size_t n = s.delimited(p, U"/*", U"*/")) return {TL::BlockComment, n, true};
      } else if (s.at(p + 1) == U'/') {
        return {TL::LineComment, s.to_line_end(p), true};
      }
      return {TL::ANY_CHAR, 1};
    case U' ':
    case U'\t':
    case U'\n':
    case U'\r': {
      // Line breaks are tokens here: a statement ends at its own.
      const Match m = blank_or_line_break(s, p, TL::Whitespace, TL::NEWLINE, TL::ANY_CHAR, true);
      return m.type == TL::NEWLINE ? Match{TL::NEWLINE, m.length} : m;
    }
    default:
      return {TL::ANY_CHAR, 1};
  }
}

}  // namespace

std::vector<LexedToken> lex_groovy_scan(std::u32string_view chars) {
  return lex_hand(Chars(chars), scan_token);
}

std::vector<LexedToken> lex_groovy_arguments(std::u32string_view chars) {
  return lex_hand(Chars(chars), argument_token);
}

std::vector<LexedToken> lex_groovy_nesting(std::u32string_view chars) {
  return lex_hand(Chars(chars), nesting_token);
}

std::vector<LexedToken> lex_groovy_assertions(std::u32string_view chars) {
  return lex_hand(Chars(chars), assertion_token);
}

bool is_groovy_name_part(char32_t c) { return is_name_part(c); }

const antlr4::Recognizer* groovy_scan_lexer_twin() { return lexer_twin<SL>(); }

const antlr4::Recognizer* groovy_arguments_lexer_twin() { return lexer_twin<AL>(); }

const antlr4::Recognizer* groovy_nesting_lexer_twin() { return lexer_twin<NL>(); }

}  // namespace hotspots_lumora::languages
