/*
 * Evaluates quality gates over hand-built file results and checks the status, the pruned causes
 * and the texts made from them. A file result is a nested map: findings by category, their details
 * with the gates they fail, and the switches of the file's gates. The summary weighs these against
 * the suppressions and groups the gates by status; the text functions then describe a gate or one
 * of its causes. The last tests take the gate switches from stored presets and so need a database.
 */
#include <gtest/gtest.h>

#include "support/sql_engines.hpp"
#include "veltarion/features/config/presets.hpp"
#include "veltarion/features/delta/brivance/bv_gates.hpp"

namespace {

namespace bg = veltarion::features::delta::brivance::bv_gates;
namespace ps = veltarion::features::config::presets;
using bg::GateStatus;
using veltarion::util::Value;

// File results are keyed by keywords, while suppressions and the maps returned for enabled gates
// are keyed by texts. A lookup has to use the matching kind of key.
Value kw(const char* k) { return Value::keyword(k); }
Value texts(std::initializer_list<const char*> items) {
  std::vector<Value> v;
  for (const char* i : items) v.emplace_back(i);
  return Value::vector(std::move(v));
}

// One detail lists the gates it fails and the functions it concerns. With no gates it is still a
// rule violation, but it makes no gate fail.
Value detail(std::initializer_list<const char*> fails, std::initializer_list<const char*> functions) {
  std::vector<Value> locations;
  for (const char* f : functions) locations.push_back(Value::map({{kw("function"), Value(f)}}));
  return Value::map({{kw("qg-fail"), texts(fails)}, {kw("locations"), Value::vector(std::move(locations))}});
}

Value finding(const char* category, std::vector<Value> details) {
  return Value::map({{kw("category"), Value(category)}, {kw("change-details"), Value::vector(std::move(details))}});
}

// A file result scoped by repository "repo/", enabling the listed gates (the others false).
Value file(const char* path, std::initializer_list<const char*> enabled, std::vector<Value> review,
           std::initializer_list<const char*> file_fails = {}) {
  std::vector<std::pair<Value, Value>> gates;
  // Each gate gets an explicit true or false, so a disabled gate in these tests means one switched
  // off and not a missing entry.
  for (const char* g : {"hotspot-decline", "new-brivance", "critical-health-rules", "advisory-health-rules",
                        "refactoring-goals", "supervise-goals", "tag-codeowners-for-critical-code"}) {
    // The comparison goes through std::string because comparing two const char pointers would
    // compare addresses and not text.
    bool on = std::find_if(enabled.begin(), enabled.end(), [&](const char* e) { return std::string(e) == g; }) != enabled.end();
    gates.emplace_back(kw(g), Value(on));
  }
  // The name carries the repository prefix and the map an extra property, both of which must be
  // gone from the causes of a summary.
  return Value::map({{kw("name"), Value(std::string("repo/") + path)},
                     {kw("score"), Value(8.0)},
                     {kw("enabled-gates"), Value::map(std::move(gates))},
                     {kw("qg-fail"), texts(file_fails)},
                     {kw("code-properties"), Value("dropped")},
                     {kw("review"), Value::vector(std::move(review))}});
}

// Looks through the groups for the gate and returns the status of the group it is in. For a
// missing gate the returned pass is just a filler: the recorded failure makes the test fail even
// where pass was expected.
GateStatus status_of(const bg::Summary& s, const std::string& gate) {
  for (const auto& [status, results] : s)
    for (const auto& r : results)
      if (r.gate == gate) return status;
  ADD_FAILURE() << gate << " missing";
  return GateStatus::pass;
}

TEST(QualityGateStatus, Rules) {
  struct Case {
    bool causes, suppressed, disabled;
    GateStatus expected;
  };
  // A cause beats everything, then a suppression beats disabled, and disabled beats a plain pass.
  // The third case has no cause left, a suppression and a disabled gate, and gives pass.
  for (const Case& c : {Case{true, true, true, GateStatus::fail}, Case{false, false, true, GateStatus::disabled},
                        Case{false, true, true, GateStatus::pass}, Case{false, false, false, GateStatus::pass}}) {
    EXPECT_EQ(bg::status(c.causes, c.suppressed, c.disabled), c.expected);
  }
}

TEST(QualityGateSummary, NoFilesDisablesEveryGate) {
  auto s = bg::qg_summary(Value::map({}), Value::vector({}));
  ASSERT_EQ(s.size(), 1u);
  // With no files there is none that switches a gate on, so the gates end up together in a single
  // disabled group.
  EXPECT_EQ(s[0].first, GateStatus::disabled);
  // There are six gates in a fixed order. The code owner tag has a switch in the file results but
  // is not a gate of the summary.
  ASSERT_EQ(s[0].second.size(), 6u);
  EXPECT_EQ(s[0].second[0].gate, "hotspot-decline");
  EXPECT_EQ(s[0].second[5].gate, "supervise-goals");
  // Disabled gates are reported as not failed.
  for (const auto& [gate, failed] : bg::failed_gates(Value::map({}), Value::vector({}))) EXPECT_FALSE(failed) << gate;
}

TEST(QualityGateSummary, CausesDisabledFilesAndSuppressions) {
  const Value files = Value::vector({
      // Fails hotspot-decline where the gate is on, and critical-health-rules where it is off.
      file("src/a.cpp", {"hotspot-decline", "refactoring-goals"},
           {finding("Complex Method", {detail({"hotspot-decline"}, {"f"}), detail({"critical-health-rules"}, {"g"})}),
            finding("Large Method", {detail({}, {"h"})})},
           {"refactoring-goals"}),
      // critical-health-rules is on here, but its one failing detail is suppressed file-wide;
      // advisory is on and its detail with two functions is suppressed through the second.
      file("src/b.cpp", {"critical-health-rules", "advisory-health-rules"},
           {finding("Deep Nesting", {detail({"critical-health-rules"}, {"x"})}),
            finding("Bumpy Road", {detail({"advisory-health-rules"}, {"p", "q"})})}),
  });
  // Suppressions lead from the file path without the repository prefix to the category and then to
  // the function. A nil in place of the function covers the whole file.
  const Value suppressions = Value::map(
      {{Value("src/b.cpp"),
        Value::map({{Value("Deep Nesting"), Value::map({{Value(), Value(true)}})},
                    {Value("Bumpy Road"), Value::map({{Value("q"), Value(true)}})}})},
       // refactoring-goals ignores suppressions
       {Value("src/a.cpp"), Value::map({{Value("Complex Method"), Value::map({{Value(), Value(true)}})}})}});
  auto s = bg::qg_summary(suppressions, files);

  EXPECT_EQ(status_of(s, "critical-health-rules"), GateStatus::pass);  // suppressed beats disabled
  // The detail concerns p and q, and a suppression for q alone is enough to take the whole detail
  // out.
  EXPECT_EQ(status_of(s, "advisory-health-rules"), GateStatus::pass);
  // This failure comes from the fail list of the file itself and not from a finding, so
  // suppressing a category of that file doesn't remove it.
  EXPECT_EQ(status_of(s, "refactoring-goals"), GateStatus::fail);
  EXPECT_EQ(status_of(s, "hotspot-decline"), GateStatus::pass);  // its only cause is suppressed file-wide
  EXPECT_EQ(status_of(s, "new-brivance"), GateStatus::disabled);
  EXPECT_EQ(status_of(s, "supervise-goals"), GateStatus::disabled);
  // The statuses in the order they first occur along the gates.
  ASSERT_EQ(s.size(), 3u);
  // hotspot-decline is the first gate and passes, so the pass group opens the summary. A disabled
  // gate comes next, and refactoring-goals brings in the fail group last.
  EXPECT_EQ(s[0].first, GateStatus::pass);
  EXPECT_EQ(s[1].first, GateStatus::disabled);
  EXPECT_EQ(s[2].first, GateStatus::fail);
  const auto& refactoring = s[2].second.at(0);
  ASSERT_EQ(refactoring.causes.size(), 1u);
  // A refactoring cause holds just the file name, without review findings, and the repository
  // prefix is already removed.
  EXPECT_EQ(refactoring.causes[0], Value::map({{kw("name"), Value("src/a.cpp")}}));

  auto failed = bg::failed_gates(suppressions, files);
  // The last entry is the gate of the summary's final group and not supervise-goals, which ends
  // the list when there are no files. Look a gate up by name, not by position.
  EXPECT_EQ(failed.back(), (std::pair<std::string, bool>{"refactoring-goals", true}));
}

TEST(QualityGateSummary, CausePrunedToTheGate) {
  // The first file has both gates on and findings for both. The second also fails hotspot-decline
  // but has no gate switched on, so it must not become a cause.
  const Value files = Value::vector({file("src/a.cpp", {"hotspot-decline", "critical-health-rules"},
                                          {finding("Complex Method", {detail({"hotspot-decline"}, {"f"}),
                                                                      detail({"critical-health-rules"}, {"g"})}),
                                           finding("Large Method", {detail({"critical-health-rules"}, {"h"})})}),
                                     file("src/b.cpp", {}, {finding("Large Method", {detail({"hotspot-decline"}, {})})})});
  auto r = bg::gather_cd_goal("hotspot-decline", Value::map({}), files);
  // Through the summary: names descoped, other gates' details and the disabled file gone.
  auto s = bg::qg_summary(Value::map({}), files);
  // Asserted first, because the pointer below stays null if the gate isn't in the summary.
  ASSERT_EQ(status_of(s, "hotspot-decline"), GateStatus::fail);
  // Points into the summary, which has to outlive its use.
  const bg::GateResult* hotspot = nullptr;
  for (const auto& [st, results] : s)
    for (const auto& g : results)
      if (g.gate == "hotspot-decline") hotspot = &g;
  // The second file fails the gate too, but has it switched off, so one cause remains.
  ASSERT_EQ(hotspot->causes.size(), 1u);
  const Value& cause = hotspot->causes[0];
  EXPECT_EQ(*cause.get(kw("name")), Value("src/a.cpp"));
  EXPECT_EQ(cause.get(kw("code-properties")), nullptr);
  const auto& review = cause.get(kw("review"))->items();
  // Pruning works on two levels. Large Method fails only another gate and disappears as a finding;
  // Complex Method stays, but of its two details just the one for hotspot-decline is kept.
  ASSERT_EQ(review.size(), 1u);
  EXPECT_EQ(review[0].get(kw("change-details"))->items().size(), 1u);
  EXPECT_EQ(r.status, GateStatus::fail);  // the scoped names change nothing for the gate itself
  // The text is built from the pruned cause, which is why Large Method isn't mentioned.
  EXPECT_EQ(bg::description(*hotspot, 9.0), "1 hotspot with Complex Method");
}

TEST(QualityGateOwners, CodeOwnersAndCombinedGates) {
  auto owners = [](std::initializer_list<const char*> o) {
    std::vector<Value> v;
    for (const char* s : o) v.emplace_back(s);
    return Value::vector(std::move(v));
  };
  Value a = file("a", {"tag-codeowners-for-critical-code"}, {});
  Value b = file("b", {"tag-codeowners-for-critical-code", "hotspot-decline"}, {});
  Value c = file("c", {}, {});
  // The file results are rebuilt with two keys, the gate switches and the code owners, which is
  // what these functions are shown to need.
  a = Value::map({{kw("enabled-gates"), *a.get(kw("enabled-gates"))}, {kw("code-owners-for-cc"), owners({"@zed", "@amy"})}});
  b = Value::map({{kw("enabled-gates"), *b.get(kw("enabled-gates"))}, {kw("code-owners-for-cc"), owners({"@amy", "@bob"})}});
  c = Value::map({{kw("enabled-gates"), *c.get(kw("enabled-gates"))}, {kw("code-owners-for-cc"), owners({"@cat"})}});
  // "@cat" is missing because the tag gate is off in that file. "@amy" is listed for two files and
  // appears once, since the result is a set.
  EXPECT_EQ(bg::cc_codeowners_to_notify(Value::vector({a, b, c})), (std::set<std::string>{"@amy", "@bob", "@zed"}));
  Value combined = bg::enabled_gates_in(Value::vector({c, b}));
  // A gate counts as on if one file has it on: hotspot-decline is off in c but on in b.
  EXPECT_EQ(*combined.get(Value("hotspot-decline")), Value(true));
  EXPECT_EQ(*combined.get(Value("new-brivance")), Value(false));
  EXPECT_EQ(bg::enabled_gates_in(Value::vector({})), Value::map({}));
  // The opposite view: a gate is completely disabled when no file has it on. new-brivance is off
  // in both files, hotspot-decline just in c.
  EXPECT_EQ(bg::completely_disabled_gates(Value::vector({c, b})).count("hotspot-decline"), 0u);
  EXPECT_EQ(bg::completely_disabled_gates(Value::vector({c, b})).count("new-brivance"), 1u);
}

TEST(QualityGateTexts, ScoreChanges) {
  struct Case {
    Value fr;
    double change;
    const char* text;
  };
  // A missing old score counts as 10 for the change, so 7.5 gives -2.5, but the text shows just
  // the new score. With the new score missing the change is 0 and a dash stands in its place.
  // Equal scores and two missing ones both read "no change". Scores may be whole numbers and are
  // still printed with two decimals.
  const std::vector<Case> cases{
      {Value::map({{kw("score"), Value(7.5)}}), -2.5, "7.50"},
      {Value::map({{kw("old-score"), Value(6.0)}}), 0.0, "6.00 \u2192 -"},
      {Value::map({{kw("score"), Value(6.5)}, {kw("old-score"), Value(7.0)}}), -0.5, "7.00 \u2192 6.50"},
      {Value::map({{kw("score"), Value(8.0)}, {kw("old-score"), Value(8.0)}}), 0.0, "no change"},
      {Value::map({{kw("score"), Value(8.25)}, {kw("old-score"), Value(9)}}), -0.75, "9.00 \u2192 8.25"},
      {Value::map({{kw("score"), Value(9.5)}}), -0.5, "9.50"},
      {Value::map({}), 0.0, "no change"},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(bg::score_change(c.fr), c.change) << c.text;
    EXPECT_EQ(bg::score_change_str(c.fr), c.text);
  }
}

TEST(QualityGateTexts, Descriptions) {
  auto cause = [](std::vector<Value> review) { return Value::map({{kw("review"), Value::vector(std::move(review))}}); };
  // Two details in one category, to show that a category is named once and not once per detail.
  const Value cm = cause({finding("Complex Method", {detail({}, {}), detail({}, {})})});
  const Value lm = cause({finding("Large Method", {detail({}, {})}), finding("Complex Method", {detail({}, {})})});
  struct Case {
    bg::GateResult r;
    const char* text;
  };
  // Categories are listed in the order of their first appearance across the causes: cm, lm, cm
  // gives Complex Method before Large Method, while lm alone gives the reverse. new-brivance names
  // the score limit passed in instead of categories. An unknown gate gets the general wording, and
  // without causes the list after it is empty.
  const std::vector<Case> cases{
      {{"refactoring-goals", GateStatus::fail, {Value::map({})}}, "1 file that weren't refactored"},
      {{"critical-health-rules", GateStatus::fail, {cm, cm}}, "2 files with Complex Method"},
      {{"hotspot-decline", GateStatus::fail, {cm, lm, cm}}, "3 hotspots with Complex Method, Large Method"},
      {{"supervise-goals", GateStatus::fail, {lm}}, "1 supervised file with Large Method, Complex Method"},
      {{"new-brivance", GateStatus::fail, {cm, cm}}, "2 new files with brivance below 9.00"},
      {{"no-such-gate", GateStatus::fail, {}}, "0 files with "},
  };
  for (const Case& c : cases) EXPECT_EQ(bg::description(c.r, 9), c.text);
}

TEST(QualityGateTexts, PrintedCauses) {
  int finding_calls = 0;
  std::vector<Value> seen;
  // The stub records its arguments and counts its calls, so the test can check what was asked for
  // and also that nothing was asked.
  bg::FindingUrlFn finding_url = [&](const Value& category, const Value& name, const Value& function) {
    ++finding_calls;
    seen = {category, name, function};
    return std::string("https://x/f?id=1");
  };
  bg::ProviderUrlFn provider_url = [](const Value&, const Value&) { return Value("https://provider/1"); };
  const Value fr = Value::map(
      {{kw("name"), Value("src/app/core.py")},
       {kw("score"), Value(8.0)},
       {kw("old-score"), Value(9.0)},
       {kw("review"), Value::vector({finding("Complex Method", {detail({}, {"run"})}),
                                     finding("Large Method", {detail({}, {"a", "b"})})})}});
  // The link is built from the first finding and its first function, "run". The stub's address
  // already has a query, so the suppress parameter is appended with an ampersand. The count is of
  // findings: two rules, although three functions are named.
  auto p = bg::cause_printed(fr, "hotspot-decline", finding_url, provider_url);
  EXPECT_EQ(p, (bg::PrintedCause{"core.py", "https://x/f?id=1&suppress=true", Value("https://provider/1"),
                                 "2 rules in this hotspot", "9.00 \u2192 8.00"}));
  // The callback gets the full path, while the printed name is shortened to core.py.
  EXPECT_EQ(seen, (std::vector<Value>{Value("Complex Method"), Value("src/app/core.py"), Value("run")}));
  EXPECT_EQ(bg::cause_printed(fr, "critical-health-rules", finding_url, provider_url).violations, "2 critical rules");

  finding_calls = 0;
  auto r = bg::cause_printed(fr, "refactoring-goals", finding_url, provider_url);
  // For refactoring-goals the full path is printed and the links, rule count and score text stay
  // empty, since there is no finding to point to.
  EXPECT_EQ(r, (bg::PrintedCause{"src/app/core.py", std::nullopt, Value(), std::nullopt, std::nullopt}));
  // The callback must not even be called for this gate.
  EXPECT_EQ(finding_calls, 0);
  try {
    // The code owner tag has a switch but no printed form, so asking for one is an error that
    // names the gate.
    bg::cause_printed(fr, "tag-codeowners-for-critical-code", finding_url, provider_url);
    ADD_FAILURE();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "No matching clause: tag-codeowners-for-critical-code");
  }
  // Without findings there is no function to name, and the result is nil instead of a failed
  // access to a first element.
  EXPECT_TRUE(bg::finding_function(Value::vector({})).is_nil());
}

