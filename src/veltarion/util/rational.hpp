#pragma once

// Exact fractions and the mixed number type of the scoring arithmetic.
//
// `Rational` is an exact fraction of two 64-bit integers, always normalised (lowest terms,
// positive denominator). Every operation checks for overflow and throws std::overflow_error
// rather than wrap: a silently wrong penalty is worse than a failed analysis.
//
// `Number` is what rule arithmetic works with: an exact value (integer or fraction) or a
// double. Exact op exact stays exact (the quotient of two integers is a fraction, never
// truncated); as soon as a double takes part the result is a double. Comparisons are numeric
// across both kinds.

#include <compare>
#include <concepts>
#include <stdexcept>
#include <type_traits>
#include <cstdint>
#include <string>
#include <variant>

namespace veltarion::util {

class Rational {
 public:
  constexpr Rational() = default;
  // INT64_MIN has no negation and throws std::overflow_error, like every other overflow.
  Rational(std::int64_t integer);  // NOLINT(google-explicit-constructor)
  // Throws std::domain_error for a zero denominator.
  Rational(std::int64_t numerator, std::int64_t denominator);

  std::int64_t numerator() const { return num_; }
  std::int64_t denominator() const { return den_; }
  bool is_integer() const { return den_ == 1; }
  double to_double() const;
  // Largest integer not above the value.
  std::int64_t floor() const;
  // "81/20", or "7" for an integer.
  std::string to_string() const;

  friend Rational operator+(const Rational& a, const Rational& b);
  friend Rational operator-(const Rational& a, const Rational& b);
  friend Rational operator*(const Rational& a, const Rational& b);
  // Throws std::domain_error when b is zero.
  friend Rational operator/(const Rational& a, const Rational& b);
  Rational operator-() const;

  friend bool operator==(const Rational& a, const Rational& b) = default;
  friend std::strong_ordering operator<=>(const Rational& a, const Rational& b);

 private:
  std::int64_t num_ = 0;
  std::int64_t den_ = 1;
};

class Number {
 public:
  constexpr Number() : value_(Rational()) {}
  // Any integer type; an unsigned value beyond int64 throws std::overflow_error.
  template <std::integral I>
    requires(!std::same_as<I, bool>)
  Number(I integer) : value_(Rational(to_int64(integer))) {}  // NOLINT(google-explicit-constructor)
  Number(double d) : value_(d) {}                              // NOLINT(google-explicit-constructor)
  Number(Rational r) : value_(r) {}                            // NOLINT(google-explicit-constructor)

  bool is_exact() const { return std::holds_alternative<Rational>(value_); }
  bool is_double() const { return !is_exact(); }
  bool is_integer() const { return is_exact() && exact().is_integer(); }
  // Precondition: is_exact().
  const Rational& exact() const { return std::get<Rational>(value_); }
  double to_double() const;
  bool is_zero() const;
  // "81/20", "7", or the shortest round-trip form of a double ("1.26", "2.0").
  std::string to_string() const;

  friend Number operator+(const Number& a, const Number& b);
  friend Number operator-(const Number& a, const Number& b);
  friend Number operator*(const Number& a, const Number& b);
  // Exact division by an exact zero throws std::domain_error; a double divisor follows IEEE.
  friend Number operator/(const Number& a, const Number& b);
  Number operator-() const;

  // Numeric equality and order across kinds (the integer 5 equals the double 5.0).
  friend bool operator==(const Number& a, const Number& b);
  friend std::partial_ordering operator<=>(const Number& a, const Number& b);

  // Same kind and same value: the integer 0 is not identical to the double 0.0.
  bool identical(const Number& other) const { return value_ == other.value_; }

 private:
  template <std::integral I>
  static std::int64_t to_int64(I integer) {
    if constexpr (std::is_unsigned_v<I> && sizeof(I) >= sizeof(std::int64_t)) {
      if (integer > static_cast<I>(INT64_MAX)) throw std::overflow_error("Exact arithmetic overflow");
    }
    return static_cast<std::int64_t>(integer);
  }

  std::variant<Rational, double> value_;
};

// The larger of a and b; on a tie (or unordered) b.
Number max_of(const Number& a, const Number& b);
// The smaller of a and b; on a tie (or unordered) b.
Number min_of(const Number& a, const Number& b);

// Nearest integer, halves rounded towards positive infinity: floor(x + 1/2).
// 2.5 gives 3, -2.5 gives -2. A double is rounded as floor(x + 0.5).
std::int64_t round_half_up(const Number& x);

// Shortest decimal form that reads back as the same double; a whole value keeps ".0"
// ("2.0", "1.0000000000000002").
std::string double_to_string(double d);

}  // namespace veltarion::util
