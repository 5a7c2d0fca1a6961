/*
 * These tests drive the custom rule code from raw JSON to the weights and thresholds that apply to
 * one file. Most build a lookup in memory with lookup_of, while the RulesFileReading fixture
 * writes real files under a temporary directory so that reading, decoding and error handling run
 * too. Problems travel through a callback into Collected, which keeps them in arrival order, so
 * the tests can check both what was kept and what was reported. The later tests take a finished
 * lookup and check selection by repository, path and content filter, then the template and the
 * round trip through stored files.
 */
#include "hotspots_lumora/recommendations/brivance/user_configureable_rules.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "support/temp_dir.hpp"
#include "veltarion/util/json.hpp"

namespace hotspots_lumora::recommendations::brivance {
namespace {

using Json = veltarion::util::Json;
using vx_test::TempDir;
using veltarion::util::Number;

// Sink for problem reports. The callback from fn() captures this, so the object must stay alive
// and in place for as long as the callback may be called.
struct Collected {
  std::vector<ProblemReport> reports;
  ReportParseErrorFn fn() {
    return [this](const ProblemReport& r) { reports.push_back(r); };
  }
  // Copies only the description texts, in the order in which the reports came in, so that one
  // comparison checks wording, number and order together.
  std::vector<std::string> descriptions() const {
    std::vector<std::string> out;
    for (const auto& r : reports) out.push_back(r.description);
    return out;
  }
};

// The compiled rule sets of one repository whose rules file holds `rule_sets`.
RulesetLookup lookup_of(const std::string& repo_path, const Json& rule_sets, Collected* collected = nullptr) {
  // Takes the reports when the caller passes no sink, so tests that only want the compiled sets
  // need not declare one.
  Collected local;
  Collected& c = collected ? *collected : local;
  std::vector<Json> sets;
  // The tests write snake_case keys, while the compile step is fed kebab-case ones here, so the
  // keys are converted first.
  for (const auto& s : veltarion::util::to_kebab(rule_sets)) sets.push_back(s);
  return rule_sets_to_internal_format(c.fn(), {RepoReadResult{repo_path, sets}});
}

// The weight is a Json rather than a double so that strings, null, arrays and other wrong types
// can be passed in as well.
Json rule(std::string_view name, Json weight) { return Json{{"name", name}, {"weight", std::move(weight)}}; }

// Entries of `extra` are written last, so they can add keys such as content_filter or replace the
// two keys set here.
Json ruleset(std::string_view glob, Json rules, Json extra = Json::object()) {
  Json s{{"matching_content_path", glob}, {"rules", std::move(rules)}};
  for (const auto& [k, v] : extra.items()) s[k] = v;
  return s;
}

// Checks the predicate first and then the stored value, because a weight that is accepted as text
// must also come out as a number.
TEST(RulesFileWeights, ValidAndInvalidWeights) {
  struct Case {
    Json weight;
    bool valid;
  };
  // Both ends of the range count as valid, and text is accepted when it parses to a number in
  // range, even with spaces around it. The boolean true is not taken as 1, and the text NaN is
  // refused.
  const Case cases[] = {{0.0, true},          {1, true},           {1.0, true},    {Json("0.5"), true},
                        {Json(" 0.25 "), true}, {1.01, false},      {-0.1, false},  {Json("abc"), false},
                        {Json("NaN"), false}, {Json(), false},     {true, false},  {Json::array(), false},
                        {Json::object(), false}};
  for (const auto& c : cases) EXPECT_EQ(valid_weight(c.weight), c.valid) << c.weight.dump();
  // One weight is text and one an integer. They must be kept as the doubles 0.5 and 1.0, in file
  // order.
  const auto lookup = lookup_of("/r/shop", Json::array({ruleset("**/*", Json::array({rule("Complex Method", "0.5"),
                                                                                      rule("Large Method", 1)}))}));
  ASSERT_EQ(lookup.at("shop").front().rules.size(), 2u);
  EXPECT_EQ(lookup.at("shop").front().rules[0], (CustomRule{"Complex Method", 0.5}));
  EXPECT_EQ(lookup.at("shop").front().rules[1], (CustomRule{"Large Method", 1.0}));
}

TEST(RulesFileRepair, ReportsInOrderAndDropsNamesWhole) {
  Collected c;
  const auto lookup = lookup_of(
      "/r/shop",
      Json::array({
          ruleset("src/**", Json::array({rule("Complex Method", 2.0), rule("Foo", 0.5)})),
          ruleset("lib/**",
                  Json::array({rule("Large Method", 0.5), rule("Large Method", 3), Json("text"),
                               Json{{"weight", 0.5}}, rule("Complex method", 0.5), rule("Bumpy Road Ahead", 0.3)}),
                  Json{{"thresholds", Json::array({{{"name", "bogus"}, {"value", "x"}}})}}),
      }),
      &c);
  const std::vector<std::string> expected{
      "Unknown brivance rule specified for src/**. Rules: Foo",
      "Invalid brivance wieght specified for src/**. Rules with invalid weight: Complex Method",
      "Unknown brivance rule specified for lib/**. Rules: , Complex method",
      "Invalid brivance wieght specified for lib/**. Rules with invalid weight: , Large Method",
      "Unknown brivance issue threshold specified for lib/**. Threshold: bogus",
      "Invalid brivance issue threshold specified for lib/**. Invalid thresholds: bogus",
  };
  EXPECT_EQ(c.descriptions(), expected);
  EXPECT_EQ(c.reports[0].remedy, "Make sure all custom brivance rules match the names given in our template.");
  EXPECT_EQ(c.reports[1].remedy, "Make sure all custom brivance weights are floats between 0.0 and 1.0.");
  // The first rule set keeps nothing and is dropped; the second keeps its one valid rule.
  ASSERT_EQ(lookup.at("shop").size(), 1u);
  EXPECT_EQ(lookup.at("shop")[0].matching_content_path, "lib/**");
  EXPECT_EQ(lookup.at("shop")[0].rules, (std::vector<CustomRule>{{"Bumpy Road Ahead", 0.3}}));
}

// A set survives if it still has a rule or a threshold after repair. Sets are dropped here for two
// different reasons, one of them silent.
TEST(RulesFileRepair, ContentFiltersAndEmptyRuleSets) {
  Collected c;
  const Json thresholds_only{{"thresholds", Json::array({{{"name", "function_max_arguments"}, {"value", 6}}})}};
  const auto lookup = lookup_of("/r/shop",
                                Json::array({
                                    ruleset("a/**", Json::array({rule("Complex Method", 0.5)}), {{"content_filter", "test_code"}}),
                                    ruleset("b/**", Json::array({rule("Complex Method", 0.5)}), {{"content_filter", "TEST_CODE"}}),
                                    ruleset("c/**", Json::array({rule("Foo", 0.5)}), {{"content_filter", "app_code"}}),
                                    ruleset("d/**", Json::array({rule("Complex Method", 0.5)}), {{"content_filter", nullptr}}),
                                    ruleset("e/**", Json::array({rule("Complex Method", 9)}), thresholds_only),
                                    Json{{"rules", Json::array({rule("Large Method", 0.5)})}},
                                }),
                                &c);
  const auto& sets = lookup.at("shop");
  ASSERT_EQ(sets.size(), 4u);
  EXPECT_EQ(sets[0].content_filter, "test_code");
  EXPECT_EQ(sets[1].matching_content_path, "d/**");
  EXPECT_FALSE(sets[1].content_filter.has_value());
  EXPECT_TRUE(sets[2].rules.empty());
  ASSERT_EQ(sets[2].thresholds.size(), 1u);
  EXPECT_FALSE(sets[3].matching_content_path.has_value());
  EXPECT_FALSE(sets[3].compiled_matching_content_path("src/a.js"));  // no globs: matches nothing
  // Only the unknown rule of the app_code set and the invalid weight of e/** are reported.
  EXPECT_EQ(c.descriptions(), (std::vector<std::string>{
                                  "Unknown brivance rule specified for c/**. Rules: Foo",
                                  "Invalid brivance wieght specified for e/**. Rules with invalid weight: Complex Method"}));
}

// A glob that does not compile costs only its own set. The report must contain the glob text so
// that the user can find the entry.
TEST(RulesFileRepair, MalformedGlobDropsOnlyItsRuleSet) {
  Collected c;
  const auto lookup = lookup_of("/r/shop",
                                Json::array({ruleset("src/[", Json::array({rule("Complex Method", 0.5)})),
                                             ruleset("src/**", Json::array({rule("Large Method", 0.5)}))}),
                                &c);
  ASSERT_EQ(lookup.at("shop").size(), 1u);
  EXPECT_EQ(lookup.at("shop")[0].matching_content_path, "src/**");
  ASSERT_EQ(c.reports.size(), 1u);
  EXPECT_NE(c.reports[0].description.find("src/["), std::string::npos);
  // The part before the first slash selects the repository and the rest is matched against the
  // globs, so "shop/src/a.js" looks up shop and tests src/a.js.
  const auto custom = rules_for(RulesProject{}, &lookup, "shop/src/a.js");
  EXPECT_EQ(custom.brivance_weights, (WeightTable{{"Large Method", 0.5}}));
}

// The key is the last directory name, so two checkouts in different places can collide, and a
// trailing slash makes no difference.
TEST(RulesFileRepair, SameRepositoryNameLaterWinsUnlessEmpty) {
  Collected c;
  std::vector<Json> a{veltarion::util::to_kebab(ruleset("a/**", Json::array({rule("Complex Method", 0.5)})))};
  std::vector<Json> b{veltarion::util::to_kebab(ruleset("b/**", Json::array({rule("Complex Method", 0.4)})))};
  // Foo is not a known rule, so this set compiles to nothing. That must not displace the usable
  // rules found earlier under the same name.
  std::vector<Json> empty{veltarion::util::to_kebab(ruleset("x/**", Json::array({rule("Foo", 0.4)})))};
  auto lookup = rule_sets_to_internal_format(c.fn(), {{"/one/shop", a}, {"/two/shop/", b}});
  EXPECT_EQ(lookup.at("shop")[0].matching_content_path, "b/**");
  lookup = rule_sets_to_internal_format(c.fn(), {{"/one/shop", a}, {"/two/shop", empty}});
  EXPECT_EQ(lookup.at("shop")[0].matching_content_path, "a/**");
}

// GoogleTest builds a new fixture object for each test, so the directory and the collected reports
// start empty every time. Within one test they are shared, which matters for loops.
class RulesFileReading : public ::testing::Test {
 protected:
  TempDir dir;
  Collected c;
  // Passing nullopt creates the repository without a rules file. Calling it again with the same
  // name reuses the directory and writes the new content to the same path, which the looping tests
  // rely on.
  std::string repo(const std::string& name, const std::optional<std::string>& content) {
    const auto root = dir.path() / name;
    std::filesystem::create_directories(root);
    if (content) dir.write(name + "/.veltarion/brivance-rules.json", *content);
    return root.string();
  }
  // Gives the raw result of known_rule_sets: nullopt and an empty lookup mean different things and
  // are told apart by the callers.
  std::optional<RulesetLookup> read(std::vector<std::string> repos) {
    RulesProject p;
    p.repo_paths = std::move(repos);
    return known_rule_sets(c.fn(), p);
  }
};

// Holds only ASCII characters. The UTF-16 case below depends on that, since it widens the text
// byte by byte.
const std::string kValidFile =
    R"({"rule_sets": [{"matching_content_path": "**/*", "rules": [{"name": "Complex Method", "weight": 0.5}]}]})";

// A missing file is normal and gives an empty lookup, whereas a project that has switched custom
// rules off gets no lookup at all, even though a valid file is present. Neither case is reported.
TEST_F(RulesFileReading, MissingFileAndDisabledProject) {
  const auto found = read({repo("plain", std::nullopt)});
  ASSERT_TRUE(found.has_value());
  EXPECT_TRUE(found->empty());
  RulesProject disabled;
  disabled.repo_paths = {repo("shop", kValidFile)};
  disabled.disable_brivance_custom_rules = true;
  EXPECT_FALSE(known_rule_sets(c.fn(), disabled).has_value());
  EXPECT_TRUE(c.reports.empty());
}

TEST_F(RulesFileReading, UnreadableFilesReportAndOtherRepositoriesStillCount) {
  // Only the first text is broken JSON. The others parse but have the wrong shape at successively
  // deeper places: rule_sets as an object, a number as a set, a number for rules, and a number for
  // the path. All lead to the same description and remedy.
  const std::string cases[] = {
      "{not json",
      R"({"rule_sets": {"a": 1}})",
      R"({"rule_sets": [1]})",
      R"({"rule_sets": [{"matching_content_path": "**/*", "rules": 5}]})",
      R"({"rule_sets": [{"matching_content_path": 7, "rules": []}]})",
  };
  for (const auto& content : cases) {
    // The sink lives as long as the test, so without this the count of one report below would hold
    // only in the first round.
    c.reports.clear();
    const auto broken = repo("shop", content);
    const auto found = read({broken, repo("web", kValidFile)});
    ASSERT_TRUE(found.has_value());
    EXPECT_FALSE(found->contains("shop")) << content;
    EXPECT_TRUE(found->contains("web")) << content;
    ASSERT_EQ(c.reports.size(), 1u) << content;
    EXPECT_EQ(c.reports[0].description,
              "Failed to parse the brivance rule set at " + (std::filesystem::path(broken) / ".veltarion/brivance-rules.json").string());
    EXPECT_EQ(c.reports[0].remedy, "Verify that the brivance-rules.json file is valid JSON.");
  }
}

