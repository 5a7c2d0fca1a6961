#include "hotspots_lumora/languages/php/php_lexers.hpp"

#include <cstddef>
#include <string_view>
#include <utility>

#include "PHPLexer.h"
#include "PHPNestedComplexityLexer.h"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/hand_literal_lexing.hpp"
#include "hotspots_lumora/languages/php/php_literals.hpp"

namespace hotspots_lumora::languages {

namespace {

char32_t at(std::u32string_view s, std::size_t i) { return i < s.size() ? s[i] : 0; }

bool is_blank(char32_t c) { return c == U' ' || c == U'\t'; }
bool is_digit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool is_ascii_name_start(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || c == U'_'; }
bool is_ascii_name_part(char32_t c) { return is_ascii_name_start(c) || is_digit(c); }
// A name may hold any character past ASCII.
bool is_name_start(char32_t c) { return is_ascii_name_start(c) || c >= 0x80; }
bool is_name_part(char32_t c) { return is_name_start(c) || is_digit(c); }

std::size_t run(std::u32string_view s, std::size_t p, bool (*in)(char32_t)) {
  std::size_t i = p;
  while (i < s.size() && in(s[i])) ++i;
  return i - p;
}

std::size_t to_line_end(std::u32string_view s, std::size_t p) {
  std::size_t i = p;
  while (i < s.size() && s[i] != U'\n' && s[i] != U'\r') ++i;
  return i - p;
}

// `'` ( `\` ~[\n\r] | ~[\\'\n\r] )* `'` at `p`: its length, or 0. The loop cannot take a
// quote, so the first quote not escaped closes it.
std::size_t single_quoted_length(std::u32string_view s, std::size_t p) {
  for (std::size_t i = p + 1; i < s.size(); ++i) {
    const char32_t c = s[i];
    if (c == U'\'') return i + 1 - p;
    if (c == U'\n' || c == U'\r') return 0;
    if (c == U'\\') {
      if (i + 1 >= s.size() || s[i + 1] == U'\n' || s[i + 1] == U'\r') return 0;
      ++i;
    }
  }
  return 0;
}

// The block comments of one text: `/*` .*? `*/` ends at the first `*/` after the opener. A
// close looked for in vain from some point is absent from every later point too, so a text of
// unclosed openers is not quadratic.
class BlockComments {
 public:
  std::size_t length(std::u32string_view s, std::size_t p) {
    if (at(s, p + 1) != U'*') return 0;
    const std::size_t from = p + 2;
    if (from >= missing_from_) return 0;
    const std::size_t end = s.find(U"*/", from);
    if (end == std::u32string_view::npos) {
      missing_from_ = from;
      return 0;
    }
    return end + 2 - p;
  }

 private:
  std::size_t missing_from_ = std::u32string_view::npos;
};

// The generated rules of one token set: L is the generated lexer that numbers it.
template <class L, bool kBlockCommentFirst>
class Rules {
 public:
  HandMatch operator()(std::u32string_view s, std::size_t p) {
    const char32_t c = s[p];
    switch (c) {
      case U'"': {
        const std::size_t n = nongreedy_quoted_length(s, p, U'"', U"\\\"");
        return n == 0 ? HandMatch{L::ANY_CHAR, 1} : HandMatch{L::LITERAL, n};
      }
      case U'\'': {
        // A single-quoted string, or any one character between quotes (skipped); the string
        // on a tie.
        const std::size_t n = single_quoted_length(s, p);
        const std::size_t one = p + 2 < s.size() && s[p + 2] == U'\'' ? 3 : 0;
        if (n == 0 && one == 0) return {L::ANY_CHAR, 1};
        return n >= one ? HandMatch{L::SINGLE_LITERAL, n} : HandMatch{L::LITERAL_CHAR, one, true};
      }
      case U'/':
        return slash(s, p);
      case U'\n':
        return {L::NEWLINE, 1, true};
      case U'\r':
        return at(s, p + 1) == U'\n' ? HandMatch{L::NEWLINE, 2, true} : HandMatch{L::ANY_CHAR, 1};
      case U' ':
      case U'\t':
        return {L::Whitespace, run(s, p, is_blank), true};
      case U':':
        return {L::COLON, 1};
      case U'(':
        return {L::LeftParen, 1};
      case U')':
        return {L::RightParen, 1};
      case U'[':
        return {L::LeftBracket, 1};
      case U']':
        return {L::RightBracket, 1};
      case U'{':
        return {L::LeftBrace, 1};
      case U'}':
        return {L::RightBrace, 1};
      case U';':
        return {L::SEMICOLON, 1};
      case U',':
        return {L::COMMA, 1};
      case U'?':
        return {L::QUESTION_MARK, 1};
      case U'.':
        return at(s, p + 1) == U'.' && at(s, p + 2) == U'.' ? HandMatch{L::TRIPLE_DOTS, 3} : HandMatch{L::SCOPER, 1};
      case U'|':
        return at(s, p + 1) == U'|' ? HandMatch{L::OPERATORS, 2} : HandMatch{L::PIPE, 1};
      case U'&':
        return at(s, p + 1) == U'&' ? HandMatch{L::OPERATORS, 2} : HandMatch{L::AMPERSAND, 1};
      case U'\\':
        return {L::NS_SEPARATOR, 1};
      case U'#':
        return at(s, p + 1) == U'[' ? HandMatch{L::ATTRIBUTE_START, 2} : HandMatch{L::ANY_CHAR, 1};
      case U'=':
        return at(s, p + 1) == U'=' ? HandMatch{L::COMPARISON, 2} : HandMatch{L::ASSIGN, 1};
      case U'$': {
        const std::size_t dollars = run(s, p, [](char32_t d) { return d == U'$'; });
        if (!is_ascii_name_start(at(s, p + dollars))) return {L::ANY_CHAR, 1};
        return {L::PARAMETER_NAME, dollars + run(s, p + dollars, is_ascii_name_part)};
      }
      default:
        break;
    }
    if (is_digit(c)) return {L::INT, run(s, p, is_digit)};
    if (!is_name_start(c)) return {L::ANY_CHAR, 1};
    return name(s, p);
  }

