/*
 * Checks how signed-in sessions are built, stored, listed and ended, using real slot files in a
 * temporary home and local HTTP servers in place of the service. Tokens become a stored record,
 * the record goes to the slot picked by client and account, and logout, editor sign-in and account
 * listing then read or change that slot. The SlotSessions fixture points VELTARION_HOME at its own
 * folder before a test touches storage, and AccountList adds an account endpoint whose answer the
 * test sets before the call. Both change process-wide environment variables, so these tests cannot
 * share a process with others running at the same time.
 */
#include "veltarion/devtools/auth/sessions.hpp"

#include <gtest/gtest.h>

#include <httplib.h>

#include <future>
#include <limits>
#include <thread>

#include "support/fake_veltarion.hpp"
#include "support/temp_dir.hpp"
#include "veltarion/devtools/auth/slot_store.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/http_client.hpp"

namespace veltarion::devtools::auth::sessions {
namespace {

const SimpleClient kClient("vx-cli", {"cli.access", "extra"}, std::nullopt, "https://svc.example");

TEST(SignInRecord, FieldsFromTheTokensWithTheClientsFallbacks) {
  OAuthTokens t;
  t.access_token = "a";
  t.refresh_token = "r";
  // An empty scope list counts as no answer from the service, so the record takes the client's own
  // two scopes.
  t.scopes = std::vector<std::string>{};
  const auto r = stored_credentials(kClient, t, 5000);
  EXPECT_EQ(r.url, "https://svc.example/oauth2/token");
  EXPECT_EQ(r.client_id, "vx-cli");
  EXPECT_EQ(r.scopes, (std::vector<std::string>{"cli.access", "extra"}));
  EXPECT_EQ(r.expires_at, 5000);  // no expires-in: expires now
  EXPECT_FALSE(r.refresh_expires_at);

  t.scopes = std::vector<std::string>{"granted"};
  t.expires_in = 3600;
  t.refresh_expires_at = 99;
  const auto g = stored_credentials(kClient, t, 5000);
  EXPECT_EQ(g.scopes, (std::vector<std::string>{"granted"}));
  // expires_in is in seconds and the record in milliseconds: 3600 * 1000 added to a now of 5000
  // gives 3605000. refresh_expires_at is copied without conversion.
  EXPECT_EQ(g.expires_at, 5000 + 3600000);
  EXPECT_EQ(g.refresh_expires_at, 99);
}

TEST(SignInRecord, ExpiryOverflowFailsInsteadOfWrapping) {
  EXPECT_THROW(expires_at_ms(1e300, 0), std::overflow_error);
  // The seconds here times 1000 already come to about the largest 64-bit value, so with a now of
  // 10000000 added the sum cannot fit. The call must throw, since a wrapped result would be a
  // negative time that reads as long expired.
  EXPECT_THROW(expires_at_ms(static_cast<double>(std::numeric_limits<std::int64_t>::max() / 1000), 10000000),
               std::overflow_error);
}

class SlotSessions : public ::testing::Test {
 protected:
  // VX_ACCOUNT_ID is cleared because a value inherited from the developer's shell would select
  // another slot and change what these tests read and write.
  void SetUp() override {
    ::setenv("VELTARION_HOME", tmp_.path().c_str(), 1);
    ::unsetenv("VX_ACCOUNT_ID");
  }
  void TearDown() override {
    ::unsetenv("VELTARION_HOME");
    ::unsetenv("VX_ACCOUNT_ID");
  }
  // GoogleTest builds a new fixture object for each test, so every test starts with a folder of
  // its own.
  vx_test::TempDir tmp_;
};

TEST_F(SlotSessions, StoringWithAnAccountLeavesTheOtherSlotsAlone) {
  OAuthTokens t;
  t.access_token = "browser";
  // With no account set, the tokens go to the slot without an account number, which is read back
  // below with std::nullopt.
  store_tokens(kClient, t);
  ::setenv("VX_ACCOUNT_ID", "7", 1);
  t.access_token = "seven";
  // VX_ACCOUNT_ID is now 7, so the same client stores into slot 7. Reading both slots afterwards
  // shows that the second sign-in did not overwrite the first.
  store_tokens(login_client(kClient), t);
  const auto slot = core::slot_client(kClient);
  EXPECT_EQ(storage::load_credentials(slot, 7)->access_token, "seven");
  EXPECT_EQ(storage::load_credentials(slot, std::nullopt)->access_token, "browser");
}

TEST_F(SlotSessions, SlotStoreRoundTripsTheTokenServicesRecord) {
  SlotCredentialStore store;
  EXPECT_FALSE(store.load_credentials(kClient));
  // save_credentials returns the record as stored, not the input. It equals what a later load
  // gives, so the custom member is already gone from it.
  const StoredCredentials saved = store.save_credentials(
      kClient, {{"url", "u"}, {"client-id", "vx-cli"}, {"access-token", "a"}, {"expires-at", 12}, {"custom", 1}});
  const auto loaded = store.load_credentials(kClient);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(*loaded, saved);
  EXPECT_EQ((*loaded)["access-token"], "a");
  EXPECT_FALSE(loaded->contains("custom"));  // not part of the slot format
  store.delete_credentials(kClient);
  EXPECT_FALSE(store.load_credentials(kClient));
}

TEST_F(SlotSessions, ListAccountsIsCloudOnly) {
  config::ServiceConfig onprem;
  onprem.onprem = true;
  try {
    list_accounts(onprem, kClient, {});
    // FAIL() ends the test when no exception came. An exception of another type passes the catch
    // below, and GoogleTest reports it as a failure.
    FAIL();
  } catch (const UserFacingError& e) {
    EXPECT_STREQ(e.what(), "list-accounts is only available on Veltarion Cloud.");
  }
}

TEST_F(SlotSessions, LogoutRevokesTheAccessTokenOnlyWithoutARefreshToken) {
  vx_test::FakeVeltarion svc;
  // The client is tied to the fake service's address, so a revoke call made by logout arrives
  // there and can be counted.
  const SimpleClient client = resolve_client("cli")(std::nullopt, svc.base_url());
  config::ServiceConfig cfg;
  // No slot: nothing revoked, signed out.
  EXPECT_EQ(logout(cfg, client, {}).status, core::kSignedOut);
  EXPECT_TRUE(svc.revoke_requests().empty());

  // The record has no refresh token, so the access token is the only one logout can revoke. Its
  // url and client id are taken from the client, since a slot with another client's id loads as
  // absent.
  storage::StoredCredentials r;
  r.url = client_url(client);
  r.client_id = client.client_id;
  r.access_token = "only-access";
  storage::save_credentials(core::slot_client(client), std::nullopt, r);
  EXPECT_EQ(logout(cfg, client, {}).status, core::kSignedOut);
  ASSERT_EQ(svc.revoke_requests().size(), 1u);
  const auto form = svc.revoke_requests()[0];
  EXPECT_NE(std::find(form.begin(), form.end(), std::pair<std::string, std::string>{"token", "only-access"}),
            form.end());
  EXPECT_FALSE(storage::load_credentials(core::slot_client(client), std::nullopt));
}

TEST_F(SlotSessions, EditorSignInStoresTheSessionOrEndsCancelled) {
  vx_test::FakeVeltarion svc;
  const SimpleClient client = resolve_client("ide")(std::nullopt, svc.base_url());
  config::ServiceConfig cfg;
  // The flow must exist before the browser thread starts, because its authorize_url is what that
  // thread opens.
  const LoginFlow flow = start_login(client, 19876);
  // finish_login waits for the browser's side of the sign-in, so the request has to run on another
  // thread or neither would end. The lambda holds flow by reference; that works because flow is
  // declared before the future, whose destructor waits for the task.
  auto browser = std::async(std::launch::async, [&] {
    http::HttpRequest req;
    req.client = http::Client{};
    // With no throw on an error status, a bad answer shows up as a wrong number in the comparison
    // below instead of as an exception from browser.get().
    req.throw_on_status = false;
    req.timeout_ms = 20000;
    return http::get(flow.authorize_url, std::move(req)).status;
  });
  const auto auth = finish_login(cfg, flow, slot_services());
  EXPECT_EQ(browser.get(), 200);
  EXPECT_EQ(auth.source, "oauth");
  EXPECT_EQ(auth.client_id, "vx-ide");
  const auto stored = storage::load_credentials(core::slot_client(client), std::nullopt);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->access_token, auth.access_token);

