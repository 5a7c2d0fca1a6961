// Queries over a stored delta result: change classes, penalty points, file predicates, change
// levels and suppressions, finding selection, the review by function and directive changes.
#include "veltarion/delta/delta_result.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "veltarion/delta/records.hpp"

namespace veltarion::delta::delta_result {
namespace {

using Json = nlohmann::ordered_json;

// A record as a stored result holds it: JSON with member names as keywords.
Value V(const char* json) { return util::from_json(Json::parse(json)); }
// Keywords and texts are different values here: JSON strings such as "degraded" are read as text,
// while a change level is held as a keyword. Use this helper where a keyword is expected, and
// Value("...") where a text is.
Value kw(const char* name) { return Value::keyword(name); }
// Returns the field by value. Where a test must tell an absent field from one that holds nil, it
// uses records::field instead, which gives nullptr for an absent field.
Value get(const Value& record, const char* key) { return records::get(record, key); }

// The match is on the exact text, with no trimming and no case folding, so "Degraded" and " fixed"
// fall in neither class, just like "unchanged". The two classes never overlap: no row has both
// flags set.
TEST(ChangeClasses, MembershipIsExact) {
  struct Case {
    const char* change_type;
    bool positive, negative;
  };
  for (const Case& c : std::vector<Case>{{"improved", true, false},
                                         {"fixed", true, false},
                                         {"introduced", false, true},
                                         {"degraded", false, true},
                                         {"unchanged", false, false},
                                         {"Degraded", false, false},
                                         {" fixed", false, false},
                                         {"", false, false}}) {
    SCOPED_TRACE(c.change_type);
    // The text overload and the Value overload must agree, so both are asked about the same change
    // type.
    EXPECT_EQ(positive_changes(std::string_view(c.change_type)), c.positive);
    EXPECT_EQ(negative_changes(std::string_view(c.change_type)), c.negative);
    EXPECT_EQ(positive_changes(Value(c.change_type)), c.positive);
    EXPECT_EQ(negative_changes(Value(c.change_type)), c.negative);
  }
  // A missing change type, or one that is no text, is in neither class.
  for (const Value& v : {Value(), kw("degraded"), Value(1)}) {
    // The keyword :degraded is refused although the text "degraded" is negative. The Value
    // overload looks at the kind first and answers false instead of throwing for nil, a keyword or
    // a number.
    EXPECT_FALSE(positive_changes(v));
    EXPECT_FALSE(negative_changes(v));
  }
}

// A finding without "new-pp" counts as 0, so the mixed list gives 2 + 3.5 + 0 = 5.5. No findings,
// or nil in place of the list, give the integer 0.
TEST(PenaltyPoints, TotalsKeepIntegersUntilADoubleTakesPart) {
  EXPECT_EQ(total_penalty_points(V("[]")), Value(0));
  EXPECT_EQ(total_penalty_points(Value()), Value(0));
  const Value mixed = total_penalty_points(V(R"([{"new-pp": 2}, {"new-pp": 3.5}, {"category": "x"}])"));
  EXPECT_EQ(mixed, Value(5.5));
  const Value integers = total_penalty_points(V(R"([{"new-pp": 2}, {"new-pp": 3}])"));
  // The kind is checked on its own, so the test does not depend on how equality treats an integer
  // 5 and a double 5.0.
  ASSERT_EQ(integers.kind(), Value::Kind::integer);
  EXPECT_EQ(integers, Value(5));
}

// Points are summed per category: 1.5 + 2.0 = 3.5 for "Complex Method". A category whose findings
// carry no points still gets an entry with 0, and a finding without a category is counted under
// the nil key, so no points are lost from the grouping.
TEST(PenaltyPoints, ByCategory) {
  EXPECT_EQ(penalty_points_by_category(V("[]")), Value::map({}));
  const Value by = penalty_points_by_category(V(R"([
    {"category": "Complex Method", "new-pp": 1.5},
    {"category": "Large Method"},
    {"category": "Complex Method", "new-pp": 2.0},
    {"new-pp": 1}])"));
  EXPECT_EQ(by, Value::map({{Value("Complex Method"), Value(3.5)}, {Value("Large Method"), Value(0)}, {Value(), Value(1)}}));
}

// The overloads for DeltaFinding structs must follow the same rules as those for stored records.
// The second finding leaves new_pp at its default, which adds nothing to the total of 3.5 but
// still gives "Large Method" an entry of 0.0; at() would throw if that entry were left out.
TEST(PenaltyPoints, TheEditorsTypedFindingsTotalTheSame) {
  std::vector<DeltaFinding> findings(3);
  findings[0].category = "Complex Method";
  findings[0].new_pp = 1.5;
  findings[1].category = "Large Method";
  findings[2].category = "Complex Method";
  findings[2].new_pp = 2.0;
  EXPECT_DOUBLE_EQ(total_penalty_points(findings), 3.5);
  const auto by = penalty_points_by_category(findings);
  EXPECT_DOUBLE_EQ(by.at("Complex Method"), 3.5);
  EXPECT_DOUBLE_EQ(by.at("Large Method"), 0.0);
}

// A finding's points are divided among its details in two separate ways: "new-pp" in proportion to
// "value" over the details, and "delta-pp", the finding's new-pp minus old-pp, in proportion to
// value minus value-before over the negative details.
TEST(PenaltyPoints, SharedOverChangeDetails) {
  EXPECT_EQ(add_pp_details_to(V("[]")), Value::vector({}));
  const Value findings = add_pp_details_to(V(R"([
    {"category": "Complex Method", "change-type": "degraded", "old-pp": 1.0, "new-pp": 4.0, "threshold": 9,
     "change-details": [
       {"change-type": "degraded", "value": 15, "value-before": 12, "description": "f"},
       {"change-type": "introduced", "value": 10, "description": "g"},
       {"change-type": "improved", "value": 5, "value-before": 20, "description": "h"}]},
    {"category": "Large Method", "change-type": "introduced",
     "change-details": [{"change-type": "introduced", "value": 80, "description": "k"}]},
    {"category": "Bumpy Road Ahead", "change-type": "fixed", "old-pp": 2.0}])"));
  // Asserted rather than expected, because the lines below index into the list and would read past
  // its end if findings were lost.
  ASSERT_EQ(findings.items().size(), 3U);
  const auto& cm = findings.items()[0];
  EXPECT_EQ(get(cm, "threshold"), Value(9));  // other fields pass through
  // Copied into a vector of its own: get returns a temporary Value, and a reference to its items
  // could dangle after this statement.
  const std::vector<Value> details = get(cm, "change-details").items();
  ASSERT_EQ(details.size(), 3U);
  // new-pp by value over all details (15 + 10 + 5 = 30), floored to two decimals.
  EXPECT_EQ(get(details[0], "new-pp"), Value(2.0));
  // 4.0 * 10 / 30 = 1.333 is cut to 1.33, and 4.0 * 5 / 30 = 0.666 to 0.66, where rounding would
  // give 0.67. The shares then add up to 3.99, so a sum over details can fall a little short of
  // the finding's own points.
  EXPECT_EQ(get(details[1], "new-pp"), Value(1.33));
  EXPECT_EQ(get(details[2], "new-pp"), Value(0.66));
  // delta-pp over the negative details only: changes 3 and 10 share 3.0.
  EXPECT_EQ(get(details[0], "delta-pp"), Value(0.69));
  // The finding went from 1.0 to 4.0, so 3.0 is shared. The first detail grew by 15 - 12 = 3; the
  // second has no value-before, which counts as 0, so it grew by 10. That gives 3.0 * 3 / 13 =
  // 0.692, cut to 0.69, and 3.0 * 10 / 13 = 2.307, cut to 2.3.
  EXPECT_EQ(get(details[1], "delta-pp"), Value(2.3));
  // An improved detail takes no part in the change of points: its field is absent, not 0, and its
  // drop from 20 to 5 does not enter the sum of 13.
  EXPECT_EQ(records::field(details[2], "delta-pp"), nullptr);
  // Without new-pp no detail gets one; a change of 0 - 0 still gives delta-pp 0.
  const std::vector<Value> lm = get(findings.items()[1], "change-details").items();
  EXPECT_EQ(records::field(lm[0], "new-pp"), nullptr);
  EXPECT_EQ(get(lm[0], "delta-pp"), Value(0.0));
  // A finding without details comes back with an empty list of them.
  EXPECT_EQ(get(findings.items()[2], "change-details"), Value::list({}));
}

TEST(PenaltyPoints, PresentationOrder) {
  EXPECT_EQ(sort_findings(V("[]")), Value::list({}));
  const Value sorted = sort_findings(V(R"([
    {"new-pp": 1.0, "file-name": "b"}, {"new-pp": -6.0, "file-name": "z"},
    {"file-name": "a"}, {"new-pp": 6.0, "file-name": "a"}])"));
  EXPECT_EQ(sorted, V(R"([{"new-pp": 6.0, "file-name": "a"}, {"new-pp": -6.0, "file-name": "z"},
                          {"new-pp": 1.0, "file-name": "b"}, {"file-name": "a"}])"));
  // 0, 0.0 and a missing value tie and go by file name: none first, then upper before lower
  // case; equal keys keep their order.
  const Value ties = sort_findings(V(R"([{"new-pp": 0, "file-name": "b", "n": 1}, {"file-name": "B"},
                                         {"new-pp": 0.0, "n": 2}, {"file-name": "b", "n": 3}])"));
  EXPECT_EQ(ties, V(R"([{"new-pp": 0.0, "n": 2}, {"file-name": "B"}, {"new-pp": 0, "file-name": "b", "n": 1},
                        {"file-name": "b", "n": 3}])"));
}

// The predicates depend on which of "score" and "old-score" is present: just the new one means a
// new file, just the old one a deleted file, both a modified file, and neither fits none of them.
// null and false count as absent, but a score of 0 is present, so the first row is a new file.
TEST(FileResults, ScorePredicates) {
  struct Case {
    const char* file_result;
    bool new_s, deleted, modified, improved_s, degraded_s;
  };
  // Improved and degraded need two numbers to compare. With the text "9.1" as score the file still
  // counts as modified, since both fields are there, but it is neither improved nor degraded. 8.0
  // against 8 is no change, although one is a double and the other an integer.
  for (const Case& c : std::vector<Case>{
           {R"({"name": "r/a", "score": 0})", true, false, false, false, false},
           {R"({"name": "r/a", "score": 8.0, "old-score": 8})", false, false, true, false, false},
           {R"({"name": "r/a", "score": 9.1, "old-score": 8})", false, false, true, true, false},
           {R"({"name": "r/a", "score": 7, "old-score": 8.5})", false, false, true, false, true},
           {R"({"name": "r/a", "score": "9.1", "old-score": 8.0})", false, false, true, false, false},
           {R"({"name": "r/a", "old-score": 8.0, "score": null})", false, true, false, false, false},
           {R"({"name": "r/a", "old-score": 8.0, "score": false})", false, true, false, false, false},
           {R"({"name": "r/a"})", false, false, false, false, false}}) {
    SCOPED_TRACE(c.file_result);
    const Value fr = V(c.file_result);
    EXPECT_EQ(new_score(fr), c.new_s);
    EXPECT_EQ(deleted_score(fr), c.deleted);
    EXPECT_EQ(modified_score(fr), c.modified);
    EXPECT_EQ(improved(fr), c.improved_s);
    EXPECT_EQ(degraded(fr), c.degraded_s);
  }
}

TEST(FileResults, BelowAThresholdIsStrict) {
  // A score equal to the threshold is not below it: 7.99 is under 8.0, while 8 is not. Integers
  // and doubles are compared by their numeric value, so either may stand on either side.
  EXPECT_TRUE(brivance_below(Value(8.0), V(R"({"score": 7.99})")));
  EXPECT_TRUE(brivance_below(Value(8), V(R"({"score": 7.5})")));
  EXPECT_FALSE(brivance_below(Value(8.0), V(R"({"score": 8})")));
  EXPECT_FALSE(brivance_below(Value(), V(R"({"score": 1.0})")));
  EXPECT_FALSE(brivance_below(Value(8.0), V(R"({"score": "7.0"})")));
  EXPECT_FALSE(brivance_below(Value(8.0), V(R"({})")));
  // The two operands are treated differently. A missing or textual score answers false, and so
  // does a nil threshold, but a threshold that is a text throws.
  EXPECT_THROW(brivance_below(Value("8.0"), V(R"({"score": 7.0})")), std::invalid_argument);
}

// The first path segment, up to and including the first slash, is cut off; later slashes stay. A
// name without a slash comes back whole, and "repo/" becomes the empty text rather than nil. nil
// and false both give nil, while a number throws.
TEST(FileResults, DescopedNames) {
  EXPECT_EQ(descope(Value("repo/a/b.c")), Value("a/b.c"));
  EXPECT_EQ(descope(Value("b.c")), Value("b.c"));
  EXPECT_EQ(descope(Value("repo/")), Value(""));
  EXPECT_EQ(descope(Value()), Value());
  EXPECT_EQ(descope(Value(false)), Value());
  EXPECT_THROW(descope(Value(3)), std::invalid_argument);
}

TEST(FileResults, FilesAndFileScores) {
  const Value result = V(R"({"file-results": [
    {"name": "repo/new.c", "score": 9.5, "code-properties": {"new": {"app-code": {"lines-in-file": 40},
                                                                     "test-code": {"lines-in-file": 2}}}},
    {"name": "repo/gone.c", "old-score": 7.0, "code-properties": {"old": {"lines-in-file": 300}}},
    {"score": 10.0}]})");
  // files returns the stored names with their leading segment and keeps a null for the nameless
  // third result, so the list has one entry per file result. file_scores below uses the descoped
  // names instead.
  EXPECT_EQ(files(result), V(R"(["repo/new.c", "repo/gone.c", null])"));
  // "loc" adds the application and test lines, 40 + 2 = 42, when the properties are split that
  // way, and takes "lines-in-file" directly when they are not, as for the 300 old lines. Fields
  // without data are left out of the entry, except "file", which is present as null.
  EXPECT_EQ(file_scores(result), V(R"([{"file": "new.c", "score": 9.5, "loc": 42},
                                         {"file": "gone.c", "old-loc": 300, "old-score": 7.0},
                                         {"file": null, "score": 10.0}])"));
  // A result without "file-results" is treated as one without files, not as an error.
  EXPECT_EQ(files(V("{}")), Value::vector({}));
  EXPECT_EQ(file_scores(V("{}")), Value::list({}));
}

