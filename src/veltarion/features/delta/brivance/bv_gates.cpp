#include "veltarion/features/delta/brivance/bv_gates.hpp"

#include "veltarion/delta/detectors/quality_gates.hpp"
#include "veltarion/util/json.hpp"

namespace veltarion::features::delta::brivance::bv_gates {

namespace {

using util::Value;

// The setting behind each gate id.
constexpr std::pair<const char*, const char*> kGateSettings[] = {
    {"qg-hotspot-decline?", "hotspot-decline"},
    {"qg-new-brivance?", "new-brivance"},
    {"qg-critical-health-rules?", "critical-health-rules"},
    {"qg-advisory-health-rules?", "advisory-health-rules"},
    {"qg-refactoring-goals?", "refactoring-goals"},
    {"codeowners-for-critical-code?", "tag-codeowners-for-critical-code"},
    {"qg-supervise-goals?", "supervise-goals"},
};

const Value* setting(const Value& settings, const char* name) {
  if (settings.kind() != Value::Kind::map) return nullptr;
  if (const Value* v = settings.get(Value::keyword(name))) return v;
  return settings.get(Value(name));
}

}  // namespace

std::string template_as_string() {
  return util::generate_string(veltarion::delta::detectors::quality_gates::generate_template(), util::PrettyOptions{});
}

Value enabled_gates_star(const Value& project_settings, const Value& global_settings) {
  const Value* project_preset = setting(project_settings, "qg-preset");
  const bool global = project_preset && *project_preset == Value("global");
  const Value& settings = global ? global_settings : project_settings;
  const Value* preset = setting(settings, "qg-preset");
  std::vector<std::pair<Value, Value>> flags;
  for (const auto& [name, gate] : kGateSettings)
    if (const Value* v = setting(settings, name)) flags.emplace_back(Value(gate), *v);
  const Value preset_name = preset ? *preset : Value();
  std::vector<std::pair<Value, Value>> entries =
      veltarion::delta::detectors::quality_gates::profile(preset_name, Value::map(std::move(flags))).entries();
  entries.emplace_back(Value("qg-preset"), preset_name);
  return Value::map(std::move(entries));
}

}  // namespace veltarion::features::delta::brivance::bv_gates
