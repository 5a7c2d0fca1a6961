// The gates enabled per file: the project's preset, or the repository's custom quality-gates
// file read from git at the head of the analysed branch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/log_capture.hpp"
#include "support/run_binary.hpp"
#include "support/temp_dir.hpp"
#include "veltarion/delta/detectors/quality_gates.hpp"
#include "veltarion/delta/records.hpp"

namespace veltarion::delta::detectors::quality_gates {
namespace {

using Json = nlohmann::ordered_json;
using Names = std::vector<std::string>;

Value V(const char* json) { return util::from_json(Json::parse(json)); }

// Walks kGateNames and not the map, so the result has the order of that table whatever the order
// of the map's entries. A gate counts only if its value is exactly true; an absent one is off.
Names on(const Value& gates) {
  Names out;
  for (const auto& [id, title] : kGateNames)
    if (const Value* v = gates.get(Value(id)); v && *v == Value(true)) out.emplace_back(id);
  return out;
}

// The names have to stand in the order of kGateNames, because `on` returns them so and vectors
// compare position by position.
const Names kAll{"hotspot-decline",   "new-brivance",    "critical-health-rules",           "advisory-health-rules",
                 "refactoring-goals", "supervise-goals", "tag-codeowners-for-critical-code"};
const Names kMinimal{"hotspot-decline", "new-brivance", "critical-health-rules"};

// Builds the enabled gates as a scope carries them: the gates of the named profile plus the name
// itself under qg-preset.
Value preset(const char* name) {
  std::vector<std::pair<Value, Value>> entries = profile(Value(name), Value::map({})).entries();
  entries.emplace_back(Value("qg-preset"), Value(name));
  return Value::map(std::move(entries));
}

// Rules as the file's reader gives them: keys in kebab-case, as keywords.
Value rules(const char* json) { return V(json); }

// Paths are relative to the repository, without its folder name, and each has the set of its
// commit authors. Custom rules match their path patterns against this form.
const FileAuthors kFiles{{"src/main/App.java", {"ann"}}, {"docs/readme.md", {"bo"}}, {"lib/x.c", {"cy"}}};

TEST(GateConfiguration, APresetGivesEveryFileItsGates) {
  const Value failed_pr = V(R"({"pr-authors": {"error": "e", "message": "m"}})");
  // A named preset needs neither rules nor authors: the rule list is empty and pr-authors holds an
  // error record, yet all three files get their gates.
  const auto gates = file_gates_config(failed_pr, DetectorContext{}, rules(R"({"rule-sets": []})"), preset("minimal"), kFiles);
  ASSERT_EQ(gates.size(), 3U);
  for (const auto& [file, g] : gates) {
    EXPECT_EQ(on(g), kMinimal) << file;
    // The preset's name is not a gate and must not be carried over into the gates of a file.
    EXPECT_EQ(g.get(Value("qg-preset")), nullptr);
  }
}

TEST(GateConfiguration, CustomRulesByPathAndTeamFirstMatchWins) {
  // "bo" is left out on purpose, so docs/readme.md belongs to no team and only a path can match
  // it.
  const Value scope = V(R"({"author->team": {"ann": "Team 1", "cy": "Team 2"}})");
  // App.java matches both rules and takes the first, bare_minimum; readme.md matches only the
  // second. With the rules swapped, the wide pattern would decide for App.java too.
  const auto by_path = file_gates_config(scope, DetectorContext{}, rules(R"({"rule-sets": [
      {"matching-content-path": "src/**/*.java", "quality-gates": "bare_minimum"},
      {"matching-content-path": "**/*", "quality-gates": "pay_down_tech_debt"}]})"),
                                         preset("custom-file"), kFiles);
  EXPECT_EQ(on(by_path.at("src/main/App.java")), kMinimal);
  EXPECT_EQ(on(by_path.at("docs/readme.md")), kAll);

  // A rule matches by team or by path. App.java is matched through ann's Team 1, although that
  // rule has no path. readme.md stops at the third rule, so the catch-all after it no longer
  // applies.
  const auto by_team = file_gates_config(scope, DetectorContext{}, rules(R"({"rule-sets": [
      {"matching-team": "Team 1", "quality-gates": "pay_down_tech_debt"},
      {"matching-team": "Team 9", "matching-content-path": "lib/*.c", "quality-gates": {"hotspot-decline": true}},
      {"matching-content-path": "docs/*"},
      {"matching-content-path": "**/*", "quality-gates": "pay_down_tech_debt"}]})"),
                                         preset("custom-file"), kFiles);
  EXPECT_EQ(on(by_team.at("src/main/App.java")), kAll);
  EXPECT_EQ(on(by_team.at("lib/x.c")), Names{"hotspot-decline"});  // the path matches though the team does not
  EXPECT_EQ(on(by_team.at("docs/readme.md")), Names{});            // matched by a rule without gates
}

