/*
 * Decides which credential a command uses and what it reports about it, run against a fake clock,
 * token decoder and refresh. A token from the configuration comes first, then a password, then the
 * OAuth session stored in the client's slot. `status` and `configured_auth` only describe that
 * state, while `effective_auth` and `token` need a usable credential and throw without one. The
 * fixture records decoded tokens and counts refreshes, so the tests can also tell which steps did
 * not run.
 */
#include "veltarion/devtools/auth/core.hpp"

#include <stdlib.h>

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"
#include "veltarion/devtools/errors.hpp"

namespace {

namespace core = veltarion::devtools::auth::core;
namespace st = veltarion::devtools::auth::storage;
using veltarion::devtools::UserFacingError;
using veltarion::devtools::config::ServiceConfig;

constexpr std::int64_t kNow = 1'700'000'000'000;
// The client asks for two scopes while `store` saves only "openid", so the tests can tell whether
// a scope list came from the slot or from the client.
const core::AuthClient kClient("vx-ide", {"openid", "offline_access"}, std::nullopt, "https://service.example");

ServiceConfig cloud() {
  ServiceConfig c;
  c.api_url = "https://api.service.example/v2/";
  c.kiosk_url = "https://service.example:8443/configuration/user/token?x=1";
  c.auth_header = "Bearer env-token";
  return c;
}

struct UserFacing {
  std::string message;
  std::string status;
};

UserFacing user_facing(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const UserFacingError& e) {
    return {e.what(), e.data().value("status", "")};
  }
  return {"<none>", ""};
}

class EffectiveCredential : public ::testing::Test {
 protected:
  // The home directory is redirected before any slot is written, so the tests work in their own
  // temporary directory, and `VX_ACCOUNT_ID` is cleared so that the caller's environment cannot
  // change the results.
  void SetUp() override {
    ::setenv("VELTARION_HOME", tmp_.path().c_str(), 1);
    ::unsetenv("VX_ACCOUNT_ID");
    services_.now_ms = [] { return kNow; };
    // Only tokens that start with "jwt-" can be decoded, all to user 7 and account 42. The attempt
    // is recorded before that check, so `decoded_` also lists tokens that fail.
    services_.access_token_info = [this](const std::string& token) -> std::optional<core::TokenInfo> {
      decoded_.push_back(token);
      if (token.rfind("jwt-", 0) != 0) return std::nullopt;
      return core::TokenInfo{7, 42};
    };
    // Stands in for the refresh. It returns nothing until a test sets `fresh_`, which is how a
    // failed refresh is simulated.
    services_.get_token = [this](const core::AuthClient&) {
      ++refreshes_;
      return fresh_;
    };
  }
  void TearDown() override { ::unsetenv("VELTARION_HOME"); }

  // The default expiry of 1999 ms lies far before `kNow`, so the stored access token is long out
  // of date unless a test says otherwise. Calling this again replaces the slot, which the loops
  // below rely on.
  void store(std::optional<std::string> access, std::optional<std::int64_t> refresh_expires_at,
             std::optional<std::int64_t> expires_at = 1999) {
    st::StoredCredentials r;
    r.url = veltarion::devtools::auth::client_url(kClient);
    r.client_id = kClient.client_id;
    r.scopes = {"openid"};
    r.access_token = std::move(access);
    r.refresh_token = "refresh";
    r.expires_at = expires_at;
    r.refresh_expires_at = refresh_expires_at;
    st::save_credentials(core::slot_client(kClient), r);
  }

  vx_test::TempDir tmp_;
  core::Services services_;
  std::vector<std::string> decoded_;
  int refreshes_ = 0;
  std::optional<st::StoredCredentials> fresh_;
};

