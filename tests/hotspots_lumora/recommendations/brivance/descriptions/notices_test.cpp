// The observations that add nothing to the score: comment patterns, applied directives,
// overridden thresholds and last month's trends.

#include <gtest/gtest.h>

#include "hotspots_lumora/recommendations/brivance/descriptions/brivance_directives.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/code_comment_patterns.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/last_month_brivance_trends.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/overridden_thresholds.hpp"
#include "description_fixtures.hpp"
#include "veltarion/util/strings.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {
namespace {

using namespace testing;

// --- Comment patterns

TEST(CodeCommentPatterns, OneFindingPerPatternThatMatched) {
  Segment s;
  s.code_comment_match = std::vector<CodeCommentMatch>{{"HACK", 3}, {"NOLINT", 0}, {"DEPRECATED", 1}, {std::nullopt, 2}};
  const auto findings = report_code_comment_patterns(ths_for(), s);
  ASSERT_TRUE(findings);
  ASSERT_EQ(findings->size(), 3u);
  const auto& hack = (*findings)[0];
  EXPECT_EQ(hack.title, "Custom Rule: HACK");
  EXPECT_EQ(hack.description, "You have 3 occurrences of the pattern HACK in the source code file.");
  EXPECT_EQ(hack.where, "Across the code comments in the file");
  EXPECT_EQ(hack.fix, "User specific: this is a custom warning specified in your project configuration.");
  EXPECT_EQ(hack.indication, 2);
  // Category and short description stay unset for these findings, so whoever reads them must
  // handle the empty optionals.
  EXPECT_FALSE(hack.category);
  EXPECT_FALSE(hack.short_description);
  // The noun is not inflected: a count of 1 still reads "occurrences".
  EXPECT_EQ((*findings)[1].description, "You have 1 occurrences of the pattern DEPRECATED in the source code file.");
  // A missing name has two different fallbacks: the title says "Code Comments (unconfigured
  // pattern name):" with a closing colon, the description puts the words in square brackets.
  // Changing one does not change the other.
  EXPECT_EQ((*findings)[2].title, "Custom Rule: Code Comments (unconfigured pattern name):");
  EXPECT_EQ((*findings)[2].description,
            "You have 2 occurrences of the pattern [unconfigured pattern name] in the source code file.");
}

TEST(CodeCommentPatterns, NothingWithoutMatches) {
  Segment s;
  // Both the unset list and a list whose counts are all 0 must give an empty optional, not an
  // optional holding an empty vector.
  EXPECT_FALSE(report_code_comment_patterns(ths_for(), s));
  s.code_comment_match = std::vector<CodeCommentMatch>{{"TODO", 0}};
  EXPECT_FALSE(report_code_comment_patterns(ths_for(), s));
}

// --- Applied directives

TEST(BrivanceDirectives, NamesTheDisabledRulesAndTheFunctions) {
  // Both functions disable "Complex Method" and the second also disables "Bumpy Road Ahead". The
  // sentence in "where" therefore counts 2 functions but names each rule once, in order of first
  // appearance, joined by a comma without a space.
  Segment s;
  s.directives = std::vector<FunctionDirective>{{{"Complex Method"}, 0, "first"},
                                                {{"Complex Method", "Bumpy Road Ahead"}, 0, "second"}};
  Markers markers;
  // The score is printed with two decimals, so 7.5 must end the description as 7.50.
  markers.unbiased_score = 7.5;
  const auto d = report_applied_brivance_directives(markers, ths_for(), s);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->title, "Brivance Directives");
  EXPECT_EQ(d->category, "Brivance Directives");
  EXPECT_EQ(d->indication, 2);
  EXPECT_EQ(d->where, "The code overrides the following Brivance issues in 2 functions: Complex Method,Bumpy Road Ahead");
  EXPECT_EQ(d->description, d->short_description);
  EXPECT_NE(d->description.find("A directive is a code comment like <code>// @Veltarion(disable:\"Complex "
                                "Conditional\")</code>. "),
            std::string::npos);
  // The line break and the eight spaces after it belong to the text, so reformatting the source
  // string would change what is compared here.
  EXPECT_NE(d->description.find("their own\n        in-house style"), std::string::npos);
  EXPECT_TRUE(ends_with(d->description, "(eg. via JSON config), the Brivance would be <code>7.50</code>."));
  EXPECT_NE(d->fix->find("<code>@Veltarion(disable:</code>"), std::string::npos);
  // The finding speaks of the functions by number only; their names are not handed on in the
  // functions field.
  EXPECT_FALSE(d->functions);
}

