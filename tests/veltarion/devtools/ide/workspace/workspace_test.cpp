/*
 * Drives the workspace through its public calls on small real git repositories, while a fake
 * stands in for the file watcher and the tests hand it batches of events. The fixture's services
 * wrap watcher creation, the building of settings and the clock, and the notification callback
 * writes into a mutex-guarded log. With zero workers the queued tasks stay pending, so a test
 * reads the queue; with one or more it waits for a progress report of count zero and then reads
 * the log. A derived fixture starts out watched, with queue and log emptied, so what its tests
 * find there comes from their own events. Teardown stops the runtime before the worker pool, and
 * the repositories go last.
 */
#include "veltarion/devtools/ide/workspace.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>

#include <signal.h>

#include <gtest/gtest.h>

#include "veltarion/devtools/ide/workspace/fake_watcher.hpp"
#include "support/java_sources.hpp"
#include "support/log_capture.hpp"
#include "tidemark/mining/git_repo_fixture.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/ide/workspace/analysis_workers.hpp"
#include "veltarion/devtools/ide/workspace/meta_data.hpp"
#include "veltarion/util/workers.hpp"

namespace {

using namespace veltarion::devtools::ide::workspace;
using model::RepositoryState;
using model::Task;
using model::WatchEvent;
namespace fs = std::filesystem;
using vx_test::FakeWatcher;

// Sent as the text of an editor buffer; its blob hash in a result shows that the buffer was
// reviewed and not the file on disk.
const std::string kJava = "class A {\n  int f(int x) {\n    if (x > 0) { return 1; }\n    return 0;\n  }\n}\n";
using vx_test::java_class;

// Owns copies of both values, because the callback receives a view and a reference that need not
// outlive the call.
struct Sent {
  std::string method;
  Json params;
};

// Collects notifications; tests wait for the ones they expect.
class Editor {
 public:
  // The returned callback keeps a pointer to this object and is called from worker threads as well
  // as from the test's own thread, so the Editor must outlive the runtime that holds it.
  Notify notify() {
    return [this](std::string_view method, const Json& params) {
      std::lock_guard lock(mutex_);
      sent_.push_back(Sent{std::string(method), params});
      cv_.notify_all();
    };
  }
  // Returns a copy, so a test can walk it without the lock while workers go on appending.
  std::vector<Sent> sent() {
    std::lock_guard lock(mutex_);
    return sent_;
  }
  // Filters a snapshot and keeps the order of sending. The lock is taken inside sent(), and the
  // mutex is not recursive, so this must not be called with mutex_ held.
  std::vector<Sent> of(const std::string& method) {
    std::vector<Sent> out;
    for (auto& s : sent()) {
      if (s.method == method) out.push_back(s);
    }
    return out;
  }
  // Needed between two waits: wait_drained looks through the whole log, and a drain report left
  // from earlier work would end the next wait at once.
  void clear() {
    std::lock_guard lock(mutex_);
    sent_.clear();
  }
  // Waits for a drain report of the review progress.
  void wait_drained() {
    std::unique_lock lock(mutex_);
    // The condition is checked before the first sleep, so a report that has already arrived is not
    // missed. Its place in the log does not matter, just that its count is 0.
    bool ok = cv_.wait_for(lock, std::chrono::seconds(60), [&] {
      return std::any_of(sent_.begin(), sent_.end(), [](const Sent& s) {
        return s.method == kReviewProgressMethod && s.params["count"] == 0;
      });
    });
    // A failed ASSERT in a helper leaves this function alone; the calling test continues and may
    // fail again on its own checks.
    ASSERT_TRUE(ok) << "no drained batch";
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<Sent> sent_;
};

// A set loses order and duplicates, so tests that care about the order of the list compare the
// JSON array instead.
std::set<std::string> files_of(const Json& inventory_payload) {
  std::set<std::string> out;
  for (const auto& f : inventory_payload["files"]) out.insert(f.get<std::string>());
  return out;
}

// The repository covers the ways a file can differ from main (committed, staged, modified,
// untracked) together with files that must stay out: an unchanged one, an ignored one and one of
// no supported type.
class Workspace : public vx_git_test::GitRepos {
 protected:
  void SetUp() override {
    GitRepos::SetUp();
    // The branch is named here, so the tests do not depend on the default branch configured for
    // git on the machine.
    repo_ = init("repo", {"-b", "main"});
    write(repo_, ".gitignore", "ignored/\n");
    write(repo_, "Base.java", java_class("Base", 1));
    write(repo_, "Unchanged.java", java_class("Unchanged", 1));
    git(repo_, {"add", "."});
    git(repo_, {"commit", "-q", "-m", "base"});
    // main stays at the commit just made, which is therefore the merge base of everything that
    // follows on feature.
    git(repo_, {"checkout", "-q", "-b", "feature"});
    write(repo_, "Feature.java", java_class("Feature", 2));
    git(repo_, {"add", "Feature.java"});
    git(repo_, {"commit", "-q", "-m", "feature"});
    write(repo_, "Staged.java", java_class("Staged", 3));
    git(repo_, {"add", "Staged.java"});
    // Modified on disk but never committed: HEAD and main both still hold the version made with 1.
    // Made with 15 the method has a complexity of 16 against a threshold of 9, which gives the
    // delta tests something to report.
    write(repo_, "Base.java", java_class("Base", 15));
    write(repo_, "Untracked.java", java_class("Untracked", 2));
    write(repo_, "ignored/Ignored.java", java_class("Ignored", 2));
    write(repo_, "README.md", "# notes\n");
    // The workspace reports repositories under their canonical root, so expectations must use that
    // spelling, which can differ from repo_ when the temporary directory is reached through a
    // symbolic link.
    root_ = fs::canonical(repo_);
  }
  // Runtime threads may be waiting for a worker process, so the runtime stops first, then the
  // pool. Some tests have stopped the runtime already and keep the pointer; stop then runs a
  // second time here.
  void TearDown() override {
    if (runtime_) stop(*runtime_);
    if (pool_) pool_->stop();
    GitRepos::TearDown();
  }

  // Two entries of Base.java, the disk's queued before the buffer's: the disk review ends only once
  // the buffer's review has gone out, and then fails if `disk_fails` says so.
  void review_disk_after_buffer(const char* disk_fails) {
    using namespace std::chrono_literals;
    // Must be the same text that SetUp wrote to Base.java, because the stub below tells the two
    // reviews apart by their content alone.
    const std::string disk = java_class("Base", 15);
    Services s = services();
    s.analysis.review_content = [this, disk, disk_fails](const model::ReviewContextPtr& context, const fs::path& root,
                                                         const std::string& rel_path, const std::string& content) {
      if (content == disk) {
        // Waits at most 1000 times 10 ms, about ten seconds. If the buffer's review never goes out
        // the loop simply ends, and the test fails on its expectations and does not hang.
        for (int i = 0; i < 1000 && editor_.of(kFileReviewMethod).empty(); ++i) std::this_thread::sleep_for(10ms);
        if (disk_fails) throw std::runtime_error(disk_fails);
      }
      return review::review_content_with(review::main_server_cache(), *context, root, rel_path, content,
                                         review::default_analysis());
    };
    // Two workers are needed: the disk review holds one of them while the other handles the
    // buffer. With a single worker, a disk review taken first would sit out the whole wait.
    runtime_ = start(editor_.notify(), 2, std::move(s));
    // Separate batches give the disk entry the earlier place in the queue. It cannot finish before
    // the buffer's review is out, so the progress cannot drain between the two calls.
    review_files(*runtime_, BatchRequest{root_, {FileEntry{"Base.java", Json("disk"), std::nullopt}}, std::nullopt,
                                         std::nullopt});
    review_files(*runtime_,
                 BatchRequest{root_, {FileEntry{"Base.java", Json("buffer"), std::optional<std::string>(kJava)}},
                              std::nullopt, std::nullopt});
    editor_.wait_drained();
  }

