// Gate evaluation over a delta: failed gates on change details and file results, the owners
// of critical code and the delta-wide gate state.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/run_binary.hpp"
#include "support/temp_dir.hpp"
#include "veltarion/code_ownership/ownership.hpp"
#include "veltarion/delta/detectors/quality_gates.hpp"
#include "veltarion/delta/records.hpp"

namespace veltarion::delta::detectors::quality_gates {
namespace {

using Json = nlohmann::ordered_json;
using Names = std::vector<std::string>;

// Takes a std::string, unlike a plain literal helper, because many records here are joined from
// pieces.
Value V(const std::string& json) { return util::from_json(Json::parse(json)); }
Value get(const Value& r, const char* key) { return records::get(r, key); }

// A record without qg-fail gives an empty list, the same as one with an empty qg-fail. Tests that
// need the difference ask `records::field` for the key.
Names failed(const Value& record) {
  Names out;
  for (const auto& id : records::items_of(record, "qg-fail")) out.push_back(id.as_string());
  return out;
}

// The qg-fail of each change detail of each finding, in order.
std::vector<Names> detail_fails(const Value& file_result) {
  // The findings are flattened, so the n-th entry is the n-th detail counted over the whole file;
  // a detail without failures still adds an empty entry and keeps the positions aligned.
  std::vector<Names> out;
  for (const auto& f : records::items_of(file_result, "review"))
    for (const auto& d : records::items_of(f, "change-details")) out.push_back(failed(d));
  return out;
}

// The last folder of repo_path becomes the prefix of the entity, so "/r/shop" and "src/a.c" match
// the result named "shop/src/a.c".
Json note(const std::string& repo_path, const std::string& category, const std::string& entity) {
  return Json{{"note-score",
               {{"note", {{"repo-path", repo_path}, {"new-entity", entity}, {"category", category}}},
                {"scores", Json::object()}}}};
}

// An analysis's result folder with its goal notes.
struct Analysis {
  vx_test::TempDir dir;
  DetectorContext context;
  // The default writes an empty array, so the notes file exists but holds no goals.
  explicit Analysis(const Json& notes = Json::array()) {
    std::ofstream(dir.path() / "risks-for-notes.json") << notes.dump();
    const auto root = dir.path();
    // Holds a copy of the path, not a reference to this object; the folder must still exist when
    // the callback's result is opened.
    context.analysis_path_fn = [root](std::string_view name) { return root / std::string(name); };
  }
};

// The finding and its single detail get separate change types, so that tests can let them
// disagree. The text is inserted without escaping, so a category must not contain quotes or
// backslashes.
std::string finding(const std::string& category, const std::string& finding_change, const std::string& detail_change) {
  return R"({"category": ")" + category + R"(", "change-type": ")" + finding_change +
         R"(", "change-details": [{"change-type": ")" + detail_change + R"(", "description": "d"}]})";
}

