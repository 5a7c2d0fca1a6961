#include "veltarion/devtools/telemetry.hpp"

#include <fcntl.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <mutex>
#include <system_error>

#include <spdlog/spdlog.h>

#include "veltarion/devtools/commands/sign.hpp"
#include "veltarion/devtools/config.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/service_config.hpp"
#include "veltarion/devtools/version_info.hpp"
#include "veltarion/features/event_tracking/util.hpp"
#include "veltarion/features/security/tokens.hpp"
#include "veltarion/util/cancellation.hpp"
#include "veltarion/util/encodings.hpp"
#include "veltarion/util/json.hpp"
#include "veltarion/util/locks/locks.hpp"
#include "veltarion/util/regex.hpp"

namespace veltarion::devtools::telemetry {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

std::string trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

std::vector<std::string> split_spaces(std::string_view s) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    auto sp = s.find(' ', start);
    out.emplace_back(s.substr(start, sp == std::string_view::npos ? std::string_view::npos : sp - start));
    if (sp == std::string_view::npos) break;
    start = sp + 1;
  }
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

std::string read_whole(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::system_error(errno, std::generic_category(), "Cannot read " + p.string());
  return std::string(std::istreambuf_iterator<char>(in), {});
}

const char* line_separator() { return config::is_windows() ? "\r\n" : "\n"; }

// ---- Files in the shared temporary folder -------------------------------------------------

// The log and its lock lie at fixed names in a folder every user can write, so a name found
// there may have been planted: never follow a link, and use only a regular file of our own
// that nobody else can write.
struct Fd {
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

Fd open_private(const fs::path& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno == ELOOP) throw UnsafeEventLog("Refusing a symbolic link at " + path.string());
    throw std::system_error(errno, std::generic_category(), "Cannot open " + path.string());
  }
  Fd guard(fd);
  struct stat st {};
  if (::fstat(fd, &st) != 0) throw std::system_error(errno, std::generic_category(), "Cannot inspect " + path.string());
  if (!S_ISREG(st.st_mode)) throw UnsafeEventLog("Not a regular file: " + path.string());
  if (st.st_uid != ::geteuid()) throw UnsafeEventLog("Owned by another user: " + path.string());
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) throw UnsafeEventLog("Writable by others: " + path.string());
  return Fd(std::exchange(guard.fd, -1));
}

void write_all(int fd, std::string_view bytes, const fs::path& path) {
  while (!bytes.empty()) {
    const auto n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "Cannot write " + path.string());
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// The exclusive lock of the event log, after making sure the lock file is safely ours.
util::locks::Hold lock_event_log() {
  const auto lock_path = events_lock_file();
  { Fd checked = open_private(lock_path, O_RDWR | O_CREAT); }
  return util::locks::lock_file(lock_path, false);
}

bool log_exists() {
  std::error_code ec;
  return fs::exists(fs::symlink_status(events_file(), ec));
}

thread_local std::optional<UserIdentity> t_identity;

}  // namespace

// ---- Container and mount detection -------------------------------------------------------

