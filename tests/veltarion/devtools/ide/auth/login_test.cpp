// Browser sign-in with the program's own flow against the fake service: the loopback listener
// must not outlive a sign-in that could not be recorded.

#include "veltarion/devtools/ide/auth/login.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "support/fake_veltarion.hpp"
#include "support/temp_dir.hpp"
#include "veltarion/devtools/config.hpp"

namespace veltarion::devtools::ide::auth {
namespace {

class DefaultFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config::set_env_overrides(config::kProcessLayer,
                              config::OverrideMap{{"VELTARION_HOME", home.path().string()},
                                                  {"VX_ONPREM_URL", fake.base_url()},
                                                  {"VX_ONPREM_API_URL", std::nullopt},
                                                  {"VX_PROJECT_URL", std::nullopt},
                                                  {"VX_ACCESS_TOKEN", std::nullopt},
                                                  {"VX_ACCOUNT_ID", std::nullopt}});
  }
  void TearDown() override {
    config::set_env_overrides(config::kProcessLayer, std::nullopt);
    config::set_env_overrides(config::kIdeLayer, std::nullopt);
  }

  // Whether this process still listens on the loopback port the authorize URL sends the
  // browser to. Asked of the kernel's socket table and our own descriptors, not by connecting:
  // tests in other processes pick ports from the same range.
  static bool listening(const std::string& authorize_url) {
    std::smatch m;
    if (!std::regex_search(authorize_url, m, std::regex("redirect_uri=http(?:%3A|:)(?:%2F|/){2}127\\.0\\.0\\.1(%3A|:)([0-9]+)"))) {
      ADD_FAILURE() << authorize_url;
      return false;
    }
    const int port = std::stoi(m[2].str());
    std::set<std::string> listening_inodes;
    std::ifstream tcp("/proc/net/tcp");
    std::string line;
    std::getline(tcp, line);  // header
    while (std::getline(tcp, line)) {
      std::istringstream fields(line);
      std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
      fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
      auto colon = local.find(':');
      if (state == "0A" && colon != std::string::npos && std::stoi(local.substr(colon + 1), nullptr, 16) == port)
        listening_inodes.insert(inode);
    }
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
      std::error_code ec;
      std::string target = std::filesystem::read_symlink(fd.path(), ec).string();
      if (!ec && target.rfind("socket:[", 0) == 0 &&
          listening_inodes.count(target.substr(8, target.size() - 9)) > 0)
        return true;
    }
    return false;
  }

  vx_test::TempDir home;
  vx_test::FakeVeltarion fake;
};

TEST_F(DefaultFlowTest, AFailedSigningInPublicationStopsTheListener) {
  SessionServices services = default_session_services();
  std::string authorize_url;
  auto start = services.start_login;
  services.start_login = [&](long timeout_ms) {
    auto flow = start(timeout_ms);
    authorize_url = flow->authorize_url();
    return flow;
  };
  bool fail = false;
  AuthSession session([&](const AuthStatus&) { if (fail) throw std::runtime_error("editor gone"); }, {}, services);
  session.configure({});
  fail = true;
  EXPECT_THROW(login::start(session), std::runtime_error);
  ASSERT_FALSE(authorize_url.empty());
  EXPECT_FALSE(session.pending_login());
  EXPECT_FALSE(listening(authorize_url));
}

TEST_F(DefaultFlowTest, ThePendingSignInListensUntilCancelled) {
  AuthSession session([](const AuthStatus&) {});
  session.configure({});
  LoginRecord record = login::start(session);
  EXPECT_TRUE(listening(record.authorize_url));
  auto status = login::cancel(session, record.login_id);
  EXPECT_EQ(status.error->code, kCancelled);
}

}  // namespace
}  // namespace veltarion::devtools::ide::auth