  // Starts from the default services and replaces just what the tests must control, so git, the
  // ignore rules and the analysis stay real.
  Services services() {
    Services s;
    s.watch.create_watcher = [this](const fs::path& root, model::WatchCallback cb, std::vector<fs::path> exact) {
      auto w = std::make_shared<FakeWatcher>(root, std::move(cb), std::move(exact));
      std::lock_guard lock(watchers_mutex_);
      // The fixture keeps a share of each fake it made, so a test can still deliver events through
      // a watcher that was stopped or replaced.
      watchers_.push_back(w);
      return w;
    };
    // The default is copied out first, because the wrapper takes its place in the same field and
    // calls it.
    auto real = s.watch.analysis_settings;
    s.watch.analysis_settings = [this, real](const fs::path& root, const std::optional<std::string>& baseline) {
      settings_built_++;
      return real(root, baseline);
    };
    // Time stands still unless a test adds to now_, which makes the recovery window exact and free
    // of real delays.
    s.watch.now_ms = [this] { return now_.load(); };
    return s;
  }
  // Keeps the runtime in runtime_ as well as returning it, so that TearDown stops it even when a
  // test ends early.
  RuntimePtr start_runtime(int workers) {
    runtime_ = start(editor_.notify(), workers, services());
    return runtime_;
  }
  // Reviews in worker processes of the test worker program (a file named Slow.java makes its
  // worker wait, Huge.java makes it allocate 2 GiB first).
  RuntimePtr start_pooled_runtime(int workers, veltarion::util::workers::PoolOptions pool_options) {
    // Replaces whatever executable the options named. `workers` counts the runtime's threads and
    // pool_options.size the processes; the tests pass the same number for both.
    pool_options.executable = VX_TEST_WORKER_BINARY;
    pool_ = std::make_shared<veltarion::util::workers::WorkerPool>(pool_options);
    Services s = services();
    // Just the analysis moves into processes; the fake watcher, the counted settings and the test
    // clock from services() stay in place.
    s.analysis = analysis_workers::pooled_analysis(pool_);
    runtime_ = start(editor_.notify(), workers, std::move(s));
    return runtime_;
  }
  // Held by the fixture too, so tests can look at its processes and stop it after the runtime has
  // stopped.
  veltarion::util::workers::WorkerPoolPtr pool_;
  // The newest fake, which after a recovery is the replacement. A watcher must have been created
  // before, since back() on an empty vector is undefined.
  std::shared_ptr<FakeWatcher> watcher() {
    std::lock_guard lock(watchers_mutex_);
    return watchers_.back();
  }
  // A copy of the stored state, so a value taken before a batch can be compared with the one after
  // it. The lookup is dereferenced unchecked, so the repository must be watched at the time.
  RepositoryState state() { return *runtime_->context->repos->get(root_); }
  // The tests pass absolute paths under root_, not paths relative to the repository.
  WatchEvent changes(std::vector<fs::path> files) {
    WatchEvent e;
    e.type = "changes";
    e.repo_root = root_;
    e.files = std::move(files);
    return e;
  }
  // The reason matters: "ignore-rules-changed" leads to a rebuilt inventory, while
  // "watcher-lifecycle-error" from a stopped watcher leads to a replacement of the watcher.
  WatchEvent rescan(std::string reason) {
    WatchEvent e;
    e.type = "rescan";
    e.repo_root = root_;
    e.reasons = {std::move(reason)};
    return e;
  }

