/*
 * Checks how the server address and account variables are chosen, first as plain functions and
 * then through the real configuration layers. The plain tests pass a setting, an environment value
 * and a cloud address to resolve_server() and turn its answer into overrides. The fixture tests
 * call apply_environment(), which writes such overrides into the editor's layer, and read them
 * back with config::getenv() and config::override_of(). Process variables and that layer are
 * shared state, so the order of steps within a test matters.
 */
#include "veltarion/devtools/ide/auth/services.hpp"

#include <gtest/gtest.h>

#include "ide_auth_env.hpp"
#include "veltarion/devtools/ide/auth/settings.hpp"
#include "veltarion/devtools/service_config.hpp"
#include "veltarion/features/security/oauth2/token_persistence.hpp"

namespace veltarion::devtools::ide::auth {
namespace {

using Opt = std::optional<std::string>;
using config::OverrideMap;

// Blanks around the address go first, then trailing slashes. What is empty after that counts as
// not set, so "///" gives no address and not an empty one.
TEST(IdeServerResolution, NormalizeUrl) {
  const std::pair<Opt, Opt> cases[] = {
      {std::nullopt, std::nullopt}, {"", std::nullopt},        {"  \t", std::nullopt},
      {" https://a// ", "https://a"}, {"https://a/b/", "https://a/b"}, {"///", std::nullopt},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(normalize_url(in), out) << in.value_or("<none>");
}

TEST(IdeServerResolution, SettingThenEnvironmentThenCloud) {
  const std::string cloud = "https://cloud.example";
  struct Case {
    Opt setting, env;
    AuthServer expected;
  };
  const Case cases[] = {
      {" https://vx.corp// ", "https://env", {"https://vx.corp", true, "setting", "https://vx.corp/configuration/user/token"}},
      {"https://cloud.example/", "https://env", {cloud, false, "setting", cloud + "/users/me/pat"}},
      {"https://CLOUD.example", std::nullopt,
       {"https://CLOUD.example", true, "setting", "https://CLOUD.example/configuration/user/token"}},
      {"  ", "https://env", {"https://env", true, "env", "https://env/configuration/user/token"}},
      {std::nullopt, std::nullopt, {cloud, false, "default", cloud + "/users/me/pat"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(resolve_server({c.setting, c.env, cloud}), c.expected) << c.setting.value_or("<none>");
  }
}

// A map entry without a value hides that variable, while no map at all leaves the process
// environment in charge. Hence a cloud setting still yields a map: it has to hide VX_ONPREM_URL.
TEST(IdeServerResolution, OverridesOnlyForASetting) {
  const AuthServer onprem = resolve_server({"https://vx.corp", std::nullopt, "https://c"});
  EXPECT_EQ(env_overrides(onprem),
            (OverrideMap{{"VX_ONPREM_URL", "https://vx.corp"}, {"VX_ONPREM_API_URL", std::nullopt},
                         {"VX_PROJECT_URL", std::nullopt}}));
  const AuthServer cloud = resolve_server({"https://c", std::nullopt, "https://c"});
  EXPECT_EQ(env_overrides(cloud), (OverrideMap{{"VX_ONPREM_URL", std::nullopt},
                                               {"VX_ONPREM_API_URL", std::nullopt},
                                               {"VX_PROJECT_URL", std::nullopt}}));
  EXPECT_EQ(env_overrides(resolve_server({std::nullopt, "https://e", "https://c"})), std::nullopt);
  EXPECT_EQ(env_overrides(resolve_server({std::nullopt, std::nullopt, "https://c"})), std::nullopt);
}

// The first argument is the pinned account, the second the one held by the browser-selected slot.
// If they are equal the variable is hidden, so that slot is used; otherwise the pin is written
// into it.
TEST(IdeServerResolution, AccountOverrides) {
  EXPECT_EQ(account_env_overrides(std::nullopt, "5"), OverrideMap{});
  EXPECT_EQ(account_env_overrides("5", "5"), (OverrideMap{{"VX_ACCOUNT_ID", std::nullopt}}));
  EXPECT_EQ(account_env_overrides("5", std::nullopt), (OverrideMap{{"VX_ACCOUNT_ID", "5"}}));
  EXPECT_EQ(account_env_overrides("5", "6"), (OverrideMap{{"VX_ACCOUNT_ID", "5"}}));
}

class IdeEnvironmentLayer : public vx_test::IdeAuthEnv {
 protected:
  // Removes the variable for a moment, because the cloud address is only resolved when nothing
  // else is set, then points it back at the test service for the checks that follow.
  std::string cloud_url() {
    ::unsetenv("VX_ONPREM_URL");
    const std::string url = resolve_from_process_env(std::nullopt).url;
    ::setenv("VX_ONPREM_URL", svc_.base_url().c_str(), 1);
    return url;
  }
};

TEST_F(IdeEnvironmentLayer, EnvironmentServiceLeavesTheOnPremiseVariablesAlone) {
  const AuthServer s = apply_environment(std::nullopt);
  EXPECT_EQ(s, (AuthServer{svc_.base_url(), true, "env", svc_.base_url() + "/configuration/user/token"}));
  EXPECT_EQ(config::override_of("VX_ONPREM_URL"), std::nullopt);
  EXPECT_EQ(config::override_of("VX_ACCOUNT_ID"), std::nullopt);
  EXPECT_TRUE(config::onprem());
}

TEST_F(IdeEnvironmentLayer, CloudSettingBeatsTheEnvironmentAndALaterApplyReplacesIt) {
  const std::string cloud = cloud_url();
  ASSERT_FALSE(cloud.empty());
  // The added slash must be normalized away, or the address would not equal the cloud one and
  // would resolve as on-premise.
  const AuthServer s = apply_environment(cloud + "/");
  EXPECT_EQ(s.source, "setting");
  EXPECT_EQ(s.onprem, false);
  EXPECT_FALSE(config::getenv("VX_ONPREM_URL"));
  EXPECT_FALSE(config::onprem());
  // The editor's own layer never feeds back into the resolution.
  EXPECT_EQ(resolve_from_process_env(std::nullopt).source, "env");

  apply_environment("https://vx.corp");
  EXPECT_EQ(config::getenv("VX_ONPREM_URL"), "https://vx.corp");
  apply_environment(std::nullopt);
  EXPECT_EQ(config::getenv("VX_ONPREM_URL"), svc_.base_url());
  EXPECT_EQ(config::override_of("VX_ONPREM_API_URL"), std::nullopt);
}

TEST_F(IdeEnvironmentLayer, PinnedAccountSelectsItsSlot) {
  ::setenv("VX_ACCOUNT_ID", "99", 1);
  apply_environment(std::nullopt);
  EXPECT_EQ(config::getenv("VX_ACCOUNT_ID"), "99");  // no pin: the process value applies

  pin_account(svc_.base_url(), "42");
  apply_environment(std::nullopt);
  EXPECT_EQ(config::getenv("VX_ACCOUNT_ID"), "42");

  // The browser-selected slot already holds account 42: it is used as it is.
  ::unsetenv("VX_ACCOUNT_ID");
  // Drops the override to 42 left by the previous apply, so that neither the layer nor the process
  // names an account while the session is stored.
  config::set_env_overrides(config::kIdeLayer, std::nullopt);
  namespace tp = features::security::oauth2::token_persistence;
  store_session(tp::new_access_token(7, 42, now_ms() / 1000 + 3600));
  ::setenv("VX_ACCOUNT_ID", "99", 1);
  EXPECT_EQ(browser_slot_account_id(), "42");
  apply_environment(std::nullopt);
  // The in_place form builds an override that exists but has no value. A bare std::nullopt would
  // mean that no override exists, which is the opposite case.
  EXPECT_EQ(config::override_of("VX_ACCOUNT_ID"), std::optional<std::optional<std::string>>(std::in_place, std::nullopt));
  EXPECT_EQ(config::getenv("VX_ACCOUNT_ID"), std::nullopt);
}

}  // namespace
}  // namespace veltarion::devtools::ide::auth