TEST(FileResults, WeightedScore) {
  const Value scores = V(R"([{"score": 2.0, "loc": 5000}, {"score": 10.0, "loc": 100},
                             {"score": 10.0, "loc": 100}, {"score": 1.0}, {"loc": 50}])");
  // An entry needs both score and lines to take part, so the last two are skipped. The rest gives
  // (2.0 * 5000 + 10.0 * 100 + 10.0 * 100) / (5000 + 100 + 100) = 12000 / 5200, about 2.31. The
  // two equal entries must both count: merged into one they would give 11000 / 5100, about 2.16.
  EXPECT_NEAR(weighted_score(scores, "score", "loc").as_double(), 12000.0 / 5200.0, 1e-12);
  // With no complete pair, whether the list is empty or its entries are partial, the answer is 0.0
  // and not nil. A caller cannot tell this from a real weighted score of 0.
  EXPECT_EQ(weighted_score(V("[]"), "score", "loc"), Value(0.0));
  EXPECT_EQ(weighted_score(V(R"([{"score": 3.0}])"), "score", "loc"), Value(0.0));
  // Kept pairs with 0 lines add nothing and divide by 1.
  EXPECT_EQ(weighted_score(V(R"([{"score": 3.0, "loc": 0}])"), "score", "loc"), Value(0.0));
  // The before side reads its own keys.
  EXPECT_EQ(weighted_score(V(R"([{"old-score": 4.0, "old-loc": 10}, {"score": 1.0, "loc": 10}])"), "old-score",
                           "old-loc"),
            Value(4.0));
  // Missing fields are skipped quietly, but a score that is present and not a number throws.
  EXPECT_THROW(weighted_score(V(R"([{"score": "x", "loc": 3}])"), "score", "loc"), std::invalid_argument);
}