// Something exists at the path but cannot be read as a file. That must be reported like broken
// content, not passed over like a missing file.
TEST_F(RulesFileReading, DirectoryInPlaceOfTheFileIsReported) {
  const auto root = repo("shop", std::nullopt);
  std::filesystem::create_directories(std::filesystem::path(root) / ".veltarion/brivance-rules.json");
  const auto found = read({root});
  ASSERT_TRUE(found.has_value());
  EXPECT_TRUE(found->empty());
  ASSERT_EQ(c.reports.size(), 1u);
  EXPECT_EQ(c.reports[0].remedy, "Verify that the brivance-rules.json file is valid JSON.");
}

// Each encoding and each key style must give the same compiled rule, so editors and hand-written
// files may differ in both.
TEST_F(RulesFileReading, ByteOrderMarksAndKeyCase) {
  const std::string camel =
      R"({"ruleSets": [{"matchingContentPath": "**/*", "rules": [{"name": "Complex Method", "weight": 0.5}]}]})";
  const std::string kebab =
      R"({"rule-sets": [{"matching-content-path": "**/*", "rules": [{"name": "Complex Method", "weight": 0.5}]}]})";
  // Starts with the UTF-16 little-endian byte order mark. Each character then becomes its own byte
  // followed by a zero byte, so '{' turns into 7B 00.
  std::string utf16le = "\xFF\xFE";
  for (char ch : kValidFile) utf16le += std::string{ch, '\0'};
  const std::string contents[] = {kValidFile, "\xEF\xBB\xBF" + kValidFile, utf16le, camel, kebab};
  int i = 0;
  for (const auto& content : contents) {
    // A separate repository per content, r0 to r4, keeps the files apart and makes a failure
    // message point to the content that caused it.
    const std::string name = "r" + std::to_string(i++);
    const auto found = read({repo(name, content)});
    ASSERT_TRUE(found.has_value());
    ASSERT_TRUE(found->contains(name)) << name;
    const auto& s = found->at(name).front();
    EXPECT_EQ(s.rules, (std::vector<CustomRule>{{"Complex Method", 0.5}}));
    EXPECT_EQ(s.absolute_ruleset_path, (dir.path() / name / ".veltarion/brivance-rules.json").string());
  }
  EXPECT_TRUE(c.reports.empty());
}

