#pragma once

// The Brivance quality-gate settings: the preset choice and the seven gate flags.

#include <string>
#include <vector>

#include "veltarion/features/config/properties.hpp"

namespace veltarion::features::delta::brivance::bv_config {

// The preset choice first, then the gate flags, in this order.
const config::properties::Properties& qg_properties();
const std::vector<std::string>& qg_properties_keys();
// The seven gate flags.
const std::vector<std::string>& qg_properties_keys_wo_preset();

}  // namespace veltarion::features::delta::brivance::bv_config
