/*
 * Tests a checker that filters out ignored paths by asking a long-running git child, whose process
 * id shows when git is started, killed or replaced. Verdicts are cached by path, and only a path
 * without one reaches the child. A failed or timed-out query ends the child and the next query
 * starts another. reset drops cache and child but leaves the checker usable, whereas stop is
 * final.
 */
#include "veltarion/devtools/ide/workspace/gitignore.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "tidemark/mining/git_repo_fixture.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/ide/watch/git_watch.hpp"
#include "veltarion/util/cancellation.hpp"

namespace veltarion::devtools::ide::workspace::gitignore {
namespace {

namespace fs = std::filesystem;
using Paths = std::vector<std::string>;

// Signal 0 sends nothing and only looks the process up. A dead child that nobody has waited for
// still counts as present, so ESRCH shows that it was reaped as well.
bool process_gone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

// The message of what `call` raises, or "" when it returns.
template <class F>
std::string failure_of(F&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

class GitIgnoreChecker : public vx_git_test::GitRepos {
 protected:
  void SetUp() override {
    GitRepos::SetUp();
    repo_ = init("repo");
    write(repo_, ".gitignore", "*.log\n!keep.log\nbuild/\n");
    write(repo_, "tracked.log", "x");
    // Adding it takes -f because *.log matches. Git does not report a tracked file as ignored, so
    // the tests expect this one to stay visible.
    git(repo_, {"add", "-f", "tracked.log"});
    // The pattern build/ matches directories only, so the directory must exist for the bare path
    // "build" to be ignored.
    fs::create_directories(repo_ / "build");
  }
  void TearDown() override {
    // PATH belongs to the whole process, so a changed one would reach the tests that run later.
    if (saved_path_) setenv("PATH", saved_path_->c_str(), 1);
    GitRepos::TearDown();
  }

  // Puts a `git` first on PATH that hangs without answering as long as `hang` exists, and is
  // the real git otherwise.
  fs::path install_hanging_git() {
    fs::path bin = tmp_.path() / "bin";
    fs::create_directories(bin);
    fs::path hang = tmp_.path() / "hang";
    // Looked up before PATH changes; afterwards the lookup would find the script itself, which
    // would then run itself without end.
    std::string real = vx_test::run_program("/bin/sh", {"-c", "command -v git"}).out;
    real.erase(real.find_last_not_of("\n") + 1);
    // Each exec replaces the shell, so the process id the checker holds is that of the sleep or
    // the real git, and killing it leaves no child behind. The script looks for the file only as
    // it starts, so removing the file does not wake a git already asleep.
    tmp_.write("bin/git", "#!/bin/sh\nif [ -e '" + hang.string() + "' ]; then exec sleep 30; fi\nexec '" + real +
                              "' \"$@\"\n");
    fs::permissions(bin / "git", fs::perms::owner_all);
    tmp_.write("hang", "");
    saved_path_ = std::getenv("PATH");
    setenv("PATH", (bin.string() + ":" + *saved_path_).c_str(), 1);
    return hang;
  }

  fs::path repo_;
  std::optional<std::string> saved_path_;
};

TEST_F(GitIgnoreChecker, AnswersLikeGitInInputOrderWithDuplicatesKept) {
  auto checker = start_checker(repo_);
  ASSERT_TRUE(checker->process_id());
  struct Case {
    Paths in;
    Paths visible;
  } cases[] = {
      {{"a.log", "keep.log", "src/a.c", "build", "build/x.o", "tracked.log", "dir with space/x"},
       {"keep.log", "src/a.c", "tracked.log", "dir with space/x"}},
      // Duplicates stay; cached and fresh answers keep the caller's order.
      {{"new.c", "a.log", "src/a.c", "new.c", "keep.log"}, {"new.c", "src/a.c", "new.c", "keep.log"}},
      {{"ünïcode/名前.c", "ünïcode/名前.log"}, {"ünïcode/名前.c"}},
      {{}, {}},
  };
  // One checker serves all cases, so later ones mix cached and new paths: in the second only new.c
  // is unknown, and it still has to come first and third in the answer.
  for (const auto& c : cases) EXPECT_EQ(checker->non_ignored_paths(c.in), c.visible);
  EXPECT_FALSE(checker->non_ignored_path("build/y.o"));
  EXPECT_TRUE(checker->non_ignored_path("src/b.c"));
}

TEST_F(GitIgnoreChecker, CachedVerdictsNeedNoGitAndAFailedQueryRestartsGit) {
  auto checker = start_checker(repo_);
  EXPECT_EQ(checker->non_ignored_paths({"a.log", "b.c"}), (Paths{"b.c"}));
  pid_t first = *checker->process_id();
  ::kill(first, SIGKILL);
  // Cached verdicts, ignored and visible alike, are answered without the dead child.
  EXPECT_EQ(checker->non_ignored_paths({"b.c", "a.log", "b.c"}), (Paths{"b.c", "b.c"}));
  EXPECT_FALSE(checker->non_ignored_path("a.log"));
  // A miss reaches the dead child and fails; the child is dropped and reaped.
  EXPECT_EQ(failure_of([&] { checker->non_ignored_paths({"c.c"}); }), kExitedMessage);
  EXPECT_FALSE(checker->process_id());
  EXPECT_TRUE(process_gone(first));
  // The next query starts a fresh git.
  EXPECT_EQ(checker->non_ignored_paths({"c.c", "c.log"}), (Paths{"c.c"}));
  EXPECT_NE(*checker->process_id(), first);
}

TEST_F(GitIgnoreChecker, ResetForgetsVerdictsAndStartsGitOnlyOnTheNextQuery) {
  auto checker = start_checker(repo_);
  EXPECT_TRUE(checker->non_ignored_path("gen.txt"));
  // The new rule ignores gen.txt, but the verdict cached above was made under the old ones.
  write(repo_, ".gitignore", "*.txt\n");
  EXPECT_TRUE(checker->non_ignored_path("gen.txt")) << "the cached verdict holds until a reset";
  pid_t first = *checker->process_id();
  checker->reset();
  EXPECT_FALSE(checker->process_id());
  EXPECT_TRUE(process_gone(first));
  EXPECT_FALSE(checker->non_ignored_path("gen.txt"));
  EXPECT_TRUE(checker->process_id());
}

TEST_F(GitIgnoreChecker, StopEndsGitAndEveryLaterUseFails) {
  auto checker = start_checker(repo_);
  EXPECT_TRUE(checker->non_ignored_path("a.c"));
  pid_t pid = *checker->process_id();
  // The first stop reports true; the second one, at the end, finds nothing to stop and returns an
  // empty optional.
  EXPECT_EQ(checker->stop_checker(), std::optional<bool>(true));
  EXPECT_TRUE(process_gone(pid));
  EXPECT_EQ(failure_of([&] { checker->non_ignored_path("a.c"); }), kStoppedMessage) << "the cache went with the stop";
  EXPECT_EQ(failure_of([&] { checker->non_ignored_paths({"b.c"}); }), kStoppedMessage);
  EXPECT_EQ(failure_of([&] { checker->reset(); }), kStoppedMessage);
  // With no paths there is nothing to ask, so even a stopped checker answers.
  EXPECT_TRUE(checker->non_ignored_paths({}).empty());
  EXPECT_EQ(checker->stop_checker(), std::nullopt);
}

TEST_F(GitIgnoreChecker, DroppingTheCheckerEndsItsGit) {
  pid_t pid;
  {
    auto checker = start_checker(repo_);
    pid = *checker->process_id();
  }
  EXPECT_TRUE(process_gone(pid));
}

TEST_F(GitIgnoreChecker, ATimedOutBatchKillsGitStoresNothingAndTheNextCallSucceeds) {
  fs::path hang = install_hanging_git();
  auto checker = start_checker(repo_);
  pid_t stuck = *checker->process_id();
  try {
    checker->non_ignored_paths({"a.c", "a.log"});
    FAIL() << "no time-out";
  } catch (const ErrorWithData& e) {
    EXPECT_STREQ(e.what(), kTimedOutMessage);
    EXPECT_TRUE(e.data().empty());
    // rethrow_if_nested throws only when the error carries another inside it, so this fails if the
    // cause was lost.
    EXPECT_THROW(std::rethrow_if_nested(e), std::runtime_error) << "the time-out is the cause";
  }
  EXPECT_TRUE(process_gone(stuck));
  // Has to happen before the next query, as the git started for it would hang too.
  fs::remove(hang);
  EXPECT_EQ(checker->non_ignored_paths({"a.log", "a.c"}), (Paths{"a.c"}));
}

TEST_F(GitIgnoreChecker, StopOrCancellationEndsABlockedBatch) {
  install_hanging_git();
  {
    auto checker = start_checker(repo_);
    pid_t stuck = *checker->process_id();
    auto blocked = util::start_task([&] { return failure_of([&] { checker->non_ignored_paths({"a.c"}); }); });
    // Gives the batch time to block inside git. If the stop came first, the batch would fail with
    // kStoppedMessage instead.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(checker->stop_checker(), std::optional<bool>(true));
    EXPECT_EQ(blocked->get(), kExitedMessage);
    EXPECT_TRUE(process_gone(stuck));
  }
  {
    auto checker = start_checker(repo_);
    pid_t stuck = *checker->process_id();
    auto token = util::CancellationToken::create();
    // The task runs under the token, so cancelling it reaches the blocked query without the
    // checker being told.
    auto blocked = util::start_task(
        [&] {
          try {
            checker->non_ignored_paths({"a.c"});
          } catch (const util::Interrupted&) {
            return true;
          }
          return false;
        },
        token);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    token->cancel();
    EXPECT_TRUE(blocked->get()) << "the interruption passes unchanged";
    EXPECT_FALSE(checker->process_id());
    EXPECT_TRUE(process_gone(stuck));
  }
}

TEST_F(GitIgnoreChecker, IsTheWatchersDefaultChecker) {
  // The options are left at their defaults, and the cast below shows which checker type they
  // start.
  auto made = watch::git_watch::Options{}.start_checker(repo_);
  ASSERT_TRUE(std::dynamic_pointer_cast<IgnoreChecker>(made));
  EXPECT_EQ(made->non_ignored_paths({"x.log", "x.c"}), (Paths{"x.c"}));
  made->stop();
}

}  // namespace
}  // namespace veltarion::devtools::ide::workspace::gitignore