  fs::path repo_;
  fs::path root_;
  // Declared before runtime_ and so destroyed after it, because the runtime holds a callback into
  // this object.
  Editor editor_;
  RuntimePtr runtime_;
  std::mutex watchers_mutex_;
  std::vector<std::shared_ptr<FakeWatcher>> watchers_;
  // Counts calls of the settings service, whether or not the real function then succeeds.
  std::atomic<int> settings_built_{0};
  // Milliseconds; adding 10'000 moves the workspace ten seconds ahead.
  std::atomic<std::int64_t> now_{1'000'000'000};
};

// What a scan against main must find. Unchanged.java equals its merge-base text,
// ignored/Ignored.java is excluded by .gitignore, and README.md and .gitignore are of no supported
// type.
const std::set<std::string> kDiffering = {"Base.java", "Feature.java", "Staged.java", "Untracked.java"};

// ---- explicit batches -------------------------------------------------------------------------

TEST_F(Workspace, BatchBecomesOnePreloadAndOneReviewPerSupportedFile) {
  start_runtime(0);
  BatchRequest request{root_, {}, std::nullopt, std::nullopt};
  request.files.push_back(FileEntry{"src/a.java", Json("a-id"), std::optional<std::string>("class A {}")});
  // Neither src/a.java nor src/b.java exists on disk; both are queued all the same, as a missing
  // file matters only once its review runs.
  request.files.push_back(FileEntry{"src/b.java", std::nullopt, std::nullopt});
  request.files.push_back(FileEntry{"notes.txt", std::nullopt, std::nullopt});
  review_files(*runtime_, request);

  auto pending = runtime_->work_queue->pending();
  // Sorted with the queue's own comparison, so the indices below stand for the order of work: the
  // preload first, then the reviews by priority.
  std::sort(pending.begin(), pending.end(), work_queue::task_before);
  ASSERT_EQ(pending.size(), 3u);
  EXPECT_EQ(pending[0].type, model::kPreloadMergebaseContent);
  EXPECT_EQ(pending[0].rel_paths, (std::vector<std::string>{"src/a.java", "src/b.java"}));
  EXPECT_EQ(pending[1].rel_path, "src/a.java");
  // A lower number goes first. A file sent with its text gets 1 and one to be read from disk gets
  // 3, so what the user is editing is answered sooner.
  EXPECT_EQ(pending[1].priority, 1);
  EXPECT_EQ(pending[1].id, Json("a-id"));
  EXPECT_EQ(pending[2].rel_path, "src/b.java");
  EXPECT_EQ(pending[2].priority, 3);
  for (const Task& t : pending) {
    EXPECT_TRUE(t.analysis_settings) << "an unwatched repository's settings are fixed at queue time";
    EXPECT_FALSE(t.generation) << "explicit work carries no generation";
  }
}

// Of 1,210 bytes, the files of at least a sixteenth go first, largest first; the others keep
// the request's order.
TEST_F(Workspace, ABatchQueuesItsLargestFilesFirstAndKeepsEachPathsOrder) {
  start_runtime(0);
  // 10 + 900 + 50 + 50 bytes here and the 200 of the first Edited.java entry make the 1,210. A
  // sixteenth is about 75.6, so Large.java (900) and Edited.java (200) move to the front, and the
  // 50-byte files do not.
  write(repo_, "Small.java", std::string(10, ' '));
  write(repo_, "Large.java", std::string(900, ' '));
  write(repo_, "SameA.java", std::string(50, ' '));
  write(repo_, "SameB.java", std::string(50, ' '));
  BatchRequest request{root_, {}, std::nullopt, std::nullopt};
  const auto disk = [](const char* path) { return FileEntry{path, Json(path), std::nullopt}; };
  const auto buffer = [](const char* path, const char* id, std::size_t bytes) {
    return FileEntry{path, Json(id), std::optional<std::string>(std::string(bytes, ' '))};
  };
  // SameB.java is asked for before SameA.java, so a sort by name would show. Missing.java has no
  // file and NullBuffer.java a null text; neither adds to the total, and both keep their places
  // among the small ones.
  request.files = {disk("Small.java"),
                   disk("SameB.java"),
                   // A path's first entry gives its place: its second, larger text goes after it.
                   buffer("Edited.java", "edited-1", 200),
                   disk("Missing.java"),
                   disk("Large.java"),
                   buffer("Edited.java", "edited-2", 5000),
                   disk("SameA.java"),
                   FileEntry{"NullBuffer.java", Json("null"), std::optional<std::optional<std::string>>(std::nullopt)}};
  review_files(*runtime_, request);

  std::vector<Task> pending = runtime_->work_queue->pending();
  const auto preload = std::find_if(pending.begin(), pending.end(),
                                    [](const Task& t) { return t.type == model::kPreloadMergebaseContent; });
  ASSERT_NE(preload, pending.end());
  // The list has one element per entry, not per path, which is why Edited.java appears twice in a
  // row.
  EXPECT_EQ(preload->rel_paths, (std::vector<std::string>{"Large.java", "Edited.java", "Edited.java", "Small.java",
                                                          "SameB.java", "Missing.java", "SameA.java", "NullBuffer.java"}))
      << "the merge base is read in the reviews' order";
  std::erase_if(pending, [](const Task& t) { return !work_queue::file_review(t); });
  // By enqueue order alone: the editor's texts go ahead of the disk files by their priority.
  std::sort(pending.begin(), pending.end(),
            [](const Task& a, const Task& b) { return a.enqueue_sequence < b.enqueue_sequence; });
  std::vector<Json> ids;
  for (const Task& t : pending) ids.push_back(t.id.value_or(Json()));
  EXPECT_EQ(ids, (std::vector<Json>{"Large.java", "edited-1", "edited-2", "Small.java", "SameB.java", "Missing.java",
                                    "SameA.java", "null"}));
}

TEST_F(Workspace, BatchesThatQueueNothing) {
  start_runtime(0);
  review_files(*runtime_, BatchRequest{root_, {}, std::nullopt, std::nullopt});
  EXPECT_EQ(settings_built_, 0) << "an empty batch builds no settings";
  review_files(*runtime_, BatchRequest{root_, {FileEntry{"notes.txt", std::nullopt, std::nullopt}}, std::nullopt,
                                       std::nullopt});
  EXPECT_EQ(settings_built_, 1) << "settings come before the file filter";
  EXPECT_TRUE(runtime_->work_queue->pending().empty());
  runtime_->work_queue->stop();
  // A.java is of a supported type and would be queued otherwise, so the empty queue is the effect
  // of the stop: a batch that comes later is dropped without an exception.
  review_files(*runtime_, BatchRequest{root_, {FileEntry{"A.java", std::nullopt, std::nullopt}}, std::nullopt,
                                       std::nullopt});
  EXPECT_TRUE(runtime_->work_queue->pending().empty());
}

// A batch whose repository settings cannot be built (a root that names a file or no path at all,
// git that cannot run) has each entry of a supported type answered with reviewFailed and why,
// and its progress drains: the editor waits for every id it sent. The failure reached the
// caller instead, and nothing was answered.
TEST_F(Workspace, EachEntryOfABatchWhoseSettingsCannotBeBuiltIsAnsweredWithWhy) {
  struct Case {
    const char* name;
    // Json and not a path, because one case sends a number where a path belongs.
    Json root;
    bool git_fails;
    // A part of the message is enough to match, since the rest may name paths that differ from run
    // to run.
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"a root that names a file", (root_ / "Base.java").string(), false, "Not a directory"},
      {"no git to run", root_.string(), true, "Cannot run program \"git\": No such file or directory"},
      {"an empty root", "", false, "the repository root is no path"},
      {"a root that is no text", 7, false, "the repository root is no path"},
  };
  for (const auto& c : cases) {
    Services s = services();
    if (c.git_fails) {
      s.watch.analysis_settings = [](const fs::path&, const std::optional<std::string>&) -> model::AnalysisSettings {
        // std::system_error appends the text of the error code to the given words, which yields
        // the "Cannot run program "git": No such file or directory" that the case expects.
        throw std::system_error(ENOENT, std::generic_category(), "Cannot run program \"git\"");
      };
    }
    // One Editor serves all the cases, so the answers and the drain report of the case before must
    // go first.
    editor_.clear();
    runtime_ = start(editor_.notify(), 2, std::move(s));
    const std::string content = java_class("Edited", 2);
    // Goes through the message handler, because a root that is a number can exist only in a raw
    // message. The call must return normally although the settings fail; the failure is told
    // through the notifications alone.
    on_review_files(*runtime_, Json{{"repo-root", c.root},
                                    {"files",
                                     {{{"rel-path", "Base.java"}, {"id", 1}, {"content", content}},
                                      {{"rel-path", "Base.java"}, {"id", 2}},
                                      {{"rel-path", "notes.txt"}, {"id", 3}}}}});
    editor_.wait_drained();
    std::vector<Json> ids;
    for (const Sent& sent : editor_.sent()) {
      // Progress reports carry no id and are sent besides the one outcome of each entry.
      if (sent.method == kReviewProgressMethod) continue;
      EXPECT_EQ(sent.method, kReviewFailedMethod) << c.name;
      EXPECT_NE(sent.params.value("message", "").find(c.reason), std::string::npos) << c.name << ": " << sent.params;
      ids.push_back(sent.params["id"]);
    }
    // Two workers may answer in either order, so the ids are compared sorted.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<Json>{1, 2})) << c.name << ": one outcome each, none for the unsupported file";
    // The next round assigns a new runtime to runtime_, so this one has to be stopped before its
    // pointer is lost.
    stop(*runtime_);
  }
}

TEST_F(Workspace, BaselineRevisionThatGitWouldMisreadIsRefusedBeforeAnythingChanges) {
  start_runtime(0);
  watch_files(runtime_, root_, std::nullopt);
  auto before = state();
  editor_.clear();
  // Two values that begin with a dash, which git would take for options, one with a line break and
  // one with a NUL. The last gives its length of 5, because a string built from the literal alone
  // would end after "ma".
  for (std::string bad : {std::string("--output=/tmp/x"), std::string("-p"), std::string("main\nHEAD"), std::string("ma\0in", 5)}) {
    // A refused revision reaches the caller as an exception, and the editor hears nothing of it,
    // as the last check confirms.
    EXPECT_THROW(review_files(*runtime_, BatchRequest{root_, {FileEntry{"Base.java", std::nullopt, std::nullopt}},
                                                      bad, std::nullopt}),
                 std::exception)
        << bad;
    EXPECT_THROW(watch_files(runtime_, root_, bad), std::exception) << bad;
  }
  EXPECT_EQ(state(), before) << "the watch is untouched";
  EXPECT_FALSE(watcher()->stopped());
  EXPECT_TRUE(editor_.sent().empty());
}

TEST_F(Workspace, ExplicitReviewOfAnUnwatchedRepositoryNotifiesReviewThenDelta) {
  // With one worker the notifications follow the order of the tasks. Staged.java is asked for
  // second but comes with its text, so it is reviewed ahead of Base.java.
  start_runtime(1);
  BatchRequest request{root_, {}, std::nullopt, std::nullopt};
  request.files.push_back(FileEntry{"Base.java", Json(7), std::nullopt});
  request.files.push_back(FileEntry{"Staged.java", std::nullopt, std::optional<std::string>(kJava)});
  review_files(*runtime_, request);
  editor_.wait_drained();

  std::vector<std::pair<std::string, std::string>> order;
  for (const Sent& s : editor_.sent()) {
    if (s.method != kReviewProgressMethod) order.emplace_back(s.method, s.params["path"].get<std::string>());
  }
  EXPECT_EQ(order, (std::vector<std::pair<std::string, std::string>>{{kFileReviewMethod, "Staged.java"},
                                                                    {kDeltaReviewMethod, "Staged.java"},
                                                                    {kFileReviewMethod, "Base.java"},
                                                                    {kDeltaReviewMethod, "Base.java"}}));
  auto reviews = editor_.of(kFileReviewMethod);
  EXPECT_FALSE(reviews[0].params.contains("id")) << "no id given, no id sent";
  EXPECT_EQ(reviews[1].params["id"], 7);
  EXPECT_EQ(reviews[1].params["repo-root"], root_.string());
  EXPECT_EQ(reviews[0].params["result"]["git-blob-sha"], files::git_blob_sha(kJava));
  auto deltas = editor_.of(kDeltaReviewMethod);
  const Json& new_file = deltas[0].params["result"];
  // Either form will do: a delta with nothing to tell is null as a whole, and one that has
  // findings has no old text to hash.
  EXPECT_TRUE(new_file.is_null() || new_file["old-git-blob-sha"].is_null()) << "Staged.java is new since the merge-base";
  ASSERT_TRUE(deltas[1].params["result"].is_object()) << "Base.java grew complex";
  EXPECT_EQ(deltas[1].params["result"]["old-git-blob-sha"], files::git_blob_sha(java_class("Base", 1)));
  EXPECT_EQ(deltas[1].params["result"]["new-git-blob-sha"], files::git_blob_sha(java_class("Base", 15)));
  // `done` counts the two file reviews; the preload task that was queued with them is not
  // included.
  EXPECT_EQ(editor_.of(kReviewProgressMethod).back().params, (Json{{"count", 0}, {"done", 2}, {"files", Json::array()}}));
}

// The delta notification of a file whose bytes are its merge base's is null, whatever its
// review finds (here two namesakes of different complexity, both over the thresholds); that of
// an edited file is its delta in full.
TEST_F(Workspace, TheDeltaOfAFileAsItsMergeBaseHasItIsNullAndThatOfAnEditedFileIsItsFindings) {
  std::string overloads = "class Overloads {\n  int f(int x) {\n";
  // 14 conditions plus one for the method itself make a complexity of 15, over the threshold of 9.
  for (int i = 0; i < 14; ++i) overloads += "    if (x > " + std::to_string(i) + ") { x++; }\n";
  overloads += "    return x;\n  }\n  int f(String s, int a, int b, int c, int d, int e) {\n";
  // Three blocks of three nested conditions make 9, and with the method itself 10, which is just
  // over the threshold too. The two methods share the name f but not their complexity.
  for (int i = 0; i < 3; ++i) overloads += "    if (a > " + std::to_string(i) + ") { if (b > 0) { if (c > 0) { a++; } } }\n";
  overloads += "    return a;\n  }\n}\n";
  write(repo_, "Overloads.java", overloads);
  git(repo_, {"add", "Overloads.java"});
  // A commit takes the whole index, so the Staged.java left there by SetUp goes in as well; the
  // batch below does not ask for it.
  git(repo_, {"commit", "-q", "-m", "overloads"});
  start_runtime(1);
  // Compared with HEAD and not with main: Overloads.java and Feature.java are then the same on
  // both sides, while Base.java is committed as made with 1 and lies on disk as made with 15.
  BatchRequest request{root_, {}, std::string("HEAD"), std::nullopt};
  for (const char* path : {"Overloads.java", "Feature.java", "Base.java"})
    request.files.push_back(FileEntry{path, std::nullopt, std::nullopt});
  review_files(*runtime_, request);
  editor_.wait_drained();

  std::map<std::string, Json> deltas, reviews;
  for (const Sent& s : editor_.of(kDeltaReviewMethod)) deltas[s.params["path"].get<std::string>()] = s.params;
  for (const Sent& s : editor_.of(kFileReviewMethod)) reviews[s.params["path"].get<std::string>()] = s.params;
  ASSERT_EQ(deltas.size(), 3u);
  // Makes sure the null delta below is not explained by a review that found nothing.
  ASSERT_EQ(reviews["Overloads.java"]["result"]["function-level-code-smells"].size(), 2u)
      << "both namesakes have findings";
  for (const char* path : {"Overloads.java", "Feature.java"}) {
    // The whole object is compared, so a stray `id` or any other extra key would fail as well.
    EXPECT_EQ(deltas[path], (Json{{"path", path}, {"repo-root", root_.string()}, {"result", nullptr}})) << path;
  }
  // 15 conditions and the method itself give the 16.
  const Json introduced = {{"change-type", "introduced"},
                           {"category", "Complex Method"},
                           {"description", "f has a cyclomatic complexity of 16, threshold = 9"},
                           {"line", 2}};
  const Json function = {
      {"name", "f"}, {"range", {{"start-line", 2}, {"start-column", 3}, {"end-line", 19}, {"end-column", 4}}}};
  // Doubles are compared exactly here. 9.55 - 10.0 computed in floating point is not quite -0.45,
  // so the score change must arrive rounded.
  EXPECT_EQ(deltas["Base.java"],
            (Json{{"path", "Base.java"},
                  {"repo-root", root_.string()},
                  {"result",
                   {{"old-score", 10.0},
                    {"new-score", 9.55},
                    {"score-change", -0.45},
                    {"file-level-findings", Json::array()},
                    {"function-level-findings",
                     Json::array({{{"function", function}, {"change-details", Json::array({introduced})}}})},
                    {"old-git-blob-sha", files::git_blob_sha(java_class("Base", 1))},
                    {"new-git-blob-sha", files::git_blob_sha(java_class("Base", 15))}}}}));
}

// An editor keeps the last review it gets for a path: when an older entry's review of the path
// finishes after a later entry's has gone out, its review is superseded and not sent, and the
// entry is answered with reviewFailed saying so, after the later one (it had no outcome at all).
TEST_F(Workspace, AnOlderReviewOfAPathThatFinishesLastIsAnsweredAsSuperseded) {
  // The disk review succeeds in this run; nothing but its late finish keeps it from being
  // published.
  review_disk_after_buffer(nullptr);

  for (const char* method : {kFileReviewMethod, kDeltaReviewMethod}) {
    auto sent = editor_.of(method);
    ASSERT_EQ(sent.size(), 1u) << method << ": the disk review finished last and was superseded";
    EXPECT_EQ(sent[0].params["id"], "buffer") << method;
  }
  EXPECT_EQ(editor_.of(kFileReviewMethod)[0].params["result"]["git-blob-sha"], files::git_blob_sha(kJava));
  const auto failed = editor_.of(kReviewFailedMethod);
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0].params,
            (Json{{"id", "disk"}, {"path", "Base.java"}, {"repo-root", root_.string()}, {"message", kSupersededMessage}}));
  // The disk review is let go as soon as the buffer's file review is out, when the buffer's delta
  // may still be on its way. The answer for the disk entry is nevertheless expected after that
  // delta.
  std::vector<std::string> order;
  for (const Sent& sent : editor_.sent()) {
    if (sent.method != kReviewProgressMethod) order.push_back(sent.method + " " + sent.params["id"].get<std::string>());
  }
  EXPECT_EQ(order, (std::vector<std::string>{std::string(kFileReviewMethod) + " buffer",
                                             std::string(kDeltaReviewMethod) + " buffer",
                                             std::string(kReviewFailedMethod) + " disk"}));
  EXPECT_EQ(runtime_->context->outcomes->tracked(), 0u) << "nothing is kept of paths without queued reviews";
}

