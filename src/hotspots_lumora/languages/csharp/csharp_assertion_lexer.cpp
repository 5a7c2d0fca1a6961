#include "hotspots_lumora/languages/csharp/csharp_assertion_lexer.hpp"

#include "CSharpConsecutiveAssertionsLexer.h"
#include "hotspots_lumora/languages/hand_literal_lexing.hpp"

namespace hotspots_lumora::languages {

namespace {

using AL = generated::CSharpConsecutiveAssertionsLexer;

// `@"` ( `""` | ~["] )* `"` at `p`, or 0: the longest text that closes, so a doubled quote the
// text ends in leaves its first quote as the close.
std::size_t verbatim_length(const HandText& s, std::size_t p) {
  std::size_t closed = 0;
  for (std::size_t i = p + 2; i < s.size(); ++i) {
    if (s.at(i) != U'"') continue;
    closed = i + 1 - p;
    if (s.at(i + 1) != U'"') break;
    ++i;
  }
  return closed;
}

// The assertion grammar's lexer: `Assert.` wherever its letters stand, the semicolon, strings,
// one-character literals and comments (those two skipped); every other character is a token
// of its own.
HandMatch assertion_token(const HandText& s, std::size_t p) {
  switch (s.at(p)) {
    case U'A':
      return s.starts(p, U"Assert.") ? HandMatch{AL::ASSERT_START, 7} : HandMatch{AL::ANY_CHAR, 1};
    case U';':
      return {AL::SEMICOLON, 1};
    case U'@':
      if (s.at(p + 1) == U'"')
        if (const std::size_t n = verbatim_length(s, p)) return {AL::VERBATIM_STRING, n};
      return {AL::ANY_CHAR, 1};
    case U'"': {
      const std::size_t n = nongreedy_quoted_length(s.text(), p, U'"', U"\\\"");
      return n == 0 ? HandMatch{AL::ANY_CHAR, 1} : HandMatch{AL::LITERAL, n};
    }
    case U'\'':
      return p + 2 < s.size() && s.at(p + 2) == U'\'' ? HandMatch{AL::LITERAL_CHAR, 3, true}
                                                      : HandMatch{AL::ANY_CHAR, 1};
    case U'/':
      if (const std::size_t n = s.delimited(p, U"/*", U"*/")) return {AL::BlockComment, n, true};
      if (s.at(p + 1) == U'/') return {AL::LineComment, s.to_line_end(p), true};
      return {AL::ANY_CHAR, 1};
    case U' ':
    case U'\t':
    case U'\n':
    case U'\r':
      return blank_or_line_break(s, p, AL::Whitespace, AL::NEWLINE, AL::ANY_CHAR, true);
    default:
      return {AL::ANY_CHAR, 1};
  }
}

}  // namespace

std::vector<LexedToken> lex_csharp_assertions(std::u32string_view chars) {
  return lex_hand(HandText(chars), assertion_token);
}

const antlr4::Recognizer* csharp_assertion_lexer_twin() {
  static const AL twin(nullptr);
  return &twin;
}

}  // namespace hotspots_lumora::languages
