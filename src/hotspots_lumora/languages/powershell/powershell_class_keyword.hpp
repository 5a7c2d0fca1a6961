#pragma once

// Whether a `class` opens a class declaration, read the same way by the grammar's lexer and by
// its hand-written twin: both ask this over the characters of the text.
//
// `class` opens a class only where a statement starts and a declaration follows. A statement
// starts at the text's start, after a line break, or after ';', '{' or '}': what stands between
// the token before and `class` is only blanks, line breaks and comments (`<# doc #> class A`,
// a line comment on the line before), and a line break inside a block comment ends no line.
// The declaration is blanks, a name that is no scoped name, then '{', or ':' and base types up
// to the '{'; blanks, line breaks and comments may stand between the name, the bases and the
// '{' (`class A # the shape` before a '{' on the next line). A '}' among them closes nothing the
// declaration opened: it is passed over, so that a text whose braces are paired in turn (that
// '}' dropped) reads the class as the mended text does. Anywhere else `class` is a name: a
// variable's (after a dollar sign), a hashtable key, a command's argument.

#include <cstddef>

#include "hotspots_lumora/languages/lexing/wide_letters.hpp"

namespace hotspots_lumora::languages::powershell {

// What `at(i)` gives past the text's end: no character a text holds.
inline constexpr char32_t kTextEnd = 0xFFFFFFFF;

inline bool class_name_start(char32_t c) {
  return c == U'_' || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || is_wide_letter(c);
}
inline bool class_name_part(char32_t c) {
  return class_name_start(c) || c == U'-' || c == U'?' || (c >= U'0' && c <= U'9');
}
inline bool class_blank(char32_t c) { return c == U' ' || c == U'\t'; }
inline bool class_line_break(char32_t c) { return c == U'\n' || c == U'\r'; }

// The index after the comment at `at` (`<#` to the first `#>` after it, or `#` to the line's
// end), or `at` where none starts there or a block comment does not close, which the lexer then
// reads as a '<' and a line comment. `at(i)` is the character at `i`, kTextEnd past the end.
template <class At>
std::size_t after_comment(const At& at, std::size_t i) {
  if (at(i) == U'#') {
    while (at(i) != kTextEnd && !class_line_break(at(i))) ++i;
    return i;
  }
  if (at(i) != U'<' || at(i + 1) != U'#') return i;
  for (std::size_t j = i + 2; at(j) != kTextEnd; ++j) {
    if (at(j) == U'#' && at(j + 1) == U'>') return j + 2;
  }
  return i;
}

// The index after the blanks, line breaks (with `line_breaks`), comments and, with `closers`,
// '}' from `i` on.
template <class At>
std::size_t after_spacing(const At& at, std::size_t i, bool line_breaks, bool closers) {
  for (;;) {
    const char32_t c = at(i);
    if (class_blank(c) || (line_breaks && class_line_break(c)) || (closers && c == U'}')) {
      ++i;
      continue;
    }
    // A line comment runs to a line break, which only a reading across lines takes.
    if (c == U'#' && !line_breaks) return i;
    const std::size_t next = after_comment(at, i);
    if (next == i) return i;
    i = next;
  }
}

// Whether the `class` of [start, end) opens a class. `previous_end` is the index after the
// token before it (0 where none stands before it; `previous_last` is that token's last
// character). The text's characters come from `at(i)`, kTextEnd past its end.
template <class At>
bool opens_class(const At& at, std::size_t previous_end, char32_t previous_last, std::size_t start, std::size_t end) {
  // Between the token before and `class` stand only blanks, line breaks and comments.
  bool statement_start = previous_end == 0 || previous_last == U';' || previous_last == U'{' || previous_last == U'}';
  for (std::size_t i = previous_end; !statement_start && i < start;) {
    if (class_line_break(at(i))) {
      statement_start = true;
    } else {
      const std::size_t next = after_comment(at, i);
      i = next == i ? i + 1 : next;
    }
  }
  if (!statement_start || !class_blank(at(end))) return false;
  std::size_t i = after_spacing(at, end, false, false);
  if (!class_name_start(at(i))) return false;
  while (class_name_part(at(i))) ++i;
  // A name joined to another by ':' is one scoped name.
  if (at(i) == U':' && class_name_start(at(i + 1))) return false;
  i = after_spacing(at, i, true, true);
  if (at(i) == U':') {
    for (++i;;) {
      const char32_t c = at(i);
      if (class_name_part(c) || c == U'.' || c == U',' || c == U'[' || c == U']') {
        ++i;
        continue;
      }
      const std::size_t next = after_spacing(at, i, true, true);
      if (next == i) break;
      i = next;
    }
  }
  return at(i) == U'{';
}

}  // namespace hotspots_lumora::languages::powershell
