#pragma once

// Hand-written twins of the Apex grammars' lexers: of the complexity and nesting grammars, for
// the measures that read their tokens without a parser, and of the function-scan and assertion
// grammars, whose tokens their parsers (the function scan, the argument, cohesion and assertion
// measures) read through ApexScanLexer and ApexAssertionLexer. They give exactly the generated lexers' tokens (types,
// character spans, lines, columns), with the same refusal of runaway bracket nesting, at a
// fraction of the cost and without the parse lock: the generated lexers walk the runtime's
// shared DFA for every character and allocate a token object each.
//
// Both lexers take, at each position, the longest match of any rule, the earlier rule on a tie.
// A string literal `'` (escape | not a quote)*? `'` may span lines, and may end at a quote an
// escape could also take, and then a longer reading through that escape wins (`'a\'b'` is one
// literal); block comments end at the first `*/`. The scan lexer skips a quote, any one
// character and a quote where no longer literal starts there (`'''`), and reads dotted names as
// one token.

#include <string_view>
#include <vector>

#include "ApexConsecutiveAssertionsLexer.h"
#include "ApexLexer.h"
#include "ApexParser.h"
#include "hotspots_lumora/languages/lexing/kept_lexing.hpp"
#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"

namespace hotspots_lumora::languages {

// The complexity lexer's tokens of `text`, EOF last. Throws NestingTooDeep as a lexing for a
// parse would; observes cancellation.
std::vector<LexedToken> lex_apex_complexity(std::string_view text);

// The nesting lexer's tokens of `text`, EOF last; the same refusals.
std::vector<LexedToken> lex_apex_nesting(std::string_view text);

// What the complexity count reads of those tokens: their types, EOF last. The same refusals.
std::vector<std::size_t> apex_complexity_types(std::string_view text);

// What the nesting scan reads of the nesting lexer's tokens: types and lines, EOF last. The
// same refusals.
std::vector<NestingToken> apex_nesting_tokens(std::string_view text);

// The function-scan lexer's tokens of decoded text, EOF last; the same refusals.
std::vector<LexedToken> lex_apex_scan(std::u32string_view chars);

// The scan tokens as a generated parser reads them: in a ParserSpec, in place of the
// generated ApexLexer (whose vocabulary names the closers a parse supplies).
using ApexScanLexer = TwinLexingSource<generated::ApexLexer, lex_apex_scan>;

// The assertion-block lexer's tokens of decoded text, EOF last; the same refusals.
std::vector<LexedToken> lex_apex_assertions(std::u32string_view chars);

// The assertion tokens as a generated parser reads them, in place of the generated
// ApexConsecutiveAssertionsLexer.
using ApexAssertionLexer = TwinLexingSource<generated::ApexConsecutiveAssertionsLexer, lex_apex_assertions>;

}  // namespace hotspots_lumora::languages
