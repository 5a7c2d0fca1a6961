// The review between two code states and the sharing of a finding's points over its details.
#include "hotspots_lumora/recommendations/brivance/brivance_review.hpp"

#include <gtest/gtest.h>

#include "hotspots_lumora/recommendations/brivance/penalty_point_details.hpp"
#include "hotspots_lumora/recommendations/brivance/penalty_types.hpp"

namespace hotspots_lumora::recommendations::brivance {
namespace {

namespace pt = penalty_types;

// Both slots of FileRules get the same default thresholds, so any difference between the segments'
// points in these tests comes from how a segment is scored, not from its limits.
FileRules default_rules() { return {default_penalty_point_thresholds(), default_penalty_point_thresholds()}; }

// Fills the application segment only; the test segment keeps its default values, so a test that
// needs it sets those fields itself. A cohesion of nullopt stands for "not measured", which
// differs from a good value such as 1.
CodeProperties app_file(std::int64_t size, std::optional<std::int64_t> cohesion, std::int64_t clones = 0) {
  CodeProperties p;
  p.app_code.active_code_size = size;
  p.app_code.cohesion = cohesion;
  p.app_code.n_clones = clones;
  return p;
}

// Keeps the order of the findings, so comparing the result with a literal list checks the order
// and the number of findings as well as their categories and change types.
std::vector<std::pair<std::string, std::string>> kinds(const std::vector<DeltaFinding>& findings) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& f : findings) out.emplace_back(f.category, f.change_type);
  return out;
}

// A null old state means there is nothing to compare with. Old points are then missing (nullopt)
// rather than zero, and each penalty of the new state counts as introduced. Cohesion 5 costs 4
// points here.
TEST(BrivanceReview, NewCodeAloneIntroducesEveryPenalty) {
  const auto review = brivance_review(default_rules(), nullptr, app_file(600, 5, 7));
  EXPECT_TRUE(review.old_pp.empty());
  EXPECT_EQ(kinds(review.findings),
            (std::vector<std::pair<std::string, std::string>>{{std::string(pt::kLowCohesion), "introduced"},
                                                              {std::string(pt::kCodeDuplication), "introduced"}}));
  EXPECT_EQ(review.findings[0].old_pp, std::nullopt);
  EXPECT_EQ(review.findings[0].new_pp, 4.0);
}

// The change type follows the points and not the raw measures. Clones going from 13 to 5 take the
// points from 7 to 3, hence "improved", while equal cohesion points give "unchanged".
TEST(BrivanceReview, ChangeTypesPerRule) {
  const auto old_code = app_file(600, 5, 13);  // cohesion 4 points, clones 7 points
  const auto new_code = app_file(600, 5, 5);   // cohesion 4 points, clones 3 points
  const auto review = brivance_review(default_rules(), &old_code, new_code);
  EXPECT_EQ(kinds(review.findings),
            (std::vector<std::pair<std::string, std::string>>{{std::string(pt::kLowCohesion), "unchanged"},
                                                              {std::string(pt::kCodeDuplication), "improved"}}));
  // Cohesion 1 and zero clones cost no points, so both old penalties lose their counterpart in the
  // new state and turn into "fixed".
  const auto fixed = brivance_review(default_rules(), &old_code, app_file(600, 1));
  EXPECT_EQ(kinds(fixed.findings),
            (std::vector<std::pair<std::string, std::string>>{{std::string(pt::kLowCohesion), "fixed"},
                                                              {std::string(pt::kCodeDuplication), "fixed"}}));
}

