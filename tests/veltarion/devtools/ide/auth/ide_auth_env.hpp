#pragma once

// The editor sign-in tests' world: an isolated application folder, the fake service as the
// on-premise service of the process environment, and no credential variables.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include "support/fake_veltarion.hpp"
#include "support/temp_dir.hpp"
#include "veltarion/devtools/auth/core.hpp"
#include "veltarion/devtools/auth/storage.hpp"
#include "veltarion/devtools/config.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/ide/auth/credentials.hpp"

namespace vx_test {

// The ErrorWithData that `fn` raises; a test failure when it raises none.
template <typename Fn>
veltarion::devtools::ErrorWithData failure_of(Fn&& fn) {
  try {
    fn();
  } catch (const veltarion::devtools::ErrorWithData& e) {
    return e;
  }
  ADD_FAILURE() << "no failure";
  return veltarion::devtools::ErrorWithData("", {});
}

class IdeAuthEnv : public ::testing::Test {
 protected:
  static constexpr const char* kVariables[] = {"VX_ACCESS_TOKEN", "VX_ACCOUNT_ID",  "VX_ONPREM_API_URL",
                                               "VX_PROJECT_URL",  "VX_USERNAME",    "VX_PASSWORD",
                                               "VX_ENV",          "VX_ONPREM_URL"};
  void SetUp() override {
    for (const char* v : kVariables) ::unsetenv(v);
    ::setenv("VELTARION_HOME", home_.path().c_str(), 1);
    ::setenv("VX_ONPREM_URL", svc_.base_url().c_str(), 1);
    veltarion::devtools::config::set_env_overrides(veltarion::devtools::config::kIdeLayer, std::nullopt);
  }
  void TearDown() override {
    veltarion::devtools::config::set_env_overrides(veltarion::devtools::config::kIdeLayer, std::nullopt);
    for (const char* v : kVariables) ::unsetenv(v);
    ::unsetenv("VELTARION_HOME");
  }

  static std::int64_t now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  }

  // Writes an OAuth session into the editor client's current slot.
  void store_session(const std::string& access, std::optional<std::string> refresh = "rt-0",
                     std::int64_t expires_at_ms = now_ms() + 3'600'000,
                     std::optional<std::int64_t> refresh_expires_at_ms = std::nullopt) {
    namespace a = veltarion::devtools::auth;
    const a::SimpleClient client = veltarion::devtools::ide::auth::ide_client();
    a::storage::StoredCredentials r;
    r.url = a::client_url(client);
    r.client_id = client.client_id;
    r.access_token = access;
    r.refresh_token = refresh;
    r.expires_at = expires_at_ms;
    r.refresh_expires_at = refresh_expires_at_ms;
    a::storage::save_credentials(a::core::slot_client(client), r);
    if (refresh) svc_.issue_refresh_token(*refresh);
  }

  TempDir home_;
  FakeVeltarion svc_;
};

}  // namespace vx_test
