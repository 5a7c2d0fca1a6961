#pragma once

// The account picker: the accounts the signed-in user can act for, and pinning one of them
// for the current service. Accounts exist only for an OAuth session on a service that reports
// an account; an access token decides its own account and an on-premise service has none.
// An account without a local slot is signed in to through the browser.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "veltarion/devtools/auth/sessions.hpp"
#include "veltarion/devtools/ide/auth/project_links.hpp"

namespace veltarion::devtools::ide::auth {

struct PickerAccount {
  std::string id;  // decimal digits
  std::optional<std::string> name;
  bool signed_in_locally = false;  // a local slot of the editor's client holds it
  friend bool operator==(const PickerAccount&, const PickerAccount&) = default;
};

util::Json to_json(const PickerAccount& account);
PickerAccount picker_account(const devtools::auth::sessions::RemoteAccount& account);

// What selecting an account needs of the sign-in session beyond the status and credential.
class AccountSession : public SessionAccess {
 public:
  // Runs `transition` under the session's lock as one transition.
  virtual AuthStatus locked(const std::function<AuthStatus()>& transition) = 0;
  // Ends a pending browser sign-in without publishing.
  virtual void abandon_login() = 0;
  // Pins the account for the current service and switches to its slot, publishing quietly.
  virtual AuthStatus switch_account(const std::string& account_id) = 0;
  // Starts a browser sign-in whose signing-in status is published quietly.
  virtual void start_quiet_login() = 0;
};

// Decimal digits with an optional sign, within 64 bits, above zero.
bool valid_account_id(const std::optional<std::string>& id);
// Raises "account-id must be a positive integer" as invalid parameters.
void assert_valid_account_id(const std::optional<std::string>& id);

// Whether the credential's accounts can be picked: an OAuth credential whose status names an
// account.
bool pickable(SessionAccess& session, const Credential& credential);
// The accounts in the service's order; empty when not pickable; "auth/not-signed-in" without
// a credential.
std::vector<PickerAccount> list_accounts(SessionAccess& session);
// Pins the account and switches to it, or starts a browser sign-in to it when no slot holds
// it; answers the session's status. Under an access token nothing changes.
AuthStatus select_account(AccountSession& session, const std::string& account_id);

}  // namespace veltarion::devtools::ide::auth
