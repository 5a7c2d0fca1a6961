/*
 * Starts a program with its standard streams on pipes, feeds it the input text, collects both
 * outputs and waits for it to exit. VxIde::run adds its isolating variables to the caller's
 * options and hands them to run_program, which lays them over this process's environment with
 * merged_environment. One poll loop serves all three pipes, so a child that fills one output while
 * input is still pending cannot lock up with its parent.
 */
#include "support/run_binary.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace vx_test {

// A value sets or replaces a variable, nullopt removes it, and an empty string keeps it set but
// empty. With A=1 and B=2 inherited, changing A to nullopt and C to "3" gives B=2 and C=3.
std::vector<std::string> merged_environment(const std::map<std::string, std::optional<std::string>>& changes) {
  std::map<std::string, std::string> vars;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string kv = *e;
    // Only the first '=' separates, so a value may itself contain more.
    auto eq = kv.find('=');
    if (eq == std::string::npos) continue;
    vars[kv.substr(0, eq)] = kv.substr(eq + 1);
  }
  for (const auto& [k, v] : changes) {
    if (v) vars[k] = *v; else vars.erase(k);
  }
  std::vector<std::string> out;
  for (const auto& [k, v] : vars) out.push_back(k + "=" + v);
  return out;
}

RunResult run_program(const std::string& program, const std::vector<std::string>& args,
                      const RunOptions& options) {
  int in_pipe[2], out_pipe[2], err_pipe[2];
  // Close-on-exec keeps the child from inheriting the parent's ends; holding the write end of its
  // own stdin, it would never see end of input. The dup2 copies at 0, 1 and 2 do not carry the
  // flag and stay open.
  if (pipe2(in_pipe, O_CLOEXEC) != 0 || pipe2(out_pipe, O_CLOEXEC) != 0 || pipe2(err_pipe, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in_pipe[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
  if (!options.cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.cwd.c_str());

  std::vector<std::string> argv_s;
  argv_s.push_back(program);
  argv_s.insert(argv_s.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of argv_s, which must therefore be complete by now and
  // outlive the spawn; env_s and envp work the same way.
  for (auto& a : argv_s) argv.push_back(a.data());
  argv.push_back(nullptr);
  auto env_s = merged_environment(options.env);
  std::vector<char*> envp;
  for (auto& e : env_s) envp.push_back(e.data());
  envp.push_back(nullptr);

  pid_t pid = 0;
  int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(in_pipe[0]);
  // While the parent held a copy of this write end, reading the output would never reach its end
  // and the loop below would not finish.
  close(out_pipe[1]);
  close(err_pipe[1]);
  if (rc != 0) {
    close(in_pipe[1]);
    close(out_pipe[0]);
    close(err_pipe[0]);
    throw std::runtime_error(std::string("posix_spawn failed: ") + std::strerror(rc));
  }

  RunResult result;
  size_t written = 0;
  int in_fd = in_pipe[1];
  // With no input the child sees end of file at once. Otherwise writes must not block, as POLLOUT
  // promises only some room and a long text could stall the loop.
  if (options.stdin_text.empty()) { close(in_fd); in_fd = -1; }
  else fcntl(in_fd, F_SETFL, O_NONBLOCK);
  // Lets a write to a child that has closed its stdin fail with an error instead of killing this
  // process. The setting is process-wide and stays after the return.
  signal(SIGPIPE, SIG_IGN);
  int out_fd = out_pipe[0], err_fd = err_pipe[0];
  while (out_fd >= 0 || err_fd >= 0 || in_fd >= 0) {
    pollfd fds[3];
    int n = 0;
    if (out_fd >= 0) fds[n++] = {out_fd, POLLIN, 0};
    if (err_fd >= 0) fds[n++] = {err_fd, POLLIN, 0};
    if (in_fd >= 0) fds[n++] = {in_fd, POLLOUT, 0};
    if (poll(fds, n, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < n; ++i) {
      if (fds[i].revents == 0) continue;
      if (fds[i].fd == in_fd) {
        ssize_t w = write(in_fd, options.stdin_text.data() + written, options.stdin_text.size() - written);
        if (w > 0) written += static_cast<size_t>(w);
        // A failed write counts as everything written: the input is closed and the outputs are
        // still collected.
        if (w < 0 && errno != EAGAIN) written = options.stdin_text.size();
        if (written >= options.stdin_text.size()) { close(in_fd); in_fd = -1; }
        continue;
      }
      char buf[65536];
      ssize_t r = read(fds[i].fd, buf, sizeof buf);
      if (r > 0) {
        (fds[i].fd == out_fd ? result.out : result.err).append(buf, static_cast<size_t>(r));
      } else if (r == 0 || errno != EINTR) {
        // Zero bytes means the writers are gone; closing and setting -1 drops the pipe from the
        // next poll.
        close(fds[i].fd);
        if (fds[i].fd == out_fd) out_fd = -1; else err_fd = -1;
      }
    }
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  // A child ended by a signal has no exit code and reports -1.
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

VxIde::VxIde(std::string binary) : home_("vx-e2e"), binary_(std::move(binary)) {}

std::map<std::string, std::optional<std::string>> VxIde::environment() const {
  std::map<std::string, std::optional<std::string>> env;
  // Never touch the user's real application folder or configuration.
  env.emplace("VELTARION_HOME", app_dir().string());
  env.emplace("HOME", home_.path().string());
  // The shared event log lies in the temporary-files folder: keep it in the test's own.
  std::filesystem::create_directories(home_.path() / "tmp");
  env.emplace("TMPDIR", (home_.path() / "tmp").string());
  env.emplace("GIT_CONFIG_NOSYSTEM", "1");
  env.emplace("VX_DISABLE_TRACKING", "true");
  // The full tool checks for a newer version at start-up; tests stay offline.
  env.emplace("VX_DISABLE_VERSION_CHECK", "true");
  // The nullopt entries make merged_environment drop inherited proxy settings in either spelling.
  for (const char* proxy : {"HTTPS_PROXY", "https_proxy", "HTTP_PROXY", "http_proxy", "NO_PROXY", "no_proxy"})
    env.emplace(proxy, std::nullopt);
  return env;
}

RunResult VxIde::run(const std::vector<std::string>& args, RunOptions options) const {
  // The caller's own settings win over the isolation defaults.
  for (auto& [name, value] : environment()) options.env.emplace(name, value);
  return run_program(binary_, args, options);
}

}  // namespace vx_test
