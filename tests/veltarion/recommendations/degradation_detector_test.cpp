/*
 * Checks how a current health score is compared with an earlier sample to decide whether a file
 * degrades, improves or shows a likely downward trend. A small builder makes the trend, and tables
 * of score pairs cover the limits. Results are optional: an empty one means the question does not
 * apply, which differs from false.
 */
#include "veltarion/recommendations/degradation_detector.hpp"

#include <gtest/gtest.h>

namespace veltarion::recommendations {
namespace {

// An empty month leaves the sample map empty, which stands for a trend with no earlier score.
HealthTrend trend(Number now, std::optional<Number> month) {
  HealthTrend t{now, {}};
  if (month) t.samples.emplace("month", *month);
  return t;
}

TEST(DegradationDetector, AlertLevel) {
  // Without a configured level the alert level is 10, so scores under 10 are open to judgement.
  EXPECT_EQ(brivance_alert_level_from(Project{}), 10);
  EXPECT_EQ(brivance_alert_level_from(Project{Number(8.5)}), 8.5);
}

TEST(DegradationDetector, Degradations) {
  struct Case {
    std::optional<Number> alert;
    double now;
    double previous;
    std::optional<bool> degrades;
    std::optional<bool> likely;
  };
  // Below the alert level a drop of about 0.1 or a lower whole level degrades: 8.75 to 8.625 falls
  // 0.125, while 9.0 to 8.99 falls only 0.01 but moves from level 9 to 8. At or above the alert
  // level the answer is empty.
  const Case cases[] = {
      {std::nullopt, 9.33, 10.0, true, false},
      {Number(9), 9.33, 10.0, std::nullopt, false},
      {std::nullopt, 8.625, 8.75, true, false},
      {std::nullopt, 8.44, 8.54, false, true},  // the drop computes to 0.0999...
      {std::nullopt, 8.99, 9.0, true, false},   // a lower whole level
      {std::nullopt, 7.9, 8.0, true, false},
      {std::nullopt, 8.0, 8.0, false, false},
      {Number(8), 8.0, 9.5, std::nullopt, false},  // equal to the alert level: not below it
  };
  for (const auto& c : cases) {
    const auto t = trend(c.now, Number(c.previous));
    EXPECT_EQ(degrades_from(Project{c.alert}, "month", t), c.degrades) << c.now << " from " << c.previous;
    EXPECT_EQ(degrading_trend_detected_for("month", t), c.likely) << c.now << " from " << c.previous;
  }
}

TEST(DegradationDetector, Improvements) {
  struct Case {
    double now;
    double previous;
    bool improves;
  };
  // Binary rounding decides the near cases: 8.6 - 8.5 computes just under 0.1 and fails, 8.55 -
  // 8.45 just over and passes. Reaching a higher whole level is not enough, as 8.96 to 9.01 shows.
  const Case cases[] = {{8.625, 8.5, true}, {8.6, 8.5, false}, {8.55, 8.45, true}, {9.01, 8.96, false}, {8.0, 8.0, false}};
  for (const auto& c : cases)
    EXPECT_EQ(improves_from("month", trend(c.now, Number(c.previous))), c.improves) << c.now << " from " << c.previous;
}

TEST(DegradationDetector, MissingAndUnscoredSamples) {
  const auto none = trend(7.0, std::nullopt);
  EXPECT_EQ(degrades_from(Project{}, "month", none), std::nullopt);
  EXPECT_EQ(improves_from("month", none), std::nullopt);
  EXPECT_EQ(degrading_trend_detected_for("month", none), std::nullopt);
  // A floating 0.0 marks an unscored sample, while the integer 0 at the end of this test is a real
  // score that 7.0 improves on.
  const auto unscored = trend(7.0, Number(0.0));
  EXPECT_EQ(improves_from("month", unscored), std::nullopt);
  EXPECT_EQ(degrades_from(Project{}, "month", unscored), false);
  EXPECT_EQ(degrading_trend_detected_for("month", unscored), false);
  EXPECT_EQ(improves_from("month", trend(7.0, Number(0))), true);
}

}  // namespace
}  // namespace veltarion::recommendations
