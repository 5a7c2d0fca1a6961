#pragma once

// The PowerShell function scan and the cohesion measure read the same grammar from the same
// start rule, over the hand-written twin of its lexer: the scan's one tree also gives the
// cohesion reading of the file.

#include "PowerShellLexer.h"
#include "PowerShellParser.h"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/closed_at_end.hpp"
#include "hotspots_lumora/languages/powershell/powershell_cohesion_properties_listener.hpp"
#include "hotspots_lumora/languages/powershell/powershell_function_listener.hpp"
#include "hotspots_lumora/languages/powershell/powershell_lexer.hpp"
#include "hotspots_lumora/languages/predicting_parser.hpp"
#include "hotspots_lumora/languages/scan_kept_cohesion.hpp"

namespace hotspots_lumora::languages {

// The generated parser with the engine's closures read from the ATN's type fields instead of
// type casts: the same predictions, the same trees. The scan predicts each function, test and
// block by reading through its body, so casts were a quarter of a cold review of a test file.
using PowerShellGrammarParser = PredictingParser<generated::PowerShellParser, TypedClosureSimulator>;

using PowerShellScanAndCohesionListener =
    PairedListener<PowerShellFunctionListener, cohesion::PowerShellCohesionPropertiesListener>;

// Where a text's braces alone fail to pair, the grammar's recovery reads them poorly: at a
// statement or function whose body nothing closes it may take the keyword as a plain token,
// so the code of the body leaves the statement's nesting and the function is lost, and its
// full-context stage reads on to the end of the text at each decision. Such a text is read
// with its braces paired in turn instead (a closer that closes nothing dropped, a brace left
// open closed after the last token, on its line), as the token pass of the nesting row reads
// it; a text whose openers the parse closed where they stand, or which that pairing does not
// mend, keeps the recovery, and a text being typed has its blocks closed at the end.
// Called at the start of the start rule, on the tokens `parser` reads.
void pair_powershell_braces_in_turn(generated::PowerShellParser& parser);

template <class Listener>
auto powershell_translation_unit_spec() {
  return parser_spec<PowerShellScanLexer, PowerShellGrammarParser, Listener>([](generated::PowerShellParser& p) {
    pair_powershell_braces_in_turn(p);
    return p.translationunit();
  });
}

}  // namespace hotspots_lumora::languages
