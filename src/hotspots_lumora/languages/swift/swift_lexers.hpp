#pragma once

// Hand-written twins of the lexers of the Swift grammars: the function scan's (the shared token
// rules with the literals of its parser rules in front), the argument grammar's, the complexity
// lexer and the nesting lexer (the cohesion grammar reads its generated lexer: its one lexing of
// a file costs little). They give exactly the generated lexers' tokens (types, character spans, lines, columns), with
// the same refusal of runaway bracket nesting, without the runtime's DFA walk over every character and a token object
// each: that walk was most of a Swift review's cost, every function's text being lexed once for each measure.
//
// The generated lexers take, at each position, the longest match of any rule, the earlier rule
// on a tie. The rules that need care: a double-quoted string's non-greedy body may end at a
// quote an escape could also take, and then a longer reading through that escape wins; single-
// and backquoted literals end at their first closing quote on the line; a quote, any one
// character (a line break too) and a quote is dropped unless a literal as long or longer reads
// there; block comments nest (read with the same depth counter as the generated lexers'); in
// the measure lexers a conditional compilation line (#if, #elseif) is dropped up to a comment
// or its line end.

#include <string_view>
#include <vector>

#include <antlr4-runtime.h>

#include "SwiftComplexityLexer.h"
#include "SwiftLexer.h"
#include "SwiftMethodArgumentsLexer.h"
#include "SwiftNestedComplexityLexer.h"
#include "hotspots_lumora/languages/lexing/kept_lexing.hpp"
#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"

namespace hotspots_lumora::languages {

// The tokens of decoded text, EOF last, of the function-scan lexer (SwiftLexer), the argument
// lexer (SwiftMethodArgumentsLexer), the complexity lexer and the nesting lexer. Each throws
// NestingTooDeep as a lexing for a parse would, and observes cancellation.
std::vector<LexedToken> lex_swift_scan(std::u32string_view chars);
std::vector<LexedToken> lex_swift_arguments(std::u32string_view chars);
std::vector<LexedToken> lex_swift_complexity(std::u32string_view chars);
std::vector<LexedToken> lex_swift_nesting(std::u32string_view chars);

// The tokens as a generated parser reads them, in place of the generated lexers.
using SwiftScanLexer = TwinLexingSource<generated::SwiftLexer, lex_swift_scan>;
using SwiftArgumentsLexer = TwinLexingSource<generated::SwiftMethodArgumentsLexer, lex_swift_arguments>;
using SwiftMeasureComplexityLexer = TwinLexingSource<generated::SwiftComplexityLexer, lex_swift_complexity>;
using SwiftNestingLexer = TwinLexingSource<generated::SwiftNestedComplexityLexer, lex_swift_nesting>;

}  // namespace hotspots_lumora::languages
