#pragma once

// The tool's three OAuth clients ("slots"), each bound to a service by its base URL. A slot is
// the only OAuth provider of the program, so every token request, authorize URL and revoke
// call is built from the values here.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "veltarion/features/client/oauth2.hpp"

namespace veltarion::devtools::auth {

struct SimpleClient final : features::client::oauth2::OAuth2Provider {
  std::string client_id;
  std::vector<std::string> scopes;
  std::optional<int> port;  // the bound loopback port of a browser sign-in
  std::string base_url;     // the service's web root, taken as given
  // The account a sign-in selects or a slot belongs to.
  std::optional<std::int64_t> account_id;

  SimpleClient() = default;
  SimpleClient(std::string client_id, std::vector<std::string> scopes, std::optional<int> port, std::string base_url)
      : client_id(std::move(client_id)), scopes(std::move(scopes)), port(port), base_url(std::move(base_url)) {}

  SimpleClient with_port(std::optional<int> p) const;

  std::string oauth2_client_id() const override { return client_id; }
  std::string oauth2_provider_id() const override { return client_id; }
  std::optional<std::string> oauth2_scope(const util::ParamMap& params) const override;
  std::shared_ptr<const features::client::oauth2::OAuth2GenGrantParameters> oauth2_param_gen() const override;
  std::optional<long> oauth2_provider_timeout() const override { return std::nullopt; }
  features::client::oauth2::MountPoint oauth2_mount_point() const override;
  features::client::oauth2::OAuth2Spec oauth2_spec() const override;

  bool operator==(const SimpleClient& o) const {
    return client_id == o.client_id && scopes == o.scopes && port == o.port && base_url == o.base_url &&
           account_id == o.account_id;
  }
};

using ClientConstructor = std::function<SimpleClient(std::optional<int> port, const std::string& base_url)>;

inline constexpr const char* kDefaultClient = "cli";

// The constructor of the alias's slot (trimmed, any case); a user-facing error
// "Unknown OAuth client alias: <alias as given>" otherwise.
ClientConstructor resolve_client(const std::optional<std::string>& alias);

// The client's token endpoint URL, which identifies the service in stored credentials.
std::string client_url(const features::client::oauth2::OAuth2Provider& client);

}  // namespace veltarion::devtools::auth
