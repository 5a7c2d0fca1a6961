/*
 * Picks one service out of three possible sources and turns the choice into environment overrides
 * that the rest of the program reads through the config layers. `apply_environment` drives the
 * whole path: it resolves the service, writes that service's overrides, looks up the pin and the
 * browser slot, then writes the layer again with the account entry added. Two writes are needed
 * because the slot lookup depends on the service the first one puts in force.
 */
#include "veltarion/devtools/ide/auth/services.hpp"

#include "veltarion/devtools/auth/core.hpp"
#include "veltarion/devtools/auth/sessions.hpp"
#include "veltarion/devtools/auth/slot_store.hpp"
#include "veltarion/devtools/ide/auth/credentials.hpp"
#include "veltarion/devtools/ide/auth/settings.hpp"
#include "veltarion/devtools/service_config.hpp"
#include "veltarion/util/strings.hpp"

namespace veltarion::devtools::ide::auth {

namespace {
constexpr const char* kAccountVariable = "VX_ACCOUNT_ID";
}

std::optional<std::string> normalize_url(const std::optional<std::string>& url) {
  if (!url) return std::nullopt;
  std::string s(util::trim(*url));
  while (!s.empty() && s.back() == '/') s.pop_back();
  // Blank or slash-only input such as " // " ends up empty here and counts as no URL, so the next
  // source gets its turn.
  if (s.empty()) return std::nullopt;
  return s;
}

AuthServer with_pat_url(AuthServer server) {
  server.pat_url = server.url + (server.onprem.value_or(false) ? "/configuration/user/token" : "/users/me/pat");
  return server;
}

AuthServer resolve_server(const ResolutionInputs& inputs) {
  AuthServer server;
  if (auto setting = normalize_url(inputs.setting_url)) {
    server.onprem = *setting != inputs.cloud_url;
    server.url = std::move(*setting);
    server.source = "setting";
  } else if (inputs.env_onprem_url) {
    server.url = *inputs.env_onprem_url;
    server.onprem = true;
    server.source = "env";
  } else {
    server.url = inputs.cloud_url;
    server.onprem = false;
    server.source = "default";
  }
  return with_pat_url(std::move(server));
}

std::optional<config::OverrideMap> env_overrides(const AuthServer& server) {
  if (server.source != "setting") return std::nullopt;
  return config::OverrideMap{
      {"VX_ONPREM_URL", server.onprem == true ? std::optional<std::string>(server.url) : std::nullopt},
      {"VX_ONPREM_API_URL", std::nullopt},
      {"VX_PROJECT_URL", std::nullopt},
  };
}

config::OverrideMap account_env_overrides(const std::optional<std::string>& pinned,
                                          const std::optional<std::string>& browser) {
  if (!pinned) return {};
  if (pinned == browser) return {{kAccountVariable, std::nullopt}};
  return {{kAccountVariable, *pinned}};
}

std::optional<std::string> browser_slot_account_id() {
  const auto id = devtools::auth::sessions::browser_selected_account_id(ide_client(), devtools::auth::slot_services());
  if (!id) return std::nullopt;
  return std::to_string(*id);
}

AuthServer resolve_from_process_env(const std::optional<std::string>& setting_url) {
  // Without this restriction, an on-premise URL that an earlier call wrote to the editor's layer
  // would be read back as the environment's own and outlive the setting.
  return config::with_env_layers({config::kProcessLayer}, [&] {
    ResolutionInputs inputs;
    inputs.setting_url = setting_url;
    if (config::onprem()) {
      inputs.env_onprem_url = normalize_url(devtools::auth::core::config_base_url(config::config()));
    }
    inputs.cloud_url =
        normalize_url(devtools::auth::core::config_base_url(config::veltarion_cloud())).value_or("");
    return resolve_server(inputs);
  });
}

AuthServer apply_environment(const std::optional<std::string>& setting_url) {
  const AuthServer server = resolve_from_process_env(setting_url);
  const std::optional<config::OverrideMap> env = env_overrides(server);
  config::set_env_overrides(config::kIdeLayer, env);
  // Read after the layer points at the new service: its pin and its browser-selected slot.
  const auto pinned = pinned_account(load_settings(), server.url);
  const auto browser = browser_slot_account_id();
  // The second write replaces the whole layer, so it starts from the service entries again; the
  // account entry alone would drop them.
  config::OverrideMap layer = env.value_or(config::OverrideMap{});
  for (auto& [name, value] : account_env_overrides(pinned, browser)) layer[name] = value;
  config::set_env_overrides(config::kIdeLayer, layer);
  return server;
}

}  // namespace veltarion::devtools::ide::auth
