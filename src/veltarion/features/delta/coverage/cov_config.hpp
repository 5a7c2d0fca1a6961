#pragma once

// The coverage settings: the coverage metric, its two thresholds and the coverage gates.

#include <string>
#include <vector>

#include "veltarion/features/config/properties.hpp"
#include "veltarion/features/delta/integration/integration_config.hpp"

namespace veltarion::features::delta::coverage::cov_config {

// The coverage preset choice, then the seven coverage-gate flags.
const config::properties::Properties& qg_properties();
const std::vector<std::string>& qg_properties_keys_wo_preset();
// The metric and the two thresholds, then qg_properties().
const config::properties::Properties& settings_properties();


using integration::integration_config::ProviderTable;

const ProviderTable& provider_properties();
// settings_properties() and the integration's ignore-other-branches: a preset page's settings.
const config::properties::Properties& settings_properties_prime();
// The coverage page of each provider.
const ProviderTable& properties();
// The live settings with the seven coverage-gate flags as the preset in `cov-qg-preset` sets them.
config::properties::LiveData profile(const config::properties::LiveData& props);
// Without the settings the global preset decides (the preset choice stays).
config::properties::Properties remove_preset_props(const config::properties::Properties& props);

}  // namespace veltarion::features::delta::coverage::cov_config
