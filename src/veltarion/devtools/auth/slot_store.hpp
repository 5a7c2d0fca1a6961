#pragma once

// The slot files as the token service's credential store, and the credential services of the
// running program: the effective credential is refreshed through the slot of the client.

#include <optional>
#include <string>

#include "veltarion/devtools/auth/clients.hpp"
#include "veltarion/devtools/auth/core.hpp"
#include "veltarion/devtools/auth/oauth2_token.hpp"
#include "veltarion/devtools/auth/storage.hpp"

namespace veltarion::devtools::auth {

// Plain decrypted record of a slot and back.
StoredCredentials credentials_json(const storage::StoredCredentials& record);

class SlotCredentialStore final : public CredentialStore {
 public:
  std::optional<StoredCredentials> load_credentials(const SimpleClient& client) override;
  StoredCredentials save_credentials(const SimpleClient& client, const StoredCredentials& credentials) override;
  void delete_credentials(const SimpleClient& client) override;
  std::filesystem::path lock_file(const SimpleClient& client) override;
};

// The services of the running program: refresh through the slot files.
core::Services slot_services();

// The client of an alias ("cli" when none) on the configured service.
SimpleClient resolve_client_opt(const std::optional<std::string>& alias, const config::ServiceConfig& config);

}  // namespace veltarion::devtools::auth
