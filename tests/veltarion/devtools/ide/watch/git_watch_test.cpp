/*
 * Runs a git watcher on a real repository and checks which events reach its callback. Changes
 * arrive in batches of WatchEvent, whose type tells changed files from requests for a rescan and
 * changes of git metadata. Deliveries collects the batches, and tests await a condition over all
 * that has arrived since it was last cleared. Some tests show that an event is absent by writing a
 * marker file afterwards and looking once the marker has arrived. Options lets a test put in a
 * scripted ignore checker or a failing back-end.
 */
#include "veltarion/devtools/ide/watch/git_watch.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <mutex>

#include "support/log_capture.hpp"
#include "support/recorded.hpp"
#include "tidemark/mining/git_repo_fixture.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/ide/watch/watch_test_support.hpp"
#include "veltarion/util/concurrent.hpp"
#include "veltarion/util/path.hpp"

namespace veltarion::devtools::ide::watch::git_watch {
namespace {

using namespace std::chrono_literals;

// Collects delivered batches; tests await a condition over everything delivered so far.
struct Deliveries : vx_test::Recorded<std::vector<WatchEvent>> {
  // The callback keeps a pointer to this object, so the object has to outlive the watcher's
  // deliveries; the fixture stops its watcher before its members are destroyed.
  Callback callback() {
    return [this](std::vector<WatchEvent> events) { add(std::move(events)); };
  }
};

using Batches = std::vector<std::vector<WatchEvent>>;

// Looks through all batches, since files written together may be delivered apart. Paths must be
// equal as written, and files named in events of other types do not count.
bool delivered_file(const Batches& batches, const fs::path& file) {
  for (const auto& b : batches)
    for (const auto& e : b)
      if (e.type == "changes" && std::find(e.files.begin(), e.files.end(), file) != e.files.end()) return true;
  return false;
}
// The path is taken and captured by value because the predicate is used after this call has
// returned, often with a temporary as its argument.
auto has_file(fs::path file) {
  return [file](const Batches& b) { return delivered_file(b, file); };
}
bool has_type(const Batches& batches, const std::string& type) {
  for (const auto& b : batches)
    for (const auto& e : b)
      if (e.type == type) return true;
  return false;
}
// Merges the reasons of all batches, so a test can ask for one without knowing which batch carried
// it.
std::set<std::string> all_rescan_reasons(const Batches& batches) {
  std::set<std::string> reasons;
  for (const auto& b : batches)
    for (const auto& e : b)
      if (e.type == "rescan") reasons.insert(e.reasons.begin(), e.reasons.end());
  return reasons;
}

class GitWatch : public vx_git_test::GitRepos {
 protected:
  void SetUp() override {
    GitRepos::SetUp();
    // Events are compared with paths built from this root, so it has to be in canonical form; if
    // the temporary folder were reached through a symbolic link, the paths would not match.
    repo = util::path::canonical_path(init("repo"));
  }
  void TearDown() override {
    // Stopped before the base class takes down the repository. The pointer is null in a test that
    // made no watcher.
    if (watcher) stop(*watcher);
    GitRepos::TearDown();
  }
  // Two steps are needed because a newly created watcher has no roots and watches nothing until
  // set_watches is called.
  GitWatcherPtr start_watch(Options options = {}) {
    watcher = create(repo, deliveries.callback(), std::move(options));
    set_watches(*watcher, {repo});
    return watcher;
  }
  fs::path repo;
  Deliveries deliveries;
  GitWatcherPtr watcher;
};

TEST_F(GitWatch, CreatingOnAFileFailsWithTheCanonicalRoot) {
  write(repo, "f.txt", "x");
  try {
    // The path takes a detour through "sub/..", so the error data can show that it names the
    // resolved root and not the text that was passed in.
    create(repo / "sub" / ".." / "f.txt", [](std::vector<WatchEvent>) {});
    FAIL() << "no failure";
  } catch (const ErrorWithData& e) {
    EXPECT_STREQ(e.what(), "Repository root is not a directory");
    EXPECT_EQ(e.data()["repo-root"], (repo / "f.txt").string());
  }
}

TEST_F(GitWatch, RootsAreNormalisedReplacedAndKeptAfterTheStop) {
  fs::create_directories(repo / "sub");
  watcher = create(repo, deliveries.callback());
  EXPECT_TRUE(watches(*watcher).empty());
  EXPECT_EQ(last_watches(watcher.get()), std::vector<fs::path>{});
  EXPECT_FALSE(is_stopped(watcher.get()));

  // One root lies inside the other, so the request shrinks to the outer one.
  EXPECT_TRUE(set_watches(*watcher, {repo / "sub", repo}));
  EXPECT_EQ(watches(*watcher), std::vector<fs::path>{repo});
  // The result says whether the set of roots changed; asking again for the same root gives false.
  EXPECT_FALSE(set_watches(*watcher, {repo}));
  EXPECT_TRUE(set_watches(*watcher, {}));
  EXPECT_TRUE(watches(*watcher).empty());
  EXPECT_TRUE(set_watches(*watcher, {repo / "sub"}));
  EXPECT_THROW(set_watches(*watcher, {"relative"}), ErrorWithData);
  EXPECT_EQ(watches(*watcher), std::vector<fs::path>{repo / "sub"}) << "a rejected request changes nothing";

  stop(*watcher);
  stop(*watcher);
  EXPECT_TRUE(is_stopped(watcher.get()));
  // Still answers after the stop, where watches throws, so the roots can be read from a stopped
  // watcher.
  EXPECT_EQ(last_watches(watcher.get()), std::vector<fs::path>{repo / "sub"});
  // Both lambdas are wrapped in std::function because each has a type of its own and the list
  // needs a common one.
  for (auto op : {std::function<void()>([&] { watches(*watcher); }),
                  std::function<void()>([&] { set_watches(*watcher, {repo}); })}) {
    try {
      op();
      ADD_FAILURE() << "no failure";
    } catch (const ErrorWithData& e) {
      EXPECT_STREQ(e.what(), "Git watcher is stopped");
      EXPECT_EQ(e.data()["repo-root"], repo.string());
    }
  }
  EXPECT_FALSE(is_stopped(nullptr));
  // A null watcher gives no answer at all, unlike a watcher without roots, which gave an empty
  // list above.
  EXPECT_EQ(last_watches(nullptr), std::nullopt);
}

TEST_F(GitWatch, CreatedModifiedRenamedAndDeletedFilesAreDelivered) {
  start_watch();
  write(repo, "a.txt", "one");
  ASSERT_TRUE(deliveries.await(has_file(repo / "a.txt")));
  {
    auto batches = deliveries.snapshot();
    EXPECT_EQ(deliveries.threads.front(), "git-watch-events");
    EXPECT_EQ(batches.front().front().repo_root, repo);
  }
  // Each step has to clear first: await looks at everything collected, so the event for the
  // creation would satisfy the wait for the modification.
  deliveries.clear();
  write(repo, "a.txt", "two");
  ASSERT_TRUE(deliveries.await(has_file(repo / "a.txt")));

  deliveries.clear();
  // A rename has to be reported under both names, or a consumer would keep the old file or miss
  // the new one.
  fs::rename(repo / "a.txt", repo / "b.txt");
  ASSERT_TRUE(deliveries.await([&](const Batches& b) {
    return delivered_file(b, repo / "a.txt") && delivered_file(b, repo / "b.txt");
  }));

  deliveries.clear();
  fs::remove(repo / "b.txt");
  ASSERT_TRUE(deliveries.await(has_file(repo / "b.txt")));
}

TEST_F(GitWatch, AFolderThatAppearsIsWalkedAndItsFilesReported) {
  start_watch();
  // Built outside the watch and moved in whole, so its files exist before any watch is on it.
  fs::path staging = tmp_.path() / "staging";
  fs::create_directories(staging / "deep");
  std::ofstream(staging / "one.c") << "x";
  std::ofstream(staging / "deep" / "two.c") << "y";
  fs::rename(staging, repo / "pkg");
  ASSERT_TRUE(deliveries.await([&](const Batches& b) {
    return delivered_file(b, repo / "pkg/one.c") && delivered_file(b, repo / "pkg/deep/two.c");
  }));
  // The new folder is watched in turn.
  write(repo, "pkg/deep/three.c", "z");
  ASSERT_TRUE(deliveries.await(has_file(repo / "pkg/deep/three.c")));
}

TEST_F(GitWatch, IgnoredFilesAreDroppedAndExactFilesAlwaysDelivered) {
  // The rules also cover the folder of config.json, so its delivery below can only come from its
  // being listed in exact_files.
  write(repo, ".gitignore", "*.log\n.veltarion/\n");
  write(repo, ".veltarion/config.json", "{}");
  Options options;
  options.exact_files = {repo / ".veltarion" / "config.json"};
  start_watch(options);
  write(repo, "noise.log", "x");
  write(repo, ".veltarion/config.json", "{\"a\":1}");
  // Written last, so that once it has arrived, an event for noise.log would be expected to have
  // arrived too.
  write(repo, "marker.txt", "x");
  ASSERT_TRUE(deliveries.await([&](const Batches& b) {
    return delivered_file(b, repo / "marker.txt") && delivered_file(b, repo / ".veltarion/config.json");
  }));
  EXPECT_FALSE(delivered_file(deliveries.snapshot(), repo / "noise.log"));
}

TEST_F(GitWatch, GitignoreChangesAskForARescanAndAreNotFiles) {
  auto checker = std::make_shared<vx_watch_test::ScriptedChecker>();
  Options options;
  options.start_checker = [checker](const fs::path&) { return checker; };
  start_watch(options);
  write(repo, ".gitignore", "*.tmp\n");
  ASSERT_TRUE(deliveries.await([](const Batches& b) { return all_rescan_reasons(b).count("ignore-rules-changed"); }));
  EXPECT_FALSE(delivered_file(deliveries.snapshot(), repo / ".gitignore"));
  // At least one, not exactly one, because a single write can raise several native events.
  EXPECT_GE(checker->resets.load(), 1);
}

TEST_F(GitWatch, AnIndexChangeThatUnhidesAPrunedFolderWidensTheWatch) {
  // The folder counts as ignored when the watch starts, so it is left out of the watched tree.
  auto checker = std::make_shared<vx_watch_test::ScriptedChecker>(std::vector<std::string>{"gen"});
  fs::create_directories(repo / "gen");
  Options options;
  options.start_checker = [checker](const fs::path&) { return checker; };
  start_watch(options);
  // Changing the checker tells the watcher nothing; the write to the index is what makes it look
  // again. In git, ignore rules do not apply to tracked files, so a new index can bring an ignored
  // folder back into view.
  checker->set_ignored({});
  write(repo, ".git/index", "");
  ASSERT_TRUE(deliveries.await([](const Batches& b) { return all_rescan_reasons(b).count("watch-coverage-expanded"); }));
  // The whole set is compared, so a rescan for another reason, such as changed ignore rules, would
  // fail here.
  EXPECT_EQ(all_rescan_reasons(deliveries.snapshot()), std::set<std::string>{"watch-coverage-expanded"});
  // The rebuilt watch covers the folder that was pruned before.
  write(repo, "gen/made.c", "x");
  ASSERT_TRUE(deliveries.await(has_file(repo / "gen/made.c")));
}

TEST_F(GitWatch, BranchRefChangesAreMetadataButTagsAreNot) {
  start_watch();
  // Forty hexadecimal digits have the form of a SHA-1 object id, so the ref files look well formed
  // although no such object was made.
  std::string sha(40, 'a');
  write(repo, ".git/refs/tags/v1", sha);
  write(repo, "marker1.txt", "x");
  ASSERT_TRUE(deliveries.await(has_file(repo / "marker1.txt")));
  EXPECT_FALSE(has_type(deliveries.snapshot(), "metadata-changed"));

  write(repo, ".git/refs/heads/topic", sha);
  ASSERT_TRUE(deliveries.await([](const Batches& b) { return has_type(b, "metadata-changed"); }));
  for (const auto& b : deliveries.snapshot())
    for (const auto& e : b)
      for (const auto& f : e.files) EXPECT_FALSE(watch_paths::starts_with(f, repo / ".git")) << f;
}

TEST_F(GitWatch, AGitCommitThatRenamesItsRefIntoPlaceIsAMetadataChange) {
  start_watch();
  // git writes the index and the branch ref to a lock file and renames it over the old one.
  write(repo, "tracked.txt", "x");
  git(repo, {"add", "tracked.txt"});
  git(repo, {"commit", "-q", "-m", "first"});
  ASSERT_TRUE(deliveries.await([](const Batches& b) { return has_type(b, "metadata-changed"); }));
}

TEST_F(GitWatch, AnIndexLockHoldsEventsUntilItGoes) {
  start_watch();
  // Git creates this file while it updates the index and removes it when done, so its presence
  // stands for a running git operation.
  write(repo, ".git/index.lock", "");
  write(repo, "held.txt", "x");
  EXPECT_FALSE(deliveries.await(has_file(repo / "held.txt"), 600ms));
  fs::remove(repo / ".git/index.lock");
  // The same change arrives after all, which shows that it was held back and not dropped.
  ASSERT_TRUE(deliveries.await(has_file(repo / "held.txt")));
}

TEST_F(GitWatch, AFilteringFailureBecomesOneRescan) {
  vx_test::LogCapture log;
  auto checker = std::make_shared<vx_watch_test::ScriptedChecker>();
  Options options;
  options.start_checker = [checker](const fs::path&) { return checker; };
  start_watch(options);
  // Set only after the watch has started, so that the failure hits the filtering of events and not
  // the setting up.
  checker->fail = true;
  write(repo, "x.txt", "x");
  ASSERT_TRUE(deliveries.await([](const Batches& b) { return !b.empty(); }));
  auto batch = deliveries.snapshot().front();
  // The rescan stands in place of the change to x.txt, which is not delivered beside it.
  ASSERT_EQ(batch.size(), 1u);
  EXPECT_EQ(batch[0].type, "rescan");
  EXPECT_EQ(batch[0].reasons, std::set<std::string>{"event-filtering-failed"});
  EXPECT_EQ(batch[0].repo_root, repo);
  EXPECT_FALSE(is_stopped(watcher.get()));
  EXPECT_NE(log.text().find("warning|Git watcher could not filter events; requesting a rescan"), std::string::npos);
}

TEST_F(GitWatch, AFailingCallbackIsLoggedAndTheNextBatchStillArrives) {
  vx_test::LogCapture log;
  std::atomic<bool> first{true};
  auto inner = deliveries.callback();
  watcher = create(repo, [&](std::vector<WatchEvent> events) {
    if (first.exchange(false)) throw std::runtime_error("consumer broke");
    inner(std::move(events));
  });
  set_watches(*watcher, {repo});
  write(repo, "first.txt", "x");
  // Gives the first batch time to go out and fail alone; if second.txt joined it, its event would
  // be lost with the exception.
  std::this_thread::sleep_for(300ms);
  write(repo, "second.txt", "x");
  ASSERT_TRUE(deliveries.await(has_file(repo / "second.txt")));
  EXPECT_NE(log.text().find("error|Git watcher callback failed"), std::string::npos);
}

// A back-end whose registration always fails, as when the inotify watch limit is reached.
struct FailingBackend : native_watcher::DirectoryWatcher {
  // Reports the failure from inside the call, before watch_async returns, so the watcher has to
  // cope with a completion that comes this early.
  void watch_async(std::function<void(std::exception_ptr)> finished) override {
    finished(std::make_exception_ptr(std::system_error(ENOSPC, std::generic_category(), "inotify_add_watch")));
  }
  void close() override {}
};

TEST_F(GitWatch, AWatchThatNeverRegistersEndsInALifecycleFailureInsteadOfRebuildingForever) {
  vx_test::LogCapture log;
  std::atomic<int> starts{0};
  Options options;
  options.watcher_factory = [&](std::vector<fs::path>, native_watcher::ChangeListener, native_watcher::Visitor) {
    // Counts how often a back-end is asked for, which is how the test sees each attempt to build
    // the watch. The counter is atomic because rebuilding need not happen on the test's thread.
    ++starts;
    return std::make_shared<FailingBackend>();
  };
  start_watch(options);
  ASSERT_TRUE(deliveries.await([](const Batches& b) { return all_rescan_reasons(b).count("watcher-lifecycle-error"); }));
  auto batches = deliveries.snapshot();
  // The final batch holds the lifecycle failure alone; the failed attempts before it show up as
  // "watcher-error" in other batches.
  const auto& last = batches.back();
  ASSERT_EQ(last.size(), 1u);
  EXPECT_EQ(last[0].reasons, std::set<std::string>{"watcher-lifecycle-error"});
  EXPECT_TRUE(all_rescan_reasons(batches).count("watcher-error"));
  // Exactly as many attempts as the limit allows: fewer would mean giving up early, more that the
  // limit does not hold.
  EXPECT_EQ(starts.load(), kMaxFailedStarts);
  // Checked as soon as the last batch is in, so the watcher has to count as stopped by the time it
  // delivers that batch. No call to stop was made here.
  EXPECT_TRUE(is_stopped(watcher.get()));
  EXPECT_EQ(last_watches(watcher.get()), std::vector<fs::path>{repo});
  EXPECT_NE(log.text().find("error|Git watcher failed; stopping"), std::string::npos);
}

}  // namespace
}  // namespace veltarion::devtools::ide::watch::git_watch