// A weight of exactly 0.0 switches a rule off, while nullopt from the weight function expresses no
// opinion: Low Cohesion gets nullopt here and is still reported.
TEST(BrivanceReview, RulesSwitchedOffNowAreDroppedFromBothStates) {
  FileRules rules = default_rules();
  rules.app_code.penalty_weight_fn = [](std::string_view rule) -> std::optional<double> {
    if (rule == pt::kCodeDuplication) return 0.0;
    return std::nullopt;
  };
  const auto old_code = app_file(600, 5, 13);
  const auto review = brivance_review(rules, &old_code, app_file(600, 5, 13));
  // The rule must leave the old points as well as the new ones. If it left only the new ones, a
  // change of settings would show up as code that had been "fixed".
  EXPECT_EQ(review.disabled_rules, (std::vector<std::string>{std::string(pt::kCodeDuplication)}));
  ASSERT_EQ(review.findings.size(), 1u);
  EXPECT_EQ(review.findings[0].category, pt::kLowCohesion);
  for (const auto* list : {&review.old_pp, &review.new_pp})
    for (const auto& e : *list) EXPECT_NE(e.step, pt::kCodeDuplication);
}

// Cohesion is charged only from a certain code size, which lies between the 400 and 600 used here.
// Crossing that size must not look like a change in cohesion, so the override can leave the
// penalty out of either state before the two are compared.
TEST(BrivanceReview, CohesionBelowTheMeasuredSizeIsNeverCharged) {
  struct Case {
    const char* what;
    CodeProperties old_code, new_code;
    // The first flag drops the cohesion penalty from the old state, the second from the new one.
    // With {true, false} only the new penalty is left, which is why that case reports
    // "introduced".
    CohesionOverride expected;
    std::vector<std::pair<std::string, std::string>> findings;
  };
  const std::string low(pt::kLowCohesion);
  // Growing from 400 to 600 with cohesion 5 in both states reports nothing, as cohesion itself did
  // not move. Growing with cohesion 5 to 6 does report, since the code got worse as well as
  // larger. Shrinking to 400 must not earn a "fixed" for the size alone.
  const Case cases[] = {
      {"shrinks below", app_file(600, 5), app_file(400, 5), {true, true}, {}},
      {"grows above, same cohesion", app_file(400, 5), app_file(600, 5), {true, true}, {}},
      {"grows above, new cohesion", app_file(400, 5), app_file(600, 6), {true, false}, {{low, "introduced"}}},
      {"below in both", app_file(400, 5), app_file(300, 9), {true, true}, {}},
      {"large in both", app_file(600, 5), app_file(700, 2), {false, false}, {{low, "fixed"}}},
  };
  for (const auto& c : cases) {
    // The override is checked on its own and then through the whole review, so a failure shows
    // whether the decision or its use is at fault.
    EXPECT_EQ(adjusted_cohesion_for_delta(SegmentId::AppCode, default_rules(), &c.old_code, &c.new_code), c.expected)
        << c.what;
    EXPECT_EQ(kinds(brivance_review(default_rules(), &c.old_code, c.new_code).findings), c.findings) << c.what;
  }
}

// Findings and penalty lists use opposite segment orders: findings put application code first,
// new_pp puts test code first. Both segments report the same category, so position is the only
// thing that tells them apart here.
TEST(BrivanceReview, ApplicationFindingsComeFirstAndPenaltiesTestFirst) {
  CodeProperties old_code = app_file(100, std::nullopt, 5);
  old_code.test_code.active_code_size = 100;
  old_code.test_code.n_clones = 8;
  CodeProperties new_code = old_code;
  new_code.test_code.n_clones = 11;
  const auto review = brivance_review(default_rules(), &old_code, new_code);
  EXPECT_EQ(kinds(review.findings),
            (std::vector<std::pair<std::string, std::string>>{{std::string(pt::kCodeDuplication), "unchanged"},
                                                              {std::string(pt::kCodeDuplication), "degraded"}}));
  ASSERT_EQ(review.new_pp.size(), 2u);
  EXPECT_EQ(review.new_pp[0].penalties, 4.0);  // test segment: 11/3 rounds to 4
  // Application clones cost more than test clones: 5 give 3 points here, though 5/3 would round to
  // 2.
  EXPECT_EQ(review.new_pp[1].penalties, 3.0);
}

