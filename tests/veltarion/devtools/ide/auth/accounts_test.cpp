#include "veltarion/devtools/ide/auth/accounts.hpp"

#include <gtest/gtest.h>

#include "ide_auth_env.hpp"
#include "veltarion/features/security/oauth2/token_persistence.hpp"

namespace veltarion::devtools::ide::auth {
namespace {

using vx_test::failure_of;

// Records what the picker asks of the session.
class RecordingSession : public AccountSession {
 public:
  AuthStatus current;
  std::optional<Credential> credential;
  std::optional<std::string> stored_account;  // the account whose slot exists
  std::vector<std::string> calls;
  bool in_lock = false;

  AuthStatus status() override { return current; }
  Credential require_auth() override {
    if (!credential) throw_auth_failure("Sign in to Veltarion first.", kNotSignedIn);
    return *credential;
  }
  AuthStatus locked(const std::function<AuthStatus()>& transition) override {
    calls.push_back("lock");
    in_lock = true;
    AuthStatus s = transition();
    in_lock = false;
    return s;
  }
  void abandon_login() override { calls.push_back(in_lock ? "abandon" : "abandon outside the lock"); }
  AuthStatus switch_account(const std::string& id) override {
    calls.push_back("switch " + id);
    AuthStatus fields = current;
    fields.account = AuthAccount{id, id};
    current = stored_account == id ? signed_in(fields) : signed_out(fields);
    return current;
  }
  void start_quiet_login() override {
    calls.push_back("login");
    current = signing_in(current, LoginRecord{"L", "https://authorize"});
  }
};

class IdeAccountPicker : public vx_test::IdeAuthEnv {
 protected:
  void SetUp() override {
    IdeAuthEnv::SetUp();
    namespace tp = features::security::oauth2::token_persistence;
    const std::string token = tp::new_access_token(7, 42, now_ms() / 1000 + 3600);
    store_session(token);
    session_.credential = oauth_auth(ide_client());
    AuthStatus fields;
    fields.credential_source = kSourceOauth;
    fields.account = AuthAccount{"42", "Acme"};
    session_.current = signed_in(fields);
  }
  RecordingSession session_;
};

TEST_F(IdeAccountPicker, ListsTheServiceAccountsWithTheirLocalState) {
  svc_.set_accounts({R"({"id":42,"name":"Acme","type":"org"})", R"({"id":7,"name":"Beta"})", R"({"id":9})"});
  const auto accounts = list_accounts(session_);
  ASSERT_EQ(accounts.size(), 3u);
  EXPECT_EQ(accounts[0], (PickerAccount{"42", "Acme", true}));  // the browser-selected slot's account
  EXPECT_EQ(accounts[1], (PickerAccount{"7", "Beta", false}));
  EXPECT_EQ(accounts[2], (PickerAccount{"9", std::nullopt, false}));
  EXPECT_EQ(to_json(accounts[0]).dump(), R"({"id":"42","name":"Acme","signed-in-locally":true})");
}

TEST_F(IdeAccountPicker, NothingToPickWithoutAnAccountOrUnderAnAccessToken) {
  RecordingSession no_account = session_;
  no_account.current.account.reset();
  EXPECT_TRUE(list_accounts(no_account).empty());
  RecordingSession token = session_;
  token.credential = bearer_auth(kSourceSettingToken, "tok");
  EXPECT_TRUE(list_accounts(token).empty());
  const AuthStatus before = token.current;
  EXPECT_EQ(select_account(token, "abc"), before);
  EXPECT_EQ(token.calls, (std::vector<std::string>{"lock"}));
  EXPECT_TRUE(svc_.api_requests().empty());

  RecordingSession out;
  EXPECT_EQ(exception_error(failure_of([&] { list_accounts(out); })).code, kNotSignedIn);
  EXPECT_EQ(exception_error(failure_of([&] { select_account(out, "42"); })).code, kNotSignedIn);
}

TEST_F(IdeAccountPicker, ServiceFailuresCarryCodes) {
  svc_.script_api_answer("/api/v2/user/accounts", {403, "{}", std::nullopt});
  EXPECT_EQ(exception_error(failure_of([&] { list_accounts(session_); })).code, kInvalidToken);
  svc_.script_api_answer("/api/v2/user/accounts", {502, "{}", std::nullopt});
  EXPECT_EQ(exception_error(failure_of([&] { list_accounts(session_); })).code, kNetwork);
}

TEST(IdeAccountIds, PositiveDecimalTextOnly) {
  for (const char* ok : {"42", "+7", "1"}) EXPECT_TRUE(valid_account_id(std::string(ok))) << ok;
  for (const char* bad : {"0", "-3", "abc", "1.5", "", " 4", "99999999999999999999"}) {
    EXPECT_FALSE(valid_account_id(std::string(bad))) << bad;
    const ErrorWithData e = failure_of([&] { assert_valid_account_id(std::string(bad)); });
    EXPECT_STREQ(e.what(), "account-id must be a positive integer");
    EXPECT_EQ(e.data()["rpc-error"], "invalid-params");
  }
  EXPECT_FALSE(valid_account_id(std::nullopt));
}

TEST_F(IdeAccountPicker, SelectSwitchesOrSignsInUnderTheLock) {
  session_.stored_account = "7";
  AuthStatus s = select_account(session_, "7");
  EXPECT_EQ(s.state, kStateSignedIn);
  EXPECT_EQ(s.account->id, "7");
  EXPECT_EQ(session_.calls, (std::vector<std::string>{"lock", "abandon", "switch 7"}));

  session_.calls.clear();
  s = select_account(session_, "+9");
  EXPECT_EQ(s.state, kStateSigningIn);
  EXPECT_EQ(s.login, (LoginRecord{"L", "https://authorize"}));
  EXPECT_EQ(session_.calls, (std::vector<std::string>{"lock", "abandon", "switch +9", "login"}));

  // An invalid id changes nothing: no sign-in abandoned, no pin written.
  session_.calls.clear();
  EXPECT_EQ(failure_of([&] { select_account(session_, "0"); }).data()["rpc-error"], "invalid-params");
  EXPECT_EQ(session_.calls, (std::vector<std::string>{"lock"}));
}

}  // namespace
}  // namespace veltarion::devtools::ide::auth
