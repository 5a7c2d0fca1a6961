/*
 * Answers questions about the environment from three sources: override layers, the process
 * environment and process properties. A variable lookup goes through the layers first and reaches
 * the real environment when no layer names it; the derived settings further down build on that
 * lookup and some fall back to a property. The layer table is shared by all threads as an
 * immutable snapshot that writers replace, the properties sit behind a mutex, and the choice of
 * layers and the internal flag belong to each thread.
 */
#include "veltarion/devtools/config.hpp"

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <limits>
#include <memory>
#include <mutex>

#include "veltarion/devtools/errors.hpp"
#include "veltarion/util/url.hpp"

namespace veltarion::devtools::config {
namespace {

using LayerTable = std::map<std::string, OverrideMap>;

// The table behind the pointer is never changed in place. Readers keep the snapshot they loaded,
// and a writer publishes a whole new one, so no reader needs a lock.
std::atomic<std::shared_ptr<const LayerTable>>& layer_table() {
  static std::atomic<std::shared_ptr<const LayerTable>> table{std::make_shared<const LayerTable>()};
  return table;
}

// Order is precedence, lowest first: override_of walks the list from the back, so the ide layer
// wins over the process layer.
const std::vector<std::string>& default_layers() {
  static const std::vector<std::string> layers{kProcessLayer, kIdeLayer};
  return layers;
}

// Empty means the default layers. A new thread starts that way, so a scope opened on one thread
// doesn't carry over to threads started inside it.
thread_local std::optional<std::vector<std::string>> t_layers;
thread_local bool t_internal = false;

std::mutex& property_mutex() {
  static std::mutex m;
  return m;
}

// To be touched only while property_mutex() is held. An entry holding nullopt is not the same as
// no entry: it hides the standard property of that name.
std::map<std::string, std::optional<std::string>>& set_properties() {
  static std::map<std::string, std::optional<std::string>> props;
  return props;
}

std::optional<std::string> non_empty(std::optional<std::string> v) {
  if (v && v->empty()) return std::nullopt;
  return v;
}

// Reads HOME directly, so override layers have no effect here. An empty HOME counts as unset and
// leads to the password database.
std::string user_home() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "?";
}

std::string os_arch() {
  utsname u{};
  if (::uname(&u) != 0) return "unknown";
  const std::string machine = u.machine;
  // The names other tools report for the same processors.
  if (machine == "x86_64") return "amd64";
  if (machine == "i686" || machine == "i386") return "x86";
  return machine;
}

std::optional<std::string> standard_property(const std::string& name) {
  if (name == "user.home") return user_home();
  if (name == "os.arch") return os_arch();
  utsname u{};
  const bool have_uname = ::uname(&u) == 0;
  if (name == "os.name") return have_uname ? std::string(u.sysname) : std::string("Linux");
  if (name == "os.version") return have_uname ? std::optional<std::string>(u.release) : std::nullopt;
  if (name == "tmp.dir") {
    std::error_code ec;
    // The overload with an error code doesn't throw for a missing or unusable directory; such a
    // failure ends in "/tmp".
    auto tmp = std::filesystem::temp_directory_path(ec);
    return ec ? std::string("/tmp") : tmp.string();
  }
  return std::nullopt;
}

}  // namespace

void set_env_overrides(const std::string& layer, std::optional<OverrideMap> overrides) {
  auto& table = layer_table();
  auto current = table.load();
  while (true) {
    // Copied anew on each attempt: a failed exchange reloads `current`, and building on the older
    // copy would drop what another thread has just written to a different layer. For the same
    // reason `overrides` is copied, not moved, since a later attempt needs it again.
    auto next = std::make_shared<LayerTable>(*current);
    if (overrides) {
      (*next)[layer] = *overrides;
    } else {
      next->erase(layer);
    }
    std::shared_ptr<const LayerTable> replacement = std::move(next);
    if (table.compare_exchange_weak(current, replacement)) return;
  }
}

