/*
 * Builds OAuth 2.0 authorize URLs and token requests as plain data and checks what a provider
 * sends back to the callback. A login starts with init_auth_flow, whose random values go into
 * provider_authorize_url through FlowValues. On return, assert_callback_params looks at the
 * parameters and assert_valid_flow ties the stored flow to the current session, after which
 * authorization_code_req can trade the code for a token. The caller must keep the AuthFlow in
 * between, since the code verifier is needed again in that last step. Token requests start from
 * the client's own credentials and merge the parameters of their grant over them.
 */
#include "veltarion/features/client/oauth2.hpp"

#include <openssl/rand.h>

#include <spdlog/spdlog.h>

#include <stdexcept>

#include "veltarion/devtools/errors.hpp"
#include "veltarion/util/encodings.hpp"

namespace veltarion::features::client::oauth2 {

// Goes through set(), so a name given twice keeps its first position and takes the last value.
FormParams::FormParams(std::initializer_list<std::pair<std::string, std::optional<std::string>>> init) {
  for (const auto& [k, v] : init) set(k, v);
}

// Replacing in place keeps names unique and the order stable. find() may therefore stop at the
// first hit, as long as entries are changed through this method.
void FormParams::set(std::string name, std::optional<std::string> value) {
  for (auto& e : entries) {
    if (e.first == name) {
      e.second = std::move(value);
      return;
    }
  }
  entries.emplace_back(std::move(name), std::move(value));
}

// Values of `other` win over present ones. Returning *this allows the chained merges of the token
// requests.
FormParams& FormParams::merge(const FormParams& other) {
  for (const auto& [k, v] : other.entries) set(k, v);
  return *this;
}

// There are two kinds of absence: a null pointer means the name is missing, a pointer to an empty
// optional means it is present without a value. The pointer goes into the vector, so a later set()
// that appends may invalidate it.
const std::optional<std::string>* FormParams::find(std::string_view name) const {
  for (const auto& e : entries) {
    if (e.first == name) return &e.second;
  }
  return nullptr;
}

// Scope is left out because provider_authorize_url takes it from the provider, which may base it
// on the request. The "code" value also turns PKCE on through pkce_supported.
FormParams BasicGenGrantParameters::authorize_params() const {
  return {{"client_id", client_id}, {"response_type", "code"}};
}

// A missing secret stays in the list as an entry without a value.
FormParams BasicGenGrantParameters::base_grant_params() const {
  return {{"client_id", client_id}, {"client_secret", client_secret}};
}

FormParams BasicGenGrantParameters::code_grant_params(const std::string& code) const {
  FormParams p{{"code", code}, {"grant_type", "authorization_code"}};
  // Tested first because setting an absent scope would still add a scope entry.
  if (scope) p.set("scope", scope);
  return p;
}

FormParams BasicGenGrantParameters::refresh_grant_params(const std::string& refresh_token) const {
  return {{"refresh_token", refresh_token}, {"grant_type", "refresh_token"}};
}

FormParams BasicGenGrantParameters::client_credentials_params() const {
  FormParams p{{"grant_type", "client_credentials"}};
  if (scope) p.set("scope", scope);
  return p;
}

AccessTokenRequest access_token_req_base(const OAuth2Provider& provider) {
  AccessTokenRequest req;
  req.url = provider.oauth2_spec().access_token_url;
  req.form_params = provider.oauth2_param_gen()->base_grant_params();
  return req;
}

// With the basic generator the order is client_id, client_secret, redirect_uri, code_verifier,
// code, grant_type, then scope if there is one. The grant's parameters are merged last, so a
// generator can override the earlier ones.
AccessTokenRequest authorization_code_req(const OAuth2Provider& provider, const std::string& code,
                                          const std::optional<std::string>& code_verifier) {
  AccessTokenRequest req = access_token_req_base(provider);
  // OAuth expects the same redirect URI here as in the authorize step, so both take it from
  // callback_url.
  FormParams extra{{"redirect_uri", callback_url(provider)}};
  if (pkce_supported(provider)) extra.set("code_verifier", code_verifier);
  req.form_params.merge(extra).merge(provider.oauth2_param_gen()->code_grant_params(code));
  return req;
}

AccessTokenRequest refresh_token_req(const OAuth2Provider& provider, const std::string& refresh_token) {
  AccessTokenRequest req = access_token_req_base(provider);
  req.form_params.set("redirect_uri", callback_url(provider));
  req.form_params.merge(provider.oauth2_param_gen()->refresh_grant_params(refresh_token));
  return req;
}

// No user is redirected in this grant, so it carries neither a redirect URI nor a verifier.
AccessTokenRequest client_credentials_req(const OAuth2Provider& provider) {
  AccessTokenRequest req = access_token_req_base(provider);
  req.form_params.merge(provider.oauth2_param_gen()->client_credentials_params());
  return req;
}

// Plain concatenation: no base and the path "/oauth2/demo" give "/oauth2/demo/callback". The path
// has to bring its own leading slash and should not end in one.
std::string oauth2_mount_point_to_callback_url(const MountPoint& mount_point) {
  return mount_point.base.value_or("") + mount_point.relative_path.value_or("") + "/callback";
}

std::string callback_url(const OAuth2Provider& provider) {
  return oauth2_mount_point_to_callback_url(provider.oauth2_mount_point());
}

bool pkce_supported(const OAuth2Provider& provider) {
  const FormParams params = provider.oauth2_param_gen()->authorize_params();
  const auto* type = params.find("response_type");
  // Checks in turn that the name is present, that it has a value and that the value is exactly
  // "code". A combined type such as "code token" does not count.
  return type && *type && **type == "code";
}

// The resulting 43 characters are also the minimum length PKCE allows for a code verifier, so
// fewer bytes would not do.
std::string rand32() { return util::b64_urlsafe(util::secure_random_bytes(32)); }

namespace {

bool word_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Finds `word` only where no letter, digit or underscore touches it. In "myopenid openid" the hit
// at 2 fails on its left side and the search goes on to the one at 9, while "openid2" alone gives
// false.
bool has_word(std::string_view text, std::string_view word) {
  for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
    const bool left = at == 0 || !word_char(text[at - 1]);
    const std::size_t end = at + word.size();
    const bool right = end == text.size() || !word_char(text[end]);
    if (left && right) return true;
  }
  return false;
}

// monostate keeps "no value" apart from an empty text.
util::ParamValue to_param(const std::optional<std::string>& value) {
  if (!value) return std::monostate{};
  return *value;
}

}  // namespace

