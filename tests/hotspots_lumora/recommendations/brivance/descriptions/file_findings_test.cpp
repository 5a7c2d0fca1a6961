// The file-level findings and the observations: which segment fires each, with its title,
// category, indication and texts.

#include <gtest/gtest.h>

#include "hotspots_lumora/recommendations/brivance/descriptions/class_size_issues.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/code_duplication.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/cohesion_report.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/duplicated_assertions.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/large_assertion_blocks.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/overall_code_complexity.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/primitive_obsession.hpp"
#include "description_fixtures.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {
namespace {

using namespace testing;

// --- Primitive Obsession and String Heavy Function Arguments

Segment with_arguments(std::int64_t n_args, std::int64_t n_primitives, std::int64_t n_strings,
                       std::int64_t n_functions = 9) {
  // The default of 9 functions is enough for the argument rules to report; the tests pass 6 to go
  // below their minimum.
  Segment s;
  s.n_functions = n_functions;
  s.fn_args.emplace();
  s.fn_args->n_args = n_args;
  s.fn_args->n_primitives = n_primitives;
  s.fn_args->n_string_args = n_strings;
  return s;
}

// 14 of 40 arguments are primitive, which is 14 / 40 = 0.35 and printed as 35 %.
TEST(PrimitiveObsession, ShareOfPrimitiveArgumentsAsAPercentage) {
  const auto d = report_primitive_obsession(ths_for(), with_arguments(40, 14, 0));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->title, "Primitive Obsession");
  EXPECT_EQ(d->category, "Primitive Obsession");
  EXPECT_EQ(d->indication, 2);
  EXPECT_EQ(d->where, "All functions in the file");
  EXPECT_TRUE(ends_with(d->description, "isn't restricted.\n\nIn this module, 35 % of all functions have primitive "
                                        "types as arguments."));
  EXPECT_FALSE(d->functions);
}

TEST(PrimitiveObsession, FiresOnlyAboveBothThresholdsWithEnoughFunctions) {
  struct Case {
    std::int64_t n_args, n_primitives, n_functions;
    bool reported;
  };
  for (const Case& c : {Case{40, 14, 9, true}, Case{20, 10, 9, false},  // as many primitives as the threshold
                        Case{110, 33, 9, false},                         // ratio exactly 0.3
                        Case{40, 14, 6, false}}) {
    EXPECT_EQ(report_primitive_obsession(ths_for(), with_arguments(c.n_args, c.n_primitives, 0, c.n_functions))
                  .has_value(),
              c.reported)
        << c.n_args << "/" << c.n_primitives << "/" << c.n_functions;
  }
}

// 10 of 20 arguments are strings, hence 50 %. Unlike the primitive text, which puts a blank line
// before the share, this one joins both sentences with a space.
TEST(StringHeavyArguments, ExplanationRunsStraightIntoTheShare) {
  const auto d = report_string_heavy_functions(ths_for(), with_arguments(20, 0, 10));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->title, "String Heavy Function Arguments");
  EXPECT_EQ(d->category, "String Heavy Function Arguments");
  EXPECT_EQ(d->description,
            "String is a generic type that fail to capture the constraints of the domain object it represents. In "
            "this module, 50 % of all function arguments are string types.");
  EXPECT_FALSE(report_string_heavy_functions(ths_for(), with_arguments(11, 0, 10)));  // too few arguments
  EXPECT_FALSE(report_string_heavy_functions(ths_for(), with_arguments(100, 0, 39)));  // ratio exactly 0.39
  // The same arguments as in the reported case, so the 6 functions alone keep it silent.
  EXPECT_FALSE(report_string_heavy_functions(ths_for(), with_arguments(20, 0, 10, 6)));
}

// --- Code Duplication

Segment with_clones(std::int64_t size, std::int64_t n_clones, double ratio, std::int64_t n_functions = 20) {
  Segment s;
  s.active_code_size = size;
  s.n_clones = n_clones;
  s.clone_ratio = Number(ratio);
  s.n_functions = n_functions;
  return s;
}

