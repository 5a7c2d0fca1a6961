#include "veltarion/util/processes.hpp"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "support/temp_dir.hpp"
#include "veltarion/util/cancellation.hpp"
#include "veltarion/util/locks/locks.hpp"

using namespace veltarion::util;
using namespace veltarion::util::processes;
using namespace std::chrono_literals;

namespace {
std::vector<std::string> sh(const std::string& script) { return {"/bin/sh", "-c", script}; }

// Alive and not a zombie waiting for its parent.
bool alive(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  if (!std::getline(in, stat)) return false;
  auto close = stat.rfind(')');
  return close != std::string::npos && stat.size() > close + 2 && stat[close + 2] != 'Z';
}

bool all_dead_within(const std::vector<pid_t>& pids, std::chrono::milliseconds bound) {
  auto until = std::chrono::steady_clock::now() + bound;
  while (std::chrono::steady_clock::now() < until) {
    bool any = false;
    for (pid_t p : pids) any = any || alive(p);
    if (!any) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

template <class T>
T elapsed_ms(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since).count();
}
}  // namespace

TEST(SafeSh, DefaultsGiveTheChildAnEmptyInputAndCaptureBothStreams) {
  auto r = safe_sh({"cat"});
  EXPECT_EQ(r.exit, 0);
  EXPECT_EQ(r.out, "");
  r = safe_sh(sh("echo out; echo err >&2; exit 3"));
  EXPECT_EQ(r.exit, 3) << "a non-zero exit is a result";
  EXPECT_EQ(r.out, "out\n");
  EXPECT_EQ(r.err, "err\n");
}

TEST(SafeSh, FeedsTextEncodedAndBytesUnchanged) {
  ShOptions o;
  o.in = InputText{"h\xC3\xA9llo"};
  EXPECT_EQ(safe_sh(o, {"cat"}).out, "h\xC3\xA9llo");
  o.in_enc = "ISO-8859-1";
  o.out_enc = "bytes";
  EXPECT_EQ(safe_sh(o, {"cat"}).out, "h\xE9llo");
  std::string raw("\0\xff\x01zz", 5);
  ShOptions b;
  b.in = InputBytes{raw};
  b.out_enc = "bytes";
  EXPECT_EQ(safe_sh(b, {"cat"}).out, raw);
}

TEST(SafeSh, MalformedOutputBecomesReplacementCharacters) {
  auto r = safe_sh(sh("printf '\\377a'; printf '\\376' >&2"));
  EXPECT_EQ(r.out, "\xEF\xBF\xBD" "a");
  EXPECT_EQ(r.err, "\xEF\xBF\xBD");
  ShOptions latin;
  latin.out_enc = "ISO-8859-1";
  EXPECT_EQ(safe_sh(latin, sh("printf '\\351'")).out, "\xC3\xA9");
}

TEST(SafeSh, RedirectsDiscardMergeAndFiles) {
  vx_test::TempDir dir;
  ShOptions merged;
  merged.err = ToStdout{};
  auto r = safe_sh(merged, sh("echo o; echo e >&2"));
  EXPECT_EQ(r.out, "o\ne\n");
  EXPECT_EQ(r.err, "");

  ShOptions discard;
  discard.out = Discard{};
  EXPECT_EQ(safe_sh(discard, sh("echo o")).out, "");

  ShOptions to_file;
  to_file.out = ToFile{dir.path() / "o.txt", false};
  safe_sh(to_file, sh("echo one"));
  to_file.out = ToFile{dir.path() / "o.txt", true};
  safe_sh(to_file, sh("echo two"));
  EXPECT_EQ(vx_test::read_file(dir.path() / "o.txt"), "one\ntwo\n");
  ShOptions from_file;
  from_file.in = FromFile{dir.path() / "o.txt"};
  EXPECT_EQ(safe_sh(from_file, {"cat"}).out, "one\ntwo\n");
}

TEST(SafeSh, WorkingDirectoryAndEnvironment) {
  vx_test::TempDir dir;
  ShOptions o;
  o.dir = dir.path();
  o.env = {{"VX_TEST_VALUE", "a b;c"}};
  auto r = safe_sh(o, sh("pwd -P; printf %s \"$VX_TEST_VALUE\""));
  EXPECT_EQ(r.out, std::filesystem::canonical(dir.path()).string() + "\na b;c");
  ShOptions clear;
  clear.clear_env = true;
  clear.env = {{"ONLY", "1"}};
  EXPECT_EQ(safe_sh(clear, {"/usr/bin/env"}).out, "ONLY=1\n");
}

TEST(SafeSh, ArgumentsReachTheProgramUnchanged) {
  auto r = safe_sh({"/bin/sh", "-c", "printf '%s|' \"$@\"", "sh", "$(echo no)", "a b", "*", ";"});
  EXPECT_EQ(r.out, "$(echo no)|a b|*|;|");
}

TEST(SafeSh, FailuresToStartAreErrors) {
  vx_test::TempDir dir;
  EXPECT_THROW(safe_sh({"/no/such/program"}), std::system_error);
  EXPECT_THROW(safe_sh({"vx-no-such-program-on-path"}), std::system_error);
  ShOptions missing_dir;
  missing_dir.dir = dir.path() / "absent";
  EXPECT_THROW(safe_sh(missing_dir, {"true"}), std::system_error);
  EXPECT_THROW(safe_sh({}), std::invalid_argument);
  ShOptions bad_enc;
  bad_enc.out_enc = "no-such-encoding";
  EXPECT_THROW(safe_sh(bad_enc, {"true"}), std::invalid_argument);
}

TEST(SafeSh, ChattyChildOnBothStreamsDoesNotDeadlock) {
  auto r = safe_sh(sh("head -c 3000000 /dev/zero | tr '\\0' a; head -c 3000000 /dev/zero | tr '\\0' b >&2; "
                      "head -c 3000000 /dev/zero | tr '\\0' c"));
  EXPECT_EQ(r.exit, 0);
  EXPECT_EQ(r.out.size(), 6000000u);
  EXPECT_EQ(r.err.size(), 3000000u);
  EXPECT_EQ(r.out.find_first_not_of('a'), 3000000u);
}

TEST(SafeSh, TriggerTextEndsTheChildAndItsDescendants) {
  ShOptions o;
  o.terminate_on_substring = "READY";
  auto start = std::chrono::steady_clock::now();
  auto r = safe_sh(o, sh("sleep 30 & echo $!; printf RE; sleep 0.2; printf 'ADY\\n'; wait"));
  EXPECT_LT(elapsed_ms<long>(start), 10000);
  EXPECT_EQ(r.exit, 128 + SIGKILL);
  EXPECT_NE(r.out.find("READY"), std::string::npos) << "a text written in two pieces is found";
  pid_t grandchild = std::stoi(r.out);
  EXPECT_TRUE(all_dead_within({grandchild}, 2000ms));

  o.terminate_on_substring = "READY";
  auto err_side = safe_sh(o, sh("echo READY >&2; sleep 30"));
  EXPECT_EQ(err_side.exit, 128 + SIGKILL) << "standard error is watched too";
}

TEST(SafeSh, TriggerIsNotMatchedAcrossStreamsNorAfterANormalExit) {
  ShOptions o;
  o.terminate_on_substring = "READY";
  EXPECT_EQ(safe_sh(o, sh("printf RE; printf ADY >&2; sleep 0.3")).exit, 0);
  EXPECT_EQ(safe_sh(o, sh("echo READY")).exit, 0) << "a child that ends at once is never checked";
  o.terminate_on_substring = "";
  EXPECT_EQ(safe_sh(o, sh("echo x; sleep 0.2")).exit, 0) << "an empty trigger is none";
}

TEST(Child, ExplicitTreeKillEndsChildAndChildrenQuickly) {
  auto child = Child::start({}, sh("sleep 30 & sleep 30 & wait"));
  std::vector<pid_t> kids;
  for (int i = 0; i < 200 && kids.size() < 2; ++i) {
    std::this_thread::sleep_for(10ms);
    kids = descendants(child.pid());
  }
  ASSERT_EQ(kids.size(), 2u);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(child.destroy_process_tree(), 128 + SIGKILL);
  EXPECT_TRUE(all_dead_within(kids, 2000ms));
  EXPECT_EQ(child.wait().exit, 128 + SIGKILL);
  EXPECT_LT(elapsed_ms<long>(start), 5000);
}

TEST(Child, CancelledCallerReturnsWhileTheChildIsStillDrained) {
  auto child = Child::start({}, sh("sleep 1; head -c 2000000 /dev/zero; echo done >&2"));
  auto token = CancellationToken::create();
  {
    CancellationScope scope(token);
    std::thread canceller([&] {
      std::this_thread::sleep_for(30ms);
      token->cancel();
    });
    auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(child.wait(), Interrupted);
    EXPECT_LT(elapsed_ms<long>(start), 800) << "the wait ends at the cancel, not at the exit";
    canceller.join();
  }
  auto r = child.wait();
  EXPECT_EQ(r.exit, 0) << "cancelling the caller does not kill the child";
  EXPECT_EQ(r.out.size(), 2000000u);
  EXPECT_EQ(r.err, "done\n");
}

TEST(Child, DescriptorsOfTheParentAreNotInherited) {
  vx_test::TempDir dir;
  auto lock_path = dir.path() / "held.lck";
  auto hold = locks::lock_file(lock_path, false);
  auto other = Child::start({}, sh("sleep 1"));  // its pipes are open in this process now
  // Pipes this process already had without close-on-exec (from whoever started the tests).
  int inherited_pipes = 0;
  for (auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
    int fd = std::stoi(e.path().filename().string());
    std::error_code ec;
    auto target = std::filesystem::read_symlink(e.path(), ec).string();
    if (fd > 2 && target.rfind("pipe:", 0) == 0 && !(fcntl(fd, F_GETFD) & FD_CLOEXEC)) ++inherited_pipes;
  }
  auto r = safe_sh(sh("for f in /proc/$$/fd/*; do readlink $f; done"));
  EXPECT_EQ(r.out.find(lock_path.string()), std::string::npos) << "a child never inherits a lock";
  int pipes = 0;
  for (std::size_t at = r.out.find("pipe:"); at != std::string::npos; at = r.out.find("pipe:", at + 1)) ++pipes;
  EXPECT_LE(pipes, 3 + inherited_pipes) << r.out;  // its own three standard streams
  other.destroy_process_tree();
}

TEST(ProcessList, FindsThisProcessByPathAndByNameOnly) {
  char exe[4096];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  ASSERT_GT(n, 0);
  std::string path(exe, static_cast<std::size_t>(n));
  std::string name = path.substr(path.rfind('/') + 1);
  EXPECT_FALSE(filter_processes_by_command(path).empty());
  auto by_name = filter_processes_by_command(name);
  ASSERT_FALSE(by_name.empty());
  EXPECT_FALSE(by_name[0].user.empty());
  EXPECT_TRUE(by_name[0].start_instant.has_value());
  EXPECT_TRUE(filter_processes_by_command(name.substr(1)).empty()) << "a partial last segment does not match";
  EXPECT_TRUE(filter_processes_by_command("/" + name).empty()) << "the path is compared exactly";
}
