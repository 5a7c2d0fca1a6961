// The function-level findings: which segment fires each, with its title, category,
// indication, per-function details and texts.

#include <gtest/gtest.h>

#include "hotspots_lumora/recommendations/brivance/descriptions/brain_method.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/bumpy_roads.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/complex_conditional.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/complex_methods.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/ctor_over_injection.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/embedded_content.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/function_arguments.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/long_functions.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/nested_logic.hpp"
#include "description_fixtures.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {
namespace {

using namespace testing;

// Flattens the linked functions to "title: details" strings, with "-" where a function has no
// details. The order of the links is kept, so comparing with a vector also checks how the finding
// sorts them.
std::vector<std::string> details_of(const FindingDescription& d) {
  std::vector<std::string> out;
  for (const auto& f : linked(d)) out.push_back(f.title + ": " + f.details.value_or("-"));
  return out;
}

// Makes `name` a Brain Method: long, deeply nested, with many arguments (and complex, when
// the segment lists it among its complex functions).
void make_brain_method(Segment& s, const std::string& name) {
  // The fields are name, lines of code, start, end and embedded ranges. 120 lines is well over the
  // limit of 70 that the Large Method tests below work with.
  s.excess_long_functions.push_back(LongFunction{name, 120, 40, 160, {}});
  // Created only when absent, so a second call adds to the list instead of replacing it. The depth
  // of 6 and the name of the worst function therefore stay those of the first call.
  if (!s.nested) s.nested = Nested{6, name, {}, 0, true};
  s.nested->nested_complexity_of_interest.push_back(NestedFunction{name, 40, 160, 6});
  if (!s.fn_args) s.fn_args.emplace();
  // All records made here span 40-160. A test that wants the traits to meet in one function must
  // give its complex function the same lines, as the overload test does.
  s.fn_args->fns_with_many_args.push_back(entry(name, 40, 160, 7));
}

// --- Complex Method

TEST(ComplexMethod, BrainMethodsAreLeftToTheirOwnFinding) {
  Segment s;
  // All three values are above the threshold of 9, so b can drop out of the result only because it
  // is a Brain Method, not because it is too simple.
  s.complex_functions = {{"a", 1, 20, 15}, {"b", 40, 160, 12}, {"c", 200, 230, 10}};
  make_brain_method(s, "b");
  const auto d = report_complex_method(context(), ths_for(".py"), s);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->title, "Complex Method");
  EXPECT_EQ(d->category, "Complex Method");
  EXPECT_EQ(d->indication, 2);
  // Two, not three: b is taken out before the counting, so the count, the details and the named
  // functions agree.
  EXPECT_EQ(d->where, "2 methods have high complexity.");
  EXPECT_EQ(details_of(*d), (std::vector<std::string>{"a: cc = 15", "c: cc = 10"}));
  EXPECT_EQ(linked(*d)[0].url, "file.py#L1");
  const std::string sentence =
      "A Complex Method has a high cyclomatic complexity. The recommended threshold for the Python language is a "
      "cyclomatic complexity lower than 9.";
  EXPECT_EQ(d->short_description, "Complex implementations in: a (cc = 15), c (cc = 10). " + sentence);
  // Both texts share the threshold sentence. The short one puts the offenders before it, the full
  // one adds the severity order after it and names no function.
  EXPECT_EQ(d->description, sentence + "\n\nSeverity: Brain Method - Complex Method - Long Method.");
  // The Brain Method is not linked here, but the advice still counts it, because it is the thing
  // to fix first.
  EXPECT_TRUE(starts_with(*d->fix, "This module has 1 BRAIN METHODS. Make sure to address them first (reported "
                                   "separately).\n\nThere are many reasons for Complex Methods."));
}