 private:
  // A slash-delimited text, a block comment or a line comment: the longest, and on a tie the
  // rule written first.
  HandMatch slash(std::u32string_view s, std::size_t p) {
    const std::size_t regex = nongreedy_quoted_length(s, p, U'/', U"/");
    const std::size_t block = comments_.length(s, p);
    const std::size_t line = at(s, p + 1) == U'/' ? to_line_end(s, p) : 0;
    if (regex == 0 && block == 0 && line == 0) return {L::ANY_CHAR, 1};
    HandMatch best{L::REGEX, regex};
    const auto consider = [&best](HandMatch m, bool wins_tie) {
      if (m.length > best.length || (wins_tie && m.length == best.length)) best = m;
    };
    consider({L::BlockComment, block, true}, kBlockCommentFirst);
    consider({L::LineComment, line, true}, false);
    return best;
  }

  // A keyword, a name, or a name with a dotted run after it (one token, and longer than the
  // keyword its first name may be).
  static HandMatch name(std::u32string_view s, std::size_t p) {
    const std::size_t n = run(s, p, is_name_part);
    std::size_t end = p + n;
    while (at(s, end) == U'.' && is_name_start(at(s, end + 1))) end += 1 + run(s, end + 1, is_name_part);
    if (end > p + n) return {L::SCOPED_NAME, end - p};
    static constexpr std::pair<std::u32string_view, std::size_t> kKeywords[] = {
        {U"function", L::FUNCTION}, {U"class", L::CLASS},     {U"public", L::PUBLIC},
        {U"private", L::PRIVATE},   {U"protected", L::PROTECTED}, {U"readonly", L::READONLY},
        {U"if", L::IF},             {U"elseif", L::ELSEIF},   {U"else", L::ELSE},
        {U"endif", L::ENDIF},       {U"for", L::FOR},         {U"foreach", L::FOREACH},
        {U"endfor", L::ENDFOR},     {U"endforeach", L::ENDFOREACH}, {U"as", L::AS},
        {U"do", L::DO},             {U"while", L::WHILE},     {U"endwhile", L::ENDWHILE},
        {U"switch", L::SWITCH},     {U"endswitch", L::ENDSWITCH}, {U"case", L::CASE},
        {U"catch", L::CATCH},       {U"throw", L::THROW},     {U"return", L::RETURN},
        {U"goto", L::GOTO},
    };
    const char32_t c = s[p];
    if (n >= 2 && n <= 10 && c >= U'a' && c <= U'w') {
      const std::u32string_view word = s.substr(p, n);
      for (const auto& [keyword, type] : kKeywords)
        if (keyword == word) return {type, n};
    }
    return {L::ID, n};
  }

  BlockComments comments_;
};

template <class L, bool kBlockCommentFirst>
std::vector<LexedToken> lex_php(std::u32string_view chars) {
  return lex_reading_literals<PhpLiterals>(chars, L::LITERAL, L::ANY_CHAR, Rules<L, kBlockCommentFirst>{});
}

}  // namespace

std::vector<LexedToken> lex_php_measure(std::string_view text) { return lex_php_measure_chars(decode_utf8_lenient(text)); }

std::vector<LexedToken> lex_php_measure_chars(std::u32string_view chars) {
  return lex_php<generated::PHPNestedComplexityLexer, false>(chars);
}

const antlr4::Recognizer* php_measure_lexer_twin() {
  static const generated::PHPNestedComplexityLexer twin(nullptr);
  return &twin;
}

std::vector<LexedToken> lex_php_scan(std::u32string_view chars) { return lex_php<generated::PHPLexer, true>(chars); }

}  // namespace hotspots_lumora::languages
