// The workspace on real repositories with the real git-aware watcher, the real ignore checker
// and the real analysis: what the editor hears while files change on disk, and that nothing of
// git outlives a stop.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "support/java_sources.hpp"
#include "tidemark/mining/git_repo_fixture.hpp"
#include "veltarion/devtools/ide/workspace.hpp"
#include "veltarion/devtools/ide/workspace/fake_watcher.hpp"
#include "veltarion/util/processes.hpp"

namespace veltarion::devtools::ide::workspace {
namespace {

namespace fs = std::filesystem;
using Files = std::set<std::string>;

struct Notification {
  std::string method;
  Json params;
};
using Notifications = std::vector<Notification>;

// What the editor is sent, in order; tests wait until what they expect has arrived.
class NotificationLog {
 public:
  Notify notify() {
    return [this](std::string_view method, const Json& params) {
      std::lock_guard lock(mutex_);
      sent_.push_back({std::string(method), params});
      cv_.notify_all();
    };
  }
  Notifications sent() {
    std::lock_guard lock(mutex_);
    return sent_;
  }
  // True once `done` holds for what was sent since `from` (at most a minute).
  bool await(std::size_t from, const std::function<bool(const Notifications&)>& done) {
    std::unique_lock lock(mutex_);
    return cv_.wait_for(lock, std::chrono::seconds(60), [&] {
      return done(Notifications(sent_.begin() + static_cast<std::ptrdiff_t>(from), sent_.end()));
    });
  }
  std::size_t size() {
    std::lock_guard lock(mutex_);
    return sent_.size();
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  Notifications sent_;
};

Files files_of(const Json& payload) {
  Files out;
  for (const auto& f : payload.at("files")) out.insert(f.get<std::string>());
  return out;
}

auto drained(int done) {
  return [done](const Notifications& sent) {
    return std::any_of(sent.begin(), sent.end(), [&](const Notification& n) {
      return n.method == kReviewProgressMethod && n.params.at("count") == 0 && n.params.at("done") == done;
    });
  };
}

auto inventory_is(Files files) {
  return [files = std::move(files)](const Notifications& sent) {
    return std::any_of(sent.begin(), sent.end(), [&](const Notification& n) {
      return n.method == kInventoryChangedMethod && files_of(n.params) == files;
    });
  };
}

// The last score the editor got for each file.
std::map<std::string, double> scores(const Notifications& sent) {
  std::map<std::string, double> out;
  for (const auto& n : sent) {
    if (n.method == kFileReviewMethod && n.params.at("result").is_object()) {
      out[n.params.at("path").get<std::string>()] = n.params.at("result").at("score").get<double>();
    }
  }
  return out;
}

// The git processes among this test's descendants.
std::vector<util::processes::ProcessInfo> git_children() {
  std::vector<util::processes::ProcessInfo> out;
  for (pid_t pid : util::processes::descendants(::getpid())) {
    auto info = util::processes::process_info(pid);
    if (info && !info->arguments.empty() && fs::path(info->command).filename() == "git") out.push_back(*info);
  }
  return out;
}

using vx_test::java_class;

// main holds the fork point; feature has one commit since, and the working tree a staged, a
// modified, an untracked, an ignored and an unchanged file, plus a file of no supported type.
class WorkspaceRepository : public vx_git_test::GitRepos {
 protected:
  void SetUp() override {
    GitRepos::SetUp();
    fs::path repo = init("repo", {"-b", "main"});
    write(repo, ".gitignore", "generated/\n");
    write(repo, "Unchanged.java", java_class("Unchanged", 1));
    write(repo, "Modified.java", java_class("Modified", 1));
    commit_all(repo, "base");
    git(repo, {"checkout", "-q", "-b", "feature"});
    write(repo, "Committed.java", java_class("Committed", 12));
    commit_all(repo, "feature");
    write(repo, "Staged.java", java_class("Staged", 3));
    git(repo, {"add", "Staged.java"});
    write(repo, "Modified.java", java_class("Modified", 14));
    write(repo, "Untracked.java", java_class("Untracked", 2));
    write(repo, "generated/Ignored.java", java_class("Ignored", 2));
    write(repo, "notes.txt", "not code\n");
    root_ = fs::canonical(repo);
  }
  void TearDown() override {
    if (runtime_) stop(*runtime_);
    GitRepos::TearDown();
  }
  void edit(const std::string& rel, const std::string& text) { write(root_, rel, text); }
  // Services whose watcher is a fake the test delivers batches to (`watcher_`: the last made).
  Services with_fake_watcher() {
    Services services;
    services.watch.create_watcher = [this](const fs::path& root, model::WatchCallback cb,
                                           std::vector<fs::path> exact) {
      watcher_ = std::make_shared<vx_test::FakeWatcher>(root, std::move(cb), std::move(exact));
      return watcher_;
    };
    return services;
  }

