#pragma once

// The category texts of a delta result's warnings; a warning is recognised by its category,
// compared exactly.

#include <string_view>

namespace veltarion::delta::detectors::named_warnings {

inline constexpr std::string_view kLowBrivanceForNewCode = "Low Brivance for new/renamed Modules";
inline constexpr std::string_view kDegradesInBrivanceWarningCategory = "Degrades in Brivance";
inline constexpr std::string_view kViolatesGoalWarningCategory = "Violates Goals";
inline constexpr std::string_view kAbsenceOfChangeWarningCategory = "Absence of Expected Change Pattern";
inline constexpr std::string_view kDeltaAnalysisWarningCategory = "Delta Analysis Info";

}  // namespace veltarion::delta::detectors::named_warnings
