// The new-code and goal detectors over the file results of a delta.
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hotspots_lumora/recommendations/code_properties_json.hpp"
#include "hotspots_lumora/recommendations/module_code_properties.hpp"
#include "support/temp_dir.hpp"
#include "veltarion/delta/detectors/goals.hpp"
#include "veltarion/delta/detectors/new_code.hpp"
#include "veltarion/delta/records.hpp"

namespace veltarion::delta::detectors {
namespace {

using Json = nlohmann::ordered_json;
using util::Value;

// Malformed JSON makes the parse throw, so a typo in a fixture ends the test with an error instead
// of passing as an empty value.
Value V(const char* json) { return util::from_json(Json::parse(json)); }
Value get(const Value& r, const char* key) { return records::get(r, key); }

// Keeps the order of the items, so comparing the result checks the order of the warnings as well
// as their wording.
std::vector<std::string> texts(const Value& items) {
  std::vector<std::string> out;
  for (const auto& item : items.items()) out.push_back(get(item, "presentation-text").as_string());
  return out;
}

TEST(NewCodeDetector, NewFilesBelowTheThreshold) {
  // The default level is 8.1 and the comparison is strict, so Edge at exactly 8.1 is not reported.
  // Renamed scores 3.0 but has an old name and does not count as new. Unscored is skipped, while
  // 0.0 is a real score and must not be taken for a missing one.
  const Value results = V(R"([
    {"name": "shop/src/Low.java", "score": 7.0},
    {"name": "shop/src/Edge.java", "score": 8.1},
    {"name": "shop/src/High.java", "score": 9.0},
    {"name": "shop/src/Renamed.java", "old-name": "shop/src/Old.java", "score": 3.0},
    {"name": "shop/src/Unscored.java"},
    {"name": "shop/src/Broken.java", "score": 0.0}])");
  const Value items = new_code::warnings(V("{}"), results);
  // The text shows the file name without its folders and the score with two decimals, 7.0 as 7.00;
  // the full path is kept apart under file-name.
  EXPECT_EQ(texts(items), (std::vector<std::string>{"Low.java has a low brivance score with 7.00.",
                                                    "Broken.java has a low brivance score with 0.00."}));
  EXPECT_EQ(get(items.items()[0], "file-name"), Value("shop/src/Low.java"));
  // The project's level replaces the default: 9.2 is above 8.1 and is reported only because 9.5 is
  // configured.
  EXPECT_EQ(texts(new_code::warnings(V(R"({"brivance-alert-level": 9.5})"), V(R"([{"name": "r/a.c", "score": 9.2}])"))),
            std::vector<std::string>{"a.c has a low brivance score with 9.20."});
  EXPECT_EQ(new_code::warnings(V("{}"), V("[]")), Value::list({}));
  // A level given as a string is rejected, not converted to a number.
  EXPECT_THROW(new_code::warnings(V(R"({"brivance-alert-level": "9"})"), results), std::invalid_argument);
}

TEST(NewCodeDetector, TheNewFilesSummary) {
  const DetectorContext context;
  // A delta with nothing but renamed files gives no summary at all, not one with two zero counts.
  EXPECT_FALSE(new_code::new_files_info(V("{}"), context, V(R"([{"name": "r/a.c", "old-name": "r/b.c", "score": 1.0}])")));
  // The file without a score is counted as above the threshold: 9.0, no score and exactly 8.1 make
  // the 3 in the summary, and no warnings.
  const auto info = new_code::new_files_info(V("{}"), context, V(R"([
    {"name": "r/high.c", "score": 9.0}, {"name": "r/none.c"}, {"name": "r/edge.c", "score": 8.1}])"));
  ASSERT_TRUE(info);
  EXPECT_EQ(get(*info, "summary"), Value("0 new file(s) below the threshold for new code (8.1).\n"
                                         "3 new file(s) where the brivance is above the threshold."));
  EXPECT_EQ(get(*info, "warnings"), Value::vector({}));
  // The level is printed as the project gave it, so the integer 9 reads "(9)" and not "(9.0)".
  const auto integer_level =
      new_code::new_files_info(V(R"({"brivance-alert-level": 9})"), context, V(R"([{"name": "r/a.c", "score": 9.5}])"));
  EXPECT_EQ(get(*integer_level, "summary"), Value("0 new file(s) below the threshold for new code (9).\n"
                                                  "1 new file(s) where the brivance is above the threshold."));
}

// A Java file whose `route` has the cyclomatic complexity 1 + branches.
std::string java_with_route_branches(int branches) {
  std::string text = "package shop;\n\nclass Router {\n  int route(int x) {\n    int r = 0;\n";
  // Each pass adds one `if` with its own constant, so 14 branches compare x with 0 to 13 and give
  // a complexity of 15.
  for (int i = 0; i < branches; ++i)
    text += "    if (x == " + std::to_string(i) + ") {\n      r += " + std::to_string(i + 1) + ";\n    }\n";
  return text + "    return r;\n  }\n}\n";
}

TEST(NewCodeDetector, ALowFileGetsItsReviewComments) {
  namespace hr = hotspots_lumora::recommendations;
  const auto rules = hr::brivance_interpretations::default_file_rules("shop/src/Router.java");
  const auto properties =
      hr::module_code_properties::of(nullptr, "shop/src/Router.java", java_with_route_branches(14), rules);
  // The score is set by hand to 6.5, below 8.1, and does not follow from the generated code. Only
  // the "new" side has code properties, since a new file has no earlier state to compare with.
  Json fr = {{"name", "shop/src/Router.java"}, {"score", 6.5},
             {"code-properties", {{"new", hr::code_properties_to_json(properties)}}}};
  const auto info = new_code::new_files_info(V("{}"), DetectorContext{}, util::from_json(Json::array({fr})));
  ASSERT_TRUE(info);
  EXPECT_EQ(get(*info, "summary"), Value("1 new file(s) below the threshold for new code (8.1).\n"
                                         "0 new file(s) where the brivance is above the threshold."));
  // Stops the test here if the count is wrong, because the next step indexes the first warning.
  ASSERT_EQ(get(*info, "warnings").items().size(), 1U);
  const Value warning = get(*info, "warnings").items()[0];
  EXPECT_EQ(get(warning, "name"), Value("shop/src/Router.java"));
  const Value review = get(warning, "review");
  bool complex_method = false;
  // The loop remembers whether any finding is a Complex Method, so the test depends neither on its
  // position nor on which other findings the rules give.
  for (const auto& item : review.items()) {
    complex_method = complex_method || get(item, "title") == Value("Complex Method");
    EXPECT_EQ(get(item, "short-description").kind(), Value::Kind::string) << util::to_edn(item);
    // `field` returns a null pointer for an absent key, so this checks that the keys are gone and
    // not merely nil.
    for (const char* dropped : {"category", "brivance-impact", "function-groups"})
      EXPECT_EQ(records::field(item, dropped), nullptr) << dropped;
  }
  EXPECT_TRUE(complex_method) << util::to_edn(review);
}

// The entity is relative to the repository. The last folder of repo-path becomes its prefix, so
// "src/a.c" here stands for "shop/src/a.c" in the file results.
Json note(const std::string& category, const std::string& entity) {
  return Json{{"note-score",
               {{"note", {{"repo-path", "/home/u/repos/shop"}, {"new-entity", entity}, {"category", category}}},
                {"scores", Json::object()}}}};
}

struct Analysis {
  vx_test::TempDir dir;
  DetectorContext context;
  // A null value writes no notes file, which is how a test gets an analysis without notes; an
  // empty array would still write one.
  explicit Analysis(const Json& notes) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a detector can read it.
    if (!notes.is_null()) std::ofstream(dir.path() / "risks-for-notes.json") << notes.dump();
    const auto root = dir.path();
    // The path is captured by value, so the callback does not refer back to this object. The
    // folder itself still belongs to `dir`, so the Analysis must outlive the calls that use its
    // context.
    context.analysis_path_fn = [root](std::string_view name) { return root / std::string(name); };
  }
};

