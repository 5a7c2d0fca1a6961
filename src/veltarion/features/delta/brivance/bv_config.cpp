#include "veltarion/features/delta/brivance/bv_config.hpp"

namespace veltarion::features::delta::brivance::bv_config {

namespace p = config::properties;

const p::Properties& qg_properties() {
  static const p::Properties props{
      p::property("qg-preset", "qg-preset", p::enum_type("veltarion.features.delta.brivance.bv-config/qg-preset"),
                  "global"),
      p::property("qg-hotspot-decline?", "qg-hotspot-decline", p::bool_type(), false),
      p::property("qg-critical-health-rules?", "qg-critical-health-rules", p::bool_type(), false),
      p::property("qg-advisory-health-rules?", "qg-advisory-health-rules", p::bool_type(), false),
      p::property("qg-new-brivance?", "qg-new-brivance", p::bool_type(), false),
      p::property("qg-refactoring-goals?", "qg-refactoring-goals", p::bool_type(), false),
      p::property("qg-supervise-goals?", "qg-supervise-goals", p::bool_type(), false),
      p::property("codeowners-for-critical-code?", "qg-codeowners", p::bool_type(), false),
  };
  return props;
}

const std::vector<std::string>& qg_properties_keys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> out;
    for (const auto& prop : qg_properties()) out.push_back(prop.id);
    return out;
  }();
  return keys;
}

const std::vector<std::string>& qg_properties_keys_wo_preset() {
  static const std::vector<std::string> keys(qg_properties_keys().begin() + 1, qg_properties_keys().end());
  return keys;
}

}  // namespace veltarion::features::delta::brivance::bv_config