  std::shared_ptr<vx_test::FakeWatcher> watcher_;
  fs::path root_;
  NotificationLog editor_;
  RuntimePtr runtime_;
};

const Files kInventory = {"Committed.java", "Modified.java", "Staged.java", "Untracked.java"};

TEST_F(WorkspaceRepository, TheEditorFollowsTheWorkingTreeThroughTheRealWatcher) {
  runtime_ = start(editor_.notify(), 2);
  auto state = watch_files(runtime_, root_, std::nullopt);
  EXPECT_EQ(state.watch_session->inventory, kInventory);
  ASSERT_TRUE(editor_.await(0, drained(4)));

  auto sent = editor_.sent();
  ASSERT_EQ(sent[0].method, kInventoryChangedMethod);
  EXPECT_EQ(sent[0].params.at("files"), (Json{"Committed.java", "Modified.java", "Staged.java", "Untracked.java"}));
  std::map<std::string, int> reviewed;
  for (const auto& n : sent) {
    if (n.method == kFileReviewMethod) ++reviewed[n.params.at("path").get<std::string>()];
    if (n.method == kDeltaReviewMethod) {
      EXPECT_EQ(reviewed[n.params.at("path").get<std::string>()], 1) << "the file review comes first";
    }
  }
  EXPECT_EQ(reviewed.size(), kInventory.size());
  Notification last;
  for (const auto& n : sent) {
    if (n.method == kReviewProgressMethod) last = n;
  }
  EXPECT_EQ(last.params, (Json{{"count", 0}, {"done", 4}, {"files", Json::array()}}));

  // A new ignore rule: the watcher asks for a rescan and the file leaves the inventory.
  std::size_t mark = editor_.size();
  edit(".gitignore", "generated/\nUntracked.java\n");
  ASSERT_TRUE(editor_.await(mark, inventory_is({"Committed.java", "Modified.java", "Staged.java"})));

  // A new file joins and is reviewed; an ignored one stays out.
  mark = editor_.size();
  edit("generated/Later.java", java_class("Later", 1));
  edit("New.java", java_class("New", 1));
  ASSERT_TRUE(editor_.await(mark, inventory_is({"Committed.java", "Modified.java", "New.java", "Staged.java"})));
  ASSERT_TRUE(editor_.await(mark, [](const Notifications& sent) { return scores(sent).count("New.java") > 0; }));
  EXPECT_EQ(watch_inventory(*runtime_, root_).at("files"),
            (Json{"Committed.java", "Modified.java", "New.java", "Staged.java"}));
}

TEST_F(WorkspaceRepository, ARulesFileChangeReReviewsEveryInventoryFileWithTheNewScore) {
  runtime_ = start(editor_.notify(), 2, with_fake_watcher());
  watch_files(runtime_, root_, std::nullopt);
  ASSERT_TRUE(editor_.await(0, drained(4)));
  auto before = scores(editor_.sent());
  ASSERT_EQ(before.size(), kInventory.size());
  ASSERT_LT(before.at("Modified.java"), 10.0);
  ASSERT_LT(before.at("Committed.java"), 10.0);

  std::size_t mark = editor_.size();
  edit(".veltarion/brivance-rules.json",
       R"({"rule_sets": [{"matching_content_path": "**/*", "rules": [{"name": "Complex Method", "weight": 0.0}, )"
       R"({"name": "Bumpy Road Ahead", "weight": 0.0}, {"name": "Deep, Nested Complexity", "weight": 0.0}]}]})");
  model::WatchEvent change;
  change.type = "changes";
  change.repo_root = root_;
  change.files = {root_ / ".veltarion/brivance-rules.json"};
  watcher_->deliver({change});
  ASSERT_TRUE(editor_.await(mark, drained(4)));
  auto sent = editor_.sent();
  auto after = scores(Notifications(sent.begin() + static_cast<std::ptrdiff_t>(mark), sent.end()));
  ASSERT_EQ(after.size(), kInventory.size()) << "every inventory file is reviewed again";
  EXPECT_GT(after.at("Modified.java"), before.at("Modified.java"));
  EXPECT_GT(after.at("Committed.java"), before.at("Committed.java"));
  for (const auto& [file, score] : after) EXPECT_GE(score, before.at(file)) << file;
}

// A baseline that names a branch or HEAD is the commit it names when the batch comes (watched
// with it, the commit the watch refreshed to): once the buffer's text is committed there, the
// delta has nothing to tell. The text of the revision named the merge base's texts kept before,
// and the delta went on reporting as introduced what the branch held by then.
TEST_F(WorkspaceRepository, ABaselineNamingABranchIsTheCommitItNamesWhenTheBatchComes) {
  runtime_ = start(editor_.notify(), 2, with_fake_watcher());
  const fs::path repo = fs::canonical(init("on-main", {"-b", "main"}));
  const std::string plain = java_class("Edited", 1), complex = java_class("Edited", 14);
  int next_id = 0;
  // The delta of a buffer holding `complex`, compared with `revision`.
  const auto delta = [&](const std::string& revision) {
    const Json id = ++next_id;
    const std::size_t mark = editor_.size();
    review_files(*runtime_, BatchRequest{repo, {FileEntry{"Edited.java", id, std::optional<std::string>(complex)}},
                                         revision, std::nullopt, std::nullopt});
    std::optional<Json> result;
    EXPECT_TRUE(editor_.await(mark, [&](const Notifications& sent) {
      for (const auto& n : sent) {
        if (n.method == kDeltaReviewMethod && n.params.value("id", Json()) == id) result = n.params.at("result");
      }
      return result.has_value();
    })) << revision;
    return result.value_or(Json("no delta"));
  };
  const auto commit = [&](const std::string& text) {
    write(repo, "Edited.java", text);
    commit_all(repo);
    if (!watcher_ || watcher_->stopped()) return;
    model::WatchEvent moved;
    moved.type = "metadata-changed";
    moved.repo_root = repo;
    watcher_->deliver({moved});
  };
  struct Case {
    const char* revision;
    bool watched;
    std::optional<std::string> watch_baseline;
  } cases[] = {{"main", false, std::nullopt},
               {"HEAD", false, std::nullopt},
               {"refs/heads/main", false, std::nullopt},
               {"main", true, std::nullopt},
               {"HEAD", true, std::string("HEAD")}};
  for (const auto& c : cases) {
    const std::string what = std::string(c.revision) + (c.watched ? " watched" : "");
    commit(plain);
    if (c.watched) watch_files(runtime_, repo, c.watch_baseline);
    const Json before = delta(c.revision);
    ASSERT_TRUE(before.is_object()) << what;
    EXPECT_EQ(before.at("function-level-findings").at(0).at("change-details").at(0).at("change-type"), "introduced")
        << what;
    commit(complex);
    EXPECT_EQ(delta(c.revision), Json()) << what << ": the baseline holds the buffer's text now";
    if (c.watched) stop_watch(runtime_, repo);
  }
}

TEST_F(WorkspaceRepository, StopLeavesNoGitProcessBehindEvenWithReviewsInFlight) {
  runtime_ = start(editor_.notify(), 2);
  watch_files(runtime_, root_, std::nullopt);
  watch_files(runtime_, root_, std::nullopt);  // a second batch keeps the workers busy
  ASSERT_FALSE(git_children().empty()) << "the watcher's ignore checker runs";
  stop(*runtime_);
  runtime_.reset();
  for (const auto& p : git_children()) {
    EXPECT_EQ(std::find(p.arguments.begin(), p.arguments.end(), "check-ignore"), p.arguments.end())
        << "the long-running checker is gone once stop returns: " << p.command_line;
  }
  // A short git run that a worker was waiting for ends by itself.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!git_children().empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(git_children().empty());
}

}  // namespace
}  // namespace veltarion::devtools::ide::workspace