TEST(ComplexMethod, ConditionalsComeBeforeBrainMethodsInTheAdvice) {
  Segment s;
  s.complex_functions = {{"a", 1, 20, 15}, {"b", 40, 160, 12}};
  make_brain_method(s, "b");
  // Each record holds the function's name, its lines and a list of expressions. There are three
  // expressions in two functions, and the advice below says 2, so it counts functions.
  s.complex_conditionals = {{"x", 1, 2, {{3, 1, 1}}}, {"y", 3, 4, {{3, 3, 3}, {4, 4, 4}}}};
  const auto d = report_complex_method(context(), ths_for(), s);
  // Function b would call for the Brain Method advice too. With both present, the text opens with
  // the conditionals.
  EXPECT_TRUE(starts_with(*d->fix, "This module has 2 COMPLEX CONDITIONALS. Make sure to address them first "
                                   "(reported separately). This will improve your COMPLEX METHODS too.\n\n"));
}

TEST(ComplexMethod, OnlyBrainMethodsOrNoComplexityGiveNothing) {
  Segment s;
  // The value 12 would be reported on its own. Once b is a Brain Method nothing is left to list,
  // and the result must be an empty optional, not a finding with zero methods.
  s.complex_functions = {{"b", 40, 160, 12}};
  make_brain_method(s, "b");
  EXPECT_FALSE(report_complex_method(context(), ths_for(), s));
  Segment legacy;
  legacy.cc_max = 9;  // at the threshold, not above it
  legacy.cc_max_name = "parse";
  EXPECT_FALSE(report_complex_method(context(), ths_for(), legacy));
  // A segment with neither a list nor a maximum has nothing to judge, which is also no finding.
  EXPECT_FALSE(report_complex_method(context(), ths_for(), Segment{}));
}

TEST(ComplexMethod, SevenAreLinkedAndFiveNamed) {
  Segment s;
  // Gives functions a to g with complexities falling from 20 to 14, so all seven are over the
  // threshold and already in descending order.
  for (int i = 0; i < 7; ++i) s.complex_functions.push_back({std::string(1, char('a' + i)), i, i, 20 - i});
  const auto d = report_complex_method(context(), ths_for(), s);
  // The limit of five applies to the names in the text, not to the links. Seven functions give
  // five names and "2 more functions".
  EXPECT_EQ(linked(*d).size(), 7u);
  EXPECT_TRUE(starts_with(*d->short_description,
                          "Complex implementations in: a (cc = 20), b (cc = 19), c (cc = 18), d (cc = 17), e (cc = "
                          "16) and 2 more functions.. A Complex Method"));
}

TEST(ComplexMethod, OlderPropertiesNameTheMostComplexFunction) {
  Segment s;
  // With no list of complex functions, the finding falls back on the single maximum and its name.
  // 12 is above 9, so it is reported, unlike the 9 tested above.
  s.cc_max = 12;
  s.cc_max_name = "parse";
  const auto d = report_complex_method(context(), ths_for(), s);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->where, "One method has high complexity.");
  ASSERT_EQ(linked(*d).size(), 1u);
  // The fallback knows a name and a value but no lines, so both line numbers are empty and the URL
  // is the bare file without an anchor.
  EXPECT_EQ(linked(*d)[0], (LinkedFunction{"parse", "cc = 12", std::nullopt, std::nullopt, "file.py"}));
  // With no conditionals and no Brain Methods in the segment, no "address them first" paragraph is
  // put in front of the general advice.
  EXPECT_TRUE(starts_with(*d->fix, "There are many reasons for Complex Methods."));
}

// --- Brain Method

TEST(BrainMethod, LinksTheBrainMethodsThatComplexFunctionsLocate) {
  Segment s;
  s.complex_functions = {{"handle", 40, 160, 14}};
  make_brain_method(s, "handle");
  const auto d = report_brain_method(context(), ths_for(), s);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->title, "Brain Method");
  EXPECT_EQ(d->category, "Brain Method");
  EXPECT_EQ(d->indication, 3);
  EXPECT_EQ(d->where, "One brain method");
  // The complexity of 14 is not repeated as a detail. A Brain Method is several problems at once,
  // so the link has only the name and the lines.
  EXPECT_EQ(linked(*d), (std::vector<LinkedFunction>{{"handle", std::nullopt, 40, 160, "file.py#L40"}}));
  EXPECT_TRUE(ends_with(*d->short_description, ". Detected Brain Methods: handle"));
  EXPECT_TRUE(ends_with(d->description, "\n\nSeverity: Brain Method - Complex Method - Long Method."));
  // Both texts open with the same explanation and differ in their endings: the names in the short
  // one, the severity order in the full one. Forty characters are enough to show the common start.
  EXPECT_TRUE(starts_with(d->description, d->short_description->substr(0, 40)));
}

