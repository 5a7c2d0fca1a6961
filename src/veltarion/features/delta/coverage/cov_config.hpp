#pragma once

// The coverage settings: the coverage metric, its two thresholds and the coverage gates.

#include <string>
#include <vector>

#include "veltarion/features/config/properties.hpp"

namespace veltarion::features::delta::coverage::cov_config {

// The coverage preset choice, then the seven coverage-gate flags.
const config::properties::Properties& qg_properties();
const std::vector<std::string>& qg_properties_keys_wo_preset();
// The metric and the two thresholds, then qg_properties().
const config::properties::Properties& settings_properties();

}  // namespace veltarion::features::delta::coverage::cov_config
