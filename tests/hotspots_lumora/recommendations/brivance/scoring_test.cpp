// Penalizers: weighing, which segment a rule runs on, and the merge of the two segments.
#include "hotspots_lumora/recommendations/brivance/scoring.hpp"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <sstream>

#include "hotspots_lumora/recommendations/brivance/brivance_score.hpp"
#include "hotspots_lumora/recommendations/brivance/penalty_types.hpp"

namespace hotspots_lumora::recommendations::brivance {
namespace {

namespace pt = penalty_types;

// Neither segment is given a weight function, so the built-in weights apply. Tests that need other
// settings change rules.app_code on their own copy, which leaves the test segment at its defaults.
FileRules default_rules() { return {default_penalty_point_thresholds(), default_penalty_point_thresholds()}; }

// A segment that gets exactly "Lines of Code in a Single File" (2 points) and
// "Overall Function Size" (2 points).
Segment large_segment() {
  Segment s;
  s.active_code_size = 1200;
  s.n_functions = 20;
  s.median_fn_loc = Number(60);
  return s;
}

// Returns a pointer into the caller's list, or null when the rule has no entry, so a test can tell
// a rule that did not fire from one listed with 0 points. The list must outlive the pointer.
const PenaltyEntry* entry(const PenaltyList& list, std::string_view rule) {
  for (const auto& e : list)
    if (e.step == rule) return &e;
  return nullptr;
}

TEST(Penalizers, TableShape) {
  // Rows and rules are counted apart because a rule may own several rows: 26 rows share 23 rule
  // names.
  EXPECT_EQ(penalizers().size(), 26u);
  const auto order = penalty_types_in_order();
  ASSERT_EQ(order.size(), 23u);
  EXPECT_EQ(order.front(), pt::kLocInSingleFile);
  EXPECT_EQ(order.back(), pt::kDuplicatedAssertionBlocks);
  // The order is the order of the rules' first rows.
  std::vector<std::string_view> first_rows;
  // Compares with the last collected name alone, so adjacent rows of one rule collapse into one. A
  // rule whose rows were split up would show up twice here and no longer match the order list.
  for (const auto& row : penalizers())
    if (first_rows.empty() || first_rows.back() != row.rule) first_rows.push_back(row.rule);
  EXPECT_EQ(first_rows, std::vector<std::string_view>(order.begin(), order.end()));
}

TEST(Penalizers, ApplicationFileWithoutTests) {
  CodeProperties props;
  props.app_code = large_segment();
  const auto merged = merged_penalties_for(default_rules(), props);
  // Stops the test before the optional is dereferenced below; an EXPECT would carry on into an
  // empty value.
  ASSERT_TRUE(merged);
  ASSERT_EQ(merged->detailed_penalties.size(), 2u);
  EXPECT_EQ(merged->detailed_penalties[0], (PenaltyEntry{std::string(pt::kLocInSingleFile), 2.0, false}));
  EXPECT_EQ(merged->detailed_penalties[1], (PenaltyEntry{std::string(pt::kOverallFunctionSize), 2.0, false}));
  EXPECT_EQ(merged->accumulated_penalty, 4.0);
}

TEST(Penalizers, GlobalRulesRunOnApplicationCodeOrOnAPureTestFile) {
  CodeProperties both;
  both.app_code = large_segment();
  both.test_code = large_segment();
  const auto seg = penalties_for(default_rules(), both);
  ASSERT_TRUE(seg.app_code && seg.test_code);
  // The file-length rule looks at the file as a whole, so with code in both segments it is charged
  // to the application side alone. The function-size rule fires in both.
  EXPECT_NE(entry(*seg.app_code, pt::kLocInSingleFile), nullptr);
  EXPECT_EQ(entry(*seg.test_code, pt::kLocInSingleFile), nullptr);
  EXPECT_NE(entry(*seg.test_code, pt::kOverallFunctionSize), nullptr);
  // "Overall Function Size" combines by maximum, not by sum.
  const auto merged = merge_penalties(seg);
  // Each segment has 2.0 points for this rule, and the merged entry must still say 2.0, not 4.0.
  EXPECT_EQ(entry(merged->detailed_penalties, pt::kOverallFunctionSize)->penalties, 2.0);

  CodeProperties pure_test;
  pure_test.app_code.active_code_size = 0;
  pure_test.test_code = large_segment();
  // With no application code, the file-level rule moves to the test segment. The total is then 2 +
  // 2 = 4, the same as for an application file of this size.
  const auto test_only = penalties_for(default_rules(), pure_test);
  EXPECT_FALSE(test_only.app_code);
  ASSERT_TRUE(test_only.test_code);
  EXPECT_EQ(entry(*test_only.test_code, pt::kLocInSingleFile)->penalties, 2.0);
  EXPECT_EQ(merge_penalties(test_only)->accumulated_penalty, 4.0);

  EXPECT_TRUE(use_penalizer(SegmentId::TestCode, pure_test, pt::kCodeComments));
  EXPECT_FALSE(use_penalizer(SegmentId::AppCode, pure_test, pt::kCodeComments));
  // Still true although this file has no application code: the predicate answers whether a rule
  // belongs to a segment. Leaving out a segment without code is up to penalties_for, as the absent
  // app_code above shows.
  EXPECT_TRUE(use_penalizer(SegmentId::AppCode, pure_test, pt::kComplexMethod));
}

TEST(Penalizers, FilesWithoutCodeAreNotScored) {
  CodeProperties empty;
  empty.app_code.active_code_size = 0;
  // No code in either segment gives nullopt rather than 0.0 points, since 0.0 would read as a
  // perfect file. Ten lines without findings, below, do give an engaged result with an empty list.
  EXPECT_EQ(merged_penalties_for(default_rules(), empty), std::nullopt);

  CodeProperties quiet;
  quiet.app_code.active_code_size = 10;
  const auto merged = merged_penalties_for(default_rules(), quiet);
  ASSERT_TRUE(merged);
  EXPECT_TRUE(merged->detailed_penalties.empty());
  EXPECT_EQ(merged->accumulated_penalty, 0.0);
}

TEST(Penalizers, WeightsScaleOrDisableRules) {
  struct Case {
    std::optional<double> weight;
    double points;
    bool disabled;
  };
  // The rule is worth 2 points unweighted: 0.5 gives 1.0, and nullopt falls back to the built-in
  // weight and keeps 2.0. A weight of 0.0 keeps the entry in the list but marks it disabled, while
  // 1e-9 is tiny yet not zero, so the rule stays enabled with 2e-9 points.
  const Case cases[] = {{0.5, 1.0, false}, {std::nullopt, 2.0, false}, {0.0, 0.0, true}, {1e-9, 2e-9, false}};
  for (const auto& c : cases) {
    FileRules rules = default_rules();
    // Returning nullopt for the other rules means "no opinion", so the function-size rule keeps
    // its 2 points whatever the case sets. That is the 2.0 added in the total below.
    rules.app_code.penalty_weight_fn = [w = c.weight](std::string_view rule) -> std::optional<double> {
      if (rule == pt::kLocInSingleFile) return w;
      return std::nullopt;
    };
    CodeProperties props;
    props.app_code = large_segment();
    const auto merged = merged_penalties_for(rules, props);
    const auto* loc = entry(merged->detailed_penalties, pt::kLocInSingleFile);
    ASSERT_NE(loc, nullptr);
    EXPECT_EQ(loc->penalties, c.points);
    EXPECT_EQ(loc->rule_disabled, c.disabled);
    EXPECT_EQ(merged->accumulated_penalty, c.points + 2.0);
  }
  // Without a weight function the built-in weight depends on the rule: this one is off by default,
  // the next one counts in full.
  EXPECT_EQ(weight_for(pt::kDeveloperCongestion, nullptr), 0.0);
  EXPECT_EQ(weight_for(pt::kPotentiallyLowCohesion, nullptr), 1.0);
}

TEST(Penalizers, MergeCombinesByMaximumOrSumInPenaltyTypeOrder) {
  SegmentPenalties seg;
  // Deliberately out of rule order, with rules found in one segment or in both, so the result
  // shows sorting, combining and passing through at once.
  seg.app_code = PenaltyList{{std::string(pt::kLargeAssertionBlocks), 1.0, false},
                             {std::string(pt::kComplexMethod), 3.0, false},
                             {std::string(pt::kPrimitiveObsession), 1.0, false}};
  seg.test_code = PenaltyList{{std::string(pt::kComplexMethod), 2.0, false},
                              {std::string(pt::kPrimitiveObsession), 1.0, true},
                              {std::string(pt::kStringHeavyFunctionArguments), 1.0, false},
                              {std::string(pt::kLowCohesion), 4.0, false}};
  const auto merged = merge_penalties(seg);
  ASSERT_TRUE(merged);
  std::vector<std::string> steps;
  for (const auto& e : merged->detailed_penalties) steps.push_back(e.step);
  EXPECT_EQ(steps, (std::vector<std::string>{std::string(pt::kLowCohesion), std::string(pt::kComplexMethod),
                                             std::string(pt::kPrimitiveObsession),
                                             std::string(pt::kStringHeavyFunctionArguments),
                                             std::string(pt::kLargeAssertionBlocks)}));
  // Complex Method is summed over the segments: 3 + 2 = 5.
  EXPECT_EQ(merged->detailed_penalties[1].penalties, 5.0);
  // Primitive Obsession takes the maximum: 1 and 1 stay 1. The entry ends up disabled although the
  // application side had it enabled.
  EXPECT_EQ(merged->detailed_penalties[2].penalties, 1.0);
  EXPECT_TRUE(merged->detailed_penalties[2].rule_disabled);
  EXPECT_EQ(merged->detailed_penalties[3].penalties, 1.0);
  // 4 + 5 + 1 + 1 + 1, added up after the segments are combined; adding the raw entries would give
  // 13.
  EXPECT_EQ(merged->accumulated_penalty, 12.0);
  EXPECT_EQ(merge_penalties(SegmentPenalties{}), std::nullopt);
}

TEST(Penalizers, ListOperations) {
  const PenaltyList list{{"Complex Method", 1.0, false}, {"Large Method", 2.0, true},
                         {"Complex Method", 2.5, true},  {"Not A Rule", 9.0, true}};
  const auto grouped = sum_penalties_for_same_category(list);
  ASSERT_EQ(grouped.size(), 3u);
  // The two Complex Method entries add up to 1.0 + 2.5 = 3.5. The flag is that of the first entry,
  // although the second one is disabled.
  EXPECT_EQ(grouped[0], (PenaltyEntry{"Complex Method", 3.5, false}));
  // Repeated names appear once and a name that is no known rule is dropped, whereas the grouping
  // above and the disabled list below keep "Not A Rule".
  EXPECT_EQ(steps_in({&list}), (std::vector<std::string>{"Complex Method", "Large Method"}));
  EXPECT_EQ(disabled_rules_in(list), (std::vector<std::string>{"Large Method", "Complex Method", "Not A Rule"}));
  const SegmentPenalties seg{list, PenaltyList{{"Large Method", 1.0, true}, {"Bumpy Road Ahead", 1.0, true}}};
  // Application rules come first, then new names from the test segment; Large Method is disabled
  // in both but listed once.
  EXPECT_EQ(disabled_rules_in(seg),
            (std::vector<std::string>{"Large Method", "Complex Method", "Not A Rule", "Bumpy Road Ahead"}));
  // The names given are the ones removed: both Complex Method entries go, and the rest keep their
  // order.
  const auto filtered = filter_penalties_matching({"Complex Method"}, list);
  ASSERT_EQ(filtered.size(), 2u);
  EXPECT_EQ(filtered[0].step, "Large Method");
}

TEST(Penalizers, GlobalConditionalsNeverRaiseTheScore) {
  FileRules rules = default_rules();
  // Lowers the limit to 1 so that a main body complexity of 3 triggers the rule. It is then listed
  // with 0 points, and an accumulated penalty of 0 still maps to the top score of 10.
  rules.app_code.set(Th::main_body_cc, Number(1));
  CodeProperties props;
  props.app_code.active_code_size = 40;
  props.app_code.main_body_cc = 3;
  const auto merged = merged_penalties_for(rules, props);
  ASSERT_TRUE(merged);
  ASSERT_EQ(merged->detailed_penalties.size(), 1u);
  EXPECT_EQ(merged->detailed_penalties[0].step, pt::kGlobalConditionals);
  EXPECT_EQ(merged->detailed_penalties[0].penalties, 0.0);
  EXPECT_EQ(to_brivance(merged->accumulated_penalty), 10.0);
}

TEST(Penalizers, AZeroDivisorLeavesItsRuleOut) {
  FileRules rules = default_rules();
  // A threshold of 0 would be divided by when weighing complex methods. That rule must then give
  // no entry, while the 5 clones still earn their 3 points, so one bad threshold does not cost the
  // file its score.
  rules.app_code.set(Th::dear_god_function_cc, Number(0));
  CodeProperties props;
  props.app_code.active_code_size = 100;
  props.app_code.complex_functions = {ComplexFunction{"f", 1, 90, 30}};
  props.app_code.n_clones = 5;
  const auto merged = merged_penalties_for(rules, props);
  ASSERT_TRUE(merged);
  EXPECT_EQ(entry(merged->detailed_penalties, pt::kComplexMethod), nullptr);
  EXPECT_NE(entry(merged->detailed_penalties, pt::kCodeDuplication), nullptr);
  EXPECT_EQ(merged->accumulated_penalty, 3.0);
}

TEST(Penalizers, LogsEachAppliedPenaltyAtDebugLevel) {
  std::ostringstream out;
  auto logger = std::make_shared<spdlog::logger>("scoring-test", std::make_shared<spdlog::sinks::ostream_sink_st>(out));
  // Prints the bare message, without time or level, so the output can be compared as text.
  logger->set_pattern("%v");
  // A new spdlog logger starts at info level and would drop these debug messages.
  logger->set_level(spdlog::level::debug);
  const auto previous = spdlog::default_logger();
  spdlog::set_default_logger(logger);
  FileRules rules = default_rules();
  rules.app_code.penalty_weight_fn = [](std::string_view) -> std::optional<double> { return 0.5; };
  CodeProperties props;
  props.app_code = large_segment();
  (void)merged_penalties_for(rules, props);
  // The sink refers to the local stream, so the global default must be put back before that stream
  // goes out of scope; later tests would otherwise log into a dead object.
  spdlog::set_default_logger(previous);
  EXPECT_EQ(out.str(),
            "Penalizing file because of: Lines of Code in a Single File with 1.0 points, weighted with factor = 0.5, "
            "unweighted penalty = 2.0\n"
            "Penalizing file because of: Overall Function Size with 1.0 points, weighted with factor = 0.5, "
            "unweighted penalty = 2.0\n");
}

TEST(Penalizers, ClonesAndAssertionsPerSegment) {
  CodeProperties props;
  props.app_code.active_code_size = 100;
  props.app_code.n_clones = 5;
  props.test_code.active_code_size = 100;
  props.test_code.n_clones = 5;
  props.test_code.n_functions = 10;
  props.test_code.assertions.emplace();
  props.test_code.assertions->n_large_assertion_blocks = 9;
  props.test_code.assertions->fns_with_duplicated_assertions = std::vector<FunctionEntry>(5);
  const auto seg = penalties_for(default_rules(), props);
  // Five clones cost 3 points in application code but 2 in test code. Duplication merges by
  // maximum, so the file pays 3, not 5.
  EXPECT_EQ(entry(*seg.app_code, pt::kCodeDuplication)->penalties, 3.0);
  EXPECT_EQ(entry(*seg.test_code, pt::kCodeDuplication)->penalties, 2.0);
  EXPECT_EQ(entry(*seg.test_code, pt::kLargeAssertionBlocks)->penalties, 5.0);  // 9/2 rounds up
  EXPECT_EQ(entry(*seg.test_code, pt::kDuplicatedAssertionBlocks)->penalties, 2.0);  // 4 duplicates / 2
  EXPECT_EQ(entry(merge_penalties(seg)->detailed_penalties, pt::kCodeDuplication)->penalties, 3.0);
}

}  // namespace
}  // namespace hotspots_lumora::recommendations::brivance
