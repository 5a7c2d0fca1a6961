/*
 * Computes with numbers that may be 64-bit integers, GMP rationals or doubles, and builds the
 * percentage, mean and rounding helpers on top. Addition, subtraction and multiplication pass
 * through one dispatcher that picks the operation by the operands' kinds; division has its own
 * path because two integers may give a fraction. Exact results return through the rational
 * constructor, which turns whole values back into integers where they fit. NaN has no place in the
 * three-way comparison, so the operators and helpers test for it first.
 */
#include "tidemark/analysis/math.hpp"

#include <cmath>
#include <limits>

#include "veltarion/util/number.hpp"
#include "veltarion/util/value.hpp"

namespace tidemark::analysis::math {

namespace {

constexpr double kTwo63 = 9223372036854775808.0;

// Goes through GMP's signed long setter, which carries the whole value where long is 64 bits wide.
mpq_class of_int(std::int64_t i) {
  mpz_class z;
  mpz_set_si(z.get_mpz_t(), static_cast<long>(i));
  return mpq_class(z);
}

// The overflow builtins store a wrapped result even when they report overflow, so the flag has to
// be looked at before the result is used.
std::int64_t checked(bool overflowed, std::int64_t result) {
  if (overflowed) throw ArithmeticError("long overflow");
  return result;
}

// The double test comes first, so one double operand makes the result a double. The 64-bit
// operation runs only for two integers; an integer with a fraction takes the exact path, where 1/3
// + 2/3 ends as the integer 1.
template <class IntOp, class ExactOp, class DoubleOp>
Number arith(const Number& a, const Number& b, IntOp int_op, ExactOp exact_op, DoubleOp double_op) {
  if (a.is_double() || b.is_double()) return Number(double_op(a.to_double(), b.to_double()));
  if (a.is_integer() && b.is_integer()) return Number(static_cast<long long>(int_op(a.as_integer(), b.as_integer())));
  return Number(mpq_class(exact_op(a.exact(), b.exact())));
}

bool is_nan(const Number& n) { return n.is_double() && std::isnan(n.as_double()); }

// -1, 0, 1; only for operands of which neither is NaN.
int compare(const Number& a, const Number& b) {
  if (a.is_double() || b.is_double()) {
    const double x = a.to_double(), y = b.to_double();
    // A NaN would fail both tests and come out as 0, that is equal, which is why callers rule it
    // out beforehand.
    return x < y ? -1 : (y < x ? 1 : 0);
  }
  if (a.is_integer() && b.is_integer()) return a.as_integer() < b.as_integer() ? -1 : (b.as_integer() < a.as_integer() ? 1 : 0);
  const int c = cmp(a.exact(), b.exact());
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

// Reducing first is what makes the denominator test valid: 6/3 becomes 2/1 and is stored as the
// integer 2. A whole number too big for 64 bits stays a rational with denominator 1, so
// is_fraction() does not imply a fractional part.
Number::Number(mpq_class q) {
  q.canonicalize();
  if (q.get_den() == 1 && q.get_num().fits_slong_p()) {
    v_ = static_cast<std::int64_t>(q.get_num().get_si());
  } else {
    v_ = std::move(q);
  }
}

Number Number::fraction(std::int64_t numerator, std::int64_t denominator) {
  // Tested before GMP sees the divisor, since a GMP division by zero raises a signal instead of a
  // C++ exception.
  if (denominator == 0) throw ArithmeticError("Divide by zero");
  return Number(mpq_class(of_int(numerator) / of_int(denominator)));
}

double Number::to_double() const {
  if (is_integer()) return static_cast<double>(as_integer());
  if (is_fraction()) return as_fraction().get_d();
  return as_double();
}

// Must not be called on a double: as_fraction() would then throw std::bad_variant_access.
mpq_class Number::exact() const {
  if (is_integer()) return of_int(as_integer());
  return as_fraction();
}

std::string Number::text() const {
  if (is_integer()) return std::to_string(as_integer());
  if (is_fraction()) return as_fraction().get_str();
  return veltarion::util::to_edn(veltarion::util::Value(as_double()));
}

Number operator+(const Number& a, const Number& b) {
  return arith(
      a, b,
      [](std::int64_t x, std::int64_t y) {
        std::int64_t r;
        const bool overflowed = __builtin_add_overflow(x, y, &r);
        return checked(overflowed, r);
      },
      [](const mpq_class& x, const mpq_class& y) { return mpq_class(x + y); }, [](double x, double y) { return x + y; });
}

Number operator-(const Number& a, const Number& b) {
  return arith(
      a, b,
      [](std::int64_t x, std::int64_t y) {
        std::int64_t r;
        const bool overflowed = __builtin_sub_overflow(x, y, &r);
        return checked(overflowed, r);
      },
      [](const mpq_class& x, const mpq_class& y) { return mpq_class(x - y); }, [](double x, double y) { return x - y; });
}

Number operator*(const Number& a, const Number& b) {
  return arith(
      a, b,
      [](std::int64_t x, std::int64_t y) {
        std::int64_t r;
        const bool overflowed = __builtin_mul_overflow(x, y, &r);
        return checked(overflowed, r);
      },
      [](const mpq_class& x, const mpq_class& y) { return mpq_class(x * y); }, [](double x, double y) { return x * y; });
}

// Two integers are divided exactly, so 7 / 2 is the fraction 7/2 and 6 / 3 the integer 2. The
// lowest 64-bit integer divided by -1 does not overflow but stays a rational.
Number operator/(const Number& a, const Number& b) {
  if (a.is_double() || b.is_double()) return Number(a.to_double() / b.to_double());
  const mpq_class divisor = b.exact();
  if (divisor == 0) throw ArithmeticError("Divide by zero");
  return Number(mpq_class(a.exact() / divisor));
}

// Each operator tests for NaN itself; writing <= as the negation of a swapped < would make it true
// for NaN.
bool operator==(const Number& a, const Number& b) { return !is_nan(a) && !is_nan(b) && compare(a, b) == 0; }
bool operator<(const Number& a, const Number& b) { return !is_nan(a) && !is_nan(b) && compare(a, b) < 0; }
bool operator<=(const Number& a, const Number& b) { return !is_nan(a) && !is_nan(b) && compare(a, b) <= 0; }

Number floor(const Number& n) {
  if (n.is_integer()) return n;
  if (n.is_double()) return Number(std::floor(n.as_double()));
  mpz_class f;
  // Division rounding toward negative infinity, so -7/2 gives -4 where plain truncation would give
  // -3.
  mpz_fdiv_q(f.get_mpz_t(), n.as_fraction().get_num_mpz_t(), n.as_fraction().get_den_mpz_t());
  return Number(mpq_class(f));
}

Number average(const std::vector<Number>& values) {
  Number sum = values.empty() ? Number(0) : values.front();
  for (std::size_t i = 1; i < values.size(); ++i) sum = sum + values[i];
  if (is_nan(sum)) return sum;
  if (values.empty()) throw ArithmeticError("Divide by zero");
  return sum / Number(static_cast<long long>(values.size()));
}

// Absent values count neither in the sum nor in the divisor: 1, absent, 2 gives 3/2.
std::optional<Number> safe_average(const std::vector<std::optional<Number>>& values) {
  std::vector<Number> present;
  for (const auto& v : values)
    if (v) present.push_back(*v);
  if (present.empty()) return std::nullopt;
  return average(present);
}

Number as_percentage(const Number& v) { return v * Number(100); }

std::int32_t as_integer_percentage(const Number& v) {
  const Number p = as_percentage(v);
  std::int64_t t = 0;
  if (p.is_integer()) {
    t = p.as_integer();
  } else if (p.is_fraction()) {
    mpz_class q;
    // Truncating division: -1/3 becomes -100/3 and then -33, not -34.
    mpz_tdiv_q(q.get_mpz_t(), p.as_fraction().get_num_mpz_t(), p.as_fraction().get_den_mpz_t());
    if (!q.fits_slong_p()) throw std::invalid_argument("Value out of range for long: " + p.text());
    t = q.get_si();
  } else {
    const double d = p.as_double();
    if (std::isnan(d)) return 0;
    if (d < -kTwo63 || d > kTwo63) throw std::invalid_argument("Value out of range for long: " + p.text());
    // Exactly 2^63 passes the range test above but cannot be cast to a 64-bit integer, so it is
    // clamped; the 32-bit test below then rejects it.
    t = d >= kTwo63 ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(std::trunc(d));
  }
  if (t < std::numeric_limits<std::int32_t>::min() || t > std::numeric_limits<std::int32_t>::max())
    throw ArithmeticError("integer overflow");
  return static_cast<std::int32_t>(t);
}

std::int32_t percentage_of(const Number& v, const Number& total) {
  // A total of at most one, a negative one included, divides by one so the divisor is never zero.
  const Number divisor = is_nan(total) || total > Number(1) ? total : Number(1);
  // Exact operands stay exact until this conversion, so 7 of 100 is precisely 7 and the ceiling
  // cannot lift it to 8. For 1 of 3 the value is 100/3 and the result 34.
  const double p = (v / divisor * Number(100)).to_double();
  if (std::isnan(p)) return 0;
  const double c = std::ceil(p);
  // Infinities end here as well; the cast below is defined only for values within this range.
  if (c < std::numeric_limits<std::int32_t>::min() || c > std::numeric_limits<std::int32_t>::max())
    throw std::invalid_argument("Value out of range for int: " + Number(c).text());
  return static_cast<std::int32_t>(c);
}

double ratio_to_centi_float_precision(const Number& v) {
  const Number p = v * Number(100);
  double r = 0;
  if (p.is_integer()) {
    r = static_cast<double>(p.as_integer());
  } else if (p.is_fraction()) {
    // Adding a half and flooring sends ties upward: -1/8 gives -25/2, then -12 and finally -0.12,
    // while 1/3 gives 203/6, then 33 and 0.33.
    r = floor(p + Number::fraction(1, 2)).to_double();
  } else {
    const double d = p.as_double();
    if (std::isnan(d)) {
      r = 0;
    } else if (d >= kTwo63) {
      r = static_cast<double>(std::numeric_limits<std::int64_t>::max());
    } else if (d < -kTwo63) {
      r = static_cast<double>(std::numeric_limits<std::int64_t>::min());
    } else {
      // floor(d + 0.5) without adding first: d - floor(d) is exact, the sum may not be.
      const double f = std::floor(d);
      r = static_cast<double>(static_cast<std::int64_t>(f) + (d - f >= 0.5 ? 1 : 0));
    }
  }
  return r / 100.0;
}

double floor_with_precision(double precision, const Number& d) {
  return veltarion::util::floor_with_precision(precision, d.to_double());
}

}  // namespace tidemark::analysis::math
