// Change details of the rules that judge a whole segment by one number: sizes, counts,
// the code outside functions, cohesion and the large assertion blocks of test code.
#include <gtest/gtest.h>

#include "one_detail_cases.hpp"

#include "hotspots_lumora/recommendations/brivance/delta_describers/api.hpp"
#include "hotspots_lumora/recommendations/brivance/delta_describers/file_measures.hpp"
#include "hotspots_lumora/recommendations/brivance/delta_describers/large_assertion_blocks.hpp"
#include "hotspots_lumora/recommendations/brivance/penalty_types.hpp"

namespace hotspots_lumora::recommendations::brivance::delta_describers {
namespace {

namespace pt = penalty_types;

const Thresholds& ths() { return default_penalty_point_thresholds(); }

Segment sized(std::optional<std::int64_t> active_code_size) {
  Segment s;
  s.active_code_size = active_code_size;
  return s;
}

// A limit counts once the size is above it, and the highest limit passed is the threshold: 1000
// lines pass none, 1001 and 5000 pass 1000, 5001 passes 5000 and 10001 passes 10000.
TEST(SegmentMeasureDescribers, LinesOfCodeThresholdFollowsTheNewSizeBand) {
  const std::vector<std::pair<std::int64_t, std::optional<Number>>> cases{
      {1000, std::nullopt}, {1001, 1000}, {5000, 1000}, {5001, 5000}, {10000, 5000}, {10001, 10000}};
  for (const auto& [size, expected] : cases) {
    const Segment now = sized(size);
    EXPECT_EQ(loc_in_single_file_threshold(ths(), &now), expected) << size;
    // The general threshold lookup must agree with the direct call for each size, and it needs no
    // old revision.
    const DeltaContext c{&ths(), nullptr, &now, std::nullopt, 2.0};
    EXPECT_EQ(threshold(c, pt::kLocInSingleFile), expected) << size;
  }
  // A segment without a size and a missing segment both give no threshold.
  const Segment unsized;
  EXPECT_EQ(loc_in_single_file_threshold(ths(), &unsized), std::nullopt);
  EXPECT_EQ(loc_in_single_file_threshold(ths(), nullptr), std::nullopt);
}

// The last argument of each call is the change type of the whole rule, while the detail judges its
// own numbers: 1200 to 1300 lines is degraded even when the rule is unchanged. The two rows with
// kFixed keep that type, though their values are still over the limit.
TEST(SegmentMeasureDescribers, OneDetailWithItsOwnChangeType) {
  Segment functions_before = sized(100);
  functions_before.n_functions = 80;
  Segment functions_now = sized(100);
  functions_now.n_functions = 90;
  Segment nested_now;
  nested_now.nested = Nested{};
  nested_now.nested->max_nested_in_global_scope = 5;
  Segment global_cc;
  global_cc.main_body_cc = 12;
  // The introduced text names the 17 functions, so this segment needs a function count. The texts
  // that use cohesive_5 do without one.
  Segment cohesive_4;
  cohesive_4.cohesion = 4;
  cohesive_4.n_functions = 17;
  Segment cohesive_5;
  cohesive_5.cohesion = 5;
  // Both sizes lie between 1000 and 5000, so the limit named in the text is 1000 for either.
  const Segment loc_1200 = sized(1200);
  const Segment loc_1300 = sized(1300);
  // An empty segment serves two purposes: it has no global nesting, which makes a depth of 5
  // introduced, and it has no line counts, which the declarations rule reads as 0 lines.
  const Segment no_lines;

  const std::vector<OneDetailCase> cases{
      {"lines of code grow, rule unchanged", loc_in_single_file_changes(ths(), &loc_1200, &loc_1300, kUnchanged),
       kDegraded, "The lines of code increases from 1200 to 1300, improve brivance by reducing it to 1000", 1200, 1300},
      {"functions grow while the rule improved",
       functions_in_single_module_changes(ths(), &functions_before, &functions_now, kImproved), kDegraded,
       "The number of functions increases from 80 to 90, threshold = 75", 80, 90},
      {"no global nesting before, rule degraded",
       deep_global_nested_complexity_changes(ths(), &no_lines, &nested_now, kDegraded), kIntroduced,
       "There's global code outside of functions that has a nested complexity depth of 5, threshold = 4",
       std::nullopt, 5},
      {"global complexity stays", global_conditionals_changes(ths(), &global_cc, &global_cc, kUnchanged), kUnchanged,
       "There's global code outside of functions with a cyclomatic complexity of 12, threshold = 10", 12, 12},
      {"cohesion introduced", low_cohesion_changes(ths(), nullptr, &cohesive_4, kIntroduced), kIntroduced,
       "This module has at least 4 different responsibilities amongst its 17 functions, threshold = 3", std::nullopt,
       4},
      {"cohesion fixed while it stays 5", low_cohesion_changes(ths(), &cohesive_5, &cohesive_5, kFixed), kFixed,
       "The number of different responsibilities in this module is no longer above the threshold", 5, 5},
      {"cohesion improves", low_cohesion_changes(ths(), &cohesive_5, &cohesive_4, kImproved), kImproved,
       "The number of different responsibilities decreases from 5 to 4, threshold = 3", 5, 4},
      {"declarations without line counts are 0",
       declarations_in_single_file_changes(ths(), &no_lines, &no_lines, kDegraded), kUnchanged,
       "This module has 0 lines of data declarations, threshold = 1500", 0, 0},
      {"lines of code fixed", loc_in_single_file_changes(ths(), &loc_1300, &loc_1200, kFixed), kFixed,
       "The lines of code in this module is no longer above the threshold", 1300, 1200},
  };
  for (const auto& c : cases) expect_one_detail(c);
}

// The block count and the listed functions are independent, so a test can pair any count with any
// names. Functions follow each other in ranges of ten lines: the first covers 1-10, the second
// 11-20.
Segment with_large_blocks(std::optional<std::int64_t> n, std::vector<std::string> fns = {}) {
  Segment s;
  s.assertions = Assertions{};
  s.assertions->n_large_assertion_blocks = n;
  s.assertions->fns_with_large_assertion_blocks.emplace();
  std::int64_t line = 1;
  // Taken by non-const reference so that the names can be moved out of the by-value parameter.
  for (auto& f : fns) {
    s.assertions->fns_with_large_assertion_blocks->push_back({std::move(f), line, line + 9, {5}});
    line += 10;
  }
  return s;
}

// The type given by the reviewer matters when the old count is under the limit of 4: 3 to 6 reads
// as an increase under kDegraded, while 2 to 5 under kIntroduced describes only the new count. For
// an unchanged rule the counts decide, so 6 to 5 is improved. Without an old count the detail is
// introduced, even under kDegraded.
TEST(SegmentMeasureDescribers, LargeAssertionBlocks) {
  struct Case {
    std::string_view reviewer;
    std::optional<std::int64_t> before;
    std::optional<std::int64_t> now;
    std::string_view type;
    std::string description;
  };
  const std::vector<Case> cases{
      {kDegraded, 3, 6, kDegraded, "The number of large assertion blocks increases from 3 to 6, threshold = 4"},
      {kUnchanged, 6, 5, kImproved, "The number of large assertion blocks decreases from 6 to 5, threshold = 4"},
      {kUnchanged, 5, 5, kUnchanged, "The test suite contains 5 assertion blocks with at least 4 assertions, threshold = 4"},
      {kIntroduced, 2, 5, kIntroduced,
       "The test suite contains 5 assertion blocks with at least 4 assertions, threshold = 4"},
      {kFixed, 5, 2, kFixed, "The test suite no longer contains large assertion blocks that exceed the threshold"},
      {kDegraded, std::nullopt, 5, kIntroduced,
       "The test suite contains 5 assertion blocks with at least 4 assertions, threshold = 4"},
  };
  for (const auto& c : cases) {
    const Segment before = with_large_blocks(c.before);
    // The names are the same in all rows, so the locations can be checked once for every change
    // type, fixed included.
    const Segment now = with_large_blocks(c.now, {"testA", "testB"});
    const auto d = large_assertion_blocks_changes(ths(), &before, &now, c.reviewer);
    ASSERT_EQ(d.size(), 1u) << c.description;
    EXPECT_EQ(d[0].change_type, c.type) << c.description;
    EXPECT_EQ(d[0].description, c.description);
    // A missing old count must stay empty and not turn into 0.
    EXPECT_EQ(d[0].value_before, c.before ? std::optional<Number>(*c.before) : std::nullopt) << c.description;
    EXPECT_EQ(d[0].value, Number(*c.now)) << c.description;
    ASSERT_EQ(d[0].locations->size(), 2u) << c.description;
    EXPECT_EQ(d[0].locations->at(1).function, "testB");
    EXPECT_EQ(d[0].locations->at(1).start_line, 11);
    EXPECT_FALSE(d[0].locations->at(1).start_line_before);
  }
  // The threshold reported for the rule is the limit on the number of blocks, not the 5 blocks
  // found.
  const Segment s = with_large_blocks(5);
  const DeltaContext c{&ths(), &s, &s, 1.0, 1.0};
  EXPECT_EQ(threshold(c, pt::kLargeAssertionBlocks), Number(4));
}

}  // namespace
}  // namespace hotspots_lumora::recommendations::brivance::delta_describers
