// The delta of one rule: its change type from the penalty points, its describer's details
// and its threshold.
#include <gtest/gtest.h>

#include "hotspots_lumora/recommendations/brivance/brivance_review.hpp"
#include "hotspots_lumora/recommendations/brivance/delta_describers/api.hpp"
#include "hotspots_lumora/recommendations/brivance/penalty_types.hpp"
#include "hotspots_lumora/recommendations/brivance/scoring.hpp"

namespace hotspots_lumora::recommendations::brivance {
namespace {

namespace pt = penalty_types;

const Thresholds& ths() { return default_penalty_point_thresholds(); }

TEST(DeltaReviewer, ChangeTypeAndPointsOfTheFinding) {
  struct Case {
    std::optional<double> old_pp;
    std::optional<double> new_pp;
    std::string_view type;
  };
  const std::vector<Case> cases{{std::nullopt, 1.0, kIntroduced}, {2.0, std::nullopt, kFixed}, {0.0, 2.5, kDegraded},
                                {4.0, 4.0, kUnchanged},           {3.2, 1.1, kImproved}};
  // One empty segment serves both revisions, so nothing but the points can make the cases differ.
  const Segment s;
  for (const auto& c : cases) {
    const auto f = review_delta({&ths(), &s, &s, c.old_pp, c.new_pp}, pt::kLargeEmdeddedCodeBlock);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->category, pt::kLargeEmdeddedCodeBlock);
    EXPECT_EQ(f->change_type, c.type);
    EXPECT_EQ(f->old_pp, c.old_pp);
    EXPECT_EQ(f->new_pp, c.new_pp);
    // A rule without describer: neither details nor a threshold.
    EXPECT_TRUE(f->change_details.empty());
    EXPECT_FALSE(f->threshold);
  }
}

// Both revisions share the same segment, so cohesion stays at 5 and a comparison of values alone
// would say unchanged. The detail still reads fixed, because the type derived from the vanished
// points is handed on to the describer.
TEST(DeltaReviewer, TheDescriberGetsTheFindingsChangeType) {
  Segment s;
  s.cohesion = 5;
  s.n_functions = 9;
  const auto f = review_delta({&ths(), &s, &s, 4.0, std::nullopt}, pt::kLowCohesion);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->change_type, kFixed);
  ASSERT_EQ(f->change_details.size(), 1u);
  EXPECT_EQ(f->change_details[0].change_type, kFixed);
  EXPECT_EQ(f->threshold, Number(3));
}

// Details and threshold are independent of each other. Code duplication has details but no
// threshold, while a complex conditional on empty segments has a threshold of 2 but no details.
// The null segment before goes with the absent old points of an introduced rule.
TEST(DeltaReviewer, RulesWithoutThresholdsAndDescribersWithoutDetails) {
  Segment with_clones;
  with_clones.fns_with_duplicated_code = {{"a", 1, 5, std::nullopt}, {"b", 7, 9, std::nullopt}};
  with_clones.n_clones = 2;
  const auto clones = review_delta({&ths(), nullptr, &with_clones, std::nullopt, 2.0}, pt::kCodeDuplication);
  ASSERT_TRUE(clones);
  EXPECT_EQ(clones->change_details.size(), 1u);
  EXPECT_FALSE(clones->threshold);
  EXPECT_FALSE(review_delta({&ths(), nullptr, &with_clones, std::nullopt, 4.0}, pt::kBrainMethod)->threshold);

  const Segment empty;
  const auto conditional = review_delta({&ths(), &empty, &empty, 1.0, 1.0}, pt::kComplexConditional);
  ASSERT_TRUE(conditional);
  EXPECT_TRUE(conditional->change_details.empty());
  EXPECT_EQ(conditional->threshold, Number(2));
}

TEST(DeltaDescriberTable, EveryDescribedRuleIsAPenalizedRule) {
  const auto rules = penalty_types_in_order();
  std::size_t described = 0;
  // Counts the penalized rules that have a describer. A newly penalized rule needs a describer as
  // well, or the sum below no longer matches.
  for (auto rule : rules) described += delta_describers::has_change_details(rule) ? 1 : 0;
  // Of the penalized rules only "Large Embedded Code Block" has no describer.
  EXPECT_EQ(described + 1, rules.size());
  EXPECT_FALSE(delta_describers::has_change_details(pt::kLargeEmdeddedCodeBlock));
  const Segment s;
  const DeltaContext c{&ths(), &s, &s, 1.0, 1.0};
  EXPECT_TRUE(delta_describers::change_details(c, pt::kBrainClass, kUnchanged).empty());
  EXPECT_FALSE(delta_describers::threshold(c, pt::kBrainClass));
  // Empty thresholds make the lookup return nothing rather than throw, so a finding can be built
  // without a limit.
  const Thresholds none;
  EXPECT_FALSE(delta_describers::threshold({&none, &s, &s, 1.0, 1.0}, pt::kComplexMethod));
}

}  // namespace
}  // namespace hotspots_lumora::recommendations::brivance
