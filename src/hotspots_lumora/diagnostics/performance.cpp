/*
 * Renders doubles from the shortest digits std::to_chars finds, then adjusts the point and the
 * exponent by hand; the elapsed-time message is built on that.
 */
#include "hotspots_lumora/diagnostics/performance.hpp"

#include <charconv>
#include <cmath>
#include <string_view>

namespace hotspots_lumora::diagnostics {

std::string format_shortest_double(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // Zero is settled here because its magnitude lies below 1e-3 and would otherwise take the
  // exponent form.
  if (value == 0.0) return std::signbit(value) ? "-0.0" : "0.0";
  char buf[64];
  const double magnitude = std::fabs(value);
  if (magnitude >= 1e-3 && magnitude < 1e7) {
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    std::string out(buf, end);
    if (out.find('.') == std::string::npos) out += ".0";
    return out;
  }
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string_view text(buf, static_cast<std::size_t>(end - buf));
  const auto e = text.find('e');
  std::string mantissa(text.substr(0, e));
  if (mantissa.find('.') == std::string::npos) mantissa += ".0";
  int exponent = 0;
  // std::from_chars accepts no leading '+', so it is stepped over. Reading the exponent as a
  // number also drops its padding: "1e+07" becomes "1.0E7", "1.5e-04" becomes "1.5E-4".
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
  return mantissa + "E" + std::to_string(exponent);
}

std::string elapsed_time_message(double elapsed_ms) {
  return "Elapsed time: " + format_shortest_double(elapsed_ms) + " msecs";
}

}  // namespace hotspots_lumora::diagnostics
