#pragma once

// Facts about the machine: the operating-system key, the identifier the system gives the machine
// (the same from every container on one host, which is what a device identity wants), and
// owner-only permissions for files that hold credentials or identities.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace veltarion::util::os {

enum class OsKey { win, mac, linux_ };

// The process property "os.name": begins with Windows, Mac or Linux on those systems.
std::optional<std::string> os_name();
// True when the lower-cased name contains "windows" anywhere.
bool is_windows();
// Prefix tests on the lower-cased name, in the order linux, mac, windows; absent otherwise.
std::optional<OsKey> os_key(const std::optional<std::string>& name);
std::optional<OsKey> os();

// Handlers that find the machine identifier on one system; absent when it has none.
using MachineIdHandler = std::function<std::optional<std::string>()>;
const std::map<OsKey, MachineIdHandler>& get_machine_id();

// The whole content of the file, trimmed; absent when the file does not exist.
std::optional<std::string> machine_id_from_file(const std::filesystem::path& path);
// The IOPlatformUUID of `ioreg` output, and the MachineGuid of `reg query` output.
std::optional<std::string> machine_id_from_ioreg(std::string_view output);
std::optional<std::string> machine_id_from_reg(std::string_view output);

// The handler for the key runs; any failure (no handler, a program that cannot start) is the
// warning "Couldn't get machine-id." and an absent result. Never throws.
std::optional<std::string> machine_id_for(const std::optional<OsKey>& key,
                                          const std::map<OsKey, MachineIdHandler>& handlers = get_machine_id());
std::optional<std::string> machine_id();
// The first result of machine_id, absent included, kept for the life of the process.
std::optional<std::string> memo_machine_id();

// True when the current directory's POSIX attributes can be read. Never throws.
bool posix_supported();
// Sets 0600 on a file and 0700 on a directory, replacing every other bit; throws
// std::filesystem::filesystem_error when that fails. Returns the path.
std::filesystem::path restrict_permissions(const std::filesystem::path& path);

}  // namespace veltarion::util::os
