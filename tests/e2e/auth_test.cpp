/*
 * Runs the built binary's auth commands against a fake service and checks exit codes, JSON output,
 * requests received and credential files left on disk. The fixture points this process and the
 * program at one home folder, so a test can plant a session through the storage API, run a command
 * and read back what it did. Request counts on the fake show whether a token was refreshed or
 * revoked, which the output alone would not prove.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <future>
#include <sstream>
#include <thread>

#include "support/fake_veltarion.hpp"
#include "support/run_binary.hpp"
#include "support/temp_dir.hpp"
#include "veltarion/devtools/http_client.hpp"
#include "veltarion/devtools/auth/clients.hpp"
#include "veltarion/devtools/auth/core.hpp"
#include "veltarion/devtools/auth/storage.hpp"
#include "veltarion/util/json.hpp"

namespace {

namespace auth = veltarion::devtools::auth;
namespace st = veltarion::devtools::auth::storage;
using veltarion::util::Json;

std::int64_t now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The program against the fake service, with no credential from the environment.
class AuthCommand : public ::testing::Test {
 protected:
  // The client is resolved here rather than at its declaration because it needs the fake's base
  // URL.
  void SetUp() override {
    // The slot files this process writes and reads are the program's own.
    ::setenv("VELTARION_HOME", vx.app_dir().c_str(), 1);
    ::unsetenv("VX_ACCOUNT_ID");
    client = auth::resolve_client("cli")(std::nullopt, fake.base_url());
  }
  // The environment belongs to the whole process and outlives the fixture, so the variable must
  // not leak into a later test.
  void TearDown() override { ::unsetenv("VELTARION_HOME"); }

  vx_test::RunResult run(std::vector<std::string> args, std::map<std::string, std::optional<std::string>> env = {}) {
    vx_test::RunOptions o;
    o.env = {{"VX_ONPREM_URL", fake.base_url()}, {"VX_ACCESS_TOKEN", std::nullopt}, {"VX_PASSWORD", std::nullopt},
             {"VX_USERNAME", std::nullopt},     {"VX_ACCOUNT_ID", std::nullopt},   {"VX_ONPREM_API_URL", std::nullopt},
             {"VX_PROJECT_URL", std::nullopt}};
    // Applied after the defaults, so a test can put back a single variable, such as
    // VX_ACCESS_TOKEN, and leave the others at nullopt.
    for (auto& [k, v] : env) o.env[k] = v;
    args.insert(args.begin(), "auth");
    return vx.run(args, o);
  }

  // Plants a session whose access token expired one second ago but whose refresh token the fake
  // has issued, so the next command that needs a token has to refresh. It must run before the
  // command under test.
  void store_expired_session(const std::string& refresh_token) {
    fake.issue_refresh_token(refresh_token);
    st::StoredCredentials r;
    r.url = auth::client_url(client);
    r.client_id = client.client_id;
    r.scopes = {"cli.access"};
    r.access_token = "stale-access";
    r.refresh_token = refresh_token;
    r.expires_at = now_ms() - 1000;
    st::save_credentials(auth::core::slot_client(client), std::nullopt, r);
  }

  // Takes the last non-empty line, so earlier output does not matter. With no output at all the
  // parse throws and the test fails.
  static Json last_json_line(const std::string& out) {
    std::istringstream in(out);
    std::string line, last;
    while (std::getline(in, line)) {
      if (!line.empty()) last = line;
    }
    return Json::parse(last);
  }

  vx_test::FakeVeltarion fake;
  vx_test::VxIde vx;
  auth::SimpleClient client;
};

TEST_F(AuthCommand, SignedOutStatusExitsOneAndTokenFailsAtTheUser) {
  // The status is shown before the exit code says it is not usable.
  const auto status = run({"status"});
  EXPECT_EQ(status.exit_code, 1);
  EXPECT_EQ(last_json_line(status.out)["status"], "signed_out") << status.out;
  const auto token = run({"token"});
  // A user-facing error: its data on standard output, the error exit code.
  EXPECT_EQ(token.exit_code, 10);
  EXPECT_EQ(last_json_line(token.out)["status"], "signed_out");
  // With nothing stored there is no refresh token to spend, so the service must not be contacted
  // for one.
  EXPECT_TRUE(fake.token_requests().empty());
}

TEST_F(AuthCommand, ExpiredSessionIsRefreshedOnceAndStoredEncrypted) {
  store_expired_session("rt-start");
  const auto token = run({"token"});
  ASSERT_EQ(token.exit_code, 0) << token.err;
  const Json out = last_json_line(token.out);
  EXPECT_EQ(out["source"], "oauth");
  EXPECT_EQ(out["access-token"], "at-1");
  EXPECT_EQ(out["auth-header"], "Bearer at-1");
  EXPECT_EQ(fake.token_requests().size(), 1u);

  // A second call finds the refreshed session valid: no further grant.
  EXPECT_EQ(last_json_line(run({"token"}).out)["access-token"], "at-1");
  EXPECT_EQ(fake.token_requests().size(), 1u);

  // The raw bytes are searched rather than loaded through the storage API, which would hand back
  // the tokens in clear. The refresh token is asked of the fake, as the stored one need no longer
  // be "rt-start".
  const auto file = st::credential_file(auth::core::slot_client(client), std::nullopt);
  std::ifstream in(file);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text.find("at-1"), std::string::npos);
  EXPECT_EQ(text.find(fake.current_refresh_token()), std::string::npos);
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  // The mask drops the file type bits that st_mode also carries, leaving the permissions: read and
  // write for the owner alone.
  EXPECT_EQ(info.st_mode & 0777, 0600);

  const auto status = run({"status"});
  EXPECT_EQ(status.exit_code, 0) << status.err;
  const Json s = last_json_line(status.out);
  EXPECT_EQ(s["status"], "signed_in");
  EXPECT_EQ(s["storage-file"], file.string());
  // Status describes the session without revealing any token.
  EXPECT_FALSE(s.contains("auth-header"));
  EXPECT_FALSE(s.contains("access-token"));
  EXPECT_FALSE(s.contains("refresh-token"));
}

TEST_F(AuthCommand, InvalidGrantDeletesTheSession) {
  store_expired_session("rt-start");
  // A newer token issued at the service stands for a refresh made elsewhere, which leaves the
  // stored "rt-start" outdated. The refused refresh must also remove the session.
  fake.issue_refresh_token("rt-rotated-elsewhere");
  EXPECT_NE(run({"token"}).exit_code, 0);
  EXPECT_FALSE(st::load_credentials(auth::core::slot_client(client), std::nullopt).has_value());
}

TEST_F(AuthCommand, AccessTokenFromTheEnvironmentOverridesTheStoredSession) {
  // The stored session is expired on purpose: had the program consulted it, a token request would
  // show up at the fake.
  store_expired_session("rt-start");
  const auto token = run({"token"}, {{"VX_ACCESS_TOKEN", "env-secret"}});
  ASSERT_EQ(token.exit_code, 0) << token.err;
  const Json out = last_json_line(token.out);
  EXPECT_EQ(out["source"], "env-token");
  EXPECT_EQ(out["env-var"], "VX_ACCESS_TOKEN");
  EXPECT_TRUE(fake.token_requests().empty());
  EXPECT_EQ(run({"status"}, {{"VX_ACCESS_TOKEN", "env-secret"}}).exit_code, 0);
}

TEST_F(AuthCommand, LogoutRevokesTheRefreshTokenAndDeletesOnlyThisClientsSlots) {
  store_expired_session("rt-start");
  // A second client on the same server, so only the client tells the two slots apart.
  auto other = auth::resolve_client("ide")(std::nullopt, fake.base_url());
  st::StoredCredentials kept;
  kept.url = auth::client_url(other);
  kept.client_id = other.client_id;
  kept.access_token = "ide-access";
  st::save_credentials(auth::core::slot_client(other), std::nullopt, kept);

  const auto out = run({"logout"});
  ASSERT_EQ(out.exit_code, 0) << out.err;
  EXPECT_EQ(last_json_line(out.out)["status"], "signed_out");
  const auto revokes = fake.revoke_requests();
  ASSERT_EQ(revokes.size(), 1u);
  bool sent_refresh = false;
  // The request is a list of key and value pairs, so the flag gathers a match from any position.
  for (const auto& [k, v] : revokes[0]) sent_refresh |= (k == "token" && v == "rt-start");
  EXPECT_TRUE(sent_refresh);
  EXPECT_FALSE(st::load_credentials(auth::core::slot_client(client), std::nullopt).has_value());
  EXPECT_TRUE(st::load_credentials(auth::core::slot_client(other), std::nullopt).has_value());
}

TEST_F(AuthCommand, LogoutNeverSendsAnotherServersTokenToThisOne) {
  auth::SimpleClient elsewhere = auth::resolve_client("cli")(std::nullopt, "https://other.example");
  st::StoredCredentials r;
  r.url = auth::client_url(elsewhere);
  r.client_id = elsewhere.client_id;
  r.refresh_token = "other-server-refresh";
  // Stored under account 7 and another server's URL, so a logout that swept up every slot would
  // send this token to the fake.
  st::save_credentials(auth::core::slot_client(elsewhere), 7, r);

  ASSERT_EQ(run({"logout"}).exit_code, 0);
  EXPECT_TRUE(fake.revoke_requests().empty());
}

TEST_F(AuthCommand, EightProcessesShareOneRefresh) {
  store_expired_session("rt-start");
  // Futures from std::async wait in their destructors, so even when an assertion leaves the test
  // early, the threads finish before the fixture they refer to is destroyed.
  std::vector<std::future<vx_test::RunResult>> runs;
  for (int i = 0; i < 8; ++i) runs.push_back(std::async(std::launch::async, [&] { return run({"token"}); }));
  for (auto& r : runs) {
    const auto result = r.get();
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(last_json_line(result.out)["access-token"], "at-1");
  }
  // All eight start from the same expired session, yet one grant must serve them: the seven others
  // have to pick up the stored result.
  EXPECT_EQ(fake.token_requests().size(), 1u);
}

TEST_F(AuthCommand, LoginAnswersOneJsonLineAndStoresTheSession) {
  // The "browser" the program opens records the URL; the test then follows it.
  vx_test::TempDir bin;
  const auto seen = bin.path() / "seen";
  {
    std::ofstream opener(bin.path() / "xdg-open");
    // The script writes to a temporary name and renames it, so the waiting thread never reads a
    // half-written URL.
    opener << "#!/bin/sh\nprintf '%s' \"$1\" > \"" << seen.string() << ".tmp\" && mv \"" << seen.string()
           << ".tmp\" \"" << seen.string() << "\"\n";
  }
  std::filesystem::permissions(bin.path() / "xdg-open", std::filesystem::perms::owner_all);
  // Started before the login because run returns only when the program has ended, and the login
  // needs the URL visited meanwhile. The wait is at most 2000 times 10 ms, about 20 seconds; after
  // that the URL is empty and the status 0 fails the check for 200.
  auto browser = std::async(std::launch::async, [&] {
    for (int i = 0; i < 2000 && !std::filesystem::exists(seen); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(seen);
    const std::string url((std::istreambuf_iterator<char>(in)), {});
    namespace http = veltarion::devtools::http;
    http::HttpRequest req;
    req.client = http::Client{};
    req.throw_on_status = false;
    req.timeout_ms = 20000;
    return url.empty() ? 0L : http::get(url, std::move(req)).status;
  });
  const char* path = std::getenv("PATH");
  // The temporary folder comes first, so its xdg-open is found before an installed one, while the
  // script can still find mv.
  const auto out = run({"login"}, {{"PATH", bin.path().string() + ":" + (path ? path : "/usr/bin:/bin")}});
  EXPECT_EQ(browser.get(), 200);
  ASSERT_EQ(out.exit_code, 0) << out.err;
  ASSERT_EQ(std::count(out.out.begin(), out.out.end(), '\n'), 1) << out.out;
  const Json answer = Json::parse(out.out);
  EXPECT_EQ(answer["source"], "oauth");
  EXPECT_EQ(answer["status"], "signed_in");
  const std::string access = answer.value("access-token", "");
  // An empty string is found at position 0 of any text, so it is ruled out before the search in
  // the file.
  ASSERT_FALSE(access.empty());

  const auto file = st::credential_file(auth::core::slot_client(client), std::nullopt);
  std::ifstream in(file);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text.find(access), std::string::npos);
  EXPECT_EQ(text.find(fake.current_refresh_token()), std::string::npos);
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600);
  // The folder needs the execute bit to be entered, hence 0700 where the file has 0600.
  ASSERT_EQ(::stat(file.parent_path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700);
}

// A mistyped subcommand ends with the same code 10 as a token request while signed out, and its
// JSON names the valid choices.
TEST_F(AuthCommand, UnknownSubcommandGivesTheChoices) {
  const auto out = run({"frobnicate"});
  EXPECT_EQ(out.exit_code, 10);
  EXPECT_EQ(last_json_line(out.out)["remedy"],
            "Use one of: login, logout, status, token, list-accounts. Run 'vx auth --help' for examples.");
}

}  // namespace