// An improvement's delta is old points minus new points, so it is positive: cohesion 5 - 4 = 1 and
// clones 7 - 5 = 2. Without an old state there is nothing to improve on and the list is empty.
TEST(BrivanceReview, Improvements) {
  const auto old_code = app_file(600, 10, 13);  // cohesion 5, clones 7
  const auto new_code = app_file(600, 3, 9);    // cohesion 4, clones 5
  const auto improved = brivance_improvements(default_rules(), &old_code, &new_code);
  ASSERT_EQ(improved.size(), 2u);
  EXPECT_EQ(improved[0].entry.step, pt::kLowCohesion);
  EXPECT_EQ(improved[0].delta, 1.0);
  EXPECT_EQ(improved[1].delta, 2.0);
  EXPECT_TRUE(brivance_improvements(default_rules(), nullptr, &new_code).empty());

  // Complex Method falls from 4 to 2 and is kept. Bumpy Road Ahead rises from 2 to 3 and Brain
  // Method is new, so neither counts. Large Method is gone from the new list, which is treated as
  // 0 points and gives a delta of 2.
  const PenaltyList old_pp{{"Complex Method", 4.0, false}, {"Large Method", 2.0, false}, {"Bumpy Road Ahead", 2.0, false}};
  const PenaltyList new_pp{{"Complex Method", 2.0, false}, {"Bumpy Road Ahead", 3.0, false}, {"Brain Method", 4.0, false}};
  DeltaFinding large{"Large Method", "fixed", std::nullopt, {}, 2.0, std::nullopt};
  // Function names come from details that got better. The location without a name is skipped, and
  // "g" is left out because its detail is degraded, leaving just "f".
  large.change_details = {
      {"d", "fixed", std::vector<Location>{{"f", 1, 2, {}, {}}, {std::nullopt, {}, {}, {}, {}}}, {}, {}, {}, {}},
      {"d", "degraded", std::vector<Location>{{"g", 1, 2, {}, {}}}, {}, {}, {}, {}}};
  const auto entries = detailed_improvement_scores(old_pp, new_pp, {large});
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].entry, (PenaltyEntry{"Complex Method", 2.0, false}));
  EXPECT_EQ(entries[0].delta, 2.0);
  EXPECT_EQ(entries[1].entry, (PenaltyEntry{"Large Method", 0.0, false}));
  EXPECT_EQ(entries[1].delta, 2.0);
  EXPECT_EQ(entries[1].functions, (std::vector<std::string>{"f"}));
}

// Takes value and earlier value as optionals, since a detail without numbers is shared out
// differently from one whose value is 0.
ChangeDetail detail(std::string change_type, std::optional<Number> value, std::optional<Number> before) {
  ChangeDetail d;
  d.description = "d";
  d.change_type = std::move(change_type);
  d.value = value;
  d.value_before = before;
  return d;
}

DeltaFinding finding(std::string change_type, std::optional<double> old_pp, std::optional<double> new_pp,
                     std::vector<ChangeDetail> details) {
  return DeltaFinding{"Complex Method", std::move(change_type), std::nullopt, std::move(details), old_pp, new_pp};
}

