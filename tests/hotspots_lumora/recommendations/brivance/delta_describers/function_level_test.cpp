// Change details of the rules that judge single functions.
#include "hotspots_lumora/recommendations/brivance/delta_describers/function_level.hpp"

#include <gtest/gtest.h>

#include "hotspots_lumora/recommendations/brivance/delta_describers/api.hpp"
#include "hotspots_lumora/recommendations/brivance/penalty_types.hpp"

namespace hotspots_lumora::recommendations::brivance::delta_describers {
namespace {

namespace pt = penalty_types;

const Thresholds& ths() { return default_penalty_point_thresholds(); }

// Rows of complex_functions read name, start line, end line, complexity. Lengths go into the
// separate excess_long_functions list, so a test can make a function complex without stating its
// length.
Segment with_complex(std::vector<ComplexFunction> fns, std::vector<LongFunction> long_fns = {}) {
  Segment s;
  s.complex_functions = std::move(fns);
  s.excess_long_functions = std::move(long_fns);
  return s;
}

// The line range runs from 1 to loc, so the stated length and the range agree.
LongFunction long_fn(std::string name, std::int64_t loc) { return {std::move(name), loc, 1, loc, {}}; }

TEST(FunctionLevelDescribers, ComplexMethodThatGrowsInComplexity) {
  const Segment before = with_complex({{"parse", 10, 60, 12}});
  const Segment now = with_complex({{"parse", 12, 70, 15}});
  const auto d = complex_method_changes(ths(), &before, &now);
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].change_type, kDegraded);
  EXPECT_EQ(d[0].description, "parse increases in cyclomatic complexity from 12 to 15, threshold = 9");
  EXPECT_EQ(d[0].value, Number(15));
  EXPECT_EQ(d[0].value_before, Number(12));
  ASSERT_EQ(d[0].locations->size(), 1u);
  const Location& l = d[0].locations->at(0);
  EXPECT_EQ(l.function, "parse");
  EXPECT_EQ(l.start_line, 12);
  EXPECT_EQ(l.end_line, 70);
  EXPECT_EQ(l.start_line_before, 10);
  EXPECT_EQ(l.end_line_before, 60);
}

// Complexity stays at 12 in all four rows, so only the length can change the verdict. That needs a
// length in both revisions: 80 to 95 degrades, while a fall to 80 or a length on one side leaves
// the detail unchanged.
TEST(FunctionLevelDescribers, ComplexMethodThatOnlyGrowsLongerIsDegraded) {
  struct Case {
    const char* what;
    std::vector<LongFunction> long_before;
    std::vector<LongFunction> long_now;
    std::string_view type;
    std::string description;
  };
  const std::string unchanged = "parse has a cyclomatic complexity of 12, threshold = 9";
  const std::vector<Case> cases{
      {"grows from 80 to 95 lines",
       {long_fn("parse", 80)},
       {long_fn("parse", 95)},
       kDegraded,
       "parse already has high cyclomatic complexity, and now it increases in Lines of Code from 80 to 95"},
      {"shrinks from 95 to 80 lines", {long_fn("parse", 95)}, {long_fn("parse", 80)}, kUnchanged, unchanged},
      {"long now only", {}, {long_fn("parse", 95)}, kUnchanged, unchanged},
      {"long before only", {long_fn("parse", 95)}, {}, kUnchanged, unchanged},
  };
  for (const auto& c : cases) {
    // The line range grows from 10-90 to 10-105 in all rows, yet three of them stay unchanged: the
    // length comes from the long-function list, not from the range.
    const Segment before = with_complex({{"parse", 10, 90, 12}}, c.long_before);
    const Segment now = with_complex({{"parse", 10, 105, 12}}, c.long_now);
    const auto d = complex_method_changes(ths(), &before, &now);
    ASSERT_EQ(d.size(), 1u) << c.what;
    EXPECT_EQ(d[0].change_type, c.type) << c.what;
    EXPECT_EQ(d[0].description, c.description) << c.what;
    // The value stays the complexity even in the row whose text speaks of lines of code.
    EXPECT_EQ(d[0].value, Number(12)) << c.what;
    EXPECT_EQ(d[0].value_before, Number(12)) << c.what;
  }
}

