#pragma once

// A hand-written twin of the C-family nesting lexer (CStyleNestedComplexity): the same tokens
// (types, spans, lines, columns) in one loop over the decoded text, without the runtime's lexer
// DFA walk over every character, a token object each, or the parse lock. The nesting measure
// lexes every function's text and the file's, a tenth of a C++ folder's instructions through
// the generated lexer.

#include <string_view>
#include <vector>

#include "CStyleNestedComplexityLexer.h"
#include "hotspots_lumora/languages/lexing/kept_lexing.hpp"
#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"

namespace hotspots_lumora::languages {

// The nesting lexer's tokens of decoded text, EOF last; the same refusal of runaway bracket
// nesting (NestingTooDeep) and the same observing of cancellation.
std::vector<LexedToken> lex_cstyle_nesting(std::u32string_view chars);

// The nesting tokens as a token stream reads them, in place of the generated
// CStyleNestedComplexityLexer.
using CStyleNestingLexer = TwinLexingSource<generated::CStyleNestedComplexityLexer, lex_cstyle_nesting>;

}  // namespace hotspots_lumora::languages