TEST(BrivanceDirectives, OneFunctionAndAnUnknownScore) {
  Segment s;
  s.directives = std::vector<FunctionDirective>{{{"Large Method"}, 0, "only"}};
  // A default Markers has no unbiased score. The description then ends with the blank that would
  // otherwise separate it from the score sentence. The single directive also checks the singular
  // "1 function".
  const auto d = report_applied_brivance_directives(Markers{}, ths_for(), s);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->where, "The code overrides the following Brivance issues in 1 function: Large Method");
  // A score that was never computed leaves its sentence out instead of failing the review.
  EXPECT_TRUE(ends_with(d->description, "lead to a higher overall Brivance score. "));
}

TEST(BrivanceDirectives, NothingWithoutDisabledRules) {
  Segment s;
  EXPECT_FALSE(report_applied_brivance_directives(Markers{}, ths_for(), s));
  // An entry with an empty rule list counts as no directive at all, so a function name alone
  // produces no finding.
  s.directives = std::vector<FunctionDirective>{{{}, 0, "f"}};
  EXPECT_FALSE(report_applied_brivance_directives(Markers{}, ths_for(), s));
}

// --- Overridden thresholds

TEST(OverriddenThresholds, StatesTheImpactAndTheThresholds) {
  // The finding needs the override flag, at least one threshold name and two known scores that
  // differ; this setup supplies all of them.
  Thresholds ths = ths_for();
  ths.default_rules_overriden = true;
  ths.overridden_thresholds = {"function_nesting_depth_warning", "function_max_arguments"};
  Markers markers;
  // Both scores have four decimals to show the rounding in the text: 8.7345 becomes 8.73 and
  // 9.1234 becomes 9.12. The unbiased score is the "default" one and the high resolution score is
  // "your score".
  markers.unbiased_score = 8.7345;
  markers.high_resolution_score = 9.1234;
  const auto d = report_overridden_thresholds(markers, ths, Segment{});
  ASSERT_TRUE(d);
  EXPECT_EQ(d->title, "Customized Brivance Thresholds");
  EXPECT_EQ(d->indication, 2);
  EXPECT_EQ(d->where, "Class/Module design");
  EXPECT_FALSE(d->category);
  EXPECT_FALSE(d->fix);
  EXPECT_EQ(d->short_description, "The Brivance score is impacted by custom thresholds in your configuration.");
  // The description opens with the short description word for word, so a change to that sentence
  // has to be made in both expectations. Threshold names keep their configured order, each in its
  // own code tags.
  EXPECT_EQ(d->description,
            "The Brivance score is impacted by custom thresholds in your configuration. This changes the Brivance "
            "from 8.73 (default) to 9.12 (your score). The following thresholds are changed: "
            "<code>function_nesting_depth_warning</code>, <code>function_max_arguments</code>");
}

TEST(OverriddenThresholds, NothingUnlessThresholdsChangeAKnownScore) {
  Thresholds weights_only = ths_for();
  weights_only.default_rules_overriden = true;
  // Copied after the flag was set, so the two configurations differ only in the list of threshold
  // names.
  Thresholds thresholds = weights_only;
  thresholds.overridden_thresholds = {"function_nesting_depth_warning"};
  Markers differ;
  differ.unbiased_score = 8.0;
  differ.high_resolution_score = 9.0;
  Markers equal;
  equal.unbiased_score = 9.0;
  equal.high_resolution_score = 9.0;
  Markers unknown;
  unknown.high_resolution_score = 9.0;
  // Each of the first three calls breaks one condition: no threshold names, equal scores of 9.0,
  // and no unbiased score. The last call meets them all and shows that the inputs are otherwise
  // good enough for a finding.
  EXPECT_FALSE(report_overridden_thresholds(differ, weights_only, Segment{}));
  EXPECT_FALSE(report_overridden_thresholds(equal, thresholds, Segment{}));
  EXPECT_FALSE(report_overridden_thresholds(unknown, thresholds, Segment{}));
  EXPECT_TRUE(report_overridden_thresholds(differ, thresholds, Segment{}));
}

// --- Last month's trends

DeltaFinding finding(std::string category, std::string_view change_type) {
  // The change type arrives as a string_view, which does not convert to std::string implicitly,
  // hence the explicit copy. The other fields stay empty because these tests vary only category
  // and change type.
  return DeltaFinding{std::move(category), std::string(change_type), std::nullopt, {}, std::nullopt, std::nullopt};
}

