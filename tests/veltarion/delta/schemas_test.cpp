// The stored delta format as data schemas: every name registered, the value kinds of its
// keys, a whole stored result, and the findings the editor's delta produces.
#include "veltarion/delta/schemas.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.hpp"
#include "veltarion/devtools/ide/delta.hpp"
#include "veltarion/devtools/ide/review.hpp"
#include "veltarion/devtools/vcs/git.hpp"
#include "hotspots_lumora/recommendations/brivance/delta_json.hpp"

namespace veltarion::delta::specs {
namespace {

using schemas::Json;
using util::Value;

// Schemas are registered under qualified names. The cases below give the bare name and go through
// here, while names from another namespace are written out in full.
std::string q(const std::string& name) { return "veltarion.delta.specs/" + name; }

// The names the format registers, as its documentation lists them.
const std::vector<std::string> kNames = {
    "absent-change", "absent-changes", "analysis-time", "author->team", "authors", "base-ref",
    "brivance-alert-level", "brivance-delta", "brivance-delta-description", "brivance-delta-descriptions",
    "category", "change-ref", "code-properties", "commits", "coupling-threshold-percent", "degrades-in-brivance",
    "delta-analysis-project", "delta-analysis-result", "delta-analysis-scope", "delta-branch-head", "description",
    "detailed-name", "details", "diff", "diff-item", "enable-rename-detection-in-delta-analysis", "enabled-gates",
    "end-line", "end-line-before", "error", "error-type", "existing-path", "external-review-id", "file-results",
    "file-results-item", "fix", "fix-item", "high-risk?", "hotspot?", "id", "improvement", "improvement-details",
    "improvements", "indication", "limit-delta-scan-to-max-files", "max-commits", "max-files", "message", "name",
    "new-files-info", "old-name", "origin-url", "parsed-commits", "penalties", "pr-authors", "pr-authors-error",
    "pr-authors-success", "primary-result", "qg-custom", "qg-meta", "quality-gates", "repo", "repo-id", "review",
    "review-item", "risk", "secondary-result", "short-description", "start-line", "start-line-before", "summary",
    "title", "version", "violates-goal", "warning", "warnings", "where"};

TEST(DeltaSpecs, EveryNameIsRegisteredAndTheUnconstrainedKeysAreNot) {
  using schemas::registered;
  // EXPECT rather than ASSERT, so a single run names each missing schema.
  for (const auto& name : kNames) EXPECT_NE(registered(q(name)), nullptr) << name;
  // These keys occur in the records but have no schema of their own, so their values are free:
  // FileResultKeys accepts "high" as a score. A record can still demand that such a key is
  // present, as a diff item does with "count".
  for (const char* name : {"score", "old-score", "count", "count-before", "quality-gates-custom"})
    EXPECT_EQ(registered(q(name)), nullptr) << name;
  EXPECT_NE(registered("veltarion.delta.new-files/warning"), nullptr);
  EXPECT_NE(registered("veltarion.delta.new-files/warnings"), nullptr);
  // A contract refers to its argument schemas by name, so a misspelt name would only be noticed
  // when it is looked up. This loop looks up each of them.
  for (const auto& contract : contracts())
    for (const auto& argument : contract.arguments) EXPECT_NE(registered(argument), nullptr) << argument;
}

// A record of one key inside the record that lists it.
struct Case {
  // The bare name, to which q() adds the namespace.
  const char* schema;
  const char* json;
  bool valid;
};

void check(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // All cases fail at the same source line, so the trace is what tells which schema and which
    // text went wrong.
    SCOPED_TRACE(std::string(c.schema) + " " + c.json);
    // The text may be a bare scalar such as null or 0 as well as an object, because many of the
    // schemas describe a single value.
    const Json value = Json::parse(c.json);
    EXPECT_EQ(schemas::valid(q(c.schema), value), c.valid);
    // A stored result read as a dynamic value (member names as keywords) is judged alike.
    EXPECT_EQ(schemas::valid(q(c.schema), util::from_json(value)), c.valid);
  }
}

// The id must hold more than blanks, while the description may be empty but not absent. Numbers
// have their own lower bounds: a risk starts at 0, an indication at 1, and the alert level may be
// -1. "high-risk?" must be a boolean, so null fails, and one empty text spoils the whole list of
// improvements.
TEST(DeltaSpecs, ResultKeys) {
  // A base ref is null, exactly "HEAD", or a hash in lower-case hex digits: 6 digits pass, 5 are
  // too few and 41 too many. There must be at least one commit, and each must be a hash. A time
  // needs the "T"; a fraction may follow a dot or a comma, and the zone may be absent, "Z" or an
  // offset without a colon, so "+0200" passes and "+02:00" fails.
  check({
      {"delta-analysis-result", R"({"description": "", "id": "d1"})", true},
      {"delta-analysis-result", R"({"description": "x", "id": ""})", false},
      {"delta-analysis-result", R"({"description": "x", "id": "   "})", false},
      {"delta-analysis-result", R"({"id": "d1"})", false},
      {"base-ref", "null", true},
      {"base-ref", R"("HEAD")", true},
      {"base-ref", R"("0a1b2c")", true},
      {"base-ref", R"("head")", false},
      {"base-ref", R"("0A1B2C")", false},
      {"base-ref", R"("0a1b2")", false},
      {"base-ref", R"("0a1b2c0a1b2c0a1b2c0a1b2c0a1b2c0a1b2c0a1b2")", false},
      {"commits", "[]", false},
      {"commits", R"(["0a1b2c"])", true},
      {"commits", R"(["0a1b2c", "XYZ123"])", false},
      {"analysis-time", R"("2024-05-01T10:20:30Z")", true},
      {"analysis-time", R"("2024-05-01T10:20:30.123+0200")", true},
      {"analysis-time", R"("2024-05-01T10:20:30")", true},
      {"analysis-time", R"("2024-05-01T10:20:30,123Z")", true},
      {"analysis-time", R"("2024-05-01T10:20:30+02:00")", false},
      {"analysis-time", R"("2024-05-01 10:20:30")", false},
      {"risk", "0", true},
      {"risk", "123456789", true},
      {"risk", "-1", false},
      {"risk", "2.5", false},
      {"brivance-alert-level", "-1", true},
      {"brivance-alert-level", "\"8\"", false},
      {"indication", "0", false},
      {"indication", "1", true},
      {"high-risk?", "null", false},
      {"improvements", R"(["faster", ""])", false},
  });
}

TEST(DeltaSpecs, FileResultKeys) {
  // A file result needs only its name. Null is judged key by key: "qg-custom" may be null,
  // "hotspot?" may not. Gate values inside "qg-custom" must be booleans, so "yes" fails. A diff
  // item needs all four of its keys: leaving out "count" fails although any value would do for it,
  // and a start line of -1 is out of range.
  check({
      {"file-results-item", R"({"score": 9.0})", false},
      {"file-results-item", R"({"name": "repo/a.c", "score": "high", "old-score": [1]})", true},
      {"file-results-item", R"({"name": "repo/a.c", "hotspot?": null})", false},
      {"file-results-item", R"({"name": "repo/a.c", "qg-custom": null})", true},
      {"file-results-item", R"({"name": "repo/a.c", "qg-custom": {"critical-health-rules": true}})", true},
      {"file-results-item", R"({"name": "repo/a.c", "qg-custom": {"critical-health-rules": "yes"}})", false},
      {"file-results-item", R"({"name": "repo/a.c", "review": [{"anything": 1}], "enabled-gates": null})", true},
      {"diff-item", R"({"start-line": 1, "start-line-before": 1, "count-before": 2})", false},
      {"diff-item", R"({"start-line": 1, "start-line-before": 1, "count": "any", "count-before": null})", true},
      {"diff-item", R"({"start-line": -1, "start-line-before": 1, "count": 1, "count-before": 1})", false},
  });
}

// A scope must name its enabled gates, but the map may be empty. The coupling threshold is a whole
// number from 0 to 100, both ends included, so 50.5 fails as well as 101.
TEST(DeltaSpecs, ScopeAndProjectKeys) {
  // A project must carry "exclusionfilter" even if it is null. "*.js" and a blank text pass, plain
  // "js" does not. The alert level is judged differently inside a project than alone: -1 fails
  // here but passes in ResultKeys, while -1.5 and 8 pass here. The file limit may not be negative.
  check({
      {"delta-analysis-scope", R"({"commits": ["abcdef"], "enabled-gates": {}, "repo": "r"})", true},
      {"delta-analysis-scope", R"({"commits": ["abcdef"], "repo": "r"})", false},
      {"coupling-threshold-percent", "0", true},
      {"coupling-threshold-percent", "100", true},
      {"coupling-threshold-percent", "-1", false},
      {"coupling-threshold-percent", "101", false},
      {"coupling-threshold-percent", "50.5", false},
      {"author->team", R"({"ann": "core"})", true},
      {"author->team", R"({"ann": 1})", false},
      {"author->team", "null", true},
      {"delta-analysis-project", R"({"exclusionfilter": null, "repo-paths": ["/r"]})", true},
      {"delta-analysis-project", R"({"exclusionfilter": "*.js", "repo-paths": []})", true},
      {"delta-analysis-project", R"({"exclusionfilter": "  ", "repo-paths": []})", true},
      {"delta-analysis-project", R"({"exclusionfilter": "js", "repo-paths": []})", false},
      {"delta-analysis-project", R"({"repo-paths": []})", false},
      {"delta-analysis-project", R"({"exclusionfilter": null, "repo-paths": [], "brivance-alert-level": -1})", false},
      {"delta-analysis-project", R"({"exclusionfilter": null, "repo-paths": [], "brivance-alert-level": -1.5})", true},
      {"delta-analysis-project", R"({"exclusionfilter": null, "repo-paths": [], "brivance-alert-level": 8})", true},
      {"delta-analysis-project",
       R"({"exclusionfilter": null, "repo-paths": [], "limit-delta-scan-to-max-files": -3})", false},
      {"delta-analysis-project",
       R"({"exclusionfilter": null, "repo-paths": [], "disable-brivance-custom-rules": null})", true},
  });
}

TEST(DeltaSpecs, PrAuthorsConformToTheirBranch) {
  // Gives the name of the branch the value matched, which tells more than valid(): both the author
  // list and the error record are valid, and only the tag tells them apart.
  const auto tag = [](const Value& v) { return schemas::conform_tag(q("pr-authors"), v); };
  // No authors at all counts as a success, not as a failed request.
  EXPECT_EQ(tag(Value()), "success");
  EXPECT_EQ(tag(Value::vector({Value("ann"), Value("bo")})), "success");
  // Only the error type varies between the calls, so a rejected record can be blamed on that key
  // alone.
  const auto error = [](Value type) {
    return Value::map({{Value::keyword("error"), Value("timeout")},
                       {Value::keyword("error-type"), std::move(type)},
                       {Value::keyword("message"), Value("no answer")}});
  };
  EXPECT_EQ(tag(error(Value::keyword("pr-author-request-failed"))), "failure");
  EXPECT_FALSE(schemas::valid(q("pr-authors"), error(Value::keyword("other-failure"))));
  // The error type must be a keyword. The same name as text is refused, which is why these records
  // are built as dynamic values and not parsed from JSON.
  EXPECT_FALSE(schemas::valid(q("pr-authors"), error(Value("pr-author-request-failed"))));
  // The two forms of a base ref have their own tags, so a caller can tell the symbolic name from a
  // hash without looking at the text again.
  EXPECT_EQ(schemas::conform_tag(q("base-ref"), Json("HEAD")), "head");
  EXPECT_EQ(schemas::conform_tag(q("base-ref"), Json("0a1b2c")), "hash");
}

TEST(DeltaSpecs, AnAbsentChangeIsAVectorOfAFileAndItsMissingPartners) {
  const auto names = [](std::vector<Value> items) { return Value::vector(std::move(items)); };
  // The smallest valid change: one file and a vector with one partner that did not change with it.
  EXPECT_TRUE(schemas::valid(q("absent-change"), names({Value("a.c"), names({Value("a.h")})})));
  // JSON has one kind of array, and it is accepted where a dynamic value has to be a vector.
  EXPECT_TRUE(schemas::valid(q("absent-change"), Json::parse(R"(["a.c", ["a.h", "a_test.c"]])")));
  // The same two items in a list instead of a vector are refused. The next two lines refuse a
  // third item and an empty vector of partners, since a change without missing partners says
  // nothing.
  EXPECT_FALSE(schemas::valid(q("absent-change"), Value::list({Value("a.c"), names({Value("a.h")})})));
  EXPECT_FALSE(schemas::valid(q("absent-change"), names({Value("a.c"), names({Value("a.h")}), Value("x")})));
  EXPECT_FALSE(schemas::valid(q("absent-change"), names({Value("a.c"), names({})})));
}

TEST(DeltaSpecs, ANewFileWarningIsNoWarning) {
  // The key "warnings" has two shapes. Inside the new-file information an entry holds a name and
  // review items; elsewhere it holds a category and details.
  const Json info = Json::parse(R"({"summary": "one new file", "warnings": [
    {"name": "repo/n.c", "review": [{"title": "Large Method", "short-description": "long", "indication": 3}]}]})");
  EXPECT_TRUE(schemas::valid(q("new-files-info"), info));
  const Json as_warning = Json::parse(R"({"summary": "s", "warnings": [{"category": "c", "details": ["d"]}]})");
  EXPECT_FALSE(schemas::valid(q("new-files-info"), as_warning));
  // The very same entries pass as general warnings, so the failure above comes from the place they
  // stand in and not from a mistake in the data.
  EXPECT_TRUE(schemas::valid(q("warnings"), as_warning.at("warnings")));
}

