// The PowerShell rows of the cohesion table: functions and script blocks with the variables
// assigned outside them, methods with their class's properties. The fields keep their "$",
// which the generic matcher would read as a pattern anchor and never find, so fields are
// matched as plain text; calls use the generic matcher.

#include "hotspots_lumora/languages/powershell/powershell_cohesion_properties_listener.hpp"
#include "hotspots_lumora/languages/powershell/powershell_shared_parse.hpp"
#include "hotspots_lumora/languages/powershell/powershell_field_matcher.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace coh = recommendations::cohesion;

// The reading the function scan kept for this text, else a parse of its own.
coh::CohesionParserPtr power_shell_cohesion_parser() {
  static const auto parser = cohesion_from_scan<cohesion::PowerShellCohesionPropertiesListener>(
      coh::make_cohesion_parser("power-shell-cohesion",
                                powershell_translation_unit_spec<cohesion::PowerShellCohesionPropertiesListener>()));
  return parser;
}

// A class's static property is reached as [Class]::Count, its other properties as $this.Size.
bool field_reference(std::string_view field, const ParsedFunction& fn) {
  return powershell_reference_to(field, fn.body) || powershell_static_reference_to(field, fn.name, fn.body);
}

const coh::CohesionParserRegistration powershell_cohesion_rows({".ps1", ".psd1", ".psm1"}, [] {
  return coh::CohesionParserRegistration::Rows{
    {".ps1", power_shell_cohesion_parser(), coh::FieldDetector{field_reference, {}}, {}},
    {".psd1", power_shell_cohesion_parser(), coh::FieldDetector{field_reference, {}}, {}},
    {".psm1", power_shell_cohesion_parser(), coh::FieldDetector{field_reference, {}}, {}},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