// The conditions are tried in order. Many clones in a large file give the first title and the same
// clones in 150 lines give the second. With only 3 clones the ratio decides: 0.15 gives the third
// title and 0.1 gives nothing. The minimum number of functions applies as well, so 0.15 with 6
// functions stays silent. All three titles share one category, which lets a reader group them as
// one rule.
TEST(CodeDuplication, TheFirstOfThreeConditionsNamesTheFinding) {
  struct Case {
    Segment s;
    const char* title;  // nullptr: nothing
  };
  for (const Case& c : {Case{with_clones(350, 12, 0.3), "Code Duplication"},
                        Case{with_clones(150, 12, 0.3), "Duplicated Function Blocks"},
                        Case{with_clones(350, 3, 0.15), "High Degree of Code Duplication"},
                        Case{with_clones(350, 3, 0.1), nullptr}, Case{with_clones(350, 3, 0.15, 6), nullptr},
                        Case{with_clones(350, 4, 0.05), nullptr}}) {
    const auto d = report_duplication(context(), ths_for(), c.s);
    ASSERT_EQ(d.has_value(), c.title != nullptr) << *c.s.n_clones << " " << c.s.clone_ratio->to_double();
    // The rows without a title end here, since there is no finding to look into.
    if (!d) continue;
    EXPECT_EQ(d->title, c.title);
    EXPECT_EQ(d->category, "Code Duplication");
    EXPECT_EQ(d->indication, 2);
  }
  // Only counts are known here, with no function or cluster listed, so the finding states the
  // number of clones and leaves the groups unset.
  const auto d = report_duplication(context(), ths_for(), with_clones(350, 12, 0.3));
  EXPECT_EQ(d->where, "The module contains 12 functions with similar structure.");
  EXPECT_FALSE(d->function_groups);
}

TEST(CodeDuplication, CurrentPropertiesLinkFunctionsAndClusters) {
  Segment s = with_clones(350, 12, 0.3);
  // Seven names are used because the short text lists five and counts the rest, giving "and 2 more
  // functions". The links are not shortened and hold all seven.
  for (const char* n : {"a", "b", "c", "d", "e", "f", "g"}) s.fns_with_duplicated_code.push_back(entry(n, 1, 9));
  // Clusters keep their own sizes: the first has 2 functions, the second 3, and they become groups
  // in the same order.
  s.duplicated_code_clusters = {{entry("a", 1, 9), entry("b", 1, 9)},
                                {entry("c", 1, 9), entry("d", 1, 9), entry("e", 1, 9)}};
  const auto d = report_duplication(context(), ths_for(), s);
  ASSERT_EQ(linked(*d).size(), 7u);
  EXPECT_FALSE(linked(*d)[0].details);
  EXPECT_EQ(d->short_description,
            "Duplication in the functions: <code>a</code>, <code>b</code>, <code>c</code>, <code>d</code>, "
            "<code>e</code> and 2 more functions.");
  ASSERT_TRUE(d->function_groups);
  ASSERT_EQ(d->function_groups->size(), 2u);
  EXPECT_EQ((*d->function_groups)[1].size(), 3u);
}

// When only names are stored there are no lines to link to, so the functions field holds text and
// not a list of links. That is why this test reads the string alternative of the variant.
TEST(CodeDuplication, OlderPropertiesNameTheClonesInText) {
  Segment s = with_clones(350, 12, 0.3);
  s.named_clones = std::vector<std::string>{"x", "y"};
  auto d = report_duplication(context(), ths_for(), s);
  EXPECT_EQ(std::get<std::string>(*d->functions), "<code>x</code>, <code>y</code>");
  EXPECT_EQ(d->short_description, "Duplication in the functions: <code>x</code>, <code>y</code>");
  // Without names the text falls back to a sentence with the number of clones, and the short
  // description ends after its colon.
  s.named_clones.reset();
  d = report_duplication(context(), ths_for(), s);
  EXPECT_EQ(std::get<std::string>(*d->functions),
            "Veltarion performs a copy-paste detection, and the following 12 functions have similar code to other "
            "functions inside the file.");
  EXPECT_EQ(d->short_description, "Duplication in the functions: ");
}