// Valid JSON that has no rule sets is not an error, even when the top level is an array or null.
// Compare the object under rule_sets in the earlier test, which is reported.
TEST_F(RulesFileReading, TopLevelWithoutRuleSetsGivesNothing) {
  for (const std::string content : {"{}", "[]", "null", R"({"rule_sets": []})", R"({"rule_sets": null})"}) {
    const auto found = read({repo("shop", content)});
    ASSERT_TRUE(found.has_value());
    EXPECT_TRUE(found->empty()) << content;
  }
  EXPECT_TRUE(c.reports.empty());
}

TEST_F(RulesFileReading, CheckingTheRulesOfOneFile) {
  const auto root = repo("shop", R"({"rule_sets": [
      {"matching_content_path": "src/**", "rules": [{"name": "Foo", "weight": 0.5}, {"name": "Large Method", "weight": 0.2}]},
      {"matching_content_path": "**/*", "rules": [{"name": "Complex Method", "weight": 0.5}]}]})");
  const auto in_src = check_rules(root, "src/cart/total.js");
  ASSERT_EQ(in_src.problems.size(), 1u);
  EXPECT_EQ(in_src.problems[0].description, "Unknown brivance rule specified for src/**. Rules: Foo");
  EXPECT_EQ(in_src.rules.brivance_rule_matching_path, "src/**");
  EXPECT_EQ(in_src.rules.brivance_rule_json_path, (std::filesystem::path(root) / ".veltarion/brivance-rules.json").string());
  EXPECT_EQ(check_rules(root, "lib/a.js").rules.brivance_rule_matching_path, "**/*");
  EXPECT_FALSE(check_rules(repo("plain", std::nullopt), "a.js").rules.brivance_rule_matching_path.has_value());
}