TEST(GoalDetector, NotedFilesThatFellBelowTheAlertLevel) {
  const Analysis analysis(Json::array({note("refactor", "src/a.c"), note("supervise", "src/b.c"),
                                       note("critical-code", "src/c.c"), note("refactor", "src/gone.c")}));
  // b.c and a.c have a goal and a lower score than before. c.c is unchanged at 10.0, new.c has no
  // old score and unnoted.c has no note, so those three give nothing. Without a configured level
  // even the fall from 10.0 to 9.9 counts.
  const Value results = V(R"([
    {"name": "shop/src/b.c", "score": 9.9, "old-score": 10.0},
    {"name": "shop/src/a.c", "score": 8.5, "old-score": 9.0},
    {"name": "shop/src/c.c", "score": 10.0, "old-score": 10.0},
    {"name": "shop/src/new.c", "score": 5.0},
    {"name": "shop/src/unnoted.c", "score": 5.0, "old-score": 9.0}])");
  EXPECT_EQ(texts(goals::warnings(V("{}"), analysis.context, results)),
            (std::vector<std::string>{"Hotspots marked supervise, shop/src/b.c, degrades from a Brivance of 10.0 -> 9.9",
                                      "Hotspots marked refactor, shop/src/a.c, degrades from a Brivance of 9.0 -> 8.5"}));
  // With the level at 8, neither 9.9 nor 8.5 is low enough to warn about.
  const Value level8 = V(R"({"brivance-alert-level": 8})");
  EXPECT_EQ(goals::warnings(level8, analysis.context, results), Value::list({}));
  // The level itself is still acceptable: a.c falls from 8.2 to 7.9 and is reported, while b.c
  // falls from 9 to exactly 8 and is not.
  EXPECT_EQ(texts(goals::warnings(level8, analysis.context,
                                  V(R"([{"name": "shop/src/a.c", "score": 7.9, "old-score": 8.2},
                                        {"name": "shop/src/b.c", "score": 8, "old-score": 9}])"))),
            std::vector<std::string>{"Hotspots marked refactor, shop/src/a.c, degrades from a Brivance of 8.2 -> 7.9"});

  // The set comes from the notes alone, so gone.c is in it although no file result mentions it.
  // The category is matched with its case, as the next check shows.
  EXPECT_EQ(goals::noted_files(analysis.context, "refactor"), (std::set<std::string>{"shop/src/a.c", "shop/src/gone.c"}));
  EXPECT_EQ(goals::noted_files(analysis.context, "Refactor"), std::set<std::string>{});
}

TEST(GoalDetector, WithoutNotesNothingHasAGoal) {
  const Analysis none(nullptr);
  // A fall from 9.0 to 1.0 gives no warning without a notes file; a missing file reads as no
  // notes, not as an error.
  EXPECT_EQ(goals::warnings(V("{}"), none.context, V(R"([{"name": "shop/a.c", "score": 1.0, "old-score": 9.0}])")),
            Value::list({}));
  EXPECT_TRUE(goals::noted_files(none.context, "refactor").empty());
  const Analysis broken(nullptr);
  // Written after construction into the same folder. Unlike a missing file, one that cannot be
  // parsed throws.
  std::ofstream(broken.dir.path() / "risks-for-notes.json") << "{not json";
  EXPECT_ANY_THROW(goals::noted_files(broken.context, "refactor"));
  // A context without a path function cannot locate the notes and is refused, which is a different
  // case from a missing file.
  EXPECT_THROW(goals::noted_files(DetectorContext{}, "refactor"), std::invalid_argument);
}

}  // namespace
}  // namespace veltarion::delta::detectors
