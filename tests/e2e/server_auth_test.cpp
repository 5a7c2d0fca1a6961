// Sign-in over `vx-ide server` as an editor sees it, against the fake service: statuses as
// answers and as notifications, browser sign-in, sign-out from a terminal, an unreachable
// service, accounts and project links.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "editor_client.hpp"
#include "support/fake_refactoring_service.hpp"
#include "support/fake_veltarion.hpp"
#include "support/temp_dir.hpp"
#include "veltarion/devtools/http_client.hpp"

namespace {

using namespace std::chrono_literals;
using vx_test::EditorClient;
using vx_test::Json;

constexpr const char* kChanged = "vx-ide/authStatusChanged";

bool state_is(const Json& params, const char* state) { return params.value("state", "") == state; }

// The editor is declared after the fake, and members are destroyed in reverse order, so the editor
// goes before the service it talks to.
class ServerAuth : public ::testing::Test {
 protected:
  // Held by pointer so that a test can end the service midway with reset().
  std::unique_ptr<vx_test::FakeVeltarion> fake = std::make_unique<vx_test::FakeVeltarion>();
  std::unique_ptr<EditorClient> editor;
  // A copy taken once the fake exists, which is why it is declared after it; it stays readable
  // when the fake is gone.
  std::string fake_url = fake->base_url();

  // Shared by the server and the terminal command of the logout test, so that both use one
  // service. The retry interval of 200 ms lets a test sit through background retries.
  std::map<std::string, std::optional<std::string>> service_env() const {
    return {{"VX_ONPREM_URL", fake_url},     {"VX_ACCESS_TOKEN", std::nullopt}, {"VX_ACCOUNT_ID", std::nullopt},
            {"VX_ONPREM_API_URL", std::nullopt}, {"VX_PROJECT_URL", std::nullopt}, {"VX_USERNAME", std::nullopt},
            {"VX_PASSWORD", std::nullopt},   {"VX_IDE_AUTH_RETRY_MS", "200"}};
  }
  void SetUp() override {
    EditorClient::Options options;
    options.env = service_env();
    editor = std::make_unique<EditorClient>(options);
    ASSERT_TRUE(editor->wait_notification("vx-ide/start")) << editor->stderr_text();
  }

  // Counts status notifications from an index into the message list, as message_count gives it; 0
  // covers the whole session. Only what has arrived by now is seen, so a test for silence must
  // sleep first.
  std::size_t changes_after(std::size_t from) {
    std::size_t n = 0;
    auto all = editor->messages();
    for (std::size_t i = from; i < all.size(); ++i)
      if (all[i].value("method", "") == kChanged) ++n;
    return n;
  }

  // Follows the authorize URL as a browser would, through to the loopback callback page.
  static long browse(const std::string& url) {
    namespace http = veltarion::devtools::http;
    http::HttpRequest req;
    req.client = http::Client{};
    req.throw_on_status = false;
    req.timeout_ms = 20000;
    return http::get(url, std::move(req)).status;
  }

