#pragma once

// The start of every parse with the full Kotlin grammar (function scan, arguments, cohesion).
//
// `return_type` runs from the ':' after a signature to the next '=' or '{' and so may take a
// '}'. Inside an interface (`fun f(): Int }`) that reading fails only at the end of the file,
// so prediction reads to the end once for every function declared without a body: a cost
// quadratic in the file. A return type can hold a '}' in a complete parse only when the file
// lets a '{' go unpaired elsewhere; where the tokens rule that out, every '}' is marked
// BLOCK_END, which no return type takes, and prediction drops that reading at once. The
// trees are the same; a marked full-context parse that meets a syntax error is parsed again
// as written.

#include <vector>

#include <antlr4-runtime.h>

#include "KotlinParser.h"

namespace hotspots_lumora::languages {

// True when no complete parse of these tokens (the full grammar's, end of file last) can put
// a '}' into a return type: brackets '(' ')' '{' '}' nest properly, no '=' stands before ')',
// and no '{' (nor, inside a parameter or argument list, '(') follows a '=' that could open an
// expression body or a one-token default value.
bool closing_braces_stay_out_of_return_types(const std::vector<antlr4::Token*>& tokens);

generated::KotlinParser::TranslationunitContext* kotlin_translationunit(generated::KotlinParser& parser);

}  // namespace hotspots_lumora::languages
