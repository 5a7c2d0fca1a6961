#pragma once

// A hand-written twin of the scan lexer with Perl's quoting read in front of its rules
// (PerlTextLexer): the same tokens (types as PerlLexer numbers them, character spans, lines,
// columns) and the same refusal of runaway bracket nesting, without the runtime's lexer DFA
// walk over every character, a token object each, or the parse lock. The complexity and
// nesting measures read these tokens renamed, and the scan's parser through PerlScanLexer
// (perl_measure_tokens.hpp).
//
// Perl's lexing depends on what came before a token (a `/` is a pattern where an operand is
// expected, a here-document's body follows its opener's line), but only through the previous
// token and the text itself, which the twin sees as the generated lexer does: no parse state
// is involved, so no text needs the generated lexer.

#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"

namespace hotspots_lumora::languages {

// The scan lexer's tokens of decoded text, EOF last. Throws NestingTooDeep as a lexing for a
// parse would; observes cancellation.
std::vector<LexedToken> lex_perl_scan(std::u32string_view chars);

// The same tokens as a generated parser of the scan grammar reads them, in place of
// PerlTextLexer (for the measures that parse a text of their own).
using PerlTwinLexer = LexedBy<lex_perl_scan>;

}  // namespace hotspots_lumora::languages