TEST(GateConfiguration, WhoseAuthorsCount) {
  // Commit authors are switched off and PR authors are not switched on, so nobody is left for the
  // team rule to match, although both ann and pat are in Team 1.
  const Value team_rule = rules(R"({"options": {"use-commit-authors": false},
                                   "rule-sets": [{"matching-team": "Team 1", "quality-gates": "pay_down_tech_debt"}]})");
  const Value scope = V(R"({"author->team": {"ann": "Team 1", "pat": "Team 1"}, "pr-authors": ["pat"]})");
  // `at` throws for an unknown key, so this also shows that a file no rule matches keeps an entry,
  // with its gates off.
  EXPECT_EQ(on(file_gates_config(scope, DetectorContext{}, team_rule, preset("custom-file"), kFiles).at("src/main/App.java")),
            Names{});
  const Value with_pr = rules(R"({"options": {"use-commit-authors": false, "use-pr-authors": true},
                                 "rule-sets": [{"matching-team": "Team 1", "quality-gates": "pay_down_tech_debt"}]})");
  const auto gates = file_gates_config(scope, DetectorContext{}, with_pr, preset("custom-file"), kFiles);
  // PR authors count for the whole change: pat committed none of these files, yet pat's team
  // matches all three.
  for (const auto& [file, g] : gates) EXPECT_EQ(on(g), kAll) << file;

  const Value failed = V(R"({"author->team": {}, "pr-authors": {"error": "timeout", "message": "m"}})");
  // JSON has no keywords, so the error type is added to the parsed record afterwards.
  const Value failed_scope = records::assoc(
      failed, "pr-authors",
      records::assoc(records::get(failed, "pr-authors"), "error-type", Value::keyword("pr-author-request-failed")));
  try {
    file_gates_config(failed_scope, DetectorContext{}, with_pr, preset("custom-file"), kFiles);
    // Reached only if the call did not throw. The try block is written out, and not left to
    // EXPECT_THROW, because the exception's text and failure record are checked too.
    ADD_FAILURE();
  } catch (const PrAuthorsRequestFailed& e) {
    EXPECT_STREQ(e.what(), "Cannot trigger delta analysis on PR authors because PR authors request failed");
    EXPECT_EQ(records::get(e.failure(), "error"), Value("timeout"));
  }
  // The failed request matters only to rules that use PR authors; the same scope passes with rules
  // that leave them off.
  EXPECT_NO_THROW(file_gates_config(failed_scope, DetectorContext{}, team_rule, preset("custom-file"), kFiles));
  // Without rules every file has the (all-off) gates of the preset, and keeps its entry.
  const auto none = file_gates_config(V("{\"author->team\": {}}"), DetectorContext{}, std::nullopt, preset("custom-file"), kFiles);
  EXPECT_EQ(none.size(), 3U);
  for (const auto& [file, g] : none) EXPECT_EQ(on(g), Names{}) << file;
}

TEST(GateConfiguration, FilesAndTheirCommitAuthors) {
  // The first folder, the repository's name, is cut off: "shop/src/a.c" becomes "src/a.c". Rows
  // for the same file are merged into one set of authors.
  const auto authors = file_authors_map(V(R"([{"entity": "shop/src/a.c", "author": "ann"},
                                              {"entity": "shop/src/a.c", "author": "bo"},
                                              {"entity": "shop/b.c", "author": "ann"}])"));
  EXPECT_EQ(authors, (FileAuthors{{"src/a.c", {"ann", "bo"}}, {"b.c", {"ann"}}}));
}

// A repository with the custom quality-gates file committed.
struct Repo {
  vx_test::TempDir dir;
  std::string run(const std::vector<std::string>& args) const {
    vx_test::RunOptions o;
    o.cwd = dir.path().string();
    // The identity is given on the command line, so commits work on a machine without a git user
    // configured.
    std::vector<std::string> all{"git", "-c", "user.name=t", "-c", "user.email=t@example.com"};
    all.insert(all.end(), args.begin(), args.end());
    const auto r = vx_test::run_program("/usr/bin/env", all, o);
    // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
    // function that returns a string.
    EXPECT_EQ(r.exit_code, 0) << r.err;
    return r.out;
  }
  std::string commit(const std::string& content) {
    // Only the first commit creates the repository; later ones build on it, so one Repo can hold
    // several versions of the file.
    if (!std::filesystem::exists(dir.path() / ".git")) run({"init", "-q"});
    dir.write(".veltarion/custom-quality-gates.json", content);
    run({"add", "-A"});
    // Git refuses a commit without changes, so successive calls must pass different content.
    run({"commit", "-q", "-m", "gates"});
    // Keeps the 40 hex digits of the commit id and drops the newline that git prints after them.
    return run({"rev-parse", "HEAD"}).substr(0, 40);
  }
};