// The version is compared with "3.0" character by character, not as a number. "3" is a prefix of
// "3.0" and so sorts before it, and "10.0" sorts before it because '1' is less than '3'; both
// count as legacy.
TEST(FileResults, LegacyVersionComparesTexts) {
  for (const char* legacy : {R"({})", R"({"version": null})", R"({"version": "2.0"})", R"({"version": "2.9"})",
                             R"({"version": "1"})", R"({"version": "3"})", R"({"version": "10.0"})"})
    EXPECT_TRUE(legacy_version(V(legacy))) << legacy;
  // "3.0" itself is already current, and "3.0.1" follows it because it is longer with the same
  // beginning.
  for (const char* current : {R"({"version": "3.0"})", R"({"version": "3.0.1"})", R"({"version": "3.1"})",
                              R"({"version": "4.0"})"})
    EXPECT_FALSE(legacy_version(V(current))) << current;
  // A missing or null version means legacy, but a JSON number is an error, even one that looks
  // like the current version.
  EXPECT_THROW(legacy_version(V(R"({"version": 3.0})")), std::invalid_argument);
}

// The finding's change type matters when the detail itself is negative: both negative give a
// warning, a negative detail in any other finding a notice. An "unchanged" detail has no level.
// Every other detail, including one with an unknown or missing change type, falls through to
// improvement.
TEST(ChangeLevels, ByTheDetailFirstAndTheFindingSecond) {
  struct Case {
    const char* detail;
    const char* finding;
    // nullopt stands for a detail that gets no level at all, which is different from a notice.
    std::optional<ChangeLevel> level;
  };
  for (const Case& c : std::vector<Case>{{"degraded", "introduced", ChangeLevel::warning},
                                         {"introduced", "degraded", ChangeLevel::warning},
                                         {"introduced", "improved", ChangeLevel::notice},
                                         {"degraded", "unchanged", ChangeLevel::notice},
                                         {"introduced", nullptr, ChangeLevel::notice},
                                         {"unchanged", "degraded", std::nullopt},
                                         {"fixed", "degraded", ChangeLevel::improvement},
                                         {"improved", "improved", ChangeLevel::improvement},
                                         {"other", "degraded", ChangeLevel::improvement},
                                         {nullptr, "degraded", ChangeLevel::improvement}}) {
    SCOPED_TRACE(std::string(c.detail ? c.detail : "-") + " in " + (c.finding ? c.finding : "-"));
    // A nullptr in the row gives a record without the "change-type" field, rather than one whose
    // field is nil.
    const Value detail = c.detail ? records::assoc(Value(), "change-type", Value(c.detail)) : Value::map({});
    const Value finding = c.finding ? records::assoc(Value(), "change-type", Value(c.finding)) : Value::map({});
    EXPECT_EQ(change_level_for(finding, detail), c.level);
  }
  // The level is stored as a keyword, not a text, so code that compares it with the text "warning"
  // would not match.
  EXPECT_EQ(change_level_value(ChangeLevel::warning), kw("warning"));
}

