/*
 * Starts watchers on a temporary Git repository, changes files on disk and checks which events
 * reach the submit callback. Each request carries a scripted ignore checker, and the callback
 * collects events in a recorder that tests wait on, because events arrive from the watcher's loop
 * thread. Absence is checked only after an awaited event has arrived and the watch is stopped. Two
 * further tests make registration fail, once through a fake backend and once through an unreadable
 * directory, and expect an error record together with a handle that can still be stopped.
 */
#include "veltarion/devtools/ide/watch/native_watcher.hpp"

#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <mutex>

#include "support/recorded.hpp"
#include "tidemark/mining/git_repo_fixture.hpp"
#include "veltarion/devtools/ide/watch/eventq.hpp"
#include "veltarion/devtools/ide/watch/watch_test_support.hpp"
#include "veltarion/util/concurrent.hpp"
#include "veltarion/util/path.hpp"

namespace veltarion::devtools::ide::watch::native_watcher {
namespace {

using namespace std::chrono_literals;

using Submitted = vx_test::Recorded<NativeEvent>;

// The match is exact: an event that lists p together with another file does not count.
bool changed(const std::vector<NativeEvent>& events, const fs::path& p) {
  for (const auto& e : events)
    if (e.type == "changes" && e.files == std::vector<fs::path>{p}) return true;
  return false;
}

class NativeWatcher : public vx_git_test::GitRepos {
 protected:
  void SetUp() override {
    GitRepos::SetUp();
    // Events are matched by path equality, so repo has to be in the same canonical form that the
    // watcher is given as its root.
    repo = util::path::canonical_path(init("repo"));
  }
  // The callback captures the fixture, so a watch started from this request must be stopped before
  // the fixture is destroyed. Each call also replaces checker, leaving the member pointing at the
  // newest one.
  StartRequest request(std::vector<std::string> ignored = {}) {
    checker = std::make_shared<vx_watch_test::ScriptedChecker>(std::move(ignored));
    return StartRequest{repo, {repo}, watch_paths::metadata_paths(repo), {}, checker,
                        [this](NativeEvent e) { submitted.add(std::move(e)); }};
  }
  fs::path repo;
  std::shared_ptr<vx_watch_test::ScriptedChecker> checker;
  Submitted submitted;
};

TEST_F(NativeWatcher, ReportsOnItsLoopThreadAndSkipsPrunedAndGitInternals) {
  fs::create_directories(repo / "build");
  auto watch = start(request({"build"}));
  // This is read right after start, with no waiting: the initial walk must have filled the pruned
  // set by the time start returns.
  EXPECT_EQ(*watch.pruned_directories->snapshot(), watch_paths::PathSet{repo / "build"});
  write(repo, "build/out.o", "x");
  write(repo, ".git/objects/zz", "x");
  // This write comes last, so once its event is in, events for the two earlier writes should have
  // shown up as well. That gives the absence checks below their weight.
  write(repo, "src.c", "x");
  ASSERT_TRUE(submitted.await([&](auto& e) { return changed(e, repo / "src.c"); }));
  stop(watch);
  // Stopping twice must be harmless.
  stop(watch);
  std::lock_guard lock(submitted.mutex);
  EXPECT_FALSE(changed(submitted.items, repo / "build/out.o"));
  EXPECT_FALSE(changed(submitted.items, repo / ".git/objects/zz"));
  EXPECT_EQ(submitted.threads.front(), kLoopThreadName);
}

TEST_F(NativeWatcher, GitMetadataFilesAndExactFilesInAnIgnoredFolderAreWatchedOnTheirOwn) {
  write(repo, "cfg/settings.json", "{}");
  write(repo, "cfg/other.json", "{}");
  auto req = request({"cfg"});
  // The folder is ignored, yet this one file in it is asked for by name, so its change must be
  // reported while its neighbour other.json stays silent.
  req.exact_files = {repo / "cfg/settings.json"};
  auto watch = start(req);
  EXPECT_TRUE(watch.pruned_directories->snapshot()->count(repo / "cfg"));
  // HEAD lies directly in .git, so that directory has to be watched; the count of 1 also rules out
  // registering it twice.
  EXPECT_EQ(std::count(watch.watch_directories.begin(), watch.watch_directories.end(), repo / ".git"), 1);
  write(repo, "cfg/other.json", "{\"x\":1}");
  write(repo, "cfg/settings.json", "{\"x\":1}");
  write(repo, ".git/HEAD", "ref: refs/heads/other\n");
  ASSERT_TRUE(submitted.await([&](auto& e) {
    return changed(e, repo / "cfg/settings.json") && changed(e, repo / ".git/HEAD");
  }));
  stop(watch);
  std::lock_guard lock(submitted.mutex);
  EXPECT_FALSE(changed(submitted.items, repo / "cfg/other.json"));
}

TEST_F(NativeWatcher, AQueueOverflowIsReportedAsAnOverflowRecord) {
  long max_events = 16384;
  // If the file cannot be opened, the extraction leaves max_events untouched and the 16384 above
  // stands.
  std::ifstream("/proc/sys/fs/inotify/max_queued_events") >> max_events;
  if (max_events > 200000) GTEST_SKIP() << "queue too large to overflow cheaply";
  // The first record blocks the loop thread while the kernel queue overfills.
  eventq::CompletionSignal release;
  auto req = request();
  req.submit = [&](NativeEvent e) {
    // The wait is bounded, so a test that ends early cannot leave the loop thread blocked in this
    // callback forever.
    release.wait_for(20000ms);
    submitted.add(std::move(e));
  };
  fs::create_directories(repo / "bulk");
  auto watch = start(req);
  // The loop thread must be gone before the records it fills are.
  std::shared_ptr<void> stop_at_end(nullptr, [&](void*) { stop(watch); });
  // The count relies on at least two kernel records per file: with a limit of 16384 it creates
  // 9192 files, hence 18384 records, more than the queue can hold.
  for (long i = 0; i < max_events / 2 + 1000; ++i) std::ofstream(repo / "bulk" / std::to_string(i));
  release.set();
  // The overflow record comes after every record the queue held: generous under sanitizers.
  EXPECT_TRUE(submitted.await(
      [](auto& events) {
        for (const auto& e : events)
          if (e.type == "overflow" && e.reasons == std::set<std::string>{"watcher-overflow"}) return true;
        return false;
      },
      120000ms));
}

struct RecordingBackend : DirectoryWatcher {
  std::exception_ptr failure;
  std::atomic<int> closes{0};
  void watch_async(std::function<void(std::exception_ptr)> finished) override {
    if (failure) finished(failure);
  }
  void close() override { ++closes; }
};

TEST_F(NativeWatcher, AFailedRegistrationReportsAWatcherErrorAndKeepsAHarmlessHandle) {
  auto backend = std::make_shared<RecordingBackend>();
  backend->failure = std::make_exception_ptr(std::system_error(ENOSPC, std::generic_category(), "inotify_add_watch"));
  auto watch = start(request(), [&](auto, auto, auto) { return backend; });
  EXPECT_TRUE(watch.registration_failed);
  // No await is needed, since the backend reports its failure synchronously and the record is
  // already there when start returns.
  ASSERT_EQ(submitted.items.size(), 1u);
  EXPECT_EQ(submitted.items[0].type, "overflow");
  EXPECT_EQ(submitted.items[0].reasons, std::set<std::string>{"watcher-error"});
  EXPECT_EQ(submitted.items[0].root, repo);
  EXPECT_TRUE(submitted.items[0].exception);
  watch.stop();
  // The second stop must not reach the backend again: closes goes to 1 at the failure, to 2 at the
  // first stop, and stays there.
  watch.stop();
  EXPECT_EQ(backend->closes.load(), 2) << "one quiet close after the failure, one for the stop";
}

TEST_F(NativeWatcher, RealInotifyRegistrationFailureSurfacesAsAFailedRegistration) {
  // A directory that cannot be listed fails the walk at registration time.
  fs::create_directories(repo / "locked");
  fs::permissions(repo / "locked", fs::perms::none);
  std::error_code ec;
  // A privileged user can list the directory despite its mode. The probe then leaves ec empty, and
  // the registration would not fail, so there is nothing to test.
  fs::directory_iterator probe(repo / "locked", ec);
  if (!ec) {
    fs::permissions(repo / "locked", fs::perms::owner_all);
    GTEST_SKIP() << "running with permission to read anything";
  }
  auto watch = start(request());
  // Access is restored before the assertions, because a failing ASSERT returns at once and would
  // leave a directory that the fixture's cleanup may be unable to enter.
  fs::permissions(repo / "locked", fs::perms::owner_all);
  EXPECT_TRUE(watch.registration_failed);
  ASSERT_FALSE(submitted.items.empty());
  EXPECT_EQ(submitted.items[0].reasons, std::set<std::string>{"watcher-error"});
  stop(watch);
}

}  // namespace
}  // namespace veltarion::devtools::ide::watch::native_watcher