  const LoginFlow cancelled = start_login(client, 19876);
  // Cancelling comes before finish_login, which must then report the cancellation rather than wait
  // for a browser that never comes.
  cancel_login(cancelled);
  try {
    finish_login(cfg, cancelled, slot_services());
    FAIL();
  } catch (const UserFacingError& e) {
    EXPECT_EQ(e.data().value("auth-error", ""), "auth/cancelled");
  }
  // The failed sign-in left the stored session as it was.
  EXPECT_EQ(storage::load_credentials(core::slot_client(client), std::nullopt)->access_token, auth.access_token);
}

// A stand-in account list at /api/v2/user/accounts.
class AccountList : public SlotSessions {
 protected:
  // The order matters: the base sets up the environment, the route is registered, and the port is
  // bound before the thread starts. So the port number is known for the URL, and the socket exists
  // before a test sends its request. listen_after_bind blocks, which is why it needs its own
  // thread.
  void SetUp() override {
    SlotSessions::SetUp();
    server_.Get("/api/v2/user/accounts", [this](const httplib::Request& req, httplib::Response& res) {
      // The handler reads status_ and body_ when a request arrives, so a test sets them before
      // calling list_accounts and looks at auth_seen_ after it returns.
      auth_seen_ = req.get_header_value("Authorization");
      res.status = status_;
      res.set_content(body_, "application/json");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // The URL ends in two slashes while the route above matches one exact path. The request is
    // answered only if the trailing slashes are dropped before user/accounts is added.
    cfg_.api_url = "http://127.0.0.1:" + std::to_string(port_) + "/api/v2//";
    cfg_.access_token = "env";
    cfg_.auth_header = "Bearer env";
  }
  // stop() makes the listening call return so that join() can finish. Destroying a std::thread
  // that was not joined would end the whole process.
  void TearDown() override {
    server_.stop();
    thread_.join();
    SlotSessions::TearDown();
  }
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  int status_ = 200;
  std::string body_;
  std::string auth_seen_;
  config::ServiceConfig cfg_;
};

TEST_F(AccountList, AccountsMarkedBySlotFilesInServiceOrder) {
  body_ = R"({"accounts":[{"id":42,"name":"Acme","type":"org","role":"admin","slug":"acme"},{"id":7}]})";
  storage::StoredCredentials r;
  r.url = client_url(kClient);
  r.client_id = kClient.client_id;
  r.access_token = "a";
  // A slot file for account 42 is what marks that account as authenticated. Account 7 has no slot
  // and comes back false, with its missing fields as nullopt.
  storage::save_credentials(core::slot_client(kClient), 42, r);
  const auto accounts = list_accounts(cfg_, kClient, {});
  EXPECT_EQ(auth_seen_, "Bearer env");
  ASSERT_EQ(accounts.size(), 2u);
  EXPECT_EQ(accounts[0], (RemoteAccount{42, "Acme", "org", "admin", "acme", true}));
  EXPECT_EQ(accounts[1], (RemoteAccount{7, std::nullopt, std::nullopt, std::nullopt, std::nullopt, false}));

  // An answer without an accounts member counts as an empty list, not as an error.
  body_ = "{}";
  EXPECT_TRUE(list_accounts(cfg_, kClient, {}).empty());
}

TEST_F(AccountList, ErrorStatusFailsAtTheUser) {
  status_ = 401;
  try {
    list_accounts(cfg_, kClient, {});
    FAIL();
  } catch (const UserFacingError& e) {
    EXPECT_STREQ(e.what(), "Failed to list accounts (HTTP 401).");
    EXPECT_EQ(e.data()["status"], 401);
    EXPECT_EQ(e.data()["remedy"], "Ensure you are signed in to Veltarion Cloud and try again.");
  }
}

TEST(RemoteAccounts, NormalisedToTheirKnownFields) {
  const auto a = normalize_account(util::Json{{"id", 42}, {"name", "Acme"}, {"extra", 1}});
  EXPECT_EQ(a.id, 42);
  EXPECT_EQ(a.name, "Acme");
  EXPECT_FALSE(a.slug);
  // The absent fields are written differently: slug is left out, while type appears as null.
  const util::Json j = to_json(a);
  EXPECT_FALSE(j.contains("slug"));
  EXPECT_FALSE(j.contains("extra"));
  EXPECT_TRUE(j["type"].is_null());
  // The id is the one required field and must be a number, so a missing id and a text id both
  // throw.
  EXPECT_THROW(normalize_account(util::Json{{"name", "x"}}), std::exception);
  EXPECT_THROW(normalize_account(util::Json{{"id", "x"}}), std::exception);
}

}  // namespace
}  // namespace veltarion::devtools::auth::sessions