TEST(GateRelevance, WarningsByTheirFailedGatesImprovementsByAnyGate) {
  const Value degraded_finding = V(R"({"change-type": "degraded"})");
  const Value warning = V(R"({"change-type": "degraded", "qg-fail": ["advisory-health-rules", "hotspot-decline"]})");
  const Value other_warning = V(R"({"change-type": "degraded", "qg-fail": ["advisory-health-rules"]})");
  const Value no_fail = V(R"({"change-type": "degraded"})");
  const Value improvement = V(R"({"change-type": "improved"})");
  const Value unchanged = V(R"({"change-type": "unchanged"})");

  // nil or false in place of the gates means there is no gate information, and then everything is
  // related, even an unchanged detail or a warning that names no failed gate. An empty map is
  // different: it says that no gate is on.
  EXPECT_TRUE(qg_related(Value(), degraded_finding, unchanged));
  EXPECT_TRUE(qg_related(Value(false), degraded_finding, no_fail));

  // Gate ids as keyword keys (read from JSON) and as text keys alike.
  for (const Value& gates : {V(R"({"hotspot-decline": true})"), Value::map({{Value("hotspot-decline"), Value(true)}})}) {
    SCOPED_TRACE(util::to_edn(gates));
    // A negative detail is related when at least one gate in its "qg-fail" list is switched on.
    // The first warning lists hotspot-decline and passes; the second lists only
    // advisory-health-rules, which these gates do not contain.
    EXPECT_TRUE(qg_related(gates, degraded_finding, warning));
    EXPECT_FALSE(qg_related(gates, degraded_finding, other_warning));
    EXPECT_FALSE(qg_related(gates, degraded_finding, no_fail));
    EXPECT_FALSE(qg_related(gates, degraded_finding, unchanged));
  }
  // A failed gate whose flag is off relates nothing; a notice is judged like a warning.
  EXPECT_FALSE(qg_related(V(R"({"hotspot-decline": false, "advisory-health-rules": null})"), degraded_finding, warning));
  // The detail is degraded but its finding is improved, so its level is notice. It still has to
  // name an enabled gate to be related.
  EXPECT_TRUE(qg_related(V(R"({"hotspot-decline": true})"), V(R"({"change-type": "improved"})"), warning));

  // An improvement has no failed gates to look up, so one gate that is switched on, whichever it
  // is, is enough. With no gates, or with all of them off, it is not related.
  EXPECT_FALSE(qg_related(V("{}"), degraded_finding, improvement));
  EXPECT_FALSE(qg_related(V(R"({"a": false, "b": false})"), degraded_finding, improvement));
  EXPECT_TRUE(qg_related(V(R"({"a": false, "b": true})"), degraded_finding, improvement));
}

// Produces the four kinds of answer a detail predicate can give: true, false, nil and a
// replacement value. It reads the description as a text, so details handed to it need that field.
Value answer_by_description(const Value& detail) {
  const std::string d = get(detail, "description").as_string();
  if (d == "keep") return Value(true);
  if (d == "drop") return Value(false);
  if (d == "nothing") return Value();
  return V(R"({"rewritten": true})");
}

TEST(Transforms, DetailsByThePredicatesAnswer) {
  const Value details = V(R"([{"description": "keep"}, {"description": "drop"}, {"description": "nothing"},
                              {"description": "map"}])");
  // false and nil both drop the detail, true passes it on untouched, and a map takes its place, so
  // four details become two.
  EXPECT_EQ(xf_details(answer_by_description, details), V(R"([{"description": "keep"}, {"rewritten": true}])"));
  // Only the boolean true keeps a detail as it is; a text takes its place.
  EXPECT_EQ(xf_details([](const Value&) { return Value("yes"); }, V(R"([{"x": 1}])")), V(R"(["yes"])"));
}

