/*
 * Makes the form posts to the OAuth endpoints and turns their JSON answers into tokens or errors.
 * Code exchange, refresh and revocation go through oauth_post, which logs a redacted copy of the
 * form and of the answer, and success_tokens then decides whether an answer is a success by its
 * fields, not by the HTTP status. The support probe posts on its own, because it needs the status
 * and not the body. Both kinds of post run inside reaching, which gives connection failures and
 * time-outs one user-facing form.
 */
#include "veltarion/devtools/auth/oauth2_authorize.hpp"

#include <spdlog/spdlog.h>

#include <cmath>

#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/http_client.hpp"
#include "veltarion/util/log.hpp"

namespace veltarion::devtools::auth {

namespace oauth2 = features::client::oauth2;
using nlohmann::ordered_json;

const std::set<std::string>& secret_form_params() {
  static const std::set<std::string> names{"refresh_token", "code_verifier", "code", "client_secret", "token"};
  return names;
}

const std::set<std::string>& secret_response_keys() {
  static const std::set<std::string> names{"access_token", "refresh_token", "id_token"};
  return names;
}

// Looks at the top level only, and a record that is not an object comes back as it is. A null
// stays null, so the log still shows that a secret was absent: {"code":"abc","token":null} becomes
// {"code":"<redacted>","token":null}.
ordered_json sanitize_map(const std::set<std::string>& names, const ordered_json& record) {
  if (!record.is_object()) return record;
  ordered_json out = ordered_json::object();
  for (const auto& [k, v] : record.items()) out[k] = (names.count(k) && !v.is_null()) ? ordered_json("<redacted>") : v;
  return out;
}

namespace {

// Used for the log alone: an entry without a value shows as null here, while wire_form sends it as
// an empty string.
ordered_json form_to_json(const oauth2::FormParams& params) {
  ordered_json out = ordered_json::object();
  for (const auto& [k, v] : params.entries) out[k] = v ? ordered_json(*v) : ordered_json(nullptr);
  return out;
}

std::vector<std::pair<std::string, std::string>> wire_form(const oauth2::FormParams& params) {
  std::vector<std::pair<std::string, std::string>> out;
  out.reserve(params.entries.size());
  for (const auto& [k, v] : params.entries) out.emplace_back(k, v.value_or(""));
  return out;
}

// Transport failures that mean "not reachable" become the user-facing network error.
template <class Fn>
auto reaching(const std::string& url, Fn&& fn) -> decltype(fn()) {
  try {
    return fn();
  } catch (const http::HttpTransportError& e) {
    const std::string shown = util::log::mask_secrets_in_log(url);
    const ordered_json data{{"remedy", kNetworkRemedy}, {"auth-error", "auth/network"}};
    if (e.kind() == http::HttpTransportError::Kind::timeout) {
      throw_at_user("Could not reach Veltarion at " + shown + " (timed out)", data);
    }
    if (e.kind() == http::HttpTransportError::Kind::connect) throw_at_user("Could not reach Veltarion at " + shown, data);
    // Other transport failures go up unchanged, with their own type and message.
    throw;
  }
}

std::optional<std::string> text_field(const std::optional<ordered_json>& answer, const char* name) {
  if (!answer || !answer->is_object()) return std::nullopt;
  auto it = answer->find(name);
  if (it == answer->end() || it->is_null()) return std::nullopt;
  // A value of another type is given as its JSON text, so a numeric error 400 reads as "400".
  return it->is_string() ? it->get<std::string>() : it->dump();
}

std::string printable(const std::optional<ordered_json>& answer, const char* name) {
  return text_field(answer, name).value_or("null");
}

}  // namespace

// An empty body and one that is not JSON, such as a proxy's HTML page, both come back absent, so
// callers have one case to handle.
std::optional<ordered_json> parse_json_body(const std::string& body) {
  if (body.empty()) return std::nullopt;
  try {
    return ordered_json::parse(body);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<OAuthTokens> success_tokens(const std::optional<ordered_json>& answer) {
  if (!answer || !answer->is_object()) return std::nullopt;
  const ordered_json& a = *answer;
  // Null and false count as missing, so an answer with "error": false can still be a success. Zero
  // and the empty string count as present.
  auto present = [&](const char* k) {
    auto it = a.find(k);
    return it != a.end() && !it->is_null() && !(it->is_boolean() && !it->get<bool>());
  };
  if (present("error") || !present("access_token")) return std::nullopt;
  OAuthTokens t;
  t.access_token = a["access_token"].is_string() ? a["access_token"].get<std::string>() : a["access_token"].dump();
  if (auto it = a.find("refresh_token"); it != a.end() && it->is_string()) t.refresh_token = it->get<std::string>();
  if (auto it = a.find("refresh_token_expires_at"); it != a.end() && it->is_number()) {
    // Whole seconds are taken first, then scaled: 1700000000.9 gives 1700000000000 milliseconds.
    t.refresh_expires_at = static_cast<std::int64_t>(std::trunc(it->get<double>())) * 1000;
    // An integer is read again as 64-bit, so its value does not depend on the precision of a
    // double.
    if (it->is_number_integer()) t.refresh_expires_at = it->get<std::int64_t>() * 1000;
  }
  if (auto it = a.find("expires_in"); it != a.end() && it->is_number()) t.expires_in = it->get<double>();
  std::string scope;
  if (auto it = a.find("scope"); it != a.end() && it->is_string()) scope = it->get<std::string>();
  std::vector<std::string> scopes;
  // Splits on runs of white space: "read  write " gives "read" and "write".
  for (std::size_t i = 0; i < scope.size();) {
    while (i < scope.size() && std::isspace(static_cast<unsigned char>(scope[i]))) ++i;
    std::size_t j = i;
    while (j < scope.size() && !std::isspace(static_cast<unsigned char>(scope[j]))) ++j;
    // After trailing white space i and j both stand at the end, and this test keeps an empty scope
    // out of the list.
    if (j > i) scopes.push_back(scope.substr(i, j - i));
    i = j;
  }
  // A missing or blank scope leaves the field absent, which callers can tell from a list of
  // scopes.
  if (!scopes.empty()) t.scopes = std::move(scopes);
  return t;
}

std::optional<ordered_json> oauth_post(const std::string& url, const oauth2::FormParams& params) {
  if (spdlog::should_log(spdlog::level::debug)) {
    spdlog::debug("OAuth POST -> {} params={}", util::log::mask_secrets_in_log(url),
                  sanitize_map(secret_form_params(), form_to_json(params)).dump());
  }
  http::HttpRequest req;
  req.form_params = wire_form(params);
  req.headers = {{"Accept", "application/json"}};
  req.timeout_ms = kTokenRequestTimeoutMs;
  // OAuth errors arrive as JSON under an error status, so such a response must come back normally
  // for its body to be read.
  req.throw_on_status = false;
  const http::HttpResponse resp = reaching(url, [&] { return http::post(url, std::move(req)); });
  std::optional<ordered_json> body = parse_json_body(resp.body);
  if (spdlog::should_log(spdlog::level::debug)) {
    spdlog::debug("OAuth POST <- {} status={} body={}", util::log::mask_secrets_in_log(url), resp.status,
                  body ? sanitize_map(secret_response_keys(), *body).dump() : std::string("null"));
  }
  return body;
}

// Returns tokens or throws. The reason shown is error_description, failing that error, failing
// that "unexpected response", which also covers an answer that was not JSON.
OAuthTokens exchange_code(const oauth2::OAuth2Provider& client, const std::string& code,
                          const std::optional<std::string>& code_verifier) {
  const oauth2::AccessTokenRequest req = oauth2::authorization_code_req(client, code, code_verifier);
  const auto answer = oauth_post(req.url, req.form_params);
  spdlog::debug("Token exchange response for client={} scopes={} error={}", client.oauth2_client_id(),
                printable(answer, "scope"), printable(answer, "error"));
  if (auto tokens = success_tokens(answer)) return *tokens;
  const std::string reason =
      text_field(answer, "error_description").value_or(text_field(answer, "error").value_or("unexpected response"));
  throw_at_user("Token exchange failed: " + reason, ordered_json::object());
}

// Leaves every unsuccessful answer, an absent one included, to handle_error, whose result or
// exception becomes this call's own. Transport failures are thrown before the handler is reached.
std::optional<OAuthTokens> refresh(const oauth2::OAuth2Provider& client, const RefreshErrorHandler& handle_error,
                                   const std::string& refresh_token) {
  const oauth2::AccessTokenRequest req = oauth2::refresh_token_req(client, refresh_token);
  const auto answer = oauth_post(req.url, req.form_params);
  spdlog::debug("Refresh response for client={} scopes={} error={}", client.oauth2_client_id(),
                printable(answer, "scope"), printable(answer, "error"));
  if (auto tokens = success_tokens(answer)) return tokens;
  return handle_error(answer);
}

// The parsed answer is dropped, so a refusal by the server shows only in the debug lines of
// oauth_post.
void revoke_token(const oauth2::OAuth2Provider& client, const std::string& token) {
  try {
    const std::string url = client.oauth2_spec().revoke_url.value_or("");
    oauth_post(url, oauth2::FormParams{{"client_id", client.oauth2_client_id()}, {"token", token}});
  } catch (const std::exception& e) {
    spdlog::debug("Revoke failed (non-fatal): {}", util::log::mask_secrets_in_log(std::string(e.what())));
  }
}

bool probe_oauth_support(const oauth2::OAuth2Provider& client) {
  const std::string url = client.oauth2_spec().access_token_url;
  http::HttpRequest req;
  req.client = http::Client{};  // no proxy
  // A redirect has to stay visible as a status here; if it were followed, the check below would
  // judge the target page instead.
  req.follow_redirects = false;
  req.body = std::string();
  req.headers = {{"Accept", "application/json"}, {"Content-Type", "application/x-www-form-urlencoded"}};
  req.timeout_ms = kTokenRequestTimeoutMs;
  req.throw_on_status = false;
  const long status = reaching(url, [&] { return http::post(url, std::move(req)); }).status;
  // Any other status counts as support, so a 400 that rejects the empty form gives true.
  return !(status == 301 || status == 302 || status == 303 || status == 307 || status == 308 || status == 404);
}

// Tabs and line breaks go too, as they lie below 0x20. Only the control bytes are removed, not
// what follows them: ESC followed by "[31m" leaves "[31m".
std::string strip_control_chars(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f) continue;
    // C1 controls, U+0080..U+009F, are encoded as C2 80..C2 9F.
    if (c == 0xc2 && i + 1 < text.size()) {
      const auto n = static_cast<unsigned char>(text[i + 1]);
      if (n >= 0x80 && n <= 0x9f) {
        ++i;
        continue;
      }
    }
    out += static_cast<char>(c);
  }
  return out;
}

}  // namespace veltarion::devtools::auth
