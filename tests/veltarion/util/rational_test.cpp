/*
 * Checks exact fractions and a number type that holds either such a fraction or a double.
 * Fractions must come out in lowest terms, and a zero denominator or a result that does not fit
 * must throw, not give a wrong value. A number stays exact until a double enters the calculation,
 * while comparing and rounding work across both kinds.
 */
#include "veltarion/util/rational.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace veltarion::util {
namespace {

TEST(Rational, NormalisesSignAndLowestTerms) {
  // Dividing 6/-4 by 2 gives 3/-2, and the sign then moves to the numerator.
  EXPECT_EQ(Rational(6, -4).to_string(), "-3/2");
  EXPECT_EQ(Rational(10, 5).to_string(), "2");
  EXPECT_TRUE(Rational(10, 5).is_integer());
  EXPECT_EQ(Rational(0, -7), Rational(0));
  EXPECT_THROW(Rational(1, 0), std::domain_error);
}

TEST(Rational, ArithmeticStaysExact) {
  EXPECT_EQ(Rational(27, 10) + Rational(27, 20), Rational(81, 20));
  EXPECT_EQ(Rational(1, 3) - Rational(1, 2), Rational(-1, 6));
  EXPECT_EQ(Rational(7, 10) * Rational(9, 1), Rational(63, 10));
  EXPECT_EQ(Rational(3) / Rational(-6), Rational(-1, 2));
  EXPECT_THROW(Rational(3) / Rational(0), std::domain_error);
}

TEST(Rational, FloorRoundsTowardsNegativeInfinity) {
  EXPECT_EQ(Rational(5, 2).floor(), 2);
  // Integer division in C++ would cut -2.5 to -2, so a negative fraction needs a step down. The
  // whole value -4/2 must not take that step.
  EXPECT_EQ(Rational(-5, 2).floor(), -3);
  EXPECT_EQ(Rational(-4, 2).floor(), -2);
}

TEST(Rational, OverflowIsReportedNotWrapped) {
  const Rational big(std::numeric_limits<std::int64_t>::max());
  EXPECT_THROW(big + Rational(1), std::overflow_error);
  EXPECT_THROW(big * Rational(2), std::overflow_error);
  // The minimum is refused although it fits 64 bits, since its negation does not. The next line
  // would land on that same value.
  EXPECT_THROW(Rational(std::numeric_limits<std::int64_t>::min()), std::overflow_error);
  EXPECT_THROW(-big - Rational(1), std::overflow_error);
  // The denominators share no factor, so the sum needs three times the maximum as its denominator.
  EXPECT_THROW(Rational(1, 3) + Rational(1, std::numeric_limits<std::int64_t>::max()), std::overflow_error);
  // Cross-cancelling keeps representable products representable.
  EXPECT_EQ(Rational(std::numeric_limits<std::int64_t>::max(), 3) * Rational(3, std::numeric_limits<std::int64_t>::max()),
            Rational(1));
}

TEST(Number, ExactUntilADoubleTakesPart) {
  const Number exact = Number(3) / Number(10) * Number(5);
  EXPECT_TRUE(exact.is_exact());
  EXPECT_EQ(exact.to_string(), "3/2");
  const Number mixed = Number(3) / Number(1.0);
  EXPECT_TRUE(mixed.is_double());
  EXPECT_EQ(mixed.to_string(), "3.0");
}

TEST(Number, TakesEveryIntegerType) {
  EXPECT_EQ(Number(5000000000LL), Number(std::int64_t{5000000000}));
  EXPECT_EQ(Number(std::size_t{7}), 7);
  EXPECT_THROW(Number(std::numeric_limits<std::uint64_t>::max()), std::overflow_error);
}

TEST(Number, ComparesNumericallyAcrossKinds) {
  EXPECT_TRUE(Number(5) == Number(5.0));
  EXPECT_FALSE(Number(5) < Number(5.0));
  EXPECT_FALSE(Number(5) > Number(5.0));
  EXPECT_TRUE(Number(Rational(1, 3)) < Number(0.34));
  // Unlike ==, identical also tells the two kinds apart.
  EXPECT_FALSE(Number(0).identical(Number(0.0)));
  // On a tie the second argument wins, so the kind of the result is the second one's.
  EXPECT_TRUE(max_of(Number(2), Number(2.0)).is_double());
}

TEST(Number, RoundHalfUp) {
  struct Case {
    Number x;
    std::int64_t expected;
  };
  // Ties go towards positive infinity, not away from zero: 5/2 gives 3, but -5/2 gives -2.
  const Case cases[] = {
      {Number(Rational(5, 2)), 3},  {Number(Rational(-5, 2)), -2}, {Number(Rational(7, 3)), 2},
      {Number(Rational(15, 2)), 8}, {Number(2.5), 3},               {Number(-2.5), -2},
      {Number(4), 4},               {Number(1.4999999), 1},
  };
  for (const auto& c : cases) EXPECT_EQ(round_half_up(c.x), c.expected) << c.x.to_string();
}

TEST(Number, DoubleTextIsShortestRoundTrip) {
  EXPECT_EQ(double_to_string(1.26), "1.26");
  EXPECT_EQ(double_to_string(2.0), "2.0");
  // This is the next double above 1, so fewer digits would read back as 1.
  EXPECT_EQ(double_to_string(1.0000000000000002), "1.0000000000000002");
  EXPECT_EQ(double_to_string(std::nan("")), "NaN");
}

}  // namespace
}  // namespace veltarion::util
