#pragma once

// One lexing of a Dart function for its complexity and its nesting: both read the tokens of
// the one Dart lexer, each measure all through a file's functions before the other, so the
// first to ask about a text lexes it and keeps its tokens for the second.

#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/dart/dart_lexer.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"

namespace hotspots_lumora::languages::dart {

struct MeasureTokensTag {};

// The character sequences every decision token needs ("rethrow" holds "throw"): a text holding
// none has no decision, and the complexity measure answers it without lexing.
inline const std::vector<std::string_view>& decision_words() {
  static const std::vector<std::string_view> words = {"for", "while", "continue", "catch", "throw",
                                                      "if",  "case",  "&&",       "||"};
  return words;
}

// The lexer's tokens of `text` with their lines, EOF last, shared by the two measures.
inline std::vector<NestingToken> measure_tokens(std::string_view text, bool for_complexity) {
  return shared_measure_tokens<DartLexer, MeasureTokensTag>(text, for_complexity, decision_words());
}

}  // namespace hotspots_lumora::languages::dart
