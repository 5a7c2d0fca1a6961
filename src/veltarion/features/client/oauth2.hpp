#pragma once

// A small, general OAuth 2.0 client: what a provider says about itself, which form parameters
// each step sends, the token requests of the authorization-code, refresh-token and
// client-credentials grants, authorize URLs with state and PKCE, and the checks of a
// provider's callback. Nothing here performs input or output.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "veltarion/util/url.hpp"

namespace veltarion::features::client::oauth2 {

// An ordered list of form parameters. Setting a present name replaces its value in place; an
// entry with an absent value stays and goes on the wire with an empty value.
struct FormParams {
  std::vector<std::pair<std::string, std::optional<std::string>>> entries;

  FormParams() = default;
  FormParams(std::initializer_list<std::pair<std::string, std::optional<std::string>>> init);

  void set(std::string name, std::optional<std::string> value);
  FormParams& merge(const FormParams& other);
  // Null when the name is not in the list.
  const std::optional<std::string>* find(std::string_view name) const;
  bool operator==(const FormParams&) const = default;
};

// The form parameters of each step of the flow, without state, redirect URI and PKCE values.
class OAuth2GenGrantParameters {
 public:
  virtual ~OAuth2GenGrantParameters() = default;
  virtual FormParams authorize_params() const = 0;
  virtual FormParams base_grant_params() const = 0;
  virtual FormParams code_grant_params(const std::string& code) const = 0;
  virtual FormParams refresh_grant_params(const std::string& refresh_token) const = 0;
  virtual FormParams client_credentials_params() const = 0;
};

class BasicGenGrantParameters final : public OAuth2GenGrantParameters {
 public:
  BasicGenGrantParameters(std::string client_id, std::optional<std::string> client_secret,
                          std::optional<std::string> scope)
      : client_id(std::move(client_id)), client_secret(std::move(client_secret)), scope(std::move(scope)) {}

  FormParams authorize_params() const override;
  FormParams base_grant_params() const override;
  FormParams code_grant_params(const std::string& code) const override;
  FormParams refresh_grant_params(const std::string& refresh_token) const override;
  FormParams client_credentials_params() const override;

  bool operator==(const BasicGenGrantParameters& o) const {
    return client_id == o.client_id && client_secret == o.client_secret && scope == o.scope;
  }

  std::string client_id;
  std::optional<std::string> client_secret;
  std::optional<std::string> scope;  // scopes separated by single blanks
};

// Base (scheme, host and port) and relative path of the program's own OAuth points.
struct MountPoint {
  std::optional<std::string> base;
  std::optional<std::string> relative_path;
};

struct OAuth2Spec {
  std::string authorize_url;     // without query
  std::string access_token_url;  // without query
  std::optional<std::string> revoke_url;
};

class OAuth2Provider {
 public:
  virtual ~OAuth2Provider() = default;
  virtual std::string oauth2_client_id() const = 0;
  virtual std::string oauth2_provider_id() const = 0;
  virtual std::optional<std::string> oauth2_scope(const util::ParamMap& params) const = 0;
  virtual std::shared_ptr<const OAuth2GenGrantParameters> oauth2_param_gen() const = 0;
  virtual std::optional<long> oauth2_provider_timeout() const = 0;
  virtual MountPoint oauth2_mount_point() const = 0;
  virtual OAuth2Spec oauth2_spec() const = 0;
};

struct AccessTokenRequest {
  std::string url;
  std::string method = "POST";
  std::string accept = "json";
  std::string as = "json";
  FormParams form_params;
};

AccessTokenRequest access_token_req_base(const OAuth2Provider& provider);
AccessTokenRequest authorization_code_req(const OAuth2Provider& provider, const std::string& code,
                                          const std::optional<std::string>& code_verifier);
AccessTokenRequest refresh_token_req(const OAuth2Provider& provider, const std::string& refresh_token);
AccessTokenRequest client_credentials_req(const OAuth2Provider& provider);

std::string oauth2_mount_point_to_callback_url(const MountPoint& mount_point);
std::string callback_url(const OAuth2Provider& provider);
// PKCE values are sent only to a provider whose authorization uses the response type "code".
bool pkce_supported(const OAuth2Provider& provider);

// 32 secure random bytes as unpadded base64url text (43 characters).
std::string rand32();

// --- authorize URL, flow record and callback checks ---

struct FlowValues {
  std::optional<std::string> state;
  std::optional<std::string> code_verifier;
  std::optional<std::string> nonce;
};

std::string provider_authorize_url(const OAuth2Provider& provider, const util::ParamMap& params,
                                   const FlowValues& flow);

struct AuthFlow {
  std::string session_id;
  std::string state;
  std::string nonce;
  std::string code_verifier;
  std::optional<std::string> next_url;
  bool operator==(const AuthFlow&) const = default;
};

// The parts of a web request that start a flow.
struct FlowStartRequest {
  std::vector<std::pair<std::string, std::string>> headers;  // lower-case names
  util::ParamMap params;
  std::optional<std::string> session_key;
};

AuthFlow init_auth_flow(const FlowStartRequest& request);
std::string oauth2_authorize_url(const OAuth2Provider& provider, const std::optional<std::string>& next_uri,
                                 const std::optional<util::ParamMap>& additional_params);

// Callback parameters by wire name: error, error_description, code, state.
void assert_callback_params(const util::ParamMap& params, const std::string& provider_name);
const std::optional<AuthFlow>& assert_valid_flow(const std::optional<AuthFlow>& flow,
                                                 const std::optional<std::string>& curr_session_id,
                                                 const std::string& provider_name);
[[noreturn]] void throw_error(const std::string& message, const std::string& provider_name);

// The text of a parameter: absent for a missing name or a bare name, the last value of a
// repeated one.
std::optional<std::string> param_text(const util::ParamMap& params, std::string_view name);

}  // namespace veltarion::features::client::oauth2