// A failed lookup at the revision means that there are no rules there and stays silent, while text
// that was found but does not parse is reported. Both return nullopt.
TEST(RulesFileAtRevision, MissingInvalidAndValid) {
  Collected c;
  // Captures the text and the flag by value, because the returned function is used after this call
  // has ended.
  const auto show = [](std::string text, bool ok) {
    return [text, ok](const std::string&, const std::string&, const std::string& name) {
      EXPECT_EQ(name, ".veltarion/brivance-rules.json");
      return std::pair<bool, std::string>{ok, text};
    };
  };
  EXPECT_FALSE(known_rule_sets_at_rev(c.fn(), show("fatal: not found", false), "abc", "/r/shop").has_value());
  EXPECT_TRUE(c.reports.empty());
  EXPECT_FALSE(known_rule_sets_at_rev(c.fn(), show("{oops", true), "abc", "/r/shop").has_value());
  ASSERT_EQ(c.reports.size(), 1u);
  EXPECT_EQ(c.reports[0].description,
            "Failed to parse the brivance rule set at abc:.veltarion/brivance-rules.json in /r/shop");
  const auto found = known_rule_sets_at_rev(c.fn(), show(kValidFile, true), "abc", "/r/shop");
  ASSERT_TRUE(found.has_value());
  // The rules came out of a revision, not from a file on disk, so no path is recorded.
  EXPECT_FALSE(found->at("shop").front().absolute_ruleset_path.has_value());
}

