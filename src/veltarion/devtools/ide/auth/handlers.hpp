#pragma once

// The auth-v1 requests of the editor server on top of the sign-in session. Answers keep their
// kebab-case keys at every depth on the wire, and a status that carries an `error` member is a
// result; failures become JSON-RPC errors, -32803 with the sign-in code in `data.code`, or
// -32602 for invalid parameters.

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "veltarion/devtools/ide/auth/session.hpp"
#include "veltarion/util/json.hpp"

namespace veltarion::devtools::ide::auth::handlers {

// The contract names the server announces.
const std::vector<std::string>& capabilities();

// The account and project operations the handlers forward to.
struct AccountOps {
  std::function<util::Json(AuthSession&)> list_accounts;
  std::function<AuthStatus(AuthSession&, const std::string& account_id)> select_account;
  std::function<util::Json(AuthSession&)> projects_list;
  std::function<util::Json(AuthSession&, const util::Json& repo_path)> project_link_get;
  std::function<util::Json(AuthSession&, const util::Json& repo_path, const std::optional<std::string>& project_id)>
      project_link_set;
};
AccountOps default_account_ops();

// The value with its keys kept as they are on the wire.
util::Json to_wire(const util::Json& value);
// The handler's answer for a failure: {"error": <JSON-RPC error object>}.
util::Json error_response(const std::exception& failure);
util::Json auth_error_response(const std::string& code);

using Handler = std::function<util::Json(AuthSession&, const util::Json& params)>;
// Method name and handler of each of the ten requests, in contract order.
std::vector<std::pair<std::string, Handler>> auth_handlers(AccountOps ops = default_account_ops());

inline constexpr const char* kStatusChangedMethod = "vx-ide/authStatusChanged";
using SendFn = std::function<void(std::string_view method, const util::Json& params)>;
// The session's notify function: the status as `vx-ide/authStatusChanged`.
NotifyFn notifier(SendFn send);

// Calls `call` with the params' "token" replaced by the token the refactoring service gets: an
// explicit non-empty token as given; otherwise, once the editor opted in, the active credential
// when the status says it is attached. A token the program chose that is refused with 401 is
// retried once without a token.
util::Json with_orvel_token(AuthSession& session, const util::Json& params,
                            const std::function<util::Json(const util::Json&)>& call);

}  // namespace veltarion::devtools::ide::auth::handlers