// New points are split in proportion to the values: 6 points over 3 + 1 + 2 give 3, 1 and 2. The
// change of 6 - 2 = 4 goes only to details with the finding's own change type, in proportion to
// their movement: 2 and 0 give 4 and 0, and the improved detail gets none.
TEST(PenaltyPointDetails, SharesByValueAndByChange) {
  auto shared = add_pp_details_to(finding("degraded", 2.0, 6.0,
                                          {detail("degraded", 3, 1), detail("degraded", 1, 1), detail("improved", 2, 5)}));
  const auto& d = shared.change_details;
  EXPECT_EQ(d[0].new_pp, 3.0);
  EXPECT_EQ(d[1].new_pp, 1.0);
  EXPECT_EQ(d[2].new_pp, 2.0);
  EXPECT_EQ(d[0].delta_pp, 4.0);
  EXPECT_EQ(d[1].delta_pp, 0.0);
  EXPECT_EQ(d[2].delta_pp, std::nullopt);

  // A detail without values takes an equal share, 4 points over two details = 2. The other holds
  // all of the measured movement and takes the full 4, so the shares need not add up to the
  // finding's change.
  auto unvalued = add_pp_details_to(
      finding("degraded", 2.0, 6.0, {detail("degraded", std::nullopt, std::nullopt), detail("degraded", 4, 2)}));
  EXPECT_EQ(unvalued.change_details[0].delta_pp, 2.0);
  EXPECT_EQ(unvalued.change_details[1].delta_pp, 4.0);

  // Movements of +3 and -3 add up to 0 and cannot serve as a divisor, so the change of 2 is split
  // equally.
  auto cancelling = add_pp_details_to(finding("degraded", 1.0, 3.0, {detail("degraded", 5, 2), detail("degraded", 2, 5)}));
  EXPECT_EQ(cancelling.change_details[0].delta_pp, 1.0);
  EXPECT_EQ(cancelling.change_details[1].delta_pp, 1.0);

  auto improving = add_pp_details_to(finding("improved", 3.0, 1.0, {detail("improved", 3, 5)}));
  EXPECT_EQ(improving.change_details[0].delta_pp, -2.0);
}

TEST(PenaltyPointDetails, EdgeCases) {
  // Missing new points count as 0 for the change, 0 - 3 = -3, yet the detail's own new points stay
  // missing.
  auto fixed = add_pp_details_to(finding("fixed", 3.0, std::nullopt, {detail("fixed", 0, 3)}));
  EXPECT_EQ(fixed.change_details[0].new_pp, std::nullopt);
  EXPECT_EQ(fixed.change_details[0].delta_pp, -3.0);

  // With points missing on both sides the change is 0.0 and not nullopt, because the detail's type
  // still matches the finding's.
  auto no_points = add_pp_details_to(finding("degraded", std::nullopt, std::nullopt, {detail("degraded", 2, 1)}));
  EXPECT_EQ(no_points.change_details[0].delta_pp, 0.0);

  // The types differ here, so the detail gets no delta, but it still receives its share of the
  // current points.
  auto unchanged = add_pp_details_to(finding("unchanged", 2.0, 2.0, {detail("degraded", 2, 1)}));
  EXPECT_EQ(unchanged.change_details[0].delta_pp, std::nullopt);
  EXPECT_EQ(unchanged.change_details[0].new_pp, 2.0);

  // A value of 0 beside a 2 earns 0/2 of the 4 points: a real 0.0, not a missing share.
  auto zero_value = add_pp_details_to(finding("degraded", 0.0, 4.0, {detail("degraded", 0, 0), detail("degraded", 2, 0)}));
  EXPECT_EQ(zero_value.change_details[0].new_pp, 0.0);

  // Rounded down to two decimals, towards negative infinity.
  auto thirds = add_pp_details_to(finding("degraded", 0.0, 1.0,
                                          {detail("degraded", 1, 0), detail("degraded", 1, 0), detail("degraded", 1, 0)}));
  EXPECT_EQ(thirds.change_details[0].new_pp, 0.33);
  auto negative = add_pp_details_to(finding("improved", 1.0, 0.0,
                                            {detail("improved", 0, 1), detail("improved", 0, 1), detail("improved", 0, 1)}));
  // The share is -1/3; cutting off the digits would give -0.33, rounding down gives -0.34.
  EXPECT_EQ(negative.change_details[0].delta_pp, -0.34);
  auto exact = add_pp_details_to(finding("degraded", 0.0, 6.0,
                                         {detail("degraded", 1, 0), detail("degraded", 1, 0), detail("degraded", 1, 0)}));
  // An even split, 6/3, must come out as 2.0 and not slip to 1.99 through the rounding down.
  EXPECT_EQ(exact.change_details[0].new_pp, 2.0);

  EXPECT_TRUE(add_pp_details_to(finding("degraded", 1.0, 2.0, {})).change_details.empty());
}

}  // namespace
}  // namespace hotspots_lumora::recommendations::brivance