TEST(DeltaSpecs, AnAuthorResolverIsAnyObjectThatImplementsTheInterface) {
  // A resolver is a live object with no JSON form, so this test builds the project from dynamic
  // values and skips check().
  class Resolver final : public util::Object {
   public:
    std::string_view type_name() const override { return "test-resolver"; }
    // The answer to this question is what makes the object acceptable; its type name is one the
    // schema cannot know.
    bool implements(std::string_view name) const override { return name == kAuthorResolverInterface; }
  };
  const Value project = Value::map({{Value::keyword("exclusionfilter"), Value()},
                                    {Value::keyword("repo-paths"), Value::vector({})},
                                    {Value::keyword("author-resolver"), Value(std::make_shared<Resolver>())}});
  EXPECT_TRUE(schemas::valid(q("delta-analysis-project"), project));
  // The same project with text in the resolver's place. Its failure shows that the value is
  // examined, not merely the presence of the key.
  const Value with_text = Value::map({{Value::keyword("exclusionfilter"), Value()},
                                      {Value::keyword("repo-paths"), Value::vector({})},
                                      {Value::keyword("author-resolver"), Value("resolver")}});
  EXPECT_FALSE(schemas::valid(q("delta-analysis-project"), with_text));
}

// A small stored result: two file results with mixed change types, a suppression-style extra
// key, gate verdicts, warnings, new-file information and a legacy description.
const char* kStoredResult = R"({
  "description": "Add checkout", "id": "delta-17", "version": "3.0", "risk": 4, "high-risk?": false,
  "analysis-time": "2024-05-01T10:20:30Z", "base-ref": "HEAD", "commits": ["0a1b2c3d"],
  "delta-branch-head": "0a1b2c3d", "authors": ["Ann"], "repo": "shop", "brivance-alert-level": 8.0,
  "improvements": ["Complex Method fixed in pay"],
  "warnings": [{"category": "Degraded Brivance", "details": ["shop/src/Cart.java"]}],
  "quality-gates": {"degrades-in-brivance": true, "violates-goal": false},
  "qg-meta": {"new-file-threshold": 8.1, "qg-profile": "global"},
  "file-results": [
    {"name": "shop/src/Cart.java", "old-name": "shop/src/Basket.java", "score": 7.9, "old-score": 9.1,
     "hotspot?": true, "qg-custom": {"critical-health-rules": true},
     "code-properties": {"old": {"app-code": {"lines-in-file": 120}}, "new": {"app-code": {"lines-in-file": 160}}},
     "penalties": {"app-code": []},
     "diff": [{"start-line": 10, "start-line-before": 10, "count": 5, "count-before": 2}],
     "enabled-gates": {"critical-health-rules": true},
     "review": [
       {"category": "Complex Method", "change-type": "degraded", "threshold": 9, "old-pp": 1.0, "new-pp": 2.5,
        "change-details": [
          {"change-type": "degraded", "description": "add increases in cyclomatic complexity from 12 to 15",
           "value": 15, "value-before": 12,
           "locations": [{"function": "add", "start-line": 10, "end-line": 60, "start-line-before": 10,
                          "end-line-before": 50}],
           "qg-fail": ["critical-health-rules"], "suppression": {"reason": "legacy code"}},
          {"change-type": "improved", "description": "pay decreases in cyclomatic complexity from 14 to 10",
           "value": 10, "value-before": 14, "locations": [{"function": "pay", "start-line": 70, "end-line": 90}]}]},
       {"category": "Large Method", "change-type": "introduced", "new-pp": 1.0,
        "change-details": [{"change-type": "introduced", "description": "add has 75 lines of code",
                            "value": 75, "locations": [{"function": "add", "start-line": 10, "end-line": 60}]}]}],
     "directives": {"added": [{"fn-name": "add", "rules": ["Large Method"]}]}},
    {"name": "shop/src/Receipt.java", "score": 10.0, "old-score": null,
     "review": [{"category": "Bumpy Road Ahead", "change-type": "fixed", "old-pp": 0.5,
                 "change-details": [{"change-type": "fixed", "description": "print has no bumps left",
                                     "locations": [{"function": "print", "start-line-before": 3}]}]}]}],
  "new-files-info": {"summary": "1 new file", "warnings": [
    {"name": "shop/src/Receipt.java", "review": [{"title": "Good", "short-description": "fine", "indication": 1}]}]},
  "brivance-delta-descriptions": [{"name": "Cart.java", "detailed-name": "shop/src/Cart.java", "brivance-delta": -1.2,
                                   "degraded": ["Complex Method - getting worse : add"]}],
  "improvement-details": [{"file": "Receipt.java"}],
  "absent-changes": [["shop/src/Cart.java", ["shop/test/CartTest.java"]]]
})";

