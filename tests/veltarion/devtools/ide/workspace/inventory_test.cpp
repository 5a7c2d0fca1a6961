/*
 * Tests how the inventory, a set of paths relative to the repository, is built by a scan and kept
 * current from watch events. events_to_updates sorts the events' files into added, modified and
 * deleted sets, and apply_updates_to_inventory merges those into the old set. The watcher only
 * supplies the roots, and the tests build the events by hand, while files and merge base come from
 * a real repository.
 */
#include "veltarion/devtools/ide/workspace/inventory.hpp"

#include <gtest/gtest.h>

#include "support/log_capture.hpp"
#include "tidemark/mining/git_repo_fixture.hpp"
#include "veltarion/devtools/ide/workspace/fake_watcher.hpp"

namespace {

using namespace veltarion::devtools::ide::workspace;
using inventory::Inventory;
using inventory::InventoryUpdates;
using vx_test::FakeWatcher;
namespace fs = std::filesystem;

TEST(WorkspaceInventoryPaths, SubpathComparesWholeNameElements) {
  EXPECT_TRUE(inventory::subpath("/r/src", "/r/src"));
  EXPECT_TRUE(inventory::subpath("/r/src", "/r/src/a.c"));
  EXPECT_TRUE(inventory::subpath("/r/src/", "/r/src/a.c"));
  EXPECT_FALSE(inventory::subpath("/r/src", "/r/src2/a.c"));
  EXPECT_FALSE(inventory::subpath("/r/src/a.c", "/r/src"));
  EXPECT_EQ(inventory::as_subpath("/r", "/r/src/app/main.py"), "src/app/main.py");
  EXPECT_EQ(inventory::as_subpath("/r", "/other/a.py"), std::nullopt);
  // The updates hold added, modified and deleted paths in that order: c joins, a is only modified
  // and stays, and b goes.
  EXPECT_EQ(inventory::apply_updates_to_inventory({"a", "b"}, InventoryUpdates{{"c"}, {"a"}, {"b"}}),
            (Inventory{"a", "c"}));
}

class WorkspaceInventory : public vx_git_test::GitRepos {
 protected:
  void SetUp() override {
    GitRepos::SetUp();
    repo_ = init("repo");
    for (const char* f : {"src/Same.java", "src/Changed.java", "src/dir/One.java", "src/dir/Two.java", "test/T.java",
                          "other/O.java"}) {
      write(repo_, f, "class X {}\n");
    }
    git(repo_, {"add", "."});
    git(repo_, {"commit", "-q", "-m", "base"});
    head_ = git(repo_, {"rev-parse", "HEAD"}).substr(0, 40);
    // Watch roots and event paths are all built from this resolved form, so they share one prefix
    // even where the temporary directory is reached through a symbolic link.
    root_ = fs::canonical(repo_);
    // The callback can be null because these tests never call deliver.
    watcher_ = std::make_shared<FakeWatcher>(root_, nullptr, std::vector<fs::path>{});
    watcher_->set_watches({root_ / "src", root_ / "test"});
    session_.git_watcher = watcher_;
  }
  InventoryUpdates classify(std::vector<fs::path> files, std::optional<std::string> merge_base = std::nullopt) {
    model::WatchEvent e;
    e.type = "changes";
    e.repo_root = root_;
    e.files = std::move(files);
    // Without a merge base of its own a test gets head_, the commit made in SetUp.
    return inventory::events_to_updates(session_, root_, merge_base ? merge_base : head_, {e});
  }
  fs::path repo_;
  fs::path root_;
  std::string head_;
  std::shared_ptr<FakeWatcher> watcher_;
  model::WatchSession session_;
};

TEST_F(WorkspaceInventory, EventsThatNeverTouchTheInventory) {
  write(repo_, "other/New.java", "class N {}\n");
  write(repo_, "src/notes.md", "x");
  write(repo_, "src/Same.java", "class X {}\n");  // saved, still equal to the merge-base
  EXPECT_EQ(classify({root_ / "other/New.java", tmp_.path() / "outside.java", root_ / "src/notes.md",
                      root_ / "src/Same.java", root_ / "src"}),
            InventoryUpdates{})
      << "outside the roots or the repository, no parser, not differing, a directory";
  EXPECT_EQ(classify({}), InventoryUpdates{}) << "a batch without files";

  // The root is now the whole repository, so the two files below are refused because of their
  // folders and not for lying outside the roots.
  watcher_->set_watches({root_});
  write(repo_, ".veltarion/Config.java", "class C {}\n");
  write(repo_, ".git/hooks/H.java", "class H {}\n");
  EXPECT_EQ(classify({root_ / ".veltarion/Config.java", root_ / ".git/hooks/H.java"}), InventoryUpdates{})
      << "the configuration folder and git's own folder";
}

TEST_F(WorkspaceInventory, NewDifferingFilesJoinAndKnownOnesAreModified) {
  session_.inventory = {"src/Changed.java"};
  write(repo_, "src/Changed.java", "class X { int a; }\n");
  write(repo_, "src/Same.java", "class X {}\n");
  write(repo_, "src/New.java", "class N {}\n");
  // New.java is in the batch twice but reported once. Same.java was saved with its committed
  // bytes, so it does not join.
  auto updates = classify({root_ / "src/Changed.java", root_ / "src/Same.java", root_ / "src/New.java",
                           root_ / "src/New.java"});
  EXPECT_EQ(updates, (InventoryUpdates{{"src/New.java"}, {"src/Changed.java"}, {}}));
}

TEST_F(WorkspaceInventory, ADeletedDirectoryDeletesEverythingBelowIt) {
  session_.inventory = {"src/dir/One.java", "src/dir/Two.java", "src/Changed.java"};
  fs::remove_all(repo_ / "src/dir");
  fs::remove(repo_ / "src/Changed.java");
  write(repo_, "src/Changed.java", "class X { int b; }\n");  // deleted and re-created before the batch
  // The event names only the folder, so the files below it have to be found in the inventory.
  // Changed.java exists again by now and counts as modified, while never-there matches no known
  // path and adds nothing.
  auto updates = classify({root_ / "src/dir", root_ / "src/Changed.java", root_ / "src/never-there"});
  EXPECT_EQ(updates, (InventoryUpdates{{}, {"src/Changed.java"}, {"src/dir/One.java", "src/dir/Two.java"}}));
}

TEST_F(WorkspaceInventory, WithoutGitEveryNewFileJoinsWithOneWarning) {
  write(repo_, "src/A.java", "class A {}\n");
  write(repo_, "src/B.java", "class B {}\n");
  vx_test::LogCapture log(spdlog::level::warn);
  // The comparison with this merge base fails, so both files join unchecked. Two files give one
  // warning because the batch is compared as a whole.
  auto updates = classify({root_ / "src/A.java", root_ / "src/B.java"}, std::string(40, '0'));
  EXPECT_EQ(updates.added, (Inventory{"src/A.java", "src/B.java"}));
  EXPECT_EQ(log.lines(), std::vector<std::string>{"warning|Could not check new inventory files against the baseline in " +
                                                  root_.string()});
}

TEST_F(WorkspaceInventory, ScanKeepsEligibleFilesBelowTheWatchRoots) {
  write(repo_, "src/Changed.java", "class X { int a; }\n");
  write(repo_, "test/U.java", "class U {}\n");
  // Differs from the base but lies outside src and test, so the scan must drop it.
  write(repo_, "other/O.java", "class O { int c; }\n");
  write(repo_, "src/.veltarion/V.java", "class V {}\n");
  EXPECT_EQ(inventory::scan_inventory(root_, head_, *watcher_),
            (Inventory{"src/.veltarion/V.java", "src/Changed.java", "test/U.java"}))
      << "the scan, unlike events, keeps a differing file below .veltarion";
  // No roots means that no file lies below one, so the result is empty and not the whole
  // repository.
  watcher_->set_watches({});
  EXPECT_TRUE(inventory::scan_inventory(root_, head_, *watcher_).empty());
}

}  // namespace