class EnabledGatesFromStore : public vx_test::SqlEngineTest {
 protected:
  void SetUp() override {
    SqlEngineTest::SetUp();
    if (IsSkipped()) return;
    veltarion::features::config::presets_db::create_presets_tables(db());
  }
};

TEST_P(EnabledGatesFromStore, GlobalDefersToTheScopesPreset) {
  // The project's preset name "global" says that the preset stored for the scope decides.
  const Value global_project = Value::map({{kw("qg-preset"), Value("global")}});
  // No preset stored: the defaults ("minimal").
  Value gates = bg::enabled_gates(db(), global_project, ps::Scope::global());
  EXPECT_EQ(*gates.get(Value("qg-preset")), Value("minimal"));
  // The default flag for critical health rules is false, yet the gate is on: under "minimal" the
  // preset name decides which gates apply, and the flags aren't consulted.
  EXPECT_EQ(*gates.get(Value("critical-health-rules")), Value(true));
  EXPECT_EQ(*gates.get(Value("advisory-health-rules")), Value(false));

  // Stored as from an HTML form, so the gates not mentioned are saved as false. The braces in
  // third place pass an empty encryptor.
  ps::create_settings({db(), ps::Scope::global(), {},
                       {{"category", Value("pr-quality-gates")}, {"label", Value("g")}, {"qg-preset", Value("custom")},
                        {"qg-supervise-goals", Value("on")}},
                       true});
  // A project without a preset entry is treated like one that says "global".
  for (const Value& props : {global_project, Value::map({})}) {
    gates = bg::enabled_gates(db(), props, ps::Scope::global());
    EXPECT_EQ(*gates.get(Value("qg-preset")), Value("custom"));
    // The stored id is qg-supervise-goals?, but the result uses the bare gate name, without the
    // prefix and the question mark.
    EXPECT_EQ(*gates.get(Value("supervise-goals")), Value(true));
    EXPECT_EQ(*gates.get(Value("hotspot-decline")), Value(false));
  }
  // A project with its own preset ignores the stored one; flags count only under "custom".
  gates = bg::enabled_gates(db(), Value::map({{kw("qg-preset"), Value("minimal")}, {kw("qg-supervise-goals?"), Value(true)}}),
                            ps::Scope::global());
  // The project's own flag is true, but it has no effect under "minimal".
  EXPECT_EQ(*gates.get(Value("supervise-goals")), Value(false));
  // This gate belongs to "minimal" and is on although the project sets no flag for it.
  EXPECT_EQ(*gates.get(Value("new-brivance")), Value(true));
}

VX_INSTANTIATE_ON_BOTH_ENGINES(EnabledGatesFromStore);

}  // namespace
