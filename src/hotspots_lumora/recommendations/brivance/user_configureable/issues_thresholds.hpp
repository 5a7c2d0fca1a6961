#pragma once

// The thresholds a rules file may override, under the snake_case names users write: the table
// from those names to the keys of the thresholds record, the conversion of a user's value into
// the internal one (two thresholds are percentages in the file and ratios inside), the
// validation of a rule set's thresholds with its problem reports, and the way back for display.

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"
#include "veltarion/util/json.hpp"

namespace hotspots_lumora::recommendations::brivance::user_configureable {

using veltarion::util::Json;
using veltarion::util::Number;

// A problem in a user's rules file, in words the user can act on.
struct ProblemReport {
  std::string description;
  std::string remedy;
  friend bool operator==(const ProblemReport&, const ProblemReport&) = default;
};
using ReportParseErrorFn = std::function<void(const ProblemReport&)>;

// One accepted threshold: its key in the thresholds record and its internal value (an integer,
// or a ratio for the two percentage thresholds).
struct InternalThreshold {
  Th key;
  Number value;
  friend bool operator==(const InternalThreshold&, const InternalThreshold&) = default;
};

// A field as problem reports write it: text as it is, absent or null as empty text, any other
// value in its JSON form.
std::string printed_field(const Json& record, const char* field);
// Names each once, ", " between them.
std::string joined_names(const std::set<std::string>& names);

struct ThresholdName {
  std::string_view user_facing;
  Th key;
};

// The 22 rows, ascending by user-facing name.
std::span<const ThresholdName> user_facing_names_to_internal_keys();
std::optional<Th> internal_key_of(std::string_view user_facing_name);
std::optional<std::string_view> internal_key_to_user_facing_name(Th key);
bool overridable_internal_threshold(Th key);

inline constexpr std::string_view kPlaceholderForDisabledOverride = "-";

// The 22 entries {"name": <user-facing name>, "value": "-"} in ascending order of name.
Json overridable_examples();

double percentage_int_to_ratio(double v);
// v * 100 truncated toward zero (0.29 gives 28); saturates at the 32-bit range.
std::int32_t ratio_to_percentage_int(double v);
std::int32_t display_int(Th key, const Number& value);

// True when the value reads as a positive integer: an integer above 0, or a number or numeric
// text whose truncation is a positive 32-bit integer. Never throws.
bool valid_threshold(const Json& value);

// The entries whose value is not the placeholder "-".
std::vector<Json> threshold_candidates(const Json& thresholds);

// The internal form of a rules-file entry; nothing when its name is unknown or its value is
// not valid.
std::optional<InternalThreshold> to_internal_format(const Json& entry);

// Validates the `thresholds` of one rule set (keys already kebab-case): reports unknown names,
// then invalid values, through `report` (at most once each) and returns the accepted entries
// in their order. `repo` only names the repository in the log.
std::vector<InternalThreshold> valid_thresholds_from(const ReportParseErrorFn& report, std::string_view repo,
                                                     const Json& ruleset);

// Thresholds stored with analysis results ({"name": "god-function-cc", "value": 20}) back in
// internal form; entries whose key is not overridable are dropped with a warning.
std::vector<InternalThreshold> read_thresholds_to_internal_format(const Json& thresholds);
Json internal_thresholds_to_persistable(const std::vector<InternalThreshold>& thresholds);

struct DisplayedThreshold {
  std::string name;
  std::int32_t value;
  friend bool operator==(const DisplayedThreshold&, const DisplayedThreshold&) = default;
};
// The overridable thresholds present in `ths`, under user-facing names, ascending by name.
std::vector<DisplayedThreshold> thresholds_to_external_display(const Thresholds& ths);

}  // namespace hotspots_lumora::recommendations::brivance::user_configureable
