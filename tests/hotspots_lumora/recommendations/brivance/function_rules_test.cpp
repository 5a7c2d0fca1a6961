// Function-level rules: length, embedded code, Complex Method, Complex Conditional, Brain
// Method and the Large Method share, with the worked numbers of their penalties.
#include "hotspots_lumora/recommendations/brivance/function_scores/function_rules.hpp"

#include <gtest/gtest.h>

#include "hotspots_lumora/recommendations/brivance/function_scores/function_length_rules.hpp"

namespace hotspots_lumora::recommendations::brivance::function_scores {
namespace {

using veltarion::util::Rational;

const Thresholds& defaults() { return default_penalty_point_thresholds(); }

Number frac(std::int64_t n, std::int64_t d) { return Number(Rational(n, d)); }

// Checking exactness as well as the printed value keeps a floating-point result from passing as
// the fraction it approximates. The ASSERT leaves just this helper, so it guards the dereferences
// below but does not stop the calling test.
void expect_exact(const std::optional<Number>& actual, const Number& expected) {
  ASSERT_TRUE(actual.has_value());
  EXPECT_TRUE(actual->is_exact()) << actual->to_string();
  EXPECT_EQ(actual->to_string(), expected.to_string());
}

LongFunction long_fn(const std::string& name, std::int64_t loc) { return LongFunction{name, loc, 1, loc, {}}; }

// The line range is a fixed filler; the cases vary the complexity alone.
ComplexFunction complex_fn(const std::string& name, std::int64_t cc) { return ComplexFunction{name, 1, 9, cc}; }

// Without functions the summary still has a name and a length, "<unknown>" and 0, so callers need
// not handle a missing maximum.
TEST(FunctionLengthRules, LongFunctionsAtAnalysisTime) {
  EXPECT_EQ(parsed_to_long_functions(defaults(), {}).longest_fn_loc_name, "<unknown>");
  EXPECT_EQ(parsed_to_long_functions(defaults(), {}).longest_fn_loc, 0);

  // These sit around the limit of 70: 69 lines is left out and 70 is listed. The two functions of
  // 300 lines test the order of equals.
  const std::vector<ParsedFunctionLength> fns{
      {"short", 69, 1, 69, {}},
      {"first", 300, 100, 399, {{110, 209}}},
      {"tie", 300, 500, 799, {}},
      {"exact", 70, 900, 969, {}},
  };
  const auto summary = parsed_to_long_functions(defaults(), fns);
  // The maximum is taken on raw length, before embedded code is subtracted; otherwise "tie" with
  // 300 would beat "first" with 200.
  EXPECT_EQ(summary.longest_fn_loc, 300);
  EXPECT_EQ(summary.longest_fn_loc_name, "first");  // stable on ties
  ASSERT_EQ(summary.excess_long_functions.size(), 3u);
  // Both ends of an embedded range count: 209 - 110 + 1 = 100 lines, and 300 - 100 = 200.
  EXPECT_EQ(summary.excess_long_functions[0].loc, 200);
  EXPECT_EQ(summary.excess_long_functions[1].name, "tie");
  EXPECT_EQ(summary.excess_long_functions[2].name, "exact");
  EXPECT_EQ(long_functions_in(defaults(), summary.excess_long_functions).size(), 3u);

  // Listed by raw length, but not long once embedded code is taken off.
  const auto templated = parsed_to_long_functions(defaults(), {{"t", 120, 1, 120, {{10, 69}}}});
  ASSERT_EQ(templated.excess_long_functions.size(), 1u);
  EXPECT_EQ(templated.excess_long_functions[0].loc, 60);
  EXPECT_TRUE(long_functions_in(defaults(), templated.excess_long_functions).empty());
  // Subtracting the whole function would leave 0; the length is held at 1 at least.
  EXPECT_EQ(fn_loc_for(5, {{1, 5}}), 1);
  EXPECT_EQ(embedded_loc_for({{7, 7}}), 1);
}

// With no recorded maximum there is no answer, which differs from false. The comparison is strict
// here, so 70 does not count, although the list of long functions above accepts 70.
TEST(FunctionLengthRules, LegacyLongestFunctionTest) {
  Segment s;
  EXPECT_EQ(god_function_loc_exists(defaults(), s), std::nullopt);
  s.longest_fn_loc = 70;
  EXPECT_EQ(god_function_loc_exists(defaults(), s), false);
  s.longest_fn_loc = 71;
  EXPECT_EQ(god_function_loc_exists(defaults(), s), true);
}

// The single-function results agree with loc × 9 / 500: 70 gives 630 / 500 = 63/50 and 200 gives
// 18/5. Two functions of 500 lines would add up to 18 but score 13, the same as thirteen of them,
// so the total is capped.
TEST(FunctionLengthRules, LargeMethodPoints) {
  expect_exact(function_scores::penalties_for_long_functions(defaults(), {long_fn("a", 70)}), frac(63, 50));
  expect_exact(function_scores::penalties_for_long_functions(defaults(), {long_fn("a", 500)}), 9);
  expect_exact(function_scores::penalties_for_long_functions(defaults(), {long_fn("a", 500), long_fn("b", 500)}), 13);
  expect_exact(function_scores::penalties_for_long_functions(defaults(), {long_fn("a", 200)}), frac(18, 5));
  std::vector<LongFunction> thirteen(13, long_fn("x", 500));
  expect_exact(function_scores::penalties_for_long_functions(defaults(), thirteen), 13);
  // Lowering the limit lets a 50-line function in. Its share, 50 × 9 / 500 = 9/10, is raised to
  // the minimum of 1.
  Thresholds short_limit = defaults();
  short_limit.set(Th::god_function_loc, Number(50));
  expect_exact(function_scores::penalties_for_long_functions(short_limit, {long_fn("a", 50)}), 1);
  // This threshold is what the length is divided by, so zero gives no points at all instead of a
  // division by zero.
  Thresholds zero = defaults();
  zero.set(Th::dear_god_function_loc, Number(0));
  EXPECT_EQ(function_scores::penalties_for_long_functions(zero, {long_fn("a", 70)}), std::nullopt);
}

// The rule needs its thresholds set explicitly. With them, the warning level decides whether it
// applies and the alert level scales the points, so a warning level alone yields no points.
TEST(FunctionLengthRules, LargeEmbeddedCodeBlock) {
  Segment s;
  auto f = long_fn("tpl", 300);
  f.embedded_code = {{10, 159}};  // 150 lines
  s.excess_long_functions = {f};
  EXPECT_FALSE(large_emdedded_block(defaults(), s));  // no thresholds by default
  Thresholds ths = defaults();
  ths.set(Th::large_emdedded_code_block_warning_loc, Number(100));
  ths.set(Th::large_emdedded_code_block_alert_loc, Number(600));
  EXPECT_TRUE(large_emdedded_block(ths, s));
  const auto points = penalties_for_embedded_blocks(ths, s);
  ASSERT_TRUE(points);
  // 150 embedded lines against an alert level of 600 give 150 / 600 × 9 = 2.25.
  EXPECT_EQ(points->to_double(), 2.25);
  s.excess_long_functions[0].embedded_code = {{1, 900}};
  // 900 lines would give 13.5 by the same calculation; the result is capped at 10.
  EXPECT_EQ(*penalties_for_embedded_blocks(ths, s), 10);
  s.excess_long_functions[0].embedded_code = {{1, 99}};
  EXPECT_FALSE(large_emdedded_block(ths, s));
  // The warning level is inclusive: 100 lines is enough, while 99 above was not.
  s.excess_long_functions[0].embedded_code = {{1, 100}};
  EXPECT_TRUE(large_emdedded_block(ths, s));
  Thresholds warning_only = defaults();
  warning_only.set(Th::large_emdedded_code_block_warning_loc, Number(100));
  EXPECT_EQ(penalties_for_embedded_blocks(warning_only, s), std::nullopt);
}

// Each count becomes its own detail entry, so one function can hold several conditionals.
ComplexConditionalFunction conditional(const std::string& name, std::vector<std::int64_t> branches) {
  ComplexConditionalFunction f{name, 1, 9, {}};
  for (auto b : branches) f.details.push_back({b, std::nullopt, std::nullopt});
  return f;
}

TEST(ComplexConditional, PointsPerFunction) {
  struct Case {
    std::vector<std::int64_t> branches;
    Number points;
  };
  // Branches are summed over a function's conditionals and halved, with a minimum of 1: 4 and 6
  // give 5, 3 gives 3/2, and a single branch gives 1 instead of 1/2. A listed function without
  // details also costs 1.
  const Case cases[] = {{{4, 6}, 5}, {{3}, frac(3, 2)}, {{1}, 1}, {{24}, 12}, {{}, 1}};
  for (const auto& c : cases) {
    Segment s;
    s.complex_conditionals = {conditional("f", c.branches)};
    EXPECT_TRUE(complex_conditional_exists(defaults(), s));
    expect_exact(penalties_for_complex_conditional(defaults(), s), c.points);
  }
  // The first entry alone would cost 12 points; the expected 3/2 comes from the 3 branches of the
  // second.
  Segment twice;
  twice.complex_conditionals = {conditional("f", {24}), conditional("f", {3})};
  expect_exact(penalties_for_complex_conditional(defaults(), twice), frac(3, 2));
  // Nothing listed means zero points, a real value, unlike the missing result a zero alert level
  // gives below.
  Segment none;
  EXPECT_FALSE(complex_conditional_exists(defaults(), none));
  expect_exact(penalties_for_complex_conditional(defaults(), none), 0);
  // The alert level falls back to 10 when missing; a zero alert level does not fire.
  Thresholds without = defaults();
  without.erase(Th::complex_conditional_max_branches_alert);
  expect_exact(penalties_for_complex_conditional(without, twice), frac(3, 2));
  Thresholds zero = defaults();
  zero.set(Th::complex_conditional_max_branches_alert, Number(0));
  EXPECT_EQ(penalties_for_complex_conditional(zero, twice), std::nullopt);
  // The call returns a function that is then asked about a name; it holds for a listed name and
  // not for others.
  EXPECT_TRUE(make_fn_name_to_complex_conditional(defaults(), twice)("f"));
  EXPECT_FALSE(make_fn_name_to_complex_conditional(defaults(), twice)("g"));
}

TEST(ComplexMethod, CurrentFormat) {
  Segment s;
  // Complexity costs cc × 9 / 100 per function: 30 gives 27/10 and 15 gives 27/20, together 81/20.
  s.complex_functions = {complex_fn("a", 30), complex_fn("b", 15)};
  EXPECT_TRUE(complex_function_exists(defaults(), s));
  expect_exact(penalties_for_complex_function(defaults(), s), frac(81, 20));

  Segment long_and_complex;
  long_and_complex.complex_functions = {complex_fn("f", 40)};
  long_and_complex.complex_conditionals = {conditional("f", {4})};  // 2 points
  long_and_complex.excess_long_functions = {long_fn("f", 300)};
  // The complexity part is 40 × 9 / 100 = 18/5, less the 2 points already charged for the
  // conditional, so 8/5. The expected 27/5 equals the cost of 300 lines, 300 × 9 / 500; the two
  // parts are not added up.
  expect_exact(penalties_for_complex_function(defaults(), long_and_complex), frac(27, 5));

  Segment conditional_heavy;
  conditional_heavy.complex_functions = {complex_fn("f", 40)};
  conditional_heavy.complex_conditionals = {conditional("f", {10})};  // 5 points
  // Taking 5 points from 18/5 would go below zero, so the minimum of 1 applies.
  expect_exact(penalties_for_complex_function(defaults(), conditional_heavy), 1);

  Segment single;
  single.complex_functions = {complex_fn("f", 9)};
  // 9 × 9 / 100 is 81/100, again raised to 1.
  expect_exact(penalties_for_complex_function(defaults(), single), 1);

  Segment many;
  many.complex_functions = std::vector<ComplexFunction>(5, complex_fn("f", 150));
  // Five functions at 27/2 points each would total 67.5; the sum stops at 29.
  expect_exact(penalties_for_complex_function(defaults(), many), 29);

  Thresholds zero = defaults();
  // Complexity is divided by this threshold, hence no result when it is zero.
  zero.set(Th::dear_god_function_cc, Number(0));
  EXPECT_EQ(penalties_for_complex_function(zero, s), std::nullopt);
}

// A name listed twice among the complex conditionals counts with its last entry, both in the
// points table and where a complex method's conditional points are taken off.
TEST(ComplexMethod, TheLastConditionalOfANameIsTheOneThatCounts) {
  // The complexity of 60 gives f 27/5 points, enough to leave different remainders after either
  // deduction: 17/5 with the light conditional and 2/5 with the heavy one. A smaller value could
  // sink both to the minimum and hide which entry was used.
  const auto with = [](std::vector<ComplexConditionalFunction> conditionals) {
    Segment s;
    s.complex_functions = {complex_fn("f", 60), complex_fn("g", 30)};
    s.complex_conditionals = std::move(conditionals);
    return s;
  };
  const Segment heavy_last = with({conditional("f", {4}), conditional("g", {3}), conditional("f", {10})});
  const Segment light_last = with({conditional("f", {10}), conditional("f", {4}), conditional("g", {3})});
  const auto points = [](const Segment& s) { return penalties_for_complex_function(defaults(), s)->to_string(); };
  // The reference segments list f once, with just the entry expected to count, so equality shows
  // that the earlier entry leaves no trace in the total.
  EXPECT_EQ(points(heavy_last), points(with({conditional("f", {10}), conditional("g", {3})})));
  EXPECT_EQ(points(light_last), points(with({conditional("f", {4}), conditional("g", {3})})));
  EXPECT_NE(points(heavy_last), points(light_last)) << points(heavy_last);
  const auto table = complex_conditionals_to_fn_to_penalty_points(defaults(), light_last);
  ASSERT_TRUE(table.has_value());
  ASSERT_EQ(table->size(), 2u);
  EXPECT_EQ(table->at("f").to_string(), Number(2).to_string());
  EXPECT_EQ(table->at("g").to_string(), frac(3, 2).to_string());
  // 2 points for the last f entry and 3/2 for g; the earlier entry with 10 branches is not added.
  expect_exact(penalties_for_complex_conditional(defaults(), light_last), frac(7, 2));
  Thresholds zero = defaults();
  zero.set(Th::complex_conditional_max_branches_alert, Number(0));
  // The deduction for conditionals is part of the complex method score, so when it cannot be
  // computed the whole score has no value either.
  EXPECT_EQ(penalties_for_complex_function(zero, light_last), std::nullopt);
  EXPECT_EQ(complex_conditionals_to_fn_to_penalty_points(zero, light_last), std::nullopt);
}

// This form has no lists of functions, just the highest complexity and the longest length with the
// names they belong to. Whether both names are the same function changes the cost: with 20 and 100
// it is 27/5 for one function and 24/5 for two. At 50 and 60 the names make no difference, because
// 60 lines is too short to count and 50 × 9 / 100 = 9/2 is all that remains.
TEST(ComplexMethod, LegacyFormat) {
  struct Case {
    std::int64_t cc_max;
    std::int64_t longest;
    bool same_function;
    Number points;
  };
  const Case cases[] = {
      {20, 100, true, frac(27, 5)}, {20, 100, false, frac(24, 5)}, {300, 800, true, 57},
      {50, 60, true, frac(9, 2)},   {50, 60, false, frac(9, 2)},
  };
  for (const auto& c : cases) {
    Segment s;
    s.cc_max = c.cc_max;
    s.cc_max_name = "f";
    s.longest_fn_loc = c.longest;
    s.longest_fn_loc_name = c.same_function ? "f" : "g";
    ASSERT_TRUE(complex_function_exists(defaults(), s));
    expect_exact(penalties_for_complex_function(defaults(), s), c.points);
  }
  // A maximum of 9 is below what this form treats as complex, whereas 20 in the cases above is
  // enough.
  Segment nine;
  nine.cc_max = 9;
  EXPECT_FALSE(complex_function_exists(defaults(), nine));
}

TEST(LargeMethod, ComplexLongFunctionsArePunishedUnderComplexMethod) {
  Segment s;
  s.excess_long_functions = {long_fn("complex", 500), long_fn("plain", 70)};
  s.complex_functions = {complex_fn("complex", 20)};
  EXPECT_TRUE(large_function_exists(defaults(), s));
  // The 500-line function is left out because it is also listed as complex; the 70 lines of the
  // other give 630 / 500.
  expect_exact(penalties_for_long_functions(defaults(), s), frac(63, 50));
  s.excess_long_functions = {long_fn("complex", 500)};
  // The rule still reports a large function even though its points come to 0, so zero points must
  // not be read as the rule being absent.
  EXPECT_TRUE(large_function_exists(defaults(), s));
  expect_exact(penalties_for_long_functions(defaults(), s), 0);
}

TEST(BrainMethod, FunctionsWithAllFourTraits) {
  Segment s;
  // The second entry for b is there to show that a repeated name is charged once.
  s.excess_long_functions = {long_fn("a", 100), long_fn("b", 100), long_fn("b", 90)};
  s.complex_functions = {complex_fn("a", 20), complex_fn("b", 20)};
  s.nested = Nested{};
  s.nested->contains_named_nested_functions = true;
  s.nested->nested_complexity_of_interest = {{"a", 1, 9, 5}, {"b", 1, 9, 5}};
  s.fn_args = FnArgs{};
  s.fn_args->fns_with_many_args = {{"a", 1, 9, std::nullopt, 5}, {"b", 1, 9, std::nullopt, 6}};
  EXPECT_TRUE(brain_method_exists(defaults(), s));
  EXPECT_EQ(names_of_brain_methods(defaults(), s), (std::set<std::string>{"a", "b"}));
  // Two brain methods at 4 points each.
  expect_exact(penalties_for_brain_methods(defaults(), s), 8);
  // This removes b's argument entry, so b keeps three traits of four and only a is still charged.
  s.fn_args->fns_with_many_args.pop_back();
  expect_exact(penalties_for_brain_methods(defaults(), s), 4);
}

// Brain methods are the names all four lists share, each list read as its own names query
// reads it: an unnamed first entry leaves a list without names, a repeated name counts once.
TEST(BrainMethod, NamesAreThoseAllFourNameQueriesShare) {
  using Names = std::set<std::string>;
  const auto nested_fn = [](std::optional<std::string> n) { return NestedFunction{std::move(n), 1, 9, 5}; };
  const auto args_fn = [](std::optional<std::string> n) { return FunctionEntry{std::move(n), 1, 9, std::nullopt, 5}; };
  const auto complex_named = [](std::optional<std::string> n) { return ComplexFunction{std::move(n), 1, 9, 20}; };
  struct Case {
    const char* what;
    std::vector<LongFunction> longs;
    std::vector<ComplexFunction> complex;
    std::vector<NestedFunction> nested;
    std::vector<FunctionEntry> args;
    Names expected;
  };
  // Names are listed out of order and repeated on purpose, so the result cannot depend on the
  // lists being sorted. Strings compare their bytes as unsigned, which puts z (0x7a) before names
  // starting with 0xc3 or 0xe2; comparing signed bytes would put z last and could lose matches
  // when sorted names are walked side by side.
  const std::vector<Case> cases = {
      {"repeated and unordered names",
       {long_fn("z", 100), long_fn("a", 100), long_fn("a", 80)},
       {complex_named("a"), complex_named("z"), complex_named("a")},
       {nested_fn("z"), nested_fn("a")},
       {args_fn("a"), args_fn("z"), args_fn("z")},
       {"a", "z"}},
      {"a name in three lists only",
       {long_fn("a", 100), long_fn("b", 100)},
       {complex_named("a"), complex_named("b")},
       {nested_fn("a"), nested_fn("b")},
       {args_fn("b")},
       {"b"}},
      {"too short to be long", {long_fn("a", 69)}, {complex_named("a")}, {nested_fn("a")}, {args_fn("a")}, {}},
      {"unnamed first complex entry",
       {long_fn("a", 100)},
       {complex_named(std::nullopt), complex_named("a")},
       {nested_fn("a")},
       {args_fn("a")},
       {}},
      {"unnamed later entries are left out",
       {long_fn("a", 100), long_fn("", 100)},
       {complex_named("a"), complex_named(std::nullopt)},
       {nested_fn("a"), nested_fn(std::nullopt)},
       {args_fn("a"), args_fn(std::nullopt), args_fn("")},
       {"a"}},
      {"bytes past ASCII order as the names' sets do",
       {long_fn("\xc3\xa9", 100), long_fn("z", 100), long_fn("\xe2\x82\xac", 100)},
       {complex_named("z"), complex_named("\xe2\x82\xac"), complex_named("\xc3\xa9")},
       {nested_fn("\xe2\x82\xac"), nested_fn("\xc3\xa9"), nested_fn("z")},
       {args_fn("\xc3\xa9"), args_fn("\xe2\x82\xac"), args_fn("z")},
       {"z", "\xc3\xa9", "\xe2\x82\xac"}},
  };
  for (const auto& c : cases) {
    Segment s;
    s.excess_long_functions = c.longs;
    s.complex_functions = c.complex;
    s.nested = Nested{};
    s.nested->nested_complexity_of_interest = c.nested;
    s.fn_args = FnArgs{};
    s.fn_args->fns_with_many_args = c.args;
    // The expected set is also derived the long way, by looking up each long function's name in
    // the other three name queries. If one of those queries changes how it treats unnamed entries,
    // the combined query must change with it.
    Names shared;
    for (const auto& n : names_of_long_functions_in(defaults(), s)) {
      if (names_of_complex_functions(s).count(n) && names_of_deeply_nested_functions_in(s.nested).count(n) &&
          names_of_excess_arguments_functions_in(s.fn_args).count(n))
        shared.insert(n);
    }
    EXPECT_EQ(shared, c.expected) << c.what;
    EXPECT_EQ(names_of_brain_methods(defaults(), s), c.expected) << c.what;
    EXPECT_EQ(brain_method_exists(defaults(), s), !c.expected.empty()) << c.what;
    // A missing argument list counts as an empty one, so no name can be in all four.
    s.fn_args.reset();
    EXPECT_TRUE(names_of_brain_methods(defaults(), s).empty()) << c.what << ", no argument list";
  }
}

// A name is enough for an entry to count; its line numbers may be missing. An entry that carries a
// number but no name adds nothing.
TEST(FunctionNames, ListsOfRecordsNamesAndNumbers) {
  EXPECT_EQ(names_of_functions_in(std::vector<FunctionEntry>{{"f", 1, 2, {}, {}}, {"g", 3, 4, {}, {}}}),
            (std::set<std::string>{"f", "g"}));
  EXPECT_EQ(names_of_functions_in(std::vector<FunctionEntry>{{"f", {}, {}, {}, {}}}), (std::set<std::string>{"f"}));
  EXPECT_TRUE(names_of_functions_in(std::vector<FunctionEntry>{{std::nullopt, {}, {}, Number(3), {}}}).empty());
  EXPECT_TRUE(names_of_functions_in(std::vector<FunctionEntry>{}).empty());
}

}  // namespace
}  // namespace hotspots_lumora::recommendations::brivance::function_scores
