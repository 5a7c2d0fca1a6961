#include "veltarion/devtools/auth/storage.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "veltarion/devtools/auth/credential_crypto.hpp"
#include "veltarion/devtools/config.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/util/encodings.hpp"
#include "veltarion/util/cancellation.hpp"
#include "veltarion/util/locks/locks.hpp"
#include "veltarion/util/os.hpp"
#include "veltarion/util/path.hpp"
#include "veltarion/util/serialisation.hpp"
#include "veltarion/util/strings.hpp"
#include "veltarion/util/value.hpp"

namespace veltarion::devtools::auth::storage {

namespace {

using util::Json;
namespace crypto = credential_crypto;

[[noreturn]] void throw_errno(const std::string& what) {
  throw std::system_error(errno, std::generic_category(), what);
}

bool ends_with(const std::string& s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Whether anything, a dangling link included, sits at the path.
bool lexists(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0;
}

void reject_symlink(const fs::path& p) {
  if (!util::path::exists(p)) return;  // a dangling link counts as missing
  std::error_code ec;
  auto st = fs::symlink_status(p, ec);
  if (!ec && fs::is_symlink(st)) throw_at_user("Refusing to use symlink path: " + p.string());
}

// Reads a file without following a link at its own name, so a link swapped in after the check
// is refused as well.
std::string read_private(const fs::path& p) {
  int fd = ::open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ELOOP) throw_at_user("Refusing to use symlink path: " + p.string());
    throw_errno(p.string());
  }
  try {
    std::string out = util::read_fd(fd);
    ::close(fd);
    return out;
  } catch (const std::system_error& e) {
    ::close(fd);
    errno = e.code().value();
    throw_errno(p.string());
  }
}

// Creates missing folders owner-only from the start, then restricts the last one.
void make_private_dirs(const fs::path& dir) {
  if (dir.empty()) return;
  if (!util::path::is_directory(dir)) {
    make_private_dirs(dir.parent_path());
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) throw_errno(dir.string());
  }
  util::os::restrict_permissions(dir);
}

void fsync_dir(const fs::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void write_all(int fd, std::string_view data, const fs::path& p) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw_errno(p.string());
    data.remove_prefix(static_cast<std::size_t>(n));
  }
}

