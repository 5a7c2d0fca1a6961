#pragma once

// Data schemas of the code properties of a file (their JSON form): value kinds, the
// segment record, the two file forms and the score record.

#include <string_view>

#include "veltarion/schemas/facility.hpp"

namespace hotspots_lumora::recommendations {

inline constexpr std::string_view kCodeBiomarkersSchemaNs = "hotspots-lumora.recommendations.code-biomarkers-schema";

void register_code_biomarkers_specs(veltarion::schemas::Registry& registry);

}  // namespace hotspots_lumora::recommendations
