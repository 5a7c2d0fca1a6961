#pragma once

// The status the editor sees, computed from the editor's access-token setting, the
// environment, the editor's OAuth slot and the service. Signing in never makes things worse
// than being signed out: an unreachable service keeps an active credential "signed-in" with
// "auth/network" (and the user of the previous status when that status is reusable), and a
// rejected access-token setting falls back to what the OAuth slot gives.
//
// Stateless; every computation with an active source asks the service again. Failures of the
// signed-in attempt become statuses; failures reading the stored OAuth state propagate.

#include <optional>
#include <string>

#include "veltarion/devtools/ide/auth/credentials.hpp"
#include "veltarion/devtools/ide/auth/status.hpp"

namespace veltarion::devtools::ide::auth {

struct StatusContext {
  std::optional<std::string> setting_token;  // the editor's configured access token
  std::optional<AuthServer> server;
  std::optional<bool> oauth_supported;  // none while unknown
  std::optional<AuthStatus> previous;   // the status published last
};

// `error`, when given, is attached to a computed status that has none of its own.
AuthStatus current_status(const StatusContext& context, const std::optional<AuthError>& error = std::nullopt);

// A network failure keeps the previous user only when it was signed in on the same server
// with the same source.
bool reusable_previous(const StatusContext& context, const std::optional<AuthStatus>& previous,
                       const std::string& source);

}  // namespace veltarion::devtools::ide::auth
