#pragma once

// Usage events: the event record, the JSON-lines log shared by every process of the user (in
// the temporary-files folder, serialised by a lock file next to it), the budgeted signed flush,
// and the device identity with the judgement of whether the application folder persists.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "veltarion/devtools/http_client.hpp"
#include "veltarion/util/os.hpp"
#include "veltarion/util/call_stack.hpp"

namespace veltarion::devtools::telemetry {

// ---- Container and mount detection -------------------------------------------------------

struct MountEntry {
  std::string mount_point;
  std::string filesystem;
  std::optional<std::filesystem::path> mount_path;  // set by mount_containing_path
};

inline constexpr std::string_view kEphemeralFilesystems[] = {"ramfs", "aufs", "tmpfs", "overlay", "overlayfs"};

// Octal escapes (a backslash and three octal digits) decoded; runs of them read as UTF-8.
std::string decode_mount_field(std::string_view field);
// One line of a mountinfo table; throws std::invalid_argument when malformed.
MountEntry mount_entry(std::string_view line);
// Every line of a table; throws on the first malformed line.
std::vector<MountEntry> parse_mount_table(std::string_view text);
// The process's table on Linux; absent elsewhere and when it cannot be read or parsed.
std::optional<std::vector<MountEntry>> linux_mount_entries();

std::optional<MountEntry> mount_containing_path(const std::vector<MountEntry>& entries,
                                                const std::filesystem::path& target);
std::optional<MountEntry> root_mount(const std::vector<MountEntry>& entries);
bool persistent_filesystem(const std::optional<MountEntry>& entry);
bool separate_app_mount(const std::optional<MountEntry>& entry);
bool persistent_app_dir_mount(const std::filesystem::path& app_dir, const std::vector<MountEntry>& entries,
                              bool container);

// Container signals: three environment variables, two marker files, the first process's
// control groups, an "overlay" root. `root` is where the marker files and /proc are looked for.
bool container(const std::optional<std::vector<MountEntry>>& entries, const std::filesystem::path& root = "/");
bool persistence_likely(std::optional<util::os::OsKey> os_type, bool container, const std::filesystem::path& app_dir,
                        const std::optional<std::vector<MountEntry>>& entries);
bool likely_persistent_app_dir();

// ---- Device identity ---------------------------------------------------------------------

inline constexpr const char* kUnknownDeviceId = "unknown";
inline constexpr const char* kDeviceIdFilename = "device.id";

bool usable_machine_id(const std::optional<std::string>& machine_id);
// A device id, or absent when a new identifier should be generated and stored.
std::optional<std::string> device_id_choice(const std::optional<std::string>& machine_id,
                                            const std::optional<std::string>& instance,
                                            const std::optional<std::string>& stored_id, bool persistent_app_dir);
std::optional<std::string> stored_device_id(const std::filesystem::path& app_dir);
// Generates and stores an identifier; the result is what the file holds afterwards. Throws.
std::string create_device_id(const std::filesystem::path& app_dir);
std::string write_device_id_file(const std::filesystem::path& app_dir, const std::filesystem::path& file,
                                 const std::string& device_id);
// The decision with its inputs given; generation failures give "unknown" with a warning.
std::string resolve_device_id(const std::optional<std::string>& machine_id, const std::optional<std::string>& instance,
                              const std::filesystem::path& app_dir, const std::function<bool()>& persistent_app_dir);
std::string resolve_device_id();
// Resolved once per process.
std::string device_id();

// ---- Legacy network-card identifier -----------------------------------------------------

struct NetInterface {
  unsigned index = 0;
  bool loopback = false;
  bool virtual_ = false;  // a sub-interface of another one
  bool point_to_point = false;
  std::optional<std::string> hardware_address;  // raw bytes
};

bool valid_interface(const NetInterface& nic);
std::string hw_address_to_string(std::string_view bytes);
// The first usable address text of the cards, by index.
std::optional<std::string> mac_address(const std::vector<NetInterface>& nics);
std::vector<NetInterface> network_interfaces();
std::optional<std::string> mac_id_from_address(const std::optional<std::string>& address);
// Computed once per process; absent when no card can identify the machine.
std::optional<std::string> mac_id();

// ---- Events ------------------------------------------------------------------------------

struct UserIdentity {
  std::optional<std::string> iss;
  std::optional<std::string> instance;
  std::optional<std::string> usr;
};

// The user identity of the calling thread for the extent of a scope.
std::optional<UserIdentity> current_user_identity();
class UserIdentityScope {
 public:
  explicit UserIdentityScope(std::optional<UserIdentity> identity);
  ~UserIdentityScope();
  UserIdentityScope(const UserIdentityScope&) = delete;
  UserIdentityScope& operator=(const UserIdentityScope&) = delete;