// Gives one line for each problem, with its path, the broken condition and the offending value.
// Without it a failed check on a record of this size would only say false.
std::string explained(const std::vector<schemas::Problem>& problems) {
  std::ostringstream out;
  for (const auto& p : problems) out << p.path << ": " << p.condition << " (" << p.value.dump() << ")\n";
  return out.str();
}

TEST(DeltaSpecs, AHandWrittenStoredResultValidatesAndOneWrongKeyIsNamedByItsPath) {
  const Json result = Json::parse(kStoredResult);
  // The explanation is streamed into the assertion, so it is worked out only when the check fails.
  EXPECT_TRUE(schemas::valid(q("delta-analysis-result"), result)) << explained(schemas::explain(q("delta-analysis-result"), result));
  // The dynamic form has keywords as keys and must be judged like the JSON form.
  EXPECT_TRUE(schemas::valid(q("delta-analysis-result"), util::from_json(result)));

  struct Wrong {
    const char* pointer;
    Json value;
    const char* path;
  };
  // Each row breaks one value and expects the same path back, without the leading slash and with
  // array positions as plain numbers. The second row does not replace anything: Receipt.java has
  // no "diff", so the assignment adds the key. In the fifth row null is written where a boolean is
  // required.
  for (const Wrong& w : std::vector<Wrong>{
           {"/file-results/0/hotspot?", "yes", "file-results/0/hotspot?"},
           {"/file-results/1/diff", "none", "file-results/1/diff"},
           {"/new-files-info/warnings/0/review/0/indication", 0, "new-files-info/warnings/0/review/0/indication"},
           {"/brivance-delta-descriptions/0/brivance-delta", "-1.2", "brivance-delta-descriptions/0/brivance-delta"},
           {"/quality-gates/violates-goal", nullptr, "quality-gates/violates-goal"},
           {"/commits/0", "0A1B2C3D", "commits/0"}}) {
    SCOPED_TRACE(w.pointer);
    // A fresh copy for each row keeps the mistakes from adding up, so exactly one problem may be
    // reported.
    Json changed = result;
    changed[Json::json_pointer(w.pointer)] = w.value;
    const auto problems = schemas::explain(q("delta-analysis-result"), changed);
    // ASSERT stops the test here, because the next lines read problems[0]. It also means that the
    // records around a wrong value do not report it a second time.
    ASSERT_EQ(problems.size(), 1U) << explained(problems);
    EXPECT_EQ(problems[0].path, w.path);
    EXPECT_EQ(problems[0].value, w.value);
    EXPECT_FALSE(schemas::valid(q("delta-analysis-result"), util::from_json(changed)));
  }
}

