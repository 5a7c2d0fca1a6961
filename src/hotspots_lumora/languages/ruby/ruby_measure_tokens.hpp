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

#include <cstddef>
#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/scans/kept_readings.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"

namespace hotspots_lumora::languages::ruby {

// What one measure's lexing of a text keeps for the other's reading of it: the tokens, with
// room for those of every function of a large file, and the count, with room for as many.
struct MeasureTokensTag {};
struct MeasureDecisionsTag {};
inline constexpr std::size_t kMeasureTokensRoom = std::size_t{1} << 19;
using KeptMeasureTokens = KeptReadings<MeasureTokensTag, std::vector<NestingToken>, kMeasureTokensRoom>;
using KeptMeasureDecisions = KeptReadings<MeasureDecisionsTag, int, std::size_t{1} << 16>;

// The nesting lexer's tokens of `text` with their lines, EOF last, as the parse reads them
// (openers it cannot afford closed or dropped), for the nesting scan. Throws as that lexing does.
std::vector<NestingToken> nesting_measure_tokens(std::string_view text);

// The decisions of `text` as the complexity grammar counts them, over the same lexing. Throws
// as that lexing does, and answers interruption as a parse would.
int measure_decisions(std::string_view text);

}  // namespace hotspots_lumora::languages::ruby
