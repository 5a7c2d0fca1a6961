/*
 * Turns loosely typed JSON values into numbers and dashboard texts. Two grammars are at work:
 * `string_is_number` admits plain digits with one point or comma, while `parse_decimal` also takes
 * blanks, signs and exponents but no comma. The to_maybe functions apply the first as a gate and
 * swap the comma before calling the second, so other text passes through instead of throwing. The
 * dashboard helpers build on both and fall back to a placeholder.
 */
#include "veltarion/presentation/display.hpp"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace veltarion::presentation {

namespace {

// Compares with ASCII directly, so neither the locale nor a negative char value matters.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Length of the run of digits at the start of s.
std::size_t digits(std::string_view s) {
  std::size_t n = 0;
  while (n < s.size() && is_digit(s[n])) ++n;
  return n;
}

[[noreturn]] void number_format_error(std::string_view s) {
  throw std::invalid_argument("For input string: \"" + std::string(s) + "\"");
}

std::int64_t truncate_to_int(double d) {
  // The negated form also rejects NaN, for which every comparison is false. The test precedes the
  // cast because converting an out-of-range double to an integer is undefined.
  if (!(d >= -2147483648.0 && d <= 2147483647.0)) throw std::out_of_range("Value out of range for int: " + std::to_string(d));
  return static_cast<std::int64_t>(std::trunc(d));
}

// A numeric string with a decimal comma reads like the same string with a point.
std::string with_decimal_point(std::string s) {
  for (auto& c : s)
    if (c == ',') c = '.';
  return s;
}

// Only null and false count as absent; 0 and "" are present.
bool present(const Json& v) { return !v.is_null() && !(v.is_boolean() && !v.get<bool>()); }

}  // namespace

bool string_is_int(std::string_view s) { return !s.empty() && digits(s) == s.size(); }

bool string_is_number(std::string_view s) {
  const std::size_t whole = digits(s);
  if (whole == 0) return false;
  if (whole == s.size()) return true;
  if (s[whole] != '.' && s[whole] != ',') return false;
  // For "3,5" the whole part is 1 long and "5" remains. "3." leaves nothing and fails, and "-3"
  // has already failed for want of a leading digit.
  const auto fraction = s.substr(whole + 1);
  return !fraction.empty() && digits(fraction) == fraction.size();
}

double parse_decimal(std::string_view s) {
  std::size_t b = 0;
  std::size_t e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  std::string_view t = s.substr(b, e - b);
  bool negative = false;
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
    negative = t[0] == '-';
    t.remove_prefix(1);
  }
  // From here i marks the end of what has been recognised. For "1.5e3" it moves from 1 to 3 after
  // the fraction and to 5 after the exponent, which is the full length.
  const std::size_t whole = digits(t);
  std::size_t i = whole;
  std::size_t fraction = 0;
  if (i < t.size() && t[i] == '.') {
    fraction = digits(t.substr(i + 1));
    i += 1 + fraction;
  }
  // A point alone has no digit on either side. The message quotes the text as given, with its
  // blanks and sign.
  if (whole == 0 && fraction == 0) number_format_error(s);
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
    const std::size_t exponent = digits(t.substr(j));
    if (exponent == 0) number_format_error(s);
    i = j + exponent;
  }
  if (i != t.size()) number_format_error(s);
  // The sign is already gone, which from_chars needs for "+", as it accepts no leading plus. A
  // text such as ".5" goes on as "0.5".
  std::string text(t);
  if (!text.empty() && text[0] == '.') text.insert(text.begin(), '0');
  double value = 0.0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec == std::errc::result_out_of_range) value = HUGE_VAL;  // as the platform parser reads it
  else if (ec != std::errc() || ptr != text.data() + text.size()) number_format_error(s);
  return negative ? -value : value;
}

