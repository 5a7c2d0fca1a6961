// Results of the older delta format: findings taken apart from their degradation texts.
#include "veltarion/delta/legacy_delta_result.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "veltarion/delta/records.hpp"

namespace veltarion::delta::legacy_delta_result {
namespace {

// Turns JSON text into the dynamic value that the functions under test take and return, so inputs
// and expected results can be written alike.
Value V(const char* json) { return util::from_json(nlohmann::ordered_json::parse(json)); }

TEST(LegacyTitleAndWhere, SplitsAtTheFirstSeparator) {
  struct Case {
    const char* text;
    const char* title;
    const char* where;  // nullptr: no where
  };
  // Only the first separator splits, so the later " : " of the first row stays in the where. The
  // where is not always a plain copy of the rest: "(new issue): main" loses its colon and
  // "(my-fn)" its hyphen. A separator at the very end does not split, so "Low Cohesion:" stays
  // whole, but with blanks after the colon it does split and leaves an empty where.
  for (const Case& c : std::vector<Case>{
           {"Complex Method - getting worse : parse-args", "Complex Method", "getting worse : parse-args"},
           {"Large Method (new issue): main", "Large Method", "(new issue) main"},
           {"Bumpy Road Ahead (my-fn)", "Bumpy Road Ahead", "(myfn)"},
           {"Code Duplication", "Code Duplication", nullptr},
           {"Low Cohesion:", "Low Cohesion:", nullptr},
           {"Low Cohesion:(", "Low Cohesion:(", nullptr},      // separators only at the end
           {"parse-args grew", "parse-args grew", nullptr},     // a hyphen joined to words never splits
           {": starts with a colon", "", "starts with a colon"},
           {"Deep\t-\tNesting", "Deep", "Nesting"},             // tabs count as white space
           {"Large Method:  ", "Large Method", ""}}) {          // a blank last piece is no empty piece
    SCOPED_TRACE(c.text);
    const Value tw = delta_description_to_title_and_where(c.text);
    EXPECT_EQ(records::get(tw, "title"), Value(c.title));
    // An absent where and an empty one are different results: "Code Duplication" must have no such
    // key at all, while "Large Method:  " must have the key with empty text.
    if (c.where)
      EXPECT_EQ(records::get(tw, "where"), Value(c.where));
    else
      EXPECT_EQ(records::field(tw, "where"), nullptr);
  }
}

TEST(LegacyFindings, FromReviewItemsAndDegradationTexts) {
  // The first path segment, the repository, is dropped: "repo/src/a.c" becomes "src/a.c". The
  // title becomes the category and the where becomes the description.
  EXPECT_EQ(review_to_finding(Value("repo/src/a.c"), V(R"({"title": "Large Method", "where": "main"})")),
            V(R"({"category": "Large Method", "file": "src/a.c", "description": "main"})"));
  // Without a where the description key is still there and holds null.
  EXPECT_EQ(review_to_finding(Value("repo/a.c"), V(R"({"title": "Large Method"})")),
            V(R"({"category": "Large Method", "file": "a.c", "description": null})"));
  EXPECT_EQ(delta_description_to_finding(Value("repo/a.c"), Value("Code Duplication")),
            V(R"({"category": "Code Duplication", "file": "a.c", "description": null})"));
  // A missing degradation text is an error, not a finding without a category.
  EXPECT_THROW(delta_description_to_finding(Value("repo/a.c"), Value()), std::invalid_argument);
}

TEST(LegacyFindings, NewFileCommentsComeBeforeDegradations) {
  // The second new-file warning has no name on purpose: its finding must survive with a null file.
  // The improvement details are a map here, counted by its entries.
  const Value result = V(R"({
    "brivance-delta-descriptions": [
      {"name": "d.c", "detailed-name": "repo/d.c", "brivance-delta": -0.5,
       "degraded": ["Complex Method - getting worse : f", "Low Cohesion"]},
      {"name": "e.c", "detailed-name": "repo/e.c", "brivance-delta": -0.1, "degraded": ["Large Method: g"]}],
    "new-files-info": {"summary": "two new files", "warnings": [
      {"name": "repo/n.c", "review": [{"title": "Brain Method", "where": "run"}, {"title": "Large Method"}]},
      {"review": [{"title": "Bumpy Road Ahead"}]}]},
    "improvement-details": {"x": 1, "y": 2}})");
  // One finding for each review item and each degradation text: two from n.c, one from the unnamed
  // file, two from d.c and one from e.c, six in all. Within both groups the order of the input is
  // kept.
  EXPECT_EQ(negative_findings_described(result), V(R"([
    {"category": "Brain Method", "file": "n.c", "description": "run"},
    {"category": "Large Method", "file": "n.c", "description": null},
    {"category": "Bumpy Road Ahead", "file": null, "description": null},
    {"category": "Complex Method", "file": "d.c", "description": "getting worse : f"},
    {"category": "Low Cohesion", "file": "d.c", "description": null},
    {"category": "Large Method", "file": "e.c", "description": "g"}])"));
  const Value listed = negative_findings(result);
  // The short form drops the key itself. A description of null, as in the list above, would fail
  // here, since field() gives a null pointer only for an absent key.
  for (const auto& f : listed.items()) EXPECT_EQ(records::field(f, "description"), nullptr);
  EXPECT_EQ(negative_findings(result).items().size(), 6U);
  // These two lists keep the full name with the repository in front, unlike the file of a finding,
  // and the unnamed warning stays in the list as null.
  EXPECT_EQ(new_code_with_issues(result), V(R"(["repo/n.c", null])"));
  EXPECT_EQ(degradations_existing_code(result), V(R"(["repo/d.c", "repo/e.c"])"));
  // Counts the entries "x" and "y"; their values do not matter.
  EXPECT_EQ(improvements(result), 2);
  EXPECT_EQ(positive_findings(result), Value::vector({}));
}

TEST(LegacyFindings, AnEmptyResultHasNothing) {
  // A missing section reads as an empty one, so the functions below need no key to be present.
  const Value empty = V("{}");
  EXPECT_EQ(negative_findings(empty), Value::list({}));
  EXPECT_EQ(new_code_with_issues(empty), Value::vector({}));
  EXPECT_EQ(degradations_existing_code(empty), Value::vector({}));
  EXPECT_EQ(improvements(empty), 0);
  EXPECT_EQ(positive_findings(empty), Value::vector({}));
  // A number has no entries to count. It raises an error and is not read as no improvements.
  EXPECT_THROW(improvements(V(R"({"improvement-details": 3})")), std::invalid_argument);
}

}  // namespace
}  // namespace veltarion::delta::legacy_delta_result
