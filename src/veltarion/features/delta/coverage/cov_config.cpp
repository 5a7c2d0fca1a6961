/*
 * Builds the coverage setting lists out of one another and applies a preset to live values. The
 * gate list goes into the settings list, which gains one integration setting and then closes the
 * page of each provider. Each list or table is a function-local static, built on first use and
 * then shared by reference. The two functions at the end work on copies: one sets the gate flags
 * from the preset, the other filters a list by id.
 */
#include "veltarion/features/delta/coverage/cov_config.hpp"

#include <algorithm>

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

// Skips index 0 by position, not by id, so the preset choice must stay first in qg_properties(); a
// flag placed ahead of it would be lost here and the preset id taken for a flag.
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


namespace ic = integration::integration_config;

const ProviderTable& provider_properties() {
  static const ProviderTable t = [] {
    ProviderTable out;
    // Providers without settings of their own still get an empty entry, since properties() reads
    // with at(), which throws on a missing key.
    for (const auto& k : ic::provider_keys()) out[k] = {};
    out["github"] = {p::property("initialize-check-run", "cov-initialize-check-run",
                                 p::enum_type("veltarion.features.delta.coverage.cov-config/initialize-check-run"),
                                 "always")};
    return out;
  }();
  return t;
}

const p::Properties& settings_properties_prime() {
  static const p::Properties props = [] {
    p::Properties out = settings_properties();
    out.push_back(ic::prop_ignore_other_branches());
    return out;
  }();
  return props;
}

const ProviderTable& properties() {
  static const ProviderTable t = [] {
    ProviderTable out;
    for (const auto& k : ic::provider_keys()) {
      p::Properties list = provider_properties().at(k);
      const auto& integration = ic::provider_properties().at(k);
      list.insert(list.end(), integration.begin(), integration.end());
      list.insert(list.end(), settings_properties_prime().begin(), settings_properties_prime().end());
      out[k] = std::move(list);
    }
    return out;
  }();
  return t;
}

p::LiveData profile(const p::LiveData& props) {
  // "all" follows the flag list by itself; the other two presets name their flags, so a new gate
  // stays off there until added.
  static const std::map<std::string, std::vector<std::string>> kOn{
      {"minimal", {"overall-coverage?", "new-and-changed-code?"}},
      {"medium", {"overall-coverage?", "new-and-changed-code?", "no-decline-in-coverage?", "new-file-coverage?"}},
      {"all", qg_properties_keys_wo_preset()},
  };
  // A preset that is absent, not a string or unknown to kOn leaves every flag false, and so does
  // "global"; "custom" is handled in the loop below.
  auto preset_it = props.find("cov-qg-preset");
  const std::string preset = preset_it != props.end() && preset_it->second.kind() == p::Value::Kind::string
                                 ? preset_it->second.as_string()
                                 : "";
  p::LiveData out = props;
  for (const auto& flag : qg_properties_keys_wo_preset()) {
    auto given = props.find(flag);
    // Only "custom" keeps given flags, with absent ones false. Under "minimal" a given
    // "new-file-coverage?" of true is reset here, and then just the two listed flags are set.
    out[flag] = preset == "custom" && given != props.end() ? given->second : p::Value(false);
  }
  if (auto on = kOn.find(preset); on != kOn.end())
    for (const auto& flag : on->second) out[flag] = true;
  return out;
}

p::Properties remove_preset_props(const p::Properties& props) {
  p::Properties out;
  for (const auto& prop : props) {
    // The metric and both thresholds go too, not just the flags, while ignore-other-branches stays
    // because settings_properties() lacks it.
    bool preset_decides = prop.id != "cov-qg-preset" &&
                          std::any_of(settings_properties().begin(), settings_properties().end(),
                                      [&](const p::Property& s) { return s.id == prop.id; });
    if (!preset_decides) out.push_back(prop);
  }
  return out;
}

}  // namespace veltarion::features::delta::coverage::cov_config
