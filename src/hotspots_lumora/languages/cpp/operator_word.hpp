#pragma once

// `operator` names an operator function only where the word ends there: the character after it
// goes on no name. The grammars' character set holds the ASCII name characters; the letters
// beyond ASCII are asked here, so that `operatorÄ = 1` is a name as `operatorX = 1` is.

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/lexing/wide_letters.hpp"

namespace hotspots_lumora::languages {

// Whether the character the lexer matched last, the one after `operator` where the predicate
// stands, is no wide letter. The lexer asks a predicate with that character consumed, also when
// `operator` stands inside a longer token (a::operator+).
template <class Lexer>
bool operator_word_ends_here(Lexer& lexer) {
  return !is_wide_letter(static_cast<char32_t>(lexer.getInputStream()->LA(-1)));
}

}  // namespace hotspots_lumora::languages
