#include "veltarion/util/program_modules.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>

#include "veltarion/devtools/auth/loopback_listener.hpp"

namespace {

namespace auth = veltarion::devtools::auth;
using veltarion::util::module_function;
using veltarion::util::open_program_module;

std::string failure_of(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

// The test program has the sign-in module copied beside it, as a build tree has it beside the
// programs.
TEST(ProgramModules, TheSignInModuleOpensFromBesideTheProgramAndGivesItsFactory) {
  void* module = open_program_module(auth::kLoopbackModule);
  ASSERT_NE(module, nullptr);
  EXPECT_NE(module_function(module, auth::kLoopbackModule, auth::kLoopbackFactory), nullptr);
  EXPECT_NE(failure_of([&] { module_function(module, auth::kLoopbackModule, "no_such_function"); })
                .find("lacks no_such_function"),
            std::string::npos);
}

TEST(ProgramModules, AMissingModuleNamesEveryPlaceTried) {
  const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  const std::string why = failure_of([] { open_program_module("vx-no-such-module.so"); });
  EXPECT_NE(why.find("Cannot load vx-no-such-module.so"), std::string::npos) << why;
  EXPECT_NE(why.find((folder / "vx-no-such-module.so").string()), std::string::npos) << why;
  // The installation's module folder, reached from the programs' folder.
  EXPECT_NE(why.find("vx-ide/vx-no-such-module.so"), std::string::npos) << why;
}

}  // namespace
