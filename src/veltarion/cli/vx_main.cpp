#include <string>
#include <vector>

#include "veltarion/cli/entry.hpp"

int main(int argc, char** argv) {
  veltarion::cli::vx_main(std::vector<std::string>(argv + 1, argv + argc));
  return 0;
}
