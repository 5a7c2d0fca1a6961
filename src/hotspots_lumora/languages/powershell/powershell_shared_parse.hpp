#pragma once

// The PowerShell function scan and the cohesion measure read the same grammar from the same
// start rule, over the hand-written twin of its lexer: the scan's one tree also gives the
// cohesion reading of the file. A text that ends inside blocks (a buffer being typed) is read
// with them closed at its end, as the recovery would close them: the fast stage then takes it
// whole, instead of the full-context stage reading to the end of the text at every function.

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

template <class Listener>
auto powershell_translation_unit_spec() {
  return parser_spec<PowerShellScanLexer, PowerShellGrammarParser, Listener>(
      closing_open_at_end<generated::PowerShellParser::LeftBrace, generated::PowerShellParser::RightBrace>(
          [](generated::PowerShellParser& p) { return p.translationunit(); }));
}

}  // namespace hotspots_lumora::languages