// ---- selection

RulesetLookup web_shop() {
  auto lookup = lookup_of("/r/web-shop",
                          Json::array({
                              ruleset("src/**", Json::array({rule("Large Method", 0.0)}),
                                      {{"thresholds", Json::array({{{"name", "function_cyclomatic_complexity_warning"}, {"value", 20}}})}}),
                              ruleset("src/cart/**", Json::array({rule("Large Method", 0.7)})),
                              ruleset("**/*", Json::array({rule("Complex Method", 0.5)}), {{"content_filter", "test_code"}}),
                          }));
  auto standards = lookup_of("/r/standards", Json::array({ruleset("**/*", Json::array({rule("Complex Method", 0.5),
                                                                                        rule("Large Method", 0.0)}))}));
  // One lookup now holds both repositories under their own names.
  lookup.merge(standards);
  return lookup;
}

TEST(RuleSetSelection, FirstMatchInFileOrderAndContentFilters) {
  const auto lookup = web_shop();
  const RulesProject none;
  const auto app = rules_for(none, &lookup, "web-shop/src/cart/total.js");
  EXPECT_EQ(app.brivance_rule_matching_path, "src/**");
  EXPECT_EQ(app.brivance_weights, (WeightTable{{"Large Method", 0.0}}));
  // The name used in the rules file is mapped to an internal threshold key when the sets are
  // compiled.
  EXPECT_EQ(app.brivance_thresholds.at(Th::god_function_cc), Number(20));
  const auto test = rules_for(none, &lookup, "web-shop/src/cart/total.js", kContentFilterTestCode);
  EXPECT_EQ(test.brivance_rule_matching_path, "**/*");
  EXPECT_EQ(test.brivance_weights, (WeightTable{{"Complex Method", 0.5}}));
  EXPECT_TRUE(test.brivance_thresholds.empty());  // the application rules do not reach test code
  const auto both = rules_v2_for(none, &lookup, "web-shop/src/cart/total.js");
  EXPECT_EQ(both.app_code.brivance_weights, app.brivance_weights);
  EXPECT_EQ(both.test_code.brivance_weights, test.brivance_weights);
}

