#pragma once

// The start of every parse with the Scala function-scan grammar (function scan, cohesion).
//
// Several rules run over single tokens up to the next '{', '=' or ']' (a return type, the
// header of a class, a generic signature) and so may take a '}'. A `def` without a body inside
// a trait (`trait T { def f: Int }`) or a case class without one inside an object could thus
// run past the end of its scope up to the next '{'; that reading fails only at the end of the
// file, so prediction reads to the end once for every such declaration: a cost quadratic in
// the file. When the tokens show that no complete parse takes any '}' alone in those rules,
// every '}' is marked BLOCK_END, which they do not take, and prediction drops the reading at
// once. The trees are the same; a marked full-context parse that meets a syntax error is
// parsed again as written.
//
// A text that ends inside blocks (a buffer being typed) met that error at its end, and the
// parse as written read to the end of the text at every such declaration: a few hundred KB
// took minutes. Where no '}' closes more than was opened, such a text is read with its open
// blocks closed after its last token, where the recovery closed them, and the fast stage
// takes it whole; a def left open runs to the last line with its body.
//
// Bodies written by indentation rather than braces get braces of no characters first
// (scala_indentation.hpp), so the rules here read them as the same text with braces.

#include <cstddef>
#include <vector>

#include <antlr4-runtime.h>

#include "ScalaParser.h"

namespace hotspots_lumora::languages {

// The indices of the '}' of these tokens (the grammar's, end of file last) that get the marked
// type: none where the file holds more '}' than '{', where a function's parameter list or a
// parenthesised body after '=' holds more '{' than '}', or where a class's parameter list (from
// the '(' after `class`, `object` or `trait` and a name to the next ')') leaves more '{' open
// than the header after it holds '}'; otherwise every '}' but those of the headers that balance
// such a list.
std::vector<std::size_t> block_end_marks(const std::vector<antlr4::Token*>& tokens);

generated::ScalaParser::TranslationunitContext* scala_translationunit(generated::ScalaParser& parser);

// Whether the last parse begun by scala_translationunit on this thread read bodies written by
// indentation (it gave them braces): a reading that turns on the whole file's indentation.
bool scala_parse_braced_indentation();

}  // namespace hotspots_lumora::languages