TEST(BrainMethod, OverloadsLinkTheRecordWithAllFourTraitsAndLeaveTheOthersToComplexMethod) {
  Segment s;
  // The most complex overload is short; the one at 40-160 has every trait.
  s.complex_functions = {{"f", 1, 20, 40}, {"f", 40, 160, 14}, {"f", 200, 230, 10}};
  make_brain_method(s, "f");
  const auto brain = report_brain_method(context(), ths_for(), s);
  ASSERT_TRUE(brain);
  EXPECT_EQ(linked(*brain), (std::vector<LinkedFunction>{{"f", std::nullopt, 40, 160, "file.py#L40"}}));
  const auto complex = report_complex_method(context(), ths_for(), s);
  ASSERT_TRUE(complex);
  // Leaving out the Brain Method works by record, not by name. All three are called f, but only
  // the one at 40-160 is removed, and the other two keep their order.
  EXPECT_EQ(details_of(*complex), (std::vector<std::string>{"f: cc = 40", "f: cc = 10"}));
  EXPECT_EQ(linked(*complex)[0].url, "file.py#L1");
  EXPECT_EQ(complex->where, "2 methods have high complexity.");
}

TEST(BrainMethod, CountsSeveralAndNamesFive) {
  Segment s;
  for (const char* n : {"a", "b", "c", "d", "e", "f", "g"}) {
    // These spans of 1-100 differ from the helper's 40-160. The traits are then joined only by
    // name, and each name must still give one link.
    s.complex_functions.push_back({n, 1, 100, 20});
    make_brain_method(s, n);
  }
  const auto d = report_brain_method(context(), ths_for(), s);
  EXPECT_EQ(d->where, "7 brain methods.");
  EXPECT_EQ(linked(*d).size(), 7u);
  // As with Complex Method, five names are written out and the remaining 7 - 5 = 2 are only
  // counted, while the links above hold all seven.
  EXPECT_TRUE(ends_with(*d->short_description, "Detected Brain Methods: a, b, c, d, e and 2 more functions."));
  EXPECT_FALSE(report_brain_method(context(), ths_for(), Segment{}));
}

// --- Complex Conditional

TEST(ComplexConditional, LinksEachExpressionMostBranchesFirst) {
  Segment s;
  // An expression is given as branches, first line and last line. The record lists the one with 4
  // branches first, so the test fails if the finding merely keeps the input order.
  s.complex_conditionals = {{"parse", 10, 40, {{4, 12, 12}, {6, 30, 31}}}};
  const auto d = report_complex_conditionals(context(), ths_for(), s);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->title, "Complex Conditional");
  EXPECT_EQ(d->category, "Complex Conditional");
  EXPECT_EQ(d->indication, 2);
  // Counts functions, not expressions: the two expressions below both belong to parse.
  EXPECT_EQ(d->where, "One method has complex conditionals.");
  // Each expression gets its own link. The title joins the function's name and the line where the
  // expression starts, so that two expressions in one function can be told apart, and the URL
  // leads to that line.
  EXPECT_EQ(linked(*d), (std::vector<LinkedFunction>{
                            {"parse:30", "6 complex conditional expressions", 30, 31, "file.py#L30"},
                            {"parse:12", "4 complex conditional expressions", 12, 12, "file.py#L12"}}));
  EXPECT_EQ(d->description, d->short_description);
  EXPECT_NE(d->description.find("<code>if</code>"), std::string::npos);
}