TEST(GateEvaluation, PerDetailGatesInTheirOrder) {
  const Analysis analysis(Json::array({note("/r/shop", "supervise", "src/a.c")}));
  // a.c has what each of the expected gates needs: a supervise note, a fall from 9.0 to 7.0 and
  // the hotspot mark. b.c has the same scores but neither note nor mark.
  const Value results = V(R"([{"name": "shop/src/a.c", "score": 7.0, "old-score": 9.0, "hotspot?": true, "review": [)" +
                          finding("Brain Method", "degraded", "degraded") + "," +
                          finding("Complex Method", "introduced", "introduced") + "," +
                          finding("Brain Method", "improved", "degraded") + "," +
                          finding("Brain Method", "degraded", "improved") + R"(]},
    {"name": "shop/src/b.c", "score": 7.0, "old-score": 9.0, "review": [)" +
                          finding("Complex Method", "degraded", "degraded") + R"(]}])");
  const Value marked = quality_gates(V("{}"), analysis.context, results);
  ASSERT_EQ(marked.items().size(), 2U);
  // The ids come in the order of the gates, not of severity. Complex Method lacks only the
  // critical gate. In the last two findings, either the finding or its detail has improved, and
  // one of the two is enough for no gate to fail.
  EXPECT_EQ(detail_fails(marked.items()[0]),
            (std::vector<Names>{{"supervise-goals", "advisory-health-rules", "critical-health-rules", "hotspot-decline"},
                                {"supervise-goals", "advisory-health-rules", "hotspot-decline"},
                                {},   // a notice
                                {}})); // an improvement
  EXPECT_EQ(detail_fails(marked.items()[1]), (std::vector<Names>{{"advisory-health-rules"}}));
  // These gates mark the change details, so the file record itself gets no qg-fail key, not even
  // an empty one.
  EXPECT_EQ(records::field(marked.items()[1], "qg-fail"), nullptr);
}

TEST(GateEvaluation, OnlyFiveRulesAreCriticalForTheGate) {
  const Analysis analysis;
  // The last name differs from a critical rule only in case and must not count as critical, so
  // names are compared exactly.
  for (const char* rule : {"Brain Class", "Brain Method", "Bumpy Road Ahead", "Deep, Nested Complexity", "Low Cohesion",
                           "Complex Method", "Code Duplication", "Complex Conditional", "brain method"}) {
    SCOPED_TRACE(rule);
    const Value results = V(R"([{"name": "shop/a.c", "score": 7.0, "old-score": 9.0, "review": [)" +
                            finding(rule, "degraded", "degraded") + "]}]");
    // Exclusions decide what is expected: a rule added to the loop counts as critical unless it is
    // named here as well.
    const bool critical = std::string(rule) != "Complex Method" && std::string(rule) != "Code Duplication" &&
                          std::string(rule) != "Complex Conditional" && std::string(rule) != "brain method";
    const Names expected = critical ? Names{"advisory-health-rules", "critical-health-rules"} : Names{"advisory-health-rules"};
    EXPECT_EQ(detail_fails(quality_gates(V("{}"), analysis.context, results).items()[0]), std::vector<Names>{expected});
  }
}

TEST(GateEvaluation, NewCodeFailsOnlyWithRenameDetection) {
  const Analysis analysis;
  // No old score makes the file a new one, and 7.0 is below the default level of 8.1.
  const Value results = V(R"([{"name": "shop/new.c", "score": 7.0, "review": [)" +
                          finding("Large Method", "introduced", "introduced") + R"(]}])");
  const Value on = V(R"({"enable-rename-detection-in-delta-analysis": true})");
  EXPECT_EQ(detail_fails(quality_gates(on, analysis.context, results).items()[0]),
            (std::vector<Names>{{"advisory-health-rules", "new-brivance"}}));
  // The level applies to this gate too: 7.0 is above 6, so only the advisory gate still fails.
  EXPECT_EQ(detail_fails(quality_gates(V(R"({"enable-rename-detection-in-delta-analysis": true,
                                             "brivance-alert-level": 6})"),
                                       analysis.context, results)
                             .items()[0]),
            (std::vector<Names>{{"advisory-health-rules"}}));
  // Same file and same score, but without rename detection new-brivance does not fail.
  EXPECT_EQ(detail_fails(quality_gates(V("{}"), analysis.context, results).items()[0]),
            (std::vector<Names>{{"advisory-health-rules"}}));
}

TEST(GateEvaluation, RefactoringGoalsAtFileLevel) {
  const Analysis analysis(Json::array({note("/r/shop", "refactor", "a.c")}));
  struct Case {
    const char* scores;
    bool fails;
  };
  // A file with a refactoring goal passes if its score rose or is 10. So 9.0 to 9.5 passes and 10
  // to 10 passes, while 9.99 to 9.99 fails. With either score missing no rise can be shown, and
  // the gate fails.
  for (const Case& c : std::vector<Case>{{R"("score": 10.0, "old-score": 9.0)", false},
                                         {R"("score": 10, "old-score": 10)", false},
                                         {R"("score": 9.99, "old-score": 9.99)", true},
                                         {R"("score": 9.5, "old-score": 9.0)", false},
                                         {R"("score": 9.5)", true},
                                         {R"("old-score": 9.5)", true}}) {
    SCOPED_TRACE(c.scores);
    const Value marked = quality_gates(V("{}"), analysis.context, V(std::string(R"([{"name": "shop/a.c", )") + c.scores + "}]"));
    // This gate is recorded on the file itself and needs no findings: the records here have no
    // review at all.
    EXPECT_EQ(failed(marked.items()[0]), c.fails ? Names{"refactoring-goals"} : Names{});
  }
}

