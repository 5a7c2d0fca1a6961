#pragma once

// What the Tcl token rules cannot see, for LiteralReadingLexer: where one Tcl word ends. The
// rules drop blanks, so a name written with characters of its own (`Log*`, `res!`,
// `::dialog::crlf.`, `fmt_$cmd`, `${ns}::log`, `[namespace current]::x`), in braces
// (`{set name}`) or bearing a keyword (`proc set`, `method error`) would be several tokens
// or a keyword. The word after `proc` or `method` is read here as one LITERAL token: the
// declaration scan takes it for the name, and the decision and nesting scans count no
// keyword inside it. A word that holds a brace (other than in `${...}`), an unpaired `]` or a
// line end is left to the rules, so no brace the scans pair is ever hidden. So is a word of
// a declaration's parameter list that the rules would split (`->`): one parameter. And a '#' that
// stands within a command is one plain character: only where a command may begin does it
// begin a comment.

#include "TclLexer.h"
#include "hotspots_lumora/languages/lexing/literal_reading_lexer.hpp"
#include "hotspots_lumora/languages/lexing/quoted_literals.hpp"

namespace hotspots_lumora::languages::tcl {

class TclWords {
 public:
  quoting::Reading read(const quoting::Position& at) const;
};

// The Tcl lexer every Tcl measure reads with.
using TclTextLexer = LiteralReadingLexer<generated::TclLexer, TclWords>;

}  // namespace hotspots_lumora::languages::tcl