std::string decode_mount_field(std::string_view field) {
  auto is_octal = [](char c) { return c >= '0' && c <= '7'; };
  auto escape_at = [&](std::size_t i) {
    return i + 3 < field.size() && field[i] == '\\' && is_octal(field[i + 1]) && is_octal(field[i + 2]) &&
           is_octal(field[i + 3]);
  };
  std::string out;
  std::size_t i = 0;
  while (i < field.size()) {
    if (!escape_at(i)) {
      out += field[i++];
      continue;
    }
    std::string raw;
    while (escape_at(i)) {
      const int value = (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
      raw += static_cast<char>(value % 256);
      i += 4;
    }
    out += util::sanitize_utf8(raw);
  }
  return out;
}

MountEntry mount_entry(std::string_view line) {
  const auto sep = line.find(" - ");
  if (sep == std::string_view::npos) throw std::invalid_argument("Mount line without separator");
  const auto left = split_spaces(line.substr(0, sep));
  if (left.size() < 5) throw std::invalid_argument("Mount line with fewer than five fields");
  const auto right = line.substr(sep + 3);
  MountEntry entry;
  entry.mount_point = decode_mount_field(left[4]);
  entry.filesystem = std::string(right.substr(0, right.find(' ')));
  return entry;
}

std::vector<MountEntry> parse_mount_table(std::string_view text) {
  if (text.size() >= 1 && text.back() == '\n') text.remove_suffix(1);
  std::vector<MountEntry> entries;
  std::size_t start = 0;
  while (true) {
    const auto nl = text.find('\n', start);
    std::string_view line = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    entries.push_back(mount_entry(line));
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return entries;
}

std::optional<std::vector<MountEntry>> linux_mount_entries() {
  if (util::os::os() != util::os::OsKey::linux_) return std::nullopt;
  try {
    return parse_mount_table(util::sanitize_utf8(read_whole("/proc/self/mountinfo")));
  } catch (const std::exception& e) {
    spdlog::debug("Could not inspect Linux mount information for device ID persistence: {}", e.what());
    return std::nullopt;
  }
}

std::optional<MountEntry> mount_containing_path(const std::vector<MountEntry>& entries, const fs::path& target) {
  const fs::path normal_target = target.lexically_normal();
  std::optional<MountEntry> best;
  std::size_t best_depth = 0;
  for (const auto& entry : entries) {
    fs::path mount = fs::absolute(fs::path(entry.mount_point)).lexically_normal();
    // "/a/b/" normalises with an empty last element; drop it so element counts compare.
    if (mount.has_relative_path() && mount.filename().empty()) mount = mount.parent_path();
    std::size_t depth = 0;
    bool prefix = true;
    auto t = normal_target.begin();
    for (auto m = mount.begin(); m != mount.end(); ++m, ++t) {
      if (t == normal_target.end() || *m != *t) {
        prefix = false;
        break;
      }
      if (!(m == mount.begin() && mount.has_root_directory())) ++depth;
    }
    if (!prefix) continue;
    if (!best || depth > best_depth) {
      best = entry;
      best->mount_path = mount;
      best_depth = depth;
    }
  }
  return best;
}

std::optional<MountEntry> root_mount(const std::vector<MountEntry>& entries) {
  return mount_containing_path(entries, fs::absolute("/"));
}

bool persistent_filesystem(const std::optional<MountEntry>& entry) {
  if (!entry) return false;
  for (auto fs_type : kEphemeralFilesystems)
    if (entry->filesystem == fs_type) return false;
  return true;
}

bool separate_app_mount(const std::optional<MountEntry>& entry) {
  return persistent_filesystem(entry) && entry->mount_point != "/";
}

bool persistent_app_dir_mount(const fs::path& app_dir, const std::vector<MountEntry>& entries, bool in_container) {
  if (in_container) return separate_app_mount(mount_containing_path(entries, fs::absolute(app_dir).lexically_normal()));
  return persistent_filesystem(root_mount(entries));
}

bool container(const std::optional<std::vector<MountEntry>>& entries, const fs::path& root) {
  for (const char* name : {"container", "DOTNET_RUNNING_IN_CONTAINER", "CONTAINER_SANDBOX_MOUNT_POINT"})
    if (config::getenv(name)) return true;
  std::error_code ec;
  if (fs::exists(fs::symlink_status(root / ".dockerenv", ec))) return true;
  if (fs::exists(fs::symlink_status(root / "run/.containerenv", ec))) return true;
  try {
    static const util::Regex pattern("(?i)(docker|containerd|kubepods|podman|lxc)");
    if (pattern.search(read_whole(root / "proc/1/cgroup"))) return true;
  } catch (const std::exception&) {
    // An unreadable control-group list is no signal.
  }
  if (entries) {
    const auto root_entry = root_mount(*entries);
    if (root_entry && root_entry->filesystem == "overlay") return true;
  }
  return false;
}

bool persistence_likely(std::optional<util::os::OsKey> os_type, bool in_container, const fs::path& app_dir,
                        const std::optional<std::vector<MountEntry>>& entries) {
  if (!os_type) return false;
  switch (*os_type) {
    case util::os::OsKey::linux_:
      return entries && persistent_app_dir_mount(app_dir, *entries, in_container);
    case util::os::OsKey::mac:
      return true;
    case util::os::OsKey::win:
      return !in_container;
  }
  return false;
}

bool likely_persistent_app_dir() {
  const auto entries = linux_mount_entries();
  return persistence_likely(util::os::os(), container(entries), config::app_dir(), entries);
}

// ---- Device identity ---------------------------------------------------------------------

bool usable_machine_id(const std::optional<std::string>& machine_id) {
  if (!machine_id) return false;
  std::string normal;
  for (char c : trim(*machine_id))
    if (c != '-') normal += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (trim(normal).empty() || normal == "uninitialized") return false;
  return normal != std::string(32, '0') && normal != std::string(32, 'f');
}

std::optional<std::string> device_id_choice(const std::optional<std::string>& machine_id,
                                            const std::optional<std::string>& instance,
                                            const std::optional<std::string>& stored_id, bool persistent_app_dir) {
  if (usable_machine_id(machine_id)) {
    if (auto digest = features::event_tracking::anonymize_string(trim(*machine_id), instance)) return digest;
  }
  if (stored_id) return stored_id;
  if (persistent_app_dir) return std::nullopt;
  return std::string(kUnknownDeviceId);
}

std::optional<std::string> stored_device_id(const fs::path& app_dir) {
  const fs::path file = app_dir / kDeviceIdFilename;
  try {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    std::string text = trim(util::sanitize_utf8(read_whole(file)));
    if (text.empty()) return std::nullopt;
    return text;
  } catch (const std::exception& e) {
    spdlog::debug("Could not read stored CLI device ID: {}", e.what());
    return std::nullopt;
  }
}

std::string write_device_id_file(const fs::path& app_dir, const fs::path& file, const std::string& device_id) {
  std::string name = (app_dir / "device-id-XXXXXX.tmp").string();
  const int fd = ::mkstemps(name.data(), 4);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "Cannot create a file in " + app_dir.string());
  const fs::path tmp(name);
  auto remove_tmp = [&] {
    std::error_code ec;
    fs::remove(tmp, ec);
  };
  try {
    Fd guard(fd);
    util::os::restrict_permissions(tmp);
    write_all(fd, device_id, tmp);
    if (::fsync(fd) != 0) throw std::system_error(errno, std::generic_category(), "Cannot write " + tmp.string());
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
      const int err = errno;
      if (err == EEXIST) {
        remove_tmp();
        return stored_device_id(app_dir).value_or(kUnknownDeviceId);
      }
      throw std::system_error(err, std::generic_category(), "Cannot move the device id into " + file.string());
    }
  } catch (...) {
    remove_tmp();
    throw;
  }
  return device_id;
}

