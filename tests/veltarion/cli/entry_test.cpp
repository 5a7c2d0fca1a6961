#include "veltarion/cli/entry.hpp"

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"
#include "veltarion/devtools/config.hpp"
#include "veltarion/devtools/errors.hpp"

namespace cli = veltarion::cli;
namespace cfg = veltarion::devtools::config;

namespace {

class Entry : public ::testing::Test {
 protected:
  void SetUp() override { use({}); }
  void TearDown() override { cfg::set_env_overrides(cfg::kProcessLayer, std::nullopt); }
  void use(cfg::OverrideMap vars) {
    vars.try_emplace("VELTARION_HOME", (home_.path() / "app").string());
    vars.try_emplace("VX_ENV", std::nullopt);
    vars.try_emplace("VX_CERTS", std::nullopt);
    cfg::set_env_overrides(cfg::kProcessLayer, vars);
  }

  // Runs the main operation over a table with one command and reports the exit codes.
  struct Run {
    std::vector<int> exits;
    std::string out;
  };
  Run run(std::function<void()> command, std::vector<std::string> words = {"cmd"}) {
    Run r;
    cli::ExitHookScope hook([&](int code) { r.exits.push_back(code); });
    auto main = cli::main_fn({[command] {
                                cli::DispatchEntry e;
                                e.cmds = {"cmd"};
                                e.fn = [command](const cli::ParseResult&) { command(); };
                                return cli::DispatchTable{e};
                              },
                              veltarion::devtools::json_error_handler, true});
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    main(words);
    r.out = testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    return r;
  }

  vx_test::TempDir home_;
};

}  // namespace

TEST(ExitStatus, CodesOutsideTheByteRangeBecomeOne) {
  for (auto [code, status] : {std::pair{0, 0}, {1, 1}, {10, 10}, {255, 255}, {256, 1}, {-1, 1}, {512, 1}}) {
    EXPECT_EQ(cli::process_exit_status(code), status) << code;
  }
}

TEST(CertPaths, SplitAtSemicolonsAndCommas) {
  EXPECT_EQ(cli::split_cert_paths("a.pem;b.pem,c.p12"), (std::vector<std::string>{"a.pem", "b.pem", "c.p12"}));
  EXPECT_EQ(cli::split_cert_paths("a.pem;"), (std::vector<std::string>{"a.pem"}));
  EXPECT_EQ(cli::split_cert_paths("a.pem;;b.pem"), (std::vector<std::string>{"a.pem", "", "b.pem"}));
}

TEST(RulesFileProblem, ThreeLinesOnStandardError) {
  testing::internal::CaptureStderr();
  cli::error_report_stderr({"X", "Y"});
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Problem in ruleset:  X\nHow to fix:  Y\n\n");
}

TEST_F(Entry, ExitUnderAHookOrInDevModeReturns) {
  std::vector<int> codes;
  {
    cli::ExitHookScope hook([&](int code) { codes.push_back(code); });
    cli::exit(10);
  }
  EXPECT_EQ(codes, std::vector<int>{10});
  use({{"VX_ENV", "test"}});
  testing::internal::CaptureStdout();
  cli::exit(300);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Exit called with exit code '300' while in :test mode");
}

TEST_F(Entry, CommandThatReturnsSetsNoExitCode) {
  const auto r = run([] {});
  EXPECT_TRUE(r.exits.empty());
  EXPECT_TRUE(std::filesystem::is_directory(home_.path() / "app"));
}

TEST_F(Entry, ErrorsReachTheHandlerAndExit) {
  auto user = run([] { veltarion::devtools::throw_at_user("No", {{"exit-code", 3}}); });
  EXPECT_EQ(user.exits, std::vector<int>{3});
  EXPECT_EQ(user.out, R"({"cause":"UserFacingError","message":"No"})");
  EXPECT_EQ(run([] { throw std::runtime_error("bad"); }).exits, std::vector<int>{1});
  EXPECT_EQ(run([] { throw 42; }).exits, std::vector<int>{1});
  EXPECT_EQ(run([] {}, {"other"}).exits, std::vector<int>{1});  // no entry: Invocation error
}

TEST_F(Entry, UnreadableCertificateFailsStartUp) {
  use({{"VX_CERTS", (home_.path() / "missing.pem").string()}});
  bool ran = false;
  EXPECT_EQ(run([&] { ran = true; }).exits, std::vector<int>{1});
  EXPECT_FALSE(ran);
  use({{"VX_CERTS", ""}, {"VX_CERTS_PASSWORD", "unused"}});
  EXPECT_TRUE(run([&] { ran = true; }).exits.empty());
  EXPECT_TRUE(ran);
}

TEST_F(Entry, BackgroundPoolsStopOutsideDevAndTestMode) {
  int stopped = 0;
  cli::add_background_pool([&] { ++stopped; });
  use({{"VX_ENV", "dev"}});
  run([] {});
  EXPECT_EQ(stopped, 0);
  use({});
  run([] {});
  EXPECT_EQ(stopped, 1);
}
