#include "veltarion/devtools/version_info.hpp"

#include <spdlog/spdlog.h>

#include <iostream>

#include "veltarion/devtools/build_values.hpp"
#include "veltarion/devtools/http_client.hpp"
#include "veltarion/devtools/service_config.hpp"
#include "veltarion/util/json.hpp"
#include "veltarion/util/strings.hpp"
#include "veltarion/util/url.hpp"

namespace veltarion::devtools {
namespace {

constexpr long kVersionCheckTimeoutMs = 5000;

std::vector<Release> releases_of(const util::Json& json) {
  const util::Json* list = &json;
  if (json.is_object()) {
    for (const char* key : {"versions", "releases"}) {
      if (json.contains(key)) list = &json[key];
    }
  }
  if (!list->is_array()) throw std::runtime_error("Unexpected version listing");
  std::vector<Release> out;
  for (const auto& r : *list) {
    Release release{r.at("version").get<std::string>(), {}};
    if (r.contains("items") && r["items"].is_array()) {
      for (const auto& item : r["items"]) release.items.push_back(item.get<std::string>());
    }
    out.push_back(std::move(release));
  }
  return out;
}

}  // namespace

const BuildInfo& build_info() {
  static const BuildInfo info{util::to_lower(build_values::kOsName), build_values::kOsName, build_values::kArch,
                              "vx-ide", build_values::kSha, build_values::kTimestamp};
  return info;
}

std::string running_version() { return build_values::kVersion; }

std::string version_string() {
  const auto& b = build_info();
  return b.target + " version " + running_version() + " (" + b.sha + ")\nBuilt on " + b.os_name + " " + b.arch +
         " at " + b.ts;
}

const std::vector<Release>& version_info() {
  static const std::vector<Release> history{
      {"1.0.0",
       {"Reviews, delta reviews and the editor server share one analysis core.",
        "Extra trusted certificates from VX_CERTS; proxies from HTTPS_PROXY, HTTP_PROXY and NO_PROXY."}},
  };
  return history;
}

std::vector<Release> changes_since_this_version() {
  const std::string portal = config::devtools_portal();
  try {
    util::ParamMap params;
    params.set("version", running_version());
    params.set("full", std::string("true"));
    const std::string url = util::add_params(portal + "/api/cli", params);
    http::HttpRequest req;
    req.timeout_ms = kVersionCheckTimeoutMs;
    req.headers = {{"Accept", "application/json"}};
    return releases_of(util::parse_string(std::string_view(http::get(url, req).body)));
  } catch (const std::exception& e) {
    spdlog::debug("Version check failed: {}", e.what());
    std::cout << "Failed to fetch latest version info from " << portal << "\n" << std::flush;
    return {};
  }
}

void check_and_print_if_new_version(std::ostream& out) {
  try {
    const auto newer = changes_since_this_version();
    if (!newer.empty()) out << "A newer version of vx-ide is available: " << newer.back().version << "\n";
  } catch (const std::exception& e) {
    out << "Could not check for a newer version: " << e.what() << "\n";
  }
}

}  // namespace veltarion::devtools
