#pragma once

// The literals and comments the hand-written twins of the C-family assertion-block lexers (C#,
// C and C++) read alike: each of those grammars has the same string, one-character literal and
// comment rules.

#include <cstddef>

#include "hotspots_lumora/languages/lexing/hand_literal_lexing.hpp"

namespace hotspots_lumora::languages {

// The token types of the literals and comments the C-family assertion-block lexers read alike.
struct AssertionLiteralTypes {
  std::size_t literal;        // '"' ( '\\\\' | '\\"' | ~[\n\r] )*? '"'
  std::size_t char_literal;   // '\'' . '\'', skipped
  std::size_t block_comment;  // '/*' .*? '*/', skipped
  std::size_t line_comment;   // '//' ~[\n\r]*, skipped
  std::size_t any;
};

// A string, a one-character literal or a comment at `p` as those rules read them (a quote or
// slash that opens none of them being `any`); length 0 at any other character.
inline HandMatch assertion_literal_or_comment(const HandText& s, std::size_t p, const AssertionLiteralTypes& t) {
  switch (s.at(p)) {
    case U'"': {
      const std::size_t n = nongreedy_quoted_length(s.text(), p, U'"', U"\\\"");
      return n == 0 ? HandMatch{t.any, 1} : HandMatch{t.literal, n};
    }
    case U'\'':
      return p + 2 < s.size() && s.at(p + 2) == U'\'' ? HandMatch{t.char_literal, 3, true} : HandMatch{t.any, 1};
    case U'/':
      if (const std::size_t n = s.delimited(p, U"/*", U"*/")) return {t.block_comment, n, true};
      if (s.at(p + 1) == U'/') return {t.line_comment, s.to_line_end(p), true};
      return {t.any, 1};
    default:
      return {};
  }
}

}  // namespace hotspots_lumora::languages