std::optional<std::optional<std::string>> override_of(const std::string& name) {
  // Holding the pointer keeps this snapshot alive while a writer swaps in another table.
  const auto table = layer_table().load();
  const auto& layers = t_layers ? *t_layers : default_layers();
  for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
    auto layer = table->find(*it);
    if (layer == table->end()) continue;
    auto entry = layer->second.find(name);
    // The first layer that names the variable ends the search, even when it maps it to nullopt. If
    // ide says "unset" and process says "x", the result is a present override without a value.
    if (entry != layer->second.end()) return entry->second;
  }
  return std::nullopt;
}

std::optional<std::string> process_env(const std::string& name) {
  if (const char* v = std::getenv(name.c_str())) return std::string(v);
  return std::nullopt;
}

std::optional<std::string> getenv_with(const EnvReader& reader, const std::string& name) {
  // The outer optional says whether a layer spoke, the inner one what it said. An override of
  // "unset" therefore returns nullopt here without asking the reader.
  if (auto overridden = override_of(name)) return *overridden;
  return reader(name);
}

std::optional<std::string> getenv(const std::string& name) { return getenv_with(process_env, name); }

// Scopes must end on the thread that opened them and in reverse order, as local variables do,
// because each puts back the list it found. An empty list is a choice of its own: no layer is
// consulted and lookups go straight to the process environment.
EnvLayersScope::EnvLayersScope(std::vector<std::string> layers) : previous_(std::move(t_layers)) {
  t_layers = std::move(layers);
}
EnvLayersScope::~EnvLayersScope() { t_layers = std::move(previous_); }

bool internal_mode() { return t_internal; }
InternalModeScope::InternalModeScope(bool on) : previous_(t_internal) { t_internal = on; }
InternalModeScope::~InternalModeScope() { t_internal = previous_; }

std::optional<std::string> jprop(const std::string& name) {
  {
    // The lock covers just the lookup and the copy of the value; the system calls for standard
    // properties run after it is released.
    std::lock_guard lock(property_mutex());
    auto it = set_properties().find(name);
    if (it != set_properties().end()) return it->second;
  }
  return standard_property(name);
}

std::string jprop(const std::string& name, const std::string& fallback) { return jprop(name).value_or(fallback); }

void set_property(const std::string& name, std::optional<std::string> value) {
  std::lock_guard lock(property_mutex());
  set_properties()[name] = std::move(value);
}

bool is_windows() {
  std::string name = jprop("os.name", "");
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name.find("windows") != std::string::npos;
}

std::optional<std::string> app_env() {
  // An empty variable, or one overridden as unset, falls through to the property.
  if (auto v = non_empty(getenv("VX_ENV"))) return v;
  return non_empty(jprop("VX_ENV"));
}

std::optional<std::string> app_context() {
  if (auto v = non_empty(getenv("VX_CONTEXT"))) return v;
  return non_empty(jprop("VX_CONTEXT"));
}

std::filesystem::path app_dir() {
  if (auto home = non_empty(getenv("VELTARION_HOME"))) return *home;
  if (is_windows()) {
    if (auto appdata = getenv("APPDATA")) return std::filesystem::path(*appdata) / "Veltarion";
    return "Veltarion";
  }
  // user_home() always yields some text, so the "." applies only when the property was explicitly
  // set to nullopt. With a home of /home/me the result is /home/me/.veltarion.
  return std::filesystem::path(jprop("user.home", ".")) / ".veltarion";
}

bool tracking_disabled() { return non_empty(getenv("VX_DISABLE_TRACKING")).has_value(); }

std::optional<std::string> oauth_client_alias() { return non_empty(getenv("VX_OAUTH_CLIENT")); }

namespace {

// A size setting: its value when that is a positive decimal integer, else the default.
std::int64_t size_setting(const char* name, std::int64_t fallback) {
  const auto raw = non_empty(getenv(name));
  // Eighteen digits always fit in 64 signed bits, so the conversion below can't overflow. "64M",
  // "-1" and a 19-digit number all give the default, and so does "0" through the last test.
  if (!raw || raw->find_first_not_of("0123456789") != std::string::npos || raw->size() > 18) return fallback;
  const std::int64_t v = std::stoll(*raw);
  return v > 0 ? v : fallback;
}

}  // namespace