std::string create_device_id(const fs::path& app_dir) {
  const fs::path file = app_dir / kDeviceIdFilename;
  const std::string id = features::security::tokens::b64_random_token();
  fs::create_directories(app_dir);
  return write_device_id_file(app_dir, file, id);
}

std::string resolve_device_id(const std::optional<std::string>& machine_id, const std::optional<std::string>& instance,
                              const fs::path& app_dir, const std::function<bool()>& persistent_app_dir) {
  const auto stored = stored_device_id(app_dir);
  const bool persistent = persistent_app_dir();
  auto choice = device_id_choice(machine_id, instance, stored, persistent);
  if (choice) return *choice;
  try {
    return create_device_id(app_dir);
  } catch (const util::Interrupted&) {
    throw;
  } catch (const std::exception& e) {
    spdlog::warn("Could not persist CLI device ID; using unknown identity: {}", e.what());
    return kUnknownDeviceId;
  }
}

std::string resolve_device_id() {
  const auto machine_id = util::os::machine_id();
  const auto identity = current_user_identity();
  return resolve_device_id(machine_id, identity ? identity->instance : std::nullopt, config::app_dir(),
                           likely_persistent_app_dir);
}

std::string device_id() {
  static const std::string id = resolve_device_id();
  return id;
}

// ---- Legacy network-card identifier -----------------------------------------------------

bool valid_interface(const NetInterface& nic) { return !nic.loopback && !nic.virtual_ && !nic.point_to_point; }

std::string hw_address_to_string(std::string_view bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) out += ':';
    out += util::hex(bytes.substr(i, 1));
  }
  return out;
}

std::optional<std::string> mac_address(const std::vector<NetInterface>& nics) {
  std::vector<NetInterface> usable;
  for (const auto& nic : nics)
    if (valid_interface(nic)) usable.push_back(nic);
  std::stable_sort(usable.begin(), usable.end(), [](const auto& a, const auto& b) { return a.index < b.index; });
  for (const auto& nic : usable) {
    if (!nic.hardware_address) continue;
    const std::string text = hw_address_to_string(*nic.hardware_address);
    if (text == "ff:ff:ff:ff:ff:ff" || text == "00:00:00:00:00:00" || text == "ac:de:48:00:11:22") continue;
    return text;
  }
  return std::nullopt;
}

