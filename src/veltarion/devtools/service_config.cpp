/*
 * Builds the service's connection settings from environment variables, either for the hosted cloud
 * or for an on-premises installation. The cloud builders share one route: base_config reads the
 * credentials under an optional prefix, then cloud adds the addresses. config() chooses between
 * the two kinds by calling onprem(), which builds the on-premises settings first and judges them
 * by their API address alone. No settings are stored here, so each call assembles a new value.
 */
#include "veltarion/devtools/service_config.hpp"


#include "veltarion/devtools/config.hpp"
#include "veltarion/util/encodings.hpp"
#include "veltarion/util/strings.hpp"
#include "veltarion/util/url.hpp"

namespace veltarion::devtools::config {
namespace {

// A variable that is set but empty counts as unset, so the fallback applies.
std::string setting(const char* name, const char* fallback) {
  auto v = getenv(name);
  return v && !v->empty() ? *v : std::string(fallback);
}

std::string prod_api() { return setting("VX_PROD_CLOUD_API_URL", "https://api.veltarion.com/v2/"); }
std::string staging_api() { return setting("VX_STAGING_CLOUD_API_URL", "https://api.staging.veltarion.com/v2/"); }
std::string prod_portal() { return setting("VX_PROD_PORTAL_URL", "https://devtools.veltarion.com"); }
std::string staging_portal() { return setting("VX_STAGING_PORTAL_URL", "https://devtools.staging.veltarion.com"); }
std::string prod_app() { return setting("VX_PROD_APP_URL", "https://app.veltarion.com"); }
std::string staging_app() { return setting("VX_STAGING_APP_URL", "https://app.staging.veltarion.com"); }
std::string dev_host() { return setting("VX_DEV_HOST", "localhost"); }

// onprem() matches port 4000 and the /v2 path again to recognise this server, so a change here
// needs the same change there.
std::string dev_api() { return "http://" + dev_host() + ":4000/v2/"; }
std::string dev_app() { return "http://" + dev_host() + ":4000"; }
std::string dev_portal() { return "http://" + dev_host() + ":4001"; }

std::string with_path(const std::string& base, const std::string& path) { return util::trimr_ch(base, '/') + path; }

ServiceConfig cloud(const std::optional<std::string>& prefix, const std::string& default_api,
                    std::optional<std::string> telemetry, const std::string& app) {
  ServiceConfig c = base_config(prefix);
  c.api_url = cloud_api_url(default_api);
  c.telemetry_url = std::move(telemetry);
  c.kiosk_url = with_path(app, "/users/me/pat");
  return c;
}

std::string api_from_base(const std::string& base) { return util::trimr_ch(base, '/') + "/api/v2"; }

// Gives empty text when the address does not parse or has no host; callers must test for that
// before searching with the result.
std::string host_of(const std::string& url) {
  try {
    return util::url_to_parts(url).host.value_or("");
  } catch (const util::UrlSyntaxError&) {
    return "";
  }
}

}  // namespace

// Absent values appear as null, except that token-env-name is left out when unset and username is
// left out for cloud settings. The token, password and authorization header are not part of the
// output.
nlohmann::ordered_json to_json(const ServiceConfig& c) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  auto put = [&](const char* key, const std::optional<std::string>& v) {
    j[key] = v ? nlohmann::ordered_json(*v) : nlohmann::ordered_json(nullptr);
  };
  put("api-url", c.api_url);
  put("telemetry-url", c.telemetry_url);
  put("kiosk-url", c.kiosk_url);
  if (c.token_env_name) put("token-env-name", c.token_env_name);
  put("project-id", c.project_id);
  if (c.onprem) put("username", c.username);
  return j;
}

ServiceConfig base_config(const std::optional<std::string>& prefix) {
  const std::string p = prefix.value_or("");
  // The prefix "STAGING" reads STAGING_VX_ACCESS_TOKEN, while no prefix reads plain
  // VX_ACCESS_TOKEN.
  const std::string sep = util::is_blank(p) ? "" : "_";
  ServiceConfig c;
  c.token_env_name = p + sep + "VX_ACCESS_TOKEN";
  c.access_token = getenv(*c.token_env_name);
  c.project_id = get_project_id(p + sep + "VX_PROJECT_URL");
  c.auth_header = "Bearer " + c.access_token.value_or("");
  return c;
}

// This one variable overrides the API address of every cloud profile, ahead of the profile's own
// variable, which has already been resolved into default_url.
std::optional<std::string> cloud_api_url(const std::string& default_url) {
  if (auto v = getenv("VX_CLOUD_API_URL")) return v;
  return default_url;
}

std::optional<std::string> get_project_id(const std::string& variable) {
  auto value = getenv(variable);
  if (!value) return std::nullopt;
  // The digits after the first "/projects/" that has any.
  static constexpr std::string_view kMarker = "/projects/";
  // In "/projects/x/projects/42/a" the first marker has no digit after it, so the search moves on
  // and returns "42". The min handles digits that run to the end of the text, where the search
  // gives npos.
  for (auto at = value->find(kMarker); at != std::string::npos; at = value->find(kMarker, at + 1)) {
    const std::size_t from = at + kMarker.size();
    const std::size_t to = std::min(value->find_first_not_of("0123456789", from), value->size());
    if (to > from) return value->substr(from, to - from);
  }
  return std::nullopt;
}