// Holds four details in three findings over two files. The "keep" details are equal in both files,
// which the removal of duplicates relies on, while the two "drop" details differ in their change
// type. "penalties" and "code-properties" are there to show that unrelated fields survive.
const char* kTwoFiles = R"([
  {"name": "repo/a.c", "code-properties": {"new": {}}, "penalties": {"x": 1},
   "review": [{"category": "Complex Method", "change-type": "degraded",
               "change-details": [{"change-type": "degraded", "description": "keep"},
                                  {"change-type": "improved", "description": "drop"}]},
              {"category": "Large Method", "change-type": "introduced",
               "change-details": [{"change-type": "introduced", "description": "drop"}]}]},
  {"name": "repo/b.c", "review": [{"category": "Complex Method", "change-type": "degraded",
               "change-details": [{"change-type": "degraded", "description": "keep"}]}]}])";

TEST(Transforms, FindingsAndResultsArePrunedAndKeepTheirFields) {
  const ResultPred by_description = [](const Value&, const Value&, const Value& d) { return answer_by_description(d); };
  // Pruning works from the inside out: details are filtered first, a finding left without details
  // is dropped, and then a file result left without findings is dropped too.
  const Value kept = xf_results(by_description, V(kTwoFiles));
  ASSERT_EQ(kept.items().size(), 2U);
  const Value& a = kept.items()[0];
  EXPECT_EQ(get(a, "penalties"), V(R"({"x": 1})"));
  EXPECT_EQ(get(a, "code-properties"), V(R"({"new": {}})"));
  ASSERT_EQ(get(a, "review").items().size(), 1U);  // Large Method lost its only detail
  EXPECT_EQ(get(get(a, "review").items()[0], "change-details"), V(R"([{"change-type": "degraded", "description": "keep"}])"));

  const ResultPred never = [](const Value&, const Value&, const Value&) { return Value(false); };
  EXPECT_EQ(xf_results(never, V(kTwoFiles)), Value::list({}));
  // The third argument keeps file results whose review has become empty. They come back with an
  // empty list under "review", so the number of files stays the same.
  const Value all = xf_results(never, V(kTwoFiles), true);
  ASSERT_EQ(all.items().size(), 2U);
  for (const auto& fr : all.items()) EXPECT_EQ(get(fr, "review"), Value::list({}));

  // The finding predicate sees the finding the detail belongs to.
  const Value large = xf_findings([](const Value& f, const Value&) { return Value(get(f, "category") == Value("Large Method")); },
                                  get(V(kTwoFiles).items()[0], "review"));
  // Filtering on the finding's category removes both details of "Complex Method", and the emptied
  // finding disappears with them.
  ASSERT_EQ(large.items().size(), 1U);
  EXPECT_EQ(get(large.items()[0], "category"), Value("Large Method"));
}

TEST(Transforms, ChangeDetailsFlattenedWithAndWithoutDuplicates) {
  const Value results = V(kTwoFiles);
  EXPECT_EQ(change_details(false, results).items().size(), 4U);
  // Details are compared whole and the first occurrence is kept. The "keep" detail of the second
  // file repeats that of the first, so 4 becomes 3; the two "drop" details have different change
  // types and both stay.
  const Value distinct = change_details(true, results);
  EXPECT_EQ(distinct, V(R"([{"change-type": "degraded", "description": "keep"},
                            {"change-type": "improved", "description": "drop"},
                            {"change-type": "introduced", "description": "drop"}])"));
  const ResultPred by_description = [](const Value&, const Value&, const Value& d) { return answer_by_description(d); };
  // The predicate runs before duplicates are removed from the outcome: two "keep" details pass it,
  // and they count as one when distinct details are asked for.
  EXPECT_EQ(change_details(false, by_description, results).items().size(), 2U);
  EXPECT_EQ(change_details(true, by_description, results).items().size(), 1U);
}

// A predicate that records what it was called with.
struct Recorder {
  // One entry per call, as a vector of file result, finding and detail in that order; the tests
  // index into it by these positions.
  std::vector<Value> calls;
  ResultPred pred() {
    // The lambda captures this, so the Recorder must outlive the predicate made from it. Returning
    // the detail itself, and not true, places it in the output as the predicate received it, with
    // the fields added before the call.
    return [this](const Value& fr, const Value& f, const Value& d) {
      calls.push_back(Value::vector({fr, f, d}));
      return d;
    };
  }
};

// Of the five details one reaches the predicate. "u" is unchanged, and "w1" failed a gate that is
// off. In the second file no gate is on, which rules out the improvement "i" as well as the notice
// "n".
TEST(KeepFindings, SkipsUnchangedAndIrrelevantDetails) {
  const Value results = V(R"([
    {"name": "repo/a.c", "enabled-gates": {"hotspot-decline": true, "critical-health-rules": false},
     "review": [{"category": "Complex Method", "change-type": "degraded", "change-details": [
       {"change-type": "unchanged", "description": "u"},
       {"change-type": "degraded", "description": "w1", "qg-fail": ["critical-health-rules"]},
       {"change-type": "degraded", "description": "w2", "qg-fail": ["hotspot-decline"]}]}]},
    {"name": "repo/b.c", "enabled-gates": {"hotspot-decline": false},
     "review": [{"category": "Complex Method", "change-type": "improved", "change-details": [
       {"change-type": "improved", "description": "i"}, {"change-type": "introduced", "description": "n",
                                                          "qg-fail": ["hotspot-decline"]}]}]}])");
  Recorder recorder;
  const Value out = keep_findings(recorder.pred(), Value(), results);
  // Counting the calls shows that the skipped details are never offered to the predicate, which
  // the output alone could not prove.
  ASSERT_EQ(recorder.calls.size(), 1U);
  EXPECT_EQ(get(out.items()[0], "description"), Value("w2"));
  // The change level is added to the detail before the predicate sees it, so predicates such as
  // the one from unsuppressed can rely on it.
  EXPECT_EQ(get(out.items()[0], "change-level"), kw("warning"));
}

