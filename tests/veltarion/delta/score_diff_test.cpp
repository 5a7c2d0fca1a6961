// The delta between two scores of one file, its clean-up for presentation and its JSON form.
#include "veltarion/delta/score_diff.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace veltarion::delta {
namespace {

using hotspots_lumora::recommendations::brivance::Location;
using Json = nlohmann::ordered_json;

// A Java file whose `route` has the cyclomatic complexity 1 + branches.
std::string java_with_route_branches(int branches) {
  std::string text = "package shop;\n\nclass Router {\n  int route(int x) {\n    int r = 0;\n";
  for (int i = 0; i < branches; ++i) {
    text += "    if (x == " + std::to_string(i) + ") {\n      r += " + std::to_string(i + 1) + ";\n    }\n";
  }
  text += "    return r;\n  }\n\n  int id(int x) {\n    return x;\n  }\n}\n";
  return text;
}

// Both sides of a diff get the same path, so only the number of branches differs. The leading
// `shop/` is there to be stripped by the clean-up; the raw delta still carries it.
FileSide router(int branches) { return {"shop/src/Router.java", java_with_route_branches(branches)}; }

TEST(ScoreDiffJava, AMethodGrowingPastTheComplexityThresholdIsIntroduced) {
  // Four branches give a complexity of 5, under the threshold of 9, and eleven give 12, above it.
  // The old side therefore has no finding to compare with, which makes the change "introduced" and
  // leaves `old-pp` out of the expected JSON.
  const auto cleaned = cleanup_diff(score_and_diff_files(RulesContext{}, router(4), router(11)));
  ASSERT_TRUE(cleaned.has_value());
  // An ordered_json object compares equal only if its keys come in the same order, so this checks
  // the order of the fields as well as their values.
  EXPECT_EQ(to_json(*cleaned), Json::parse(R"({
    "name": "src/Router.java",
    "findings": [{
      "category": "Complex Method",
      "change-type": "introduced",
      "new-pp": 1.08,
      "change-details": [{
        "change-type": "introduced",
        "description": "route has a cyclomatic complexity of 12, threshold = 9",
        "value": 12,
        "locations": [{"function": "route", "start-line": 4, "end-line": 40}]
      }],
      "threshold": 9
    }],
    "old-score": 10.0,
    "new-score": 9.66
  })"));
}

TEST(ScoreDiffJava, AComplexMethodThatGrowsShrinksOrGoes) {
  struct Case {
    int before, after;
    const char* rule_change;
    const char* description;
    std::int64_t end_line, end_line_before;  // 0: that side has no location
  };
  // In the last case `route` drops from a complexity of 12 to 5. The method still exists in the
  // new version, but it has no finding there, so the location keeps only its old end line, 40, and
  // the new one is empty.
  for (const Case& c : std::vector<Case>{
           {11, 14, "degraded", "route increases in cyclomatic complexity from 12 to 15, threshold = 9", 49, 40},
           {14, 11, "improved", "route decreases in cyclomatic complexity from 15 to 12, threshold = 9", 40, 49},
           {11, 4, "fixed", "route is no longer above the threshold for cyclomatic complexity", 0, 40}}) {
    SCOPED_TRACE(c.description);
    const auto cleaned = cleanup_diff(score_and_diff_files(RulesContext{}, router(c.before), router(c.after)));
    ASSERT_TRUE(cleaned.has_value());
    ASSERT_EQ(cleaned->findings.size(), 1U);
    const DeltaFinding& f = cleaned->findings[0];
    EXPECT_EQ(f.category, "Complex Method");
    EXPECT_EQ(f.change_type, c.rule_change);
    ASSERT_EQ(f.change_details.size(), 1U);
    EXPECT_EQ(f.change_details[0].change_type, c.rule_change);
    EXPECT_EQ(f.change_details[0].description, c.description);
    // `locations` is optional, and the lines from here on dereference it, so each of these cases
    // relies on the detail carrying a location list, even the fixed one.
    ASSERT_EQ(f.change_details[0].locations->size(), 1U);
    const Location& at = f.change_details[0].locations->at(0);
    EXPECT_EQ(at.function, "route");
    EXPECT_EQ(at.end_line, c.end_line ? std::optional<std::int64_t>(c.end_line) : std::nullopt);
    EXPECT_EQ(at.end_line_before, c.end_line_before);
  }
}

TEST(ScoreDiffJava, TheSameVersionTwiceGivesNoDelta) {
  for (int branches : {4, 11}) {  // without and with a complex method
    SCOPED_TRACE(branches);
    const FileDelta raw = score_and_diff_files(RulesContext{}, router(branches), router(branches));
    // A version without findings passes through this loop unchecked. The assertion after the loop
    // over the branch counts makes sure that the version with 11 branches does have a finding to
    // look at.
    for (const auto& f : raw.findings) EXPECT_EQ(f.change_type, "unchanged") << f.category;
    EXPECT_EQ(raw.old_score, raw.new_score);
    // An empty result means there is nothing to present. Equal scores on both sides do not keep
    // the delta alive, and neither does a finding that is merely unchanged.
    EXPECT_FALSE(cleanup_diff(raw).has_value());
  }
  // The complex version's review does report the rule, unchanged, before the clean-up.
  const FileDelta complex = score_and_diff_files(RulesContext{}, router(11), router(11));
  ASSERT_EQ(complex.findings.size(), 1U);
  EXPECT_EQ(complex.findings[0].category, "Complex Method");
}

// A missing side stands for a file that does not exist in that version. Its score stays empty
// instead of becoming zero, and the name comes from whichever side is present, still with its
// `shop/` prefix because no clean-up has run.
TEST(ScoreDiffJava, AddedAndDeletedFiles) {
  const FileDelta added = score_and_diff_files(RulesContext{}, std::nullopt, router(11));
  EXPECT_EQ(added.name, "shop/src/Router.java");
  EXPECT_FALSE(added.old_score.has_value());
  EXPECT_EQ(added.new_score, 9.66);
  ASSERT_EQ(added.findings.size(), 1U);
  EXPECT_EQ(added.findings[0].change_type, "introduced");
  // No old side means no old value either; an empty `old_pp` is distinct from one of 0.
  EXPECT_FALSE(added.findings[0].old_pp.has_value());

  const FileDelta deleted = score_and_diff_files(RulesContext{}, router(11), std::nullopt);
  EXPECT_EQ(deleted.name, "shop/src/Router.java");
  EXPECT_EQ(deleted.old_score, 9.66);
  EXPECT_FALSE(deleted.new_score.has_value());
}

ScoreResult score(std::optional<std::string> name, double high_resolution_score) {
  ScoreResult s;
  s.name = std::move(name);
  s.high_resolution_score = high_resolution_score;
  return s;
}

TEST(ScoreDiff, PresentableScoresAndTheName) {
  struct Case {
    double raw;
    std::optional<double> shown;
  };
  // Zero and negative scores are shown as no score at all. 9.876 is cut to 9.87, where rounding
  // would give 9.88, while 1.0537 keeps all its decimals, so the cut to two decimals does not
  // apply to every value.
  for (const Case& c : std::vector<Case>{{0.0, std::nullopt}, {-1.0, std::nullopt}, {9.876, 9.87},
                                         {10.0, 10.0}, {1.0537, 1.0537}}) {
    SCOPED_TRACE(c.raw);
    const ScoreResult s = score("p/a.java", c.raw);
    // Passing the same result for both sides runs each raw score through the old and the new slot
    // at once.
    const FileDelta d = diff_brivance_scores(RulesContext{}, &s, &s);
    EXPECT_EQ(d.old_score, c.shown);
    EXPECT_EQ(d.new_score, c.shown);
  }

  const ScoreResult named = score("p/old.java", 8.0);
  const ScoreResult unnamed = score(std::nullopt, 9.0);
  // Either side may lack a name, and the one that has it supplies it, whichever position it is in.
  // With both sides null the delta is still a valid object, only without a name or findings.
  EXPECT_EQ(diff_brivance_scores(RulesContext{}, &named, &unnamed).name, "p/old.java");
  EXPECT_EQ(diff_brivance_scores(RulesContext{}, &unnamed, &named).name, "p/old.java");
  EXPECT_EQ(diff_brivance_scores(RulesContext{}, nullptr, nullptr).name, std::nullopt);
  EXPECT_TRUE(diff_brivance_scores(RulesContext{}, nullptr, nullptr).findings.empty());
}

ChangeDetail detail(std::string change_type, std::string description = "d") {
  ChangeDetail d;
  d.change_type = std::move(change_type);
  d.description = std::move(description);
  return d;
}

DeltaFinding finding(std::string category, std::string change_type, std::vector<ChangeDetail> details) {
  DeltaFinding f;
  f.category = std::move(category);
  f.change_type = std::move(change_type);
  f.change_details = std::move(details);
  return f;
}

TEST(ScoreDiffCleanup, KeepsOnlyWhatChanged) {
  FileDelta d;
  d.name = "proj/src/a/b.js";
  // Four situations are mixed here: a changed rule with one unchanged detail, a wholly unchanged
  // rule, an unchanged rule with a changed detail, and a changed rule without details. Only the
  // first and the third survive. The last one goes although it is "introduced", because what keeps
  // a finding is a remaining detail, not its own change type.
  d.findings = {finding("Complex Method", "degraded", {detail("unchanged", "f"), detail("degraded", "g")}),
                finding("Large Method", "unchanged", {detail("unchanged")}),
                finding("Bumpy Road Ahead", "unchanged", {detail("improved", "h")}),
                finding("Large Embedded Code Block", "introduced", {})};
  d.new_score = 9.5;

  // This step filters findings and details but leaves the name whole. `cleanup_diff` applies the
  // same filter and also shortens the name, so the loop below can hold both results to the same
  // expectations.
  const FileDelta kept = remove_unchanged(d);
  EXPECT_EQ(kept.name, "proj/src/a/b.js");

  const auto cleaned = cleanup_diff(d);
  ASSERT_TRUE(cleaned.has_value());
  EXPECT_EQ(cleaned->name, "src/a/b.js");
  // The missing old score stays missing and the new one passes through untouched; the clean-up
  // does not fill in scores.
  EXPECT_FALSE(cleaned->old_score.has_value());
  EXPECT_EQ(cleaned->new_score, 9.5);
  for (const FileDelta* r : {&kept, &*cleaned}) {
    ASSERT_EQ(r->findings.size(), 2U);
    EXPECT_EQ(r->findings[0].category, "Complex Method");
    ASSERT_EQ(r->findings[0].change_details.size(), 1U);
    EXPECT_EQ(r->findings[0].change_details[0].description, "g");
    // A finding stays for a changed detail even when the rule as a whole is unchanged.
    EXPECT_EQ(r->findings[1].category, "Bumpy Road Ahead");
  }
}

TEST(ScoreDiffCleanup, NothingChangedGivesNothing) {
  FileDelta only_unchanged;
  only_unchanged.name = "p/a.js";
  only_unchanged.findings = {finding("Complex Method", "unchanged", {detail("unchanged"), detail("unchanged")})};
  EXPECT_FALSE(cleanup_diff(only_unchanged).has_value());
  // A default delta has no findings to begin with, and it ends the same way as one whose findings
  // were all filtered out.
  EXPECT_FALSE(cleanup_diff(FileDelta{}).has_value());
}

TEST(ScoreDiffCleanup, UnchangedDetailsAreMatchedExactly) {
  // Only the exact lower-case word "unchanged" is dropped. "Unchanged" and an empty change type
  // both count as changes, and the remaining details keep their order.
  const auto kept = remove_unchanged_change_details(
      {detail("Unchanged", "a"), detail("unchanged", "b"), detail("", "c"), detail("fixed", "d")});
  std::vector<std::string> descriptions;
  for (const auto& d : kept) descriptions.push_back(d.description);
  EXPECT_EQ(descriptions, (std::vector<std::string>{"a", "c", "d"}));
}

TEST(ScoreDiffCleanup, DeScopedNames) {
  // Everything up to and including the first slash is removed, so `proj/src/a/b.js` loses only
  // `proj/`. A name without a slash is returned as it is, and `proj/` leaves an empty string.
  for (const auto& [in, out] : std::vector<std::pair<std::string, std::string>>{
           {"proj/src/a.js", "src/a.js"}, {"a.js", "a.js"}, {"proj/src/a/b.js", "src/a/b.js"}, {"proj/", ""}}) {
    EXPECT_EQ(de_scope_name(in), out) << in;
  }
}

TEST(ScoreDiff, WhichFilesCanBeDiffed) {
  // A missing name does not rule a file out; only a name that is present can do so.
  EXPECT_TRUE(can_compute_delta(std::nullopt));
  EXPECT_TRUE(can_compute_delta("src/Router.java"));
  EXPECT_FALSE(can_compute_delta("notes.txt"));
  EXPECT_FALSE(can_compute_delta("Makefile"));
}

TEST(ScoreDiffJson, FieldsInOrderOptionalOnesLeftOutScoresNull) {
  ChangeDetail moved = detail("degraded", "parse increases in cyclomatic complexity from 12 to 15, threshold = 9");
  moved.value = 15;
  moved.value_before = 12;
  // The positional order is function, start line, end line, then the start and end lines of the
  // old version, as the expected text below spells out.
  moved.locations = {Location{"parse", 20, 60, 10, 40}};
  DeltaFinding f = finding("Complex Method", "degraded", {moved, detail("fixed", "gone")});
  f.old_pp = 0.5;
  f.new_pp = 2.0;
  f.threshold = 9;
  FileDelta d;
  d.findings = {f, finding("Large Embedded Code Block", "fixed", {})};
  d.findings[1].old_pp = 1.0;

  // Comparing the dumped text pins the order and the spelling of the keys. The name and the two
  // scores appear as null when empty, while optional fields of findings and details vanish, and so
  // does `change-details` for a finding that has none.
  EXPECT_EQ(to_json(d).dump(),
            R"({"name":null,"findings":[{"category":"Complex Method","change-type":"degraded","old-pp":0.5,)"
            R"("new-pp":2.0,"change-details":[{"change-type":"degraded","description":"parse increases in )"
            R"(cyclomatic complexity from 12 to 15, threshold = 9","value":15,"value-before":12,"locations":)"
            R"([{"function":"parse","start-line":20,"end-line":60,"start-line-before":10,"end-line-before":40}]},)"
            R"({"change-type":"fixed","description":"gone"}],"threshold":9},{"category":"Large Embedded Code )"
            R"(Block","change-type":"fixed","old-pp":1.0}],"old-score":null,"new-score":null})");
}


