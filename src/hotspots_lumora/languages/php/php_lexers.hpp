#pragma once

// Hand-written twins of the PHP lexers with PHP's quoting read in front of their rules
// (PhpTextLexer and PhpNestedComplexityTextLexer): of the shared token set the complexity and
// nesting measures read without a parser, and of the function-scan grammar's, whose tokens a
// parser of that grammar reads through PhpScanLexer. They give exactly the generated lexers'
// tokens (types, character spans, lines, columns) with the same refusal of runaway bracket
// nesting, at a fraction of the cost and without the parse lock.
//
// The generated lexers take, at each position, the longest match of any rule, the earlier rule
// on a tie. The two token sets differ in one tie only: the scan grammar's own block comment
// comes before the shared rules, so `/* a */` on one line is a comment there and one REGEX
// in the measures.

#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"

namespace hotspots_lumora::languages {

// The measure lexer's tokens of `text` (types as PHPNestedComplexityLexer numbers them), EOF
// last. Throws NestingTooDeep as a lexing for a parse would; observes cancellation.
std::vector<LexedToken> lex_php_measure(std::string_view text);

// The function-scan lexer's tokens of decoded text (types as PHPLexer numbers them), EOF last;
// the same refusals.
std::vector<LexedToken> lex_php_scan(std::u32string_view chars);

// The same measure tokens of decoded text.
std::vector<LexedToken> lex_php_measure_chars(std::u32string_view chars);

// The generated lexer the measure tokens are the twin of: a parse of the nesting grammar
// looks up the closers it supplies in its vocabulary.
const antlr4::Recognizer* php_measure_lexer_twin();

// The scan tokens as a generated parser reads them: in a ParserSpec, in place of PhpTextLexer.
using PhpScanLexer = LexedBy<lex_php_scan>;

// The measure tokens as the nesting grammar's parser reads them, in place of
// PhpNestedComplexityTextLexer, where the one-pass scan declines a text.
using PhpMeasureLexer = LexedBy<lex_php_measure_chars, php_measure_lexer_twin>;

}  // namespace hotspots_lumora::languages
