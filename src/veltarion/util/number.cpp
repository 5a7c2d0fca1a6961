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

std::string format_decimals(double d, int decimals) {
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
  if (decimals < 0) decimals = 0;
  // Shortest round-trip digits in scientific form: "d.ddde+XX" (or "de+XX").
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
  std::string_view sci(buf, static_cast<std::size_t>(end - buf));
  const bool negative = !sci.empty() && sci.front() == '-';
  if (negative) sci.remove_prefix(1);
  const auto e_pos = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e_pos))
    if (c != '.') digits += c;
  int exponent = 0;
  std::from_chars(sci.data() + e_pos + 1 + (sci[e_pos + 1] == '+' ? 1 : 0), sci.data() + sci.size(), exponent);
  // The value is 0.digits * 10^(exponent + 1); place the digits on a fixed grid with
  // `int_len` integer digits (left-padded with zeros when the value is below 1).
  int int_len = exponent + 1;
  if (int_len <= 0) {
    digits.insert(0, static_cast<std::size_t>(1 - int_len), '0');
    int_len = 1;
  }
  const std::size_t keep = static_cast<std::size_t>(int_len + decimals);
  if (digits.size() < keep) digits.append(keep - digits.size(), '0');
  const bool round_up = digits.size() > keep && digits[keep] >= '5';
  digits.resize(keep);
  if (round_up) {
    std::size_t i = keep;
    while (i > 0) {
      --i;
      if (digits[i] == '9') {
        digits[i] = '0';
      } else {
        ++digits[i];
        break;
      }
      if (i == 0) {
        digits.insert(0, 1, '1');
        ++int_len;
      }
    }
  }
  std::string out = negative ? "-" : "";
  out.append(digits, 0, static_cast<std::size_t>(int_len));
  if (decimals > 0) {
    out += '.';
    out.append(digits, static_cast<std::size_t>(int_len), std::string::npos);
  }
  return out;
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
