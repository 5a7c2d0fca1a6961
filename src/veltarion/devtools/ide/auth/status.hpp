#pragma once

// The sign-in state the editor sees. Every sign-in answer and every `vx-ide/authStatusChanged`
// notification carries one `AuthStatus`; the builders here keep its shape consistent (which
// fields a state may hold, when the credential goes to the refactoring service) and turn any
// failure into one of the eight sign-in error codes. Pure values: no input, output or state.

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "veltarion/util/json.hpp"

namespace veltarion::devtools::ide::auth {

inline constexpr const char* kStateSignedIn = "signed-in";
inline constexpr const char* kStateSignedOut = "signed-out";
inline constexpr const char* kStateSigningIn = "signing-in";

inline constexpr const char* kSourceEnvToken = "env-token";
inline constexpr const char* kSourceSettingToken = "setting-token";
inline constexpr const char* kSourceOauth = "oauth";

inline constexpr const char* kNotSignedIn = "auth/not-signed-in";
inline constexpr const char* kOauthUnsupported = "auth/oauth-unsupported";
inline constexpr const char* kTimeout = "auth/timeout";
inline constexpr const char* kCancelled = "auth/cancelled";
inline constexpr const char* kPortUnavailable = "auth/port-unavailable";
inline constexpr const char* kNetwork = "auth/network";
inline constexpr const char* kSessionRevoked = "auth/session-revoked";
inline constexpr const char* kInvalidToken = "auth/invalid-token";

// The key under which a failure's data record carries its sign-in error code.
inline constexpr const char* kAuthErrorKey = "auth-error";

// The service a status is about.
struct AuthServer {
  std::string url;              // web app root, no trailing "/"
  std::optional<bool> onprem;   // false only for the cloud service; unknown counts as not cloud
  std::string source;           // "setting", "env" or "default"
  std::string pat_url;          // where the user creates a personal access token
  friend bool operator==(const AuthServer&, const AuthServer&) = default;
};

struct AuthUser {
  std::string id;
  std::optional<std::string> name;
  friend bool operator==(const AuthUser&, const AuthUser&) = default;
};

struct AuthAccount {
  std::string id;
  std::string name;
  friend bool operator==(const AuthAccount&, const AuthAccount&) = default;
};

// A browser sign-in in progress.
struct LoginRecord {
  std::string login_id;
  std::string authorize_url;
  friend bool operator==(const LoginRecord&, const LoginRecord&) = default;
};

struct AuthError {
  std::string code;
  std::optional<std::string> message;  // none for a code outside the table
  friend bool operator==(const AuthError&, const AuthError&) = default;
};

struct AuthStatus {
  std::optional<std::string> state;  // none only in the empty status
  std::optional<AuthServer> server;
  std::optional<bool> oauth_supported;  // none while unknown
  bool env_token_present = false;
  std::optional<std::string> credential_source;
  std::optional<AuthUser> user;
  std::optional<AuthAccount> account;
  std::optional<std::int64_t> expires_at;  // epoch milliseconds
  std::optional<LoginRecord> login;
  std::optional<AuthError> error;
  bool orvel_credential = false;
  friend bool operator==(const AuthStatus&, const AuthStatus&) = default;
};

// Every field null, the two flags false.
AuthStatus empty_status();

// The builder behind `signed_in` and `signed_out`: every field of `fields`, the state, and the
// refactoring flag derived from state and server.
AuthStatus status_of(const std::string& state, const AuthStatus& fields);
// Only server, oauth-supported, env-token-present, credential-source, user, account and
// expires-at of `fields` are kept.
AuthStatus signed_in(const AuthStatus& fields);
// Only server, oauth-supported, env-token-present and error of `fields` are kept.
AuthStatus signed_out(const AuthStatus& fields);
// The status while a browser sign-in waits: everything kept, the login set, no credential
// handed to the refactoring service.
AuthStatus signing_in(AuthStatus status, LoginRecord login);
AuthStatus with_error(AuthStatus status, std::optional<AuthError> error);

// The fixed message of a code; none for a code outside the table.
std::optional<std::string> message_of(const std::string& code);
AuthError error(const std::string& code);
// The code a failure carries under "auth-error" in its own data record; "auth/network" for
// every failure nobody classified, since retrying is the only remedy that fits it.
AuthError exception_error(const std::exception& failure);
// The refactoring service checks bearer tokens against the cloud only.
bool orvel_credential(const std::optional<std::string>& state, const std::optional<AuthServer>& server);

// A failure carrying a sign-in code (an `ErrorWithData` whose data holds "auth-error" over
// the given extra fields).
[[noreturn]] void throw_auth_failure(const std::string& message, const std::string& code,
                                     util::Json data = util::Json::object());

// The failure a JSON-RPC answer reports as invalid parameters, with this message (data
// {"rpc-error": "invalid-params"}).
[[noreturn]] void throw_invalid_params(const std::string& message);

// Wire form: kebab-case keys in field order, every field present, null where absent.
util::Json to_json(const AuthServer& server);
util::Json to_json(const AuthStatus& status);
util::Json to_json(const AuthUser& user);
util::Json to_json(const AuthAccount& account);
util::Json to_json(const LoginRecord& login);
util::Json to_json(const AuthError& error);
// Reads the wire form back; missing or mistyped members read as absent.
AuthServer auth_server_from_json(const util::Json& json);
AuthStatus auth_status_from_json(const util::Json& json);

}  // namespace veltarion::devtools::ide::auth