std::optional<std::string> param_text(const util::ParamMap& params, std::string_view name) {
  const util::ParamValue* v = params.find(name);
  if (!v) return std::nullopt;
  if (const auto* s = std::get_if<std::string>(v)) return *s;
  if (const auto* list = std::get_if<std::vector<std::string>>(v); list && !list->empty()) return list->back();
  return std::nullopt;
}

std::string provider_authorize_url(const OAuth2Provider& provider, const util::ParamMap& params,
                                   const FlowValues& flow) {
  const std::optional<std::string> scope = provider.oauth2_scope(params);
  util::ParamMap query;
  for (const auto& [k, v] : provider.oauth2_param_gen()->authorize_params().entries) query.set(k, to_param(v));
  // The nonce belongs to OpenID Connect, so it is sent only when the scope asks for openid as a
  // whole word.
  if (scope && has_word(*scope, "openid")) query.set("nonce", to_param(flow.nonce));
  query.set("redirect_uri", callback_url(provider));
  query.set("scope", to_param(scope));
  query.set("state", to_param(flow.state));
  if (pkce_supported(provider)) {
    // Only the hash travels in the URL. The token request must later send the verifier from this
    // same flow, or the provider cannot match the two.
    query.set("code_challenge", util::sha256_base64(flow.code_verifier.value_or("")));
    query.set("code_challenge_method", std::string("S256"));
  }
  return util::add_params(provider.oauth2_spec().authorize_url, query);
}

