// The quality-gate vocabulary: gate maps of profiles and of custom-file rules, and the
// template of the custom quality-gates file.
#include "veltarion/delta/detectors/quality_gates.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.hpp"
#include "veltarion/features/delta/brivance/bv_gates.hpp"

namespace veltarion::delta::detectors::quality_gates {
namespace {

// The gates that are on, in the order of the gate table, and the entries beyond the gates.
std::vector<std::string> on(const Value& gates) {
  std::vector<std::string> out;
  // Walking the gate table rather than the map puts the ids in table order, so the result can be
  // compared with the lists below whatever order the map keeps. A key that is not in the table is
  // never looked up: entries such as "qg-preset" do not show up here, and the tests count them
  // with entries().size() instead.
  for (const auto& [id, title] : kGateNames) {
    const Value* v = gates.get(Value(id));
    EXPECT_NE(v, nullptr) << id;  // every map holds all seven gates
    // A missing gate is reported by the check above, but EXPECT_NE lets the function run on, so
    // the pointer is tested again before it is read. Only the boolean true counts as on; a gate
    // that holds any other value is left out.
    if (v && *v == Value(true)) out.emplace_back(id);
  }
  return out;
}

using Names = std::vector<std::string>;
// Listed in the order of kGateNames, because on() yields that order and the vectors are compared
// element by element. A gate added to the table has to be added here at the same position.
const Names kAll{"hotspot-decline",   "new-brivance",    "critical-health-rules",           "advisory-health-rules",
                 "refactoring-goals", "supervise-goals", "tag-codeowners-for-critical-code"};
const Names kMinimal{"hotspot-decline", "new-brivance", "critical-health-rules"};
// Adds the advisory rules and the code owner tag to the minimal set. The two goals gates stay off
// here and are on only in the full set.
const Names kMedium{"hotspot-decline", "new-brivance", "critical-health-rules", "advisory-health-rules",
                    "tag-codeowners-for-critical-code"};

TEST(QualityGates, TheGatesAndProfilesWithTheirTitles) {
  // Copied into a vector of pairs so that the whole table is compared at once: a changed title, an
  // extra gate or a different order each fail the test.
  const std::vector<std::pair<std::string_view, std::string_view>> gates(kGateNames.begin(), kGateNames.end());
  EXPECT_EQ(gates, (std::vector<std::pair<std::string_view, std::string_view>>{
                       {"hotspot-decline", "Prevent hotspot decline"},
                       {"new-brivance", "New code is healthy"},
                       {"critical-health-rules", "Enforce critical brivance rules"},
                       {"advisory-health-rules", "Enforce advisory brivance rules"},
                       {"refactoring-goals", "Enforce Refactoring goals"},
                       {"supervise-goals", "Enforce Supervise goals"},
                       {"tag-codeowners-for-critical-code", "Tag Reviewer for Critical Code"}}));
  const std::vector<std::pair<std::string_view, std::string_view>> profiles(kGateProfileNames.begin(),
                                                                            kGateProfileNames.end());
  EXPECT_EQ(profiles, (std::vector<std::pair<std::string_view, std::string_view>>{
                          {"minimal", "The Bare Minimum"},
                          {"medium", "Clean Code Collective"},
                          {"all", "Pay Down Tech Debt"},
                          {"custom", "Customizable Safeguards"},
                          {"custom-file", "Custom Configuration"}}));
}

TEST(QualityGates, InitialGatesAndProfiles) {
  // The argument becomes the value of all the gates, so true switches on the full list and false
  // switches on nothing while the map still holds every gate.
  EXPECT_EQ(on(initial_gates(Value(true))), kAll);
  EXPECT_EQ(on(initial_gates(Value(false))), Names{});
  // One gate that is not part of the minimal or medium set. It shows up only in the "custom" row
  // below, which proves that the named profiles ignore the caller's entries.
  const Value props = Value::map({{Value("refactoring-goals"), Value(true)}});
  struct Case {
    Value name;
    Names gates;
  };
  // Profile names match exactly and as text. "Minimal" with a capital, an empty Value and the
  // keyword "all" are not errors: each gives a map with no gate on, just as "custom-file" does.
  for (const Case& c : std::vector<Case>{{Value("minimal"), kMinimal},
                                         {Value("medium"), kMedium},
                                         {Value("all"), kAll},
                                         {Value("custom"), {"refactoring-goals"}},
                                         {Value("custom-file"), {}},
                                         {Value("Minimal"), {}},
                                         {Value(), {}},
                                         {Value::keyword("all"), {}}}) {
    SCOPED_TRACE(util::to_edn(c.name));
    const Value gates = profile(c.name, props);
    EXPECT_EQ(on(gates), c.gates);
    // Even an unknown profile returns the complete map with its gates set to false, not an empty
    // one, so a reader of the map can look up a gate without asking first whether it is there.
    EXPECT_EQ(gates.entries().size(), 7U);
  }
}

TEST(QualityGates, CustomProfileLaysTheCallersEntriesOver) {
  // The base under the caller's entries has all gates off, so an empty map switches nothing on.
  EXPECT_EQ(on(profile(Value("custom"), Value::map({}))), Names{});
  // An entry that is no gate is kept beside the gates: seven gates plus this one make the 8
  // entries checked below, while on() still finds none switched on.
  const Value extra = profile(Value("custom"), Value::map({{Value("not-a-gate"), Value(true)}}));
  EXPECT_EQ(on(extra), Names{});
  EXPECT_EQ(extra.entries().size(), 8U);
  EXPECT_EQ(*extra.get(Value("not-a-gate")), Value(true));
  // Gate ids match by name, keyword or text.
  EXPECT_EQ(on(profile(Value("custom"), Value::map({{Value::keyword("hotspot-decline"), Value(true)}}))),
            Names{"hotspot-decline"});
}

TEST(QualityGates, FileRuleGateValues) {
  // Differs from each set a preset can give, with one gate on and a "qg-preset" entry, so a result
  // that was taken from the global settings can be told from one that was worked out from the
  // rule's value.
  const Value global = Value::map({{Value("hotspot-decline"), Value(true)}, {Value("qg-preset"), Value("global")}});
  // A rule file spells the presets with its own names, in lower case with underscores, and each
  // stands for the gates of one profile: medium here, then minimal and all.
  EXPECT_EQ(on(json_gate_val(Value("clean_code_collective"), global)), kMedium);
  EXPECT_EQ(on(json_gate_val(Value("bare_minimum"), global)), kMinimal);
  EXPECT_EQ(on(json_gate_val(Value("pay_down_tech_debt"), global)), kAll);
  // Text that is no known preset switches on all the gates instead of none. That covers the
  // hyphenated spelling, empty text and "minimal", which names a profile but is no preset of the
  // rule file. profile() does the opposite and leaves the gates off for an unknown name.
  for (const char* unknown : {"clean-code-collective", "", "minimal"})
    EXPECT_EQ(on(json_gate_val(Value(unknown), global)), kAll) << unknown;
  // A map is laid over gates that are off, as in the custom profile. The global "hotspot-decline"
  // is not carried over, so only the gate named in the map is on.
  EXPECT_EQ(on(json_gate_val(Value::map({{Value::keyword("new-brivance"), Value(true)}}), global)), Names{"new-brivance"});
  EXPECT_EQ(on(json_gate_val(Value::map({}), global)), Names{});
  // A value that is neither text nor a map leaves the global settings in force. The whole map is
  // compared, not just on(), so that the "qg-preset" entry has to come through as well.
  for (const Value& other : {Value(), Value(true), Value(3), Value::vector({Value("all")})})
    EXPECT_EQ(json_gate_val(other, global), global) << util::to_edn(other);
}

TEST(QualityGates, TheTemplateIsPrintedExactly) {
  // The expected text lives in a fixture file and is compared character by character, so a change
  // of indentation or key order in the template needs the same change there.
  const std::string golden =
      vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/quality_gates/custom-quality-gates-template.json");
  const std::string text = features::delta::brivance::bv_gates::template_as_string();
  EXPECT_EQ(text, golden);
  // A second call has to give the same text, so nothing may carry over from one call to the next.
  EXPECT_EQ(features::delta::brivance::bv_gates::template_as_string(), text);
  EXPECT_EQ(text.find('\r'), std::string::npos);
  // The text ends with the closing brace, without a final line break.
  EXPECT_EQ(text.back(), '}');
}

}  // namespace
}  // namespace veltarion::delta::detectors::quality_gates