TEST_F(Workspace, AnOlderEntryThatFailsAfterALaterOnesReviewIsAnsweredWithItsReason) {
  // The same interleaving, but now the disk review throws once the buffer's has gone out. Its own
  // reason must reach the editor and not the text for superseded reviews.
  review_disk_after_buffer("the disk copy cannot be read");

  ASSERT_EQ(editor_.of(kFileReviewMethod).size(), 1u);
  EXPECT_EQ(editor_.of(kFileReviewMethod)[0].params["id"], "buffer");
  const auto failed = editor_.of(kReviewFailedMethod);
  ASSERT_EQ(failed.size(), 1u) << "one outcome for the disk entry";
  EXPECT_EQ(failed[0].params["id"], "disk");
  EXPECT_NE(failed[0].params["message"].get<std::string>().find("the disk copy cannot be read"), std::string::npos)
      << "a failure publishes no review, so it keeps its reason: " << failed[0].params;
}

// ---- watching ---------------------------------------------------------------------------------

TEST_F(Workspace, WatchScansTheDifferingFilesAndReviewsEach) {
  start_runtime(2);
  RepositoryState watched = watch_files(runtime_, root_, std::nullopt);
  EXPECT_EQ(model::generation(watched), 0);
  EXPECT_EQ(watched.watch_session->inventory, kDiffering);
  EXPECT_EQ(watcher()->watches(), std::vector<fs::path>{root_});
  // The two settings files are named to the watcher one by one and in this order; their changes
  // are what refreshes the settings in the batch tests below.
  EXPECT_EQ(watcher()->exact_files(), (std::vector<fs::path>{root_ / ".veltarion/config.json",
                                                             root_ / ".veltarion/brivance-rules.json"}));
  editor_.wait_drained();

  auto sent = editor_.sent();
  ASSERT_FALSE(sent.empty());
  // Two workers are running, so this holds only if the notice goes out before any review can be
  // published.
  EXPECT_EQ(sent[0].method, kInventoryChangedMethod) << "the inventory is the first thing the editor hears";
  EXPECT_EQ(sent[0].params["files"], (Json{"Base.java", "Feature.java", "Staged.java", "Untracked.java"}));
  for (const std::string& file : kDiffering) {
    // -1 stands for not seen. A missing review fails the first check below, and a missing delta
    // fails the second, since -1 is never greater than the review's position.
    int review_at = -1, delta_at = -1;
    for (int i = 0; i < static_cast<int>(sent.size()); ++i) {
      if (!sent[i].params.contains("path") || sent[i].params["path"] != file) continue;
      if (sent[i].method == kFileReviewMethod) review_at = i;
      if (sent[i].method == kDeltaReviewMethod) delta_at = i;
    }
    EXPECT_GE(review_at, 0) << file;
    EXPECT_GT(delta_at, review_at) << file;
  }
  EXPECT_EQ(editor_.of(kReviewProgressMethod).back().params["done"], 4);
  EXPECT_EQ(watch_inventory(*runtime_, root_)["files"].size(), 4u);
}

