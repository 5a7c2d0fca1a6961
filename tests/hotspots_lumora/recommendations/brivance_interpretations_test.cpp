/*
 * Checks how measured code properties turn into interpretations, and those into the UI, human and
 * review-comment forms and the final JSON recommendations. Small builders produce segments, which
 * scored() wraps into a ScoredFile; new_interpretation_with_descriptions then gives the raw list
 * that the presentation tests use as their reference. Expected texts and titles are matched
 * literally, so rewording a title in the implementation breaks the lookups here.
 */
#include "hotspots_lumora/recommendations/brivance_interpretations.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "hotspots_lumora/recommendations/brivance/brivance_review.hpp"
#include "hotspots_lumora/recommendations/brivance/supported_languages.hpp"
#include "support/log_capture.hpp"
#include "veltarion/util/number.hpp"

namespace {

namespace bi = hotspots_lumora::recommendations::brivance_interpretations;
namespace br = hotspots_lumora::recommendations::brivance;
using hotspots_lumora::recommendations::CodeProperties;
using hotspots_lumora::recommendations::Segment;
using hotspots_lumora::recommendations::SegmentId;

// The five parameters share one type, so swapping two arguments still compiles. Fields not set
// here keep the defaults of Segment.
Segment code(std::int64_t active, std::int64_t lines, std::int64_t n_functions, std::int64_t cc_mean,
             std::int64_t cc_total) {
  Segment s;
  s.active_code_size = active;
  s.lines_in_file = lines;
  s.n_functions = n_functions;
  s.cc_mean = cc_mean;
  s.cc_total = cc_total;
  return s;
}

// A segment of plain code with one complex function and a low mean complexity.
Segment with_complex_method() {
  // The mean is passed in, not derived: 25 over 10 functions would be 2.5, while the segment says
  // 2. Nothing here keeps the two values consistent.
  Segment s = code(120, 140, 10, 2, 25);
  s.complex_functions = {{"parse", 10, 40, 15}};
  return s;
}

// Only small, simple functions: "Low Overall Code Complexity" and nothing that costs points.
Segment simple_code() { return code(60, 70, 8, 1, 8); }

// The default name matters beyond its extension: descriptions see its first part, "project", as
// the repository name and its last part, "Main.java", as the file name.
bi::ScoredFile scored(CodeProperties details, std::string name = "project/src/Main.java") {
  bi::ScoredFile f;
  f.name = std::move(name);
  f.markers.score = veltarion::util::Number(9);
  f.details = std::move(details);
  return f;
}

// The formatter returns a present but empty string, not nullopt. That lets a test tell "a link was
// formatted" from "no link was asked for".
bi::UrlFormatter empty_urls() {
  return [](const br::descriptions::DescriptionContext&, std::optional<std::int64_t>) {
    return std::optional<std::string>("");
  };
}

std::vector<std::string> titles(const std::vector<bi::Interpretation>& is) {
  std::vector<std::string> out;
  for (const auto& i : is) out.push_back(i.title);
  return out;
}

// The result points into the caller's vector, or is null when no title matches. The vector has to
// outlive the pointer, so pass a named vector and not a temporary when the pointer is kept.
const bi::Interpretation* find(const std::vector<bi::Interpretation>& is, const std::string& title) {
  auto it = std::find_if(is.begin(), is.end(), [&](const auto& i) { return i.title == title; });
  return it == is.end() ? nullptr : &*it;
}

// Rules whose weight for `rule` is `weight`, the defaults otherwise.
bi::AnalysisContext weighted(std::string rule, double weight) {
  bi::AnalysisContext context;
  // Both values are captured by copy because the returned context outlives this call, and with it
  // the parameters.
  context.rules_for = [rule, weight](std::string_view file) {
    auto rules = bi::default_file_rules(file);
    auto fn = [rule, weight](std::string_view r) -> std::optional<double> {
      if (r == rule) return weight;
      return std::nullopt;
    };
    // Application code and test code carry separate weight functions. Setting just one would leave
    // the other kind of code at its default weights.
    rules.app_code.penalty_weight_fn = fn;
    rules.test_code.penalty_weight_fn = fn;
    return rules;
  };
  return context;
}

TEST(Interpretations, AComplexMethodCarriesItsShareOfThePenaltyPoints) {
  CodeProperties props;
  props.app_code = with_complex_method();
  const auto file = scored(props);
  const auto result = bi::new_interpretation_with_descriptions({}, empty_urls(), file);
  const auto* complex = find(result, "Complex Method");
  ASSERT_TRUE(complex) << ::testing::PrintToString(titles(result));
  EXPECT_EQ(complex->category, "Complex Method");
  EXPECT_EQ(complex->indication, 2);

  const auto rules = bi::default_file_rules(file.name);
  // The expected impact is computed, not hard-coded: the same properties are reviewed directly
  // under the default rules, and the penalty points of the matching finding are floored to two
  // decimals. A change to the default thresholds therefore moves both sides together.
  const auto review = br::review_segment(SegmentId::AppCode, rules, nullptr, props);
  auto finding = std::find_if(review.findings.begin(), review.findings.end(),
                              [](const auto& f) { return f.category == "Complex Method"; });
  ASSERT_NE(finding, review.findings.end());
  ASSERT_TRUE(finding->new_pp);
  EXPECT_EQ(complex->brivance_impact, veltarion::util::floor_with_precision(2, *finding->new_pp));
  // The properties hold no test code, so no title may carry the test suffix.
  for (const auto& i : result) EXPECT_EQ(i.title.find(" (Test Code)"), std::string::npos) << i.title;
}

TEST(Interpretations, TestCodeComesAfterApplicationCodeWithItsSuffix) {
  CodeProperties props;
  props.app_code = simple_code();
  props.test_code = with_complex_method();
  const auto result = bi::new_interpretation_with_descriptions({}, empty_urls(), scored(props));
  const auto names = titles(result);
  auto test_complex = std::find(names.begin(), names.end(), "Complex Method (Test Code)");
  ASSERT_NE(test_complex, names.end()) << ::testing::PrintToString(names);
  // The application segment has no complex function, so an unsuffixed title would mean that a
  // finding of the tests was credited to the application code.
  EXPECT_EQ(std::find(names.begin(), names.end(), "Complex Method"), names.end());
  EXPECT_EQ(names.front(), "Low Overall Code Complexity");
  // Every application-code interpretation comes first.
  auto first_test = std::find_if(names.begin(), names.end(),
                                 [](const auto& t) { return t.find(" (Test Code)") != std::string::npos; });
  // Going from the first suffixed title to the end, one unsuffixed title is enough to fail. The
  // range cannot be empty, because the assertion above found a suffixed title.
  EXPECT_TRUE(std::all_of(first_test, names.end(),
                          [](const auto& t) { return t.find(" (Test Code)") != std::string::npos; }));
}

TEST(Interpretations, CommentObservationsComeLastAndOnlyOncePerFile) {
  CodeProperties props;
  props.app_code = with_complex_method();
  props.app_code.code_comment_match = std::vector<hotspots_lumora::recommendations::CodeCommentMatch>{{"TODO", 3}};
  props.test_code = simple_code();
  // Both segments get the same match, as a comment pattern is counted for the file and not for one
  // kind of code. Without this copy the check for a repeated observation would prove nothing.
  props.test_code.code_comment_match = props.app_code.code_comment_match;
  const auto names = titles(bi::new_interpretation_with_descriptions({}, empty_urls(), scored(props)));
  auto comment = std::find(names.begin(), names.end(), "Custom Rule: TODO");
  ASSERT_NE(comment, names.end()) << ::testing::PrintToString(names);
  // The title right after the comment must be the first suffixed one. Any other application-code
  // title placed behind the comment would come between the two and break the equality.
  EXPECT_EQ(std::next(comment), std::find_if(names.begin(), names.end(), [](const auto& t) {
              return t.find(" (Test Code)") != std::string::npos;
            })) << "the last application-code interpretation";
  // A file-level observation of a file with application code is not repeated for its tests.
  EXPECT_EQ(std::find(names.begin(), names.end(), "Custom Rule: TODO (Test Code)"), names.end());
}

TEST(Interpretations, ASegmentWithoutActiveCodeSaysNothing) {
  CodeProperties props;
  props.app_code = simple_code();
  // Just the active size is cleared; the eight functions and their complexity remain. Unchanged,
  // this segment yields "Low Overall Code Complexity", so the zero size alone must silence it.
  props.app_code.active_code_size = 0;
  EXPECT_TRUE(bi::new_interpretation_with_descriptions({}, empty_urls(), scored(props)).empty());
}

TEST(Interpretations, ARuleWeightedZeroLosesItsInterpretations) {
  CodeProperties props;
  props.app_code = with_complex_method();
  props.test_code = with_complex_method();
  const auto file = scored(props);
  // Negative zero compares equal to zero but differs in its bits and its printed form, so a rule
  // must be switched off by numeric comparison.
  for (double weight : {0.0, -0.0}) {
    // A new capture for each weight makes sure that the message of the first round cannot satisfy
    // the check of the second. The level must be debug, since that is where the message is logged.
    vx_test::LogCapture log(spdlog::level::debug);
    const auto result = bi::new_interpretation_with_descriptions(weighted("Complex Method", weight), empty_urls(), file);
    for (const auto& i : result) EXPECT_NE(i.category, "Complex Method") << i.title;
    EXPECT_NE(log.text().find("debug|Code review: removing the recommendations for the rule Complex Method since it "
                              "is disabled via user configuration.\n"),
              std::string::npos)
        << log.text();
  }
  // A reduced weight is not a switch: at 0.5 the interpretation stays for application code and
  // test code alike.
  const auto half = bi::new_interpretation_with_descriptions(weighted("Complex Method", 0.5), empty_urls(), file);
  EXPECT_TRUE(find(half, "Complex Method"));
  EXPECT_TRUE(find(half, "Complex Method (Test Code)"));
}

TEST(Interpretations, OnlyOverridableRulesAreSwitchedOff) {
  br::Thresholds ths = br::default_penalty_point_thresholds();
  // Every rule gets weight zero, so the differing answers below can come from the category alone.
  ths.penalty_weight_fn = [](std::string_view) -> std::optional<double> { return 0.0; };
  // The filter returns true for a description that is to be removed. Zero weight does not remove a
  // Brain Class, a Developer Congestion or a description without a category, while Low Cohesion
  // goes.
  const auto off = bi::make_custom_brivance_aware_filter(ths);
  br::descriptions::FindingDescription d;
  d.category = "Brain Class";
  EXPECT_FALSE(off(d));
  d.category = "Developer Congestion";
  EXPECT_FALSE(off(d));
  d.category.reset();
  EXPECT_FALSE(off(d));
  d.category = "Low Cohesion";
  EXPECT_TRUE(off(d));
}

TEST(Interpretations, AFileLevelFindingOfTestCodeCountsOnlyInAPureTestFile) {
  Segment large = simple_code();
  // The size is raised while the functions stay small and simple, so that the file size issue
  // comes from the length alone.
  large.active_code_size = 1200;
  large.lines_in_file = 1250;
  CodeProperties mixed;
  mixed.app_code = simple_code();
  mixed.test_code = large;
  const auto with_app = titles(bi::new_interpretation_with_descriptions({}, empty_urls(), scored(mixed)));
  EXPECT_EQ(std::find(with_app.begin(), with_app.end(), "File Size Issue (Test Code)"), with_app.end())
      << ::testing::PrintToString(with_app);

  CodeProperties tests_only;
  // The application segment stays default-constructed, which makes this a pure test file. The same
  // large segment that was passed over above now reports its size.
  tests_only.test_code = large;
  const auto pure = titles(bi::new_interpretation_with_descriptions({}, empty_urls(), scored(tests_only)));
  EXPECT_NE(std::find(pure.begin(), pure.end(), "File Size Issue (Test Code)"), pure.end())
      << ::testing::PrintToString(pure);
}

TEST(Interpretations, TheImpactIsFlooredToTwoDecimals) {
  const std::map<std::string, double, std::less<>> points{{"Complex Method", 1.2345}, {"Large Method", 0.999},
                                                          {"Bumpy Road Ahead", 0.0}};
  struct Case {
    std::optional<std::string> category;
    std::optional<double> impact;
  };
  // Flooring shows where rounding would differ: 0.999 becomes 0.99, not 1.0, and 1.2345 becomes
  // 1.23. A category listed with 0.0 points keeps an impact of 0.0, whereas an unlisted or absent
  // category gets no impact at all.
  for (const auto& c : std::vector<Case>{{"Complex Method", 1.23},
                                         {"Large Method", 0.99},
                                         {"Bumpy Road Ahead", 0.0},
                                         {"Brain Method", std::nullopt},
                                         {std::nullopt, std::nullopt}}) {
    br::descriptions::FindingDescription d;
    d.category = c.category;
    EXPECT_EQ(bi::add_brivance_impact(points, d).brivance_impact, c.impact) << c.category.value_or("-");
  }
}

TEST(Interpretations, PenaltyTypesHaveTheirIndications) {
  EXPECT_EQ(bi::penalty_type_to_indication("Good Cohesion"), 1);
  EXPECT_EQ(bi::penalty_type_to_indication("Low Overall Code Complexity"), 1);
  EXPECT_EQ(bi::penalty_type_to_indication("Low Cohesion"), 3);
  EXPECT_EQ(bi::penalty_type_to_indication("Brain Class"), 3);
  EXPECT_EQ(bi::penalty_type_to_indication("Complex Method"), 2);
  // A description without a category gets the middle value 2, the same as Complex Method, instead
  // of an error.
  EXPECT_EQ(bi::penalty_type_to_indication(std::nullopt), 2);
}

TEST(Interpretations, TheCommitComesFromTheStoredAnalysisWhenThereIsOne) {
  bi::AnalysisContext stored;
  stored.analysis_commit = [](std::string_view name) -> std::optional<std::string> {
    if (name == "project/src/Main.java") return "abc123";
    // Unknown names yield nullopt, which analysis_commit_from has to pass on as it is.
    return std::nullopt;
  };
  EXPECT_EQ(bi::analysis_commit_from(stored, "project/src/Main.java"), "abc123");
  EXPECT_EQ(bi::analysis_commit_from(stored, "project/src/Other.java"), std::nullopt);
  // The empty context has no lookup function set. Calling an empty std::function throws, so its
  // presence must be tested first.
  EXPECT_EQ(bi::analysis_commit_from({}, "project/src/Main.java"), std::nullopt);

  CodeProperties props;
  props.app_code = with_complex_method();
  std::vector<std::optional<std::string>> commits;
  auto urls = [&](const br::descriptions::DescriptionContext& c, std::optional<std::int64_t> line) {
    // The formatter records the commit of each description it is asked about, through a reference
    // to the local vector. That vector therefore has to live until the interpretation call
    // returns.
    commits.push_back(c.commit_hash);
    EXPECT_EQ(c.repo_name, "project");
    EXPECT_EQ(c.file_name, "Main.java");
    return std::optional<std::string>("u" + std::to_string(line.value_or(0)));
  };
  const auto result = bi::new_interpretation_with_descriptions(stored, urls, scored(props));
  // This must stop the test if the formatter was not called, because front() on an empty vector is
  // undefined behaviour.
  ASSERT_FALSE(commits.empty());
  EXPECT_EQ(commits.front(), "abc123");
}

// ---- presentations

class Presentations : public ::testing::Test {
 protected:
  // GoogleTest constructs a new fixture object for each test, so a test may change file_ without
  // affecting the others.
  Presentations() {
    CodeProperties props;
    props.app_code = with_complex_method();
    file_ = scored(props);
  }
  bi::ScoredFile file_;
};

TEST_F(Presentations, EachFormKeepsOrDropsTheFieldsItShould) {
  const auto raw = bi::new_interpretation_with_descriptions({}, empty_urls(), file_);
  const auto* complex = find(raw, "Complex Method");
  // The comparisons below dereference this pointer and rely on both optional fields, so the test
  // stops here if one is missing.
  ASSERT_TRUE(complex && complex->short_description && complex->brivance_impact);

  const auto ui = bi::code_review_to_ui_presentation({}, empty_urls(), file_);
  ASSERT_EQ(titles(ui), titles(raw));
  for (const auto& i : ui) EXPECT_FALSE(i.short_description) << i.title;
  // No null check is needed: the titles were just asserted equal to those of the raw list, where
  // this one was found.
  const auto* ui_complex = find(ui, "Complex Method");
  EXPECT_EQ(ui_complex->brivance_impact, complex->brivance_impact);
  // std::get throws if the variant holds another alternative, so this also checks that the
  // functions are present as linked functions.
  for (const auto& f : std::get<std::vector<br::descriptions::LinkedFunction>>(*ui_complex->functions))
    EXPECT_EQ(f.url, "");

  // No URL formatter is passed for this form, hence functions without a URL here against empty
  // URLs in the UI form.
  const auto human = bi::interpret_for_a_human({}, file_);
  for (const auto& i : human) EXPECT_FALSE(i.short_description || i.brivance_impact) << i.title;
  for (const auto& f : std::get<std::vector<br::descriptions::LinkedFunction>>(*find(human, "Complex Method")->functions))
    EXPECT_EQ(f.url, std::nullopt);

  const auto comments = bi::interpret_for_a_code_review_comment({}, file_);
  ASSERT_EQ(titles(comments), titles(raw));
  // The index runs over both lists, which is valid because their titles, and so their lengths,
  // were asserted equal. Where the raw interpretation has no short description, the comment form
  // must fall back to the full one.
  for (std::size_t k = 0; k < raw.size(); ++k)
    EXPECT_EQ(comments[k].short_description, raw[k].short_description ? raw[k].short_description : raw[k].description);
  EXPECT_EQ(find(comments, "Complex Method")->brivance_impact, complex->brivance_impact);
}

// An extension that ignores its argument and returns a preset list, so that each entry in the
// combined output can be traced to the extension it came from.
class FixedExtension : public veltarion::extensions::VirtualCodeReviewerExtension {
 public:
  explicit FixedExtension(std::vector<nlohmann::ordered_json> recs) : recs_(std::move(recs)) {}
  std::string id() const override { return "fixed"; }
  std::vector<nlohmann::ordered_json> recommendations(std::string_view) const override { return recs_; }