std::optional<std::int64_t> as_int(const Json& s) {
  // JSON integers return here without the 32-bit range check that applies to the other numbers and
  // to strings.
  if (s.is_number_integer()) return s.is_number_unsigned() ? static_cast<std::int64_t>(s.get<std::uint64_t>()) : s.get<std::int64_t>();
  if (s.is_number()) return truncate_to_int(std::trunc(s.get<double>()));
  if (s.is_string()) return truncate_to_int(parse_decimal(s.get_ref<const std::string&>()));
  return std::nullopt;
}

std::optional<double> as_double(const Json& s) {
  if (s.is_number_float()) return s.get<double>();
  if (s.is_number_integer()) return s.get<double>();
  if (s.is_string()) return parse_decimal(s.get_ref<const std::string&>());
  return std::nullopt;
}

Json to_maybe_int(const Json& v) {
  // The gate means that parsing cannot fail on the form, but a value beyond 32 bits still throws
  // std::out_of_range. "3,7" becomes 3.
  if (v.is_string() && string_is_number(v.get_ref<const std::string&>()))
    return truncate_to_int(parse_decimal(with_decimal_point(v.get<std::string>())));
  return v;
}

Json to_maybe_double(const Json& v) {
  if (v.is_string() && string_is_number(v.get_ref<const std::string&>()))
    return parse_decimal(with_decimal_point(v.get<std::string>()));
  return v;
}

Json to_ints_when_possible(const Json& row_map) {
  Json out = Json::object();
  // Builds a new object with the same keys in the same order; the input stays as it is.
  for (const auto& [key, value] : row_map.items()) out[key] = to_maybe_int(value);
  return out;
}

Json to_doubles_when_possible(const Json& row_map) {
  Json out = Json::object();
  for (const auto& [key, value] : row_map.items()) out[key] = to_maybe_double(value);
  return out;
}

Json health_of(std::string_view field, const Json& dashboard) {
  const auto it = dashboard.find(field);
  if (it == dashboard.end() || !present(*it)) return kPlaceholderForUnknownData;
  // Hands back the original text, not a converted number.
  if (it->is_string() && string_is_number(it->get_ref<const std::string&>())) return *it;
  return kPlaceholderForUnknownData;
}

std::string missed_goals_to_status(const Json& mg) {
  if (!mg.is_number_integer()) return "not-calculated";
  return mg.get<std::int64_t>() == 0 ? "good" : "bad";
}

Json system_mastery_in(const Json& dashboard) {
  const auto it = dashboard.find("knowledgelosspercentage");
  if (it == dashboard.end() || !present(*it)) return kPlaceholderForUnknownData;
  // Both accepted forms make `as_int` return a value, so the dereference holds. A loss of "30"
  // gives a mastery of 70.
  if (it->is_number_integer() || (it->is_string() && string_is_int(it->get_ref<const std::string&>())))
    return 100 - *as_int(*it);
  return kPlaceholderForUnknownData;
}

MissedGoalsDisplayMode missed_goals_display_mode(const Json& missed, const Json& total) {
  if (!missed.is_number_integer()) return MissedGoalsDisplayMode::NoGoals;
  // The choice depends on the length of the combined text: "12/34" has 5 characters and shows
  // both, "12/345" has 6 and shows the missed count alone.
  std::string text = missed.dump() + "/";
  if (total.is_string())
    text += total.get<std::string>();
  else if (!total.is_null())
    text += total.dump();
  return text.size() >= 6 ? MissedGoalsDisplayMode::MissedOnly : MissedGoalsDisplayMode::GoalsAndTotal;
}

Json highest_delivery_risk_for(const Json& /*health*/, const std::vector<Json>& rows) {
  std::optional<std::int64_t> highest;
  for (const auto& row : rows) {
    const auto it = row.find("delivery-risk");
    if (it == row.end()) continue;
    const Json risk = to_maybe_int(*it);
    // Numeric text was converted just before, so "7.9" takes part as 7, while a JSON float comes
    // back unchanged and is skipped.
    if (!risk.is_number_integer()) continue;
    const auto r = risk.get<std::int64_t>();
    if (!highest || r > *highest) highest = r;
  }
  if (!highest) return kPlaceholderForUnknownData;
  return *highest;
}

}  // namespace veltarion::presentation
