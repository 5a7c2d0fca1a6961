#pragma once

// Hand-written twins of the C# complexity, nesting, assertion-block, function-scan, cohesion and
// argument lexers: the same tokens (types, spans, lines, columns) in one loop over the decoded text, without the runtime's lexer DFA
// walk over every character, a token object each, or the parse lock.

#include <string_view>
#include <vector>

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

// The generated complexity lexer these tokens are the twin of.
const antlr4::Recognizer* csharp_complexity_lexer_twin();

// The complexity tokens as a token stream reads them, in place of the generated
// CSharpComplexityLexer.
using CSharpComplexityLexerTwin = LexedBy<lex_csharp_complexity, csharp_complexity_lexer_twin>;

// The assertion-block lexer's tokens of decoded text, EOF last; the same refusals.
std::vector<LexedToken> lex_csharp_assertions(std::u32string_view chars);

// The generated assertion-block lexer these tokens are the twin of.
const antlr4::Recognizer* csharp_assertion_lexer_twin();

// The assertion tokens as a generated parser reads them, in place of the generated
// CSharpConsecutiveAssertionsLexer.
using CSharpAssertionLexer = LexedBy<lex_csharp_assertions, csharp_assertion_lexer_twin>;

// The function-scan lexer's tokens of decoded text, EOF last, and the generated lexer they are
// the twin of; the same refusals.
std::vector<LexedToken> lex_csharp_scan(std::u32string_view chars);
const antlr4::Recognizer* csharp_scan_lexer_twin();
using CSharpScanLexer = LexedBy<lex_csharp_scan, csharp_scan_lexer_twin>;

// The same of the cohesion lexer: the scan's rules, the cohesion grammar's literals.
std::vector<LexedToken> lex_csharp_cohesion(std::u32string_view chars);
const antlr4::Recognizer* csharp_cohesion_lexer_twin();
using CSharpCohesionLexerTwin = LexedBy<lex_csharp_cohesion, csharp_cohesion_lexer_twin>;

}  // namespace hotspots_lumora::languages