// --- Large Assertion Blocks

Segment with_large_blocks(std::optional<std::int64_t> n_blocks, std::optional<std::int64_t> n_functions = 10) {
  // Both counts are optional, so a test can tell an unknown number from a small one. The
  // assertions part is always present here, in contrast to the empty segment used in the guard
  // test.
  Segment s;
  s.n_functions = n_functions;
  s.assertions.emplace();
  s.assertions->n_large_assertion_blocks = n_blocks;
  return s;
}

// Two different counts appear in the texts: the stored total of 5 blocks in the short description,
// and the 2 listed functions in the place of the finding.
TEST(LargeAssertionBlocks, ManyLargeBlocksInASuiteOfEnoughTests) {
  Segment s = with_large_blocks(5);
  // The inner lists hold one number for each block. Their lengths give the details, 2 blocks for
  // {9, 2} and 3 blocks for {9, 5, 6}.
  s.assertions->fns_with_large_assertion_blocks =
      std::vector<LargeAssertionFunction>{{"first", 1, 20, {9, 2}}, {"second", 30, 50, {9, 5, 6}}};
  const auto d = report_large_assertion_blocks(context(), ths_for(".java"), s);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->title, "Large Assertion Blocks");
  EXPECT_EQ(d->category, "Large Assertion Blocks");
  EXPECT_EQ(d->indication, 2);
  EXPECT_EQ(d->where, "This test suite has 2 test cases with large assertion blocks.");
  EXPECT_EQ(linked(*d)[0].details, "Large assertions = 2 block(s)");
  EXPECT_EQ(linked(*d)[1].details, "Large assertions = 3 block(s)");
  EXPECT_EQ(d->description,
            "Measures the number of lines with consecutive assert statements in a unit test. The more consecutive "
            "assert statements, the lower the brivance. The threshold for the Java language is 4 consecutive lines "
            "of assert statements.");
  // The largest block is 9 in both functions, and the one listed first wins the tie.
  EXPECT_EQ(d->short_description,
            "The test suite contains 5 assertion blocks that exceed the threshold. The function with the largest "
            "assertion block is first.");
  // A stored entry for the largest block takes precedence over the one worked out from the list,
  // even though that name is not in the list.
  s.assertions->max_assertion_block_sizes = FunctionEntry{"stored", {}, {}, {}};
  EXPECT_TRUE(ends_with(*report_large_assertion_blocks(context(), ths_for(), s)->short_description,
                        "The function with the largest assertion block is stored."));
}

// 4 blocks are enough, so this limit is inclusive. Nine blocks do not help a suite with only 5
// functions, but an unknown number of functions does not hold the finding back.
TEST(LargeAssertionBlocks, Guard) {
  struct Case {
    Segment s;
    bool reported;
  };
  for (const Case& c : {Case{with_large_blocks(3), false}, Case{with_large_blocks(4), true},
                        Case{with_large_blocks(9, 5), false}, Case{with_large_blocks(4, std::nullopt), true},
                        Case{Segment{}, false}}) {
    EXPECT_EQ(report_large_assertion_blocks(context(), ths_for(), c.s).has_value(), c.reported);
  }
  Thresholds zero = ths_for();
  // A limit of 0 lets a missing block count pass the guard, which makes the texts for absent data
  // reachable. The place becomes a general remark, and the missing number and name are printed as
  // nothing, hence the two spaces after "contains".
  zero.set(Th::many_large_assertion_blocks, Number(0));
  const auto d = report_large_assertion_blocks(context(), zero, with_large_blocks(std::nullopt));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->where, "General observation across the test cases");
  EXPECT_TRUE(linked(*d).empty());
  EXPECT_EQ(d->short_description,
            "The test suite contains  assertion blocks that exceed the threshold. The function with the largest "
            "assertion block is .");
}

// --- Duplicated Assertion Blocks