std::vector<NetInterface> network_interfaces() {
  std::vector<NetInterface> out;
  struct ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return out;
  for (auto* it = list; it != nullptr; it = it->ifa_next) {
    if (it->ifa_addr == nullptr || it->ifa_addr->sa_family != AF_PACKET) continue;
    const auto* link = reinterpret_cast<const struct sockaddr_ll*>(it->ifa_addr);
    NetInterface nic;
    nic.index = static_cast<unsigned>(link->sll_ifindex);
    nic.loopback = (it->ifa_flags & IFF_LOOPBACK) != 0;
    nic.point_to_point = (it->ifa_flags & IFF_POINTOPOINT) != 0;
    nic.virtual_ = std::string_view(it->ifa_name).find(':') != std::string_view::npos;
    if (link->sll_halen > 0)
      nic.hardware_address = std::string(reinterpret_cast<const char*>(link->sll_addr), link->sll_halen);
    out.push_back(std::move(nic));
  }
  ::freeifaddrs(list);
  return out;
}

std::optional<std::string> mac_id_from_address(const std::optional<std::string>& address) {
  if (!address) return std::nullopt;
  return util::hex(util::md5(*address));
}

std::optional<std::string> mac_id() {
  static const std::optional<std::string> id = mac_id_from_address(mac_address(network_interfaces()));
  return id;
}

// ---- Events ------------------------------------------------------------------------------

std::optional<UserIdentity> current_user_identity() { return t_identity; }

UserIdentityScope::UserIdentityScope(std::optional<UserIdentity> identity) : previous_(std::move(t_identity)) {
  t_identity = std::move(identity);
}
UserIdentityScope::~UserIdentityScope() { t_identity = std::move(previous_); }

std::string app_version() { return build_info().target + " " + running_version(); }

std::string gen_trace_id() {
  std::string b = features::security::tokens::secure_random_bytes(16);
  b[6] = static_cast<char>((static_cast<unsigned char>(b[6]) & 0x0f) | 0x40);
  b[8] = static_cast<char>((static_cast<unsigned char>(b[8]) & 0x3f) | 0x80);
  const std::string h = util::hex(b);
  return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) + "-" + h.substr(20);
}

ordered_json user_data(const std::optional<UserIdentity>& identity) {
  ordered_json out = ordered_json::object();
  if (!identity) return out;
  std::optional<std::string> user_id;
  if (identity->iss == std::optional<std::string>("veltarion-enterprise")) {
    const auto pseudonym = features::event_tracking::anonymize_string(identity->usr, identity->instance);
    // Without both pieces there is no pseudonym to send, and the raw identifier never goes.
    if (identity->instance && pseudonym) user_id = *identity->instance + "___" + *pseudonym;
  } else {
    user_id = identity->usr;
  }
  if (user_id) out["user-id"] = *user_id;
  if (identity->instance) out["instance-id"] = *identity->instance;
  return out;
}

std::optional<std::string> telemetry_available() {
  if (config::tracking_disabled()) return std::nullopt;
  auto url = config::config().telemetry_url;
  if (config::internal_mode()) return std::nullopt;
  return url;
}

bool vx_ide_event(std::string_view line) {
  try {
    const auto value = ordered_json::parse(line);
    if (!value.is_object()) return false;
    const auto it = value.find("app-version");
    if (it == value.end() || !it->is_string()) return false;
    return it->get_ref<const std::string&>().rfind("vx-ide", 0) == 0;
  } catch (const std::exception&) {
    return false;
  }
}

std::string event_time_text(std::chrono::system_clock::time_point t, long utc_offset_seconds) {
  using namespace std::chrono;
  const auto since = t.time_since_epoch();
  auto secs = duration_cast<seconds>(since);
  auto nanos = duration_cast<nanoseconds>(since - secs).count();
  if (nanos < 0) {
    nanos += 1000000000;
    secs -= seconds(1);
  }
  const std::time_t local = static_cast<std::time_t>(secs.count() + utc_offset_seconds);
  std::tm tm{};
  ::gmtime_r(&local, &tm);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  std::string out = buf;
  if (nanos != 0) {
    std::snprintf(buf, sizeof buf, "%09lld", static_cast<long long>(nanos));
    std::string frac = buf;
    while (frac.back() == '0') frac.pop_back();
    out += "." + frac;
  }
  if (utc_offset_seconds == 0) return out + "Z";
  const long abs_off = utc_offset_seconds < 0 ? -utc_offset_seconds : utc_offset_seconds;
  std::snprintf(buf, sizeof buf, "%c%02ld:%02ld", utc_offset_seconds < 0 ? '-' : '+', abs_off / 3600,
                (abs_off / 60) % 60);
  out += buf;
  if (abs_off % 60 != 0) {
    std::snprintf(buf, sizeof buf, ":%02ld", abs_off % 60);
    out += buf;
  }
  return out;
}

