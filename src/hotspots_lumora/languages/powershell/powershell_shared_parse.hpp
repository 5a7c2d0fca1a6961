#pragma once

// The PowerShell function scan and the cohesion measure read the same grammar from the same
// start rule, over the hand-written twin of its lexer: the scan's one tree also gives the
// cohesion reading of the file.

#include "PowerShellLexer.h"
#include "PowerShellParser.h"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/powershell/powershell_cohesion_properties_listener.hpp"
#include "hotspots_lumora/languages/powershell/powershell_function_listener.hpp"
#include "hotspots_lumora/languages/powershell/powershell_lexer.hpp"
#include "hotspots_lumora/languages/scan_kept_cohesion.hpp"

namespace hotspots_lumora::languages {

using PowerShellScanAndCohesionListener =
    PairedListener<PowerShellFunctionListener, cohesion::PowerShellCohesionPropertiesListener>;

template <class Listener>
auto powershell_translation_unit_spec() {
  return parser_spec<PowerShellScanLexer, generated::PowerShellParser, Listener>(
      [](generated::PowerShellParser& p) { return p.translationunit(); });
}

}  // namespace hotspots_lumora::languages
