#pragma once

// Hand-written twins of five Scala lexers: of the token set the function scan and the cohesion
// measure share (ScalaLexer), of the argument grammar's (the same rules after other literals),
// and of the nesting, complexity and consecutive-assertion grammars' lexers. They give
// exactly the generated lexers' tokens (types, spans, lines, columns), with the same refusal of
// runaway bracket nesting, in one loop over the decoded text: the generated lexers walk the
// runtime's DFA for every character and allocate a token object each, over a quarter of a
// Scala review's instructions.
//
// The generated lexers take, at each position, the longest match of any rule, the earlier rule
// on a tie. What needs care: a one-line string `"` (escape | not a line break)*? `"` may end at
// a quote an escape could also take, and then a longer reading through that escape wins; a
// triple-quoted string ends at the first three quotes and takes the quotes right after them
// (an interpolated one runs on past strings inside its substitutions, scala_quoting.hpp); block
// comments nest (nested_comments.hpp); XML markup holding text is one literal where XML may
// start.
// In the scan's token set a name may end in '_' and operator characters (`level_=`, `foo_≤`),
// and a run of operator characters, symbols beyond ASCII among them (wide_symbols.hpp), is one
// name unless a longer or earlier rule reads it (`=>`, `⇒`, `=`); a ',' or '.' ends a run.

#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"

namespace hotspots_lumora::languages {

// The scan and cohesion lexer's tokens of decoded text, EOF last. Throws NestingTooDeep as a
// lexing for a parse would; observes cancellation.
std::vector<LexedToken> lex_scala_scan(std::u32string_view chars);

// The argument lexer's tokens of decoded text, EOF last; the same refusals.
std::vector<LexedToken> lex_scala_arguments(std::u32string_view chars);

// The nesting lexer's tokens of decoded text, EOF last; the same refusals.
std::vector<LexedToken> lex_scala_nesting(std::u32string_view chars);

// The complexity lexer's tokens of decoded text, EOF last; the same refusals.
std::vector<LexedToken> lex_scala_complexity(std::u32string_view chars);

// The consecutive-assertion lexer's tokens of decoded text, EOF last; the same refusals.
std::vector<LexedToken> lex_scala_assertions(std::u32string_view chars);

// The generated lexers these tokens are the twins of.
const antlr4::Recognizer* scala_scan_lexer_twin();
const antlr4::Recognizer* scala_arguments_lexer_twin();
const antlr4::Recognizer* scala_nesting_lexer_twin();
const antlr4::Recognizer* scala_complexity_lexer_twin();
const antlr4::Recognizer* scala_assertion_lexer_twin();

// The tokens as a generated parser reads them, in place of the generated lexers. The scan
// marks some closing braces before its parse, so its tokens are not those of the text alone.
using ScalaScanLexer = LexedBy<lex_scala_scan, scala_scan_lexer_twin>;
using ScalaArgumentsLexer = LexedBy<lex_scala_arguments, scala_arguments_lexer_twin>;
using ScalaNestingLexer = LexedBy<lex_scala_nesting, scala_nesting_lexer_twin>;
using ScalaComplexityLexer = LexedBy<lex_scala_complexity, scala_complexity_lexer_twin>;
using ScalaAssertionLexer = LexedBy<lex_scala_assertions, scala_assertion_lexer_twin>;

}  // namespace hotspots_lumora::languages