TEST(ComplexConditional, EqualBranchesKeepTheirOrderAndOneIsSingular) {
  Segment s;
  // Two expressions tie at 5 branches. The sort must be stable so that a:2 stays ahead of b:12,
  // and b:14 with its single branch comes last.
  s.complex_conditionals = {{"a", 1, 9, {{5, 2, 2}}}, {"b", 10, 19, {{5, 12, 12}, {1, 14, 14}}}};
  const auto d = report_complex_conditionals(context(), ths_for(), s);
  EXPECT_EQ(d->where, "2 methods have complex conditionals.");
  EXPECT_EQ(details_of(*d), (std::vector<std::string>{"a:2: 5 complex conditional expressions",
                                                       "b:12: 5 complex conditional expressions",
                                                       "b:14: 1 complex conditional expression"}));
  EXPECT_FALSE(report_complex_conditionals(context(), ths_for(), Segment{}));
}

// --- Bumpy Road Ahead

TEST(BumpyRoad, CurrentResultsLinkTheBumpyFunctions) {
  Segment s;
  // The members are the current list of functions, the older worst bump, and the numbers of small,
  // large and severe bumps. A filled list marks current results, which can be linked.
  s.bumps = Bumps{std::vector<BumpEntry>{bump("walk", 5, 50, 3)}, std::nullopt, 1, 0, 0};
  const auto d = report_bumpy_roads(context(), ths_for(), s);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->title, "Bumpy Road");
  EXPECT_EQ(d->category, "Bumpy Road Ahead");
  EXPECT_EQ(d->indication, 3);
  EXPECT_EQ(d->where, "This file has 1 bumpy roads.");
  EXPECT_EQ(details_of(*d), (std::vector<std::string>{"walk: bumps = 3"}));
  EXPECT_TRUE(ends_with(*d->short_description, "the lower the Brivance. Detected Bumpy Roads: walk. "));
  EXPECT_EQ(d->description,
            "A Bumpy Road is a function that contains multiple chunks of nested conditional logic inside the same "
            "function. The deeper the nesting and the more bumps, the lower the Brivance.\n\n"
            "A bumpy code road represents a lack of encapsulation which becomes an obstacle to comprehension. In "
            "imperative languages there is also an increased risk for feature entanglement, which leads to complex "
            "state management. Veltarion considers the following rules for the Brivance impact: 1) The deeper the "
            "nested conditional logic of each bump, the higher the tax on our working memory. 2) The more bumps "
            "inside a function, the more expensive it is to refactor, as each bump represents a missing "
            "abstraction. 3) The larger each bump, that is, the more lines of code it spans, the harder it is to "
            "build up a mental model of the function. The nesting depth for what is considered a bump is 2 levels "
            "of conditionals.");
}

TEST(BumpyRoad, OlderResultsDescribeTheWorstBump) {
  struct Case {
    std::int64_t small, large, severe;
    const char* where;
  };
  // The counts add up to 2 in the first case and to 3 in the second. Only the second text speaks
  // of other functions, and leaves the worst one out of the number: 3 - 1 = 2.
  for (const Case& c : {Case{1, 1, 0, "The most severe bump is w with 4 logical blocks. "},
                        Case{2, 1, 0,
                             "The most severe bump is w with 4 logical blocks. In addition, there are 2 more "
                             "functions with bumpy road implementations. "}}) {
    Segment s;
    // The missing list makes these older results. The worst bump has a name and 4 blocks but no
    // lines, which is why nothing can be linked below.
    s.bumps = Bumps{std::nullopt, BumpEntry{4, std::nullopt, "w", std::nullopt, std::nullopt}, c.small, c.large, c.severe};
    const auto d = report_bumpy_roads(context(), ths_for(), s);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->where, c.where);
    EXPECT_TRUE(linked(*d).empty());
    EXPECT_TRUE(ends_with(*d->short_description, " Detected Bumpy Roads: . "));
  }
}

