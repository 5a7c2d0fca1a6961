#pragma once

// Two Scala constructs whose text is no code, read in front of (or after) a generated lexer's
// rules, and by the hand-written lexers alike:
//
// - XML markup that holds text of its own: a processing instruction `<? ... ?>`, a comment
//   `<!-- ... -->` and a CDATA section `<![CDATA[ ... ]]>`. Scala reads XML where a '<' follows
//   a blank, '(' or '{' (or starts the text) and is followed by a name, '!' or '?'; inside these
//   three forms braces are text, so `<?pi && {{ ?>` opens no block and holds no operator. Each
//   runs to its first closer; one that never closes is no markup.
// - A triple-quoted interpolated string (`s"""`, `f"""`, any name right before the quotes)
//   whose `${ ... }` substitutions hold strings of their own: the string runs on past the
//   substitution's inner `"""`, to the first `"""` outside every substitution (and the quotes
//   right after it). Read as a plain triple-quoted string, it ended inside the substitution and
//   the rest of it was read as code. Where a substitution never closes, or the string does not,
//   the plain reading stands.
//
// Inside a substitution the code is read for its extent only: braces pair, and strings
// (one-line, triple-quoted, interpolated), character literals and comments hide what they hold.
//
// A grammar uses them as
//     XML_MARKUP : ( '<?' | '<!' ) {scala_xml_opens_at(*this)}? {scala_take_xml(*this);} -> type(LITERAL) ;
//     LITERAL : '"""' .*? '"""' '"'* {scala_extend_interpolated(*this, interpolations_);} | ... ;
// with the functions below called through `hotspots_lumora::languages::`, and in the lexer's
// members a `ScalaInterpolations interpolations_;` that `reset()` clears.

#include <cstddef>
#include <string_view>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/lexing/hand_literal_lexing.hpp"
#include "hotspots_lumora/languages/lexing/quoted_substitutions.hpp"
#include "hotspots_lumora/languages/lexing/wide_letters.hpp"