TEST_F(Workspace, WatchingAgainRequeuesUnderTheNextGenerationWithoutInventoryNotice) {
  start_runtime(1);
  watch_files(runtime_, root_, std::nullopt);
  editor_.wait_drained();
  // Done after the drain, so no review of the first watch can slip in, and the second wait cannot
  // end on the first watch's report.
  editor_.clear();
  RepositoryState again = watch_files(runtime_, root_, std::nullopt);
  EXPECT_EQ(model::generation(again), 1);
  EXPECT_EQ(watchers_.size(), 1u) << "the running watcher is kept";
  editor_.wait_drained();
  // The second scan finds the same files, and an unchanged inventory is not announced again,
  // though its files are all reviewed anew.
  EXPECT_TRUE(editor_.of(kInventoryChangedMethod).empty());
  EXPECT_EQ(editor_.of(kFileReviewMethod).size(), 4u);
}

TEST_F(Workspace, WatchRootsAreCanonicalAndStayInsideTheRepository) {
  EXPECT_EQ(resolve_watch_roots(root_, std::nullopt), std::vector<fs::path>{root_});
  EXPECT_EQ(resolve_watch_roots(root_, std::vector<std::string>{"."}), std::vector<fs::path>{root_});
  // An empty list and an absent one differ: absent means the whole repository, empty means no root
  // at all.
  EXPECT_TRUE(resolve_watch_roots(root_, std::vector<std::string>{}).empty());
  // A path may contain ".." as long as it ends inside the repository: src/../lib becomes lib. The
  // directories need not exist, and the order of the request is kept.
  EXPECT_EQ(resolve_watch_roots(root_, std::vector<std::string>{"src/../lib", "a"}),
            (std::vector<fs::path>{root_ / "lib", root_ / "a"}));
  // The last one begins inside and leaves only after its second "..", so the check has to look at
  // the resolved path and not at the first segment.
  for (std::string bad : {"/etc", "../elsewhere", "a/../../b"}) {
    try {
      // The good "a" ahead of the bad path shows that one bad path refuses the whole request.
      resolve_watch_roots(root_, std::vector<std::string>{"a", bad});
      ADD_FAILURE() << bad;
    } catch (const veltarion::devtools::ErrorWithData& e) {
      EXPECT_STREQ(e.what(), "Watch path must be relative to the repository");
      EXPECT_EQ(e.data()["path"], bad);
    }
  }
}

TEST_F(Workspace, EditorMessagesReachTheWorkspaceUnderTheCanonicalRoot) {
  start_runtime(0);
  // There is no directory sub, so the spelling has to be resolved even though a part of it is
  // missing on disk.
  std::string spelled = (repo_ / "." / "sub" / "..").string();
  EXPECT_THROW(on_get_watch_inventory(*runtime_, Json{{"repo-root", spelled}}), veltarion::devtools::ErrorWithData)
      << "not watched yet";
  // A null baseline counts as none given.
  on_watch_files(runtime_, Json{{"repo-root", spelled}, {"baseline-revision", nullptr}});
  EXPECT_EQ(on_get_watch_inventory(*runtime_, Json{{"repo-root", spelled}}),
            (Json{{"repo-root", root_.string()}, {"files", {"Base.java", "Feature.java", "Staged.java", "Untracked.java"}}}));
  on_stop_watch_files(runtime_, Json{{"repo-root", spelled}, {"relative-paths", Json::array()}});
  EXPECT_TRUE(model::repo_watched(*runtime_->context->repos, root_)) << "an empty list removes no root";
  on_stop_watch_files(runtime_, Json{{"repo-root", spelled}});
  EXPECT_FALSE(model::repo_watched(*runtime_->context->repos, root_));

  BatchRequest request = review_request(Json{{"repo-root", spelled},
                                             {"files", {{{"rel-path", "A.java"}, {"id", nullptr}, {"content", ""}},
                                                        {{"rel-path", "B.java"}, {"id", 3}}}}});
  EXPECT_EQ(request.repo_root, root_);
  ASSERT_EQ(request.files.size(), 2u);
  // The content has two levels of optional: the outer one says whether the editor sent a text at
  // all. An empty buffer therefore stays an empty text and is not replaced by the file on disk, as
  // happens for B.java below.
  EXPECT_EQ(request.files[0].content, std::optional<std::optional<std::string>>(std::string()));
  // A null id is treated like a missing one.
  EXPECT_FALSE(request.files[0].id);
  EXPECT_FALSE(request.files[1].content);
  EXPECT_EQ(request.files[1].id, Json(3));
}

// ---- reconciliation ---------------------------------------------------------------------------

class WorkspaceBatches : public Workspace {
 protected:
  void SetUp() override {
    Workspace::SetUp();
    start_runtime(0);  // tasks stay pending, so each test reads what a batch queued
    watch_files(runtime_, root_, std::nullopt);
    editor_.clear();
    // Drops the reviews queued by the first scan. The watch itself remains, at generation 0 and
    // with the four differing files as its inventory.
    runtime_->work_queue->remove_where([](const Task&) { return true; });
  }
  std::set<std::string> queued_reviews() {
    std::set<std::string> out;
    for (const Task& t : runtime_->work_queue->pending()) {
      // The preload task carries a list of paths and no single one, so it is left out. The set
      // also hides a file queued twice; tests that care look at the tasks themselves.
      if (t.rel_path) out.insert(*t.rel_path);
    }
    return out;
  }
};