TEST(BumpyRoad, AnEmptyCurrentListOutweighsAnOlderWorstBump) {
  Segment s;
  // A list that is present but empty is not the same as a missing one. It says the current
  // analysis found no bumpy function, so the older worst bump must not be used, even with a small
  // count of 1.
  s.bumps = Bumps{std::vector<BumpEntry>{}, BumpEntry{4, std::nullopt, "w", std::nullopt, std::nullopt}, 1, 0, 0};
  EXPECT_FALSE(report_bumpy_roads(context(), ths_for(), s));
}

// --- Deep, Nested Complexity

TEST(NestedLogic, ReportedFromTheThresholdOn) {
  struct Case {
    std::optional<std::int64_t> depth;
    bool reported;
  };
  // The threshold is 4 and counts as reached, so 4 is reported and 3 is not. An unknown depth is
  // treated as nothing to report.
  for (const Case& c : {Case{4, true}, Case{3, false}, Case{std::nullopt, false}}) {
    Segment s;
    s.nested = Nested{c.depth, "f", {}, 0, true};
    // The message prints the depth of the failing case, with -1 standing for an unknown one.
    EXPECT_EQ(report_nested_logic(context(), ths_for(), s).has_value(), c.reported) << c.depth.value_or(-1);
  }
}

TEST(NestedLogic, CurrentFormLinksTheDeepestFirst) {
  Segment s;
  // The final true marks the current form, whose list holds real functions with lines. Depths 6
  // and 5 are both over the threshold, so the count in the text is 2.
  s.nested = Nested{6, "deep", {{"deep", 1, 30, 6}, {"deeper", 40, 60, 5}}, 0, true};
  const auto d = report_nested_logic(context(), ths_for(".java"), s);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->title, "Deep, Nested Complexity");
  EXPECT_EQ(d->category, "Deep, Nested Complexity");
  EXPECT_EQ(d->indication, 3);
  EXPECT_EQ(d->where, "The file contains 2 functions with deeply nested conditional logic.");
  EXPECT_EQ(d->short_description, d->where);
  EXPECT_EQ(details_of(*d), (std::vector<std::string>{"deep: Nesting depth = 6 conditionals",
                                                       "deeper: Nesting depth = 5 conditionals"}));
  // The language name comes from the thresholds made for the file extension, here Java.
  EXPECT_TRUE(ends_with(d->description, "\n\nVeltarion measures the maximum nesting depth inside each function. The "
                                        "deeper the nesting, the lower the Brivance. The threshold for the Java "
                                        "language is 4 levels of nesting."));
  EXPECT_TRUE(starts_with(*d->fix, "Occasionally, it is possible to get rid of the nested logic"));
  // Bumps in the same segment change only how the advice opens. Straightening a bumpy function
  // removes part of its nesting, so the usual text follows after that step.
  s.bumps = Bumps{std::vector<BumpEntry>{bump("deep", 1, 30, 2)}, std::nullopt, 1, 0, 0};
  EXPECT_TRUE(starts_with(*report_nested_logic(context(), ths_for(), s)->fix,
                          "Start by addressing the Bumpy Road issues reported separately. Once the Bumpy Road has "
                          "been straightened out, the remaining nested logic can be refactored. Occasionally"));
}

TEST(NestedLogic, OlderFormNamesTheWorstOffender) {
  struct Case {
    std::size_t counted;
    std::optional<std::string> where;
  };
  for (const Case& c : {Case{3, "render and 3 other functions."}, Case{1, "render"}}) {
    Segment s;
    // The final false marks the older form. Its entries have a depth but no names or lines, so the
    // list serves as a count and the text can name only the worst function.
    s.nested = Nested{5, "render", std::vector<NestedFunction>(c.counted, NestedFunction{{}, {}, {}, 5}), 0, false};
    const auto d = report_nested_logic(context(), ths_for(), s);
    EXPECT_EQ(d->where, c.where);
    EXPECT_TRUE(linked(*d).empty());
  }
  Thresholds nameless = ths_for();
  // The language is optional in the thresholds. When it is missing the sentence is still built,
  // with empty text in place of the name.
  nameless.language.reset();
  Segment s;
  s.nested = Nested{5, "f", {}, 0, true};
  EXPECT_TRUE(ends_with(report_nested_logic(context(), nameless, s)->description,
                        "The threshold for the  language is 4 levels of nesting."));
}

