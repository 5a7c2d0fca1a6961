#pragma once

// A hand-written twin of the shared C and C++ token set (CppSharedRulesLexer) as the function
// scan's lexer (CppMicroLexer) and the argument grammar's (CppMethodArgumentsLexer) give it,
// each with the literal tokens of its own parser rules: the same tokens (types, spans, lines,
// columns) in one loop over the decoded text, without the runtime's lexer DFA walk over every
// character or a token object each. The scan lexes every file whole and the argument grammar
// every function's text again; through the generated lexers that walk was most of a C++
// folder's scan.

#include <string_view>
#include <vector>

#include "CppMethodArgumentsLexer.h"
#include "CppMicroLexer.h"
#include "hotspots_lumora/languages/lexing/kept_lexing.hpp"
#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"

namespace hotspots_lumora::languages {

// The function scan's tokens of decoded text, EOF last; the same refusal of runaway bracket
// nesting (NestingTooDeep) and the same observing of cancellation.
std::vector<LexedToken> lex_cpp_micro(std::u32string_view chars);
// The argument grammar's tokens, alike.
std::vector<LexedToken> lex_cpp_arguments(std::u32string_view chars);

// The scan's tokens as its parser reads them, in place of the generated CppMicroLexer.
using CppScanLexer = TwinLexingSource<generated::CppMicroLexer, lex_cpp_micro>;

// The argument grammar's tokens, in place of the generated CppMethodArgumentsLexer.
using CppArgumentsLexer = TwinLexingSource<generated::CppMethodArgumentsLexer, lex_cpp_arguments>;

}  // namespace hotspots_lumora::languages