TEST(DuplicatedAssertionBlocks, MoreThanTwoTestsRepeatingAssertions) {
  Segment s;
  s.assertions.emplace();
  s.assertions->fns_with_duplicated_assertions = std::vector<FunctionEntry>{entry("t1", 1, 2), entry("t2", 3, 4)};
  // Two tests are not enough; the finding needs more than two.
  EXPECT_FALSE(report_duplicated_assertion_blocks(ths_for(), s));
  // Five more tests make seven, which is past the five names that are written out, so the rest is
  // given as "2 more functions".
  for (const char* n : {"t3", "t4", "t5", "t6", "t7"}) s.assertions->fns_with_duplicated_assertions->push_back(entry(n, 5, 6));
  const auto d = report_duplicated_assertion_blocks(ths_for(), s);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->title, "Duplicated Assertion Blocks");
  EXPECT_EQ(d->category, "Duplicated Assertion Blocks");
  EXPECT_EQ(d->indication, 2);
  // The place marks the names as code, while the short description below uses the same shortened
  // list without tags.
  EXPECT_EQ(d->where, "<code>t1</code>, <code>t2</code>, <code>t3</code>, <code>t4</code>, <code>t5</code> and 2 more "
                      "functions.");
  EXPECT_TRUE(starts_with(*d->short_description, "The test cases: t1, t2, t3, t4, t5 and 2 more functions.. Just like"));
  EXPECT_TRUE(starts_with(d->description,
                          "This brivance biomarker measures the number of duplicated assertion blocks inside a unit "
                          "test suite. More duplication leads to lower brivance. An assertion block is a chain of "
                          "multiple assert statements located directly after each other.\n\nJust like"));
  // The names appear in the texts only, and no links are attached.
  EXPECT_FALSE(d->functions);
  EXPECT_FALSE(report_duplicated_assertion_blocks(ths_for(), Segment{}));
}

// Older data has one test with the names of its clones, and the place lists the test first and the
// clones after it. Whether the finding fires depends on the separate count: 3 reports and 2 does
// not, though three names are still stored.
TEST(DuplicatedAssertionBlocks, OlderStatisticsNameTheTestAndItsClones) {
  Segment s;
  s.assertions.emplace();
  s.assertions->test_with_many_duplicated_asserts = DuplicatedAssertsRecord{"main", std::vector<std::string>{"c1", "c2"}};
  s.assertions->n_tests_with_many_clones = 3;
  const auto d = report_duplicated_assertion_blocks(ths_for(), s);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->where, "<code>main</code>, <code>c1</code>, <code>c2</code>");
  EXPECT_TRUE(starts_with(*d->short_description, "The test cases: main, c1, c2. "));
  s.assertions->n_tests_with_many_clones = 2;
  EXPECT_FALSE(report_duplicated_assertion_blocks(ths_for(), s));
}

// --- Cohesion

Segment with_cohesion(std::int64_t cohesion, std::int64_t n_functions = 20) {
  // The default of 20 functions appears in the summaries of the low cohesion test below.
  Segment s;
  s.cohesion = cohesion;
  s.n_functions = n_functions;
  return s;
}

// The value counts responsibilities, so higher is worse: 1 is good, 2 and 3 are suspected, and 4
// or more is low. 0 means there is nothing to judge and gives no finding.
TEST(Cohesion, ClassificationByLcom4) {
  struct Case {
    std::int64_t cohesion;
    const char* title;  // nullptr: nothing
  };
  for (const Case& c : {Case{0, nullptr}, Case{1, "Good Cohesion"}, Case{2, "Potentially Low Cohesion"},
                        Case{3, "Potentially Low Cohesion"}, Case{4, "Low Cohesion"}, Case{12, "Low Cohesion"}}) {
    const auto d = report_cohesion(ths_for(), with_cohesion(c.cohesion));
    ASSERT_EQ(d.has_value(), c.title != nullptr) << c.cohesion;
    if (d) {
      EXPECT_EQ(d->title, c.title) << c.cohesion;
    }
  }
  // The strict variant reports low cohesion alone. A value of 3, which report_cohesion still calls
  // potentially low, gives nothing here.
  EXPECT_FALSE(low_cohesion_finding(ths_for(), with_cohesion(3)));
  EXPECT_TRUE(low_cohesion_finding(ths_for(), with_cohesion(4)));
  Thresholds wider = ths_for();
  // Raising the upper end of the suspected band to 5 pulls 4 back from low to potentially low,
  // which shows that the border is read from the thresholds.
  wider.set(Th::lcom4_suspected_low_cohesion, Number(5));
  EXPECT_EQ(report_cohesion(wider, with_cohesion(4))->title, "Potentially Low Cohesion");
}

