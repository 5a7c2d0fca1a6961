#pragma once

// One lexing of a Kotlin text for its complexity and its nesting. Both grammars take the one
// shared token set; the nesting grammar adds '->', whose characters no decision token holds,
// so the nesting lexer's tokens hold every decision the complexity lexer's do. Each measure
// reads all the functions of a file before the other, so the first to ask about a text lexes
// it and keeps its tokens for the second.

#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/kotlin/kotlin_lexers.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_words.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"

namespace hotspots_lumora::languages::kotlin {

struct MeasureTokensTag {};

// The nesting lexer's tokens of `text` with their lines, EOF last, as the grammar's parse reads
// them (read by its hand-written twin).
inline std::vector<NestingToken> parsed_measure_tokens(std::string_view text) {
  return parsed_twin_nesting_tokens<KotlinMeasureLexer>(text, lex_kotlin_measures);
}

// The same, shared by the two measures.
inline std::vector<NestingToken> measure_tokens(std::string_view text, bool for_complexity) {
  return shared_measure_tokens_with<MeasureTokensTag>(text, for_complexity, decision_words(), parsed_measure_tokens);
}

}  // namespace hotspots_lumora::languages::kotlin