TEST_F(EffectiveCredential, SourcesInOrderOfPrecedence) {
  struct Case {
    std::optional<std::string> token, token_env_name, password;
    std::string source, env_var;
  };
  const std::vector<Case> cases = {
      {"tok", std::nullopt, "pw", "env-token", "VX_ACCESS_TOKEN"},
      {"tok", "DEV_VX_ACCESS_TOKEN", std::nullopt, "env-token", "DEV_VX_ACCESS_TOKEN"},
      {" \t", std::nullopt, "pw", "env-basic-auth", "VX_USERNAME:VX_PASSWORD"},
      {"", std::nullopt, "", "oauth", ""},
  };
  // The last case reaches the stored session, and without a refreshed token `effective_auth` would
  // throw there.
  fresh_ = st::StoredCredentials{};
  fresh_->access_token = "fresh";
  for (const auto& c : cases) {
    ServiceConfig config = cloud();
    config.access_token = c.token;
    config.token_env_name = c.token_env_name;
    config.password = c.password;
    // A session is stored in every case, so the configured token or password has to win over it
    // and not merely fill a gap. A blank token such as " \t" counts as missing and lets the
    // password through, and an empty password in turn leaves the session.
    store("jwt-stored", std::nullopt);
    core::EffectiveAuth auth = core::effective_auth(config, kClient, services_);
    EXPECT_EQ(auth.source, c.source);
    EXPECT_EQ(auth.status, "signed_in");
    if (c.source != "oauth") {
      EXPECT_EQ(auth.env_var, c.env_var);
      EXPECT_EQ(auth.auth_header, "Bearer env-token");  // the configuration's, unchanged
      EXPECT_EQ(auth.api_url, "https://api.service.example");
      EXPECT_FALSE(auth.client_id);
    }
  }
  EXPECT_EQ(refreshes_, 1);  // only the stored session asks for a token
}

TEST_F(EffectiveCredential, WithoutSlotTheSessionIsSignedOut) {
  // Describing a missing session is not an error: the record shows the client's own scopes and
  // zero for both expiry times. The same state makes `effective_auth` throw below.
  core::EffectiveAuth auth = core::configured_auth(cloud(), kClient, services_);
  EXPECT_EQ(core::to_json(auth).dump(),
            R"({"source":"oauth","status":"signed_out","api-url":"https://api.service.example",)"
            R"("client-id":"vx-ide","client-url":"https://service.example/oauth2/token",)"
            R"("scopes":"openid offline_access","expires-at":0,"refresh-token-expires-at":0,)"
            R"("storage-file":")" + st::credential_file(core::slot_client(kClient)).string() + R"("})");
  UserFacing error = user_facing([&] { core::effective_auth(cloud(), kClient, services_); });
  EXPECT_EQ(error.message, "OAuth not signed in. Run `vx auth login`.");
  EXPECT_EQ(error.status, "signed_out");
  EXPECT_EQ(refreshes_, 0);
}

TEST_F(EffectiveCredential, StoredStatusFollowsTheRefreshExpiry) {
  struct Case {
    std::optional<std::string> access;
    std::optional<std::int64_t> refresh_expires_at;
    std::string status;
  };
  const std::vector<Case> cases = {
      {"jwt-a", std::nullopt, "signed_in"},  // an old access token alone never expires the session
      {"jwt-a", kNow + 1, "signed_in"},
      {"jwt-a", kNow, "expired"},
      {std::nullopt, kNow - 1, "expired"},
      {std::nullopt, std::nullopt, "signed_out"},
  };
  for (const auto& c : cases) {
    // The refresh expiry decides, and its boundary is inclusive: `kNow` itself is expired while
    // `kNow + 1` is still signed in. With neither an access token nor a refresh expiry the session
    // is signed out, even though `store` saved a refresh token.
    store(c.access, c.refresh_expires_at);
    core::EffectiveAuth shown = core::status(cloud(), kClient, services_);
    EXPECT_EQ(shown.status, c.status);
    // Stored times are in milliseconds and reported times in whole seconds, rounded down, so 1999
    // becomes 1.
    EXPECT_EQ(shown.expires_at, 1);  // 1999 ms
    EXPECT_EQ(shown.refresh_token_expires_at, c.refresh_expires_at ? *c.refresh_expires_at / 1000 : 0);
    EXPECT_FALSE(shown.auth_header || shown.access_token || shown.refresh_token);
    EXPECT_EQ(shown.user_id.has_value(), c.status == "signed_in");
  }
  // The slot still holds the last case of the loop, the signed-out one.
  UserFacing error = user_facing([&] { core::effective_auth(cloud(), kClient, services_); });
  EXPECT_EQ(error.message, "OAuth not signed in. Run `vx auth login`.");
  store("jwt-a", kNow);
  error = user_facing([&] { core::token(cloud(), kClient, services_); });
  EXPECT_EQ(error.message, "Stored OAuth session expired. Run `vx auth login`.");
  EXPECT_EQ(error.status, "expired");
  // Neither the status calls nor the refused requests asked for a new token; a session known to be
  // unusable is turned down before any refresh.
  EXPECT_EQ(refreshes_, 0);
}