 private:
  std::optional<UserIdentity> previous_;
};

std::string app_version();
// A random version 4 UUID, lower-case canonical text.
std::string gen_trace_id();
nlohmann::ordered_json user_data(const std::optional<UserIdentity>& identity);
// The telemetry URL when events may be logged and sent, else absent.
std::optional<std::string> telemetry_available();
bool vx_ide_event(std::string_view line);
// ISO-8601 with the UTC offset ("Z" for none), fraction only when not zero.
std::string event_time_text(std::chrono::system_clock::time_point t, long utc_offset_seconds);
std::string local_event_time(std::chrono::system_clock::time_point t);

// The standard fields laid over the caller's data.
struct EventSources {
  std::function<std::string()> device_id;
  std::function<std::optional<std::string>()> mac_id;
};
nlohmann::ordered_json to_event(const std::string& event_name, const nlohmann::ordered_json& data,
                                const EventSources& sources);
nlohmann::ordered_json to_event(const std::string& event_name, const nlohmann::ordered_json& data);

// ---- Event log ---------------------------------------------------------------------------

inline constexpr const char* kEventsFilename = "veltarion-cli.log.jsonl";
inline constexpr const char* kEventsLockFilename = "veltarion-cli.log.lck";

// The log or its lock is a file that is not safely ours (a link, another owner, writable by
// others): telemetry is unavailable.
class UnsafeEventLog : public std::runtime_error, public veltarion::util::WithCallStack {
 public:
  using std::runtime_error::runtime_error;
};

std::filesystem::path events_file();
std::filesystem::path events_lock_file();
// Appends one event when telemetry is available or `telemetry_override` is set. A log or lock
// that is not safely ours makes this a no-op; other I/O failures are raised.
void log_event(const std::string& event_name, const nlohmann::ordered_json& data, bool telemetry_override = false);
// Callers hold the log's lock.
std::vector<std::string> read_event_log_lines();
void rewrite_event_log(const std::vector<std::string>& lines);

// ---- Flush -------------------------------------------------------------------------------

inline constexpr std::int64_t kDefaultFlushBudgetMs = 2500;
inline constexpr std::int64_t kMcpFlushBudgetMs = 1500;
inline constexpr std::int64_t kEventTimeoutMs = 3000;
inline constexpr std::size_t kMaxRetainedEvents = 1000;

enum class SendOutcome { sent, rejected, failed };
// Returns when the event went out; throws otherwise.
using SendFn = std::function<void(const std::string& line, std::int64_t timeout_ms)>;

std::int64_t now_ms();
std::int64_t flush_budget_ms();
std::int64_t time_remaining_ms(std::int64_t deadline_ms);
bool rejected_by_server(const std::exception& error);
SendOutcome send_outcome(const SendFn& send, const std::string& line, std::int64_t deadline_ms);
std::vector<std::string> flush_events_with_budget(const SendFn& send, std::int64_t deadline_ms);
std::optional<http::HttpResponse> send_event(const std::string& line, std::optional<std::int64_t> timeout_ms = {});
void flush_event_log(const SendFn& send);
void flush_event_log();

}  // namespace veltarion::devtools::telemetry