AuthFlow init_auth_flow(const FlowStartRequest& request) {
  AuthFlow flow;
  flow.state = rand32();
  flow.code_verifier = rand32();
  flow.nonce = rand32();
  // A flow without a session could not be matched in assert_valid_flow, so it is refused at the
  // start.
  if (!request.session_key) throw std::runtime_error("Cannot find the session cookie of the request");
  flow.session_id = *request.session_key;
  std::optional<std::string> next = param_text(request.params, "next");
  // An explicit next parameter beats the referer, even when it is empty. Header names are compared
  // exactly, hence the need for lower-case names.
  if (!next) {
    for (const auto& [name, value] : request.headers) {
      if (name == "referer") {
        next = value;
        break;
      }
    }
  }
  // With neither source the target is "/". The conversion may yield nothing, so next_url can still
  // be absent.
  flow.next_url = util::try_relative_url(next.value_or("/"));
  return flow;
}

// Builds the link to this program's own authorize point, not the provider's. Its next parameter is
// what init_auth_flow reads, and it becomes "/" when next_uri is absent or cannot be made
// relative.
std::string oauth2_authorize_url(const OAuth2Provider& provider, const std::optional<std::string>& next_uri,
                                 const std::optional<util::ParamMap>& additional_params) {
  const MountPoint mp = provider.oauth2_mount_point();
  const std::string url = mp.base.value_or("") + mp.relative_path.value_or("") + "/authorize";
  util::ParamMap params = additional_params.value_or(util::ParamMap{});
  std::optional<std::string> next = next_uri ? util::try_relative_url(*next_uri) : std::nullopt;
  params.set("next", next.value_or("/"));
  return util::add_params(url, params);
}

void throw_error(const std::string& message, const std::string& provider_name) {
  throw devtools::ErrorWithData("Invalid OAuth2 callback for provider " + provider_name + ", " + message + ".",
                                nlohmann::ordered_json::object());
}

void assert_callback_params(const util::ParamMap& params, const std::string& provider_name) {
  const bool has_error = params.find("error") != nullptr;
  const bool has_description = params.find("error_description") != nullptr;
  // Errors are reported before the code is looked for, so a refusal shows the provider's reason
  // and not "no code received". With only error=access_denied the message contains
  // "(access_denied, null)".
  if (has_error || has_description) {
    auto shown = [&](std::string_view name) -> std::string {
      // "null" marks a missing name, while a name without text shows as empty.
      if (!params.find(name)) return "null";
      return param_text(params, name).value_or("");
    };
    throw_error("(" + shown("error") + ", " + shown("error_description") + ")", provider_name);
  }
  const auto code = param_text(params, "code");
  if (!code || code->empty()) throw_error("no code received", provider_name);
  const auto state = param_text(params, "state");
  if (!state || state->empty()) throw_error("no 'state' received", provider_name);
}

// Returns the caller's own object by reference, so the result must not outlive the argument.
const std::optional<AuthFlow>& assert_valid_flow(const std::optional<AuthFlow>& flow,
                                                 const std::optional<std::string>& curr_session_id,
                                                 const std::string& provider_name) {
  // throw_error does not return, which makes the dereference of flow below valid.
  if (!flow) throw_error("no OAuth flow started", provider_name);
  // The stored id is wrapped in an optional so that an absent current session differs from every
  // stored id, even an empty one.
  if (std::optional<std::string>(flow->session_id) != curr_session_id) {
    spdlog::warn("OAuth2 session mismatch, init session='{}', callback session='{}'", "***", "***");
    throw_error("session that started OAuth flow and current session are not the same", provider_name);
  }
  return flow;
}

}  // namespace veltarion::features::client::oauth2
