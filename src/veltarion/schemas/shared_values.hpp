#pragma once

// Value schemas shared by the system's data schemas, registered as
// "veltarion.specs/<name>": strings, commit hashes, date and time strings, identifiers,
// patterns and addresses. Other schemas name these instead of repeating the tests.

#include <cstddef>
#include <string>
#include <vector>

#include "veltarion/schemas/facility.hpp"

namespace veltarion::schemas {

inline constexpr std::string_view kNs = "veltarion.specs";

// A string with at least one character that is not white space (non-breaking spaces are
// not white space).
bool non_empty_string(const Json& value);
// An integer of at most 64 bits that is not negative (a double such as 1.0 is not).
bool non_negative_integer(const Json& value);
// A string that compiles as a regular expression.
bool valid_regex_string(const Json& value);

// JSON has no date/time values, so they travel in their text forms; these tests accept only
// texts that name a real point in time (month 1-12, a day the month has, hours below 24, ...).
// An instant: a UTC date-time ending in "Z", as in 2016-03-01T12:30:45Z; seconds and a
// fraction of up to nine digits are optional.
bool instant_text(const Json& value);
// A zoned date-time: a local date-time with a numeric offset (2016-03-01T12:30:45+01:00), or
// with any offset, "Z" included, followed by a region in brackets
// (2016-03-01T12:30:45+01:00[Europe/Berlin], 2016-03-01T12:30:45Z[UTC]). A plain instant's
// text is no zoned date-time.
bool zoned_date_time_text(const Json& value);

// Length (UTF-16 code units of a string, elements of an array, 0 for null) within the
// bounds. Tests no type: a number throws std::invalid_argument.
SpecPtr string_n(std::size_t max_size);
SpecPtr string_n(std::size_t min_size, std::size_t max_size);

enum class LetterCase { Lower, Upper, Any };
// min_size to max_size hexadecimal characters of the letter case; null is invalid.
SpecPtr hex_string(std::size_t min_size, std::size_t max_size, LetterCase letter_case);

// A text equal to one of these, case and spacing included.
SpecPtr one_of_texts(std::vector<std::string> texts);

void register_shared_values(Registry& registry);

}  // namespace veltarion::schemas
