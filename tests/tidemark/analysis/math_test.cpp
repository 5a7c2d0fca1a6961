// Percentages, rounding, averages and the exact number rules of the analyses.
#include <gtest/gtest.h>

#include "support/error_text.hpp"

#include <cmath>
#include <limits>
#include <string>

#include "tidemark/analysis/math.hpp"

namespace tidemark::analysis::math {
namespace {

Number frac(std::int64_t n, std::int64_t d) { return Number::fraction(n, d); }

using vx_test::error_of;

TEST(Numbers, ExactArithmeticKeepsKindsAndFailsOutside64Bits) {
  const Number third = frac(1, 3);
  EXPECT_TRUE(third.is_fraction());
  EXPECT_EQ((third + frac(2, 3)).as_integer(), 1);  // a fraction that reduces to 1 is an integer
  EXPECT_EQ((Number(1) / Number(2)).text(), "1/2");
  EXPECT_EQ((Number(4) / Number(2)).as_integer(), 2);
  EXPECT_TRUE((Number(1) + 0.5).is_double());
  const Number max = std::numeric_limits<std::int64_t>::max();
  const Number min = std::numeric_limits<std::int64_t>::min();
  // Integer results outside 64 bits raise an error; they neither wrap nor turn into doubles or big
  // integers.
  EXPECT_EQ(error_of([&] { (void)(max + 1); }), "long overflow");
  EXPECT_EQ(error_of([&] { (void)(min - 1); }), "long overflow");
  EXPECT_EQ(error_of([&] { (void)(max * 2); }), "long overflow");
  // Exact division by zero raises, also when the zero is a reduced fraction. A double divisor
  // follows IEEE rules instead, so 1 / 0.0 is infinity.
  EXPECT_EQ(error_of([&] { (void)(Number(1) / Number(0)); }), "Divide by zero");
  EXPECT_EQ(error_of([&] { (void)(third / frac(0, 5)); }), "Divide by zero");
  EXPECT_TRUE(std::isinf((Number(1) / 0.0).as_double()));
  // Fractions have unbounded terms: a huge denominator stays exact.
  const Number tiny = Number(1) / max / max;
  // The denominator is close to 2^126, far past 64 bits; multiplying back must give exactly 1,
  // which a double could not promise.
  EXPECT_TRUE(tiny.is_fraction());
  EXPECT_EQ((tiny * max * max).as_integer(), 1);
  EXPECT_TRUE(Number(3) > frac(5, 2));
  EXPECT_TRUE(Number(80) <= 80.0);
  EXPECT_FALSE(Number(std::nan("")) == Number(std::nan("")));
}

TEST(Percentages, AsPercentageKeepsTheKind) {
  EXPECT_EQ(as_percentage(frac(1, 4)).as_integer(), 25);
  EXPECT_EQ(as_percentage(frac(1, 3)).text(), "100/3");
  EXPECT_EQ(as_percentage(0.5).as_double(), 50.0);
  // Integers are ratios too, so 7 means 700 percent and is not taken as a percentage already.
  EXPECT_EQ(as_percentage(7).as_integer(), 700);
  EXPECT_EQ(error_of([] { (void)as_percentage(std::numeric_limits<std::int64_t>::max() / 10); }), "long overflow");
}

TEST(Percentages, IntegerPercentageTruncatesTowardZero) {
  // Rounding down would give -26 and -34 for the negative cases; cutting off the fraction gives
  // -25 and -33. The exact 29/100 keeps its 29, where the double 0.29 loses one.
  struct Case {
    Number v;
    std::int32_t expected;
  } const cases[] = {
      {0.29, 28},  // 0.29 x 100 is 28.999999999999996
      {frac(29, 100), 29},
      {-0.257, -25},
      {frac(-1, 3), -33},
      {7, 700},
      {std::nan(""), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(as_integer_percentage(c.v), c.expected) << c.v.text();
  // 30'000'000 x 100 is 3 x 10^9, which fits 64 bits but not 32. The range is tested in two steps,
  // each with its own message: 1e300 already fails the 64-bit one, while 1e16 x 100 = 1e18 passes
  // it and fails the second.
  EXPECT_EQ(error_of([] { (void)as_integer_percentage(30'000'000); }), "integer overflow");
  EXPECT_EQ(error_of([] { (void)as_integer_percentage(1e300); }).rfind("Value out of range for long: ", 0), 0u);
  EXPECT_EQ(error_of([] { (void)as_integer_percentage(Number(std::numeric_limits<std::int64_t>::max()) / Number(3)); })
                .rfind("Value out of range for long: ", 0),
            0u);
  EXPECT_EQ(error_of([] { (void)as_integer_percentage(1e16); }), "integer overflow");
}

TEST(Percentages, PercentageOfTakesTheCeilingOverAtLeastOne) {
  // A total below 1 is raised to 1, so 5 of 0 is 500, and 1 of -4 or of 0.5 is 100. The ceiling
  // turns 33.3 into 34.
  struct Case {
    Number v, total;
    std::int32_t expected;
  } const cases[] = {
      {1, 3, 34}, {7, 100, 7}, {5, 0, 500}, {0, 0, 0}, {0.07, 1, 8},  // 0.07 x 100 is 7.000000000000001
      {1, -4, 100}, {1, 0.5, 100}, {1, 2, 50}, {std::nan(""), 3, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(percentage_of(c.v, c.total), c.expected) << c.v.text() << " of " << c.total.text();
  EXPECT_EQ(error_of([] { (void)percentage_of(1e10, 1); }).rfind("Value out of range for int: ", 0), 0u);
}

TEST(Rounding, CentiPrecisionRoundsHalfUp) {
  // Half up means towards positive infinity: 12.5 becomes 13, but -12.5 becomes -12. The exact
  // 57/200 is 28.5 hundredths and rounds up, whereas the double 0.285 falls just short. For the
  // value just under one half, simply adding 0.5 in doubles would reach 1.0.
  struct Case {
    Number v;
    double expected;
  } const cases[] = {
      {frac(1, 8), 0.13},  {frac(57, 200), 0.29}, {0.285, 0.28},  // 28.499999999999996
      {frac(-1, 8), -0.12}, {3, 3.0},              {0.49999999999999994 / 100, 0.0},
      {std::nan(""), 0.0},  {frac(2, 3), 0.67},    {frac(4, 9), 0.44},
  };
  for (const auto& c : cases) EXPECT_EQ(ratio_to_centi_float_precision(c.v), c.expected) << c.v.text();
  // Too large a value is clamped to the 64-bit maximum before the division by 100, and raises no
  // error.
  EXPECT_EQ(ratio_to_centi_float_precision(1e300), static_cast<double>(std::numeric_limits<std::int64_t>::max()) / 100.0);
}

TEST(Rounding, FloorWithPrecision) {
  EXPECT_EQ(floor_with_precision(2, 3.14159), 3.14);
  EXPECT_EQ(floor_with_precision(2, 0.29), 0.28);
  // -0.001 x 100 is -0.1, whose floor is -1, hence -0.01: negatives move away from zero.
  EXPECT_EQ(floor_with_precision(2, -0.001), -0.01);
  EXPECT_EQ(floor_with_precision(0, 2.7), 2.0);
  EXPECT_EQ(floor_with_precision(2, frac(1, 3)), 0.33);
}

TEST(Averages, EmptyInputsAndNumberRules) {
  EXPECT_EQ(error_of([] { (void)average({}); }), "Divide by zero");
  EXPECT_EQ(average({1, 2}).text(), "3/2");
  EXPECT_EQ(average({1.0, 2}).as_double(), 1.5);
  EXPECT_EQ(average({4}).as_integer(), 4);
  EXPECT_TRUE(std::isnan(average({std::nan(""), 1}).as_double()));
  EXPECT_FALSE(safe_average({}).has_value());
  EXPECT_FALSE(safe_average({std::nullopt, std::nullopt}).has_value());
  // Missing values don't count in the divisor: 3 over 2 values, not over 3.
  EXPECT_EQ(safe_average({1, std::nullopt, 2})->text(), "3/2");
}

}  // namespace
}  // namespace tidemark::analysis::math