namespace veltarion::features::delta::brivance::bv_gates {
namespace {

using util::Value;

TEST(EnabledGates, ThePresetOverTheFlagsOrTheGlobalSettings) {
  const auto kw = [](const char* k) { return Value::keyword(k); };
  // With the preset "custom" the gates come from the project's own flags. The flag keys are not
  // the gate ids: they end in a question mark, most start with "qg-", and
  // "codeowners-for-critical-code?" sets the gate "tag-codeowners-for-critical-code".
  const Value project = Value::map({{kw("qg-preset"), Value("custom")},
                                    {kw("qg-hotspot-decline?"), Value(true)},
                                    {kw("codeowners-for-critical-code?"), Value(true)},
                                    {kw("qg-new-brivance?"), Value(false)}});
  const Value gates = enabled_gates_star(project, Value::map({}));
  EXPECT_EQ(*gates.get(Value("hotspot-decline")), Value(true));
  EXPECT_EQ(*gates.get(Value("tag-codeowners-for-critical-code")), Value(true));
  EXPECT_EQ(*gates.get(Value("new-brivance")), Value(false));
  // The project has no flag for this gate, and a missing flag reads as false.
  EXPECT_EQ(*gates.get(Value("supervise-goals")), Value(false));
  EXPECT_EQ(*gates.get(Value("qg-preset")), Value("custom"));
  // The seven gates and "qg-preset".
  EXPECT_EQ(gates.entries().size(), 8U);

  const Value global = Value::map({{kw("qg-preset"), Value("all")}});
  // The preset "global" hands the decision to the second argument. Its preset "all" switches
  // "supervise-goals" on although the project's own flag says false, and the result reports the
  // preset that was applied, "all", not "global".
  const Value via_global = enabled_gates_star(Value::map({{kw("qg-preset"), Value("global")}, {kw("qg-supervise-goals?"), Value(false)}}), global);
  EXPECT_EQ(*via_global.get(Value("supervise-goals")), Value(true));
  EXPECT_EQ(*via_global.get(Value("qg-preset")), Value("all"));
  // Plain text keys are read like keywords. With "custom-file" neither the project's flag nor the
  // global preset "all" switches the gate on.
  const Value file = enabled_gates_star(Value::map({{Value("qg-preset"), Value("custom-file")}, {Value("qg-hotspot-decline?"), Value(true)}}), global);
  EXPECT_EQ(*file.get(Value("hotspot-decline")), Value(false));
}

}  // namespace
}  // namespace veltarion::features::delta::brivance::bv_gates
