#include "veltarion/devtools/service_config.hpp"

#include <gtest/gtest.h>

#include "veltarion/devtools/config.hpp"
#include "veltarion/util/encodings.hpp"

namespace cfg = veltarion::devtools::config;

namespace {

// The service variables are set in the `process` layer, which also hides the real ones.
class ServiceProfiles : public ::testing::Test {
 protected:
  void SetUp() override { use({}); }
  void TearDown() override { cfg::set_env_overrides(cfg::kProcessLayer, std::nullopt); }
  static void use(cfg::OverrideMap vars) {
    for (const char* name : {"VX_ENV", "VX_CLOUD_API_URL", "VX_ONPREM_URL", "VX_ONPREM_API_URL", "VX_PROJECT_URL",
                             "VX_ACCESS_TOKEN", "VX_USERNAME", "VX_PASSWORD", "DEV_VX_ACCESS_TOKEN",
                             "DEV_VX_PROJECT_URL", "STAGING_VX_ACCESS_TOKEN", "STAGING_VX_PROJECT_URL",
                             "VX_PROD_CLOUD_API_URL", "VX_STAGING_CLOUD_API_URL", "VX_PROD_PORTAL_URL",
                             "VX_STAGING_PORTAL_URL", "VX_PROD_APP_URL", "VX_STAGING_APP_URL", "VX_DEV_HOST"}) {
      vars.try_emplace(name, std::nullopt);
    }
    cfg::set_env_overrides(cfg::kProcessLayer, vars);
  }
};

}  // namespace

TEST_F(ServiceProfiles, NoVariablesGiveProd) {
  const auto c = cfg::config();
  EXPECT_FALSE(c.onprem);
  EXPECT_EQ(c, cfg::prod());
  EXPECT_EQ(c.api_url, "https://api.veltarion.com/v2/");
  EXPECT_EQ(c.telemetry_url, "https://devtools.veltarion.com/api/analytics/events/cli");
  EXPECT_EQ(c.kiosk_url, "https://app.veltarion.com/users/me/pat");
  EXPECT_EQ(c.token_env_name, "VX_ACCESS_TOKEN");
  EXPECT_FALSE(c.access_token);
  EXPECT_FALSE(c.project_id);
  EXPECT_EQ(c.auth_header, "Bearer ");
}

TEST_F(ServiceProfiles, EachCloudProfileReadsItsOwnPrefix) {
  struct Case {
    const char* env;
    const char* token_var;
    const char* api;
    std::optional<std::string> telemetry;
    const char* portal;
  };
  const std::vector<Case> cases{
      {"prod", "VX_ACCESS_TOKEN", "https://api.veltarion.com/v2/",
       "https://devtools.veltarion.com/api/analytics/events/cli", "https://devtools.veltarion.com"},
      {"staging", "STAGING_VX_ACCESS_TOKEN", "https://api.staging.veltarion.com/v2/",
       "https://devtools.staging.veltarion.com/api/analytics/events/cli", "https://devtools.staging.veltarion.com"},
      {"dev", "DEV_VX_ACCESS_TOKEN", "http://localhost:4000/v2/", std::nullopt, "http://localhost:4001"},
      {"test", "DEV_VX_ACCESS_TOKEN", "http://localhost:4000/v2/", std::nullopt, "http://localhost:4001"},
      {"Dev", "VX_ACCESS_TOKEN", "https://api.veltarion.com/v2/",
       "https://devtools.veltarion.com/api/analytics/events/cli", "https://devtools.veltarion.com"},
  };
  for (const auto& c : cases) {
    use({{"VX_ENV", c.env}, {c.token_var, "tok"}, {std::string(c.token_var).replace(std::string(c.token_var).find("ACCESS_TOKEN"), 12, "PROJECT_URL"),
                                                    "https://api.veltarion.com/api/v2/code-coverage/projects/42"}});
    const auto s = cfg::config();
    EXPECT_EQ(s.token_env_name, c.token_var) << c.env;
    EXPECT_EQ(s.access_token, "tok") << c.env;
    EXPECT_EQ(s.auth_header, "Bearer tok") << c.env;
    EXPECT_EQ(s.project_id, "42") << c.env;
    EXPECT_EQ(s.api_url, c.api) << c.env;
    EXPECT_EQ(s.telemetry_url, c.telemetry) << c.env;
    EXPECT_EQ(cfg::devtools_portal(), c.portal) << c.env;
    EXPECT_FALSE(s.onprem) << c.env;
  }
  use({{"VX_ENV", "test"}});
  EXPECT_EQ(cfg::config(), cfg::dev());
  EXPECT_TRUE(cfg::dev_or_test());
}

