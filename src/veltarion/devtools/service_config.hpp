#pragma once

// The one Veltarion service the program talks to: a cloud profile chosen by VX_ENV (prod,
// staging, dev, test) or an on-premise server named by the VX_ONPREM_* / VX_PROJECT_URL
// variables. Rebuilt from the variables on every call, never cached.
//
// The addresses of the maker's services are settings read through `getenv`, each with its
// default, so tests and private deployments can point them elsewhere:
//   VX_PROD_CLOUD_API_URL, VX_STAGING_CLOUD_API_URL   cloud APIs (versioned, path /v2/)
//   VX_PROD_PORTAL_URL, VX_STAGING_PORTAL_URL         developer-tools portals (no trailing /)
//   VX_PROD_APP_URL, VX_STAGING_APP_URL               web applications (token pages)
//   VX_DEV_HOST                                       host of the local development servers

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace veltarion::devtools::config {

struct ServiceConfig {
  std::optional<std::string> api_url;
  std::optional<std::string> telemetry_url;
  std::optional<std::string> kiosk_url;
  std::optional<std::string> token_env_name;  // cloud profiles only
  std::optional<std::string> access_token;
  std::optional<std::string> project_id;
  std::string auth_header;
  bool onprem = false;
  std::optional<std::string> username;  // on-premise only
  std::optional<std::string> password;  // on-premise only
  bool operator==(const ServiceConfig&) const = default;
};

// Kebab-case record; the password and token are never part of it (they would reach logs).
nlohmann::ordered_json to_json(const ServiceConfig& c);

// The credential part of a cloud record for a variable prefix ("", "DEV", "STAGING").
ServiceConfig base_config(const std::optional<std::string>& prefix);
std::optional<std::string> cloud_api_url(const std::string& default_url);
std::optional<std::string> get_project_id(const std::string& variable);
std::optional<std::string> project_url_to_api_url(const std::string& project_url);
std::string onprem_auth(const std::string& user, const std::optional<std::string>& password);

ServiceConfig prod();
ServiceConfig staging();
ServiceConfig dev();
ServiceConfig test();
// The record of a profile key; anything else (none, unknown, other letter case) gives prod.
ServiceConfig veltarion_cloud(const std::optional<std::string>& profile);
ServiceConfig veltarion_cloud();
ServiceConfig veltarion_onprem();
bool onprem();
// The active service.
ServiceConfig config();

// Developer-tools portal base address for a profile (dev and test: local port 4001).
std::string devtools_portal(const std::optional<std::string>& profile);
std::string devtools_portal();
bool dev_or_test();

}  // namespace veltarion::devtools::config
