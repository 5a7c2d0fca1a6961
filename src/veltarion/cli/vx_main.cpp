#include <string>
#include <vector>

#include "veltarion/cli/entry.hpp"
#include "veltarion/devtools/commands/delta.hpp"

int main(int argc, char** argv) {
  // A scoring worker of `vx delta`: none of the program's start-up, no command table.
  if (auto worker = veltarion::util::workers::worker_arguments(argc, argv))
    veltarion::devtools::commands::delta::run_worker(*worker);
  veltarion::cli::vx_main(std::vector<std::string>(argv + 1, argv + argc));
  return 0;
}
