#include "veltarion/features/delta/coverage/cov_config.hpp"

namespace veltarion::features::delta::coverage::cov_config {

namespace p = config::properties;

const p::Properties& qg_properties() {
  static const p::Properties props{
      p::property("cov-qg-preset", "cov-qg-preset",
                  p::enum_type("veltarion.features.delta.coverage.cov-config/cov-qg-preset"), "global"),
      p::property("overall-coverage?", "qg-overall-coverage", p::bool_type(), false),
      p::property("new-and-changed-code?", "qg-new-and-changed-code", p::bool_type(), true),
      p::property("no-decline-in-coverage?", "qg-no-decline-in-coverage", p::bool_type(), false),
      p::property("new-file-coverage?", "qg-new-file-coverage", p::bool_type(), false),
      p::property("hotspot-must-improve?", "qg-hotspot-must-improve", p::bool_type(), false),
      p::property("modified-must-improve?", "qg-modified-must-improve", p::bool_type(), false),
      p::property("hotspot-coverage-target?", "qg-hotspot-coverage-target", p::bool_type(), false),
  };
  return props;
}

const std::vector<std::string>& qg_properties_keys_wo_preset() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> out;
    for (std::size_t i = 1; i < qg_properties().size(); ++i) out.push_back(qg_properties()[i].id);
    return out;
  }();
  return keys;
}

const p::Properties& settings_properties() {
  static const p::Properties props = [] {
    p::Properties out{
        p::property("coverage-metric", "cov-coverage-metric",
                    p::enum_type("veltarion.features.api.spec.code-coverage/metric"), "line-coverage"),
        p::property("overall-threshold", "cov-overall-threshold", p::ival(), 80),
        p::property("changed-threshold", "cov-changed-threshold", p::ival(), 95),
    };
    out.insert(out.end(), qg_properties().begin(), qg_properties().end());
    return out;
  }();
  return props;
}

}  // namespace veltarion::features::delta::coverage::cov_config
