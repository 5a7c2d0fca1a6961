/*
 * Measures how deeply code is indented, from the leading tabs and spaces of its lines.
 * ComplexityStatsAccumulator::stats() drives the work: as_logical_indents turns each stored line
 * into a reduced fraction, and the summary functions take the resulting vector. Most of them first
 * call scaled(), which puts the fractions over one denominator, so sums stay in integers and
 * rounding happens once, at the end. Blank and comment counts come from the line counter, not from
 * the fractions.
 */
#include "tidemark/mining/ws_complexity.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <stdexcept>

namespace tidemark::mining {

namespace {

using i128 = __int128;

i128 abs128(i128 v) { return v < 0 ? -v : v; }

// |p / q| rounded half up to two decimals, exactly (q > 0).
double present_exact(i128 p, i128 q) {
  // Adds half a unit before the truncating division: 1/8 gives (200 + 8) / 16 = 13 hundredths, so
  // 0.13. The sign of p is dropped.
  i128 hundredths = (abs128(p) * 200 + q) / (2 * q);
  return static_cast<double>(hundredths) / 100.0;
}

Fraction make_fraction(i128 num, i128 den) {
  if (den == 0) throw std::domain_error("Divide by zero");
  if (den < 0) {
    num = -num;
    den = -den;
  }
  i128 a = abs128(num), b = den;
  // Euclid's algorithm. With a zero numerator it ends on den itself, so 0/4 is stored as 0/1.
  while (b != 0) {
    i128 t = a % b;
    a = b;
    b = t;
  }
  i128 g = a == 0 ? den : a;
  return {static_cast<std::int64_t>(num / g), static_cast<std::int64_t>(den / g)};
}

// The values over one common positive denominator, so sums and squares stay integers.
struct Scaled {
  std::vector<i128> k;
  i128 d = 1;
};

Scaled scaled(const std::vector<Fraction>& values) {
  Scaled s;
  // The common denominator is a multiple of each den, so the division below leaves no remainder:
  // 3/2 and 5/4 give d = 4 and k = 6, 5. An empty list keeps d = 1.
  for (const auto& v : values) s.d = std::lcm(static_cast<std::int64_t>(s.d), v.den);
  s.k.reserve(values.size());
  for (const auto& v : values) s.k.push_back(static_cast<i128>(v.num) * (s.d / v.den));
  return s;
}

i128 sum(const std::vector<i128>& k) {
  i128 total = 0;
  for (i128 x : k) total += x;
  return total;
}

}  // namespace

void to_json(nlohmann::ordered_json& j, const IndentComplexity& c) {
  j = nlohmann::ordered_json{{"total", c.total},
                             {"mean", c.mean},
                             {"median", c.median},
                             {"sd", c.sd},
                             {"max", c.max},
                             {"n", c.n},
                             {"blanks", c.blanks},
                             {"comments", c.comments},
                             {"complexity-loc-ratio", c.complexity_loc_ratio}};
}

Fraction as_logical_indents(const WsOptions& options, std::string_view line) {
  std::int64_t tabs = 0, spaces = 0;
  for (char c : line) {
    if (c == '\t') {
      ++tabs;
    } else if (c == ' ') {
      ++spaces;
    } else {
      break;
    }
  }
  if (options.tabs == 0 || options.spaces == 0) throw std::domain_error("Divide by zero");
  i128 t = options.tabs, s = options.spaces;
  // All three terms stand over t * s. With 1 tab or 4 spaces per indent, one tab and two spaces
  // give (4 + 2 + 4) / 4, reduced to 5/2.
  return make_fraction(tabs * s + spaces * t + t * s, t * s);
}

double as_presentation_value(double v) {
  if (std::isnan(v)) return 0.0;
  return std::floor(std::fabs(v) * 100.0 + 0.5) / 100.0;
}

float total(const std::vector<Fraction>& values) {
  Scaled s = scaled(values);
  // Unlike the other summaries this one is not rounded to two decimals, just narrowed to float.
  return static_cast<float>(static_cast<double>(sum(s.k)) / static_cast<double>(s.d));
}

double mean(const std::vector<Fraction>& values) {
  if (values.empty()) return 0.0;
  Scaled s = scaled(values);
  return present_exact(sum(s.k), s.d * static_cast<i128>(values.size()));
}

double median(const std::vector<Fraction>& values) {
  if (values.empty()) return 0.0;
  Scaled s = scaled(values);
  std::sort(s.k.begin(), s.k.end());
  std::size_t mid = s.k.size() / 2;
  if (s.k.size() % 2 == 1) return present_exact(s.k[mid], s.d);
  // The mean of the two middle values, with the halving moved into the denominator so that
  // rounding still happens once.
  return present_exact(s.k[mid - 1] + s.k[mid], 2 * s.d);
}

double sd(const std::vector<Fraction>& values) {
  // The divisor n - 1 would be zero for a single value.
  if (values.size() < 2) return 0.0;
  Scaled s = scaled(values);
  auto n = static_cast<i128>(values.size());
  i128 sum_k = sum(s.k);
  i128 sum_sq = 0;
  for (i128 x : s.k) sum_sq += x * x;
  // variance = (n * sum(k^2) - sum(k)^2) / (d^2 * n * (n - 1)), exact up to the square root.
  i128 numerator = n * sum_sq - sum_k * sum_k;
  // The subtraction is already done in integers, so close values lose no digits to cancellation.
  // For 1 and 3: (2 * 10 - 16) / (1 * 2 * 1) = 2, presented as 1.41.
  double variance = static_cast<double>(numerator) /
                    (static_cast<double>(s.d) * static_cast<double>(s.d) *
                     static_cast<double>(n) * static_cast<double>(n - 1));
  return as_presentation_value(std::sqrt(variance));
}

std::int32_t max_c(const std::vector<Fraction>& values) {
  if (values.empty()) return 0;
  const Fraction* best = &values[0];
  for (const auto& v : values) {
    // Cross-multiplying compares without rounding and is valid because denominators are positive;
    // 128 bits hold the products.
    if (static_cast<i128>(v.num) * best->den > static_cast<i128>(best->num) * v.den) best = &v;
  }
  // Drop the fractional part (towards zero).
  return static_cast<std::int32_t>(best->num / best->den);
}

double complexity_by_loc(Fraction complexity, std::int64_t lines) {
  i128 divisor = lines > 1 ? lines : 1;
  return present_exact(complexity.num, static_cast<i128>(complexity.den) * divisor);
}

IndentComplexity ComplexityStatsAccumulator::stats() const {
  std::vector<Fraction> values;
  values.reserve(code_lines_.size());
  // Throws when an option is zero, but not if there are no code lines to convert.
  for (const auto& line : code_lines_) values.push_back(as_logical_indents(options_, line));
  Scaled s = scaled(values);
  // The sum is built again as a fraction because total() returns a rounded float.
  Fraction sum_value = make_fraction(sum(s.k), s.d);
  auto counts = stats_counter_.stats();
  IndentComplexity r;
  r.total = total(values);
  r.mean = mean(values);
  r.median = median(values);
  r.sd = sd(values);
  r.max = max_c(values);
  r.n = static_cast<std::int32_t>(values.size());
  r.blanks = counts[0];
  r.comments = counts[1];
  // The divisor counts code lines; blanks and comments do not enter it.
  r.complexity_loc_ratio = complexity_by_loc(sum_value, static_cast<std::int64_t>(values.size()));
  return r;
}

}  // namespace tidemark::mining
