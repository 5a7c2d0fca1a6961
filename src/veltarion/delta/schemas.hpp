#pragma once

// The stored format of a delta analysis: the result with its file results, warnings, gate
// verdicts and new-file information, the scope of one delta analysis and the project settings
// it uses, as data schemas registered under "veltarion.delta.specs/<key>" (the new-file
// warning and its collection under "veltarion.delta.new-files/"). Nothing validates a result
// during a run; the schemas document the format and check it on demand.

#include <string>
#include <string_view>
#include <vector>

#include "veltarion/analysis/schemas/schemas.hpp"
#include "veltarion/schemas/facility.hpp"

namespace veltarion::delta::specs {

inline constexpr std::string_view kSpecNs = "veltarion.delta.specs";
inline constexpr std::string_view kNewFilesNs = "veltarion.delta.new-files";
// The host-object interface that a project's author resolver implements.
using analysis::specs::kAuthorResolverInterface;

// The argument and result schemas of an operation over delta records: documentation of its
// contract, not checked when it runs.
struct Contract {
  std::string operation;
  std::vector<std::string> arguments;  // qualified schema names, in order
  std::string result;                  // a qualified schema name, or the kind "collection", "map", "number"
};
const std::vector<Contract>& contracts();

void register_specs(schemas::Registry& registry);

}  // namespace veltarion::delta::specs