TEST(DeltaSpecs, ThePartialResultsNameTheirOwnRequiredKeys) {
  const Json result = Json::parse(kStoredResult);
  // A primary result is complete with these two keys. It has no id or description, which the whole
  // result requires, and the list of parsed commits may be empty.
  const Json primary = {{"file-results", result.at("file-results")}, {"parsed-commits", Json::array()}};
  EXPECT_TRUE(schemas::valid(q("primary-result"), primary));
  // Built with each required key present, so that removing one leaves a single reason to fail. The
  // alert level may be negative here, as it may on its own.
  Json secondary = {{"risk", 1}, {"description", "d"}, {"improvements", Json::array()}, {"warnings", Json::array()},
                    {"quality-gates", result.at("quality-gates")}, {"absent-changes", result.at("absent-changes")},
                    {"brivance-alert-level", -2}, {"qg-meta", result.at("qg-meta")}};
  EXPECT_TRUE(schemas::valid(q("secondary-result"), secondary)) << explained(schemas::explain(q("secondary-result"), secondary));
  // A missing key has no value of its own to point at, so the problem names the key in its
  // condition.
  secondary.erase("absent-changes");
  const auto problems = schemas::explain(q("secondary-result"), secondary);
  ASSERT_EQ(problems.size(), 1U);
  EXPECT_EQ(problems[0].condition, "contains absent-changes");
}

