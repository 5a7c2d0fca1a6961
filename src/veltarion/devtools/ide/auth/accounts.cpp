/*
 * Lists the accounts a signed-in user can pick and switches the session to one of them. Both
 * operations first take the credential from the session and go further only with an OAuth one.
 * Listing then asks the service and converts its answer; selecting runs its steps as one
 * transition under the session's lock.
 */
#include "veltarion/devtools/ide/auth/accounts.hpp"

#include "veltarion/devtools/auth/slot_store.hpp"
#include "veltarion/devtools/ide/auth/settings.hpp"
#include "veltarion/devtools/service_config.hpp"

namespace veltarion::devtools::ide::auth {

util::Json to_json(const PickerAccount& account) {
  return util::Json{{"id", account.id},
                    {"name", account.name ? util::Json(*account.name) : util::Json()},
                    {"signed-in-locally", account.signed_in_locally}};
}

PickerAccount picker_account(const devtools::auth::sessions::RemoteAccount& account) {
  return PickerAccount{std::to_string(account.id), account.name, account.authenticated.value_or(false)};
}

bool valid_account_id(const std::optional<std::string>& id) { return id && positive_account_id(util::Json(*id)); }

void assert_valid_account_id(const std::optional<std::string>& id) {
  if (!valid_account_id(id)) throw_invalid_params("account-id must be a positive integer");
}

// The source is tested first, so a credential from another source is refused without asking the
// session for its status.
bool pickable(SessionAccess& session, const Credential& credential) {
  return credential.source == kSourceOauth && session.status().account.has_value();
}

std::vector<PickerAccount> list_accounts(SessionAccess& session) {
  const Credential credential = session.require_auth();
  if (!pickable(session, credential)) return {};
  const auto accounts = with_api_errors([&] {
    return devtools::auth::sessions::accounts_for_auth(config::config(), ide_client(), credential,
                                                       devtools::auth::slot_services());
  });
  std::vector<PickerAccount> out;
  out.reserve(accounts.size());
  for (const auto& account : accounts) out.push_back(picker_account(account));
  return out;
}

AuthStatus select_account(AccountSession& session, const std::string& account_id) {
  const Credential credential = session.require_auth();
  return session.locked([&] {
    if (credential.source != kSourceOauth) return session.status();
    // Checked after the source, so under a non-OAuth credential even an id such as "abc" raises
    // nothing and the current status is returned.
    assert_valid_account_id(account_id);
    session.abandon_login();
    const AuthStatus switched = session.switch_account(account_id);
    if (switched.state == kStateSignedOut) session.start_quiet_login();
    // Read again instead of returning `switched`, which was taken before a browser sign-in may
    // have been started.
    return session.status();
  });
}

}  // namespace veltarion::devtools::ide::auth
