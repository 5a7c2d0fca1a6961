#pragma once

// Which service the editor tool talks to, and the editor's override layer that makes the rest
// of the program follow it. Order: the URL the editor sets, then the on-premise service of the
// process environment, then this build's cloud service. The same layer selects the credential
// slot of the account pinned for that service.
//
// The layer is process-wide and replaced as a whole (never edited entry by entry, never
// through the process environment); the editor sign-in session is its only writer.

#include <optional>
#include <string>

#include "veltarion/devtools/config.hpp"
#include "veltarion/devtools/ide/auth/status.hpp"

namespace veltarion::devtools::ide::auth {

// Trimmed, every trailing "/" removed; none for none or blank.
std::optional<std::string> normalize_url(const std::optional<std::string>& url);

struct ResolutionInputs {
  std::optional<std::string> setting_url;     // as the editor sent it
  std::optional<std::string> env_onprem_url;  // normalised, none when the environment names none
  std::string cloud_url;                      // normalised
};

AuthServer resolve_server(const ResolutionInputs& inputs);
AuthServer with_pat_url(AuthServer server);
// For a "setting" server: the on-premise variables replaced (the URL for an on-premise
// service, unset for the cloud); none for the other sources.
std::optional<config::OverrideMap> env_overrides(const AuthServer& server);
// VX_ACCOUNT_ID: nothing said without a pin; unset when the browser-selected slot already
// holds the pinned account (a slot is never copied: two slots sharing one refresh token would
// look like token reuse to the service); else the pinned id.
config::OverrideMap account_env_overrides(const std::optional<std::string>& pinned,
                                          const std::optional<std::string>& browser);
// The account of the editor client's browser-selected slot, as text; none when unreadable.
std::optional<std::string> browser_slot_account_id();
// Resolved against the environment the process started with, past the editor's own layer.
AuthServer resolve_from_process_env(const std::optional<std::string>& setting_url);
// Resolves the service, then replaces the editor's layer with its overrides and the pinned
// account's slot selection. Returns the service now in force.
AuthServer apply_environment(const std::optional<std::string>& setting_url);

}  // namespace veltarion::devtools::ide::auth
