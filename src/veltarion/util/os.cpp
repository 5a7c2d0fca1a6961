#include "veltarion/util/os.hpp"

#include <sys/stat.h>

#include <spdlog/spdlog.h>

#include <mutex>

#include "veltarion/devtools/config.hpp"
#include "veltarion/util/encodings.hpp"
#include "veltarion/util/processes.hpp"
#include "veltarion/util/regex.hpp"
#include "veltarion/util/strings.hpp"

namespace veltarion::util::os {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> first_group(const Regex& pattern, std::string_view output) {
  auto m = pattern.find(output);
  if (!m) return std::nullopt;
  auto g = m->group(output, 1);
  return g ? std::optional<std::string>(std::string(*g)) : std::nullopt;
}

// Output read whole as UTF-8; the exit status and error output say nothing we use.
std::string run(const std::vector<std::string>& words) {
  processes::ShOptions options;
  options.in = processes::Pipe{};
  options.err = processes::Discard{};
  return processes::safe_sh(options, words).out;
}

}  // namespace

std::optional<std::string> os_name() { return devtools::config::jprop("os.name"); }

bool is_windows() { return devtools::config::is_windows(); }

std::optional<OsKey> os_key(const std::optional<std::string>& name) {
  if (!name) return std::nullopt;
  const std::string lower = to_lower(*name);
  if (starts_with(lower, "linux")) return OsKey::linux_;
  if (starts_with(lower, "mac")) return OsKey::mac;
  if (starts_with(lower, "windows")) return OsKey::win;
  return std::nullopt;
}

std::optional<OsKey> os() { return os_key(os_name()); }

std::optional<std::string> machine_id_from_file(const fs::path& path) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return std::nullopt;
  return std::string(trim(read_bytes(path)));
}

std::optional<std::string> machine_id_from_ioreg(std::string_view output) {
  static const Regex pattern(R"re("IOPlatformUUID"\s*=\s*"([a-zA-Z0-9\-]+)")re");
  return first_group(pattern, output);
}

std::optional<std::string> machine_id_from_reg(std::string_view output) {
  static const Regex pattern(R"re(MachineGuid\s*REG_SZ\s*([a-zA-Z0-9\-]+))re");
  return first_group(pattern, output);
}

const std::map<OsKey, MachineIdHandler>& get_machine_id() {
  static const std::map<OsKey, MachineIdHandler> handlers = {
      {OsKey::linux_, [] { return machine_id_from_file("/etc/machine-id"); }},
      {OsKey::mac, [] { return machine_id_from_ioreg(run({"ioreg", "-d2", "-c", "IOPlatformExpertDevice"})); }},
      {OsKey::win,
       [] { return machine_id_from_reg(run({"reg", "query", "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Cryptography"})); }},
  };
  return handlers;
}

std::optional<std::string> machine_id_for(const std::optional<OsKey>& key,
                                          const std::map<OsKey, MachineIdHandler>& handlers) {
  try {
    if (!key) throw std::runtime_error("No machine-id source for this operating system");
    auto it = handlers.find(*key);
    if (it == handlers.end()) throw std::runtime_error("No machine-id source for this operating system");
    return it->second();
  } catch (const std::exception& e) {
    spdlog::warn("Couldn't get machine-id. {}", e.what());
    return std::nullopt;
  }
}

std::optional<std::string> machine_id() { return machine_id_for(os()); }

std::optional<std::string> memo_machine_id() {
  static const std::optional<std::string> id = machine_id();
  return id;
}

bool posix_supported() {
  std::error_code ec;
  const fs::path cwd = fs::current_path(ec);
  if (ec) return false;
  struct stat st {};
  return ::stat(cwd.c_str(), &st) == 0;
}

fs::path restrict_permissions(const fs::path& path) {
  if (path.empty()) throw fs::filesystem_error("Cannot restrict permissions", path, std::make_error_code(std::errc::invalid_argument));
  const bool dir = fs::is_directory(path);
  const fs::perms owner_only = dir ? fs::perms::owner_all : (fs::perms::owner_read | fs::perms::owner_write);
  if (posix_supported()) {
    fs::permissions(path, owner_only, fs::perm_options::replace);
  } else {
    // Without a POSIX view each request may be refused; that is passed over.
    std::error_code ignored;
    fs::permissions(path, owner_only, fs::perm_options::replace, ignored);
  }
  return path;
}

}  // namespace veltarion::util::os
