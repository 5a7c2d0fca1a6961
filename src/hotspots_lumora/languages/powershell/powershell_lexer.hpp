#pragma once

// A hand-written twin of the generated PowerShell lexer, which every PowerShell measure reads
// through. It gives exactly its tokens (types, character spans, lines, columns), held to it
// token for token by a test, without the runtime's lexer DFA walk over every character and a
// token object each: that walk was half of a PowerShell review, lexing each text three times
// (the scan, each function's measures, the file's).
//
// The generated rules take, at each position, the longest match of any rule, the earlier rule
// on a tie: a word that spells a keyword in any letter case is that keyword, a longer one a
// name; -and and -or are operators only where no name character follows. A double-quoted
// string's body loop is not greedy and reads a backtick before a quote as an escape; a single-
// quoted one ends at its first quote; both run over line breaks. A here-string runs from its opening line to the first
// line that begins with its closing quote and '@'. The lexer then makes a name of a keyword
// right after `function` or alone in brackets ([switch]$Force).

#include <string_view>
#include <vector>

#include "PowerShellLexer.h"
#include "hotspots_lumora/languages/lexing/kept_lexing.hpp"
#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"

namespace hotspots_lumora::languages {

// The generated PowerShell lexer's tokens of decoded text, EOF last. Observes cancellation.
std::vector<LexedToken> lex_powershell(std::u32string_view chars);

// How many lines the lexing of `chars` read in search of here-strings' closing lines: each
// line a bounded number of times, however many openers stand before it.
std::size_t powershell_here_string_lines_read(std::u32string_view chars);

// The tokens a PowerShell parse reads, in place of the generated lexer.
using PowerShellScanLexer = TwinLexingSource<generated::PowerShellLexer, lex_powershell>;

// The lexing the complexity and nesting readings of a text share.
struct PowerShellMeasureLexingTag {};
using PowerShellMeasureLexer =
    KeptLexingSource<generated::PowerShellLexer, PowerShellMeasureLexingTag, &lex_powershell>;

}  // namespace hotspots_lumora::languages
