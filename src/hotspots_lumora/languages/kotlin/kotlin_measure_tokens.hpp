#pragma once

// One lexing of a Kotlin text for its complexity and its nesting. Both grammars take the one
// shared token set; the nesting grammar adds '->', whose characters no decision token holds,
// so the nesting lexer's tokens hold every decision the complexity lexer's do. Each measure
// reads all the functions of a file before the other, so the first to ask about a text lexes
// it and keeps its tokens for the second.

#include <string_view>
#include <vector>

#include "KotlinNestedComplexityLexer.h"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"

namespace hotspots_lumora::languages::kotlin {

struct MeasureTokensTag {};

// The character sequences every decision token needs ("forEach" holds "for"): a text holding
// none has no decision, and the complexity measure answers it without lexing.
inline const std::vector<std::string_view>& decision_words() {
  static const std::vector<std::string_view> words = {"for",  "while", "catch", "throw", "continue", "break",
                                                      "if",   "when",  "?:",    "&&",    "||"};
  return words;
}

inline bool holds_decision_word(std::string_view text) {
  for (const std::string_view word : decision_words()) {
    if (text.find(word) != std::string_view::npos) return true;
  }
  return false;
}

// The nesting lexer's tokens of `text` with their lines, EOF last; kept for the other measure
// where it will ask: the nesting measure asks about every text, the complexity measure only
// about those holding a decision word.
inline std::vector<NestingToken> measure_tokens(std::string_view text, bool for_complexity) {
  return kept_nesting_tokens_with<MeasureTokensTag>(
      text, [&] { return for_complexity || holds_decision_word(text); },
      [](std::string_view t) { return nesting_tokens_of<generated::KotlinNestedComplexityLexer>(t); });
}

}  // namespace hotspots_lumora::languages::kotlin
