#pragma once

// Hand-written twins of the Kotlin grammars' lexers: of the nesting grammar's lexer, whose
// tokens the complexity and nesting measures read (measure_tokens below), and of the
// function-scan grammar's, whose tokens the scan parser reads. Both grammars take the shared
// token set with the literals of their own parser rules in front. The twins give exactly the
// generated lexers' tokens (types, character spans, lines, columns), with the same refusal of
// runaway bracket nesting, without the runtime's shared DFA walk over every character: that
// walk was over half of a Kotlin review's cost, every function's text being lexed again for
// the two measures.
//
// The generated lexers take, at each position, the longest match of any rule, the earlier rule
// on a tie. The rules that need care: a string's non-greedy body may end at a quote an escape
// could also take, and then a longer reading through that escape wins; a triple-quoted string
// and a backticked name end at their first closing delimiter; a character literal is any one
// character between quotes (a line break or a quote too); block comments nest, and an unclosed
// one is no comment; a carriage return alone is a character of its own, not a line break; a
// string holding `${` runs on through its substitutions (kotlin_templates.hpp).

#include <cstddef>
#include <string_view>
#include <vector>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/kotlin/kotlin_words.hpp"
#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"

namespace hotspots_lumora::languages {

// The nesting lexer's tokens (KotlinNestedComplexityLexer's) of decoded text, EOF last. Throws
// NestingTooDeep as a lexing for a parse would; observes cancellation.
std::vector<LexedToken> lex_kotlin_measures(std::u32string_view chars);

// The generated lexer these tokens are held to (its vocabulary and grammar name).
const antlr4::Recognizer* kotlin_measure_lexer_twin();

// The tokens as the generated lexer would hand them to a stream, in its place.
using KotlinMeasureLexer = LexedBy<lex_kotlin_measures, kotlin_measure_lexer_twin>;

// The function-scan lexer's tokens (KotlinLexer's) of decoded text, EOF last; the same refusals.
std::vector<LexedToken> lex_kotlin_scan(std::u32string_view chars);

const antlr4::Recognizer* kotlin_scan_lexer_twin();

using KotlinScanLexer = LexedBy<lex_kotlin_scan, kotlin_scan_lexer_twin>;

}  // namespace hotspots_lumora::languages

// One lexing of a Kotlin text for its complexity and its nesting. Both grammars take the one
// shared token set; the nesting grammar adds '->', whose characters no decision token holds,
// so the nesting lexer's tokens hold every decision the complexity lexer's do. Each measure
// reads all the functions of a file before the other, so the first to ask about a text lexes
// it and keeps its tokens for the second.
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