// Two reviews of a Java file compared by the editor's delta.
std::string java_with_route_branches(int branches, bool nested) {
  // Both methods keep their names and parameters in each variant, so two revisions differ only in
  // their bodies. With 4 branches, route tests x against 0 to 3 and adds 1 to 4.
  std::string text = "package shop;\n\nclass Router {\n  int route(int x) {\n    int r = 0;\n";
  for (int i = 0; i < branches; ++i)
    text += "    if (x == " + std::to_string(i) + ") {\n      r += " + std::to_string(i + 1) + ";\n    }\n";
  text += "    return r;\n  }\n\n  int pick(int a, int b, int c) {\n";
  // Four conditions, each inside the one before. Without them pick is a single return statement.
  if (nested)
    text += "    if (a > 0) {\n      if (b > 0) {\n        if (c > 0) {\n          if (a > b) {\n"
            "            return a;\n          }\n        }\n      }\n    }\n";
  text += "    return b;\n  }\n}\n";
  return text;
}

std::string token_of(const std::string& content) {
  // Both revisions are reviewed under the same path, so only the content can change the score.
  devtools::score::ReviewOptions options{{.path = "Router.java", .file_content = content}};
  // The raw score is an encoded text. decode_scores takes a pair of them, so the comparison below
  // works from the two reviews' results and not from the sources.
  return devtools::ide::review(options).at("raw-score").get<std::string>();
}