TEST(FunctionLevelDescribers, ComplexMethodBelowTheThresholdNowIsFixed) {
  const Segment before = with_complex({{"parse", 10, 60, 12}});
  // An empty segment lists no offenders, and a function that has left the list counts as fixed.
  const Segment now;
  const auto d = complex_method_changes(ths(), &before, &now);
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].change_type, kFixed);
  EXPECT_EQ(d[0].description, "parse is no longer above the threshold for cyclomatic complexity");
  EXPECT_FALSE(d[0].value);
  EXPECT_EQ(d[0].value_before, Number(12));
  EXPECT_EQ(d[0].locations->at(0).start_line_before, 10);
  EXPECT_FALSE(d[0].locations->at(0).start_line);
  // No old revision at all: every offender is introduced.
  const auto introduced = complex_method_changes(ths(), nullptr, &before);
  ASSERT_EQ(introduced.size(), 1u);
  EXPECT_EQ(introduced[0].description, "parse has a cyclomatic complexity of 12, threshold = 9");
}

TEST(FunctionLevelDescribers, ValueRulesDescribeEachOffender) {
  Segment before;
  Segment now;
  // short is listed, but its 40 lines are under the threshold of 70. The describer has to drop it
  // for the check on exactly one detail to hold.
  now.excess_long_functions = {long_fn("render", 120), long_fn("short", 40)};
  now.bumps = Bumps{std::vector<BumpEntry>{{3, 20, "walk", 5, 50}}, std::nullopt, {}, {}, {}};
  now.nested = Nested{};
  // This flag makes the list below count. before has the same function at the same depth of 5
  // without the flag, so deep is introduced and not unchanged.
  now.nested->contains_named_nested_functions = true;
  now.nested->nested_complexity_of_interest = {{"deep", 1, 30, 5}};
  before.nested = Nested{};  // lacks the flag: its offenders do not count
  before.nested->nested_complexity_of_interest = {{"deep", 1, 30, 5}};
  before.fn_args = FnArgs{};
  before.fn_args->ctors_with_many_args = {{"Ctor", 1, 9, Number(7)}};
  // Constructors and other functions sit in separate lists that feed separate rules: Ctor goes
  // from 7 to 9 and degrades, while call is new with 6.
  now.fn_args = FnArgs{};
  now.fn_args->ctors_with_many_args = {{"Ctor", 1, 9, Number(9)}};
  now.fn_args->fns_with_many_args = {{"call", 11, 19, Number(6)}};

  struct Case {
    std::vector<ChangeDetail> details;
    std::string_view type;
    std::string description;
  };
  // The details are computed while the table is built, so both segments must be complete before
  // this point. The last two rows swap the revisions, which turns an introduced offender into a
  // fixed one.
  const std::vector<Case> cases{
      {large_method_changes(ths(), &before, &now), kIntroduced, "render has 120 lines, threshold = 70"},
      {bumpy_road_changes(ths(), &before, &now), kIntroduced,
       "walk has 3 blocks with nested conditional logic. Any nesting of 2 or deeper is considered. Threshold is 2 "
       "blocks per function"},
      {deep_nested_complexity_changes(ths(), &before, &now), kIntroduced,
       "deep has a nested complexity depth of 5, threshold = 4"},
      {ctor_over_injection_changes(ths(), &before, &now), kDegraded,
       "Ctor increases from 7 to 9 arguments, max arguments = 5"},
      {excess_function_arguments_changes(ths(), &before, &now), kIntroduced, "call has 6 arguments, max arguments = 4"},
      {bumpy_road_changes(ths(), &now, &before), kFixed,
       "walk is no longer above the threshold for logical blocks with deeply nested code"},
      {large_method_changes(ths(), &now, &before), kFixed, "render is no longer above the threshold for lines of code"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(c.details.size(), 1u) << c.description;
    EXPECT_EQ(c.details[0].change_type, c.type) << c.description;
    EXPECT_EQ(c.details[0].description, c.description);
  }
  EXPECT_EQ(cases[0].details[0].value, Number(120));
  EXPECT_FALSE(cases[0].details[0].value_before);
}

// The two text functions order their arguments differently: the large-method one takes the name
// before the two values, the complex-method one after them. An unknown change type throws instead
// of giving a text.
TEST(FunctionLevelDescribers, TextsOfTheChangeTypes) {
  EXPECT_EQ(large_method_description(kImproved, "f", 90, 80, 70), "f decreases from 90 to 80 lines of code, threshold = 70");
  EXPECT_EQ(large_method_description(kDegraded, "f", 80, 90, 70), "f increases from 80 to 90 lines of code, threshold = 70");
  EXPECT_EQ(complex_method_description(kImproved, 15, 12, "f", 9),
            "f decreases in cyclomatic complexity from 15 to 12, threshold = 9");
  EXPECT_THROW(complex_method_description("worse", 15, 12, "f", 9), std::invalid_argument);
}

// An entry with a name but no count cannot be compared. It silences the argument rule whichever
// revision it is in, although call has 6 arguments against a maximum of 4 on the other side. The
// constructors have counts in both revisions, so their rule still reports.
TEST(FunctionLevelDescribers, ArgumentsStoredAsPlainNamesAreNotDescribed) {
  Segment legacy;
  legacy.fn_args = FnArgs{};
  legacy.fn_args->fns_with_many_args = {{"call", std::nullopt, std::nullopt, std::nullopt}};
  legacy.fn_args->ctors_with_many_args = {{"Ctor", 1, 9, Number(7)}};
  Segment now;
  now.fn_args = FnArgs{};
  now.fn_args->fns_with_many_args = {{"call", 11, 19, Number(6)}};
  now.fn_args->ctors_with_many_args = {{"Ctor", 1, 9, Number(7)}};
  EXPECT_TRUE(excess_function_arguments_changes(ths(), &legacy, &now).empty());
  EXPECT_TRUE(excess_function_arguments_changes(ths(), &now, &legacy).empty());
  const auto ctors = ctor_over_injection_changes(ths(), &legacy, &now);
  ASSERT_EQ(ctors.size(), 1u);
  EXPECT_EQ(ctors[0].description, "Ctor has 7 arguments, max arguments = 5");
}

// A function that is long, complex, deeply nested and has many arguments.
Segment with_brain_method(const std::string& name) {
  // The figures exceed the limits seen in the tests above all at once: complexity 30 over 9, 200
  // lines over 70, depth 6 over 4 and 7 arguments over 4.
  Segment s = with_complex({{name, 1, 200, 30}}, {long_fn(name, 200)});
  s.nested = Nested{};
  s.nested->contains_named_nested_functions = true;
  s.nested->nested_complexity_of_interest = {{name, 1, 200, 6}};
  s.fn_args = FnArgs{};
  s.fn_args->fns_with_many_args = {{name, 1, 200, Number(7)}};
  return s;
}

TEST(FunctionLevelDescribers, BrainMethodJudgesPresenceOnly) {
  const Segment brain = with_brain_method("god");
  // Still complex at 30, but without entries for length, nesting and arguments, which is enough to
  // stop being a brain method.
  const Segment plain = with_complex({{"god", 1, 200, 30}});
  const auto both = brain_method_changes(ths(), &brain, &brain);
  ASSERT_EQ(both.size(), 1u);
  EXPECT_EQ(both[0].change_type, kUnchanged);
  EXPECT_EQ(both[0].description, "god is a brain method");
  // Being a brain method is a yes or no, so neither revision has a number to report.
  EXPECT_FALSE(both[0].value || both[0].value_before);
  const auto gone = brain_method_changes(ths(), &brain, &plain);
  ASSERT_EQ(gone.size(), 1u);
  EXPECT_EQ(gone[0].change_type, kFixed);
  EXPECT_EQ(gone[0].description, "god is no longer a brain method");
  const auto fresh = brain_method_changes(ths(), &plain, &brain);
  ASSERT_EQ(fresh.size(), 1u);
  EXPECT_EQ(fresh[0].change_type, kIntroduced);
}

TEST(FunctionLevelDescribers, IdenticalRevisionsLeaveEveryOffenderUnchanged) {
  const Segment s = with_brain_method("god");
  // with_brain_method puts god into the lists behind these five rules, so each has one offender to
  // describe. change_details selects the describer from the rule name.
  for (auto rule : {pt::kComplexMethod, pt::kLargeMethod, pt::kDeepNestedComplexity, pt::kBrainMethod,
                    pt::kExcessFunctionArguments}) {
    const DeltaContext c{&ths(), &s, &s, 1.0, 1.0};
    const auto d = change_details(c, rule, kUnchanged);
    ASSERT_EQ(d.size(), 1u) << rule;
    EXPECT_EQ(d[0].change_type, kUnchanged) << rule;
  }
}

}  // namespace
}  // namespace hotspots_lumora::recommendations::brivance::delta_describers