TEST_F(EffectiveCredential, LiveRecordCarriesTheRefreshedTokenAndTheStoredIdentity) {
  store("jwt-stored", kNow + 60'000);
  st::StoredCredentials fresh;
  // This token cannot be decoded, so the user and account expected below can only come from the
  // stored one.
  fresh.access_token = "opaque-fresh";
  fresh.expires_at = 1'800'000'000'999;
  fresh.scopes = {"openid", "extra"};
  fresh_ = fresh;
  core::EffectiveAuth live = core::effective_auth(cloud(), kClient, services_);
  EXPECT_EQ(live.auth_header, "Bearer opaque-fresh");
  EXPECT_EQ(live.access_token, "opaque-fresh");
  EXPECT_EQ(live.expires_at, 1'800'000'000);
  EXPECT_EQ(live.scopes, "openid extra");
  EXPECT_EQ(live.user_id, 7);  // read from the stored token, before the refresh
  EXPECT_EQ(live.account_id, 42);
  EXPECT_EQ(decoded_.back(), "jwt-stored");

  // The slot still looks signed in, but a refresh that yields nothing ends in a signed-out error.
  fresh_.reset();
  UserFacing error = user_facing([&] { core::effective_auth(cloud(), kClient, services_); });
  EXPECT_EQ(error.message, "No usable OAuth token available. Run `vx auth login`.");
  EXPECT_EQ(error.status, "signed_out");

  // A token that cannot be decoded costs only the user and account ids; the session itself still
  // counts as signed in.
  store("not-decodable", std::nullopt);
  core::EffectiveAuth shown = core::status(cloud(), kClient, services_);
  EXPECT_EQ(shown.status, "signed_in");
  EXPECT_FALSE(shown.user_id || shown.account_id);
}

TEST_F(EffectiveCredential, ScopesComeFromTheSlotListElseFromTheClient) {
  store("jwt-a", std::nullopt);
  EXPECT_EQ(core::status(cloud(), kClient, services_).scopes, "openid");
  const auto file = st::credential_file(core::slot_client(kClient));
  // The slot file is edited directly because `store` writes a fixed scope list. An empty list is
  // an answer in itself and gives "", and only a missing key falls back to the client's scopes.
  auto json = veltarion::util::read(file);
  json["scopes"] = veltarion::util::Json::array();
  veltarion::util::write(json, file);
  EXPECT_EQ(core::status(cloud(), kClient, services_).scopes, "");  // granted nothing
  json.erase("scopes");
  veltarion::util::write(json, file);
  EXPECT_EQ(core::status(cloud(), kClient, services_).scopes, "openid offline_access");
}

TEST_F(EffectiveCredential, BaseUrlDropsOnlyThePath) {
  // The port and the query survive, so the question mark follows the port directly. Without a
  // kiosk URL there is no base URL.
  EXPECT_EQ(core::config_base_url(cloud()), "https://service.example:8443?x=1");
  ServiceConfig none = cloud();
  none.kiosk_url.reset();
  EXPECT_FALSE(core::config_base_url(none));
}

}  // namespace
