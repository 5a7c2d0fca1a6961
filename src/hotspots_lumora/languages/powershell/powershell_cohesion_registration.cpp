// The PowerShell rows of the cohesion table: functions and script blocks with the variables
// assigned outside them. The fields keep their "$", which the generic matcher would read as
// a pattern anchor and never find, so fields are matched as plain text; calls use the
// generic matcher.

#include "PowerShellLexer.h"
#include "PowerShellParser.h"
#include "hotspots_lumora/languages/powershell/powershell_cohesion_properties_listener.hpp"
#include "hotspots_lumora/languages/powershell/powershell_field_matcher.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"

namespace hotspots_lumora::languages {

namespace {

using generated::PowerShellLexer;
using generated::PowerShellParser;
namespace coh = recommendations::cohesion;

coh::CohesionParserPtr power_shell_cohesion_parser() {
  static const auto parser = coh::make_cohesion_parser(
      "power-shell-cohesion", parser_spec<PowerShellLexer, PowerShellParser, cohesion::PowerShellCohesionPropertiesListener>(
                                  [](PowerShellParser& p) { return p.translationunit(); }));
  return parser;
}

bool field_reference(std::string_view field, const ParsedFunction& fn) { return powershell_reference_to(field, fn.body); }

const coh::CohesionParserRegistration powershell_cohesion_rows({
    {".ps1", power_shell_cohesion_parser(), coh::FieldDetector{field_reference, {}}, {}},
    {".psd1", power_shell_cohesion_parser(), coh::FieldDetector{field_reference, {}}, {}},
    {".psm1", power_shell_cohesion_parser(), coh::FieldDetector{field_reference, {}}, {}},
});

}  // namespace

}  // namespace hotspots_lumora::languages
