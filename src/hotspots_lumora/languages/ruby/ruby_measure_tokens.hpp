#pragma once

// One lexing of a Ruby text for its complexity and its nesting. The three Ruby grammars take
// one shared token set; the nesting lexer adds `.name` (a word after a dot, as one token) and
// the literals "<<" and "+", the complexity lexer `.name` and `.each...`, a `.name` spelt from
// ".each" on. So the nesting lexer's tokens hold every decision the complexity lexer's do: its
// decision keywords and logical operators, and each `.name` token whose text begins with
// ".each" (the complexity lexer's `.each`, over the same characters). Every decision of the
// complexity grammar is one token, counted where it stands, so one pass over the nesting tokens
// gives the complexity grammar's count without its parse.
//
// Each measure reads every function of a file before the other, so the first to ask about a
// text lexes it and keeps what the other needs: the tokens for the nesting scan, or the count
// for the complexity measure. Every text is lexed, those without a decision word too: the
// lexing refuses keyword blocks nested past what a parse affords, as the grammar's parse did.

#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"

namespace hotspots_lumora::languages::ruby {

// The nesting lexer's tokens of `text` with their lines, EOF last, as the parse reads them
// (openers it cannot afford closed or dropped), for the nesting scan. Throws as that lexing does.
std::vector<NestingToken> nesting_measure_tokens(std::string_view text);

// The decisions of `text` as the complexity grammar counts them, over the same lexing. Throws
// as that lexing does, and answers interruption as a parse would.
int measure_decisions(std::string_view text);

}  // namespace hotspots_lumora::languages::ruby
