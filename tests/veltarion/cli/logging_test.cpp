#include "veltarion/cli/logging.hpp"

#include <gtest/gtest.h>

namespace cli = veltarion::cli;

namespace {
std::string logged(const std::function<void()>& log) {
  testing::internal::CaptureStderr();
  log();
  spdlog::default_logger()->flush();
  cli::module_logger(cli::kRulesFileModule)->flush();
  std::fflush(stderr);
  return testing::internal::GetCapturedStderr();
}
}  // namespace

TEST(Logging, BareWarningsByDefaultAndTheRulesModuleNever) {
  cli::setup_logging();
  EXPECT_EQ(logged([] {
              spdlog::debug("hidden debug");
              spdlog::info("hidden info");
              spdlog::warn("shown {}", 1);
              cli::module_logger(cli::kRulesFileModule)->error("never");
            }),
            "shown 1\n");
}

TEST(Logging, VerboseAddsDebugWithLevelAndTime) {
  cli::setup_logging();
  cli::set_verbose_logging();
  const std::string out = logged([] {
    spdlog::debug("now visible");
    cli::module_logger(cli::kRulesFileModule)->error("never");
  });
  cli::setup_logging();
  EXPECT_NE(out.find(" DEBUG ["), std::string::npos) << out;
  EXPECT_NE(out.find(" - now visible\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("never"), std::string::npos) << out;
  EXPECT_EQ(logged([] { spdlog::debug("quiet again"); }), "");
}
