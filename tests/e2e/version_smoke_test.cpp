/*
 * Runs the built binary's version command and checks its exit code and name.
 */
#include <gtest/gtest.h>

#include "support/run_binary.hpp"

TEST(VersionSmoke, BinaryRunsAndPrintsItsName) {
  vx_test::VxIde vx;
  auto r = vx.run({"version"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("vx-ide version"), std::string::npos) << r.out;
}