TEST(KeepFindings, HandsDescopedNamesSharesAndSuppressions) {
  const Value results = V(R"([{"name": "repo/src/a.c", "old-name": "repo/src/old.c", "review": [
    {"category": "Complex Method", "change-type": "introduced", "new-pp": 4.0,
     "change-details": [{"change-type": "introduced", "value": 3, "locations": [{"function": "f"}]},
                        {"change-type": "introduced", "value": 1, "locations": [{"function": "g"}]}]}]},
    {"name": "repo/b.c", "review": [{"category": "Large Method", "change-type": "degraded",
     "change-details": [{"change-type": "degraded", "locations": [{"function": "F"}]}]}]}])");
  Recorder recorder;
  const Value out = keep_findings(recorder.pred(), Value(), results);
  // Neither file has "enabled-gates", so no detail is held back as irrelevant: two calls come from
  // the first file and one from the second.
  ASSERT_EQ(recorder.calls.size(), 3U);
  const Value& handed = recorder.calls[0].items()[0];
  EXPECT_EQ(get(handed, "name"), Value("src/a.c"));
  EXPECT_EQ(get(handed, "old-name"), Value("src/old.c"));
  const Value& handed_b = recorder.calls[2].items()[0];
  // The field must exist and hold nil, even for a file that was never renamed. Checking for
  // presence first keeps an absent field from passing as nil.
  ASSERT_NE(records::field(handed_b, "old-name"), nullptr);
  EXPECT_TRUE(get(handed_b, "old-name").is_nil());
  // The stored review stays as it was on the file result; the finding carries the shares.
  EXPECT_EQ(records::field(get(get(handed, "review").items()[0], "change-details").items()[0], "new-pp"), nullptr);
  // The 4.0 points are shared by value, 3 and 1 out of 4, which gives 3.0 and 1.0.
  EXPECT_EQ(get(recorder.calls[0].items()[2], "new-pp"), Value(3.0));
  EXPECT_EQ(get(recorder.calls[1].items()[2], "new-pp"), Value(1.0));
  for (const auto& d : out.items()) {
    // Each detail carries "suppression" even when none applies, so a predicate can read it without
    // asking first whether it is there.
    ASSERT_NE(records::field(d, "suppression"), nullptr);
    EXPECT_TRUE(get(d, "suppression").is_nil());
  }
}

// Suppressions are nested maps: file name, then category, then function. A nil function key
// applies to the whole file and is preferred over an entry for a single function.
TEST(KeepFindings, SuppressionsFileWideFirstThenByFunction) {
  const Value review = V(R"([
    {"category": "Complex Method", "change-type": "degraded", "change-details": [
      {"change-type": "degraded", "description": "gf", "locations": [{"function": "G"}, {"function": "F"}]},
      {"change-type": "degraded", "description": "h", "locations": [{"function": "H"}]},
      {"change-type": "degraded", "description": "none"}]},
    {"category": "Large Method", "change-type": "degraded", "change-details": [
      {"change-type": "degraded", "description": "other rule", "locations": [{"function": "F"}]}]}])");
  const Value results = Value::vector({records::assoc(records::assoc(Value(), "name", Value("repo/a.c")), "review", review)});
  // The outer key is the descoped "a.c", although the result below is named "repo/a.c": the lookup
  // happens after the first segment has been cut off.
  const auto suppressions_with = [](bool file_wide) {
    std::vector<std::pair<Value, Value>> by_function{{Value("F"), Value("S2")}};
    if (file_wide) by_function.emplace_back(Value(), Value("S1"));
    return Value::map({{Value("a.c"), Value::map({{Value("Complex Method"), Value::map(by_function)}})}});
  };
  const ResultPred identity = [](const Value&, const Value&, const Value& d) { return d; };
  const auto suppressions_of = [&](const Value& out) {
    std::vector<Value> s;
    for (const auto& d : out.items()) s.push_back(get(d, "suppression"));
    return s;
  };
  // The file-wide S1 covers the three "Complex Method" details, including the one in F, which has
  // its own S2, and the one without locations. The "Large Method" detail is in F too but gets nil,
  // because suppressions do not cross categories.
  EXPECT_EQ(suppressions_of(keep_findings(identity, suppressions_with(true), results)),
            (std::vector<Value>{Value("S1"), Value("S1"), Value("S1"), Value()}));
  // Without the file-wide entry, a detail matches if one of its locations names a suppressed
  // function: "gf" lists G first and still finds S2 through F. A detail without locations has no
  // function to look up and stays unsuppressed.
  EXPECT_EQ(suppressions_of(keep_findings(identity, suppressions_with(false), results)),
            (std::vector<Value>{Value("S2"), Value(), Value(), Value()}));
}

TEST(KeepFindings, UnsuppressedAndNegativeReviewPredicates) {
  int calls = 0;
  const ResultPred counted = [&](const Value&, const Value&, const Value&) {
    ++calls;
    return Value(true);
  };
  // The wrapper answers nil for a suppressed warning or notice without calling the inner
  // predicate. Improvements pass even when they carry a suppression.
  const ResultPred wrapped = unsuppressed(counted);
  const Value fr = V(R"({"score": 6.5})");
  const Value f = V("{}");
  const auto detail = [](const char* level, Value suppression) {
    return records::assoc(records::assoc(Value(), "change-level", kw(level)), "suppression", std::move(suppression));
  };
  EXPECT_EQ(wrapped(fr, f, detail("improvement", Value("S"))), Value(true));
  EXPECT_TRUE(wrapped(fr, f, detail("warning", Value("S"))).is_nil());
  EXPECT_TRUE(wrapped(fr, f, detail("notice", Value("S"))).is_nil());
  EXPECT_EQ(wrapped(fr, f, detail("notice", Value())), Value(true));
  // Four details were offered, but the inner predicate ran just for the improvement and the
  // unsuppressed notice.
  EXPECT_EQ(calls, 2);

  // All three conditions must hold: the file's score is below the given level, the detail is a
  // warning, and it has no suppression. The score 6.5 meets the first, 9.0 does not. A refusal
  // here is the boolean false, not nil as with unsuppressed.
  const ResultPred negative = negative_review_pred(Value(8.0));
  EXPECT_EQ(negative(fr, f, detail("warning", Value())), Value(true));
  EXPECT_EQ(negative(fr, f, detail("warning", Value("S"))), Value(false));
  EXPECT_EQ(negative(fr, f, detail("notice", Value())), Value(false));
  EXPECT_EQ(negative(V(R"({"score": 9.0})"), f, detail("warning", Value())), Value(false));
}

