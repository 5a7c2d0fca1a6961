#pragma once

// Hand-written twins of the Groovy grammars' lexers: of the function scan's (with the literals
// of its parser rules in front), of the nesting lexer and of the assertion lexer. They give exactly the generated lexers' tokens
// (types, character spans, lines, columns), with the same refusal of runaway bracket nesting,
// without the runtime's shared DFA walk over every character and a token object each: that
// walk was most of a Groovy review's cost, every function's text being lexed by three of them.
//
// They read the text with the brace languages' table-driven lexer (brace_measure_lexer.hpp),
// each from its table of token types and Groovy's forms of literals and names. The generated
// lexers take, at each position, the longest match of any rule, the earlier rule on a tie. The
// rules that need care: a double-quoted string's non-greedy body may end at a
// quote an escape could also take, and then a longer reading through that escape wins; a
// single-quoted string of one character is dropped where the scan lexers have that rule, and a
// longer one is a string; triple-quoted strings and block comments end at the first closing
// delimiter; a slashy string opens only where an operand may start (the characters before the
// token decide it, as the generated rule's predicate does).

#include <cstddef>
#include <string_view>
#include <vector>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"

namespace hotspots_lumora::languages {

// The function-scan lexer's tokens (GroovyLexer's) of decoded text, EOF last. Throws
// NestingTooDeep as a lexing for a parse would; observes cancellation.
std::vector<LexedToken> lex_groovy_scan(std::u32string_view chars);

// The nesting lexer's tokens (GroovyNestedComplexityLexer's) of decoded text, EOF last; the
// same refusals.
std::vector<LexedToken> lex_groovy_nesting(std::u32string_view chars);

// The assertion lexer's tokens (GroovyConsecutiveAssertionsLexer's) of decoded text, EOF
// last; the same refusals.
std::vector<LexedToken> lex_groovy_assertions(std::u32string_view chars);

// Whether a name of the scan grammar may hold `c` after its first character:
// ASCII letters, digits, '_', '$' and the letters beyond ASCII their ID rule takes.
bool is_groovy_name_part(char32_t c);

// The generated lexers these twins stand for, naming their grammars and vocabularies.
const antlr4::Recognizer* groovy_scan_lexer_twin();
const antlr4::Recognizer* groovy_nesting_lexer_twin();

// The tokens as a generated parser reads them, in place of the generated lexers.
using GroovyScanLexer = LexedBy<lex_groovy_scan, groovy_scan_lexer_twin>;
using GroovyNestingLexer = LexedBy<lex_groovy_nesting, groovy_nesting_lexer_twin>;

}  // namespace hotspots_lumora::languages
