#pragma once

// Hand-written twins of the C# complexity, nesting, assertion-block, function-scan, cohesion and
// argument lexers: the same tokens (types, spans, lines, columns) in one loop over the decoded text, without the runtime's lexer DFA
// walk over every character, a token object each, or the parse lock.

#include <string_view>
#include <vector>

#include "CSharpCohesionLexer.h"
#include "CSharpComplexityLexer.h"
#include "CSharpConsecutiveAssertionsLexer.h"
#include "CSharpMicroLexer.h"
#include "hotspots_lumora/languages/lexing/kept_lexing.hpp"
#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"

namespace hotspots_lumora::languages {

// The nesting lexer's tokens of `text` (UTF-8, read leniently) with their lines, EOF last, as
// the nesting scan reads them; the same refusals.
std::vector<NestingToken> csharp_nesting_tokens(std::string_view text);

// The same lexer's tokens of `text` in full, EOF last.
std::vector<LexedToken> lex_csharp_nesting(std::string_view text);

// The complexity lexer's tokens of decoded text, EOF last; the same refusals.
std::vector<LexedToken> lex_csharp_complexity(std::u32string_view chars);

// The complexity tokens as a token stream reads them, in place of the generated
// CSharpComplexityLexer.
using CSharpComplexityLexerTwin = TwinLexingSource<generated::CSharpComplexityLexer, lex_csharp_complexity>;

// The assertion-block lexer's tokens of decoded text, EOF last; the same refusals.
std::vector<LexedToken> lex_csharp_assertions(std::u32string_view chars);

// The assertion tokens as a generated parser reads them, in place of the generated
// CSharpConsecutiveAssertionsLexer.
using CSharpAssertionLexer = TwinLexingSource<generated::CSharpConsecutiveAssertionsLexer, lex_csharp_assertions>;

// The function-scan lexer's tokens of decoded text, EOF last, handed on in place of the
// generated lexer's; the same refusals.
std::vector<LexedToken> lex_csharp_scan(std::u32string_view chars);
using CSharpScanLexer = TwinLexingSource<generated::CSharpMicroLexer, lex_csharp_scan>;

// The same of the cohesion lexer: the scan's rules, the cohesion grammar's literals.
std::vector<LexedToken> lex_csharp_cohesion(std::u32string_view chars);
using CSharpCohesionLexerTwin = TwinLexingSource<generated::CSharpCohesionLexer, lex_csharp_cohesion>;

}  // namespace hotspots_lumora::languages