std::string local_event_time(std::chrono::system_clock::time_point t) {
  const std::time_t secs = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  ::localtime_r(&secs, &tm);
  return event_time_text(t, tm.tm_gmtoff);
}

ordered_json to_event(const std::string& event_name, const ordered_json& data, const EventSources& sources) {
  ordered_json event = data.is_object() ? data : ordered_json::object();
  const auto trace_it = event.find("trace-id");
  const bool caller_trace =
      trace_it != event.end() && !trace_it->is_null() && !(trace_it->is_boolean() && !trace_it->get<bool>());
  const std::string device = sources.device_id();
  const ordered_json user = user_data(current_user_identity());
  for (const auto& [key, value] : user.items()) event[key] = value;
  const auto mac = sources.mac_id();
  const auto context = config::app_context();
  const bool onprem = config::onprem();
  const auto now = std::chrono::system_clock::now();
  const auto os_name = config::jprop("os.name");
  const auto os_version = config::jprop("os.version");
  if (!caller_trace) event["trace-id"] = gen_trace_id();
  event["event-name"] = event_name;
  event["event-time"] = local_event_time(now);
  event["app-version"] = app_version();
  if (os_name) event["os-name"] = *os_name;
  if (os_version) event["os-version"] = *os_version;
  event["device-id"] = device;
  if (mac) event["mac-id"] = *mac;
  if (context) event["context"] = *context;
  event["editor-type"] = "cli";
  event["veltarion-product"] = onprem ? "onprem" : "cloud";
  return event;
}

ordered_json to_event(const std::string& event_name, const ordered_json& data) {
  return to_event(event_name, data, EventSources{device_id, mac_id});
}

// ---- Event log ---------------------------------------------------------------------------

std::filesystem::path events_file() { return fs::path(config::jprop("tmp.dir", "/tmp")) / kEventsFilename; }
std::filesystem::path events_lock_file() { return fs::path(config::jprop("tmp.dir", "/tmp")) / kEventsLockFilename; }

void log_event(const std::string& event_name, const ordered_json& data, bool telemetry_override) {
  if (!telemetry_available() && !telemetry_override) return;
  const std::string json = util::generate_string(to_event(event_name, data));
  const std::string line = json + line_separator();
  const fs::path file = events_file();
  spdlog::debug("Logging telemetry event to {}: {}", fs::absolute(file).string(), json);
  try {
    auto hold = lock_event_log();
    Fd fd = open_private(file, O_WRONLY | O_APPEND | O_CREAT);
    write_all(fd.fd, line, file);
  } catch (const UnsafeEventLog& e) {
    spdlog::debug("Telemetry unavailable: {}", e.what());
  }
}

std::vector<std::string> read_event_log_lines() {
  const fs::path file = events_file();
  Fd fd = open_private(file, O_RDONLY);
  std::string bytes;
  try {
    bytes = util::read_fd(fd.fd);
  } catch (const std::system_error& e) {
    throw std::system_error(e.code(), "Cannot read " + file.string());
  }
  const std::string text = util::sanitize_utf8(bytes);
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

void rewrite_event_log(const std::vector<std::string>& lines) {
  const fs::path file = events_file();
  if (lines.empty()) {
    if (::unlink(file.c_str()) != 0 && errno != ENOENT)
      throw std::system_error(errno, std::generic_category(), "Cannot delete " + file.string());
    return;
  }
  std::string content;
  for (const auto& line : lines) content += line + line_separator();
  // A new private file moved over the log: the rename replaces whatever name stands there
  // without following it.
  std::string name = (file.parent_path() / (std::string(kEventsFilename) + ".XXXXXX")).string();
  const int fd = ::mkstemp(name.data());
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "Cannot create " + name);
  try {
    Fd guard(fd);
    write_all(fd, content, name);
    if (::rename(name.c_str(), file.c_str()) != 0)
      throw std::system_error(errno, std::generic_category(), "Cannot replace " + file.string());
  } catch (...) {
    ::unlink(name.c_str());
    throw;
  }
}

