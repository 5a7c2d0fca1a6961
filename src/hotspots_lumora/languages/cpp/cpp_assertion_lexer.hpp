#pragma once

// A hand-written twin of the C and C++ assertion-block lexer: the same tokens (types, spans,
// lines, columns) in one loop over the decoded text, without the runtime's lexer DFA walk over
// every character, a token object each, or the parse lock. Test files hold an assertion word
// in most bodies, so most of their bodies are lexed for the assertion blocks.

#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "CppConsecutiveAssertionsLexer.h"
#include "hotspots_lumora/languages/lexing/kept_lexing.hpp"
#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"

namespace hotspots_lumora::languages {

// The assertion-block lexer's tokens of decoded text, EOF last; the same refusal of runaway
// bracket nesting (NestingTooDeep) and the same observing of cancellation.
std::vector<LexedToken> lex_cpp_assertions(std::u32string_view chars);

// The assertion tokens as a generated parser reads them, in place of the generated
// CppConsecutiveAssertionsLexer.
using CppAssertionLexer = TwinLexingSource<generated::CppConsecutiveAssertionsLexer, lex_cpp_assertions>;

// The runs of assertion statements of one function's text, as the assertion grammar groups
// them, read in one pass over the tokens; nullopt where the parse would read tokens the lexer
// did not make (closers supplied for openers left unmatched), which the grammar answers.
std::optional<AssertionGroups> cpp_assertion_groups(std::string_view text);

}  // namespace hotspots_lumora::languages
