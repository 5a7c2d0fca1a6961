// The git runner: repository identity, admission, stale-lock recovery and the ref-race retry.
#include "tidemark/mining/git_command.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "git_repo_fixture.hpp"
#include "support/log_capture.hpp"
#include "veltarion/util/path.hpp"

namespace tidemark::mining::git_command {
namespace {

using vx_git_test::GitRepos;
namespace vpath = veltarion::util::path;

fs::path canon(const fs::path& p) { return vpath::canonical_path(p); }

Command in(const fs::path& dir, std::vector<std::string> args) {
  Command c;
  c.args = std::move(args);
  c.options.dir = dir;
  return c;
}

ProcessResult failure(std::string err, int exit = 128) { return {exit, "", std::move(err)}; }

// ---- repository identity -----------------------------------------------------------------

TEST_F(GitRepos, ContextOfStandardWorktreeBareAndSubdirectoryLayouts) {
  const fs::path app = init("app");
  write(app, "f.txt", "x\n");
  commit_all(app);
  git(app, {"worktree", "add", "-q", (tmp_.path() / "wt").string()});
  const fs::path bare = init("bare.git", {"--bare"});
  fs::create_directories(app / "sub");

  const fs::path a = canon(app);
  EXPECT_EQ(repository_context(a), (RepositoryContext{a, a, {a / ".git"}}));
  const fs::path wt = canon(tmp_.path() / "wt");
  EXPECT_EQ(repository_context(wt), (RepositoryContext{wt, a, {a / ".git/worktrees/wt", a / ".git"}}));
  const fs::path b = canon(bare);
  EXPECT_EQ(repository_context(b), (RepositoryContext{b, b, {b}}));
  // A subdirectory is no repository root: keyed by itself, without git directories.
  EXPECT_EQ(repository_context(a / "sub"), (RepositoryContext{a / "sub", a / "sub", {}}));
  // The .git directory named directly is keyed like its work tree.
  EXPECT_EQ(repository_context(a / ".git").admission_key, a);
  // Worktrees of one repository share one admission lock.
  EXPECT_EQ(admission_lock(repository_context(a).admission_key), admission_lock(repository_context(wt).admission_key));
}

TEST_F(GitRepos, GitFilesResolveRelativeToTheirFolderAndCommondirIsTrimmed) {
  const fs::path root = canon(tmp_.path());
  write(root, "app/.git/worktrees/wt/commondir", "../..\n");
  write(root, "app/.git/HEAD", "ref: refs/heads/main\n");
  write(root, "wt/.git", "gitdir: ../app/.git/worktrees/wt\n");
  EXPECT_EQ(repository_context(root / "wt"),
            (RepositoryContext{root / "wt", root / "app", {root / "app/.git/worktrees/wt", root / "app/.git"}}));
  // A submodule's work tree points into the superproject's modules folder, without commondir.
  write(root, "super/.git/modules/m/HEAD", "x");
  write(root, "super/m/.git", "junk\r\ngitdir: ../.git/modules/m\r\n");
  EXPECT_EQ(repository_context(root / "super/m").admission_key, root / "super/.git/modules/m");
  // No "gitdir: " line: no git directory.
  write(root, "odd/.git", "nothing here\n");
  EXPECT_TRUE(repository_context(root / "odd").git_dirs.empty());
}

// ---- recovery helpers ----------------------------------------------------------------------

TEST(GitLockFailure, ReportedPaths) {
  struct Case {
    ProcessResult result;
    std::optional<std::string> path;
  };
  const Case cases[] = {
      {failure("fatal: Unable to create '/r/.git/index.lock': File exists.\n"), "/r/.git/index.lock"},
      {failure("error: could not lock config file .git/config: File exists"), ".git/config.lock"},
      {failure("Unable to create \"a.lock\": file exists; see 'b/c.lock'"), "a.lock"},  // the first one
      {failure("fatal: 'x.lock': File exists", 0), std::nullopt},                       // exit 0: no failure
      {failure("fatal: 'x.lock': permission denied"), std::nullopt},
      {failure("File exists, but no lock named"), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(lock_failure_path(c.result), c.path) << c.result.err;
}

TEST(GitLockFailure, CandidatesStayInsideTheGitDirectories) {
  const fs::path g = "/repos/app/.git", w = "/repos/app/.git/worktrees/wt";
  EXPECT_EQ(candidate_lock_paths({g}, ".git/index.lock"), (std::vector<fs::path>{g / "index.lock"}));
  EXPECT_EQ(candidate_lock_paths({w, g}, ".git/config.lock"),
            (std::vector<fs::path>{w / "config.lock", g / "config.lock"}));
  EXPECT_EQ(candidate_lock_paths({g}, "/repos/app/.git/refs/heads/x.lock"),
            (std::vector<fs::path>{g / "refs/heads/x.lock"}));
  EXPECT_TRUE(candidate_lock_paths({g}, "/repos/app/src.lock").empty());  // in the work tree
  EXPECT_TRUE(candidate_lock_paths({g}, "../../etc/passwd.lock").empty());
  EXPECT_TRUE(candidate_lock_paths({g}, "/repos/app/.gitx/a.lock").empty());  // same prefix, other folder
  EXPECT_TRUE(candidate_lock_paths({}, "index.lock").empty());
  EXPECT_TRUE(path_inside_directory("/a/b", "/a/b"));
  EXPECT_FALSE(path_inside_directory("/a/bc", "/a/b"));
}

TEST(GitRefRace, RecognisedOnlyForFailures) {
  const std::string race = "error: cannot lock ref 'refs/remotes/origin/main': is at 1a2b but expected 3c4d";
  EXPECT_TRUE(concurrent_ref_update(failure(race, 1)));
  EXPECT_FALSE(concurrent_ref_update(failure(race, 0)));
  EXPECT_FALSE(concurrent_ref_update(failure("error: cannot lock ref 'refs/x': unable to resolve", 1)));
}

// ---- recovery with real repositories -------------------------------------------------------

TEST_F(GitRepos, StaleIndexLockIsRemovedAndTheCommandSucceeds) {
  const fs::path repo = init("repo");
  write(repo, "a.txt", "a\n");
  write(repo, ".git/index.lock", "");  // left behind by a crashed git
  vx_test::LogCapture log(spdlog::level::warn);
  const ProcessResult r = run(in(repo, {"add", "a.txt"}));
  EXPECT_EQ(r.exit, 0) << r.err;
  EXPECT_FALSE(fs::exists(repo / ".git/index.lock"));
  EXPECT_NE(git(repo, {"ls-files"}).find("a.txt"), std::string::npos);
  const std::string text = log.text();
  EXPECT_NE(text.find("error|Removing stale Git lock " + canon(repo / ".git/index.lock").string() +
                      " after command (add a.txt) failed with:\n fatal: Unable to create"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("warning|Running 'git' processes:  ["), std::string::npos) << text;
}

TEST_F(GitRepos, LockGoneBeforeExclusiveRetryIsNotDeletedAgain) {
  const fs::path repo = init("repo");
  int calls = 0;
  ExecutorScope fake([&](const Command&) {
    return ++calls == 1 ? failure("fatal: Unable to create '.git/index.lock': File exists.") : ProcessResult{0, "ok", ""};
  });
  vx_test::LogCapture log;
  EXPECT_EQ(run(in(repo, {"status"})).out, "ok");
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(GitRepos, SeveralStaleLocksAreRemovedOneAfterTheOtherButABackLockStops) {
  const fs::path repo = init("repo");
  write(repo, ".git/A.lock", "");
  write(repo, ".git/B.lock", "");
  const char* reports[] = {"A", "A", "B", "A"};  // shared run, exclusive retry, after A, after B
  int calls = 0;
  ExecutorScope fake([&](const Command&) {
    const std::string name = reports[std::min(calls++, 3)];
    write(repo, ".git/" + name + ".lock", "");  // A comes back after its deletion
    return failure("fatal: Unable to create '.git/" + name + ".lock': File exists.");
  });
  vx_test::LogCapture log(spdlog::level::err);
  const ProcessResult r = run(in(repo, {"commit"}));
  EXPECT_EQ(calls, 4);  // 2 + one run per deleted lock
  EXPECT_NE(r.err.find("A.lock"), std::string::npos);
  EXPECT_EQ(log.lines().size(), 4u) << log.text();  // two messages of two lines each
}

TEST_F(GitRepos, FailedDeletionStopsRecoveryAndLogsWithCredentialsMasked) {
  const fs::path repo = init("repo");
  fs::create_directories(repo / ".git/odd.lock");  // a directory: unlink refuses it
  int calls = 0;
  const std::string err = "fatal: Unable to create '.git/odd.lock': File exists. (https://u:hunter2@127.0.0.1/r)";
  ExecutorScope fake([&](const Command&) {
    ++calls;
    return failure(err);
  });
  vx_test::LogCapture log(spdlog::level::err);
  EXPECT_EQ(run(in(repo, {"push", "https://u:hunter2@127.0.0.1/r"})).err, err);
  EXPECT_EQ(calls, 2);  // shared run and exclusive retry; nothing ran after the failed deletion
  EXPECT_TRUE(fs::is_directory(repo / ".git/odd.lock"));
  const std::string text = log.text();
  EXPECT_NE(text.find("after command (push https://***@127.0.0.1/r) failed with:"), std::string::npos) << text;
  EXPECT_NE(text.find("(https://***@127.0.0.1/r)"), std::string::npos) << text;
  EXPECT_NE(text.find("error|Failed to remove stale Git lock " + canon(repo / ".git/odd.lock").string()),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("hunter2"), std::string::npos) << text;
}

TEST_F(GitRepos, LockFailureWinsOverARefRaceInTheSameText) {
  const fs::path repo = init("repo");
  write(repo, ".git/index.lock", "");
  int calls = 0;
  ExecutorScope fake([&](const Command&) {
    if (++calls > 2) return ProcessResult{0, "done", ""};
    return failure("fatal: Unable to create '.git/index.lock': File exists.\n"
                   "error: cannot lock ref 'refs/heads/x': is at 01 but expected 02");
  });
  vx_test::LogCapture quiet(spdlog::level::off);
  EXPECT_EQ(run(in(repo, {"pull"})).out, "done");
  EXPECT_EQ(calls, 3);  // the lock was repaired, not merely retried once
  EXPECT_FALSE(fs::exists(repo / ".git/index.lock"));
}

TEST(GitLogText, UrlCredentialsAreMasked) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"fatal: unable to access 'https://alice:pw@host/r.git/': 403", "fatal: unable to access 'https://***@host/r.git/': 403"},
      {"ssh://git:secret@host:22/r and http://token@h/x", "ssh://***@host:22/r and http://***@h/x"},
      {"git@github.com:org/r.git", "git@github.com:org/r.git"},  // scp-style: no secret
      {"https://host/path@v1", "https://host/path@v1"},
  };
  for (const auto& c : cases) EXPECT_EQ(mask_urls_in_text(c.in), c.out) << c.in;
  EXPECT_EQ(masked_args({"clone", "https://a:b@h/r", "dir"}), "(clone https://***@h/r dir)");
}

TEST_F(GitRepos, UnrecoverableLockFailuresComeBackUnchanged) {
  const fs::path repo = init("repo");
  write(repo, "work.lock", "");
  write(repo, ".git/config.lock", "");
  int calls = 0;
  std::string err;
  ExecutorScope fake([&](const Command&) {
    ++calls;
    return failure(err);
  });
  err = "fatal: Unable to create '" + canon(repo / "work.lock").string() + "': File exists.";
  EXPECT_EQ(run(in(repo, {"add", "."})).err, err);
  EXPECT_EQ(calls, 1);  // in the work tree: no exclusive retry
  EXPECT_TRUE(fs::exists(repo / "work.lock"));

  // A directory that is not a repository root: nothing is recoverable there.
  fs::create_directories(repo / "sub");
  err = "fatal: Unable to create '.git/config.lock': File exists.";
  calls = 0;
  run(in(repo / "sub", {"config", "x.y", "z"}));
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(fs::exists(repo / ".git/config.lock"));
}

TEST_F(GitRepos, AmbiguousConfigLockInALinkedWorktreeIsLeftAlone) {
  const fs::path app = init("app");
  write(app, "f", "x\n");
  commit_all(app);
  git(app, {"worktree", "add", "-q", (tmp_.path() / "wt").string()});
  write(app, ".git/config.lock", "");
  write(app, ".git/worktrees/wt/config.lock", "");
  int calls = 0;
  ExecutorScope fake([&](const Command&) {
    ++calls;
    return failure("error: could not lock config file .git/config: File exists");
  });
  run(in(tmp_.path() / "wt", {"config", "a.b", "c"}));
  EXPECT_EQ(calls, 2);  // the exclusive retry, and no deletion
  EXPECT_TRUE(fs::exists(app / ".git/config.lock"));
  EXPECT_TRUE(fs::exists(app / ".git/worktrees/wt/config.lock"));
}

TEST_F(GitRepos, RefRaceIsRetriedOnceUnderExclusiveAdmission) {
  const fs::path repo = init("repo");
  int calls = 0;
  ExecutorScope fake([&](const Command&) {
    ++calls;
    return failure("error: cannot lock ref 'refs/heads/main': is at 0123abc but expected 4567def", 1);
  });
  EXPECT_EQ(run(in(repo, {"fetch"})).exit, 1);  // the second result, failed or not
  EXPECT_EQ(calls, 2);
}

TEST_F(GitRepos, CloneAndCommandsWithoutDirectoryRunDirectly) {
  int calls = 0;
  ExecutorScope fake([&](const Command&) {
    ++calls;
    return failure("fatal: Unable to create '.git/index.lock': File exists.");
  });
  Command clone = in(tmp_.path(), {"clone", "https://example.com/r.git", "r"});
  run(clone);
  Command nowhere;
  nowhere.args = {"status"};
  run(nowhere);
  EXPECT_EQ(calls, 2);  // no retries for either
}

TEST_F(GitRepos, OptionVariablesWinOverDefaultsAndReachTheChild) {
  Command c = in(tmp_.path(), {});
  c.git_cmd = "env";
  c.env = {{"VX_A", "0"}, {"VX_B", "0"}};
  c.options.env = {{"VX_A", "1"}};
  const std::string out = run(c).out;
  EXPECT_NE(out.find("VX_A=1\n"), std::string::npos);
  EXPECT_NE(out.find("VX_B=0\n"), std::string::npos);
}

// ---- fair admission across threads ---------------------------------------------------------

TEST_F(GitRepos, QueuedExclusiveRecoveryBlocksLaterSharedCommands) {
  const fs::path repo = init("repo");
  const auto lock = admission_lock(repository_context(canon(repo)).admission_key);
  std::mutex m;
  std::vector<std::string> order;
  auto note = [&](const std::string& what) {
    std::lock_guard g(m);
    order.push_back(what);
  };
  std::atomic<bool> release{false}, entered{false};

  std::thread first([&] {  // a long shared command
    ExecutorScope slow([&](const Command&) {
      entered = true;
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      note("first");
      return ProcessResult{};
    });
    run(in(repo, {"status"}));
  });
  while (!entered) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  std::thread recovering([&] {  // fails on a lock, then waits for exclusive admission
    int calls = 0;
    ExecutorScope fake([&](const Command&) {
      if (++calls == 1) return failure("fatal: Unable to create '.git/index.lock': File exists.");
      note("exclusive");
      return ProcessResult{};
    });
    run(in(repo, {"add", "."}));
  });
  while (lock->queued() < 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  std::thread later([&] {
    ExecutorScope fast([&](const Command&) {
      note("later");
      return ProcessResult{};
    });
    run(in(repo, {"status"}));
  });
  while (lock->queued() < 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  {
    std::lock_guard g(m);
    EXPECT_TRUE(order.empty());  // the later shared command waits behind the exclusive request
  }
  release = true;
  first.join();
  recovering.join();
  later.join();
  EXPECT_EQ(order, (std::vector<std::string>{"first", "exclusive", "later"}));
}

}  // namespace
}  // namespace tidemark::mining::git_command
