#pragma once

// Child processes. A command is an argument vector handed to the operating system as it is,
// never through a shell. Both outputs are drained from the moment the child starts, so a
// chatty child never blocks on a full pipe. Every descriptor the parent opens is
// close-on-exec, so children inherit only their three standard streams.
//
// Cancelling the caller of `safe_sh` ends its wait with Interrupted but not the child: the
// readers keep draining until the child ends. Children are killed only by the trigger text or
// by an explicit `destroy_process_tree`.

#include <signal.h>
#include <spawn.h>
#include <sys/types.h>

#include <chrono>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace veltarion::util::processes {

struct Pipe {};       // captured (out, err) or, for in, an input closed at once
struct Inherit {};    // the program's own stream
struct Discard {};    // the null device
struct ToStdout {};   // err only: merged into standard output
struct ToFile {       // out and err: written to a file, truncated or appended
  std::filesystem::path path;
  bool append = false;
};
struct FromFile {     // in only
  std::filesystem::path path;
};
// Standard input fed from memory and then closed: text (encoded with `in_enc`) or raw bytes.
struct InputText {
  std::string text;
};
struct InputBytes {
  std::string bytes;
};

using InSpec = std::variant<Pipe, Inherit, FromFile, InputText, InputBytes>;
using OutSpec = std::variant<Pipe, Inherit, Discard, ToFile>;
using ErrSpec = std::variant<Pipe, Inherit, Discard, ToStdout, ToFile>;

struct ShOptions {
  InSpec in = Pipe{};
  OutSpec out = Pipe{};
  ErrSpec err = Pipe{};
  std::optional<std::filesystem::path> dir;  // working directory; the program's own when absent
  bool clear_env = false;                    // start from an empty environment
  std::map<std::string, std::string> env;    // set on top of the inherited (or empty) one
  // When this text shows up in standard error or standard output (each searched apart), the
  // child and all its descendants are terminated. Empty means none.
  std::optional<std::string> terminate_on_substring;
  std::string in_enc = "utf-8";
  // "bytes" returns standard output unchanged; otherwise the encoding to decode it from.
  // Decoding never fails: malformed input becomes U+FFFD. Known: UTF-8, ISO-8859-1, US-ASCII.
  std::optional<std::string> out_enc;
  std::optional<std::string> err_enc;
};

struct ProcessResult {
  int exit = 0;     // the exit code; 128 + the signal for a child ended by a signal
  std::string out;  // text (UTF-8) or, with out_enc "bytes", the raw bytes
  std::string err;
};

// A running child. The handle may be dropped at any time: the child and its readers go on.
class Child {
 public:
  // Starts `words` (program first). Throws std::system_error when the child cannot start
  // (unknown program, missing working directory, unopenable redirect) and
  // std::invalid_argument for no words or an encoding this program does not know.
  static Child start(const ShOptions& options, const std::vector<std::string>& words);

  pid_t pid() const;
  // Waits until the child has ended and both outputs are read to their end. Interruptible.
  ProcessResult wait() const;
  // Waits for the exit alone, at most `timeout`; the exit code when it came.
  std::optional<int> wait_for_exit(std::chrono::milliseconds timeout) const;
  // Terminates the child and every descendant (snapshotted first, terminated after the
  // child has ended, forcibly); returns the child's exit code.
  int destroy_process_tree() const;

  struct State;

 private:
  explicit Child(std::shared_ptr<State> s) : s_(std::move(s)) {}
  std::shared_ptr<State> s_;
};

// Spawn attributes under which a child starts with no blocked signals and default
// dispositions, whatever the spawning thread has blocked or ignored.
void reset_child_signals(posix_spawnattr_t& attr);

// Blocks SIGPIPE on the calling thread while it writes to a child that may have gone away,
// and takes a SIGPIPE raised meanwhile off the thread before the old mask comes back.
class SigpipeGuard {
 public:
  SigpipeGuard();
  ~SigpipeGuard();
  SigpipeGuard(const SigpipeGuard&) = delete;
  SigpipeGuard& operator=(const SigpipeGuard&) = delete;

 private:
  sigset_t pipe_set_;
  sigset_t previous_;
};

// Runs `words` to its end and returns what it did. A non-zero exit is a result, not an error.
ProcessResult safe_sh(const ShOptions& options, const std::vector<std::string>& words);
// Whether a failure to start a program (or a thread) is the system's want of memory or of
// processes (ENOMEM, EAGAIN), as under a memory ceiling too low for a child: the program may
// well be there, and what it would have answered is unknown.
bool refused_for_want_of_resources(const std::exception& error);
ProcessResult safe_sh(const std::vector<std::string>& words);

// The descendants of `pid` (children, then their children, ...) as the system lists them now.
std::vector<pid_t> descendants(pid_t pid);

// ---------------------------------------------------------------------------------------------
// The processes of the machine. A field the system does not tell (or may not be read for that
// process) is empty; the record is produced all the same.

struct ProcessInfo {
  std::string command;       // full path of the executable
  std::string command_line;  // the arguments joined by spaces
  std::vector<std::string> arguments;
  std::optional<std::chrono::system_clock::time_point> start_instant;
  std::optional<std::chrono::nanoseconds> total_cpu_duration;
  std::string user;
};

std::vector<ProcessInfo> list_os_processes();
std::optional<ProcessInfo> process_info(pid_t pid);
// The processes whose executable is `command` exactly or ends with "/" + `command`.
std::vector<ProcessInfo> filter_processes_by_command(const std::string& command);

}  // namespace veltarion::util::processes
