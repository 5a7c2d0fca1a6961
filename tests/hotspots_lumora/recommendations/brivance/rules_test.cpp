// File-level rules: size, declarations, functions, cohesion, duplication, nesting,
// conditionals and arguments, with the worked numbers of their penalties.
#include "hotspots_lumora/recommendations/brivance/rules.hpp"

#include <gtest/gtest.h>

#include "hotspots_lumora/recommendations/brivance/size_detectors.hpp"

namespace hotspots_lumora::recommendations::brivance {
namespace {

using veltarion::util::Rational;

const Thresholds& defaults() { return default_penalty_point_thresholds(); }

// Twenty functions keep a segment clear of the check for few functions, which would otherwise
// silence some of the rules tested below.
Segment sized(std::int64_t active_code_size) {
  Segment s;
  s.active_code_size = active_code_size;
  s.n_functions = 20;
  return s;
}

// Six functions are few and seven are not, while a missing count is not treated as few. The
// argument check falls back to a minimum of 12 when its threshold is gone, and a missing count
// again gives false.
TEST(SizeDetectors, FewFunctionsAndFewArguments) {
  Segment s;
  EXPECT_FALSE(few_functions(defaults(), s));
  s.n_functions = 7;
  EXPECT_FALSE(few_functions(defaults(), s));
  s.n_functions = 6;
  EXPECT_TRUE(few_functions(defaults(), s));

  Thresholds without = defaults();
  without.erase(Th::minimum_fn_args_for_ratio_checks);
  EXPECT_TRUE(few_arguments(without, 11));
  EXPECT_FALSE(few_arguments(without, 12));
  EXPECT_FALSE(few_arguments(without, std::nullopt));
}

// The limits are strict, so 1000, 5000 and 10000 still belong to the class below. At most one of
// the three size classes holds for a file, whereas the growing check holds for anything above
// 1000. An unknown size matches no class.
TEST(FileSizeRules, SizeClassesExcludeEachOther) {
  struct Case {
    std::int64_t size;
    bool large, really_large, gigantic, growing;
  };
  const Case cases[] = {
      {1000, false, false, false, false}, {1001, true, false, false, true},
      {5000, true, false, false, true},   {5001, false, true, false, true},
      {10000, false, true, false, true},  {10001, false, false, true, true},
  };
  for (const auto& c : cases) {
    const auto s = sized(c.size);
    EXPECT_EQ(large_file(defaults(), s), c.large) << c.size;
    EXPECT_EQ(really_large_file(defaults(), s), c.really_large) << c.size;
    EXPECT_EQ(gigantic_file(defaults(), s), c.gigantic) << c.size;
    EXPECT_EQ(file_growing_too_large(defaults(), s), c.growing) << c.size;
  }
  EXPECT_FALSE(large_file(defaults(), Segment{}));
}

// One line over the limit already costs 6. Steps come at half thousands of excess: 2499 over is
// still 6, 2500 gives 7 and 3500 gives 8.
TEST(FileSizeRules, GiganticFilePenaltyGrowsWithTheExcess) {
  struct Case {
    std::int64_t size;
    std::int64_t points;
  };
  const Case cases[] = {{10001, 6}, {12499, 6}, {12500, 7}, {13499, 7}, {13500, 8}};
  for (const auto& c : cases)
    EXPECT_EQ(*penalties_for_exceeds_code_size(10000, sized(c.size)), c.points) << c.size;
}

TEST(FileSizeRules, DataDeclarationsAndModuleFunctions) {
  auto s = sized(800);
  EXPECT_EQ(lines_of_data_declarations_in(s), 0);
  EXPECT_FALSE(excess_data_declarations(defaults(), s));
  s.lines_in_file = 2301;
  // Declarations are the lines of the file that are not active code: 2301 - 800 = 1501, one above
  // the limit. Without a line count, as at the start, the result is 0.
  EXPECT_EQ(lines_of_data_declarations_in(s), 1501);
  EXPECT_TRUE(excess_data_declarations(defaults(), s));
  s.lines_in_file = 2300;
  EXPECT_FALSE(excess_data_declarations(defaults(), s));
  Thresholds off = defaults();
  // The switch overrides the count; 9000 - 800 lines would otherwise be far over the limit.
  off.set(Th::enable_large_data_declarations, false);
  s.lines_in_file = 9000;
  EXPECT_FALSE(excess_data_declarations(off, s));

  // Having too many functions does not depend on size, but the combined rule also wants a large
  // file, so it starts at 1001 lines.
  auto many = sized(1000);
  many.n_functions = 76;
  EXPECT_TRUE(too_many_functions(defaults(), many));
  EXPECT_FALSE(many_functions_in_large_module(defaults(), many));
  many.active_code_size = 1001;
  EXPECT_TRUE(many_functions_in_large_module(defaults(), many));

  // A size of zero means no code, while an unknown size says nothing and must not be reported as
  // empty.
  EXPECT_TRUE(module_without_any_code(sized(0)));
  EXPECT_FALSE(module_without_any_code(Segment{}));
}

TEST(CohesionRules, EligibilityThresholdAndPoints) {
  // Cohesion needs more than 500 lines and a suitable kind of file; no size makes a text file
  // eligible.
  EXPECT_FALSE(should_calculate_cohesion(defaults(), 500, "src/A.java"));
  EXPECT_TRUE(should_calculate_cohesion(defaults(), 501, "src/A.java"));
  EXPECT_FALSE(should_calculate_cohesion(defaults(), 50000, "notes.txt"));

  struct Case {
    std::int64_t cohesion;
    bool low;
    std::int64_t points;
  };
  // Points do not depend on the detector: a value of 2 is not low cohesion, yet it still yields 2
  // points. Callers therefore have to ask the detector first. The cost rises at 3, 10 and 15.
  const Case cases[] = {{2, false, 2}, {3, true, 4}, {9, true, 4}, {10, true, 5}, {14, true, 5}, {15, true, 7}};
  for (const auto& c : cases) {
    Segment s;
    s.cohesion = c.cohesion;
    EXPECT_EQ(low_cohesion(defaults(), s), c.low) << c.cohesion;
    EXPECT_EQ(*penalties_for_low_cohesion(s), c.points) << c.cohesion;
  }
  EXPECT_FALSE(low_cohesion(defaults(), Segment{}));
}

TEST(DuplicationRules, ClonesAndRatio) {
  auto s = sized(300);
  s.n_clones = 4;
  s.clone_ratio = 0.2;
  EXPECT_FALSE(some_code_clones(defaults(), s));
  EXPECT_TRUE(high_degree_of_duplication(defaults(), s));
  s.n_clones = 5;
  EXPECT_TRUE(some_code_clones(defaults(), s));
  EXPECT_FALSE(high_degree_of_duplication(defaults(), s));
  s.n_clones = 0;
  s.n_functions = 3;
  EXPECT_FALSE(high_degree_of_duplication(defaults(), s));

  struct Case {
    SegmentId id;
    std::int64_t clones;
    std::int64_t points;
  };
  // Test code is charged less: 5 clones cost 2 there and 3 in application code. Further clones
  // stop adding points at 5 and 7 respectively.
  const Case cases[] = {{SegmentId::AppCode, 5, 3},  {SegmentId::AppCode, 13, 7}, {SegmentId::AppCode, 15, 7},
                        {SegmentId::TestCode, 5, 2}, {SegmentId::TestCode, 16, 5}, {SegmentId::TestCode, 17, 5}};
  for (const auto& c : cases) {
    Segment clones;
    clones.n_clones = c.clones;
    EXPECT_EQ(*penalties_for_code_clones(c.id, clones), c.points) << c.clones;
  }
}

// The greatest depth is passed separately from the list, so a segment can have a depth without any
// function worth listing.
Nested named_depths(std::vector<std::int64_t> depths, std::int64_t max_depth) {
  Nested n;
  n.contains_named_nested_functions = true;
  n.max_nested_complexity_depth = max_depth;
  for (auto d : depths) n.nested_complexity_of_interest.push_back({"f" + std::to_string(d), 1, 2, d});
  return n;
}

TEST(NestingRules, FunctionAndGlobalNesting) {
  Segment s;
  s.nested = named_depths({5, 7}, 7);
  EXPECT_TRUE(nested_logic(defaults(), s));
  // Depths 5 and 7 cost 4 points together; the single function at depth 4 further down costs 2.
  EXPECT_EQ(*nested_logic_penalties_for(defaults(), s), 4);
  // Older results hold the bare depths; they score the same.
  Segment legacy;
  legacy.nested = Nested{};
  legacy.nested->max_nested_complexity_depth = 7;
  legacy.nested->nested_complexity_of_interest = {{std::nullopt, std::nullopt, std::nullopt, 5},
                                                  {std::nullopt, std::nullopt, std::nullopt, 7}};
  EXPECT_EQ(*nested_logic_penalties_for(defaults(), legacy), 4);

  s.nested = named_depths({4}, 4);
  EXPECT_TRUE(nested_logic(defaults(), s));
  EXPECT_EQ(*nested_logic_penalties_for(defaults(), s), 2);
  s.nested = named_depths({}, 3);
  EXPECT_FALSE(nested_logic(defaults(), s));

  // The function depth is still 3 here, too shallow for the function rule, which leaves room for
  // the global one. Its points equal the global depth in this case.
  s.nested->max_nested_in_global_scope = 6;
  EXPECT_TRUE(deep_global_nested_logic(defaults(), s));
  EXPECT_EQ(*deep_global_nesting_penalties_for(s), 6);
  s.nested->max_nested_complexity_depth = 5;  // function nesting wins
  EXPECT_FALSE(deep_global_nested_logic(defaults(), s));
}

TEST(ConditionalRules, OverallAndGlobalConditionals) {
  auto s = sized(300);
  struct Case {
    std::int64_t cc_mean;
    std::int64_t points;
  };
  // The points agree with the mean divided by 5 and rounded, with a minimum of 2: 14 / 5 = 2.8
  // gives 3, and a mean of 5 gives 2 instead of 1.
  for (const auto& c : std::vector<Case>{{10, 2}, {14, 3}, {20, 4}, {5, 2}}) {
    s.cc_mean = c.cc_mean;
    EXPECT_TRUE(many_conditionals(defaults(), s));
    EXPECT_EQ(*many_conditionals_penalties_for(defaults(), s), c.points) << c.cc_mean;
  }
  // This low mean also stays in place for the global cases below, which would not fire if function
  // conditionals did.
  s.cc_mean = 4;
  EXPECT_FALSE(many_conditionals(defaults(), s));

  struct Global {
    std::int64_t main_body_cc;
    std::int64_t points;
  };
  // A tenth of the complexity is rounded with halves going up, then reduced by one: 14 gives 1 - 1
  // = 0, 15 gives 2 - 1 = 1 and 44 gives 4 - 1 = 3.
  for (const auto& g : std::vector<Global>{{11, 0}, {14, 0}, {15, 1}, {24, 1}, {25, 2}, {44, 3}}) {
    s.main_body_cc = g.main_body_cc;
    EXPECT_TRUE(many_global_conditionals(defaults(), s));
    EXPECT_EQ(*many_global_conditionals_penalties_for(s), g.points) << g.main_body_cc;
  }
  // A repository threshold below 4 lets a tiny global scope reach the rule: never negative points.
  Thresholds low = defaults();
  low.set(Th::main_body_cc, Number(1));
  s.main_body_cc = 2;
  EXPECT_TRUE(many_global_conditionals(low, s));
  // 2 / 10 rounds to 0, and less one that would be -1, so the result is held at 0.
  EXPECT_EQ(*many_global_conditionals_penalties_for(s), 0);
  // Function conditionals win over global ones.
  s.cc_mean = 9;
  s.main_body_cc = 40;
  EXPECT_FALSE(many_global_conditionals(defaults(), s));
}

// The detector still answers true, since 3 is above 0. It is the missing points that keep the rule
// quiet, because the mean is divided by this threshold.
TEST(ConditionalRules, ZeroCcMeanThresholdDoesNotFire) {
  Thresholds zero = defaults();
  zero.set(Th::cc_mean, Number(0));
  auto s = sized(300);
  s.cc_mean = 3;
  EXPECT_TRUE(many_conditionals(zero, s));
  EXPECT_EQ(many_conditionals_penalties_for(zero, s), std::nullopt);
}

// The median must exceed 50, and fractions count, so 50.5 is enough. With six functions the median
// is not judged at all.
TEST(FunctionSizeRule, MedianLength) {
  auto s = sized(300);
  s.median_fn_loc = Number(50);
  EXPECT_FALSE(large_functions_in_general(defaults(), s));
  s.median_fn_loc = Number(50.5);
  EXPECT_TRUE(large_functions_in_general(defaults(), s));
  s.n_functions = 6;
  EXPECT_FALSE(large_functions_in_general(defaults(), s));
}

// An argument count of zero must not divide: the 3 primitives then give a ratio of 3.0 as a
// double, while regular counts such as 11 of 30 stay an exact fraction. Missing counts give a
// ratio of 0.
TEST(ArgumentRules, RatiosAndGuards) {
  FnArgs empty;
  EXPECT_EQ(primitive_args_ratio_from(empty), 0);
  FnArgs zero_args;
  zero_args.n_args = 0;
  zero_args.n_primitives = 3;
  EXPECT_TRUE(primitive_args_ratio_from(zero_args).is_double());
  EXPECT_EQ(primitive_args_ratio_from(zero_args), 3.0);
  EXPECT_EQ(string_arguments_ratio_in(Segment{}), 0.0);

  auto s = sized(300);
  s.fn_args = FnArgs{};
  s.fn_args->n_args = 30;
  s.fn_args->n_primitives = 11;
  s.fn_args->n_string_args = 12;
  s.fn_args->mean_args = Number(4.5);
  EXPECT_EQ(primitive_args_ratio_from(*s.fn_args), Number(Rational(11, 30)));
  EXPECT_TRUE(primitive_obsession(defaults(), s));
  EXPECT_TRUE(string_heavy_arguments(defaults(), s));
  EXPECT_TRUE(missing_fn_arg_abstraction(defaults(), s));
  s.fn_args->n_primitives = 10;  // a high share is not enough without many primitives
  s.fn_args->n_args = 11;
  EXPECT_FALSE(primitive_obsession(defaults(), s));
  EXPECT_FALSE(string_heavy_arguments(defaults(), s));  // 11 arguments are too few
  s.fn_args->n_args.reset();
  EXPECT_FALSE(string_heavy_arguments(defaults(), s));

  // The lists of functions and constructors are still empty here, and this rule reads those lists,
  // not the average of 4.5.
  EXPECT_FALSE(any_excess_arguments(defaults(), s));
  // Excess arguments and constructor injection fire even in a file with one function. The rule on
  // the average does not, although the mean is still 4.5.
  s.n_functions = 1;
  s.fn_args->fns_with_many_args.push_back({"f", 1, 9, std::nullopt, 5});
  s.fn_args->ctors_with_many_args.push_back({"C", 1, 9, std::nullopt, 6});
  EXPECT_TRUE(any_excess_arguments(defaults(), s));
  EXPECT_TRUE(constructor_over_injection(defaults(), s));
  EXPECT_FALSE(missing_fn_arg_abstraction(defaults(), s));
}

// The values are far over the default limits, so a false answer can come just from the empty
// threshold set. A missing threshold has to turn its rule off, not act as zero.
TEST(MissingThresholds, RulesWithoutTheirThresholdDoNotFire) {
  auto s = sized(20000);
  s.cohesion = 20;
  s.n_clones = 40;
  s.cc_mean = 30;
  const Thresholds none;
  EXPECT_FALSE(gigantic_file(none, s));
  EXPECT_FALSE(low_cohesion(none, s));
  EXPECT_FALSE(some_code_clones(none, s));
  EXPECT_FALSE(many_conditionals(none, s));
}

}  // namespace
}  // namespace hotspots_lumora::recommendations::brivance
