#pragma once

// The vocabulary of the quality gates a delta analysis applies to each file of a change: the
// seven gates, the five quality profiles (named sets of enabled gates), the names a
// repository's custom quality-gates file uses for them, the gate map of a profile or of a
// rule of that file, and the template of that file.

#include <array>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "veltarion/util/value.hpp"

namespace veltarion::delta::detectors::quality_gates {

using util::Value;

// Gate id and title, in the order gate maps list them.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kGateNames{{
    {"hotspot-decline", "Prevent hotspot decline"},
    {"new-brivance", "New code is healthy"},
    {"critical-health-rules", "Enforce critical brivance rules"},
    {"advisory-health-rules", "Enforce advisory brivance rules"},
    {"refactoring-goals", "Enforce Refactoring goals"},
    {"supervise-goals", "Enforce Supervise goals"},
    {"tag-codeowners-for-critical-code", "Tag Reviewer for Critical Code"},
}};

// Profile name and title.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kGateProfileNames{{
    {"minimal", "The Bare Minimum"},
    {"medium", "Clean Code Collective"},
    {"all", "Pay Down Tech Debt"},
    {"custom", "Customizable Safeguards"},
    {"custom-file", "Custom Configuration"},
}};

// The custom quality-gates file's own profile names and the profiles they stand for.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kFileProfileNames{{
    {"bare_minimum", "minimal"},
    {"clean_code_collective", "medium"},
    {"pay_down_tech_debt", "all"},
}};

inline constexpr std::string_view kCustomRuleSetRelativePath = ".veltarion/custom-quality-gates.json";
// The orders in which the template lists the file's profile names and gate spellings.
inline constexpr std::array<std::string_view, 3> kValidQualityProfile{"clean_code_collective", "bare_minimum",
                                                                      "pay_down_tech_debt"};
inline constexpr std::array<std::string_view, 7> kValidJsonGateNames{
    "hotspot_decline",       "new_brivance",      "supervise_goals", "advisory_health_rules",
    "critical_health_rules", "refactoring_goals", "tag_codeowners_for_critical_code"};

// A gate map is a map from gate id (text) to a flag; it may carry further entries.
// Every gate id mapped to `default_value`.
Value initial_gates(const Value& default_value);
// The gate map of a profile: all seven gates, those of the profile on. `props` (gate id to
// flag, laid over all-off) is read only for "custom"; "custom-file", an unknown name or a name
// that is no text switch every gate off.
Value profile(const Value& profile_name, const Value& props);
// The gate map of a rule's `quality-gates` in the custom file: a file profile name (an unknown
// one means "all"), or a map of gate ids to flags laid over all-off; any other value gives
// `global_enabled_gates` unchanged.
Value json_gate_val(const Value& qg, const Value& global_enabled_gates);
// The template of the custom quality-gates file, members in the order it prints them.
nlohmann::ordered_json generate_template();

}  // namespace veltarion::delta::detectors::quality_gates