TEST(Trends, DegradationsFirstThenImprovements) {
  BrivanceReview review;
  // One degraded and two introduced findings count as degradations, the fixed one as an
  // improvement, and the unchanged one belongs to neither group.
  review.findings = {finding("Complex Method", kDegraded), finding("Large Method", kFixed),
                     finding("Bumpy Road Ahead", kIntroduced), finding("Code Duplication", kUnchanged),
                     finding("Deep, Nested Complexity", kIntroduced)};
  const auto out = delta_to_recommendations(review);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].title, "Brivance Degradations");
  EXPECT_EQ(out[0].where, "The code has degraded over the past month.");
  EXPECT_EQ(out[0].indication, 3);
  // Three degradations are joined by line breaks with none at the end, which makes two.
  EXPECT_EQ(std::count(out[0].description.begin(), out[0].description.end(), '\n'), 2);
  EXPECT_EQ(out[0].description, veltarion::util::join(findings_to_degraded(review.findings), "\n"));
  EXPECT_EQ(out[1].title, "Brivance Improvements");
  EXPECT_EQ(out[1].where, "The code has improved over the past month.");
  EXPECT_EQ(out[1].indication, 1);
  EXPECT_FALSE(out[1].category);
  // Without degradations the improvements move up to index 0; no empty placeholder is left for the
  // missing group.
  review.findings = {finding("Large Method", kImproved)};
  ASSERT_EQ(delta_to_recommendations(review).size(), 1u);
  EXPECT_EQ(delta_to_recommendations(review)[0].title, "Brivance Improvements");
  review.findings = {finding("Large Method", kUnchanged)};
  EXPECT_TRUE(delta_to_recommendations(review).empty());
}

// Builds a file in which only the complexity maximum and the list of complex functions depend on
// the argument. Everything else is equal between two calls, so a trend between them can come only
// from the complexity of f.
CodeProperties with_complex_method(std::int64_t cc) {
  CodeProperties p;
  Segment& s = p.app_code;
  s.active_code_size = 400;
  s.n_functions = 10;
  s.cc_max = cc;
  s.cc_max_name = "f";
  s.cc_mean = Number(2.0);
  s.cc_total = 20;
  s.n_clones = 0;
  s.clone_ratio = Number(0.0);
  // With 30 the list holds f, with 3 it stays empty.
  if (cc >= 9) s.complex_functions = {{"f", 1, 40, cc}};
  return p;
}

TEST(Trends, ReviewsTheSegmentAgainstLastMonth) {
  // TrendOptions receives addresses, so the rules and both sets of properties must be named
  // objects that outlive the calls.
  const FileRules rules{ths_for(), ths_for()};
  const CodeProperties last_month = with_complex_method(30);
  const CodeProperties now = with_complex_method(3);
  Markers markers;
  markers.score = Number(9.5);
  markers.last_month_details = Markers::LastMonth{Number(8.0)};
  // The complexity of f falls from 30 last month to 3 now, so one improvement is expected and no
  // degradation.
  const auto out = report_trends(markers, SegmentId::AppCode, TrendOptions{&rules, &last_month, &now});
  ASSERT_TRUE(out);
  ASSERT_EQ(out->size(), 1u);
  EXPECT_EQ((*out)[0].title, "Brivance Improvements");
  EXPECT_NE((*out)[0].description.find("Complex Method"), std::string::npos);

  // Keeps the segment, the rules and the current properties fixed, so each check below varies only
  // the markers or last month's properties.
  const auto none = [&](const Markers& m, const CodeProperties* before) {
    return !report_trends(m, SegmentId::AppCode, TrendOptions{&rules, before, &now});
  };
  Markers unscored = markers;
  unscored.score = Number(0);
  Markers unscored_before = markers;
  unscored_before.last_month_details = Markers::LastMonth{Number(0)};
  Markers float_zero = markers;
  float_zero.score = Number(0.0);  // only the integer 0 stands for a file without a score
  // Covers, in turn, no scores at all, an integer 0 now, an integer 0 last month, and no earlier
  // properties to compare with.
  EXPECT_TRUE(none(Markers{}, &last_month));
  EXPECT_TRUE(none(unscored, &last_month));
  EXPECT_TRUE(none(unscored_before, &last_month));
  EXPECT_TRUE(none(markers, nullptr));
  EXPECT_TRUE(none(markers, &now));  // nothing changed
  EXPECT_FALSE(none(float_zero, &last_month));
  // The helper fills only app_code, so the test segments of both months are equal defaults.
  EXPECT_TRUE(!report_trends(markers, SegmentId::TestCode, TrendOptions{&rules, &last_month, &now}));
}

}  // namespace
}  // namespace hotspots_lumora::recommendations::brivance::descriptions