  // Configures, signs in through the browser and answers the signed-in notification.
  Json sign_in() {
    editor->request("vx-ide/auth-configure", Json::object());
    // Taken before the login, so that a signed-in notification arriving before the wait begins is
    // still found, and one from earlier is not taken for it.
    std::size_t from = editor->message_count();
    Json login = editor->request("vx-ide/auth-login")["result"];
    EXPECT_EQ(browse(login.value("authorize-url", "")), 200);
    auto signed_in = editor->wait_notification(
        kChanged, [](const Json& p) { return state_is(p, "signed-in"); }, vx_test::kEditorWait, from);
    // EXPECT and not ASSERT, which only compiles in a function returning void. After a failure the
    // caller gets a null Json and its test goes on.
    EXPECT_TRUE(signed_in) << editor->stderr_text();
    return signed_in ? (*signed_in)["params"] : Json();
  }
};

TEST_F(ServerAuth, ConfigureAnswersSignedOutWithoutANotification) {
  Json answer = editor->request("vx-ide/auth-configure", Json::object());
  ASSERT_TRUE(answer.contains("result")) << answer;
  const Json& status = answer["result"];
  EXPECT_EQ(status["state"], "signed-out");
  EXPECT_EQ(status["server"]["url"], fake_url);
  EXPECT_EQ(status["server"]["pat-url"], fake_url + "/configuration/user/token");
  EXPECT_EQ(status["env-token-present"], false);
  EXPECT_EQ(status["orvel-credential"], false);
  // Silence cannot be waited for, so a stray notification gets 300 ms to arrive before the count
  // over the whole session.
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(changes_after(0), 0u);
}

TEST_F(ServerAuth, BrowserSignInNotifiesSigningInThenSignedInWithTheUserFromMe) {
  editor->request("vx-ide/auth-configure", Json::object());
  Json login = editor->request("vx-ide/auth-login");
  ASSERT_TRUE(login.contains("result")) << login;
  const Json& record = login["result"];
  ASSERT_TRUE(record.contains("login-id")) << record;
  EXPECT_EQ(record["login-id"].get<std::string>().size(), 36u);
  EXPECT_EQ(record["authorize-url"].get<std::string>().rfind(fake_url, 0), 0u) << record;
  // Awaited before browsing, while the login is still pending; it carries the same record as the
  // request's answer.
  auto signing_in = editor->wait_notification(kChanged, [](const Json& p) { return state_is(p, "signing-in"); });
  ASSERT_TRUE(signing_in);
  EXPECT_EQ((*signing_in)["params"]["login"], record);

  EXPECT_EQ(browse(record["authorize-url"]), 200);
  auto done = editor->wait_notification(kChanged, [](const Json& p) { return state_is(p, "signed-in"); });
  ASSERT_TRUE(done) << editor->stderr_text();
  const Json& status = (*done)["params"];
  EXPECT_EQ(status["credential-source"], "oauth");
  EXPECT_EQ(status["user"]["id"], "7");
  EXPECT_EQ(status["user"]["name"], "ann");
  EXPECT_EQ(status["account"]["id"], "42");
  EXPECT_TRUE(status["login"].is_null());
  EXPECT_TRUE(status["expires-at"].is_number_integer());
  // Milliseconds since the epoch: well after 2020 in milliseconds, not seconds.
  EXPECT_GT(status["expires-at"].get<std::int64_t>(), 1'577'836'800'000LL);
}

// The login is never opened in a browser, so it is still pending when cancelled. The answer is a
// normal result with the reason in its error field, not a failed request.
TEST_F(ServerAuth, CancelLoginAnswersCancelled) {
  editor->request("vx-ide/auth-configure", Json::object());
  Json record = editor->request("vx-ide/auth-login")["result"];
  Json answer = editor->request("vx-ide/auth-cancel-login", Json{{"loginId", record["login-id"]}});
  ASSERT_TRUE(answer.contains("result")) << answer;
  EXPECT_EQ(answer["result"]["state"], "signed-out");
  EXPECT_EQ(answer["result"]["error"]["code"], "auth/cancelled");
  EXPECT_EQ(answer["result"]["error"]["message"], "Sign-in was cancelled.");
}

TEST_F(ServerAuth, ATerminalLogoutIsNoticedWithinAboutASecond) {
  sign_in();
  std::size_t from = editor->message_count();
  auto env = service_env();
  // The command must find the same stored sign-in as the server, hence the editor's own home
  // directories; with others the server would have no logout to notice.
  env["VELTARION_HOME"] = (editor->home() / "app").string();
  env["HOME"] = editor->home().string();
  vx_test::RunOptions options;
  options.env = env;
  auto out = vx_test::run_program(VX_IDE_BINARY, {"auth", "logout", "--client", "ide"}, options);
  ASSERT_EQ(out.exit_code, 0) << out.err << out.out;
  // Started once the command has ended, so its run time is not measured. The wait allows 5 s but
  // the check 2 s: a notification after 3 s fails on its time, not as missing.
  auto started = std::chrono::steady_clock::now();
  auto signed_out = editor->wait_notification(
      kChanged, [](const Json& p) { return state_is(p, "signed-out"); }, 5s, from);
  ASSERT_TRUE(signed_out) << editor->stderr_text();
  EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
}

TEST_F(ServerAuth, AnUnreachableServiceKeepsTheOAuthSessionSignedInWithANetworkError) {
  sign_in();
  fake.reset();  // the service goes away
  // This call meets the dead service. A network failure is reported beside the session and does
  // not end it: the user read at sign-in is still there.
  Json answer = editor->request("vx-ide/auth-status");
  ASSERT_TRUE(answer.contains("result")) << answer;
  EXPECT_EQ(answer["result"]["state"], "signed-in");
  EXPECT_EQ(answer["result"]["error"]["code"], "auth/network");
  EXPECT_EQ(answer["result"]["user"]["id"], "7");
  // The background retries (shortened here) find the same status and tell the editor nothing.
  std::size_t from = editor->message_count();
  // Longer than the 200 ms retry interval, so that a retry can fall within it.
  std::this_thread::sleep_for(700ms);
  EXPECT_EQ(changes_after(from), 0u);
}

TEST_F(ServerAuth, AProjectLinkRoundTripsThroughTheSharedDocument) {
  fake->set_projects({R"({"id":17,"name":"Shop"})", R"({"id":18,"name":"Blog"})"}, 50);
  sign_in();
  vx_test::TempDir repo;
  std::filesystem::create_directories(repo.path() / ".git");
  std::filesystem::create_directories(repo.path() / "src");
  const std::string inside = (repo.path() / "src").string();

  // Set from a subfolder and read back from the root below, so both paths lead to one link. The
  // project id goes in as the number 17 and comes back as a string.
  Json set = editor->request("vx-ide/project-link-set", Json{{"repoPath", inside}, {"projectId", 17}});
  ASSERT_TRUE(set.contains("result")) << set;
  EXPECT_EQ(set["result"]["project"]["id"], "17");
  EXPECT_TRUE(std::filesystem::exists(editor->home() / "app" / "ide" / "project-links.json"));
  Json got = editor->request("vx-ide/project-link-get", Json{{"repoPath", repo.path().string()}});
  ASSERT_TRUE(got.contains("result")) << got;
  EXPECT_EQ(got["result"], set["result"]);
  EXPECT_EQ(got["result"]["project"]["name"], "Shop");

  // The root directory is taken to lie in no repository, and such a path is refused as invalid
  // params, not answered with an empty link.
  Json outside = editor->request("vx-ide/project-link-get", Json{{"repoPath", "/"}});
  EXPECT_EQ(outside["error"]["code"], -32602) << outside;
}

TEST_F(ServerAuth, InvalidAccountIdsUnderOAuthAreInvalidParams) {
  sign_in();
  // Zero, a negative, a word, a fraction and an empty string, all sent as strings; the null stands
  // for leaving accountId out. Each gets the same code and message.
  for (const Json& id : {Json("0"), Json("-3"), Json("abc"), Json("1.5"), Json(""), Json(nullptr)}) {
    Json params = Json::object();
    if (!id.is_null()) params["accountId"] = id;
    Json answer = editor->request("vx-ide/auth-select-account", params);
    ASSERT_TRUE(answer.contains("error")) << id << answer;
    EXPECT_EQ(answer["error"]["code"], -32602) << id;
    EXPECT_EQ(answer["error"]["message"], "account-id must be a positive integer") << id;
  }
  Json accounts = editor->request("vx-ide/auth-list-accounts");
  ASSERT_TRUE(accounts["result"].is_array()) << accounts;
  ASSERT_FALSE(accounts["result"].empty());
  EXPECT_EQ(accounts["result"][0]["id"], "42");
  EXPECT_TRUE(accounts["result"][0].contains("signed-in-locally"));
}

// Against the cloud (the fake standing in for it), where the editor's credential goes along
// with refactoring requests.
TEST(ServerOrvelToken, AChosenTokenRefusedWith401IsRetriedOnceWithoutOne) {
  vx_test::FakeVeltarion cloud;
  cloud.accept_token("setting-tok", {});
  vx_test::FakeRefactoringService refactoring;
  EditorClient::Options options;
  // Unlike in the fixture above, no on-premises address is given: the cloud addresses lead to one
  // fake, the portal address to the other.
  options.env = {{"VX_ONPREM_URL", std::nullopt},       {"VX_ONPREM_API_URL", std::nullopt},
                 {"VX_PROJECT_URL", std::nullopt},      {"VX_ACCESS_TOKEN", std::nullopt},
                 {"VX_ENV", std::nullopt},              {"VX_PROD_APP_URL", cloud.base_url()},
                 {"VX_PROD_CLOUD_API_URL", cloud.base_url() + "/api/v2/"},
                 {"VX_PROD_PORTAL_URL", refactoring.base_url()}};
  EditorClient editor(options);
  Json status = editor.request("vx-ide/auth-configure", Json{{"accessToken", "setting-tok"}})["result"];
  ASSERT_EQ(status["state"], "signed-in") << status;
  ASSERT_EQ(status["orvel-credential"], true) << status;

  // One refusal is scripted. The server sends the token, gets 401, asks again without the header
  // and passes that answer on, so the editor sees a result and the service two requests.
  refactoring.script({401, R"({"error":"unknown token"})", "application/json", {}});
  Json answer = editor.request("vx-ide/preflight", Json{{"force", true}});
  ASSERT_TRUE(answer.contains("result")) << answer << editor.stderr_text();
  auto received = refactoring.requests();
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].header("authorization"), std::optional<std::string>("Bearer setting-tok"));
  EXPECT_EQ(received[1].header("authorization"), std::nullopt);

  // A token the editor sends itself is final.
  refactoring.script({401, R"({"error":"unknown token"})", "application/json", {}});
  // Forced, so that a reply kept from the request above cannot answer it. The service has then
  // seen 2 + 1 = 3 requests: the refused one was not repeated without the token.
  Json refused = editor.request("vx-ide/preflight", Json{{"force", true}, {"token", "editor-tok"}});
  EXPECT_TRUE(refused.contains("error")) << refused;
  EXPECT_EQ(refactoring.requests().size(), 3u);
}

}  // namespace