std::optional<std::string> project_url_to_api_url(const std::string& project_url) {
  std::size_t start = 0;
  if (util::starts_with(project_url, "http://")) {
    start = 7;
  } else if (util::starts_with(project_url, "https://")) {
    start = 8;
  } else {
    return std::nullopt;
  }
  return project_url.substr(0, std::min(project_url.find('/', start), project_url.size()));
}

// A missing password still leaves the colon, so "ann" alone is encoded as "ann:".
std::string onprem_auth(const std::string& user, const std::optional<std::string>& password) {
  return util::b64(user + ":" + password.value_or(""));
}

ServiceConfig prod() { return cloud(std::nullopt, prod_api(), with_path(prod_portal(), "/api/analytics/events/cli"), prod_app()); }
ServiceConfig staging() {
  return cloud("STAGING", staging_api(), with_path(staging_portal(), "/api/analytics/events/cli"), staging_app());
}
ServiceConfig dev() { return cloud("DEV", dev_api(), std::nullopt, dev_app()); }
ServiceConfig test() { return dev(); }

// An absent or unrecognised profile falls through to production.
ServiceConfig veltarion_cloud(const std::optional<std::string>& profile) {
  if (profile == "staging") return staging();
  if (profile == "dev") return dev();
  if (profile == "test") return test();
  return prod();
}

ServiceConfig veltarion_cloud() { return veltarion_cloud(app_env()); }

ServiceConfig veltarion_onprem() {
  const auto api = getenv("VX_ONPREM_API_URL");
  const auto base = getenv("VX_ONPREM_URL");
  const auto project = getenv("VX_PROJECT_URL");
  ServiceConfig c;
  c.onprem = true;
  // The order sets precedence: the explicit base address, then the origin of the project address,
  // and VX_ONPREM_API_URL last. The first two get /api/v2 appended, while the last is used exactly
  // as given.
  if (base) {
    c.api_url = api_from_base(*base);
  } else if (auto from_project = project ? project_url_to_api_url(*project) : std::nullopt) {
    c.api_url = api_from_base(*from_project);
  } else {
    c.api_url = api;
  }
  c.project_id = get_project_id("VX_PROJECT_URL");
  c.username = getenv("VX_USERNAME");
  c.password = getenv("VX_PASSWORD");
  c.access_token = getenv("VX_ACCESS_TOKEN");
  c.telemetry_url = with_path(prod_portal(), "/api/analytics/events/cli");
  // Replaces only the path of the API address, so the token page is looked for on the same server.
  if (c.api_url) {
    c.kiosk_url = util::update_url(*c.api_url, [](util::UrlParts& p) {
      p.relative_path.reset();
      p.path = std::vector<std::string>{"configuration", "user", "token"};
    });
  }
  // A user name selects Basic authentication even when an access token is also set.
  c.auth_header = c.username ? "Basic " + onprem_auth(*c.username, c.password)
                             : "Bearer " + c.access_token.value_or("");
  return c;
}

bool onprem() {
  const auto api = veltarion_onprem().api_url;
  if (!api || util::is_blank(*api)) return false;
  const std::string prod_host = host_of(prod_api());
  const std::string staging_host = host_of(staging_api());
  // The empty check matters because an empty host would be found in every address and make every
  // installation look like the cloud.
  if (!prod_host.empty() && api->find(prod_host) != std::string::npos) return false;
  if (!staging_host.empty() && api->find(staging_host) != std::string::npos) return false;
  // The local development server: http://<dev host>:4000, an optional /api, then /v2 and the
  // rest of one line.
  const std::string dev_prefix = "http://" + dev_host() + ":4000";
  if (!util::starts_with(*api, dev_prefix)) return true;
  std::string_view rest = std::string_view(*api).substr(dev_prefix.size());
  if (util::starts_with(rest, "/api/v2")) {
    rest.remove_prefix(7);
  } else if (util::starts_with(rest, "/v2")) {
    rest.remove_prefix(3);
  } else {
    return true;
  }
  // A line break in the remainder means the address is not the development server's, so it is
  // treated as on-premises.
  return rest.find_first_of("\r\n") != std::string_view::npos;
}

ServiceConfig config() { return onprem() ? veltarion_onprem() : veltarion_cloud(); }

// The result carries no trailing slash in any profile, so callers can append a path that starts
// with one.
std::string devtools_portal(const std::optional<std::string>& profile) {
  if (profile == "dev" || profile == "test") return dev_portal();
  if (profile == "staging") return util::trimr_ch(staging_portal(), '/');
  return util::trimr_ch(prod_portal(), '/');
}

std::string devtools_portal() { return devtools_portal(app_env()); }

bool dev_or_test() {
  const auto env = app_env();
  return env == "dev" || env == "test";
}

}  // namespace veltarion::devtools::config