TEST_F(ServiceProfiles, CloudApiUrlReplacesEveryProfileEvenWhenEmpty) {
  use({{"VX_CLOUD_API_URL", "http://127.0.0.1:9/v2/"}, {"VX_ENV", "staging"}});
  EXPECT_EQ(cfg::config().api_url, "http://127.0.0.1:9/v2/");
  use({{"VX_CLOUD_API_URL", ""}});
  EXPECT_EQ(cfg::config().api_url, "");
}

TEST_F(ServiceProfiles, OnPremiseAddresses) {
  use({{"VX_ONPREM_URL", "https://vx.corp///"}, {"VX_ONPREM_API_URL", "https://other/api"}});
  auto c = cfg::config();
  EXPECT_TRUE(c.onprem);
  EXPECT_EQ(c.api_url, "https://vx.corp/api/v2");
  EXPECT_EQ(c.kiosk_url, "https://vx.corp/configuration/user/token");
  EXPECT_EQ(c.telemetry_url, "https://devtools.veltarion.com/api/analytics/events/cli");
  EXPECT_FALSE(c.token_env_name);

  use({{"VX_PROJECT_URL", "https://vx.corp:8443/api/v2/code-coverage/projects/17"}});
  c = cfg::config();
  EXPECT_EQ(c.api_url, "https://vx.corp:8443/api/v2");
  EXPECT_EQ(c.project_id, "17");

  use({{"VX_PROJECT_URL", "HTTPS://vx.corp/projects/17"}, {"VX_ONPREM_API_URL", "https://api.corp/v2"}});
  EXPECT_EQ(cfg::config().api_url, "https://api.corp/v2");

  use({{"VX_ONPREM_API_URL", "https://api.veltarion.com/v2/"}});
  EXPECT_FALSE(cfg::onprem());
  use({{"VX_ONPREM_API_URL", "http://localhost:4000/api/v2/x"}});
  EXPECT_FALSE(cfg::onprem());
  use({{"VX_ONPREM_API_URL", "  "}});
  EXPECT_FALSE(cfg::onprem());
  for (const char* onprem_api : {"http://localhost:4000/api/x",
                                 "http://localhost:40000/v2", "https://localhost:4000/v2"}) {
    use({{"VX_ONPREM_API_URL", onprem_api}});
    EXPECT_TRUE(cfg::onprem()) << onprem_api;
  }
  use({{"VX_ONPREM_API_URL", "http://localhost:4000/v2"}});
  EXPECT_FALSE(cfg::onprem());

  // The digits of the first "/projects/" that has any.
  use({{"VX_PROJECT_URL", "https://vx.corp/projects/x/projects/23/y"}});
  EXPECT_EQ(cfg::config().project_id, "23");
  use({{"VX_PROJECT_URL", "ftp://vx.corp/projects/"}});
  EXPECT_FALSE(cfg::config().project_id);
}

TEST_F(ServiceProfiles, OnPremiseCredentials) {
  use({{"VX_ONPREM_URL", "https://vx.corp"}, {"VX_USERNAME", "ann"}});
  EXPECT_EQ(cfg::config().auth_header, "Basic " + veltarion::util::b64("ann:"));
  use({{"VX_ONPREM_URL", "https://vx.corp"}, {"VX_USERNAME", "ann"}, {"VX_PASSWORD", "pw"}, {"VX_ACCESS_TOKEN", "t"}});
  EXPECT_EQ(cfg::config().auth_header, "Basic YW5uOnB3");
  use({{"VX_ONPREM_URL", "https://vx.corp"}, {"VX_ACCESS_TOKEN", "t"}});
  EXPECT_EQ(cfg::config().auth_header, "Bearer t");
  const auto json = cfg::to_json(cfg::config());
  EXPECT_FALSE(json.contains("access-token"));
  EXPECT_FALSE(json.contains("password"));
}

TEST_F(ServiceProfiles, ServiceHostsAreSettings) {
  use({{"VX_PROD_PORTAL_URL", "http://127.0.0.1:5/"}, {"VX_PROD_CLOUD_API_URL", "http://127.0.0.1:6/v2/"}});
  EXPECT_EQ(cfg::devtools_portal(), "http://127.0.0.1:5");
  EXPECT_EQ(cfg::config().api_url, "http://127.0.0.1:6/v2/");
  EXPECT_EQ(cfg::config().telemetry_url, "http://127.0.0.1:5/api/analytics/events/cli");
}