 private:
  std::vector<nlohmann::ordered_json> recs_;
};

TEST_F(Presentations, ExtensionsFollowTheInterpretationsInTheirOrder) {
  // Plain JSON strings stand out from the interpretation objects and show that extension entries
  // pass through unaltered. The two extensions add one and two entries, hence the size of ui plus
  // 3.
  bi::Extensions extensions{std::make_shared<FixedExtension>(std::vector<nlohmann::ordered_json>{"a"}),
                            std::make_shared<FixedExtension>(std::vector<nlohmann::ordered_json>{"b", "c"})};
  const auto ui = bi::code_review_to_ui_presentation({}, empty_urls(), file_);
  const auto all = bi::code_review_ui_recommendations_for({}, empty_urls(), file_, extensions, "hotspot");
  ASSERT_EQ(all.size(), ui.size() + 3);
  for (std::size_t k = 0; k < ui.size(); ++k) EXPECT_EQ(all[k], bi::to_json(ui[k]));
  EXPECT_EQ(all[ui.size()], "a");
  EXPECT_EQ(all[ui.size() + 1], "b");
  EXPECT_EQ(all[ui.size() + 2], "c");
  EXPECT_EQ(bi::code_review_ui_recommendations_for({}, empty_urls(), file_, {}, "hotspot").size(), ui.size());
}

TEST_F(Presentations, AFileWithoutMeasuresGetsAFallback) {
  // With this flag cleared, the measures still present in file_ must be ignored and one fallback
  // entry returned. The file name then decides which: a Java file has a supported language but no
  // functions, an .xyz file has no supported language.
  file_.calculated = false;
  const auto java = bi::recommendations_for({}, file_, {}, "hotspot");
  ASSERT_EQ(java.size(), 1u);
  EXPECT_EQ(java[0]["title"], "No functions or methods");
  EXPECT_EQ(java[0]["indication"], 2);
  EXPECT_EQ(java[0]["description"],
            "This looks to be mostly data declarations and we don't have any biomarkers for data declarations.");

  file_.name = "project/notes.xyz";
  const auto other = bi::recommendations_for({}, file_, {}, "hotspot");
  ASSERT_EQ(other.size(), 1u);
  EXPECT_EQ(other[0]["title"], "Unsupported Content/Programming Language");
  EXPECT_EQ(other[0]["description"],
            "Veltarion doesn't know how to calculate biomarkers for this hotspot. Check the documentation for "
            "supported languages.");
}

TEST(InterpretationJson, TheImpactFollowsTheDescriptionFields) {
  bi::Interpretation i;
  i.title = "Complex Method";
  i.indication = 2;
  i.description = "d";
  i.category = "Complex Method";
  i.brivance_impact = 1.5;
  // Comparing the dumped text also fixes the order of the fields, with the impact last. Optional
  // fields left unset, such as the short description, must be absent and not written as null.
  EXPECT_EQ(bi::to_json(i).dump(),
            R"({"title":"Complex Method","indication":2,"description":"d","category":"Complex Method","brivance-impact":1.5})");
}

}  // namespace