// No set here is marked for test code, so the test side takes over the application result,
// matching path included. In web_shop a marked set matches, and then nothing is taken over.
TEST(RuleSetSelection, TestCodeFallsBackToApplicationRules) {
  const auto lookup = lookup_of("/r/shop", Json::array({ruleset("src/**", Json::array({rule("Large Method", 0.2)}))}));
  const auto both = rules_v2_for(RulesProject{}, &lookup, "shop/src/a.js");
  EXPECT_EQ(both.test_code.brivance_weights, (WeightTable{{"Large Method", 0.2}}));
  EXPECT_EQ(both.test_code.brivance_rule_matching_path, "src/**");
}

TEST(RuleSetSelection, GlobalRepositoryRules) {
  const auto lookup = web_shop();
  RulesProject project;
  project.global_brivance_custom_rules = "standards";
  // The catch-all of web-shop covers lib/x.js as well, but it is filtered to test code and the
  // default selection passes over it.
  const auto own = rules_for(project, &lookup, "web-shop/lib/x.js");  // only the global set matches
  EXPECT_EQ(own.brivance_weights, (WeightTable{{"Complex Method", 0.5}, {"Large Method", 0.0}}));
  EXPECT_EQ(own.brivance_rule_matching_path, "**/*");
  // Both repositories match here. Complex Method comes from the global set and joins the weights,
  // while the reported path stays that of the repository's own set.
  const auto merged = rules_for(project, &lookup, "web-shop/src/cart/a.js");
  EXPECT_EQ(merged.brivance_weights, (WeightTable{{"Complex Method", 0.5}, {"Large Method", 0.0}}));
  EXPECT_EQ(merged.brivance_rule_matching_path, "src/**");
  // A repository with no entry in the lookup still gets the global rules.
  const auto elsewhere = rules_for(project, &lookup, "other/src/a.js");
  EXPECT_EQ(elsewhere.brivance_rule_matching_path, "**/*");
  EXPECT_EQ(elsewhere.brivance_rule_json_path, std::nullopt);  // built in memory: no file path
  project.global_brivance_custom_rules = "";
  EXPECT_FALSE(custom_rules_exist(rules_for(project, &lookup, "other/src/a.js")));
}

TEST(RuleSetSelection, NothingMatches) {
  const auto lookup = web_shop();
  // A null lookup must act like one without a match. The cast gives both list elements the same
  // pointer type, which the braced list needs.
  for (const auto* l : {&lookup, static_cast<const RulesetLookup*>(nullptr)}) {
    const auto r = rules_for(RulesProject{}, l, "total.js");  // no repository in the name
    EXPECT_TRUE(r.brivance_weights.empty());
    EXPECT_TRUE(r.brivance_thresholds.empty());
    EXPECT_FALSE(r.brivance_rule_json_path.has_value());
    EXPECT_FALSE(custom_rules_exist(r));
  }
}

// ---- template and stored rule sets