// Praise has the lowest indication and no category, since no rule is broken. The fix field carries
// the praise itself.
TEST(Cohesion, GoodCohesionPraisesTheModule) {
  const auto d = report_cohesion(ths_for(), with_cohesion(1, 12));
  EXPECT_EQ(d->indication, 1);
  EXPECT_FALSE(d->category);
  EXPECT_FALSE(d->short_description);
  EXPECT_EQ(d->where, "Class/Module design");
  EXPECT_EQ(d->fix, "The file has 12 functions that seem to be related. That's good -- keep it that way.");
  // Cohesion stays at 1, but a complex function is enough to hold the praise back.
  Segment complex = with_cohesion(1);
  complex.complex_functions = {{"f", 1, 2, 12}};
  EXPECT_FALSE(report_cohesion(ths_for(), complex));
  // The list is emptied first, so that the maximum complexity of 10 is the only remaining reason
  // for the silence.
  complex.complex_functions.clear();
  complex.cc_max = 10;
  EXPECT_FALSE(report_cohesion(ths_for(), complex));
}

// The exact number is given up to and including 10. Beyond that the summary says "more than 10",
// so 12 is not spelled out. The same sentence opens the advice, which ties the two texts together.
TEST(Cohesion, LowCohesionSummarisesTheResponsibilities) {
  struct Case {
    std::int64_t cohesion;
    const char* summary;
  };
  for (const Case& c :
       {Case{7, "The module has at least 7 different responsibilities amongst its 20 functions."},
        Case{10, "The module has at least 10 different responsibilities amongst its 20 functions."},
        Case{12, "The module has more than 10 different responsibilities amongst its 20 functions."}}) {
    const auto d = report_cohesion(ths_for(), with_cohesion(c.cohesion));
    EXPECT_EQ(d->category, "Low Cohesion");
    EXPECT_EQ(d->indication, 3);
    EXPECT_EQ(d->short_description, c.summary);
    EXPECT_TRUE(starts_with(*d->fix, std::string(c.summary) + "\n\nLook to modularize the code"));
  }
}

// --- Class and module design

Segment module(std::int64_t size, std::int64_t n_functions) {
  // Cohesion is set to 1 so that size and number of functions are the only things that vary; a
  // test that needs lower cohesion overwrites it.
  Segment s;
  s.active_code_size = size;
  s.n_functions = n_functions;
  s.cohesion = 1;
  return s;
}