// A new file "<prefix><unique><suffix>" in `dir`, 0600 from creation, holding `content`, synced.
fs::path write_temp(const fs::path& dir, const std::string& prefix, const std::string& suffix,
                    std::string_view content) {
  std::string name = (dir / (prefix + "XXXXXX" + suffix)).string();
  int fd = ::mkostemps(name.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
  if (fd < 0) throw_errno(name);
  fs::path tmp(name);
  try {
    if (::fchmod(fd, 0600) != 0) throw_errno(name);
    write_all(fd, content, tmp);
    if (::fchmod(fd, 0600) != 0 || ::fsync(fd) != 0) throw_errno(name);
  } catch (...) {
    ::close(fd);
    ::unlink(name.c_str());
    throw;
  }
  if (::close(fd) != 0) {
    ::unlink(name.c_str());
    throw_errno(name);
  }
  return tmp;
}

void atomic_write_json(const fs::path& target, const Json& value) {
  reject_symlink(target);
  const fs::path dir = target.parent_path();
  make_private_dirs(dir);
  fs::path tmp = write_temp(dir, kTempPrefix, ".json", util::generate_string(value));
  try {
    if (::rename(tmp.c_str(), target.c_str()) != 0) throw_errno(target.string());
  } catch (...) {
    ::unlink(tmp.c_str());
    throw;
  }
  util::os::restrict_permissions(target);
  fsync_dir(dir);
}

enum class ParseState { missing, unreadable, parsed };
struct Parsed {
  ParseState state = ParseState::missing;
  Json value;
};

Parsed parse_credential_json(const fs::path& p, bool check_link) {
  if (!util::path::exists(p)) return {};
  if (check_link) reject_symlink(p);
  try {
    std::string text = check_link ? read_private(p) : util::read_bytes(p);
    return {ParseState::parsed, util::parse_string(text)};
  } catch (const UserFacingError&) {
    throw;
  } catch (const util::Interrupted&) {
    throw;
  } catch (const std::exception&) {
    return {ParseState::unreadable, {}};
  }
}

bool of_client(const Json& v, const std::string& client_id) {
  if (!v.is_object()) return false;
  auto it = v.find("client-id");
  return it != v.end() && it->is_string() && it->get_ref<const std::string&>() == client_id;
}

std::optional<Json> read_credential_file(const fs::path& p, const std::string& client_id) {
  Parsed parsed = parse_credential_json(p, true);
  if (parsed.state != ParseState::parsed || !of_client(parsed.value, client_id)) return std::nullopt;
  return std::move(parsed.value);
}

std::optional<StoredCredentials> normalize_loaded(std::string_view key, Json object) {
  auto secrets = object.find("secrets");
  if (secrets == object.end() || secrets->is_null()) return std::nullopt;
  if (!secrets->is_string()) throw crypto::CryptoError("Encrypted secrets are not a text");
  std::optional<Json> decrypted = crypto::decrypt_secrets(key, secrets->get<std::string>());
  object.erase("secrets");
  object.erase("storage");
  object.erase("version");
  if (decrypted) {
    for (auto& [name, v] : decrypted->items()) object[name] = v;
  }
  return credentials_from_json(object);
}

// Decryption failures of a scanned file: the file is skipped.
std::optional<StoredCredentials> decrypt_parsed(std::string_view key, Json object) {
  try {
    return normalize_loaded(key, std::move(object));
  } catch (const util::Interrupted&) {
    throw;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::vector<fs::path> credential_json_files() {
  std::vector<fs::path> out;
  const fs::path dir = credentials_dir();
  if (!util::path::is_directory(dir)) return out;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    if (ends_with(p.filename().string(), ".json") && util::path::is_regular_file(p)) out.push_back(p);
  }
  return out;
}

std::optional<std::string> string_member(const Json& o, const char* name) {
  auto it = o.find(name);
  if (it == o.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

std::optional<std::int64_t> integer_member(const Json& o, const char* name) {
  auto it = o.find(name);
  if (it == o.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<std::int64_t>();
}

Json optional_json(const std::optional<std::string>& v) { return v ? Json(*v) : Json(nullptr); }
Json optional_json(const std::optional<std::int64_t>& v) { return v ? Json(*v) : Json(nullptr); }

AccountId current_account() { return config::oauth_account_id(); }

}  // namespace

fs::path credentials_dir() { return config::app_dir() / "credentials"; }

fs::path ensure_credentials_dir() {
  fs::path dir = credentials_dir();
  make_private_dirs(dir);
  return dir;
}

fs::path storage_key_file() { return config::app_dir() / kStorageKeyFilename; }

std::string slot_name(const SlotClient& client, const AccountId& account) {
  util::Value account_value = account ? util::Value(static_cast<long long>(*account))
                                      : util::Value::keyword("browser-selected-account");
  util::serialisation::Writer writer;
  writer.value(util::Value::vector({util::Value(client.url), util::Value(client.client_id), account_value}));
  return util::sha256_base64(writer.bytes());
}

fs::path credential_file(const SlotClient& client, const AccountId& account) {
  return credentials_dir() / (slot_name(client, account) + ".json");
}
fs::path credential_file(const SlotClient& client) { return credential_file(client, current_account()); }

fs::path lock_file(const SlotClient& client, const AccountId& account) {
  return credentials_dir() / (slot_name(client, account) + ".lock");
}
fs::path lock_file(const SlotClient& client) { return lock_file(client, current_account()); }

std::optional<std::string> read_install_key() {
  const fs::path file = storage_key_file();
  if (!util::path::exists(file)) return std::nullopt;
  reject_symlink(file);
  std::string text;
  try {
    text = read_private(file);
  } catch (const UserFacingError&) {
    throw;
  } catch (const std::exception&) {
    return std::nullopt;
  }
  try {
    std::string key = util::b64_decode(util::trim(text));
    // An empty key is what a write cut short leaves; it derives nothing worth keeping.
    if (key.empty()) return std::nullopt;
    return key;
  } catch (const util::DecodingError&) {
    return std::nullopt;
  }
}

std::string ensure_install_key() {
  const fs::path file = storage_key_file();
  const fs::path dir = file.parent_path();
  // A few rounds cover a key that another process replaces or removes while we look.
  for (int attempt = 0; attempt < 8; ++attempt) {
    if (auto key = read_install_key()) return *key;
    make_private_dirs(dir);
    reject_symlink(file);
    std::string key = crypto::generate_key();
    // The key reaches its name complete and synced, or not at all: a crash never leaves an
    // empty or half-written key that would make every slot unreadable.
    fs::path tmp = write_temp(dir, ".storage-key-", "", util::b64(key));
    struct RemoveTemp {
      const fs::path& p;
      ~RemoveTemp() { ::unlink(p.c_str()); }
    } remove_temp{tmp};
    int rc = ::link(tmp.c_str(), file.c_str());
    if (rc != 0 && (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS)) {
      rc = ::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, file.c_str(), RENAME_NOREPLACE);
    }
    if (rc == 0) {
      fsync_dir(dir);
      return key;
    }
    if (errno != EEXIST) throw_errno(file.string());
    // Another process may just have created its key: use that one.
    if (auto won = read_install_key()) return *won;
    // What is there does not decode (or is a dangling link): replace it by one atomic move, under a
    // lock so that two processes replacing it at once end up using the same key.
    util::locks::Hold hold = util::locks::lock_file(dir / ".storage-key.lock", false, 0600);
    if (auto won = read_install_key()) return *won;
    reject_symlink(file);
    if (::rename(tmp.c_str(), file.c_str()) != 0) throw_errno(file.string());
    fsync_dir(dir);
    return key;
  }
  throw std::runtime_error("Could not create the credential storage key");
}

Json slot_json(std::string_view install_key, const StoredCredentials& r) {
  Json scopes = Json::array();
  for (const auto& s : r.scopes.value_or(std::vector<std::string>{})) scopes.push_back(s);
  Json o = Json::object();
  o["storage"] = "encrypted-jwe";
  o["version"] = kStorageVersion;
  o["client-id"] = optional_json(r.client_id);
  o["url"] = optional_json(r.url);
  o["scopes"] = std::move(scopes);
  o["expires-at"] = optional_json(r.expires_at);
  o["refresh-expires-at"] = optional_json(r.refresh_expires_at);
  o["secrets"] = crypto::encrypt_secrets(install_key, {r.access_token, r.refresh_token});
  return o;
}

StoredCredentials credentials_from_json(const Json& object) {
  static constexpr const char* kKnown[] = {"url",        "client-id",          "scopes",       "expires-at",
                                           "refresh-expires-at", "access-token", "refresh-token"};
  StoredCredentials r;
  r.url = string_member(object, "url");
  r.client_id = string_member(object, "client-id");
  if (auto it = object.find("scopes"); it != object.end() && it->is_array()) {
    r.scopes.emplace();
    for (const auto& s : *it) {
      if (s.is_string()) r.scopes->push_back(s.get<std::string>());
    }
  }
  r.expires_at = integer_member(object, "expires-at");
  r.refresh_expires_at = integer_member(object, "refresh-expires-at");
  r.access_token = string_member(object, "access-token");
  r.refresh_token = string_member(object, "refresh-token");
  for (const auto& [name, v] : object.items()) {
    bool known = false;
    for (const char* k : kKnown) known = known || name == k;
    if (!known) r.other[name] = v;
  }
  return r;
}

std::optional<StoredCredentials> load_credentials(const SlotClient& client, const AccountId& account) {
  std::optional<Json> object = read_credential_file(credential_file(client, account), client.client_id);
  if (!object) return std::nullopt;
  std::optional<std::string> key = read_install_key();
  if (!key) throw_at_user("Credential storage key is missing. Re-run `vx auth login`.");
  try {
    return normalize_loaded(*key, std::move(*object));
  } catch (const util::Interrupted&) {
    throw;
  } catch (const std::exception&) {
    throw_at_user("Could not decrypt stored credentials. Re-run `vx auth login`.");
  }
}
std::optional<StoredCredentials> load_credentials(const SlotClient& client) {
  return load_credentials(client, current_account());
}

bool credentials_exist(const SlotClient& client, const AccountId& account) {
  return read_credential_file(credential_file(client, account), client.client_id).has_value();
}

const StoredCredentials& save_credentials(const SlotClient& client, const AccountId& account,
                                          const StoredCredentials& record) {
  const fs::path target = credential_file(client, account);
  std::string key = ensure_install_key();
  atomic_write_json(target, slot_json(key, record));
  return record;
}
const StoredCredentials& save_credentials(const SlotClient& client, const StoredCredentials& record) {
  return save_credentials(client, current_account(), record);
}

std::optional<StoredCredentials> load_any_credentials(const SlotClient& client) {
  try {
    if (auto current = load_credentials(client)) return current;
  } catch (const ErrorWithData&) {
    // A broken current slot or account setting: look at the client's other slots.
  }
  std::optional<std::string> key = read_install_key();
  if (!key) return std::nullopt;
  for (const fs::path& p : credential_json_files()) {
    std::optional<Json> object = read_credential_file(p, client.client_id);
    // A slot of the same client on another server must never hand its tokens to this one.
    if (!object || string_member(*object, "url") != client.url) continue;
    if (auto loaded = decrypt_parsed(*key, std::move(*object))) return loaded;
  }
  return std::nullopt;
}

std::optional<bool> delete_credentials(const SlotClient& client) {
  const fs::path p = credential_file(client);
  if (!lexists(p)) return std::nullopt;
  return ::unlink(p.c_str()) == 0;
}

void delete_all_credentials(const SlotClient& client) {
  for (const fs::path& p : credential_json_files()) {
    // A writer's temporary file is empty or partial until its move: not a broken slot.
    if (p.filename().string().rfind(kTempPrefix, 0) == 0) continue;
    Parsed parsed = parse_credential_json(p, false);
    if (parsed.state == ParseState::unreadable ||
        (parsed.state == ParseState::parsed && of_client(parsed.value, client.client_id))) {
      ::unlink(p.c_str());
    }
  }
}

}  // namespace veltarion::devtools::auth::storage
