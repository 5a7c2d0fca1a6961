/*
 * Implements overflow-checked fractions and, on top of them, numbers that are either a fraction or
 * a double. Fraction arithmetic ends in the two-argument constructor, which restores lowest terms
 * and a positive denominator; negation and inversion set the fields directly and must keep that
 * form themselves. Mixed operations stay exact while both sides are exact and otherwise convert
 * both to double.
 */
#include "veltarion/util/rational.hpp"

#include <charconv>
#include <cmath>
#include <numeric>
#include <stdexcept>

namespace veltarion::util {

namespace {

[[noreturn]] void overflow() { throw std::overflow_error("Exact arithmetic overflow"); }

std::int64_t checked_add(std::int64_t a, std::int64_t b) {
  std::int64_t r = 0;
  if (__builtin_add_overflow(a, b, &r)) overflow();
  return r;
}

std::int64_t checked_mul(std::int64_t a, std::int64_t b) {
  std::int64_t r = 0;
  if (__builtin_mul_overflow(a, b, &r)) overflow();
  return r;
}

std::int64_t checked_neg(std::int64_t a) {
  // Negating INT64_MIN is undefined behaviour, so it has to be caught before the minus.
  if (a == INT64_MIN) overflow();
  return -a;
}

}  // namespace

Rational::Rational(std::int64_t integer) : num_(integer) {
  if (integer == INT64_MIN) overflow();
}

Rational::Rational(std::int64_t numerator, std::int64_t denominator) {
  if (denominator == 0) throw std::domain_error("Divide by zero");
  if (denominator < 0) {
    numerator = checked_neg(numerator);
    denominator = checked_neg(denominator);
  }
  // |INT64_MIN| has no int64 form, which std::gcd and later negations need.
  if (numerator == INT64_MIN) overflow();
  // The denominator is positive here, so g is at least 1. For 6/-8 the signs flip to -6/8, g is 2
  // and -3/4 is stored; zero over anything becomes 0/1, which the memberwise equality relies on.
  const std::int64_t g = std::gcd(numerator, denominator);
  num_ = numerator / g;
  den_ = denominator / g;
}

double Rational::to_double() const {
  if (den_ == 1) return static_cast<double>(num_);
  return static_cast<double>(num_) / static_cast<double>(den_);
}

std::int64_t Rational::floor() const {
  std::int64_t q = num_ / den_;
  // Integer division truncates towards zero: -7/2 gives -3 with a remainder, so one more is taken
  // off to reach -4.
  if (num_ % den_ != 0 && num_ < 0) --q;
  return q;
}

std::string Rational::to_string() const {
  if (den_ == 1) return std::to_string(num_);
  return std::to_string(num_) + "/" + std::to_string(den_);
}

Rational operator+(const Rational& a, const Rational& b) {
  if (a.den_ == b.den_) return Rational(checked_add(a.num_, b.num_), a.den_);
  // Scaling by the denominators divided by g keeps the products small. For 1/6 + 1/4, g is 2, ad 3
  // and bd 2, giving (2 + 3)/12.
  const std::int64_t g = std::gcd(a.den_, b.den_);
  const std::int64_t ad = a.den_ / g;
  const std::int64_t bd = b.den_ / g;
  return Rational(checked_add(checked_mul(a.num_, bd), checked_mul(b.num_, ad)), checked_mul(a.den_, bd));
}

Rational Rational::operator-() const {
  Rational r;
  r.num_ = checked_neg(num_);
  r.den_ = den_;
  return r;
}

Rational operator-(const Rational& a, const Rational& b) { return a + (-b); }

Rational operator*(const Rational& a, const Rational& b) {
  // Cross-cancel first so that products of already reduced fractions rarely overflow.
  const std::int64_t g1 = std::gcd(a.num_, b.den_);
  // For 2/3 * 3/4, g1 is 2 and g2 is 3, so the products are already 1/2.
  const std::int64_t g2 = std::gcd(b.num_, a.den_);
  const std::int64_t d1 = g1 == 0 ? 1 : g1;
  const std::int64_t d2 = g2 == 0 ? 1 : g2;
  return Rational(checked_mul(a.num_ / d1, b.num_ / d2), checked_mul(a.den_ / d2, b.den_ / d1));
}

Rational operator/(const Rational& a, const Rational& b) {
  if (b.num_ == 0) throw std::domain_error("Divide by zero");
  Rational inverse;
  // The sign moves to the new numerator to keep the denominator positive: -2/3 inverts to -3/2.
  inverse.num_ = b.num_ < 0 ? checked_neg(b.den_) : b.den_;
  inverse.den_ = b.num_ < 0 ? checked_neg(b.num_) : b.num_;
  return a * inverse;
}

std::strong_ordering operator<=>(const Rational& a, const Rational& b) {
  // Products of two 64-bit values fit in 128 bits, so comparing never overflows, and positive
  // denominators preserve the order.
  const __int128 l = static_cast<__int128>(a.num_) * b.den_;
  const __int128 r = static_cast<__int128>(b.num_) * a.den_;
  return l <=> r;
}

double Number::to_double() const {
  return is_exact() ? exact().to_double() : std::get<double>(value_);
}

bool Number::is_zero() const {
  return is_exact() ? exact().numerator() == 0 : std::get<double>(value_) == 0.0;
}

std::string Number::to_string() const {
  return is_exact() ? exact().to_string() : double_to_string(std::get<double>(value_));
}

Number operator+(const Number& a, const Number& b) {
  if (a.is_exact() && b.is_exact()) return a.exact() + b.exact();
  return a.to_double() + b.to_double();
}

Number operator-(const Number& a, const Number& b) {
  if (a.is_exact() && b.is_exact()) return a.exact() - b.exact();
  return a.to_double() - b.to_double();
}

Number operator*(const Number& a, const Number& b) {
  if (a.is_exact() && b.is_exact()) return a.exact() * b.exact();
  return a.to_double() * b.to_double();
}

Number operator/(const Number& a, const Number& b) {
  if (a.is_exact() && b.is_exact()) return a.exact() / b.exact();
  return a.to_double() / b.to_double();
}

Number Number::operator-() const {
  if (is_exact()) return -exact();
  return -std::get<double>(value_);
}

// An unordered result is not equal to 0, so NaN equals nothing, itself included.
bool operator==(const Number& a, const Number& b) { return (a <=> b) == 0; }

std::partial_ordering operator<=>(const Number& a, const Number& b) {
  if (a.is_exact() && b.is_exact()) return a.exact() <=> b.exact();
  return a.to_double() <=> b.to_double();
}

Number max_of(const Number& a, const Number& b) { return a > b ? a : b; }
Number min_of(const Number& a, const Number& b) { return a < b ? a : b; }

std::int64_t round_half_up(const Number& x) {
  if (x.is_exact()) return (x.exact() + Rational(1, 2)).floor();
  const double r = std::floor(x.to_double() + 0.5);
  // Written as a negated range test so that NaN, which fails both comparisons, also throws;
  // casting it or an out-of-range value would be undefined. The upper bound is 2^63 itself, hence
  // exclusive.
  if (!(r >= -9.2233720368547758e18 && r < 9.2233720368547758e18)) overflow();
  return static_cast<std::int64_t>(r);
}

std::string double_to_string(double d) {
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
  std::string s(buf, end);
  // std::to_chars writes 2.0 as "2", which would read like an exact integer. Forms with an
  // exponent, such as "1e+20", stay as they are.
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

}  // namespace veltarion::util
