#pragma once

// `unsigned` alone is a type of its own (`unsigned n` declares an unsigned int, as do
// `unsigned *p` and `unsigned const k`), and so is `signed` (a signed int); before int, char,
// short, long or a compiler's __intN either is the first word of a two-word type. The lexers
// make such a sign word the UNSIGNED token only there, and a name (ID) elsewhere, so that a
// parameter `unsigned n` or `signed n` reads as a type name and a declarator like any other, in
// the argument grammar and in the scan's reading of it alike.

#include <cstddef>
#include <string_view>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/lexing/wide_letters.hpp"

namespace hotspots_lumora::languages {

// Whether the word after the sign word of `length` characters at `at` (blanks and comments
// between them passed over) is one a two-word type goes on with.
inline bool sign_word_goes_on(std::u32string_view text, std::size_t at, std::size_t length) {
  std::size_t i = at + length;
  while (i < text.size()) {
    const char32_t c = text[i];
    if (c == U' ' || c == U'\t' || c == U'\f' || c == U'\r' || c == U'\n') {
      ++i;
    } else if (c == U'/' && i + 1 < text.size() && text[i + 1] == U'*') {
      const std::size_t end = text.find(U"*/", i + 2);
      if (end == std::u32string_view::npos) return false;
      i = end + 2;
    } else if (c == U'/' && i + 1 < text.size() && text[i + 1] == U'/') {
      while (i < text.size() && text[i] != U'\n') ++i;
    } else {
      break;
    }
  }
  const auto word_char = [](char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'_' ||
           is_wide_letter(c);
  };
  std::size_t end = i;
  while (end < text.size() && word_char(text[end])) ++end;
  const std::u32string_view word = text.substr(i, end - i);
  return word == U"int" || word == U"char" || word == U"short" || word == U"long" || word.substr(0, 5) == U"__int";
}

// The same for the sign word that is the lexer's current token; a stream that is not decoded
// text keeps every sign word the token it always was.
template <class Lexer>
bool sign_word_goes_on_here(Lexer& lexer) {
  const auto* chars = dynamic_cast<const LenientInputStream*>(lexer.getInputStream());
  if (chars == nullptr) return true;
  const std::size_t start = lexer.tokenStartCharIndex;
  return sign_word_goes_on(chars->text(), start, lexer.getInputStream()->index() - start);
}

}  // namespace hotspots_lumora::languages