TEST(GateEvaluation, MarkingAppendsToWhatIsThere) {
  const Value record = V(R"({"qg-fail": ["hotspot-decline"]})");
  // The first gate fails again although it is already listed, so duplicates are kept. The last
  // passes its test only on the record as it came, with one entry; had the new marks been visible,
  // it would have seen two and not been added.
  const std::vector<std::pair<std::string, GatePred>> gates{
      {"hotspot-decline", [](const Value& r) { return records::field(r, "qg-fail") != nullptr; }},
      {"new-brivance", [](const Value&) { return false; }},
      {"supervise-goals", [](const Value& r) { return failed(r).size() == 1; }}};  // sees the record as it came
  EXPECT_EQ(failed(mark_failed_gates(record, gates)), (Names{"hotspot-decline", "hotspot-decline", "supervise-goals"}));
  // When no gate fails the record comes back equal, without an empty qg-fail.
  const Value none = V("{}");
  EXPECT_EQ(mark_failed_gates(none, {{"x", [](const Value&) { return false; }}}), none);
}

TEST(GateEvaluation, TheDeltaWideState) {
  const Analysis analysis;
  code_ownership::ownership::Context owners_context;
  owners_context.analysis_path_fn = [&](const std::string& name) { return analysis.context.analysis_path_fn(name); };
  // shop/b.c matches only the second pattern and has @bo; @ann can come only from the first
  // pattern, so her name shows that a.c was looked up by its path.
  std::ofstream(analysis.dir.path() / "code-ownership-per-repo.json")
      << R"({"shop": [{"pattern": "**/a.c", "owners": ["@ann", "@bo"]}, {"pattern": "**", "owners": ["@bo"]}]})";
  const auto state = [&](const Value& project, const std::string& warnings) {
    return quality_gates_state_for(project, analysis.context, V(warnings));
  };
  // Both states are present as false when there are no warnings, but the key for code owners is
  // left out.
  const Value none = state(V("{}"), "[]");
  EXPECT_EQ(none, V(R"({"quality-gates": {"degrades-in-brivance": false, "violates-goal": false}})"));
  const std::string new_code = R"([{"category": "Low Brivance for new/renamed Modules",
                                    "details": [{"presentation-text": "x", "file-name": "shop/a.c"}]}])";
  // A warning about new code counts as a decline only with rename detection on; the next check
  // repeats it with the setting absent. No owners are added for it, although shop/a.c has some.
  EXPECT_EQ(state(V(R"({"enable-rename-detection-in-delta-analysis": true})"), new_code),
            V(R"({"quality-gates": {"degrades-in-brivance": true, "violates-goal": false}})"));
  EXPECT_EQ(get(get(state(V("{}"), new_code), "quality-gates"), "degrades-in-brivance"), Value(false));
  // Owners are collected in the order found and without repeats: the detail without a file is
  // skipped, shop/b.c gives @bo and shop/a.c then adds @ann. The info category sets neither state.
  const Value owned = state(V("{}"), R"([
    {"category": "Degrades in Brivance", "details": [{"presentation-text": "t"}, {"presentation-text": "t", "file-name": "shop/b.c"}]},
    {"category": "Violates Goals", "details": [{"presentation-text": "t", "file-name": "shop/a.c"}]},
    {"category": "Delta Analysis Info", "details": [{"presentation-text": "t", "file-name": "other/z.c"}]}])");
  EXPECT_EQ(owned, V(R"({"quality-gates": {"degrades-in-brivance": true, "violates-goal": true},
                         "code-owners-for-quality-gates": ["@bo", "@ann"]})"));
  // The violated goal is in a repository without ownership data, so the key is omitted and not set
  // to an empty list.
  EXPECT_EQ(records::field(state(V("{}"), R"([{"category": "Violates Goals", "details": [{"presentation-text": "t",
                                                "file-name": "nobody/x.c"}]}])"),
                           "code-owners-for-quality-gates"),
            nullptr);
  // The threshold keeps the number as configured, here an integer. Without configuration it is
  // 8.1, and the profile is present as null.
  EXPECT_EQ(qg_meta(V(R"({"brivance-alert-level": 9})"), V(R"({"enabled-gates": {"qg-preset": "medium"}})")),
            V(R"({"new-file-threshold": 9, "qg-profile": "medium"})"));
  EXPECT_EQ(qg_meta(V("{}"), V("{}")), V(R"({"new-file-threshold": 8.1, "qg-profile": null})"));
}

