#pragma once

// The start of every parse with the full Kotlin grammar (function scan, arguments, cohesion).
//
// `return_type` runs from the ':' after a signature to the next '=' or '{' and so may take a
// '}'. Inside an interface (`fun f(): Int }`) that reading fails only at the end of the file,
// so prediction reads to the end once for every function declared without a body: a cost
// quadratic in the file. A return type can hold a '}' in a complete parse only when a '{'
// elsewhere can go unpaired where the counts allow; every '}' for which the tokens rule that
// out is marked BLOCK_END, which no return type takes, and prediction drops that reading at
// once. In the same way `fun f() = { x }` could take its '{' as its one-token body, which
// fails only at the end of the file; every '{' that no unpaired '}' can balance is marked
// BLOCK_START, which no such body takes. The trees are the same; a marked full-context parse
// that meets a syntax error is parsed again as written.

#include <cstddef>
#include <vector>

#include <antlr4-runtime.h>

#include "KotlinParser.h"

namespace hotspots_lumora::languages {

// The token type of '=' in the full grammar (quoted literals are numbered in grammar order).
inline constexpr std::size_t kKotlinEquals = generated::KotlinParser::T__7;

// Which braces of these tokens (the full grammar's, end of file last) get their marked type:
// the indices of every '}' that no complete parse puts into a return type and of every '{'
// that no complete parse takes as a one-token expression body or default value. None where
// the brackets '(' ')' '{' '}' do not nest, or where a one-token default or body could be a
// parenthesis ('=' before ')', or before '(' where a default's ',' or ')' follows).
struct BraceMarks {
  std::vector<std::size_t> closing;
  std::vector<std::size_t> opening;
  bool any() const { return !closing.empty() || !opening.empty(); }
};
BraceMarks brace_marks(const std::vector<antlr4::Token*>& tokens);

generated::KotlinParser::TranslationunitContext* kotlin_translationunit(generated::KotlinParser& parser);

}  // namespace hotspots_lumora::languages