TEST_F(WorkspaceBatches, ChangesAddModifyAndDelete) {
  write(repo_, "New.java", java_class("New", 1));
  write(repo_, "Unchanged.java", java_class("Unchanged", 1));  // rewritten, same content as the merge-base
  write(repo_, "Untracked.java", java_class("Untracked", 5));
  // Feature.java is committed on the branch; deleting it from the working tree must take it out of
  // the inventory, though git still has it in HEAD.
  fs::remove(repo_ / "Feature.java");
  // README.md is of no supported type and adds nothing. .veltarion/config.json is reported but
  // does not exist, so the merge base cannot move and the generation stays 0.
  watcher()->deliver({changes({root_ / "New.java", root_ / "Unchanged.java", root_ / "Untracked.java",
                               root_ / "Feature.java", root_ / "README.md", root_ / ".veltarion/config.json"})});

  std::set<std::string> expected = {"Base.java", "New.java", "Staged.java", "Untracked.java"};
  EXPECT_EQ(state().watch_session->inventory, expected);
  EXPECT_EQ(model::generation(state()), 0);
  // Base.java and Staged.java were not part of the batch, and Unchanged.java still equals its
  // merge base, so none of them is queued.
  EXPECT_EQ(queued_reviews(), (std::set<std::string>{"New.java", "Untracked.java"})) << "deleted files are not queued";
  auto notices = editor_.of(kInventoryChangedMethod);
  // Several files joined and left, yet the batch is announced once, with the final list.
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(files_of(notices[0].params), expected);
}

TEST_F(WorkspaceBatches, ASaveOfAnInventoryFileRequeuesItQuietly) {
  write(repo_, "Base.java", java_class("Base", 6));
  watcher()->deliver({changes({root_ / "Base.java"})});
  EXPECT_EQ(queued_reviews(), std::set<std::string>{"Base.java"});
  EXPECT_TRUE(editor_.of(kInventoryChangedMethod).empty());
  // Work that comes from a watch carries the generation it was queued under, and an ordinary save
  // does not raise it.
  for (const Task& t : runtime_->work_queue->pending()) EXPECT_EQ(t.generation, 0);
}

TEST_F(WorkspaceBatches, RulesFileChangeRequeuesEverythingUnderNewSettings) {
  auto before = state();
  // The fifth value is the generation. 0 is the current one, so this task is valid until the rules
  // change, and only that change can make it stale.
  Task old_task = model::file_review_task(model::FileReviewInput{root_, "Base.java", std::nullopt, std::nullopt, 0,
                                                                 std::nullopt, std::nullopt});
  runtime_->work_queue->enqueue(old_task);
  write(repo_, ".veltarion/brivance-rules.json", "{}");
  watcher()->deliver({changes({root_ / ".veltarion/brivance-rules.json"})});

  auto after = state();
  EXPECT_EQ(model::generation(after), 1);
  EXPECT_EQ(after.watch_session->inventory, before.watch_session->inventory);
  EXPECT_NE(after.analysis_settings.context, before.analysis_settings.context)
      << "a new review context: no review cached under the old rules is reused";
  EXPECT_TRUE(editor_.of(kInventoryChangedMethod).empty());
  EXPECT_EQ(queued_reviews(), kDiffering);
  // The set above would not show a leftover of the old Base.java task beside the new one; its
  // generation 0 would fail here.
  for (const Task& t : runtime_->work_queue->pending()) EXPECT_EQ(t.generation, 1) << "the old task was withdrawn";
}

TEST_F(WorkspaceBatches, RescanRebuildsTheInventoryAfterAnIgnoreRuleChange) {
  write(repo_, ".gitignore", "ignored/\nUntracked.java\n");
  // Both events come in one batch. The rescan already covers Base.java, so the generation rises by
  // one, not two, and a single notice goes out.
  watcher()->deliver({rescan("ignore-rules-changed"), changes({root_ / "Base.java"})});
  std::set<std::string> expected = {"Base.java", "Feature.java", "Staged.java"};
  EXPECT_EQ(state().watch_session->inventory, expected);
  EXPECT_EQ(model::generation(state()), 1);
  EXPECT_EQ(queued_reviews(), expected);
  ASSERT_EQ(editor_.of(kInventoryChangedMethod).size(), 1u);
}

TEST_F(WorkspaceBatches, MovedMergeBaseRebuildsAndRequeues) {
  // Comparing with the feature branch's own tip: its committed file no longer differs.
  write(repo_, ".veltarion/config.json", R"({"baseline_branch": "feature"})");
  watcher()->deliver({changes({root_ / ".veltarion/config.json"})});
  // Base.java stays in the list because the feature commit did not touch it: the tip holds the
  // version made with 1 and the disk the one made with 15.
  std::set<std::string> expected = {"Base.java", "Staged.java", "Untracked.java"};
  EXPECT_EQ(state().watch_session->inventory, expected);
  EXPECT_EQ(model::generation(state()), 1);
  EXPECT_EQ(queued_reviews(), expected);
  ASSERT_EQ(editor_.of(kInventoryChangedMethod).size(), 1u);
  EXPECT_EQ(files_of(editor_.of(kInventoryChangedMethod)[0].params), expected);
}

TEST_F(WorkspaceBatches, ConfigurationChangeThatKeepsTheMergeBaseOnlyRefreshesSettings) {
  auto before = state();
  // Names the branch that was compared with before, so the merge base is found to be the same
  // commit.
  write(repo_, ".veltarion/config.json", R"({"baseline_branch": "main"})");
  watcher()->deliver({changes({root_ / ".veltarion/config.json"})});
  EXPECT_EQ(model::generation(state()), 0);
  EXPECT_EQ(state().analysis_settings.merge_base, before.analysis_settings.merge_base);
  // The context is replaced even though the generation stays: later reviews use the new settings,
  // while nothing is queued for the change itself.
  EXPECT_NE(state().analysis_settings.context, before.analysis_settings.context);
  EXPECT_TRUE(queued_reviews().empty());
}

TEST_F(WorkspaceBatches, AFailingBatchIsLoggedAndLeavesTheStateAlone) {
  auto before = state();
  watcher()->fail_reads = true;
  vx_test::LogCapture log(spdlog::level::err);
  watcher()->deliver({changes({root_ / "Base.java"})});
  // Switched back before the checks, so the failure is limited to the one batch.
  watcher()->fail_reads = false;
  EXPECT_EQ(state(), before);
  ASSERT_EQ(log.lines().size(), 1u);
  // rfind with position 0 tests whether the line starts with the text. The rest of the line is not
  // compared.
  EXPECT_EQ(log.lines()[0].rfind("error|Error processing changed events: [{:type :changes", 0), 0u) << log.text();
}

TEST_F(WorkspaceBatches, DeadWatcherIsRecoveredThreeTimesAMinuteThenGivenUp) {
  for (int death = 1; death <= 3; ++death) {
    auto dead = watcher();
    // Stopped before the event is delivered: the lifecycle error has to find a dead watcher for
    // the replacement to happen.
    dead->stop();
    // The recoveries fall 10, 20 and 30 seconds after the start and the last attempt at 40, so all
    // three are still within the minute when it comes.
    now_ += 10'000;
    dead->deliver({rescan("watcher-lifecycle-error")});
    EXPECT_NE(watcher(), dead) << death;
    EXPECT_EQ(model::generation(state()), death);
    EXPECT_EQ(state().watch_session->recovery_timestamps.size(), static_cast<std::size_t>(death));
    EXPECT_EQ(watcher()->watches(), std::vector<fs::path>{root_}) << "the dead watcher's roots";
  }
  // The files are the same after each recovery, and still a notice goes out, unlike when a running
  // watch is asked for again.
  EXPECT_EQ(editor_.of(kInventoryChangedMethod).size(), 3u) << "every recovery republishes the inventory";
  EXPECT_EQ(queued_reviews(), kDiffering);

  // Opened after the three successful recoveries, so it captures the final attempt alone.
  vx_test::LogCapture log(spdlog::level::err);
  watcher()->stop();
  now_ += 10'000;
  // The fourth death within the minute: no new watcher is made, and the repository is given up as
  // if it had been stopped, with an empty inventory sent to the editor.
  watcher()->deliver({rescan("watcher-lifecycle-error")});
  EXPECT_FALSE(model::repo_watched(*runtime_->context->repos, root_));
  EXPECT_EQ(log.lines(), std::vector<std::string>{"error|Git watcher recovery gave up for " + root_.string() +
                                                  " after 3 attempts"});
  EXPECT_TRUE(editor_.of(kInventoryChangedMethod).back().params["files"].empty());
  EXPECT_TRUE(runtime_->work_queue->pending().empty()) << "pending watcher work withdrawn";
}

