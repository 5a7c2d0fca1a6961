#pragma once

// Operations that change the user's OAuth sessions: browser sign-in into the slot of the
// current account, and sign-out (one token revoked at the service, every local slot of the
// client deleted).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "veltarion/devtools/auth/core.hpp"
#include "veltarion/devtools/auth/oauth2_authorize.hpp"

namespace veltarion::devtools::auth::sessions {

struct LoginOptions {
  SimpleClient client;
  bool no_browser = false;
  std::function<void(const std::string&)> print;  // how the flow talks to the user
  int preferred_port = 19876;
};

// The client with the account of VX_ACCOUNT_ID: a sign-in lands in that account's slot.
SimpleClient login_client(const SimpleClient& client);

// Now plus the seconds, in epoch milliseconds; an overflow fails instead of wrapping.
std::int64_t expires_at_ms(const std::optional<double>& expires_in_seconds, std::int64_t now_ms);

// The slot record a sign-in writes for the tokens.
storage::StoredCredentials stored_credentials(const SimpleClient& client, const OAuthTokens& tokens,
                                              std::int64_t now_ms);
// Writes the tokens into the slot of the client's account (the browser-selected one when none).
void store_tokens(const SimpleClient& client, const OAuthTokens& tokens);

// A user-facing error when the server has no OAuth routes.
void assert_oauth_supported(const SimpleClient& client);

core::EffectiveAuth login(const config::ServiceConfig& config, const LoginOptions& options,
                          const core::Services& services);
// The editor's split sign-in: the caller opens the flow's authorize URL itself, waits with
// `finish_login` on a thread of its own and may end the flow with `cancel_login`.
LoginFlow start_login(const SimpleClient& client, int preferred_port, const auth::LoginOptions& options = {});
core::EffectiveAuth finish_login(const config::ServiceConfig& config, const LoginFlow& flow,
                                 const core::Services& services);
void cancel_login(const LoginFlow& flow);

core::EffectiveAuth logout(const config::ServiceConfig& config, const SimpleClient& client,
                           const core::Services& services);

// One cloud account of the signed-in user.
struct RemoteAccount {
  std::int64_t id = 0;
  std::optional<std::string> name;
  std::optional<std::string> type;
  std::optional<std::string> role;
  std::optional<std::string> slug;
  std::optional<bool> authenticated;  // a local slot of the client holds a session for it
  bool operator==(const RemoteAccount&) const = default;
};

util::Json to_json(const RemoteAccount& account);
// {"accounts": [...]} in the order given.
util::Json accounts_json(const std::vector<RemoteAccount>& accounts);

RemoteAccount normalize_account(const util::Json& account);
std::vector<RemoteAccount> fetch_remote_accounts(const config::ServiceConfig& config, const std::string& auth_header);
// The account carried by the browser-selected slot's access token.
std::optional<std::int64_t> browser_selected_account_id(const SimpleClient& client, const core::Services& services);
std::vector<RemoteAccount> accounts_for_auth(const config::ServiceConfig& config, const SimpleClient& client,
                                             const core::EffectiveAuth& credential, const core::Services& services);
std::vector<RemoteAccount> list_accounts(const config::ServiceConfig& config, const SimpleClient& client,
                                         const core::Services& services);

}  // namespace veltarion::devtools::auth::sessions
