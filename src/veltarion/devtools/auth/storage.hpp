#pragma once

// OAuth sessions on disk: one JSON file per credential slot (server, OAuth client, account) in
// the "credentials" folder of the application folder. Descriptive fields are clear JSON; the two
// tokens are one encrypted string under a key derived from the install key ".storage-key".
//
// The store keeps no state and takes no lock of its own for slots: every slot write is one
// atomic replacing move, so readers in any process see the old or the new file, never a torn
// one. Read-refresh-write sequences are serialised by callers through `lock_file`. Folders are
// created 0700 and files 0600 from the start; a symbolic link at a slot or key path is refused.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "veltarion/util/json.hpp"

namespace veltarion::devtools::auth::storage {

namespace fs = std::filesystem;

// The two values of an OAuth client that name its slots.
struct SlotClient {
  std::string url;        // the client's token endpoint URL: identifies the server
  std::string client_id;  // the OAuth client id
};

// An explicit account: a positive account id, or nothing for the browser-selected slot.
using AccountId = std::optional<std::int64_t>;

struct StoredCredentials {
  std::optional<std::string> url;
  std::optional<std::string> client_id;
  std::optional<std::vector<std::string>> scopes;  // written as [] when absent
  std::optional<std::int64_t> expires_at;          // epoch milliseconds
  std::optional<std::int64_t> refresh_expires_at;  // epoch milliseconds
  std::optional<std::string> access_token;
  std::optional<std::string> refresh_token;
  // Members of a loaded file that the store does not write, kept as they were.
  util::Json other = util::Json::object();

  friend bool operator==(const StoredCredentials&, const StoredCredentials&) = default;
};

inline constexpr const char* kStorageKeyFilename = ".storage-key";
inline constexpr int kStorageVersion = 1;
inline constexpr const char* kTempPrefix = "vx-cred-";

fs::path credentials_dir();
fs::path ensure_credentials_dir();
fs::path storage_key_file();

// The 43-character slot name of (client, account).
std::string slot_name(const SlotClient& client, const AccountId& account);

// Forms without an account work on the current slot: the account of VX_ACCOUNT_ID, else the
// browser-selected one (and fail as that variable's reading fails).
fs::path credential_file(const SlotClient& client);
fs::path credential_file(const SlotClient& client, const AccountId& account);
fs::path lock_file(const SlotClient& client);
fs::path lock_file(const SlotClient& client, const AccountId& account);

std::optional<StoredCredentials> load_credentials(const SlotClient& client);
std::optional<StoredCredentials> load_credentials(const SlotClient& client, const AccountId& account);
bool credentials_exist(const SlotClient& client, const AccountId& account);
const StoredCredentials& save_credentials(const SlotClient& client, const StoredCredentials& record);
const StoredCredentials& save_credentials(const SlotClient& client, const AccountId& account,
                                          const StoredCredentials& record);
// The current slot, else the first other slot of this client on this server that decrypts.
std::optional<StoredCredentials> load_any_credentials(const SlotClient& client);
// True when deleted, false when the deletion failed, nothing when there was no file.
std::optional<bool> delete_credentials(const SlotClient& client);
// Every slot file of the client (all servers and accounts) and every unreadable slot file.
void delete_all_credentials(const SlotClient& client);

// The install key: absent when the file is missing or does not decode (never creates one).
std::optional<std::string> read_install_key();
// The install key, created when there is none: exclusively (a racing process's key wins and is
// used) and, for a file that does not decode, by one atomic replace under a lock.
std::string ensure_install_key();

// JSON of a record (the seven written fields) and back.
util::Json slot_json(std::string_view install_key, const StoredCredentials& record);
StoredCredentials credentials_from_json(const util::Json& object);

}  // namespace veltarion::devtools::auth::storage