// The sorting into negative and positive goes by the change type of each detail. The first finding
// is "improved" as a whole, yet its degraded and introduced details are listed as negative.
TEST(FindingSelection, DetailsByTheirOwnChangeType) {
  const Value result = V(R"({"version": "3.0", "file-results": [
    {"name": "repo/src/a.c", "review": [{"category": "Complex Method", "change-type": "improved", "change-details": [
      {"change-type": "degraded", "locations": [{"start-line": 3}, {"function": "g"}, {"function": "h"}]},
      {"change-type": "improved", "locations": [{"function": "f"}]},
      {"change-type": "unchanged", "locations": [{"function": "u"}]},
      {"change-type": "introduced"}]}]},
    {"name": "repo/b.c", "enabled-gates": {"hotspot-decline": true}, "review": [
      {"category": "Large Method", "change-type": "degraded", "change-details": [
        {"change-type": "degraded", "qg-fail": ["advisory-health-rules"], "locations": [{"function": "x"}]},
        {"change-type": "degraded", "qg-fail": ["hotspot-decline"], "locations": [{"function": "y"}]}]}]},
    {"name": "repo/c.c"}]})");
  // The function comes from the first location that has one, so the location with only a start
  // line is passed over and "g" is taken before "h". A detail without locations is still listed,
  // with a null function. In b.c "x" is missing because its failed gate is not enabled, while a.c
  // has no gate information and keeps its details.
  EXPECT_EQ(negative_findings(result), V(R"([
    {"file": "src/a.c", "category": "Complex Method", "function": "g"},
    {"file": "src/a.c", "category": "Complex Method", "function": null},
    {"file": "b.c", "category": "Large Method", "function": "y"}])"));
  EXPECT_EQ(positive_findings(result), V(R"([{"file": "src/a.c", "category": "Complex Method", "function": "f"}])"));
}

// The file lists combine the kind of change with the alert level of 8.0: a new file must score
// below it, and an existing file must have dropped and be below it. "fell-high.c" dropped but
// stays at 8.5, and "rose-low.c" is at 5.0 but did not drop, so neither is listed.
TEST(FindingSelection, FileListsAndImprovements) {
  const Value result = V(R"({"version": "3.0", "brivance-alert-level": 8.0, "file-results": [
    {"name": "repo/new-low.c", "score": 6.0},
    {"name": "repo/new-high.c", "score": 9.0},
    {"name": "repo/fell-low.c", "score": 7.0, "old-score": 9.0},
    {"name": "repo/fell-high.c", "score": 8.5, "old-score": 9.0},
    {"name": "repo/rose-low.c", "score": 5.0, "old-score": 4.0},
    {"name": "repo/rose.c", "score": 9.5, "old-score": 9.0}]})");
  EXPECT_EQ(new_code_with_issues(result), V(R"(["repo/new-low.c"])"));
  EXPECT_EQ(degradations_existing_code(result), V(R"(["repo/fell-low.c"])"));
  // Counts the two files whose score rose, whatever the alert level: "rose-low.c" is included
  // although 5.0 is still below 8.0.
  EXPECT_EQ(improvements(result), 2);
  // Without an alert level no file is below it.
  EXPECT_EQ(new_code_with_issues(records::dissoc(result, "brivance-alert-level")), Value::vector({}));

  const Value empty = V(R"({"version": "3.0", "file-results": []})");
  EXPECT_EQ(negative_findings(empty), Value::list({}));
  EXPECT_EQ(new_code_with_issues(empty), Value::vector({}));
  EXPECT_EQ(degradations_existing_code(empty), Value::vector({}));
  EXPECT_EQ(improvements(empty), 0);
}

// For a legacy version the answers come from other fields than "file-results". The file there is
// new and scores 1.0, far below the alert level, so it would show up in the list of new files if
// those results were read.
TEST(FindingSelection, LegacyResultsAnswerFromTheirTexts) {
  const Value legacy = V(R"({"version": "2.0", "brivance-alert-level": 8.0,
    "file-results": [{"name": "repo/ignored.c", "score": 1.0}],
    "new-files-info": {"summary": "s", "warnings": [{"name": "repo/n.c", "review": [{"title": "Large Method"}]}]},
    "brivance-delta-descriptions": [{"name": "d.c", "detailed-name": "repo/d.c", "brivance-delta": -1,
                                     "degraded": ["Complex Method - getting worse : f"]}],
    "improvement-details": ["a", "b", "c"]})");
  // The category is the warning's title or, for a degraded text, the part before " - ". These
  // entries have no "function" field, unlike those of current results, which carry it even when it
  // is null.
  EXPECT_EQ(negative_findings(legacy), V(R"([{"category": "Large Method", "file": "n.c"},
                                             {"category": "Complex Method", "file": "d.c"}])"));
  // Legacy results yield no positive findings, even though the improvement texts are present.
  // improvements below counts those texts, so the two do not have to agree.
  EXPECT_EQ(positive_findings(legacy), Value::vector({}));
  // These lists keep the leading segment of the name, while negative_findings cuts it off for the
  // same file.
  EXPECT_EQ(new_code_with_issues(legacy), V(R"(["repo/n.c"])"));
  EXPECT_EQ(degradations_existing_code(legacy), V(R"(["repo/d.c"])"));
  EXPECT_EQ(improvements(legacy), 3);
}

