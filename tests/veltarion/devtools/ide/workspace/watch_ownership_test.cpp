/*
 * Drives the functions that start, refresh, recover, trim and stop a watch, and checks what each
 * leaves in a shared repository map. The fixture wires the service callbacks to its own members,
 * so a test makes a step fail by setting a flag and inspects the fake watchers, which are kept in
 * creation order. A typical test calls watch(), stops the watcher or sets a flag, calls again, and
 * then compares the map entry with the watcher. The closing test goes without the fakes and uses a
 * real Git repository in the temporary directory.
 */
#include "veltarion/devtools/ide/workspace/watch_ownership.hpp"

#include <gtest/gtest.h>

#include "support/log_capture.hpp"
#include "support/run_binary.hpp"
#include "support/temp_dir.hpp"
#include "veltarion/devtools/ide/workspace/fake_watcher.hpp"

namespace {

using namespace veltarion::devtools::ide::workspace;
using model::RepositoryMap;
using model::RepositoryState;
using vx_test::FakeWatcher;
using watch_ownership::RecoveryStatus;
using watch_ownership::WatchOptions;
namespace fs = std::filesystem;

// Watches over a folder that is no repository: settings are made up, the scan finds nothing.
class WatchOwnership : public ::testing::Test {
 protected:
  // canonical() throws for a path that does not exist, so dir_ has to stay declared before root_:
  // members are built in declaration order.
  WatchOwnership() : root_(fs::canonical(dir_.path())) {
    services_.create_watcher = [this](const fs::path& root, model::WatchCallback cb, std::vector<fs::path> exact) {
      // Thrown before the push, so a failed creation adds nothing to watchers_ and its size counts
      // only watchers that were made.
      if (fail_create) throw std::runtime_error("cannot watch");
      auto w = std::make_shared<FakeWatcher>(root, std::move(cb), std::move(exact));
      watchers_.push_back(w);
      return w;
    };
    services_.analysis_settings = [this](const fs::path& root, const std::optional<std::string>& baseline) {
      if (fail_settings) throw std::runtime_error("no settings");
      return model::AnalysisSettings{root, baseline, "abc", std::make_shared<const veltarion::devtools::vcs::ReviewContext>()};
    };
    services_.now_ms = [this] { return now_; };
  }
  WatchOptions options() { return WatchOptions{std::nullopt, {root_ / "src"}, {root_ / ".veltarion/config.json"}}; }
  RepositoryState watch() { return watch_ownership::init_watch(repos_, services_, root_, handler_, options()); }

  vx_test::TempDir dir_;
  fs::path root_;
  RepositoryMap repos_;
  watch_ownership::WatchServices services_;
  model::WatchCallback handler_ = [](std::vector<model::WatchEvent>) {};
  // Shared ownership lets a test still ask a watcher whether it was stopped after its entry has
  // left the map.
  std::vector<std::shared_ptr<FakeWatcher>> watchers_;
  bool fail_settings = false;
  bool fail_create = false;
  // Stands still unless a test changes it, so recovery timestamps can be compared for equality.
  std::int64_t now_ = 1'000'000;
};

TEST_F(WatchOwnership, FirstWatchThenRefreshKeepsTheWatcherAndRaisesTheGeneration) {
  RepositoryState first = watch();
  EXPECT_EQ(model::generation(first), 0);
  EXPECT_EQ(repos_.get(root_), first);
  EXPECT_EQ(watchers_.back()->watches(), std::vector<fs::path>{root_ / "src"});
  EXPECT_TRUE(first.watch_session->recovery_timestamps.empty());
  // The first watcher is still running, so this request reuses it: the generation goes from 0 to 1
  // and no second watcher is created.
  RepositoryState second = watch();
  EXPECT_EQ(model::generation(second), 1);
  EXPECT_EQ(watchers_.size(), 1u);
}

TEST_F(WatchOwnership, FailedRefreshStopsTheWatcherAndUnwatches) {
  watch();
  // A refresh reads the settings again, so this failure hits a root that already has a running
  // watcher; both the watcher and the map entry must go.
  fail_settings = true;
  EXPECT_THROW(watch(), std::runtime_error);
  EXPECT_TRUE(watchers_.back()->stopped());
  EXPECT_FALSE(model::repo_watched(repos_, root_));
}

TEST_F(WatchOwnership, FailedFirstWatchStoresNothing) {
  fail_create = true;
  EXPECT_THROW(watch(), std::runtime_error);
  EXPECT_FALSE(model::repo_watched(repos_, root_));
  // Creation would succeed now, so an empty watchers_ at the end shows that the settings failed
  // before a watcher was requested.
  fail_create = false;
  fail_settings = true;
  EXPECT_THROW(watch(), std::runtime_error);
  EXPECT_TRUE(watchers_.empty()) << "no watcher before the settings";
}

TEST_F(WatchOwnership, StoppedWatcherIsReplacedOnTheNextRequest) {
  watch();
  RepositoryState s = *repos_.get(root_);
  // Seeds a recovery in the stored state; without it, the empty list checked at the end would not
  // show that an explicit request clears the history.
  s.watch_session->recovery_timestamps = {now_};
  repos_.compute(root_, [&](const fs::path&, const RepositoryMap::State&) { return RepositoryMap::State{s}; });
  watchers_.back()->stop();
  RepositoryState replaced = watch();
  EXPECT_EQ(watchers_.size(), 2u);
  // The generation goes on from the old entry, 0 to 1, although the watcher itself is new.
  EXPECT_EQ(model::generation(replaced), 1);
  EXPECT_TRUE(replaced.watch_session->recovery_timestamps.empty());
}

TEST_F(WatchOwnership, RecoveryOnlyForAPresentStoppedWatcher) {
  EXPECT_EQ(watch_ownership::recover_watch(repos_, services_, root_), std::nullopt);
  EXPECT_FALSE(model::repo_watched(repos_, root_)) << "an absent root is never brought back";
  RepositoryState running = watch();
  EXPECT_EQ(watch_ownership::recover_watch(repos_, services_, root_), std::nullopt);
  EXPECT_EQ(repos_.get(root_), running);

  watchers_.back()->stop();
  auto recovered = watch_ownership::recover_watch(repos_, services_, root_);
  ASSERT_TRUE(recovered);
  EXPECT_EQ(recovered->status, RecoveryStatus::recovered);
  // Unlike a new request, a recovery records its time in the session.
  EXPECT_EQ(recovered->repository_state.watch_session->recovery_timestamps, std::vector<std::int64_t>{now_});
  // recover_watch is given no options, so the exact files and roots of the new watcher have to
  // come from what the old watch left behind.
  EXPECT_EQ(watchers_.back()->exact_files(), std::vector<fs::path>{root_ / ".veltarion/config.json"});
  EXPECT_EQ(watchers_.back()->watches(), std::vector<fs::path>{root_ / "src"});
}

TEST_F(WatchOwnership, FailedRebuildAbandonsWithoutRaising) {
  RepositoryState before = watch();
  watchers_.back()->stop();
  fail_create = true;
  vx_test::LogCapture log(spdlog::level::err);
  auto outcome = watch_ownership::recover_watch(repos_, services_, root_);
  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->status, RecoveryStatus::abandoned);
  // The caller still gets the state as it was before the failure, although the map no longer holds
  // it.
  EXPECT_EQ(outcome->repository_state, before);
  EXPECT_FALSE(model::repo_watched(repos_, root_));
  EXPECT_EQ(log.lines(), std::vector<std::string>{"error|Failed to recover Git watch for " + root_.string() +
                                                  ": cannot watch"});
}

