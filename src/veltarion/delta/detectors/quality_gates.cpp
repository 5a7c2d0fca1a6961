#include "veltarion/delta/detectors/quality_gates.hpp"

#include <string>
#include <vector>

namespace veltarion::delta::detectors::quality_gates {

namespace {

using Json = nlohmann::ordered_json;

Value with_entries(const Value& base, const std::vector<std::pair<Value, Value>>& overlay) {
  std::vector<std::pair<Value, Value>> entries = base.entries();
  entries.insert(entries.end(), overlay.begin(), overlay.end());  // later entries win
  return Value::map(std::move(entries));
}

std::vector<std::pair<Value, Value>> switched_on(std::initializer_list<std::string_view> gates) {
  std::vector<std::pair<Value, Value>> on;
  for (const auto gate : gates) on.emplace_back(Value(gate), Value(true));
  return on;
}

template <std::size_t N>
std::string joined(const std::array<std::string_view, N>& names) {
  std::string out;
  for (std::size_t i = 0; i < N; ++i) out += (i ? ", " : "") + std::string(names[i]);
  return out;
}

}  // namespace

Value initial_gates(const Value& default_value) {
  std::vector<std::pair<Value, Value>> entries;
  for (const auto& [id, title] : kGateNames) entries.emplace_back(Value(id), default_value);
  return Value::map(std::move(entries));
}

Value profile(const Value& profile_name, const Value& props) {
  const Value off = initial_gates(Value(false));
  if (profile_name.kind() != Value::Kind::string) return off;
  const std::string& name = profile_name.as_string();
  if (name == "minimal") return with_entries(off, switched_on({"hotspot-decline", "new-brivance", "critical-health-rules"}));
  if (name == "medium")
    return with_entries(off, switched_on({"hotspot-decline", "new-brivance", "critical-health-rules",
                                          "advisory-health-rules", "tag-codeowners-for-critical-code"}));
  if (name == "all") return initial_gates(Value(true));
  if (name == "custom" && props.kind() == Value::Kind::map) {
    // Gate ids match by name, whether the caller's keys are keywords or texts.
    std::vector<std::pair<Value, Value>> named;
    for (const auto& [k, v] : props.entries())
      named.emplace_back(k.kind() == Value::Kind::keyword ? Value(k.as_keyword().name) : k, v);
    return with_entries(off, named);
  }
  return off;
}

Value json_gate_val(const Value& qg, const Value& global_enabled_gates) {
  if (qg.kind() == Value::Kind::string) {
    std::string_view chosen = "all";
    for (const auto& [file_name, profile_name] : kFileProfileNames)
      if (qg.as_string() == file_name) chosen = profile_name;
    return profile(Value(chosen), Value::map({}));
  }
  if (qg.kind() == Value::Kind::map) return profile(Value("custom"), qg);
  return global_enabled_gates;
}

Json generate_template() {
  Json all_gates = Json::object();
  for (const auto name : kValidJsonGateNames) all_gates[std::string(name)] = true;
  Json rule_sets = Json::array();
  rule_sets.push_back({{"quality_gates", "pay_down_tech_debt"},
                       {"quality_gates_doc", "Specify a quality profile: " + joined(kValidQualityProfile)},
                       {"matching_team", "Team 1"},
                       {"matching_team_doc", "Specify a team name, if a member of a team modifies a file, file matches the rule."}});
  rule_sets.push_back({{"quality_gates", std::move(all_gates)},
                       {"quality_gates_doc", "You can turn on and off specific gates by providing a map with keys " +
                                                 joined(kValidJsonGateNames) + " to true/false. Default is false."},
                       {"matching_content_path", "src/**/*.java"},
                       {"matching_content_path_doc",
                        "Specify a glob pattern relative to this repo root, without repository name prefix."}});
  rule_sets.push_back({{"quality_gates", "pay_down_tech_debt"},
                       {"quality_gates_doc", "Common pattern, last rule as catch-all to turn on all gates."},
                       {"matching_content_path", "**/*"},
                       {"matching_content_path_doc",
                        "**/* means all code, **/*.js means just JavaScript, test/** means all code in a top-level "
                        "test folder."}});
  Json out = Json::object();
  out["usage"] = "Persist this file inside your repositories as " + std::string(kCustomRuleSetRelativePath) + " " +
                 "Enable/disable quality gates for specific paths. Rules are tried in order and the first " +
                 "rule that matches will apply. If no rule is matched, all quality gates are disabled. If you want "
                 "to use a default set of gates" +
                 " specify a rule with matching_content-path **/* as the last rule. You can delete _doc keys, they "
                 "are not used.";
  out["rule_sets"] = std::move(rule_sets);
  return out;
}

}  // namespace veltarion::delta::detectors::quality_gates