// The order of the checks matters, because the brain segment with 1200 lines and 80 functions also
// meets the conditions of the modularity and file size issues. The most severe title has to win.
// Limits must be exceeded: 75 functions fall through to the file size issue, and 1000 lines give
// nothing even with 80 functions.
TEST(ClassDesign, FirstIssueThatApplies) {
  Segment brain = module(1200, 80);
  // The same name goes into the complex, long, nested and argument lists. Together these make god
  // the Brain Method that a Brain Class needs.
  brain.complex_functions = {{"god", 1, 300, 40}};
  brain.excess_long_functions = {{"god", 300, 1, 300, {}}};
  brain.nested = Nested{6, "god", {{"god", 1, 300, 6}}, 0, true};
  brain.fn_args.emplace();
  brain.fn_args->fns_with_many_args = {entry("god", 1, 300, 9)};
  Segment large_low_cohesion = module(1200, 75);
  // With 1200 lines and 75 functions this would be a file size issue; raising the cohesion value
  // to 3 is what silences it.
  large_low_cohesion.cohesion = 3;
  struct Case {
    Segment s;
    const char* title;  // nullptr: nothing
    const char* category;
    int indication;
  };
  for (const Case& c : {Case{brain, "Brain Class", "Brain Class", 3},
                        Case{module(1200, 80), "Modularity Issue", "Number of Functions in a Single Module", 2},
                        Case{module(1200, 75), "File Size Issue", "Lines of Code in a Single File", 2},
                        Case{large_low_cohesion, nullptr, nullptr, 0}, Case{module(1000, 80), nullptr, nullptr, 0},
                        Case{Segment{}, nullptr, nullptr, 0}}) {
    const auto d = report_class_design_issues("file.py", ths_for(), c.s);
    // An unset size is shown as -1 in the failure message, which separates the empty segment from
    // the others.
    ASSERT_EQ(d.has_value(), c.title != nullptr) << c.s.active_code_size.value_or(-1);
    if (!d) continue;
    EXPECT_EQ(d->title, c.title);
    EXPECT_EQ(d->category, c.category);
    EXPECT_EQ(d->indication, c.indication);
    EXPECT_EQ(d->where, "Class/Module design");
    EXPECT_FALSE(d->functions);
  }
  EXPECT_TRUE(ends_with(report_class_design_issues("file.py", ths_for(), brain)->description,
                        "\n\nThis module seems to have grown into a Brain Class by accumulating an excessive amount "
                        "of behavior, with both a Brain Method and 80 functions overall."));
  EXPECT_EQ(report_class_design_issues("file.py", ths_for(), module(1200, 80))->description,
            "This module has a total of 80 functions, which put it at risk of evolving into a Brain Class. Brain "
            "Classes are problematic since changes become more complex over time, harder to test, and challenging "
            "to refactor. Act now to prevent future maintenance issues.");
  EXPECT_EQ(report_class_design_issues("file.py", ths_for(), module(1200, 75))->description,
            "This module has 1200 lines of code (comments stripped away). This puts the module at risk of evolving "
            "into a Brain Class. Brain Classes are problematic since changes become more complex over time, harder "
            "to test, and challenging to refactor. Act now to prevent future maintenance issues.");
}

// The finding is the same modularity issue both times, and only the opening of the advice changes.
// A value of 2 is enough for that, although the cohesion report calls it only potentially low.
TEST(ClassDesign, LowCohesionChangesTheAdvice) {
  Segment s = module(1200, 80);
  EXPECT_TRUE(starts_with(*report_class_design_issues("f", ths_for(), s)->fix, "Look to modularize the design"));
  s.cohesion = 2;
  EXPECT_TRUE(starts_with(*report_class_design_issues("f", ths_for(), s)->fix, "The class has Low Cohesion, "));
}

// --- Overall code complexity

Segment with_complexity(double mean, std::int64_t total, std::int64_t n_functions = 20) {
  // Mean and total are set independently and need not agree with the number of functions, so each
  // limit can be tested alone.
  Segment s;
  s.cc_mean = Number(mean);
  s.cc_total = total;
  s.n_functions = n_functions;
  return s;
}

// Low complexity needs a mean under 3 and a total under 100, and a mean of 0 does not count as
// low. The overall warning needs both a high mean and a total above 300. When one of the two is
// high and the other just meets its limit, as in 7.0 with 500 or 8.0 with 300, the milder title is
// used. A single function gives no observation at all.
TEST(OverallComplexity, ObservationByMeanAndTotal) {
  struct Case {
    Segment s;
    const char* title;  // nullptr: nothing
  };
  for (const Case& c : {Case{with_complexity(2.5, 40), "Low Overall Code Complexity"},
                        Case{with_complexity(3.0, 40), nullptr}, Case{with_complexity(2.5, 100), nullptr},
                        Case{with_complexity(0.0, 0), nullptr}, Case{with_complexity(8.0, 301), "Overall Code Complexity"},
                        Case{with_complexity(7.0, 500), "Many Conditionals"},
                        Case{with_complexity(8.0, 300), "Many Conditionals"},
                        Case{with_complexity(8.0, 300, 1), nullptr}, Case{Segment{}, nullptr}}) {
    const auto d = interpret_complexity(ths_for(), c.s);
    // The -1 is only for the failure message, where it marks a segment without a mean.
    ASSERT_EQ(d.has_value(), c.title != nullptr) << c.s.cc_mean.value_or(Number(-1)).to_double();
    if (d) {
      EXPECT_EQ(d->title, c.title);
    }
  }
}