// ---- Flush -------------------------------------------------------------------------------

std::int64_t now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::int64_t flush_budget_ms() {
  if (const auto text = config::getenv("VX_TELEMETRY_FLUSH_BUDGET_MS")) {
    static const util::Regex integer("[+-]?[0-9]+");
    if (integer.full_match(*text)) {
      errno = 0;
      char* end = nullptr;
      const long long value = std::strtoll(text->c_str(), &end, 10);
      if (errno != ERANGE) return value;
    }
  }
  if (config::getenv("VX_CONTEXT") == std::optional<std::string>("mcp-server")) return kMcpFlushBudgetMs;
  return kDefaultFlushBudgetMs;
}

std::int64_t time_remaining_ms(std::int64_t deadline_ms) { return deadline_ms - now_ms(); }

bool rejected_by_server(const std::exception& error) {
  std::optional<long> status;
  if (const auto* http_error = dynamic_cast<const http::HttpStatusError*>(&error)) {
    status = http_error->response().status;
  } else if (const auto* with_data = dynamic_cast<const ErrorWithData*>(&error)) {
    const auto it = with_data->data().find("status");
    if (it != with_data->data().end() && it->is_number_integer()) status = it->get<long>();
  }
  return status && *status >= 400 && *status <= 499 && *status != 408 && *status != 429;
}

SendOutcome send_outcome(const SendFn& send, const std::string& line, std::int64_t deadline_ms) {
  const auto remaining = time_remaining_ms(deadline_ms);
  if (remaining <= 0) return SendOutcome::failed;
  try {
    send(line, std::min(kEventTimeoutMs, remaining));
    return SendOutcome::sent;
  } catch (const util::Interrupted&) {
    throw;
  } catch (const std::exception& e) {
    spdlog::debug("Telemetry event not sent: {}", e.what());
    return rejected_by_server(e) ? SendOutcome::rejected : SendOutcome::failed;
  }
}

std::vector<std::string> flush_events_with_budget(const SendFn& send, std::int64_t deadline_ms) {
  std::vector<std::string> lines;
  for (auto& line : read_event_log_lines())
    if (!vx_ide_event(line)) lines.push_back(std::move(line));
  std::size_t first_unsent = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (send_outcome(send, lines[i], deadline_ms) == SendOutcome::failed) {
      first_unsent = i;
      break;
    }
  }
  const std::size_t keep_from = std::max(first_unsent, lines.size() > kMaxRetainedEvents ? lines.size() - kMaxRetainedEvents : 0);
  return {std::make_move_iterator(lines.begin() + static_cast<std::ptrdiff_t>(keep_from)),
          std::make_move_iterator(lines.end())};
}

std::optional<http::HttpResponse> send_event(const std::string& line, std::optional<std::int64_t> timeout_ms) {
  const auto timeout = timeout_ms.value_or(kEventTimeoutMs);
  const auto url = config::config().telemetry_url;
  if (!url) return std::nullopt;
  spdlog::debug("Sending telemetry event to {}", *url);
  http::HttpRequest req;
  req.headers = {{"content-type", "application/json"}, {"x-veltarion-signature", commands::sign::sign(line)}};
  req.body = line;
  req.timeout_ms = static_cast<long>(timeout);
  return http::post(*url, std::move(req));
}

void flush_event_log(const SendFn& send) {
  if (!log_exists()) return;
  util::locks::Hold hold;
  try {
    hold = lock_event_log();
  } catch (const UnsafeEventLog& e) {
    spdlog::debug("Telemetry unavailable: {}", e.what());
    return;
  }
  try {
    std::vector<std::string> keep;
    if (!config::tracking_disabled()) keep = flush_events_with_budget(send, now_ms() + flush_budget_ms());
    rewrite_event_log(keep);
  } catch (const util::Interrupted&) {
    throw;
  } catch (const std::exception& e) {
    spdlog::debug("Ignoring error when flushing telemetry events: {}", e.what());
  }
}

void flush_event_log() {
  flush_event_log([](const std::string& line, std::int64_t timeout_ms) { send_event(line, timeout_ms); });
}

}  // namespace veltarion::devtools::telemetry
