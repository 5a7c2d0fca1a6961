#pragma once

// A hand-written twin of the Tcl lexer every Tcl measure reads with (TclTextLexer: the word
// reader in front of the generated rules). It gives exactly its tokens (types, character
// spans, lines, columns), held to it token for token by a test, without the runtime's lexer
// DFA walk over every character, which was the larger part of lexing a Tcl text and about a
// third of the time of the largest files.
//
// The generated rules take, at each position, the longest match of any rule, the earlier rule
// on a tie (so 'if' is IF, 'iffy' and 'if.x' are names). The one rule that needs care is the
// quoted string, whose body loop is not greedy and whose form depends on whether a brace
// group is open: the readings are followed in the runtime's order of preference, a reading
// that closes drops every less preferred one, and the longest close wins.

#include <string_view>
#include <vector>

#include "TclLexer.h"
#include "hotspots_lumora/languages/lexing/kept_lexing.hpp"
#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"

namespace hotspots_lumora::languages::tcl {

// The tokens TclTextLexer makes of decoded text, EOF last. Observes cancellation.
std::vector<LexedToken> lex_tcl(std::u32string_view chars);

// Those tokens as a generated Tcl parser reads them, in place of TclTextLexer.
using TclScanLexer = TwinLexingSource<generated::TclLexer, lex_tcl>;

}  // namespace hotspots_lumora::languages::tcl