TEST_F(WorkspaceBatches, RecoveryWindowCountsTimestampsAtMostAMinuteOld) {
  RepositoryState s = state();
  s.watch_session->recovery_timestamps = {0, 10'000, 20'000};
  // At 60'000 the entry 0 is exactly a minute old and still counts, which makes three. One
  // millisecond later it drops out, and two are left, so another recovery is allowed.
  EXPECT_TRUE(watch_ownership::recovery_exhausted(s, 60'000));
  EXPECT_FALSE(watch_ownership::recovery_exhausted(s, 60'001));
  EXPECT_EQ(watch_ownership::recent_recovery_timestamps(s, 60'001), (std::vector<std::int64_t>{10'000, 20'000}));
}

TEST_F(WorkspaceBatches, StoppingOneOfTwoRootsShrinksTheInventory) {
  write(repo_, "src/Inner.java", java_class("Inner", 2));
  watch_files(runtime_, root_, std::nullopt, std::vector<std::string>{"src", "."});
  editor_.clear();
  stop_watch(runtime_, root_, std::vector<std::string>{"."});
  // "." covers both roots, so nothing is left and the repository stops.
  EXPECT_FALSE(model::repo_watched(*runtime_->context->repos, root_));
  EXPECT_TRUE(editor_.of(kInventoryChangedMethod).back().params["files"].empty());

  // lib is created only after this call, so a root may be named before its directory exists.
  watch_files(runtime_, root_, std::nullopt, std::vector<std::string>{"src", "lib"});
  fs::create_directories(repo_ / "lib");
  // With roots given, the inventory is limited to files below them; Base.java and the others at
  // the top no longer appear.
  EXPECT_EQ(state().watch_session->inventory, std::set<std::string>{"src/Inner.java"});
  editor_.clear();
  stop_watch(runtime_, root_, std::vector<std::string>{"src"});
  // An empty inventory does not end a watch. lib is still a root, though it holds no files yet.
  EXPECT_TRUE(model::repo_watched(*runtime_->context->repos, root_));
  EXPECT_EQ(watcher()->watches(), std::vector<fs::path>{root_ / "lib"});
  EXPECT_TRUE(state().watch_session->inventory.empty());
  ASSERT_EQ(editor_.of(kInventoryChangedMethod).size(), 1u);
}

TEST_F(WorkspaceBatches, ABatchAfterTheStopChangesNothing) {
  auto old = watcher();
  stop_watch(runtime_, root_);
  EXPECT_TRUE(old->stopped());
  ASSERT_EQ(editor_.of(kInventoryChangedMethod).size(), 1u);
  editor_.clear();
  vx_test::LogCapture log;
  // Covers both ways a late batch could do harm: the change could put Base.java back in an
  // inventory, and the lifecycle error of a stopped watcher could start a replacement.
  old->deliver({changes({root_ / "Base.java"}), rescan("watcher-lifecycle-error")});
  EXPECT_FALSE(model::repo_watched(*runtime_->context->repos, root_));
  EXPECT_TRUE(editor_.sent().empty());
  EXPECT_TRUE(log.lines().empty());
  stop_watch(runtime_, root_);  // unwatched: nothing
}

// ---- stale work and notifications ----------------------------------------------------------

TEST_F(WorkspaceBatches, TaskOfAnOlderGenerationIsDroppedSilently) {
  watch_files(runtime_, root_, std::nullopt);  // generation 1
  editor_.clear();
  // Builds the same review of Base.java with a chosen generation; the stored one is 1 after the
  // second watch.
  auto task_of = [&](std::int64_t g) {
    return model::file_review_task(
        model::FileReviewInput{root_, "Base.java", std::nullopt, std::nullopt, g, std::nullopt, std::nullopt});
  };
  vx_test::LogCapture log(spdlog::level::debug);
  bool ran = false;
  // 0 is below the stored 1, so the work is never called and the sole trace is a debug line.
  run_current_task(*runtime_->context, task_of(0), [&] { ran = true; });
  EXPECT_FALSE(ran);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"debug|Skipping superseded task :file-review " + root_.string() +
                                                  " Base.java"});
  // The check is for older, not for different: 2 is above the stored 1 and runs.
  run_current_task(*runtime_->context, task_of(2), [&] { ran = true; });
  EXPECT_TRUE(ran) << "a newer generation than the stored one runs";
  EXPECT_TRUE(editor_.sent().empty());
}

TEST_F(WorkspaceBatches, FailuresReachTheEditorWithTheTaskIdentity) {
  Task watcher_task = model::file_review_task(
      model::FileReviewInput{root_, "Base.java", std::nullopt, std::nullopt, 0, std::nullopt, std::nullopt});
  // A copy whose services can be replaced without touching the runtime's own. Its notifications
  // still reach editor_, and review_file is called directly on this thread, so no waiting is
  // needed.
  ServerContext context = *runtime_->context;
  context.services.analysis.decode_and_diff_scores = [](const Json&, const std::string&) -> std::optional<Json> {
    throw std::runtime_error("token broken");
  };
  vx_test::LogCapture log(spdlog::level::err);
  review_file(context, watcher_task);
  // The review went out, so it is the entry's one outcome: the failed delta is only logged.
  auto sent = editor_.sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, kFileReviewMethod);
  EXPECT_FALSE(sent[0].params.contains("id"));
  // The captured error names the task by its type and path, which is how a failed delta can be
  // traced although the editor is not told.
  EXPECT_EQ(log.lines(), std::vector<std::string>{"error|Error executing task: :file-review Base.java: token broken"});

  editor_.clear();
  Task buffer = watcher_task;
  buffer.content = std::optional<std::string>(kJava);
  // Throws an int, which no handler for std::exception catches. The entry must be answered even
  // so, with the fixed message since there is no text to pass on.
  context.services.analysis.review_content = [](const model::ReviewContextPtr&, const fs::path&, const std::string&,
                                                const std::string&) -> Json { throw 42; };
  review_file(context, buffer);
  sent = editor_.sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, kReviewFailedMethod);
  // A failure always carries the id key here, null when the task has none, whereas the file review
  // above leaves the key out.
  EXPECT_EQ(sent[0].params, (Json{{"id", nullptr}, {"path", "Base.java"}, {"repo-root", root_.string()},
                                  {"message", kReviewFailedMessage}}));

  editor_.clear();
  Task missing = watcher_task;
  // No such file exists and the task carries no text, so there is nothing to review; that is
  // answered with a message of its own and with the id given.
  missing.rel_path = "Gone.java";
  missing.id = "x";
  review_file(context, missing);
  sent = editor_.sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].params["message"], kNoReviewMessage);
  EXPECT_EQ(sent[0].params["id"], "x");
}

TEST_F(WorkspaceBatches, ResultOfATaskThatWentStaleDuringItsDeltaIsDropped) {
  Task watcher_task = model::file_review_task(
      model::FileReviewInput{root_, "Base.java", std::nullopt, std::nullopt, 0, std::nullopt, std::nullopt});
  Task explicit_task = watcher_task;
  // Without a generation the task counts as an explicit request, which does not go stale when the
  // watch ends.
  explicit_task.generation.reset();
  ServerContext context = *runtime_->context;
  auto repos = context.repos;
  auto real = context.services.analysis.decode_and_diff_scores;
  // The repository is removed in the middle of the task, after the review has been computed, so a
  // check made just at the start would miss it.
  context.services.analysis.decode_and_diff_scores = [&](const Json& scores, const std::string& root) {
    repos->remove(root_);  // the watch stops while the delta runs
    return real(scores, root);
  };
  review_file(context, watcher_task);
  // Not even the file review is sent, so whether the task is still current is checked again after
  // the delta has run.
  EXPECT_TRUE(editor_.sent().empty());

  // An explicit task of a repository that is no longer watched still carries its own settings.
  explicit_task.analysis_settings = meta_data::analysis_settings(root_);
  review_file(context, explicit_task);
  EXPECT_EQ(editor_.of(kFileReviewMethod).size(), 1u);
  EXPECT_EQ(editor_.of(kDeltaReviewMethod).size(), 1u);
}

