#pragma once

// The start of every parse with the full Kotlin grammar (function scan, arguments, cohesion).
//
// `return_type` runs from the ':' after a signature to the next '=' or '{' and so may take a
// '}'. Inside an interface (`fun f(): Int }`) that reading fails only at the end of the file,
// so prediction reads to the end once for every function declared without a body: a cost
// quadratic in the file. A return type can hold a '}' in a complete parse only when the file
// lets a '{' go unpaired elsewhere; where the tokens rule that out, every '}' is marked
// BLOCK_END, which no return type takes, and prediction drops that reading at once. In the
// same way `fun f() = { x }` could take its '{' as its one-token body, which fails only at the
// end of the file; where no '}' can go unpaired, every '{' is marked BLOCK_START, which no
// such body takes. The trees are the same; a marked full-context parse that meets a syntax
// error is parsed again as written.

#include <vector>

#include <antlr4-runtime.h>

#include "KotlinParser.h"

namespace hotspots_lumora::languages {

// Which braces of these tokens (the full grammar's, end of file last) can be marked. Both need
// brackets '(' ')' '{' '}' that nest properly. `closing`: no complete parse can put a '}' into
// a return type, since no '=' stands before ')' and no '{' (nor, inside a parameter or
// argument list, '(') follows a '=' that could open an expression body or a one-token
// default value. `opening`: no complete parse can take a '{' as a one-token expression body
// or default value, since no return type reaches a '}' and no '}' follows a '='.
struct BraceMarks {
  bool closing = false;
  bool opening = false;
};
BraceMarks brace_marks(const std::vector<antlr4::Token*>& tokens);

generated::KotlinParser::TranslationunitContext* kotlin_translationunit(generated::KotlinParser& parser);

}  // namespace hotspots_lumora::languages
