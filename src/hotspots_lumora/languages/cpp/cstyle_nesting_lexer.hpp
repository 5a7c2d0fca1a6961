#pragma once

// A hand-written twin of the C-family nesting lexer (CStyleNestedComplexity): the same tokens
// (types, spans, lines, columns) in one loop over the decoded text, without the runtime's lexer
// DFA walk over every character, a token object each, or the parse lock. The nesting measure
// lexes every function's text and the file's, a tenth of a C++ folder's instructions through
// the generated lexer.

#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"

namespace hotspots_lumora::languages {

// The nesting lexer's tokens of decoded text, EOF last; the same refusal of runaway bracket
// nesting (NestingTooDeep) and the same observing of cancellation.
std::vector<LexedToken> lex_cstyle_nesting(std::u32string_view chars);

// The generated nesting lexer these tokens are the twin of.
const antlr4::Recognizer* cstyle_nesting_lexer_twin();

// The nesting tokens as a token stream reads them, in place of the generated
// CStyleNestedComplexityLexer.
class CStyleNestingLexer : public LexedTokenSource {
 public:
  explicit CStyleNestingLexer(LenientInputStream* chars)
      : LexedTokenSource(chars, lex_cstyle_nesting, cstyle_nesting_lexer_twin()) {}
};

}  // namespace hotspots_lumora::languages