// --- Large Method and Overall Function Size

TEST(LargeMethod, FunctionsFromTheThresholdOnAreLinked) {
  Segment s;
  // The limit of 70 counts as reached, so edge is in and short with 69 is out. The second field
  // decides, not the span: short covers 300-370, which is 71 lines, and is still not reported.
  s.excess_long_functions = {{"big", 120, 1, 130, {}}, {"edge", 70, 200, 275, {}}, {"short", 69, 300, 370, {}}};
  const auto d = find_long_function(context(), ths_for(".rb"), s);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->title, "Large Method");
  EXPECT_EQ(d->category, "Large Method");
  EXPECT_EQ(d->indication, 2);
  EXPECT_EQ(d->where, "You have 2 functions that exceed the threshold.");
  EXPECT_EQ(details_of(*d), (std::vector<std::string>{"big: LoC = 120 lines", "edge: LoC = 70 lines"}));
  EXPECT_EQ(d->description,
            "Overly long functions make the code harder to read. The recommended maximum function length for the "
            "Ruby language is 70 lines of code. Severity: Brain Method - Complex Method - Long Method.");
  // The short text puts the names before the threshold sentence and has no severity order.
  EXPECT_EQ(d->short_description,
            "Excess function lenght: big, edge The recommended maximum function length for the Ruby language is 70 "
            "lines of code. ");
}

TEST(LargeMethod, EmbeddedLinesDoNotMakeAFunctionLong) {
  Segment s;
  s.excess_long_functions = {{"templated", 65, 1, 80, {{10, 24}}}};  // 80 lines, 15 of them embedded
  // The recorded size of 65 is what is compared with 70. The full span of 80 lines would have been
  // reported.
  EXPECT_FALSE(find_long_function(context(), ths_for(), s));
}

TEST(LargeMethod, OlderPropertiesJudgeTheLongestFunction) {
  Segment s;
  s.longest_fn_loc_name = "main";
  s.longest_fn_loc = 70;
  // For the older single value the limit itself is still allowed: 70 gives nothing and 71 does.
  // This differs from the list above, where 70 is enough.
  EXPECT_FALSE(find_long_function(context(), ths_for(), s));
  s.longest_fn_loc = 71;
  const auto d = find_long_function(context(), ths_for(), s);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->where, "The longest function (main) has 71 lines of code. ");
  EXPECT_TRUE(linked(*d).empty());
}

TEST(LargeMethod, SevenAreNamedFiveAndCounted) {
  Segment s;
  // Only the names matter here. All seven functions have 90 lines, so each is over the limit, and
  // five are named before the rest is counted.
  for (const char* n : {"a", "b", "c", "d", "e", "f", "g"}) s.excess_long_functions.push_back({n, 90, 1, 100, {}});
  EXPECT_TRUE(starts_with(*find_long_function(context(), ths_for(), s)->short_description,
                          "Excess function lenght: a, b, c, d, e and 2 more functions. The recommended"));
}

// This finding judges the module as a whole, so it takes no context and has no place to point to.
// Its title is shared with the single-function finding, and only the category tells the two apart.
TEST(OverallFunctionSize, HighMedianInAModuleWithEnoughFunctions) {
  Segment s;
  s.n_functions = 12;
  s.median_fn_loc = Number(62.5);
  const auto d = report_large_functions_in_general(ths_for(), s);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->title, "Large Method");
  EXPECT_EQ(d->category, "Overall Function Size");
  EXPECT_EQ(d->indication, 2);
  EXPECT_EQ(d->description,
            "The median length of the functions in this module is 62.5, which indicates a lack of low-level "
            "modularity.");
  EXPECT_EQ(d->short_description, d->description);
  EXPECT_FALSE(d->where);
  s.median_fn_loc = Number(50.0);
  EXPECT_FALSE(report_large_functions_in_general(ths_for(), s));
  // The high median is put back before the number of functions is lowered to 6, so the last check
  // can fail only on the number of functions.
  s.median_fn_loc = Number(62.5);
  s.n_functions = 6;
  EXPECT_FALSE(report_large_functions_in_general(ths_for(), s));
}