// A repository with a code-owners file and a custom quality-gates file committed.
struct Repo {
  vx_test::TempDir dir;
  // The repository lies in a folder named "shop" inside the temporary one, because that name is
  // the prefix of the files in the results and the notes.
  std::string root() const { return (dir.path() / "shop").string(); }
  std::string git(const std::vector<std::string>& args) const {
    vx_test::RunOptions o;
    o.cwd = root();
    std::vector<std::string> all{"git", "-c", "user.name=t", "-c", "user.email=t@example.com"};
    all.insert(all.end(), args.begin(), args.end());
    const auto r = vx_test::run_program("/usr/bin/env", all, o);
    // A failed command is recorded but does not stop the test, since ASSERT cannot be used in a
    // function that returns a string.
    EXPECT_EQ(r.exit_code, 0) << r.err;
    return r.out;
  }
  std::string commit_gates(const std::string& gates) {
    dir.write("shop/.veltarion/custom-quality-gates.json", gates);
    // Adds everything, so the first call also commits the owners file and the source file written
    // before it. Later calls need different gates, or git has nothing to commit.
    git({"add", "-A"});
    git({"commit", "-q", "-m", "gates"});
    return git({"rev-parse", "HEAD"}).substr(0, 40);
  }
};

TEST(GateEvaluation, ARealRepositoryWithOwnersCustomGatesAndACriticalCodeNote) {
  Repo repo;
  // In a CODEOWNERS file the last matching line wins, so src/Cart.java belongs to @ann and not to
  // @team-all.
  repo.dir.write("shop/CODEOWNERS", "* @team-all\nsrc/ @ann\n");
  repo.dir.write("shop/src/Cart.java", "class Cart {}\n");
  // Git runs inside the shop folder, which exists only once the two files above have been written.
  repo.git({"init", "-q"});
  // The note needs the real path of the repository, so the analysis can be set up only after the
  // Repo.
  const Analysis analysis(Json::array({note(repo.root(), "critical-code", "src/Cart.java")}));
  code_ownership::ownership::Context owners_context;
  owners_context.analysis_path_fn = [&](const std::string& name) { return analysis.context.analysis_path_fn(name); };
  const Value project = V(R"({"exclusionfilter": null, "code-ownership-source-file-names": ["CODEOWNERS"],
                              "repo-paths": [")" + repo.root() + R"("]})");
  // Writes the ownership file into the analysis folder. It has to run before `analyze`, which
  // finds the owners there.
  code_ownership::ownership::mine_from_text_files(project, owners_context, "code-ownership-per-repo.json");

  const Value commits = V(R"([{"entity": "shop/src/Cart.java", "author": "ann"}])");
  const Value results = V(R"([{"name": "shop/src/Cart.java", "score": 7.5, "old-score": 9.0, "review": [)" +
                          finding("Brain Method", "degraded", "degraded") + R"(]}])");
  // Each call commits a new gates file and reads it back at exactly that commit, so the two
  // evaluations below differ in nothing but their rules.
  const auto evaluate = [&](const std::string& gates_file) {
    const std::string head = repo.commit_gates(gates_file);
    const auto rules = read_custom_rules(nullptr, repo.root(), "git", head);
    EXPECT_TRUE(rules);
    Value scope = V(R"({"commits": [")" + head + R"("], "repo": "shop", "author->team": {},
                       "enabled-gates": {"qg-preset": "custom-file"}})");
    // Replaces the bare preset name from the JSON with the full gate map of the profile plus that
    // name.
    scope = records::assoc(scope, "enabled-gates",
                           records::assoc(profile(Value("custom-file"), Value::map({})), "qg-preset", Value("custom-file")));
    // If the rules could not be read the scope gets nil, and the expectation above has already
    // recorded the failure.
    scope = records::assoc(scope, "quality-gates-custom", rules.value_or(Value()));
    return analyze(project, scope, commits, results, analysis.context).items().at(0);
  };

  const Value all_on = evaluate(R"({"rule_sets": [{"matching_content_path": "**/*", "quality_gates": "pay_down_tech_debt"}]})");
  // The file is not marked as a hotspot and its note is critical-code, so neither the hotspot gate
  // nor the supervise gate fails, although all gates are enabled.
  const Names expected{"advisory-health-rules", "critical-health-rules"};
  EXPECT_EQ(detail_fails(all_on), std::vector<Names>{expected});
  EXPECT_EQ(get(all_on, "code-owners-for-cc"), V(R"(["@ann"])"));
  EXPECT_EQ(*get(all_on, "enabled-gates").get(Value("critical-health-rules")), Value(true));

  // The rule switches the critical gate off, and the file still lists it under qg-fail below.
  // Whoever acts on a failed gate therefore has to look at enabled-gates as well.
  const Value critical_off = evaluate(R"({"rule_sets": [{"matching_content_path": "src/**",
      "quality_gates": {"critical_health_rules": false, "advisory_health_rules": true}}]})");
  EXPECT_EQ(*get(critical_off, "enabled-gates").get(Value("critical-health-rules")), Value(false));
  EXPECT_EQ(*get(critical_off, "enabled-gates").get(Value("advisory-health-rules")), Value(true));
  EXPECT_EQ(detail_fails(critical_off), std::vector<Names>{expected});  // failed gates are computed in full
  // Owners of critical code are also reported when the matching rule does not mention the gate for
  // tagging them.
  EXPECT_EQ(get(critical_off, "code-owners-for-cc"), V(R"(["@ann"])"));
}

TEST(GateEvaluation, WithoutNotesOrConfigurationTheKeysAreNil) {
  const Analysis analysis;
  const Value scope = V(R"({"enabled-gates": {"qg-preset": "medium"}, "author->team": {}})");
  // The commits name only other.c, so a.c has no entry among the configured files, although it is
  // in the results.
  const Value out = analyze(V("{}"), scope, V(R"([{"entity": "shop/other.c", "author": "a"}])"),
                            V(R"([{"name": "shop/a.c", "score": 9.0, "old-score": 9.5}])"), analysis.context);
  // Refers into `out`, which must stay alive for the checks below.
  const Value& fr = out.items().at(0);
  // A non-null field shows that the key is there; its value is then nil. Readers of the result can
  // rely on both keys being present in this case.
  ASSERT_NE(records::field(fr, "code-owners-for-cc"), nullptr);
  EXPECT_TRUE(get(fr, "code-owners-for-cc").is_nil());
  ASSERT_NE(records::field(fr, "enabled-gates"), nullptr);
  EXPECT_TRUE(get(fr, "enabled-gates").is_nil());
  // The score fell from 9.5 to 9.0, but there is no goal note and no change detail to mark, so the
  // key is absent.
  EXPECT_EQ(records::field(fr, "qg-fail"), nullptr);
}

}  // namespace
}  // namespace veltarion::delta::detectors::quality_gates
