#include "veltarion/devtools/ide/auth/credentials.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "ide_auth_env.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/ide/auth/status.hpp"

namespace veltarion::devtools::ide::auth {
namespace {

using IdeCredentials = vx_test::IdeAuthEnv;
using std::nullopt;
using Opt = std::optional<std::string>;

TEST(IdeCredentialSource, PrecedenceAndBlanks) {
  struct Case {
    Opt env, setting, oauth, expected;
  };
  const Case cases[] = {
      {"e", "s", "signed_in", "env-token"},
      {"  e  ", nullopt, nullopt, "env-token"},
      {" \t", "s", "signed_in", "setting-token"},
      {nullopt, " s ", "signed_in", "setting-token"},
      {nullopt, "   ", "signed_in", "oauth"},
      {"", "", "signed_in", "oauth"},
      {nullopt, nullopt, "expired", nullopt},
      {nullopt, nullopt, "signed_out", nullopt},
      {nullopt, nullopt, nullopt, nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(credential_source(c.env, c.setting, c.oauth), c.expected)
        << c.env.value_or("-") << "|" << c.setting.value_or("-") << "|" << c.oauth.value_or("-");
  }
}

TEST(IdeOrvelToken, ExplicitThenActiveWhenAllowed) {
  int calls = 0;
  auto active = [&]() -> Opt {
    ++calls;
    return "active";
  };
  EXPECT_EQ(orvel_token({"explicit", true, active}), "explicit");
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(orvel_token({"", true, active}), "active");
  EXPECT_EQ(orvel_token({nullopt, true, [] { return Opt(); }}), nullopt);
  calls = 0;
  EXPECT_EQ(orvel_token({"", false, active}), nullopt);
  EXPECT_EQ(orvel_token({nullopt, false, active}), nullopt);
  EXPECT_EQ(calls, 0);
}

TEST_F(IdeCredentials, EnvironmentTokenWinsTrimmed) {
  store_session("at-1");
  ::setenv("VX_ACCESS_TOKEN", "  tok  ", 1);
  EXPECT_EQ(env_token(), "tok");
  const auto c = active_auth(std::string("setting"), ide_client());
  ASSERT_TRUE(c);
  EXPECT_EQ(c->source, "env-token");
  EXPECT_EQ(c->access_token, "tok");
  EXPECT_EQ(c->auth_header, "Bearer tok");
  ::setenv("VX_ACCESS_TOKEN", "   ", 1);
  EXPECT_EQ(env_token(), nullopt);
}

TEST_F(IdeCredentials, SettingTokenTrimmedThenOauthThenNothing) {
  const auto client = ide_client();
  EXPECT_EQ(client.client_id, "vx-ide");
  EXPECT_EQ(active_auth(nullopt, client), nullopt);
  const auto setting = active_auth(std::string(" set "), client);
  ASSERT_TRUE(setting);
  EXPECT_EQ(setting->source, "setting-token");
  EXPECT_EQ(setting->access_token, "set");
  EXPECT_EQ(setting->auth_header, "Bearer set");

  store_session("at-1");
  const auto oauth = active_auth(std::string(" "), client);
  ASSERT_TRUE(oauth);
  EXPECT_EQ(oauth->source, "oauth");
  EXPECT_EQ(oauth->auth_header, "Bearer at-1");
  EXPECT_TRUE(oauth->expires_at);
}

TEST_F(IdeCredentials, ExpiredStoredSessionIsNoSource) {
  store_session("at-1", "rt-0", now_ms() - 1000, now_ms() - 1000);
  EXPECT_EQ(active_source(nullopt, ide_client()), nullopt);
  EXPECT_EQ(active_auth(nullopt, ide_client()), nullopt);
}

TEST_F(IdeCredentials, UnusableSessionIsRevokedWhenTheSlotIsGoneElseNetwork) {
  // A due refresh that the service rejects deletes the slot: the session has ended.
  store_session("at-old", "rt-stale", now_ms() - 1000);
  svc_.issue_refresh_token("rt-current");
  try {
    oauth_auth(ide_client());
    FAIL();
  } catch (const ErrorWithData& e) {
    EXPECT_STREQ(e.what(), "OAuth session unusable");
    EXPECT_EQ(exception_error(e), error(kSessionRevoked));
  }
  // A due refresh that cannot reach the service keeps the slot: retry later.
  ::setenv("VX_ONPREM_URL", "http://127.0.0.1:1", 1);
  store_session("at-old", "rt-0", now_ms() - 1000);
  try {
    oauth_auth(ide_client());
    FAIL();
  } catch (const ErrorWithData& e) {
    EXPECT_EQ(exception_error(e).code, kNetwork) << e.what() << " " << e.data().dump();
  }
}

TEST_F(IdeCredentials, AuthForRejectsUnknownSources) {
  EXPECT_THROW(auth_for("password", nullopt, ide_client()), std::invalid_argument);
  EXPECT_THROW(auth_for("", nullopt, ide_client()), std::invalid_argument);
}

}  // namespace
}  // namespace veltarion::devtools::ide::auth