// --- Large Embedded Code Block

TEST(LargeEmbeddedCodeBlock, FunctionsWithEmbeddedCodeFromTheThresholdOn) {
  Thresholds ths = ths_for(".ex");
  ths.set(Th::large_emdedded_code_block_warning_loc, Number(100));
  Segment s;
  // The embedded block of g runs from 310 to 329 and has 20 lines; plain has none. One block that
  // reaches the limit brings about the finding, which then lists the functions with embedded code
  // and leaves plain out.
  s.excess_long_functions = {{"f", 80, 1, 200, {{10, 109}}}, {"g", 90, 300, 420, {{310, 329}}},
                             {"plain", 95, 500, 600, {}}};
  const auto d = report_large_emdedded_code_block(context(), ths, s);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->title, "Large Embedded Code Block");
  EXPECT_EQ(d->category, std::optional<std::string>("Large Embedded Code Block"));
  EXPECT_EQ(d->indication, 2);
  EXPECT_EQ(d->where, "You have 2 functions that exceed the threshold.");
  EXPECT_EQ(details_of(*d), (std::vector<std::string>{"f: Template code = 100 lines", "g: Template code = 20 lines"}));
  EXPECT_EQ(d->description,
            "Large embedded template blocks make the code harder to read. The recommended maximum length for "
            "embedded blocks in the Elixir language is 100 lines of code. ");
  EXPECT_TRUE(starts_with(*d->short_description, "Large embedded template blocks: f, g The recommended"));
  s.excess_long_functions[0].embedded_code = {{10, 108}};  // 99 lines
  EXPECT_FALSE(report_large_emdedded_code_block(context(), ths, s));
  // Restores the block of 100 lines, so that the language is the only difference in the next
  // check.
  s.excess_long_functions[0].embedded_code = {{10, 109}};
  EXPECT_FALSE(report_large_emdedded_code_block(context(), ths_for(".py"), s));  // no threshold for the language
}

TEST(LargeEmbeddedCodeBlock, NamedOffenders) {
  Segment s;
  s.longest_fn_loc_name = "longest";
  // Without a list of long functions, only the name of the longest one is known, and it is
  // returned with no size or markup.
  EXPECT_EQ(embedded_named_offenders(s), "longest");
  s.excess_long_functions = {{"a", 120, 1, 2, {}}, {"b", 90, 3, 4, {}}};
  // The list takes precedence over the older name, which is still set to "longest" here but no
  // longer appears.
  EXPECT_EQ(embedded_named_offenders(s), "<code>a</code> (120 lines), <code>b</code> (90 lines)");
}

// --- Function arguments

TEST(ExcessArguments, LinksTheFunctionsOverTheThreshold) {
  Segment s;
  // The argument data is optional, so it has to be created before its members can be filled. A
  // segment without it gives no finding, as the end of the next test shows.
  s.fn_args.emplace();
  s.fn_args->fns_with_many_args = {entry("f", 1, 10, 7), entry("g", 20, 30, 5)};
  // A mean of 6.0 over 20 functions would be reported by itself. With functions to name, the
  // finding must be about them and not about the missing abstraction.
  s.fn_args->mean_args = Number(6.0);
  s.n_functions = 20;
  const auto d = report_excess_function_arguments(context(), ths_for(".py"), s);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->title, "Excess Number of Function Arguments");
  EXPECT_EQ(d->category, "Excess Number of Function Arguments");
  EXPECT_EQ(d->indication, 2);
  EXPECT_EQ(d->where, "This file has 2 functions that exceed the maximum number of arguments.");
  EXPECT_EQ(details_of(*d), (std::vector<std::string>{"f: Arguments = 7", "g: Arguments = 5"}));
  const std::string explanation =
      "Functions with many arguments indicate either a) low cohesion where the function has too many "
      "responsibilities, or b) a missing abstraction that encapsulates those arguments.";
  EXPECT_EQ(d->description, explanation + "\n\nThe threshold for the Python language is 4 function arguments.");
  EXPECT_EQ(d->short_description, "Excess arguments in: f, g " + explanation);
  EXPECT_NE(d->fix->find("[INTRODUCE PARAMETER OBJECT]("), std::string::npos);
}

