#pragma once

// Hand-written twins of the lexers of the Go grammars, which read the token set every Go
// grammar shares: the function scan's (with the literals of its parser rules and two keywords
// in front), the argument grammar's (with its parser rules' literals in front), the complexity
// lexer and the nesting lexer (which keeps line breaks as tokens of its own). They give exactly
// the generated lexers' tokens (types, character spans, lines, columns), with the same refusal
// of runaway bracket nesting, without the runtime's DFA walk over every character and a token
// object each: that walk was most of a Go review's cost, every function's text being lexed once
// for each measure.
//
// The generated lexers take, at each position, the longest match of any rule, the earlier
// rule on a tie. The rules that need care: a `func` is a declaration's only where it begins
// its line; `interface{}` and `struct{}` written without blanks are one token each; a
// double-quoted string's non-greedy body may end at a quote an escape could also take, and
// then a longer reading through that escape wins; a quote, any one character (a line break
// too) and a quote is dropped unless a rune as long or longer reads there; raw strings run
// over lines to the next backquote.

#include <string_view>
#include <vector>

#include "GoComplexityLexer.h"
#include "GoLexer.h"
#include "GoMethodArgumentsLexer.h"
#include "GoNestedComplexityLexer.h"
#include "hotspots_lumora/languages/lexing/kept_lexing.hpp"
#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"

namespace hotspots_lumora::languages {

// The tokens of decoded text, EOF last, of the function-scan lexer (GoLexer), the argument
// lexer (GoMethodArgumentsLexer), the complexity lexer and the nesting lexer. Each throws
// NestingTooDeep as a lexing for a parse would, and observes cancellation.
std::vector<LexedToken> lex_go_scan(std::u32string_view chars);
std::vector<LexedToken> lex_go_arguments(std::u32string_view chars);
std::vector<LexedToken> lex_go_complexity(std::u32string_view chars);
std::vector<LexedToken> lex_go_nesting(std::u32string_view chars);

// The tokens as a generated parser reads them, in place of the generated lexers.
using GoScanLexer = TwinLexingSource<generated::GoLexer, lex_go_scan>;
using GoArgumentsLexer = TwinLexingSource<generated::GoMethodArgumentsLexer, lex_go_arguments>;
using GoMeasureComplexityLexer = TwinLexingSource<generated::GoComplexityLexer, lex_go_complexity>;
using GoNestingLexer = TwinLexingSource<generated::GoNestedComplexityLexer, lex_go_nesting>;

}  // namespace hotspots_lumora::languages
