#pragma once

// The start of every parse with the full Kotlin grammar (function scan, arguments, cohesion).
//
// A return type stops before every brace (and before '=', `fun`, `class`, `object`, `val`,
// `var`), and a default value takes braces only in pairs, so the one place a parse may take a
// brace alone is a one-token expression body: `fun f() = { x }` could take its '{' as the whole
// body, a reading that fails only at the end of the file, so prediction would read to the end
// once for every such function. Every '{' that no complete parse can take alone (no '}' that
// some parse could take alone, after an '=' or after a signature's ':', balances it) is marked
// BLOCK_START, which no one-token body takes, and prediction drops that reading at once. Most
// '}' are marked BLOCK_END as well, but every rule takes BLOCK_END where it takes '}', so those
// marks change no reading; a '}' after a signature's ':' still counts as one a parse might take
// alone, which only leaves some '{' as written. The trees are the same; a marked full-context parse
// that meets a syntax error is parsed again as written.

#include <cstddef>
#include <vector>

#include <antlr4-runtime.h>

#include "KotlinParser.h"

namespace hotspots_lumora::languages {

// The token type of '=' in the full grammar (quoted literals are numbered in grammar order).
inline constexpr std::size_t kKotlinEquals = generated::KotlinParser::T__7;
inline constexpr std::size_t kKotlinDot = generated::KotlinParser::T__3;
inline constexpr std::size_t kKotlinComma = generated::KotlinParser::T__15;
inline constexpr std::size_t kKotlinBangs = generated::KotlinParser::T__22;        // '!!'
inline constexpr std::size_t kKotlinLeftSquare = generated::KotlinParser::T__23;   // '['
inline constexpr std::size_t kKotlinRightSquare = generated::KotlinParser::T__24;  // ']'

// Which braces of these tokens (the full grammar's, end of file last) get their marked type:
// the indices of every '{' that no complete parse takes as a one-token expression body, and of
// every '}' but those after a signature's ':' that a '{' left as written may still pair with.
// None where the brackets '(' ')' '{' '}' do not nest, or where a one-token default or body
// could be a parenthesis ('=' before ')', or before '(' where a default's ',' or ')' follows).
struct BraceMarks {
  std::vector<std::size_t> closing;
  std::vector<std::size_t> opening;
  bool any() const { return !closing.empty() || !opening.empty(); }
};
BraceMarks brace_marks(const std::vector<antlr4::Token*>& tokens);

generated::KotlinParser::TranslationunitContext* kotlin_translationunit(generated::KotlinParser& parser);

}  // namespace hotspots_lumora::languages