// Points are shared out to the details first and then summed per location. For "f" that is 4.0 * 3
// / 4 = 3.0 from "Complex Method" plus 2 * 80 / 80 = 2.0 from "Large Method". A detail with two
// locations, like the last one, is placed in the group of each.
TEST(ReviewByFunction, EachFunctionWithItsShare) {
  EXPECT_EQ(review_by_function(V("[]")), Value::list({}));
  EXPECT_EQ(location_and_change_details(V("[]")), Value::list({}));
  const Value reviews = review_by_function(V(R"([
    {"category": "Complex Method", "new-pp": 4.0, "old-pp": 0, "change-type": "introduced", "change-details": [
      {"change-type": "introduced", "value": 3, "value-before": 0, "locations": [{"function": "f", "start-line": 1}]},
      {"change-type": "introduced", "value": 1, "value-before": 0, "locations": [{"function": "g", "start-line": 9}]}]},
    {"category": "Large Method", "new-pp": 2, "change-type": "unchanged", "change-details": [
      {"change-type": "unchanged", "value": 80, "locations": [{"function": "f", "start-line": 1}]}]},
    {"category": "Bumpy Road Ahead", "change-type": "degraded", "change-details": [
      {"change-type": "degraded", "value": 2, "locations": [{"function": "k"}, {"function": "g", "start-line": 9}]}]}])"));
  ASSERT_EQ(reviews.items().size(), 3U);
  const Value& f = reviews.items()[0];
  EXPECT_EQ(get(f, "function"), Value("f"));
  EXPECT_EQ(get(f, "start-line"), Value(1));
  EXPECT_EQ(get(f, "new-pp"), Value(5.0));   // 3.0 of Complex Method, 2.0 of Large Method
  EXPECT_EQ(get(f, "delta-pp"), Value(3.0));  // the unchanged rule adds no change
  const std::vector<Value> f_details = get(f, "change-details").items();
  ASSERT_EQ(f_details.size(), 2U);
  EXPECT_EQ(get(f_details[0], "category"), Value("Complex Method"));
  // The location has become the group itself, so it is removed from the details, and the category
  // of the finding is added to tell them apart.
  EXPECT_EQ(records::field(f_details[0], "locations"), nullptr);
  EXPECT_EQ(get(f_details[1], "category"), Value("Large Method"));
  // Sharing out the change of points skips details that are not negative, so this one has no
  // "delta-pp" and adds nothing to the sum for "f".
  EXPECT_EQ(records::field(f_details[1], "delta-pp"), nullptr);

  const Value& g = reviews.items()[1];
  EXPECT_EQ(get(g, "function"), Value("g"));
  EXPECT_EQ(get(g, "new-pp"), Value(1.0));
  EXPECT_EQ(get(g, "delta-pp"), Value(1.0));
  // One detail comes from "Complex Method" and one from "Bumpy Road Ahead". The second adds no
  // points, so the totals for "g" stay at 1.0.
  EXPECT_EQ(get(g, "change-details").items().size(), 2U);

  // A finding without points gives its details no new-pp (the function's sum is the integer
  // 0), while its change of points, 0 - 0, is still shared out as 0.0.
  const Value& k = reviews.items()[2];
  EXPECT_EQ(get(k, "function"), Value("k"));
  EXPECT_EQ(get(k, "new-pp"), Value(0));
  EXPECT_EQ(get(k, "delta-pp"), Value(0.0));
}

TEST(ReviewByFunction, LocationsAreComparedWhole) {
  // The same function with and without its old lines forms two groups.
  const Value reviews = review_by_function(V(R"([{"category": "C", "change-type": "degraded", "change-details": [
    {"change-type": "degraded", "locations": [{"function": "f", "start-line": 1}]},
    {"change-type": "degraded", "locations": [{"function": "f", "start-line": 1, "start-line-before": 1}]}]}])"));
  // Grouping by function name alone would give a single group here.
  EXPECT_EQ(reviews.items().size(), 2U);
}

// Each rule of a directive becomes an entry of its own. The file name keeps its leading segment,
// unlike in the finding lists, so entries of the two cannot be matched by file name directly.
TEST(Directives, AddedAndRemovedPerFileRuleAndFunction) {
  // Both keys are present even when the result has no files, so callers can read them without a
  // check.
  EXPECT_EQ(directives(V("{}")), V(R"({"added": [], "removed": []})"));
  const Value changes = directives(V(R"({"file-results": [
    {"name": "repo/src/a.c", "directives": {"added": [{"fn-name": "parse", "rules": ["Complex Method", "Large Method"]}]}},
    {"name": "repo/b.c"},
    {"name": "repo/c.c", "directives": {
       "added": [{"fn-name": "x", "rules": []}, {"rules": ["Bumpy Road Ahead"]}],
       "removed": [{"fn-name": "y", "rules": ["Complex Method"]}, {"fn-name": "y", "rules": ["Complex Method"]}]}}]})"));
  // The directive for "x" has an empty rule list and gives no entry, while the one without a
  // function name is kept with a null function.
  EXPECT_EQ(get(changes, "added"), V(R"([
    {"file": "repo/src/a.c", "category": "Complex Method", "function": "parse"},
    {"file": "repo/src/a.c", "category": "Large Method", "function": "parse"},
    {"file": "repo/c.c", "category": "Bumpy Road Ahead", "function": null}])"));
  // Equal directives are not merged: removing the same one twice gives two entries.
  EXPECT_EQ(get(changes, "removed"), V(R"([
    {"file": "repo/c.c", "category": "Complex Method", "function": "y"},
    {"file": "repo/c.c", "category": "Complex Method", "function": "y"}])"));
}

}  // namespace
}  // namespace veltarion::delta::delta_result
