#pragma once

// Numbers of the evolutionary analyses and the percentage, average and rounding helpers the
// scoring and the interpretations share. A number is a 64-bit integer, an exact fraction with
// unbounded terms or a double: arithmetic gives a double when either side is one, otherwise an
// exact result, and integer arithmetic that leaves 64 bits fails rather than wrapping.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include <gmpxx.h>

namespace tidemark::analysis::math {

// "long overflow", "Divide by zero", "integer overflow".
struct ArithmeticError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Number {
 public:
  Number(int i = 0) : v_(std::int64_t{i}) {}
  Number(long i) : v_(std::int64_t{i}) {}
  Number(long long i) : v_(static_cast<std::int64_t>(i)) {}
  Number(double d) : v_(d) {}
  // Reduced; an integer when the denominator divides the numerator and the quotient fits.
  explicit Number(mpq_class q);
  static Number fraction(std::int64_t numerator, std::int64_t denominator);

  bool is_integer() const { return std::holds_alternative<std::int64_t>(v_); }
  bool is_fraction() const { return std::holds_alternative<mpq_class>(v_); }
  bool is_double() const { return std::holds_alternative<double>(v_); }
  std::int64_t as_integer() const { return std::get<std::int64_t>(v_); }
  const mpq_class& as_fraction() const { return std::get<mpq_class>(v_); }
  double as_double() const { return std::get<double>(v_); }
  // The value as a double, whatever its kind.
  double to_double() const;
  // Exact value of an integer or fraction.
  mpq_class exact() const;
  // 12, 100/3, 1.5 (a double always shows a point or an exponent).
  std::string text() const;

  friend Number operator+(const Number& a, const Number& b);
  friend Number operator-(const Number& a, const Number& b);
  friend Number operator*(const Number& a, const Number& b);
  // Throws "Divide by zero" for an exact zero divisor; a double divisor of zero gives an infinity.
  friend Number operator/(const Number& a, const Number& b);
  // Numeric comparison across kinds (a double against an exact number compares as doubles);
  // NaN is unordered, as with doubles.
  friend bool operator==(const Number& a, const Number& b);
  friend bool operator<(const Number& a, const Number& b);
  friend bool operator>(const Number& a, const Number& b) { return b < a; }
  friend bool operator<=(const Number& a, const Number& b);
  friend bool operator>=(const Number& a, const Number& b) { return b <= a; }

 private:
  std::variant<std::int64_t, mpq_class, double> v_;
};

// The largest whole number not above n, of n's kind (a fraction gives an integer).
Number floor(const Number& n);

// The mean; "Divide by zero" for no values, a NaN sum gives that NaN.
Number average(const std::vector<Number>& values);
// The mean of the present values; absent when none is.
std::optional<Number> safe_average(const std::vector<std::optional<Number>>& values);
// v x 100, kind kept: 1/3 gives 100/3, 7 gives 700, 0.5 gives 50.0.
Number as_percentage(const Number& v);
// v x 100 truncated toward zero into 32 bits.
std::int32_t as_integer_percentage(const Number& v);
// The ceiling of 100 v / max(total, 1) as a 32-bit integer.
std::int32_t percentage_of(const Number& v, const Number& total);
// v rounded to hundredths, ties toward positive infinity.
double ratio_to_centi_float_precision(const Number& v);
// d rounded down to `precision` decimals in plain double arithmetic.
double floor_with_precision(double precision, const Number& d);

}  // namespace tidemark::analysis::math
