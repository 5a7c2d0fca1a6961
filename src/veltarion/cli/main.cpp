#include <string>
#include <vector>

#include "veltarion/cli/entry.hpp"
#include "veltarion/devtools/ide/workspace/analysis_workers.hpp"

int main(int argc, char** argv) {
  // A worker of the server's analysis pool: none of the program's start-up, no command table.
  if (auto worker = veltarion::util::workers::worker_arguments(argc, argv))
    veltarion::devtools::ide::workspace::analysis_workers::run_worker(*worker);
  veltarion::cli::ide_main(std::vector<std::string>(argv + 1, argv + argc));
  return 0;
}
