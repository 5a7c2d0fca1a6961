#include "veltarion/util/number.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace vu = veltarion::util;

TEST(FloorWithPrecision, NoCorrectionForBinaryRepresentation) {
  struct Case {
    double precision, d, expected;
  };
  for (const Case& c : {Case{2, 1.1, 1.1}, Case{2, 1.15, 1.14}, Case{2, 4.35, 4.34}, Case{2, -1.234, -1.24},
                        Case{0, 7.9, 7.0}, Case{-1, 123.0, 120.0}}) {
    EXPECT_DOUBLE_EQ(vu::floor_with_precision(c.precision, c.d), c.expected) << c.d;
  }
}

TEST(RoundWithPrecision, TiesGoUp) {
  EXPECT_DOUBLE_EQ(vu::round_with_precision(2, 2.675), 2.68);
  EXPECT_DOUBLE_EQ(vu::round_with_precision(0, -2.5), -2.0);
  EXPECT_DOUBLE_EQ(vu::round_with_precision(0, 2.5), 3.0);
  EXPECT_DOUBLE_EQ(vu::round_with_precision(0, 0.49999999999999994), 0.0);
  EXPECT_DOUBLE_EQ(vu::round_with_precision(2, std::nan("")), 0.0);
  EXPECT_DOUBLE_EQ(vu::round_with_precision(0, 1e300), 9.2233720368547758e18);
}

TEST(RoundBrivanceScores, FloorsAboveTheCutoffKeepsPrecisionBelow) {
  struct Case {
    double score, expected;
  };
  for (const Case& c : {Case{9.87654, 9.87}, Case{1.15, 1.14}, Case{4.35, 4.34}, Case{1.19999, 1.19},
                        Case{1.1, 1.1}, Case{1.0999, 1.0999}, Case{1.05, 1.05}, Case{10, 10.0}, Case{1.0, 1.0}}) {
    EXPECT_EQ(vu::round_brivance_scores(c.score), c.expected) << c.score;
  }
  EXPECT_EQ(vu::kHighPrecisionCutoff, 1.1);
}

TEST(FloorNumberWhenExists, NumbersAndNumericTexts) {
  using V = vu::NumberOrText;
  EXPECT_EQ(vu::floor_number_when_exists(std::nullopt), V(std::string("-")));
  EXPECT_EQ(vu::floor_number_when_exists(V(std::string("abc"))), V(std::string("-")));
  EXPECT_EQ(vu::floor_number_when_exists(V(std::string("3.14159"))), V(3.14));
  EXPECT_EQ(vu::floor_number_when_exists(V(std::string("3,5"))), V(std::string("-")));
  EXPECT_EQ(vu::floor_number_when_exists(V(2.999)), V(2.99));
}

TEST(AsInt, SignedThirtyTwoBitTexts) {
  EXPECT_EQ(vu::as_int("42"), 42);
  EXPECT_EQ(vu::as_int("-7"), -7);
  EXPECT_EQ(vu::as_int("+7"), 7);
  EXPECT_EQ(vu::as_int(std::int64_t{5'000'000'000}), 5'000'000'000);
  for (const char* bad : {"2147483648", "4.0", "", "+", "-", "+-5", " 5", "5x"}) {
    EXPECT_THROW(vu::as_int(std::string_view(bad)), std::invalid_argument) << bad;
  }
}

TEST(FormatDecimals, RoundsHalfUpOnTheShortestDecimalForm) {
  struct Case {
    double d;
    int decimals;
    const char* expected;
  };
  for (const Case& c : {Case{0.125, 2, "0.13"}, Case{2.675, 2, "2.68"}, Case{1.005, 2, "1.01"},
                        Case{0.5, 2, "0.50"}, Case{7.5, 2, "7.50"}, Case{8.7345, 2, "8.73"},
                        Case{9.995, 2, "10.00"}, Case{99.999, 2, "100.00"}, Case{0.0, 2, "0.00"},
                        Case{0.004, 2, "0.00"}, Case{0.005, 2, "0.01"}, Case{1e-7, 2, "0.00"},
                        Case{123456.0, 2, "123456.00"}, Case{1e21, 2, "1000000000000000000000.00"},
                        Case{-0.125, 2, "-0.13"}, Case{-0.001, 2, "-0.00"}, Case{2.5, 0, "3"},
                        Case{0.45, 1, "0.5"}, Case{10.0, 2, "10.00"}}) {
    EXPECT_EQ(vu::format_decimals(c.d, c.decimals), c.expected) << c.d;
  }
}

TEST(FormatDecimals, NonFiniteValuesAreNamed) {
  EXPECT_EQ(vu::format_decimals(std::nan(""), 2), "NaN");
  EXPECT_EQ(vu::format_decimals(INFINITY, 2), "Infinity");
  EXPECT_EQ(vu::format_decimals(-INFINITY, 2), "-Infinity");
}
