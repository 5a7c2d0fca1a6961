#pragma once

// From the process entry to its end: logging, start-up (application folder, terminal output,
// extra certificates), the command table, the error handler, and the one exit function.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "veltarion/cli/command_table.hpp"

namespace veltarion::cli {

using ErrorHandler = std::function<int(const std::exception&)>;

struct MainOptions {
  std::function<DispatchTable()> dispatch_table_fn;
  ErrorHandler error_handler;  // empty: the plain command-line handler
  bool skip_version_check = false;
  // Markers and colours only for a terminal: piped or redirected output stays plain text.
  bool plain_unless_terminal = false;
};

// The main operation over the command-line words.
std::function<void(const std::vector<std::string>&)> main_fn(MainOptions options);

// The editor tool's entry: logging, editor-tool mode, then the main operation with the command
// table, the JSON error handler and no version check.
void ide_main(const std::vector<std::string>& words);

// The full command-line tool's entry: the same start-up outside editor-tool mode, with the
// version check, its own command table and the plain command-line error handler.
void vx_main(const std::vector<std::string>& words);

// Flushes standard output and ends the process. Under an exit hook the hook gets the code
// instead; in dev or test mode a message is printed and the process goes on.
void exit(int code);

// Linux keeps an exit status modulo 256 (so 256 would report success): a code outside 0-255
// ends the process with 1.
int process_exit_status(int code);

// For its extent, `exit` on any thread calls `hook` instead of ending the process.
class ExitHookScope {
 public:
  explicit ExitHookScope(std::function<void(int)> hook);
  ~ExitHookScope();
  ExitHookScope(const ExitHookScope&) = delete;
  ExitHookScope& operator=(const ExitHookScope&) = delete;

 private:
  std::function<void(int)> previous_;
};

// Process-wide pools of background workers register how to stop them; after the command
// (outside dev and test mode) every registered pool is stopped so none keeps the process alive.
void add_background_pool(std::function<void()> stop);
void stop_background_pools();

// Creates the application folder and its parents; true when it created anything.
bool ensure_app_folder();

// VX_CERTS split at ";" and ","; empty pieces inside are kept, trailing ones dropped.
std::vector<std::string> split_cert_paths(const std::string& text);

struct RulesFileProblem {
  std::string description;
  std::string remedy;
};
// Three lines on standard error: the problem, how to fix it, an empty line.
void error_report_stderr(const RulesFileProblem& problem);

// Settings for a native library shipped next to the executable; this build has none, so the
// settings are always empty.
std::map<std::string, std::string> sidecar_properties(const std::optional<std::filesystem::path>& dir);
std::map<std::string, std::string> use_sidecar_library();
std::optional<std::filesystem::path> executable_directory();

}  // namespace veltarion::cli