TEST(CustomRules, ReadFromTheHeadOfTheBranch) {
  Repo repo;
  // The file uses snake_case keys and the reader returns kebab-case ones, so matching_content_path
  // is looked up below as matching-content-path. The unknown key "usage" must not come through.
  const std::string head = repo.commit(R"({"usage": "ignored", "rule_sets": [{"matching_content_path": "**/*",
      "quality_gates": {"hotspot_decline": true}, "quality_gates_doc": "x"}], "options": {"use_pr_authors": true}})");
  std::vector<errors::reporting_policy::Details> reports;
  const auto report = [&](const errors::reporting_policy::Details& d) { reports.push_back(d); };
  const auto read = read_custom_rules(report, repo.dir.path().string(), "git", head);
  ASSERT_TRUE(read);
  EXPECT_EQ(records::field(*read, "usage"), nullptr);
  const Value rule = records::items_of(*read, "rule-sets").at(0);
  EXPECT_EQ(records::get(rule, "matching-content-path"), Value("**/*"));
  // The rule's gates are converted first, since `on` looks up gate ids in a gate map and not in
  // the rule as it was read.
  EXPECT_EQ(on(json_gate_val(records::get(rule, "quality-gates"), Value())), Names{"hotspot-decline"});
  EXPECT_EQ(records::get(records::get(*read, "options"), "use-pr-authors"), Value(true));
  EXPECT_TRUE(reports.empty());
}

TEST(CustomRules, MissingBrokenOrUntrustedFilesReadNoRules) {
  Repo repo;
  // Only the id of this commit is needed, to cut a short one from it further down.
  const std::string head = repo.commit("{}");
  std::vector<errors::reporting_policy::Details> reports;
  const auto report = [&](const errors::reporting_policy::Details& d) { reports.push_back(d); };
  repo.run({"rm", "-q", ".veltarion/custom-quality-gates.json"});
  repo.run({"commit", "-q", "-m", "gone"});
  const std::string without = repo.run({"rev-parse", "HEAD"}).substr(0, 40);
  // A commit without the file is an ordinary case: no rules and no report.
  EXPECT_FALSE(read_custom_rules(report, repo.dir.path().string(), "git", without));
  EXPECT_TRUE(reports.empty());
  {
    vx_test::LogCapture log(spdlog::level::warn);
    // Only a full commit id is accepted. No id, a symbolic name, text that git would take for an
    // option and a five-digit short id all give no rules, and none of them reaches the report
    // callback.
    for (const std::optional<std::string>& bad : {std::optional<std::string>(), std::optional<std::string>("HEAD"),
                                                  std::optional<std::string>("--output=x"),
                                                  std::optional<std::string>(head.substr(0, 5))})
      EXPECT_FALSE(read_custom_rules(report, repo.dir.path().string(), "git", bad));
    EXPECT_TRUE(reports.empty());
  }
  // Text that is not JSON and valid JSON of the wrong shape are handled alike. The shapes are a
  // bare number, a rule that is no map, rule sets that are no list, a team that is a number and
  // options that are a list.
  for (const char* content : {"{not json", "3", R"({"rule_sets": [1]})", R"({"rule_sets": {"a": 1}})",
                              R"({"rule_sets": [{"matching_team": 7}]})", R"({"options": []})"}) {
    SCOPED_TRACE(content);
    // The callback appends to one shared vector, so it is emptied for each content; otherwise the
    // count of one would fail from the second round on.
    reports.clear();
    const std::string rev = repo.commit(content);
    EXPECT_FALSE(read_custom_rules(report, repo.dir.path().string(), "git", rev));
    // Stops before `reports[0]` is read if nothing was reported.
    ASSERT_EQ(reports.size(), 1U);
    EXPECT_EQ(reports[0].description, "Failed to parse the quality gate rule set at " + rev +
                                          ":.veltarion/custom-quality-gates.json in " + repo.dir.path().string());
    EXPECT_EQ(reports[0].remedy, "Verify that the custom-quality-gates.json file is valid JSON.");
  }
  reports.clear();
  // A list at the top level is accepted without a report, unlike the bare number above.
  EXPECT_TRUE(read_custom_rules(report, repo.dir.path().string(), "git", repo.commit("[1, 2]")));
  EXPECT_TRUE(reports.empty());
}

}  // namespace
}  // namespace veltarion::delta::detectors::quality_gates
