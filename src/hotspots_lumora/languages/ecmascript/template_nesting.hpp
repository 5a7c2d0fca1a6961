#pragma once

// A template is one text across line breaks, and a template inside one of its substitutions
// (`a${b ? `c` : `d`}e`) is part of it. Minified code holds both on its one long line: read
// up to the first backtick on its line, such a template ends too early or not at all, and
// every later backtick of the line pairs with the wrong one, leaving braces unpaired. The
// function scan's lexer and its hand-written twin both take the reading here where it runs
// further than the plain one (up to the first backtick on the template's line).

#include <cstddef>
#include <string_view>

#include "hotspots_lumora/languages/ecmascript/regex_start.hpp"

namespace hotspots_lumora::languages::ecmascript_templates {

// Substitutions nested deeper than this, and templates longer than this, are left to the
// plain reading: a backtick that opens nothing then costs no more than this to pass.
constexpr int kMaxDepth = 32;
constexpr std::size_t kMaxLength = std::size_t{1} << 16;

inline bool line_break(char32_t c) { return c == U'\n' || c == U'\r'; }

template <class At>
std::size_t template_end(const At& at, std::size_t p, std::size_t limit, int depth);

// Past the quoted text opened at `p` by `quote`, escapes taken; 0 where it does not close on its line.
template <class At>
std::size_t quoted_end(const At& at, std::size_t p, std::size_t limit, char32_t quote) {
  for (std::size_t i = p + 1; i < limit; ++i) {
    const char32_t c = at(i);
    if (c == 0 || line_break(c)) return 0;
    if (c == quote) return i + 1;
    if (c == U'\\') {
      if (at(i + 1) == 0 || line_break(at(i + 1))) return 0;
      ++i;
    }
  }
  return 0;
}

// Past the '}' that closes the substitution whose code starts at `p`; 0 where none does on its
// line (code over several lines is read as code, each line on its own).
template <class At>
std::size_t substitution_end(const At& at, std::size_t p, std::size_t limit, int depth) {
  std::size_t open = 1;
  for (std::size_t i = p; i < limit;) {
    const char32_t c = at(i);
    if (c == 0 || line_break(c)) return 0;
    if (c == U'`' || c == U'"' || c == U'\'') {
      i = c == U'`' ? template_end(at, i, limit, depth + 1) : quoted_end(at, i, limit, c);
      if (i == 0) return 0;
      continue;
    }
    if (c == U'{') ++open;
    if (c == U'}' && --open == 0) return i + 1;
    ++i;
  }
  return 0;
}

// Past the backtick that closes the template opened at `p`, its substitutions read as code;
// 0 where it does not close.
template <class At>
std::size_t template_end(const At& at, std::size_t p, std::size_t limit, int depth) {
  if (depth > kMaxDepth) return 0;
  for (std::size_t i = p + 1; i < limit;) {
    const char32_t c = at(i);
    if (c == 0) return 0;
    if (c == U'`') return i + 1;
    if (c == U'\\') {
      if (at(i + 1) == 0) return 0;
      i += 2;
    } else if (c == U'$' && at(i + 1) == U'{') {
      i = substitution_end(at, i + 2, limit, depth);
      if (i == 0) return 0;
    } else {
      ++i;
    }
  }
  return 0;
}

// Whether a backtick at `p` stands where only an opening one can: after '(', ',', '=', an
// operator and the like on its line. A backtick that ends a template over several lines
// stands after its text, at the start of a line or after the '}' of a substitution; read as
// an opening one it would take the lines after it as text. At the start of a line, one after
// a line that ends in '(' or ',' is the next argument of a call (`f(\n  `a\n`,\n  `\n- b`)`):
// read as a plain character it would leave its text as code, and its closing backtick would
// open a template that takes the code after it.
template <class At>
bool opens_for_sure(const At& at, std::size_t p) {
  std::size_t i = p;
  while (i > 0 && (at(i - 1) == U' ' || at(i - 1) == U'\t')) --i;
  if (i == 0) return false;
  if (line_break(at(i - 1))) {
    --i;
    if (i > 0 && at(i - 1) == U'\r' && at(i) == U'\n') --i;
    while (i > 0 && (at(i - 1) == U' ' || at(i - 1) == U'\t')) --i;
    return i > 0 && (at(i - 1) == U'(' || at(i - 1) == U',');
  }
  switch (at(i - 1)) {
    case U'(': case U',': case U'=': case U':': case U'[': case U'?': case U'+': case U'!':
    case U'&': case U'|': case U';': case U'{':
      return true;
    default:
      return false;
  }
}

// Whether a backtick at `p` that ends its line opens a tagged template: it follows a name (or a
// dotted one) that stands where an opening backtick would (`content: Utils.dedent`,
// `return html`), its text starting on the next line. A backtick that ends a template's text
// has text before it, which hardly ever stands after such a token on its line; read as a plain
// character, the tag's backtick left the template's lines as code, and the template's closing
// backtick opened one that took the code after it.
template <class At>
bool opens_after_tag(const At& at, std::size_t p) {
  using ecmascript_regex::name_char;
  if (p == 0 || !name_char(at(p - 1))) return false;
  std::size_t end = p + 1;
  while (at(end) == U' ' || at(end) == U'\t') ++end;
  if (at(end) != 0 && !line_break(at(end))) return false;
  std::size_t start = p;
  while (start > 0 && (name_char(at(start - 1)) || at(start - 1) == U'.')) --start;
  if (at(start) == U'.' || (at(start) >= U'0' && at(start) <= U'9')) return false;
  if (opens_for_sure(at, start)) return true;
  // After 'return' (an expression's start) as after an operator.
  std::size_t i = start;
  while (i > 0 && (at(i - 1) == U' ' || at(i - 1) == U'\t')) --i;
  constexpr std::u32string_view kReturn = U"return";
  if (i < kReturn.size() || i == start) return false;
  for (std::size_t k = 0; k < kReturn.size(); ++k) {
    if (at(i - kReturn.size() + k) != kReturn[k]) return false;
  }
  return i == kReturn.size() || !name_char(at(i - kReturn.size() - 1));
}

// The length of the template at `p` read as above, where that runs further than `plain` (the
// plain reading's length, 0 where it found no close on its line), else `plain`. `at(i)` is the
// character at index i (before `p` too), 0 past the end. A template the plain reading closes
// reads further only where its text holds "${"; one it does not close, only where its
// backtick opens for sure or opens a tagged template.
template <class At>
std::size_t nested_template_length(const At& at, std::size_t p, std::size_t plain) {
  if (plain != 0) {
    bool substitution = false;
    for (std::size_t i = p + 1; i + 1 < p + plain && !substitution; ++i) substitution = at(i) == U'$' && at(i + 1) == U'{';
    if (!substitution) return plain;
  } else if (!opens_for_sure(at, p) && !opens_after_tag(at, p)) {
    return 0;
  }
  const std::size_t end = template_end(at, p, p + kMaxLength, 0);
  return end > p + plain ? end - p : plain;
}

}  // namespace hotspots_lumora::languages::ecmascript_templates
