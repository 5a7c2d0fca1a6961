#pragma once

// Hand-written twins of the lexers of the Swift complexity and nesting grammars. They give
// exactly the generated lexers' tokens (types, character spans, lines, columns), with the same
// refusal of runaway bracket nesting, without the runtime's DFA walk over every character and
// a token object each: that walk was most of a Swift review's cost, every function's text
// being lexed once for each measure.
//
// The generated lexers take, at each position, the longest match of any rule, the earlier rule
// on a tie. The rules that need care: a double-quoted string's non-greedy body may end at a
// quote an escape could also take, and then a longer reading through that escape wins; single-
// and backquoted literals end at their first closing quote on the line; a quote, any one
// character (a line break too) and a quote is dropped unless a literal as long or longer reads
// there; block comments nest (read with the same depth counter as the generated lexers'); a
// conditional compilation line (#if, #elseif) is dropped up to a comment or its line end.

#include <cstddef>
#include <string_view>
#include <vector>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/lexed_token_source.hpp"

namespace hotspots_lumora::languages {

class LenientInputStream;

// The complexity lexer's tokens (SwiftComplexityLexer's) of decoded text, EOF last. Throws
// NestingTooDeep as a lexing for a parse would; observes cancellation.
std::vector<LexedToken> lex_swift_complexity(std::u32string_view chars);

// The nesting lexer's tokens (SwiftNestedComplexityLexer's) of decoded text, EOF last; the same
// refusals.
std::vector<LexedToken> lex_swift_nesting(std::u32string_view chars);

// The generated lexers these twins stand for, naming their grammars and vocabularies.
const antlr4::Recognizer* swift_complexity_lexer_twin();
const antlr4::Recognizer* swift_nesting_lexer_twin();

// The tokens as a generated parser reads them, in place of the generated lexers.
class SwiftMeasureComplexityLexer : public LexedTokenSource {
 public:
  explicit SwiftMeasureComplexityLexer(LenientInputStream* chars)
      : LexedTokenSource(chars, lex_swift_complexity, swift_complexity_lexer_twin()) {}
};

class SwiftNestingLexer : public LexedTokenSource {
 public:
  explicit SwiftNestingLexer(LenientInputStream* chars)
      : LexedTokenSource(chars, lex_swift_nesting, swift_nesting_lexer_twin()) {}
};

}  // namespace hotspots_lumora::languages
