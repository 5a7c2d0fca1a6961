#pragma once

// Dates of the mined history and time stamps of logs, always in UTC, in two text forms:
// year-month-day ("2024-03-07") and date-time without milliseconds ("2024-03-07T09:05:00Z").
// Reading is strict: a text that does not fit its form, or names a day or time that does not
// exist, is an error, never a nearby date.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "veltarion/util/host_values.hpp"

namespace tidemark::trends::dates {

using veltarion::util::DateTime;

// std::invalid_argument: `Invalid format: "<text>"`, then nothing, " is too short" or
// ` is malformed at "<rest>"`; a well-formed text with an impossible field: `Cannot parse "<text>": ...`.
DateTime string_to_date(std::string_view text);
std::string date_to_string(const DateTime& t);
std::vector<std::string> dates_to_strings(const std::vector<DateTime>& ts);
// The offset ("Z", "+02:00") is required; the result is in UTC.
DateTime date_time_string_to_date(std::string_view text);
// UTC, milliseconds dropped, ending in "Z".
std::string date_time_to_string(const DateTime& t);
// The UTC date-time of a millisecond count; absent is now.
DateTime timestamp_to_date(std::optional<std::int64_t> ms);
DateTime now();
// 00:00:00.000 UTC of the current UTC day.
DateTime start_of_day();

// [start, end): closed at the start, open at the end.
struct Interval {
  std::int64_t start_ms = 0;
  std::int64_t end_ms = 0;
  bool contains(std::int64_t instant_ms) const { return start_ms <= instant_ms && instant_ms < end_ms; }
  bool operator==(const Interval&) const = default;
};

// From the start day's midnight to the end day's; "The end instant must be greater than the
// start instant" when the end day is before the start day.
Interval analysis_interval(std::string_view start, std::string_view end);

}  // namespace tidemark::trends::dates