// Every field set, and every number kind a detail can hold: an integer, an exact fraction and
// a double that happens to be whole (which must not come back as the integer).
FileDelta every_field_delta() {
  ChangeDetail moved = detail("degraded", "parse degrades");
  moved.value = util::Rational(81, 20);
  moved.value_before = 12;
  // The second location leaves the function, the end line and the old start line empty while its
  // neighbours are set, so a field that slipped into another's place would show up after a round
  // trip.
  moved.locations = {Location{"parse", 20, 60, 10, 40}, Location{std::nullopt, 3, std::nullopt, std::nullopt, 7}};
  moved.new_pp = 0.25;
  moved.delta_pp = -0.125;
  ChangeDetail whole = detail("improved", "whole double");
  whole.value = 5.0;
  // A list that is present but empty must stay different from no list at all, which is what the
  // "gone" detail has.
  whole.locations = std::vector<Location>{};
  DeltaFinding f = finding("Complex Method", "degraded", {moved, whole, detail("fixed", "gone")});
  f.old_pp = 0.5;
  f.new_pp = 2.0;
  f.threshold = util::Rational(7, 2);
  FileDelta d;
  d.name = "proj/src/Ünïcode.java";
  d.findings = {f, finding("Large Embedded Code Block", "fixed", {})};
  d.old_score = 9.6875;
  d.new_score = 1.0;
  return d;
}