namespace hotspots_lumora::languages {

namespace scala_quoting_detail {

// A character of a name, letters beyond ASCII among them: an interpolator ('größe"""...').
inline bool is_name_char(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'_' ||
         is_wide_letter(c);
}

// Whether the text from `p` spells `word`.
inline bool spells(std::u32string_view s, std::size_t p, std::u32string_view word) {
  return s.size() >= p && s.substr(p, word.size()) == word;
}

// The end of the first `closer` at or after `from`, or 0.
inline std::size_t past_first(std::u32string_view s, std::size_t from, std::u32string_view closer) {
  const std::size_t at = s.find(closer, from);
  return at == std::u32string_view::npos ? 0 : at + closer.size();
}

// The end of `"""` .*? `"""` `"`* at `p`, or 0.
inline std::size_t plain_triple_end(std::u32string_view s, std::size_t p) {
  std::size_t end = past_first(s, p + 3, U"\"\"\"");
  if (end == 0) return 0;
  while (end < s.size() && s[end] == U'"') ++end;
  return end;
}

// The end of `"` ( `\\` | `\"` | ~[\r\n] )*? `"` at `p`, or 0.
inline std::size_t one_line_end(std::u32string_view s, std::size_t p) {
  const std::size_t n = nongreedy_quoted_length(s, p, U'"', U"\\\"");
  return n == 0 ? 0 : p + n;
}

// The end of a block comment at `p` (they nest), or 0 where it does not close.
inline std::size_t block_comment_end(std::u32string_view s, std::size_t p) {
  std::size_t depth = 0;
  for (std::size_t i = p; i + 1 < s.size();) {
    if (s[i] == U'/' && s[i + 1] == U'*') {
      ++depth;
      i += 2;
    } else if (s[i] == U'*' && s[i + 1] == U'/') {
      i += 2;
      if (--depth == 0) return i;
    } else {
      ++i;
    }
  }
  return 0;
}

using substitutions::Reading;
using substitutions::text_of;

std::size_t interpolated_triple_end(std::u32string_view s, std::size_t p, Reading& r);

// The end of the substitution block whose '{' is at `open` (past its '}'), or 0 where it does
// not close: its strings are read as they stand, an interpolated one through its own
// substitutions.
inline std::size_t block_end(std::u32string_view s, std::size_t open, Reading& r) {
  const auto quoted = [s](std::size_t i, Reading& reading) -> std::size_t {
    if (s[i] != U'"') return 0;
    if (!spells(s, i, U"\"\"\"")) return one_line_end(s, i);
    if (i > 0 && is_name_char(s[i - 1])) {
      if (const std::size_t end = interpolated_triple_end(s, i, reading)) return end;
    }
    return plain_triple_end(s, i);
  };
  return substitutions::substitution_end(s, open, r, quoted, [s](std::size_t i) { return block_comment_end(s, i); });
}

// The end of the interpolated triple-quoted string whose `"""` is at `p`, read through its
// substitutions, or 0 where a substitution or the string does not close (or the reading's
// budget is spent).
inline std::size_t interpolated_triple_end(std::u32string_view s, std::size_t p, Reading& r) {
  if (r.depth >= substitutions::kMaxDepth) return 0;
  ++r.depth;
  std::size_t end = 0;
  for (std::size_t i = p + 3; i < s.size() && end == 0;) {
    const std::size_t from = i;
    if (spells(s, i, U"\"\"\"")) {
      end = i + 3;
      while (end < s.size() && s[end] == U'"') ++end;
    } else if (s[i] == U'$' && i + 1 < s.size() && s[i + 1] == U'$') {
      i += 2;
    } else if (s[i] == U'$' && i + 1 < s.size() && s[i + 1] == U'{') {
      i = block_end(s, i + 1, r);
      if (i == 0) break;
    } else {
      ++i;
    }
    if (end == 0 && !r.charge(from, i)) break;
  }
  --r.depth;
  return end;
}

}  // namespace scala_quoting_detail

// The length of the XML processing instruction, comment or CDATA section whose '<' stands at
// `p`, or 0 where none does (XML cannot start there, or it does not close).
inline std::size_t scala_xml_markup_length(std::u32string_view s, std::size_t p) {
  namespace d = scala_quoting_detail;
  if (p >= s.size() || s[p] != U'<') return 0;
  if (p > 0) {
    const char32_t before = s[p - 1];
    if (before != U' ' && before != U'\t' && before != U'\n' && before != U'\r' && before != U'(' && before != U'{')
      return 0;
  }
  std::size_t end = 0;
  if (d::spells(s, p, U"<?")) {
    end = d::past_first(s, p + 2, U"?>");
  } else if (d::spells(s, p, U"<!--")) {
    end = d::past_first(s, p + 4, U"-->");
  } else if (d::spells(s, p, U"<![CDATA[")) {
    end = d::past_first(s, p + 9, U"]]>");
  }
  return end == 0 ? 0 : end - p;
}

// The interpolated-string reads of one text, which share a budget (substitutions::Budget).
class ScalaInterpolations {
 public:
  // The length of the string whose `"""` stands at `p`, where a name stands right before it:
  // read through its substitutions; 0 where the plain reading stands (a substitution or the
  // string does not close).
  std::size_t length(std::u32string_view s, std::size_t p) {
    namespace d = scala_quoting_detail;
    if (p == 0 || p >= s.size() || !d::is_name_char(s[p - 1]) || !d::spells(s, p, U"\"\"\"")) return 0;
    const std::size_t end = budget_.spend(s, [&](d::Reading& r) { return d::interpolated_triple_end(s, p, r); });
    return end == 0 ? 0 : end - p;
  }

  // Forgets the text read (a new one follows).
  void clear() { budget_.clear(); }

 private:
  substitutions::Budget budget_;
};

// The same read of one string alone, with a budget of its own.
inline std::size_t scala_interpolated_length(std::u32string_view s, std::size_t p) {
  return ScalaInterpolations().length(s, p);
}

// Whether XML markup begins at the start of the lexer's current token.
template <class Lexer>
bool scala_xml_opens_at(Lexer& lexer) {
  return scala_xml_markup_length(scala_quoting_detail::text_of(lexer), lexer.tokenStartCharIndex) != 0;
}

// Moves the lexer's input to the end of the markup its current token begins.
template <class Lexer>
void scala_take_xml(Lexer& lexer) {
  const std::size_t start = lexer.tokenStartCharIndex;
  substitutions::consume_to(lexer, start + scala_xml_markup_length(scala_quoting_detail::text_of(lexer), start));
}

// Moves the lexer's input on to the end of the interpolated string its current triple-quoted
// token begins, where that runs past the token's plain reading; `reads` is the lexer's own.
template <class Lexer>
void scala_extend_interpolated(Lexer& lexer, ScalaInterpolations& reads) {
  const std::size_t start = lexer.tokenStartCharIndex;
  const std::size_t n = reads.length(scala_quoting_detail::text_of(lexer), start);
  if (start + n > lexer.getInputStream()->index()) substitutions::consume_to(lexer, start + n);
}

}  // namespace hotspots_lumora::languages
