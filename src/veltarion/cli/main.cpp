#include <iostream>

#include "veltarion/devtools/build_values.hpp"

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  std::cout << "vx-ide version " << veltarion::devtools::build_values::kVersion << " ("
            << veltarion::devtools::build_values::kSha << ")\n";
  return 0;
}
