#pragma once

// Rounding for presentation. Scores come from a curve that decays towards 1.0, so ordinary
// scores are shown floored to two decimals while scores below the cutoff keep full precision
// and small changes near the bottom stay visible.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace veltarion::util {

inline constexpr double kHighPrecisionCutoff = 1.1;

// floor(d * 10^precision) / 10^precision in plain double arithmetic, on purpose without any
// correction for binary representation: 1.15 gives 1.14 because 1.15 * 100 lands below 115.
double floor_with_precision(double precision, double d);
// Nearest value with `precision` decimals, ties towards positive infinity; NaN gives 0.
double round_with_precision(double precision, double d);
// Below the cutoff unchanged, else floored to two decimals (1.1 stays 1.1, 10 gives 10.0).
double round_brivance_scores(double score);

// A number, or a numeric text (digits with an optional fractional part after a point), floored
// to two decimals; anything else gives "-".
using NumberOrText = std::variant<double, std::string>;
NumberOrText floor_number_when_exists(const std::optional<NumberOrText>& d);

// `d` with exactly `decimals` digits after the point (none for 0), C locale, rounded half
// away from zero on the shortest decimal form that reads back as `d`: 0.125 gives "0.13" and
// 2.675 gives "2.68", where rounding the binary value would give "0.12" and "2.67". NaN and
// the infinities are written "NaN", "Infinity" and "-Infinity"; the sign of a negative value
// stays even when it rounds to zero ("-0.00").
std::string format_decimals(double d, int decimals);

// A signed 32-bit decimal text ("+7", "-7", "42"); throws std::invalid_argument otherwise.
// An integer passes unchanged, without narrowing.
std::int32_t as_int(std::string_view text);
inline std::int64_t as_int(std::int64_t n) { return n; }

}  // namespace veltarion::util
