#pragma once

// The languages' prediction profiles, each under the id of the fast-path register entry whose
// prediction help it measures (bench/predictions/<language>.cpp): what prediction_bench runs.

#include <map>
#include <stdexcept>
#include <string>

namespace vx_bench {

// A profile's own main: argv[0] names the bench and the entry, the rest are its arguments.
using ProfileMain = int (*)(int argc, char** argv);

inline std::map<std::string, ProfileMain>& prediction_profiles() {
  static std::map<std::string, ProfileMain> all;
  return all;
}

struct PredictionProfile {
  PredictionProfile(const char* entry_id, ProfileMain main) {
    if (!prediction_profiles().emplace(entry_id, main).second)
      throw std::logic_error(std::string("prediction profile registered twice: ") + entry_id);
  }
};

}  // namespace vx_bench
