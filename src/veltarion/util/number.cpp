#include "veltarion/util/number.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace veltarion::util {
namespace {

// A text of decimal digits with an optional fractional part becomes a double.
std::optional<double> maybe_double(std::string_view text) {
  auto digits = [](std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
  };
  const auto point = text.find('.');
  if (!digits(text.substr(0, point))) return std::nullopt;
  if (point != std::string_view::npos && !digits(text.substr(point + 1))) return std::nullopt;
  return std::stod(std::string(text));
}

}  // namespace

double floor_with_precision(double precision, double d) {
  const double p = std::pow(10.0, precision);
  return std::floor(d * p) / p;
}

double round_with_precision(double precision, double d) {
  const double p = std::pow(10.0, precision);
  const double r = d * p;
  if (std::isnan(r)) return 0.0;
  // floor(r + 0.5) would round 0.49999999999999994 up; compare the remainder instead.
  const double lo = std::floor(r);
  const double up = (r - lo >= 0.5) ? lo + 1 : lo;
  std::int64_t n = 0;
  if (up >= 9.2233720368547758e18) {
    n = std::numeric_limits<std::int64_t>::max();
  } else if (up <= -9.2233720368547758e18) {
    n = std::numeric_limits<std::int64_t>::min();
  } else {
    n = static_cast<std::int64_t>(up);
  }
  return static_cast<double>(n) / p;
}

double round_brivance_scores(double score) {
  if (score < kHighPrecisionCutoff) return score;
  return floor_with_precision(2, score);
}

NumberOrText floor_number_when_exists(const std::optional<NumberOrText>& d) {
  if (!d) return std::string("-");
  if (const auto* n = std::get_if<double>(&*d)) return floor_with_precision(2, *n);
  if (auto v = maybe_double(std::get<std::string>(*d))) return floor_with_precision(2, *v);
  return std::string("-");
}

std::int32_t as_int(std::string_view text) {
  std::string_view digits = text;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  std::int32_t value = 0;
  const auto* end = digits.data() + digits.size();
  auto [ptr, ec] = std::from_chars(digits.data(), end, value);
  const bool explicit_plus = digits.size() != text.size();
  const bool sign_only = digits.empty() || digits.front() == '+' || (digits.front() == '-' && (explicit_plus || digits.size() == 1));
  if (sign_only || ec != std::errc() || ptr != end) {
    throw std::invalid_argument("For input string: \"" + std::string(text) + "\"");
  }
  return value;
}

}  // namespace veltarion::util
