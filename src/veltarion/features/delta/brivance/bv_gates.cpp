#include "veltarion/features/delta/brivance/bv_gates.hpp"

#include "veltarion/delta/detectors/quality_gates.hpp"
#include "veltarion/util/json.hpp"

namespace veltarion::features::delta::brivance::bv_gates {

std::string template_as_string() {
  return util::generate_string(veltarion::delta::detectors::quality_gates::generate_template(), util::PrettyOptions{});
}

}  // namespace veltarion::features::delta::brivance::bv_gates
