/*
 * Runs the built binary as a child process with its standard streams on pipes and talks JSON-RPC
 * to it as an editor would. The constructor spawns the child, gives its output to a frame reader
 * and drains its error stream on a thread into a buffer guarded by a mutex. Requests carry
 * increasing ids and wait for the response with the same id; notifications carry none. Closing the
 * input tells the server to leave, after which close_and_wait reaps it and remembers the exit
 * code.
 */
#include "editor_client.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "veltarion/util/processes.hpp"

extern char** environ;

namespace vx_test {
namespace fs = std::filesystem;

namespace {

// The parent and state fields of /proc/<pid>/stat (the command name may hold blanks).
std::optional<std::pair<pid_t, char>> parent_and_state(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  // The last ')' ends the command name even if the name contains one: "12 (a) b) S 1" leaves " S
  // 1", so state S and parent 1. A process that is gone gives an empty text and no result.
  const auto close = text.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream rest(text.substr(close + 1));
  char state = 0;
  pid_t parent = 0;
  if (!(rest >> state >> parent)) return std::nullopt;
  return std::make_pair(parent, state);
}

}  // namespace

bool process_running(pid_t pid) {
  auto stat = parent_and_state(pid);
  // A zombie still has its /proc entry until it is reaped, but counts as ended here.
  return stat && stat->second != 'Z' && stat->second != 'X';
}

EditorClient::EditorClient(Options options) {
  int to_server[2], from_server[2], errors[2];
  // Close-on-exec keeps the parent's pipe ends out of the child. If the child inherited the write
  // end of its own input, it would never see end of file there. The dup2 actions below give it
  // just descriptors 0 to 2.
  if (::pipe2(to_server, O_CLOEXEC) != 0 || ::pipe2(from_server, O_CLOEXEC) != 0 || ::pipe2(errors, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, to_server[0], 0);
  posix_spawn_file_actions_adddup2(&actions, from_server[1], 1);
  posix_spawn_file_actions_adddup2(&actions, errors[1], 2);
  if (!options.cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.cwd.c_str());

  auto env = isolation_.environment();
  // Applied after the isolation's settings, so a test's own value wins.
  for (auto& [name, value] : options.env) env[name] = value;
  std::vector<std::string> env_texts = merged_environment(env);
  // These pointers refer into env_texts, which must stay unchanged and alive until the spawn; argv
  // depends on argv_texts in the same way.
  std::vector<char*> envp;
  for (auto& e : env_texts) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argv_texts{VX_IDE_BINARY};
  argv_texts.insert(argv_texts.end(), options.args.begin(), options.args.end());
  std::vector<char*> argv;
  for (auto& a : argv_texts) argv.push_back(a.data());
  argv.push_back(nullptr);

  // Returns the error number itself and does not report through errno.
  const int rc = posix_spawn(&pid_, VX_IDE_BINARY, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(to_server[0]);
  ::close(from_server[1]);
  ::close(errors[1]);
  // The destructor does not run when a constructor throws, so the parent's ends are closed here.
  if (rc != 0) {
    ::close(to_server[1]);
    ::close(from_server[0]);
    ::close(errors[0]);
    throw std::runtime_error(std::string("posix_spawn failed: ") + std::strerror(rc));
  }
  ::signal(SIGPIPE, SIG_IGN);
  // With SIGPIPE ignored, writing to a server that has died returns an error and does not kill the
  // test process.
  in_ = to_server[1];
  reader_ = std::make_unique<FrameReader>(from_server[0]);
  err_ = errors[0];
  // Reading continuously keeps the server from blocking on a full error pipe.
  err_thread_ = std::thread([this] {
    char buffer[4096];
    // Polled, so that a descendant still holding the stream cannot keep the test waiting.
    while (!stop_err_) {
      pollfd fd{err_, POLLIN, 0};
      const int ready = ::poll(&fd, 1, 100);
      if (ready == 0 || (ready < 0 && errno == EINTR)) continue;
      if (ready < 0) break;
      const ssize_t n = ::read(err_, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      std::lock_guard lock(err_mutex_);
      err_text_.append(buffer, static_cast<std::size_t>(n));
    }
  });
}

EditorClient::~EditorClient() {
  // The child ends first, then the reader goes, and the error descriptor is closed only after the
  // thread polling it has been joined.
  close_and_wait();
  reader_.reset();
  stop_err_ = true;
  if (err_thread_.joinable()) err_thread_.join();
  if (err_ >= 0) ::close(err_);
}

void EditorClient::send(const Json& message) {
  if (in_ < 0 || !write_frame(in_, message)) throw std::runtime_error("the server's input is closed");
}

void EditorClient::send_bytes(std::string_view bytes) {
  if (in_ < 0 || !write_bytes(in_, bytes)) throw std::runtime_error("the server's input is closed");
}

Json EditorClient::request(const std::string& method, const Json& params, std::chrono::milliseconds timeout) {
  const int id = ++last_id_;
  send({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}});
  auto answer = reader_->response(id, timeout);
  if (!answer) throw std::runtime_error("no answer to " + method + "; server log:\n" + stderr_text());
  return *answer;
}

void EditorClient::notify(const std::string& method, const Json& params) {
  send({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
}

std::optional<Json> EditorClient::wait_notification(const std::string& method,
                                                    const std::function<bool(const Json&)>& match,
                                                    std::chrono::milliseconds timeout, std::size_t from,
                                                    std::size_t* at) {
  return reader_->wait_for(
      [&](const Json& m) {
        // A message with an id is a request or a response, not a notification. An empty match
        // accepts any parameters.
        if (!m.is_object() || m.value("method", std::string()) != method || m.contains("id")) return false;
        return !match || match(m.value("params", Json()));
      },
      timeout, from, at);
}

int EditorClient::close_and_wait(std::chrono::milliseconds timeout) {
  // A reaped child cannot be waited for again, so later calls, the destructor's included, return
  // the stored code.
  if (exit_code_) return *exit_code_;
  if (in_ >= 0) ::close(in_);
  in_ = -1;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  for (;;) {
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) break;
    if (done < 0 && errno != EINTR) {
      exit_code_ = -1;
      return -1;
    }
    // A server that outlives the deadline is killed and then reaped with a blocking wait; the
    // result is -1, as for a death by signal.
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid_, SIGKILL);
      while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
      exit_code_ = -1;
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return *exit_code_;
}

std::vector<pid_t> EditorClient::descendants() const { return veltarion::util::processes::descendants(pid_); }

std::string EditorClient::stderr_text() const {
  // The reader thread may still be appending, so the text is copied under the lock and shows only
  // what has arrived so far.
  std::lock_guard lock(err_mutex_);
  return err_text_;
}

}  // namespace vx_test
