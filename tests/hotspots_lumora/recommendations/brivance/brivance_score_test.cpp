/*
 * Pins the curve that turns penalty points into a score, and the lookup that turns a file name
 * into a model version. Zero points score 10, and more points bring the score down towards a floor
 * of 1. The curve is checked at exact values, for exact fractions, at its limits and for never
 * rising. The version tests are independent of it and use only the file's extension.
 */
#include "hotspots_lumora/recommendations/brivance/brivance_score.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "hotspots_lumora/recommendations/brivance/brivance_version.hpp"

namespace hotspots_lumora::recommendations::brivance {
namespace {

using veltarion::util::Number;
using veltarion::util::Rational;

// Compared with EXPECT_EQ on purpose: a reordered formula that differs in the last bit fails. At
// 1104 points the score is still one step above 1.0, at 1105 it is 1.0. Negative points are not
// clamped and score above 10.
TEST(BrivanceScore, PenaltyPointsGiveTheCalibratedScoresToTheLastDigit) {
  struct Case {
    double pp;
    double score;
  };
  const Case cases[] = {
      {0, 10.0},
      {1, 9.6882083290695},
      {5, 8.545379580978913},
      {10, 7.325861446783724},
      {23, 5.0},
      {50, 2.5439326079556777},
      {100, 1.2648586553232022},
      {200, 1.007794456366624},
      {1104, 1.0000000000000002},
      {1105, 1.0},
      {5000, 1.0},
      {-1, 10.322980864649114},
      {-10, 13.804580163731385},
      {0.5, 9.842730062691357},
  };
  for (const auto& c : cases) EXPECT_EQ(to_brivance(c.pp), c.score) << "pp " << c.pp;
}

TEST(BrivanceScore, ExactFractionsScoreLikeTheirDoubles) {
  EXPECT_EQ(to_brivance(Number(Rational(1, 2))), to_brivance(0.5));
  EXPECT_EQ(to_brivance(Number(23)), 5.0);
}

TEST(BrivanceScore, LimitsAndMonotony) {
  EXPECT_EQ(to_brivance(std::numeric_limits<double>::infinity()), 1.0);
  // NaN passes through instead of turning into a plausible score.
  EXPECT_TRUE(std::isnan(to_brivance(std::nan(""))));
  double previous = to_brivance(0.0);
  // Steps of 0.25 are exact in binary, so no error builds up. The range runs past 1105, where the
  // score is flat, hence "not above" rather than "below".
  for (double pp = 0.25; pp < 1200; pp += 0.25) {
    const double score = to_brivance(pp);
    ASSERT_LE(score, previous) << pp;
    ASSERT_GE(score, 1.0) << pp;
    previous = score;
  }
}

TEST(BrivanceVersion, FileNamesGiveTheirModelVersion) {
  const BrivanceVersion major{};
  const auto pair = [](int minor) { return BrivanceVersion{kMajorVersion, minor}; };
  struct Case {
    const char* file;
    BrivanceVersion version;
  };
  // Case is ignored, as Main.PY shows. A name without a known extension gets the major version
  // with no minor, and the dot in a.b/README belongs to the directory, so it does not count.
  const Case cases[] = {
      {"core.clj", pair(9)},     {"src/app.py", pair(14)},  {"stubs/app.pyi", pair(14)},
      {"lib.rs", pair(19)},      {"Component.tsx", pair(25)}, {"main.cpp", pair(33)},
      {"util.hpp", pair(33)},    {"util.h", pair(31)},      {"x.c", pair(31)},
      {"Main.PY", pair(14)},     {"README", major},         {"notes.txt", major},
      {"Main.java", pair(9)},    {"model.emx", pair(6)},    {"Script.PS1", pair(14)},
      {"a.b/README", major},     {"x.js", pair(25)},        {"x.mjs", pair(25)},
      {"x.sj", pair(25)},        {"x.ts", pair(25)},        {"x.jsx", pair(25)},
      {"x.vue", pair(25)},       {"Prog.cs", pair(24)},     {"main.kt", pair(25)},
      {"x.rb", pair(29)},        {"x.php", pair(11)},        {"x.erl", pair(16)},
      {"x.dart", pair(13)},       {"x.vb", pair(10)},        {"x.go", pair(8)},
      {"lib/a.ex", pair(16)},    {"test/a_test.exs", pair(16)}, {"lib/A.pm", pair(10)},
      {"bin/tool.pl", pair(10)},  {"Loader.m", pair(24)},    {"Loader.mm", pair(24)},
      {"x.swift", pair(10)},      {"x.scala", pair(21)},     {"x.groovy", pair(11)},
      {"A.cls", pair(7)},        {"Account.trigger", pair(7)}, {"Account.tgr", pair(7)},
      {"lib/clock.tcl", pair(10)},
      {"source/main.brs", pair(3)}, {"source/main.bs", pair(3)},
  };
  for (const auto& c : cases) {
    const auto v = brivance_version_for(c.file);
    EXPECT_EQ(v, c.version) << c.file;
  }
  // The plain major version is not the pair (6, 0).
  EXPECT_NE(major, pair(0));
}

}  // namespace
}  // namespace hotspots_lumora::recommendations::brivance
