#pragma once

// Hand-written twins of the C and C++ lexers: the shared token set (CppSharedRulesLexer) as the
// function scan's lexer (CppMicroLexer) and the argument grammar's (CppMethodArgumentsLexer)
// give it, each with the literal tokens of its own parser rules; the nesting lexer
// (CStyleNestedComplexity), the assertion-block lexer (CppConsecutiveAssertions) and the
// complexity lexer (CStyleComplexity). The same tokens (types, spans, lines, columns) in one
// loop over the decoded text, without the runtime's lexer DFA walk over every character, a token
// object each, or the parse lock. The scan lexes every file whole, the measures every function's
// text again (test files hold an assertion word in most bodies); through the generated lexers
// the scan's walk was most of a C++ folder's scan, the nesting lexer's a tenth of its instructions.

#include <optional>
#include <string_view>
#include <vector>

#include "CppConsecutiveAssertionsLexer.h"
#include "CppMethodArgumentsLexer.h"
#include "CppMicroLexer.h"
#include "CStyleNestedComplexityLexer.h"
#include "hotspots_lumora/languages/lexing/kept_lexing.hpp"
#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"

namespace hotspots_lumora::languages {

// The function scan's tokens of decoded text, EOF last; the same refusal of runaway bracket
// nesting (NestingTooDeep) and the same observing of cancellation.
std::vector<LexedToken> lex_cpp_micro(std::u32string_view chars);
// The argument grammar's tokens, alike.
std::vector<LexedToken> lex_cpp_arguments(std::u32string_view chars);
// The nesting lexer's tokens, alike.
std::vector<LexedToken> lex_cstyle_nesting(std::u32string_view chars);
// The assertion-block lexer's tokens, alike.
std::vector<LexedToken> lex_cpp_assertions(std::u32string_view chars);

// The CStyleComplexity lexer's tokens of `text`, EOF last: the decision count reads them
// without the runtime's lexer walk over every character (cstyle_complexity_scan.cpp).
std::vector<LexedToken> lex_cstyle_complexity(std::string_view text);

// The scan's tokens as its parser reads them, in place of the generated CppMicroLexer.
using CppScanLexer = TwinLexingSource<generated::CppMicroLexer, lex_cpp_micro>;

// The argument grammar's tokens, in place of the generated CppMethodArgumentsLexer.
using CppArgumentsLexer = TwinLexingSource<generated::CppMethodArgumentsLexer, lex_cpp_arguments>;

// The nesting tokens, in place of the generated CStyleNestedComplexityLexer.
using CStyleNestingLexer = TwinLexingSource<generated::CStyleNestedComplexityLexer, lex_cstyle_nesting>;

// The assertion tokens, in place of the generated CppConsecutiveAssertionsLexer.
using CppAssertionLexer = TwinLexingSource<generated::CppConsecutiveAssertionsLexer, lex_cpp_assertions>;

// The runs of assertion statements of one function's text, as the assertion grammar groups
// them, read in one pass over the tokens; nullopt where its brackets do not pair (the parse
// would read closers supplied for openers left unmatched), which the grammar answers.
std::optional<AssertionGroups> cpp_assertion_groups(std::string_view text);

}  // namespace hotspots_lumora::languages