std::int64_t max_review_file_bytes() { return size_setting("VX_MAX_REVIEW_FILE_BYTES", kDefaultMaxReviewFileBytes); }
std::int64_t server_cache_bytes() { return size_setting("VX_SERVER_CACHE_BYTES", kDefaultServerCacheBytes); }
std::int64_t analysis_memory_bytes() { return size_setting("VX_ANALYSIS_MEMORY_BYTES", kDefaultAnalysisMemoryBytes); }
std::int64_t max_message_bytes() { return size_setting("VX_MAX_MESSAGE_BYTES", kDefaultMaxMessageBytes); }
std::optional<std::filesystem::path> prediction_snapshot_folder() {
  // Only the exact text "0" switches this off; an unset or empty variable, or "false", leaves the
  // folder in use.
  if (getenv("VX_PREDICTION_SNAPSHOTS") == std::optional<std::string>("0")) return std::nullopt;
  return app_dir() / "ide" / "prediction-state";
}
std::int64_t worker_resident_bytes(std::size_t workers) {
  // Zero workers count as one, which avoids a division by zero. Two workers get 240 MiB each;
  // eight would get 60 MiB and are raised to the 80 MiB minimum. A valid setting replaces the
  // result even when it is lower.
  const auto share = kWorkersResidentBudgetBytes / static_cast<std::int64_t>(std::max<std::size_t>(workers, 1));
  return size_setting("VX_WORKER_RESIDENT_BYTES", std::max(kDefaultWorkerResidentBytes, share));
}
std::int64_t worker_replacement_bytes(std::size_t workers) {
  const std::int64_t shed = worker_resident_bytes(workers);
  return shed > std::numeric_limits<std::int64_t>::max() / 2 ? shed : 2 * shed;
}

std::optional<std::int64_t> oauth_account_id() {
  auto raw = non_empty(getenv("VX_ACCOUNT_ID"));
  if (!raw) return std::nullopt;
  // Always throws; the return type merely lets callers write `return fail()`. The error is no
  // std::out_of_range, so it passes the catch below.
  auto fail = [&]() -> std::optional<std::int64_t> {
    throw ErrorWithData("VX_ACCOUNT_ID must be a positive integer.", {{"value", *raw}});
  };
  const std::string& s = *raw;
  std::size_t i = (s[0] == '+' || s[0] == '-') ? 1 : 0;
  // A lone sign has to stop here: std::stoll would throw std::invalid_argument for it, which isn't
  // caught below.
  if (i == s.size()) return fail();
  // std::stoll stops at the first character it can't use and would read "12abc" as 12, hence the
  // check of every character first. "+7" gives 7, while "-7" and "0" fail the sign test after
  // conversion.
  for (std::size_t k = i; k < s.size(); ++k) {
    if (s[k] < '0' || s[k] > '9') return fail();
  }
  try {
    const long long v = std::stoll(s);
    if (v <= 0) return fail();
    return v;
  } catch (const std::out_of_range&) {
    return fail();
  }
}

std::optional<std::string> base_api_url(const std::optional<std::string>& api_url) {
  if (!api_url) return std::nullopt;
  return util::update_url(*api_url, [](util::UrlParts& p) {
    auto keep = [](std::vector<std::string> segments) {
      std::vector<std::string> out;
      for (auto& s : segments) {
        // The match is exact and applies to each segment: "/v2/a//b" keeps a and b, while "v20"
        // stays.
        if (!s.empty() && s != "v2") out.push_back(std::move(s));
      }
      return out;
    };
    if (p.path) p.path = keep(std::move(*p.path));
    if (p.relative_path) p.relative_path = keep(std::move(*p.relative_path));
  });
}

}  // namespace veltarion::devtools::config
