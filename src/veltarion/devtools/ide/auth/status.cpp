/*
 * Builds sign-in status values, turns failures into coded errors and converts statuses to and from
 * JSON. The signed-in and signed-out builders copy the fields their state allows into an empty
 * status, then status_of sets the state and derives the credential flag, overwriting what the
 * caller had there. Failures travel as exceptions: throw_auth_failure puts a code into the data
 * record, and exception_error takes it out again and looks up its message. Reading back goes
 * through type-checked member helpers, so malformed members become absent or default values.
 */
#include "veltarion/devtools/ide/auth/status.hpp"

#include <array>
#include <utility>

#include "veltarion/devtools/errors.hpp"

namespace veltarion::devtools::ide::auth {

namespace {

struct CodeMessage {
  const char* code;
  const char* message;
};

// The size must match the number of rows: a larger one would leave rows with null pointers, which
// message_of would then compare with. The 120 seconds are fixed wording, not derived from the
// timeout a sign-in is started with.
constexpr std::array<CodeMessage, 8> kMessages{{
    {kNotSignedIn, "Sign in to Veltarion first."},
    {kOauthUnsupported, "This Veltarion server does not support browser sign-in. Use an access token instead."},
    {kTimeout, "Sign-in timed out after 120 seconds."},
    {kCancelled, "Sign-in was cancelled."},
    {kPortUnavailable, "Could not start the local sign-in listener. Try again or use an access token."},
    {kNetwork, "Could not reach Veltarion. Retrying in the background."},
    {kSessionRevoked, "Your Veltarion session has ended. Sign in again."},
    {kInvalidToken, "The access token was rejected by Veltarion."},
}};

// A default-built Json is null, which keeps the key in the output when the value is absent.
template <typename T>
util::Json or_null(const std::optional<T>& value) {
  return value ? util::Json(*value) : util::Json();
}

template <typename T>
util::Json record_or_null(const std::optional<T>& value) {
  return value ? to_json(*value) : util::Json();
}

std::optional<std::string> text_member(const util::Json& json, const char* key) {
  if (!json.is_object()) return std::nullopt;
  auto it = json.find(key);
  if (it == json.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// None is kept apart from false: for "onprem", false means the cloud service and none means
// unknown.
std::optional<bool> bool_member(const util::Json& json, const char* key) {
  if (!json.is_object()) return std::nullopt;
  auto it = json.find(key);
  if (it == json.end() || !it->is_boolean()) return std::nullopt;
  return it->get<bool>();
}

// The result points into `json`, so it must not outlive that document.
const util::Json* object_member(const util::Json& json, const char* key) {
  if (!json.is_object()) return nullptr;
  auto it = json.find(key);
  return it != json.end() && it->is_object() ? &*it : nullptr;
}

}  // namespace

AuthStatus empty_status() { return AuthStatus{}; }

bool orvel_credential(const std::optional<std::string>& state, const std::optional<AuthServer>& server) {
  // An empty optional never equals false, so an unknown `onprem` yields false here; testing
  // `!*server->onprem` instead would need a value to be present.
  return state == kStateSignedIn && server && server->onprem == false;
}

AuthStatus status_of(const std::string& state, const AuthStatus& fields) {
  AuthStatus status = fields;
  status.state = state;
  // Must follow the assignment of the state, which it reads. Signed in with `onprem` false gives
  // true; signed in with `onprem` true or unknown, or without a server, gives false.
  status.orvel_credential = orvel_credential(status.state, status.server);
  return status;
}

namespace {
// The fields every state may hold.
AuthStatus base_of(const AuthStatus& fields) {
  AuthStatus kept = empty_status();
  kept.server = fields.server;
  kept.oauth_supported = fields.oauth_supported;
  kept.env_token_present = fields.env_token_present;
  return kept;
}
}  // namespace

// An error or login left in `fields` is dropped, so a finished sign-in doesn't carry over traces
// of the attempt before it.
AuthStatus signed_in(const AuthStatus& fields) {
  AuthStatus kept = base_of(fields);
  kept.credential_source = fields.credential_source;
  kept.user = fields.user;
  kept.account = fields.account;
  kept.expires_at = fields.expires_at;
  return status_of(kStateSignedIn, kept);
}

// User, account, source and expiry are dropped even when `fields` still holds them from an earlier
// session.
AuthStatus signed_out(const AuthStatus& fields) {
  AuthStatus kept = base_of(fields);
  kept.error = fields.error;
  return status_of(kStateSignedOut, kept);
}

AuthStatus signing_in(AuthStatus status, LoginRecord login) {
  status.state = kStateSigningIn;
  status.login = std::move(login);
  // This builder bypasses status_of to keep all other fields, so the flag has to be cleared by
  // hand; a signed-in cloud status passed in would otherwise keep it true.
  status.orvel_credential = false;
  return status;
}

// State and credential flag stay as they are; passing none clears an earlier error.
AuthStatus with_error(AuthStatus status, std::optional<AuthError> error) {
  status.error = std::move(error);
  return status;
}

std::optional<std::string> message_of(const std::string& code) {
  for (const auto& row : kMessages) {
    // A std::string on the left makes this a comparison of text, not of pointers.
    if (code == row.code) return std::string(row.message);
  }
  return std::nullopt;
}

AuthError error(const std::string& code) { return AuthError{code, message_of(code)}; }

AuthError exception_error(const std::exception& failure) {
  // The pointer form of the cast gives null for other exception types instead of throwing. The
  // failure must arrive by reference, since a copy as std::exception would have lost its data.
  if (const auto* with_data = dynamic_cast<const ErrorWithData*>(&failure)) {
    // A code that is missing or not a string falls through to the network error. One outside the
    // table is kept, with no message.
    if (auto code = text_member(with_data->data(), kAuthErrorKey)) return error(*code);
  }
  return error(kNetwork);
}

void throw_auth_failure(const std::string& message, const std::string& code, util::Json data) {
  // Data that is not an object cannot hold the code, so it is replaced and its content lost.
  if (!data.is_object()) data = util::Json::object();
  // Written last, so it wins over an "auth-error" already among the extra fields.
  data[kAuthErrorKey] = code;
  throw ErrorWithData(message, std::move(data));
}

void throw_invalid_params(const std::string& message) {
  // The record holds no "auth-error", so exception_error would report this failure as a network
  // error.
  throw ErrorWithData(message, {{"rpc-error", "invalid-params"}});
}

util::Json to_json(const AuthServer& server) {
  return util::Json{{"url", server.url},
                    {"onprem", or_null(server.onprem)},
                    {"source", server.source},
                    {"pat-url", server.pat_url}};
}

util::Json to_json(const LoginRecord& login) {
  return util::Json{{"login-id", login.login_id}, {"authorize-url", login.authorize_url}};
}

util::Json to_json(const AuthError& error) {
  return util::Json{{"code", error.code}, {"message", or_null(error.message)}};
}

util::Json to_json(const AuthUser& user) { return util::Json{{"id", user.id}, {"name", or_null(user.name)}}; }
util::Json to_json(const AuthAccount& account) { return util::Json{{"id", account.id}, {"name", account.name}}; }

util::Json to_json(const AuthStatus& status) {
  return util::Json{{"state", or_null(status.state)},
                    {"server", record_or_null(status.server)},
                    {"oauth-supported", or_null(status.oauth_supported)},
                    {"env-token-present", status.env_token_present},
                    {"credential-source", or_null(status.credential_source)},
                    {"user", record_or_null(status.user)},
                    {"account", record_or_null(status.account)},
                    {"expires-at", or_null(status.expires_at)},
                    {"login", record_or_null(status.login)},
                    {"error", record_or_null(status.error)},
                    {"orvel-credential", status.orvel_credential}};
}

// Missing texts become "", while `onprem` stays none, so that an unknown server is not taken for
// the cloud.
AuthServer auth_server_from_json(const util::Json& json) {
  return AuthServer{text_member(json, "url").value_or(""), bool_member(json, "onprem"),
                    text_member(json, "source").value_or(""), text_member(json, "pat-url").value_or("")};
}

AuthStatus auth_status_from_json(const util::Json& json) {
  AuthStatus status = empty_status();
  // The text is not checked against the known states; an unfamiliar one is kept as read.
  status.state = text_member(json, "state");
  if (const auto* server = object_member(json, "server")) status.server = auth_server_from_json(*server);
  status.oauth_supported = bool_member(json, "oauth-supported");
  status.env_token_present = bool_member(json, "env-token-present").value_or(false);
  status.credential_source = text_member(json, "credential-source");
  if (const auto* user = object_member(json, "user")) {
    status.user = AuthUser{text_member(*user, "id").value_or(""), text_member(*user, "name")};
  }
  if (const auto* account = object_member(json, "account")) {
    status.account = AuthAccount{text_member(*account, "id").value_or(""), text_member(*account, "name").value_or("")};
  }
  if (json.is_object()) {
    auto it = json.find("expires-at");
    // A fractional number such as 1.5 is not an integer in JSON terms and leaves the expiry absent
    // rather than rounded.
    if (it != json.end() && it->is_number_integer()) status.expires_at = it->get<std::int64_t>();
  }
  if (const auto* login = object_member(json, "login")) {
    // An empty object still yields a record, with both texts ""; only a missing, null or mistyped
    // "login" leaves it absent.
    status.login = LoginRecord{text_member(*login, "login-id").value_or(""),
                               text_member(*login, "authorize-url").value_or("")};
  }
  if (const auto* err = object_member(json, "error")) {
    status.error = AuthError{text_member(*err, "code").value_or(""), text_member(*err, "message")};
  }
  // Taken as sent, not derived again from state and server, so the result mirrors the document
  // even where the two disagree.
  status.orvel_credential = bool_member(json, "orvel-credential").value_or(false);
  return status;
}

}  // namespace veltarion::devtools::ide::auth