TEST(ExcessArguments, HighMeanWithoutOffendersIsAMissingAbstraction) {
  Segment s;
  s.fn_args.emplace();
  s.fn_args->mean_args = Number(4.5);
  // Seven functions are enough for the mean to count; the check with 6 below shows that fewer are
  // not, however high the mean.
  s.n_functions = 7;
  const auto d = report_excess_function_arguments(context(), ths_for(), s);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->title, "Missing function argument abstraction");
  EXPECT_EQ(d->category, "Missing Arguments Abstractions");
  // The mean is written with two decimals, so 4.5 becomes 4.50.
  EXPECT_EQ(d->where, "Mean nbr of arguments per function = <code>4.50</code>. ");
  EXPECT_TRUE(ends_with(d->description, "\n\nThe threshold for the Python language is 4 function arguments."));
  // The mean points to no particular function, so the list of links is absent, not merely empty.
  EXPECT_FALSE(d->functions);
  EXPECT_FALSE(d->short_description);
  // A mean equal to the threshold of 4 is still allowed; only a higher one is reported.
  s.fn_args->mean_args = Number(4);
  EXPECT_FALSE(report_excess_function_arguments(context(), ths_for(), s));
  s.fn_args->mean_args = Number(9.0);
  s.n_functions = 6;
  EXPECT_FALSE(report_excess_function_arguments(context(), ths_for(), s));
  EXPECT_FALSE(report_excess_function_arguments(context(), ths_for(), Segment{}));
}

// --- Constructor Over-Injection

TEST(ConstructorOverInjection, AdviceTurnsToCohesionWhenItIsLow) {
  Segment s;
  s.fn_args.emplace();
  s.fn_args->ctors_with_many_args = {entry("Service", 3, 20, 8)};
  // A cohesion value of 1 keeps the general advice. The loop below shows that from 2 on the advice
  // turns to splitting the class first.
  s.cohesion = 1;
  const auto d = report_constructor_over_injection(context(), ths_for(".py"), s);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->title, "Constructor Over-Injection");
  EXPECT_EQ(d->category, "Constructor Over-Injection");
  EXPECT_EQ(d->indication, 2);
  EXPECT_EQ(d->where, "This file has 1 constructors that exceed the maximum number of arguments.");
  EXPECT_EQ(details_of(*d), (std::vector<std::string>{"Service: Arguments = 8"}));
  // Constructors have a limit of their own, 5 for Python, while other functions have 4.
  EXPECT_TRUE(ends_with(d->description,
                        "on the wrong abstraction level. The threshold for the Python language is 5 constructor "
                        "arguments."));
  EXPECT_TRUE(starts_with(*d->fix, "There are several ways of addressing constructor over-injection."));
  for (const std::int64_t cohesion : {2, 3, 4}) {
    // Only the cohesion changes between the rounds. The constructor with its 8 arguments stays, so
    // the finding itself is always there and only its advice differs.
    s.cohesion = cohesion;
    EXPECT_TRUE(starts_with(*report_constructor_over_injection(context(), ths_for(), s)->fix,
                            "The class has Low Cohesion."))
        << cohesion;
  }
  EXPECT_FALSE(report_constructor_over_injection(context(), ths_for(), Segment{}));
}

}  // namespace
}  // namespace hotspots_lumora::recommendations::brivance::descriptions