TEST(RulesTemplate, ShapeAndContent) {
  // Keys are compared as ordered lists, so the order in which the template presents them to the
  // user is checked too.
  const Json t = veltarion::util::parse_string(json_template());
  std::vector<std::string> keys;
  for (const auto& [k, v] : t.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"usage", "rule_sets"}));
  ASSERT_EQ(t["rule_sets"].size(), 1u);
  const Json& s = t["rule_sets"][0];
  keys.clear();
  for (const auto& [k, v] : s.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"thresholds", "thresholds_doc", "matching_content_path",
                                            "matching_content_path_doc", "rules"}));
  EXPECT_EQ(s["thresholds"].size(), 22u);
  // The dash is a placeholder. It must be passed over without a report, or the clean compile at
  // the end of this test would fail.
  for (const auto& th : s["thresholds"]) EXPECT_EQ(th["value"], "-");
  ASSERT_EQ(s["rules"].size(), 23u);
  EXPECT_EQ(s["rules"][0], (Json{{"name", "Brain Method"}, {"weight", 1.0}}));
  EXPECT_EQ(s["rules"][22]["name"], "String Heavy Function Arguments");
  for (const auto& r : s["rules"]) EXPECT_NE(r["name"], "Developer Congestion");
  EXPECT_NE(t["usage"].get<std::string>().find(".veltarion/brivance-rules.json Keep the rules"), std::string::npos);
  EXPECT_NE(t["usage"].get<std::string>().find("overview.Override"), std::string::npos);
  // The template is itself a valid rules file.
  std::vector<Json> sets{veltarion::util::to_kebab(s)};
  Collected c;
  const auto lookup = rule_sets_to_internal_format(c.fn(), {{"/r/shop", sets}});
  EXPECT_TRUE(c.reports.empty());
  EXPECT_EQ(lookup.at("shop")[0].rules.size(), 23u);
}

TEST(PersistedRules, RoundTripAndPresentation) {
  TempDir dir;
  // Stands in for the analysis directory by placing each requested name directly under the
  // temporary one.
  const AnalysisPathFn path_fn = [&](std::string_view name) { return (dir.path() / name).string(); };
  EXPECT_TRUE(read_from(path_fn).rules.empty());
  EXPECT_TRUE(read_human_presentable_from(path_fn).empty());
  delete_persisted_custom_rules(path_fn);  // nothing stored: no error

  // The second set has only a weight of 1.0, which matters for the presentation below.
  const auto lookup = lookup_of(
      "/r/shop", Json::array({ruleset("src/**", Json::array({rule("Bumpy Road Ahead", 0.0), rule("Low Cohesion", 0.5),
                                                             rule("Large Method", 1.0)}),
                                      {{"thresholds", Json::array({{{"name", "function_cyclomatic_complexity_warning"}, {"value", 20}}})},
                                       {"thresholds_doc", "mine"}}),
                              ruleset("lib/**", Json::array({rule("Complex Method", 1.0)}))}));
  persist_within(RulesProject{}, &lookup, path_fn);
  const Json stored = veltarion::util::read(dir.path() / "custom-brivance-rules.json");
  // Thresholds are stored under the internal name, not the one from the rules file. Keys that the
  // rules do not use, such as thresholds-doc, are kept.
  EXPECT_EQ(stored["shop"][0]["thresholds"][0], (Json{{"name", "god-function-cc"}, {"value", 20}}));
  EXPECT_EQ(stored["shop"][0]["thresholds-doc"], "mine");
  // The global setting goes to a file of its own, which is written with null when the project has
  // none.
  EXPECT_EQ(veltarion::util::read(dir.path() / "custom-brivance-global-config.json"),
            (Json{{"global-brivance-custom-rules", nullptr}}));

  const auto back = read_from(path_fn);
  EXPECT_FALSE(back.global_brivance_custom_rules.has_value());
  const auto& s = back.rules.at("shop");
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].thresholds, (std::vector<InternalThreshold>{{Th::god_function_cc, Number(20)}}));
  EXPECT_EQ(s[0].rules, lookup.at("shop")[0].rules);
  // A compiled glob cannot be stored as JSON, so reading has to build it again from the path.
  EXPECT_TRUE(s[0].compiled_matching_content_path("src/a.js"));

  const auto presented = read_human_presentable_from(path_fn);
  ASSERT_EQ(presented.size(), 1u);
  EXPECT_EQ(presented[0].repo, "shop");
  EXPECT_EQ(presented[0].content_path, "src/**");
  EXPECT_EQ(presented[0].overridden_rules, "Bumpy Road Ahead, Low Cohesion");

  RulesProject with_global;
  with_global.global_brivance_custom_rules = "standards";
  persist_within(with_global, &lookup, path_fn);
  EXPECT_EQ(read_from(path_fn).global_brivance_custom_rules, "standards");
  // Removes the rules file only; the file with the global setting stays.
  delete_persisted_custom_rules(path_fn);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "custom-brivance-rules.json"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "custom-brivance-global-config.json"));
}

}  // namespace
}  // namespace hotspots_lumora::recommendations::brivance