TEST_F(Workspace, AWatchRequestHandledAfterTheStopStartsNoWatch) {
  start_runtime(1);
  stop(*runtime_);
  EXPECT_THROW(watch_files(runtime_, root_, std::nullopt), veltarion::devtools::ErrorWithData);
  // The request is turned away before a watcher is created, not cleaned up afterwards.
  EXPECT_TRUE(watchers_.empty());
  EXPECT_FALSE(model::repo_watched(*runtime_->context->repos, root_));
}

TEST_F(Workspace, AWatchThatLandsWhileTheWorkspaceStopsIsEndedByItsOwnRequest) {
  start_runtime(1);
  // The stop runs while the watch is being created, after it has passed this repository.
  auto services_create = runtime_->context->services.watch.create_watcher;
  // The original function is captured by value, because the field it came from is overwritten
  // below.
  auto create = [&, services_create](const fs::path& root, model::WatchCallback cb, std::vector<fs::path> exact) {
    // Sets the flag and nothing else, as seen by a request that was under way while the stop went
    // past: from here on only the request itself can end its watch.
    runtime_->stopped = true;
    return services_create(root, std::move(cb), std::move(exact));
  };
  const_cast<Services&>(runtime_->context->services).watch.create_watcher = create;
  EXPECT_THROW(watch_files(runtime_, root_, std::nullopt), veltarion::devtools::ErrorWithData);
  // Here the watcher does get made, unlike when the stop came first, and it must be found stopped
  // afterwards.
  ASSERT_EQ(watchers_.size(), 1u);
  EXPECT_TRUE(watcher()->stopped());
  EXPECT_FALSE(model::repo_watched(*runtime_->context->repos, root_));
  EXPECT_TRUE(editor_.of(kInventoryChangedMethod).empty()) << "the editor is gone";
}

// A worker that dies in the middle of a review, or grows past its memory limit, fails that
// file's review alone: the file gets its reviewFailed and the queue goes on with the next one.
TEST_F(Workspace, AWorkerThatDiesOrOutgrowsItsLimitFailsOnlyItsFile) {
  namespace workers = veltarion::util::workers;
  struct Case {
    const char* file;
    bool kill;
    const char* message;
  };
  std::vector<Case> cases = {{"Slow.java", true, "crashed (signal 9)"}};
  // Left out on platforms where the address-space limit has no effect, since the allocation would
  // then succeed.
  if (workers::kAddressSpaceLimitWorks) cases.push_back({"Huge.java", false, "ran out of memory"});
  for (const Case& c : cases) {
    editor_.clear();
    workers::PoolOptions o;
    // A single process: once it has been killed, Next.java can be reviewed only if the pool starts
    // another.
    o.size = 1;
    // 1 GiB, half of what the worker allocates for Huge.java.
    o.memory_limit_bytes = std::size_t{1} << 30;
    start_pooled_runtime(1, o);
    BatchRequest request{root_, {}, std::nullopt, std::nullopt};
    request.files.push_back(FileEntry{c.file, Json("x"), std::optional<std::string>(kJava)});
    request.files.push_back(FileEntry{"Next.java", Json("n"), std::optional<std::string>(kJava)});
    review_files(*runtime_, request);
    if (c.kill) {
      pid_t busy = -1;
      // Polls for up to 1000 times 10 ms until a process is at work. Slow.java keeps its worker
      // waiting, which leaves time to kill it in the middle of the review.
      for (int i = 0; i < 1000 && busy < 0; ++i) {
        auto pids = pool_->busy_pids();
        if (!pids.empty()) busy = pids.front();
        else std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      // Guards the kill below: a pid of -1 would send the signal to every process the user may
      // signal.
      ASSERT_GT(busy, 0) << c.file;
      ::kill(busy, SIGKILL);
    }
    editor_.wait_drained();
    auto failed = editor_.of(kReviewFailedMethod);
    ASSERT_EQ(failed.size(), 1u) << c.file;
    EXPECT_EQ(failed[0].params["path"], c.file);
    EXPECT_EQ(failed[0].params["id"], "x");
    // Matches a part of the message; the text around it is left open.
    EXPECT_NE(failed[0].params["message"].get<std::string>().find(c.message), std::string::npos)
        << failed[0].params["message"];
    auto reviews = editor_.of(kFileReviewMethod);
    ASSERT_EQ(reviews.size(), 1u) << c.file;
    EXPECT_EQ(reviews[0].params["path"], "Next.java");
    // Shows that Next.java got a real result and not just a notification.
    EXPECT_TRUE(reviews[0].params["result"].contains("raw-score"));
    stop(*runtime_);
    pool_->stop();
    // Cleared so that TearDown does not stop this runtime again; the next round makes a new
    // runtime and a new pool.
    runtime_.reset();
  }
}

// An editor names its repository (asks for its inventory, watches it) before its reviews come:
// the workers are forked then, so neither the first review's way to its answer nor that of any
// review of the batch holds a fork. A workspace never given a repository forks none.
TEST_F(Workspace, NamingARepositoryForksItsWorkersAheadOfTheReviews) {
  namespace workers = veltarion::util::workers;
  // Sorted, so that two readings compare equal when they hold the same processes in a different
  // order.
  const auto sorted_pids = [this] {
    auto pids = pool_->pids();
    std::sort(pids.begin(), pids.end());
    return pids;
  };
  for (const bool by_inventory : {true, false}) {
    editor_.clear();
    workers::PoolOptions o;
    o.size = 2;
    start_pooled_runtime(2, o);
    EXPECT_TRUE(pool_->pids().empty()) << "no repository named yet";
    if (by_inventory) {
      // The request is refused because nothing is watched, yet naming the repository is enough to
      // have the workers started.
      EXPECT_THROW(watch_inventory(*runtime_, root_), veltarion::devtools::ErrorWithData) << "not watched yet";
      // The processes start in the background, so the test polls for up to 2000 times 5 ms, about
      // ten seconds.
      for (int i = 0; i < 2000 && pool_->pids().size() < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      ASSERT_EQ(pool_->pids().size(), 2u) << "forked without a review";
    }
    // Compared further down only in the inventory round; in the other round the watch call below
    // is the first to name the repository.
    const auto ahead = sorted_pids();
    watch_files(runtime_, root_, std::nullopt);
    editor_.wait_drained();
    EXPECT_EQ(editor_.of(kFileReviewMethod).size(), kDiffering.size()) << by_inventory;
    EXPECT_TRUE(editor_.of(kReviewFailedMethod).empty()) << by_inventory;
    EXPECT_EQ(pool_->pids().size(), 2u) << by_inventory;
    // The same pids after the batch mean that no worker was forked, or replaced, while the reviews
    // ran.
    if (by_inventory) EXPECT_EQ(sorted_pids(), ahead) << "the reviews went to the workers forked ahead";
    stop(*runtime_);
    pool_->stop();
    runtime_.reset();
  }
}

TEST_F(Workspace, NotificationsWithoutAServerAreDropped) {
  // Built by hand and given no notification callback, which is the state the send has to cope
  // with.
  ServerContext context;
  context.repos = std::make_shared<model::RepositoryMap>();
  vx_test::LogCapture log(spdlog::level::debug);
  send_inventory_changed(context, root_, {"b", "a"});
  EXPECT_EQ(log.lines(), std::vector<std::string>{"debug|Skipping notification without a server "
                                                  "vx-ide/watchInventoryChanged"});
  // The list is sorted by character code, so the capital in A.rb puts it ahead of the src paths.
  EXPECT_EQ(inventory_result("/r", {"src/b.ts", "src/a.ts", "A.rb"})["files"], (Json{"A.rb", "src/a.ts", "src/b.ts"}));
}

}  // namespace