TEST(OverallComplexity, LowComplexityIsGood) {
  const auto d = interpret_complexity(ths_for(), with_complexity(2.5, 40));
  EXPECT_EQ(d->indication, 1);
  EXPECT_FALSE(d->category);
  EXPECT_EQ(d->where, "All functions in the file");
  EXPECT_EQ(d->fix, "Continue to keep the overall complexity low.");
  EXPECT_EQ(d->short_description,
            "Overall Code Complexity is measured by the mean cyclomatic complexity across all functions in the "
            "file. The lower the number, the better.");
  // The long text starts with the short one, so a change of wording in the short text has to reach
  // both.
  EXPECT_TRUE(starts_with(d->description, *d->short_description + "\n\nCyclomatic complexity"));
}

TEST(OverallComplexity, WarningsNameTheMostComplexFunctions) {
  // 650 / 80 = 8.125, so the three numbers fit together. The mean is printed with two decimals and
  // its half is rounded up to 8.13.
  Segment s = with_complexity(8.125, 650, 80);
  auto d = interpret_complexity(ths_for(".py"), s);
  EXPECT_EQ(d->category, "Overall Code Complexity");
  EXPECT_EQ(d->indication, 2);
  EXPECT_EQ(d->where, "All functions in the file");
  // Once complex functions are known, the place changes from a general phrase to the numbers and
  // names, in the order of this list.
  s.complex_functions = {{"a", 1, 2, 30}, {"b", 3, 4, 20}};
  d = interpret_complexity(ths_for(".py"), s);
  EXPECT_EQ(d->where,
            "Mean cyclomatic complexity per function = <code>8.13</code>. Total cyclomatic complexity = "
            "<code>650</code> across <code>80</code> functions. Most complex functions: <code>a</code> (cc = 30), "
            "<code>b</code> (cc = 20)");
  // Python is procedural: the advice ends with the "Encapsulate the Details:" paragraph.
  EXPECT_TRUE(starts_with(*d->fix, "Overall cyclomatic complexity can be addressed by a) modularizing the code, and "
                                   "b) abstracting away the complexity. Let's look at some examples:\n\nModularizing "
                                   "the Code:"));
  EXPECT_NE(d->fix->find("\n\nEncapsulate the Details:"), std::string::npos);
}

// The advice opens with the worst problem found. Nesting leads at first; when bumps are added it
// gives way to the Bumpy Road, although the nested entry is still there.
TEST(OverallComplexity, MoreSevereIssuesComeFirstInTheAdvice) {
  Segment s = with_complexity(8.0, 650);
  s.nested = Nested{5, "n", {}, 0, true};
  EXPECT_TRUE(starts_with(*interpret_complexity(ths_for(), s)->fix, "Start by addressing the Deeply Nested Logic"));
  s.bumps = Bumps{std::vector<BumpEntry>{bump("n", 1, 2, 3)}, std::nullopt, 1, 0, 0};
  EXPECT_TRUE(starts_with(*interpret_complexity(ths_for(), s)->fix, "Start by addressing the Bumpy Road code smell"));
  Thresholds no_style = ths_for();
  // Without a language there is no programming style to choose examples for, so the advice ends
  // after the general part, including its trailing blank line.
  no_style.language.reset();
  EXPECT_TRUE(ends_with(*interpret_complexity(no_style, with_complexity(8.0, 650))->fix, "simplified.\n\n"));
}

}  // namespace
}  // namespace hotspots_lumora::recommendations::brivance::descriptions
