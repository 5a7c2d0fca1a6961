#pragma once

// Whether a '/' may open a regular expression, told by the code before it: not after an
// operand (a name or number, a quoted text, a closing ')' or ']'), where it divides ('a / b /
// c', every division of a minified line), unless that name is a word an expression follows
// ('return /x/'), or that ')' closes the head of a statement ('if (a) /x/.test(s)'). Read as a
// pattern, a division ran to the next '/' of its line and took the braces, keywords and
// operators between with it. What stands before the '/' is the last token of code: blanks,
// line breaks and comments between are passed over, so that a division continued on the next
// line ('(a)\n  / (b / c)') divides as on one. Every JavaScript/TypeScript lexer and its
// hand-written twin tell it so, through CodeBefore, so that the measures see the tokens the
// function scan sees.

#include <cstddef>
#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/ecmascript/ecmascript_words.hpp"
#include "hotspots_lumora/languages/lexing/wide_letters.hpp"

namespace hotspots_lumora::languages::ecmascript_regex {

// A character of a name: an ASCII letter or digit, '_', '$' or a letter beyond ASCII ('größe / 2'
// divides as 'size / 2' does).
inline bool name_char(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'_' || c == U'$' ||
         is_wide_letter(c);
}

// Whether the name that ends right before `end` of `text` is one of `words` (none longer than
// ten letters) as a whole name: no longer name holds it, and with `not_member`, it is not a
// member ('a.if', 'this.#for').
template <std::size_t N>
bool word_before(std::u32string_view text, std::size_t end, const std::u32string_view (&words)[N],
                 bool not_member = false) {
  std::size_t start = end;
  while (start > 0 && end - start <= 10 && name_char(text[start - 1])) --start;
  if (start == end || (start > 0 && name_char(text[start - 1]))) return false;
  if (not_member && start > 0 && (text[start - 1] == U'.' || text[start - 1] == U'#')) return false;
  const std::u32string_view word = text.substr(start, end - start);
  for (const std::u32string_view w : words) {
    if (w == word) return true;
  }
  return false;
}

// What a lexing has read of the code before the token it reads next: where its last token of
// code ends, and whether each parenthesis open there follows the word of a statement's head.
// The lexer notes each token that is code (no blank, line break or comment) as it reads it.
class CodeBefore {
 public:
  // Notes the token [start, end) of `text`. Inlined: a lexer notes nearly every token it reads.
  __attribute__((always_inline)) void code(std::u32string_view text, std::size_t start, std::size_t end) {
    closed_head_ = false;
    if (end == start + 1) {
      if (text[start] == U'(') {
        heads_.push_back(end_ > 0 && word_before(text, end_, ecmascript::kStatementHeadWords, true));
      } else if (text[start] == U')' && !heads_.empty()) {
        closed_head_ = heads_.back();
        heads_.pop_back();
      }
    }
    end_ = end;
  }

  // Whether a '/' here may open a regular expression.
  bool regex_may_start(std::u32string_view text) const {
    if (end_ == 0) return true;
    const char32_t c = text[end_ - 1];
    if (c == U')') return closed_head_;
    if (c == U']' || c == U'"' || c == U'\'' || c == U'`') return false;
    if (!name_char(c)) return true;
    return word_before(text, end_, ecmascript::kExpressionWords);
  }

  // Whether a '<' here may open an element of markup: after a bracket that opens, a ',', an
  // assignment, a ':', '?', '&&', '||', an arrow or 'return'; never first in a text (a Vue
  // file's template and script blocks) nor after an operand.
  bool markup_may_start(std::u32string_view text) const {
    if (end_ == 0) return false;
    switch (text[end_ - 1]) {
      case U'(': case U'[': case U'{': case U',': case U'=': case U':': case U'?': case U'&': case U'|':
        return true;
      case U'>':
        return end_ > 1 && text[end_ - 2] == U'=';
      default:
        return word_before(text, end_, ecmascript::kMarkupWords, true);
    }
  }

 private:
  std::size_t end_ = 0;
  bool closed_head_ = false;
  std::vector<bool> heads_;
};

// Whether a word may start right after `before`, the character before it (0 at the start of
// the text): not inside a longer name ('rethrow', 'lowercase', 'xcatch', '$case', a letter
// beyond ASCII ('çif'), the private name '#catch'); a character beyond ASCII that is no letter (a
// no-break space, '×') stands beside a word as any other sign does. A member's '.' may stand
// before it: a promise's `.catch(` takes the error path as a catch clause does.
inline bool word_may_start(char32_t before) { return !name_char(before) && before != U'#'; }

// Whether a statement keyword ('if', 'for', 'while') may start right after `before`: as a
// word, and not as a member ('a.if', 'a?.for', 'this.#while'). Minified code writes its heads
// right after ';', '{', '}' or ')' ('{if(a)'), which count as any other.
inline bool keyword_may_start(char32_t before) { return word_may_start(before) && before != U'.'; }

}  // namespace hotspots_lumora::languages::ecmascript_regex
