#include "veltarion/devtools/ide/auth/compute.hpp"

#include <gtest/gtest.h>

#include "ide_auth_env.hpp"

namespace veltarion::devtools::ide::auth {
namespace {

class IdeStatusComputation : public vx_test::IdeAuthEnv {
 protected:
  void SetUp() override {
    IdeAuthEnv::SetUp();
    server_ = AuthServer{svc_.base_url(), true, "env", svc_.base_url() + "/configuration/user/token"};
    svc_.accept_token("good", {11, "tom", std::nullopt});
  }
  StatusContext context(std::optional<std::string> setting = std::nullopt) const {
    return StatusContext{std::move(setting), server_, std::nullopt, std::nullopt};
  }
  AuthStatus signed_in_previous(const std::string& source) const {
    AuthStatus fields;
    fields.server = server_;
    fields.credential_source = source;
    fields.user = AuthUser{"9", "old"};
    fields.account = AuthAccount{"3", "Old"};
    fields.expires_at = 123;
    return signed_in(fields);
  }
  void service_down() { ::setenv("VX_ONPREM_URL", "http://127.0.0.1:1", 1); }
  AuthServer server_;
};

TEST_F(IdeStatusComputation, NoCredentialIsSignedOutWithoutRequests) {
  AuthStatus s = current_status(context());
  EXPECT_EQ(s.state, kStateSignedOut);
  EXPECT_EQ(s.error, std::nullopt);
  EXPECT_FALSE(s.env_token_present);
  EXPECT_EQ(s.server, server_);

  StatusContext unsupported = context();
  unsupported.oauth_supported = false;
  EXPECT_EQ(current_status(unsupported).error, error(kOauthUnsupported));

  // An ended stored session says so, before the knowledge about OAuth.
  store_session("at-1", "rt-0", now_ms() - 10, now_ms() - 10);
  EXPECT_EQ(current_status(unsupported).error, error(kSessionRevoked));
  ::setenv("VX_ACCESS_TOKEN", "  ", 1);
  EXPECT_FALSE(current_status(context()).env_token_present);
  EXPECT_TRUE(svc_.api_requests().empty());
  EXPECT_TRUE(svc_.token_requests().empty());
}

TEST_F(IdeStatusComputation, AccessTokenSignedInWithUserAndNoExpiry) {
  StatusContext c = context("good");
  c.oauth_supported = false;
  const AuthStatus s = current_status(c);
  EXPECT_EQ(s.state, kStateSignedIn);
  EXPECT_EQ(s.credential_source, kSourceSettingToken);
  EXPECT_EQ(s.user, (AuthUser{"11", "tom"}));
  EXPECT_EQ(s.account, std::nullopt);
  EXPECT_EQ(s.expires_at, std::nullopt);
  EXPECT_EQ(s.oauth_supported, false);
  EXPECT_FALSE(s.orvel_credential);  // on premise
  // No account in "me": the account list is not asked.
  for (const auto& r : svc_.api_requests()) EXPECT_EQ(r.find("/user/accounts"), std::string::npos) << r;
}

TEST_F(IdeStatusComputation, OauthSignedInWithAccountNameAndExpiryInMilliseconds) {
  const std::int64_t expires = now_ms() + 3'600'000;
  store_session("at-5", "rt-0", expires);
  StatusContext c = context();
  c.oauth_supported = false;
  AuthStatus s = current_status(c);
  EXPECT_EQ(s.state, kStateSignedIn);
  EXPECT_EQ(s.credential_source, kSourceOauth);
  EXPECT_EQ(s.user, (AuthUser{"7", "ann"}));
  EXPECT_EQ(s.account, (AuthAccount{"42", "Acme"}));
  ASSERT_TRUE(s.expires_at);
  EXPECT_EQ(*s.expires_at, expires / 1000 * 1000);
  EXPECT_EQ(s.oauth_supported, true);
  EXPECT_EQ(svc_.api_requests().back(), "/api/v2/user/accounts Bearer at-5");

  // An account the list does not name is named by its id.
  svc_.set_accounts({R"({"id":1,"name":"Other"})", R"({"id":42})"});
  s = current_status(c);
  EXPECT_EQ(s.account, (AuthAccount{"42", "42"}));
}

TEST_F(IdeStatusComputation, UnreachableServiceKeepsAReusablePreviousSignedIn) {
  service_down();
  StatusContext c = context("tok");
  c.previous = signed_in_previous(kSourceSettingToken);
  AuthStatus s = current_status(c);
  EXPECT_EQ(s.state, kStateSignedIn);
  EXPECT_EQ(s.error, error(kNetwork));
  EXPECT_EQ(s.user, (AuthUser{"9", "old"}));
  EXPECT_EQ(s.account, (AuthAccount{"3", "Old"}));
  EXPECT_EQ(s.expires_at, 123);

  struct Case {
    const char* name;
    std::optional<AuthStatus> previous;
  };
  AuthStatus other_server = signed_in_previous(kSourceSettingToken);
  other_server.server->url += "/x";
  const Case not_reusable[] = {
      {"other source", signed_in_previous(kSourceOauth)},
      {"other server", other_server},
      {"signed out", signed_out(signed_in_previous(kSourceSettingToken))},
      {"signing in", signing_in(signed_in_previous(kSourceSettingToken), {"l", "u"})},
      {"none", std::nullopt},
  };
  for (const auto& n : not_reusable) {
    c.previous = n.previous;
    s = current_status(c);
    EXPECT_EQ(s.state, kStateSignedIn) << n.name;
    EXPECT_EQ(s.credential_source, kSourceSettingToken) << n.name;
    EXPECT_EQ(s.error, error(kNetwork)) << n.name;
    EXPECT_FALSE(s.user || s.account || s.expires_at) << n.name;
  }
}

TEST_F(IdeStatusComputation, RejectedTokens) {
  // A rejected setting falls back to the OAuth slot: nothing there.
  EXPECT_EQ(current_status(context("bad")).state, kStateSignedOut);
  EXPECT_EQ(current_status(context("bad")).error, error(kInvalidToken));
  // ... a signed-in session there.
  store_session("at-5");
  AuthStatus s = current_status(context("bad"));
  EXPECT_EQ(s.state, kStateSignedIn);
  EXPECT_EQ(s.credential_source, kSourceOauth);
  EXPECT_EQ(s.error, error(kInvalidToken));
  // ... an ended session there.
  store_session("at-5", "rt-0", now_ms() - 10, now_ms() - 10);
  s = current_status(context("bad"));
  EXPECT_EQ(s.state, kStateSignedOut);
  EXPECT_EQ(s.error, error(kSessionRevoked));

  // A rejected environment token: signed out, nothing else tried.
  store_session("at-5");
  ::setenv("VX_ACCESS_TOKEN", "bad", 1);
  s = current_status(context("good"));
  EXPECT_EQ(s.state, kStateSignedOut);
  EXPECT_EQ(s.error, error(kInvalidToken));
  EXPECT_TRUE(s.env_token_present);
  ::unsetenv("VX_ACCESS_TOKEN");

  // A stored OAuth token the service rejects: the session has ended.
  store_session("unknown-token");
  s = current_status(context());
  EXPECT_EQ(s.state, kStateSignedOut);
  EXPECT_EQ(s.error, error(kSessionRevoked));
  EXPECT_FALSE(s.credential_source);
}

TEST_F(IdeStatusComputation, RevokedRefreshSignsOutAndOtherCodesAreReported) {
  store_session("at-old", "rt-stale", now_ms() - 1000);
  svc_.issue_refresh_token("rt-current");
  AuthStatus s = current_status(context());
  EXPECT_EQ(s.state, kStateSignedOut);
  EXPECT_EQ(s.error, error(kSessionRevoked));

  svc_.script_api_answer("/api/v2/me", {500, "{}", std::nullopt});
  s = current_status(context("good"));
  EXPECT_EQ(s.state, kStateSignedIn);
  EXPECT_EQ(s.error, error(kNetwork));
}

TEST_F(IdeStatusComputation, GivenErrorOnlyWhereNoneOfItsOwn) {
  EXPECT_EQ(current_status(context("good"), error(kCancelled)).error, error(kCancelled));
  EXPECT_EQ(current_status(context("good"), error(kCancelled)).state, kStateSignedIn);
  EXPECT_EQ(current_status(context("bad"), error(kCancelled)).error, error(kInvalidToken));
}

}  // namespace
}  // namespace veltarion::devtools::ide::auth
