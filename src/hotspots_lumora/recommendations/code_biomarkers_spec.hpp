#pragma once

// Data specifications of the code properties of a file (their JSON form): value kinds, the
// segment record, the two file forms and the score record.

#include <string_view>

#include "veltarion/specs/facility.hpp"

namespace hotspots_lumora::recommendations {

inline constexpr std::string_view kCodeBiomarkersSpecNs = "hotspots-lumora.recommendations.code-biomarkers-spec";

void register_code_biomarkers_specs(veltarion::specs::Registry& registry);

}  // namespace hotspots_lumora::recommendations