TEST(ScoreDiffValue, RoundTripKeepsEveryFieldAndNumberKind) {
  // Besides the hand-built delta, an entirely empty one and two real ones take the trip; the last
  // has no old side, so its old score is empty.
  for (const FileDelta& d : {every_field_delta(), FileDelta{},
                             score_and_diff_files(RulesContext{}, router(4), router(11)),
                             score_and_diff_files(RulesContext{}, std::nullopt, router(11))}) {
    const FileDelta back = file_delta_from_value(to_value(d));
    EXPECT_EQ(to_json(back).dump(), to_json(d).dump());
    EXPECT_EQ(to_value(back), to_value(d));
  }
  // The number kinds are checked one by one with `identical`, so that 81/20 has to return as a
  // fraction and not as a nearby double, and 12 as an integer.
  const FileDelta back = file_delta_from_value(to_value(every_field_delta()));
  const auto& details = back.findings[0].change_details;
  EXPECT_TRUE(details[0].value->identical(util::Rational(81, 20)));
  EXPECT_TRUE(details[0].value_before->identical(12));
  EXPECT_TRUE(details[1].value->identical(5.0));
  EXPECT_TRUE(details[1].locations.has_value());
  EXPECT_FALSE(details[2].locations.has_value());
  EXPECT_TRUE(back.findings[0].threshold->identical(util::Rational(7, 2)));
}

TEST(ScoreDiffValue, MalformedValuesAreRefused) {
  using util::Value;
  const Value good = to_value(every_field_delta());
  // Each call copies the items of the good value and replaces a single slot, so the rest stays
  // well-formed and a refusal is due to that slot alone.
  auto with_field = [&](std::size_t i, Value v) {
    std::vector<Value> items = good.items();
    items[i] = std::move(v);
    return Value::vector(std::move(items));
  };
  // The cases go from a value of the wrong shape to a single wrong slot. The types are strict: the
  // integer 9 is refused in slot 2, and the text "1.0" in slot 3 is not parsed as a number.
  for (const Value& bad : {Value(), Value("delta"), Value::vector({}), with_field(0, Value(3)),
                           with_field(1, Value::vector({Value("not a finding")})), with_field(2, Value(9)),
                           with_field(3, Value("1.0")), Value::vector({Value(), Value::vector({}), Value(), Value(), Value()})}) {
    EXPECT_THROW(file_delta_from_value(bad), std::invalid_argument) << util::to_edn(bad);
  }
}

}  // namespace
}  // namespace veltarion::delta
