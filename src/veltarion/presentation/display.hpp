#pragma once

// Number coercions for values that users and result files may write as numbers or as text,
// and the display helpers of a project dashboard.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace veltarion::presentation {

using Json = nlohmann::ordered_json;

inline constexpr std::string_view kPlaceholderForUnknownData = "-";

// Whole-string tests over ASCII digits: "\d+" and "\d+([.,]\d+)?".
bool string_is_int(std::string_view s);
bool string_is_number(std::string_view s);

// Reads a decimal floating-point number: blanks around it, optional sign, digits with an
// optional point (digits on at least one side), optional exponent. Throws
// std::invalid_argument for anything else.
double parse_decimal(std::string_view s);

// An integer unchanged; another number truncated towards zero into the 32-bit range; a
// string parsed and truncated; anything else nothing. Throws std::invalid_argument for a
// string that is no number and std::out_of_range outside the 32-bit range.
std::optional<std::int64_t> as_int(const Json& s);
// A double unchanged, an integer as a double, a string parsed; anything else nothing.
std::optional<double> as_double(const Json& s);

// A numeric string converted (a comma between digits reads as a decimal point); any other
// value handed back unchanged.
Json to_maybe_int(const Json& v);
Json to_maybe_double(const Json& v);
Json to_ints_when_possible(const Json& row_map);
Json to_doubles_when_possible(const Json& row_map);

// Dashboard helpers; "-" stands for a value that is missing or not a number.
Json health_of(std::string_view field, const Json& dashboard);
std::string missed_goals_to_status(const Json& mg);
Json system_mastery_in(const Json& dashboard);
enum class MissedGoalsDisplayMode { NoGoals, MissedOnly, GoalsAndTotal };
MissedGoalsDisplayMode missed_goals_display_mode(const Json& missed, const Json& total);
Json highest_delivery_risk_for(const Json& health, const std::vector<Json>& rows);

}  // namespace veltarion::presentation