TEST_F(WatchOwnership, RemovingRootsComparesWholeElements) {
  watch_ownership::init_watch(repos_, services_, root_, handler_,
                              WatchOptions{std::nullopt, {root_ / "src", root_ / "src/a", root_ / "src2"}, {}});
  // Removing src takes src/a with it, as that lies below it, but leaves src2, which merely starts
  // with the same characters.
  auto removal = watch_ownership::remove_watch_roots(*repos_.get(root_), {root_ / "src"});
  EXPECT_TRUE(removal.roots_changed);
  EXPECT_EQ(removal.remaining_roots, std::vector<fs::path>{root_ / "src2"});
  removal = watch_ownership::remove_watch_roots(*repos_.get(root_), {root_});
  EXPECT_TRUE(removal.remaining_roots.empty());
  // With its watcher stopped, the same call that just succeeded throws instead of returning a
  // result.
  watchers_.back()->stop();
  EXPECT_THROW(watch_ownership::remove_watch_roots(*repos_.get(root_), {root_}), std::runtime_error);
}

TEST_F(WatchOwnership, StopRemovesTheEntryThenStopsItsWatcher) {
  watch();
  auto first = watchers_.back();
  watch_ownership::stop_watch(repos_, root_);
  EXPECT_TRUE(first->stopped());
  EXPECT_FALSE(model::repo_watched(repos_, root_));
  watch_ownership::stop_watch(repos_, root_);  // absent: nothing

  watch();
  watch_ownership::stop_all(repos_);
  EXPECT_TRUE(watchers_.back()->stopped());
  EXPECT_TRUE(repos_.snapshot().empty());
}

TEST_F(WatchOwnership, TreeWatcherOffersTheOperationsTheWorkspaceUses) {
  fs::create_directories(root_ / "src");
  vx_test::RunOptions in_root;
  in_root.cwd = root_.string();
  // Keeps the machine's system-wide Git configuration and the user's own out of the test.
  in_root.env = {{"GIT_CONFIG_NOSYSTEM", "1"}, {"HOME", root_.string()}};
  ASSERT_EQ(vx_test::run_program("/usr/bin/env", {"git", "init", "-q"}, in_root).exit_code, 0);
  auto watcher = watch_ownership::create_git_watcher(root_, handler_, {root_ / ".veltarion/config.json"});
  EXPECT_EQ(watcher->repo_root(), root_);
  EXPECT_EQ(watcher->exact_files(), std::vector<fs::path>{root_ / ".veltarion/config.json"});
  // The result tells whether the set changed: true for the first call, false when the same root is
  // given again.
  EXPECT_TRUE(watcher->set_watches({root_ / "src"}));
  EXPECT_FALSE(watcher->set_watches({root_ / "src"}));
  EXPECT_EQ(watcher->watches(), std::vector<fs::path>{root_ / "src"});
  watcher->stop();
  EXPECT_TRUE(watcher->stopped());
  // After a stop the last set can still be read here, whereas watches() throws; a second stop is
  // harmless.
  EXPECT_EQ(watcher->last_watches(), std::vector<fs::path>{root_ / "src"});
  EXPECT_THROW(watcher->watches(), std::exception);
  watcher->stop();
}

}  // namespace