TEST(DeltaSpecs, TheEditorsDeltaFindingsAreReviewFindings) {
  // The object has a name so that it lives until the end of the test; an unnamed temporary would
  // be gone before the first review runs.
  devtools::vcs::ScopedInsideWorkTree outside(false);
  const std::string schema = "hotspots-lumora.recommendations.brivance.specs/review-findings";
  // The first pair gets worse, from 4 branches to 14 with nesting added. The second drops the
  // nesting and goes from 14 to 11, so findings of a change for the better are checked too.
  for (const auto& [before, after] : std::vector<std::pair<std::string, std::string>>{
           {java_with_route_branches(4, false), java_with_route_branches(14, true)},
           {java_with_route_branches(14, true), java_with_route_branches(11, false)}}) {
    const auto scores = devtools::ide::decode_scores({{"old-score", token_of(before)}, {"new-score", token_of(after)}});
    const auto diff = devtools::ide::diff_scores(scores);
    // Both assertions guard what follows: the result is dereferenced on the next line, and without
    // at least one finding the schema check would have nothing to judge.
    ASSERT_TRUE(diff);
    ASSERT_GE(diff->findings.size(), 1U);
    Json findings = Json::array();
    for (const auto& f : diff->findings) findings.push_back(hotspots_lumora::recommendations::brivance::to_json(f));
    EXPECT_TRUE(schemas::valid(schema, findings)) << findings.dump() << "\n" << explained(schemas::explain(schema, findings));
    // The editor's findings must pass in the dynamic form as well, as the stored results do.
    EXPECT_TRUE(schemas::valid(schema, util::from_json(findings)));
    // The findings carry the points they were scored with, and the details their shares.
    bool points = false;
    // One finding with points on either side is enough. Both keys are tried because an introduced
    // finding may have only new points and a fixed one only old points, as in the stored result
    // above.
    for (const auto& f : findings) points = points || f.contains("new-pp") || f.contains("old-pp");
    EXPECT_TRUE(points) << findings.dump();
  }
}

}  // namespace
}  // namespace veltarion::delta::specs
