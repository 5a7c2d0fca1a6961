/*
 * Runs a tool from start to exit status: main_fn wraps initialization, table building and
 * dispatch, and turns an exception from them into an exit code through an error handler. Those
 * codes go through this namespace's exit, which a hook can divert and which only prints a message
 * in development or test mode, so code after a call to it must cope with its return. The hook and
 * the list of background pools share one mutex, and the callbacks run after it is released.
 */
#include "veltarion/cli/entry.hpp"

#include <sys/stat.h>

#include <spdlog/spdlog.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <stdexcept>

#include "veltarion/cli/logging.hpp"
#include "veltarion/crypto/certs.hpp"
#include "veltarion/devtools/config.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/formatting.hpp"
#include "veltarion/devtools/service_config.hpp"
#include "veltarion/devtools/version_info.hpp"

namespace veltarion::cli {
namespace {

// Function-local statics are created on first use, so the mutex, the hook and the pool list do not
// depend on initialization order between source files.
std::mutex& hook_mutex() {
  static std::mutex m;
  return m;
}

std::function<void(int)>& exit_hook() {
  static std::function<void(int)> hook;
  return hook;
}

std::vector<std::function<void()>>& pools() {
  static std::vector<std::function<void()>> stops;
  return stops;
}

void flush_stdout() {
  std::cout << std::flush;
  std::fflush(stdout);
}

void setup_terminal_output() {
  if (devtools::config::is_windows()) devtools::formatting::disable_rich_output();
  devtools::formatting::enable_colors();
}

void install_certs_from_config() {
  const auto certs = devtools::config::getenv("VX_CERTS");
  // An empty variable is treated like an unset one.
  if (!certs || certs->empty()) return;
  crypto::install_certs(split_cert_paths(*certs), devtools::config::getenv("VX_CERTS_PASSWORD"));
}

void init(const MainOptions& options) {
  ensure_app_folder();
  setup_terminal_output();
  // Must follow setup_terminal_output, which enables colors and would undo this.
  if (options.plain_unless_terminal && !::isatty(STDOUT_FILENO)) {
    devtools::formatting::disable_rich_output();
    devtools::formatting::disable_colors();
  }
  setup_logging();
  install_certs_from_config();
  if (!options.skip_version_check) devtools::check_and_print_if_new_version(std::cerr);
}

}  // namespace

// POSIX systems keep only the low eight bits of a status, so 256 would arrive as 0 and look like
// success; anything outside 0 to 255 becomes 1.
int process_exit_status(int code) { return code >= 0 && code <= 255 ? code : 1; }

void exit(int code) {
  flush_stdout();
  std::function<void(int)> hook;
  {
    // The hook is copied under the lock and called without it, because a hook that opens an
    // ExitHookScope itself would otherwise block on the same mutex.
    std::lock_guard lock(hook_mutex());
    hook = exit_hook();
  }
  if (hook) {
    hook(code);
    return;
  }
  if (devtools::config::dev_or_test()) {
    std::cout << "Exit called with exit code '" << code << "' while in :" << devtools::config::app_env().value_or("")
              << " mode" << std::flush;
    return;
  }
  std::cerr << std::flush;
  std::exit(process_exit_status(code));
}

// Scopes nest: each keeps the hook it replaced and puts it back when destroyed, so they must end
// in the reverse order of their creation.
ExitHookScope::ExitHookScope(std::function<void(int)> hook) {
  std::lock_guard lock(hook_mutex());
  previous_ = std::exchange(exit_hook(), std::move(hook));
}

ExitHookScope::~ExitHookScope() {
  std::lock_guard lock(hook_mutex());
  exit_hook() = std::move(previous_);
}

void add_background_pool(std::function<void()> stop) {
  std::lock_guard lock(hook_mutex());
  pools().push_back(std::move(stop));
}

void stop_background_pools() {
  std::vector<std::function<void()>> stops;
  {
    std::lock_guard lock(hook_mutex());
    // Swapping empties the list, so each stop function runs once and a second call finds nothing.
    // Running them outside the lock lets one register another pool without deadlock.
    stops.swap(pools());
  }
  for (auto& stop : stops) stop();
}

// True only when this call created the folder; false means that it existed already or could not be
// created.
bool ensure_app_folder() {
  // The folder holds credentials, keys and the device identity: a new one is owner-only. One
  // that exists keeps the permissions it has; the folders above it get the usual ones.
  const std::filesystem::path dir = devtools::config::app_dir();
  std::error_code ec;
  if (dir.has_parent_path()) std::filesystem::create_directories(dir.parent_path(), ec);
  return ::mkdir(dir.c_str(), 0700) == 0;
}

std::vector<std::string> split_cert_paths(const std::string& text) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  // The end of the text counts as a separator, so the last piece is stored too. "a;b,,c;;" gives
  // "a", "b", "" and "c": inner empty pieces stay, trailing ones are dropped.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == ';' || text[i] == ',') {
      pieces.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  while (!pieces.empty() && pieces.back().empty()) pieces.pop_back();
  return pieces;
}

void error_report_stderr(const RulesFileProblem& problem) {
  std::cerr << "Problem in ruleset:  " << problem.description << "\n"
            << "How to fix:  " << problem.remedy << "\n\n";
}

std::map<std::string, std::string> sidecar_properties(const std::optional<std::filesystem::path>&) { return {}; }

std::map<std::string, std::string> use_sidecar_library() { return sidecar_properties(executable_directory()); }

// Depends on the Linux /proc file system; where the link cannot be read the result is empty, not
// an error.
std::optional<std::filesystem::path> executable_directory() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  return exe.parent_path();
}

std::function<void(const std::vector<std::string>&)> main_fn(MainOptions options) {
  return [options = std::move(options)](const std::vector<std::string>& words) {
    try {
      init(options);
      const DispatchTable table = options.dispatch_table_fn();
      parse_args_and_dispatch(table, words);
    } catch (const std::exception& e) {
      const int code = options.error_handler ? options.error_handler(e) : devtools::handle_user_facing_exceptions(e);
      flush_stdout();
      exit(code);
    } catch (...) {
      const std::runtime_error unknown("An error of unknown type");
      const int code = options.error_handler ? options.error_handler(unknown)
                                             : devtools::handle_user_facing_exceptions(unknown);
      flush_stdout();
      exit(code);
    }
    if (!devtools::config::dev_or_test()) stop_background_pools();
    flush_stdout();
  };
}

void ide_main(const std::vector<std::string>& words) {
  setup_logging();
  use_sidecar_library();
  // Lives until ide_main returns, so internal mode covers the whole run, error handling included.
  devtools::config::InternalModeScope internal(true);
  auto run = main_fn({dispatch_table, devtools::json_error_handler, true});
  run(words);
}

void vx_main(const std::vector<std::string>& words) {
  devtools::use_build_target("vx");
  setup_logging();
  use_sidecar_library();
  auto run = main_fn({vx_dispatch_table, devtools::handle_user_facing_exceptions, false, true});
  run(words);
}

}  // namespace veltarion::cli
