/*
 * Covers the functions that build settings, repository states and tasks, the predicates that
 * select tasks by root and generation, and the map that holds one state per root. State updates
 * return a changed copy, and the map's compute functions run such an update on the stored state
 * and keep what it returns, an empty result meaning removal. The generation ties these together:
 * the state carries the current one, a watcher's task the one it was made under, and comparing the
 * two shows whether the task is stale. The last tests use threads to check waiting and mutual
 * exclusion within one root.
 */
#include "veltarion/devtools/ide/workspace/model.hpp"

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "veltarion/devtools/ide/workspace.hpp"

namespace {

using namespace veltarion::devtools::ide::workspace;
using namespace veltarion::devtools::ide::workspace::model;
using veltarion::devtools::vcs::ReviewContext;

// Each call makes a new context, and settings compare their contexts by identity. Two calls with
// equal arguments therefore give unequal settings, so a test that needs equality has to reuse or
// copy one result.
AnalysisSettings settings_for(const char* root, std::optional<std::string> baseline = std::nullopt) {
  return AnalysisSettings{root, std::move(baseline), "abc123", std::make_shared<const ReviewContext>()};
}

// Content and generation stay unset, which makes the task a review from disk and explicit work
// rather than a watcher's.
FileReviewInput disk_input(const char* root) {
  FileReviewInput input;
  input.repo_root = root;
  input.rel_path = "a.java";
  return input;
}

TEST(WorkspaceModel, GenerationStartsAtZeroAndStepsByOne) {
  RepositoryState state = repository_state(settings_for("/r"));
  EXPECT_EQ(generation(state), 0);
  // The unset field reads as 0 through generation() but is not filled in by reading it.
  EXPECT_FALSE(state.generation.has_value());
  state = with_next_generation(state);
  EXPECT_EQ(generation(state), 1);
  EXPECT_EQ(generation(with_next_generation(state)), 2);
  EXPECT_EQ(generation(state), 1) << "the argument is not changed";
}

TEST(WorkspaceModel, WatchSessionIsAddedThenReplaced) {
  RepositoryState state = repository_state(settings_for("/r"));
  EXPECT_EQ(watch_session(state), nullptr);
  state = with_watch_session(state, WatchSession{nullptr, {"a.java"}, {}});
  // The result is a pointer, null without a session, so this has to hold before the dereferences
  // below.
  ASSERT_NE(watch_session(state), nullptr);
  // The new session takes the place of the whole old one: the inventory ends as b.java alone, not
  // as a union with a.java.
  state = with_watch_session(state, WatchSession{nullptr, {"b.java"}, {5}});
  EXPECT_EQ(watch_session(state)->inventory, std::set<std::string>{"b.java"});
  EXPECT_EQ(watch_session(state)->recovery_timestamps, std::vector<std::int64_t>{5});
}

TEST(WorkspaceModel, EffectiveRevisionReplacesOnlyTheMergeBase) {
  AnalysisSettings settings = settings_for("/r", "develop");
  // Equality here also shows that the context pointer is carried over and not rebuilt.
  EXPECT_EQ(with_effective_revision(settings, std::nullopt), settings);
  AnalysisSettings changed = with_effective_revision(settings, "feature");
  EXPECT_EQ(changed.merge_base, "feature");
  EXPECT_EQ(changed.baseline_revision, "develop");
  EXPECT_EQ(changed.root, settings.root);
  EXPECT_EQ(changed.context, settings.context);
}

TEST(WorkspaceModel, SettingsWithSeparatelyBuiltContextsDiffer) {
  EXPECT_NE(settings_for("/r"), settings_for("/r"));
  AnalysisSettings one = settings_for("/r");
  // A copy shares the context pointer, which is why it is equal where a second build is not.
  EXPECT_EQ(one, AnalysisSettings(one));
}

TEST(WorkspaceModel, FileReviewPriorityFollowsPresenceOfContent) {
  FileReviewInput with_null_content = disk_input("/r");
  // Content is an optional inside an optional: the outer one says whether the request carried
  // content, the inner one whether that content is text. The typed empty value sets the outer one;
  // assigning std::nullopt would clear it and turn this into a disk review with priority 3.
  with_null_content.content = std::optional<std::string>{};
  Task editor = file_review_task(with_null_content);
  EXPECT_EQ(editor.priority, 1);
  ASSERT_TRUE(editor.content.has_value()) << "a present null stays present";
  EXPECT_FALSE(editor.content->has_value());

  Task disk = file_review_task(disk_input("/r"));
  EXPECT_EQ(disk.priority, 3);
  EXPECT_FALSE(disk.content.has_value());
  EXPECT_EQ(disk.type, kFileReview);
}

TEST(WorkspaceModel, NullOptionalInputsLeaveFieldsOut) {
  FileReviewInput input;
  input.repo_root = "/r";
  // A JSON null as the id is dropped as if it had not been given, unlike a null content, which is
  // kept as present.
  input.id = nlohmann::ordered_json(nullptr);
  Task task = file_review_task(input);
  EXPECT_FALSE(task.id.has_value());
  EXPECT_FALSE(task.baseline_revision.has_value());
  EXPECT_FALSE(task.generation.has_value());
  EXPECT_FALSE(task.rel_path.has_value());
  EXPECT_FALSE(task.enqueue_sequence.has_value());

  input.id = "file-1";
  input.generation = 4;
  input.baseline_revision = "main";
  task = file_review_task(input);
  EXPECT_EQ(task.id, nlohmann::ordered_json("file-1"));
  EXPECT_EQ(task.generation, 4);
  EXPECT_EQ(task.baseline_revision, "main");
}

TEST(WorkspaceModel, PreloadTaskAlwaysRunsFirst) {
  // The task's baseline "main" comes from the input itself, as these settings hold none. The
  // priority of -1 lies below the 1 and 3 of file reviews.
  Task task = preload_task(PreloadInput{"/r", {"a.java", "b.java"}, settings_for("/r"), "main", 2});
  EXPECT_EQ(task.type, kPreloadMergebaseContent);
  EXPECT_EQ(task.priority, -1);
  EXPECT_EQ(task.rel_paths, (std::vector<std::string>{"a.java", "b.java"}));
  EXPECT_EQ(task.baseline_revision, "main");
  EXPECT_EQ(task.generation, 2);
  EXPECT_FALSE(task.content.has_value());
}

// ---------------------------------------------------------------------------------------------

RepositoryMap::Update put(RepositoryState state) {
  // The state is captured by value and the arguments are ignored, so the update overwrites
  // whatever the map held.
  return [state](const fs::path&, const RepositoryMap::State&) { return state; };
}

// Having a generation at all is what marks a task as a watcher's for the predicates below; its
// value then says how old the task is.
Task watcher_task(const char* root, std::int64_t generation) {
  FileReviewInput input = disk_input(root);
  input.generation = generation;
  return file_review_task(input);
}

TEST(WorkspaceTaskPredicates, SupersededByMatchesOnlyOlderGenerationsOfTheRoot) {
  // With 3 as the limit, generations 0 to 2 match and 3 itself does not. A task without a
  // generation is explicit work and never matches, even under the same root.
  auto superseded = superseded_by("/r", 3);
  for (std::int64_t g : {0, 1, 2}) EXPECT_TRUE(superseded(watcher_task("/r", g))) << g;
  EXPECT_FALSE(superseded(watcher_task("/r", 3)));
  EXPECT_FALSE(superseded(watcher_task("/other", 1)));
  EXPECT_FALSE(superseded(file_review_task(disk_input("/r"))));
}

TEST(WorkspaceTaskPredicates, RepositoryTasksMatchesEveryWatcherTaskOfTheRoot) {
  auto tasks = repository_tasks("/r");
  EXPECT_TRUE(tasks(watcher_task("/r", 0)));
  // Any generation matches here, as the predicate asks only that the task has one.
  EXPECT_TRUE(tasks(watcher_task("/r", 99)));
  EXPECT_FALSE(tasks(watcher_task("/other", 1)));
  EXPECT_FALSE(tasks(file_review_task(disk_input("/r"))));
}

TEST(WorkspaceTaskPredicates, StaleTaskComparesWithTheCurrentGeneration) {
  RepositoryMap repos;
  struct Case {
    std::int64_t repo_generation;
    bool stale;
  };
  // A task of generation 2: stale only when the repository has moved past it.
  for (Case c : {Case{3, true}, Case{2, false}, Case{1, false}}) {
    RepositoryState state = repository_state(settings_for("/r"));
    state.generation = c.repo_generation;
    repos.compute("/r", put(state));
    EXPECT_EQ(stale_task(repos, watcher_task("/r", 2)), c.stale) << c.repo_generation;
  }
  // With no state left to compare with, every task that has a generation is stale, whatever its
  // number.
  repos.remove("/r");
  EXPECT_TRUE(stale_task(repos, watcher_task("/r", 5))) << "repository no longer watched";
  EXPECT_FALSE(stale_task(repos, file_review_task(disk_input("/r")))) << "explicit work";
}

// ---------------------------------------------------------------------------------------------

TEST(RepositoryMap, ComputeStoresAndNothingRemoves) {
  RepositoryMap repos;
  auto state = repository_state(settings_for("/r"));
  EXPECT_EQ(repos.compute("/r", put(state)), state);
  EXPECT_TRUE(repo_watched(repos, "/r"));
  // Returning an empty state from the update erases the entry, and compute then returns nothing as
  // well.
  EXPECT_EQ(repos.compute("/r", [](const fs::path&, const RepositoryMap::State&) { return RepositoryMap::State{}; }),
            std::nullopt);
  EXPECT_FALSE(repo_watched(repos, "/r"));
  EXPECT_TRUE(repos.snapshot().empty());
}

TEST(RepositoryMap, ComputeIfPresentSkipsAbsentKeys) {
  RepositoryMap repos;
  bool ran = false;
  // Hands the state back unchanged, so only the flag shows whether the map called it.
  auto update = [&](const fs::path&, const RepositoryMap::State& s) {
    ran = true;
    return s;
  };
  EXPECT_EQ(repos.compute_if_present("/r", update), std::nullopt);
  EXPECT_FALSE(ran);
  EXPECT_FALSE(repo_watched(repos, "/r")) << "a skipped update leaves no entry behind";
  repos.compute("/r", put(repository_state(settings_for("/r"))));
  repos.compute_if_present("/r", update);
  EXPECT_TRUE(ran);
}

TEST(RepositoryMap, ConditionalRemoveNeedsAnEqualState) {
  RepositoryMap repos;
  auto state = repository_state(settings_for("/r"));
  repos.compute("/r", put(state));
  // The stored state differs from this one only in its generation, and that is enough to refuse. A
  // caller holding an outdated copy thus cannot remove a newer state.
  EXPECT_FALSE(repos.remove_if_equal("/r", with_next_generation(state)));
  EXPECT_TRUE(repo_watched(repos, "/r"));
  EXPECT_TRUE(repos.remove_if_equal("/r", state));
  EXPECT_FALSE(repo_watched(repos, "/r"));
  EXPECT_EQ(repos.remove("/r"), std::nullopt);
}

TEST(RepositoryMap, AFailingUpdateKeepsThePreviousState) {
  RepositoryMap repos;
  auto failing = [](const fs::path&, const RepositoryMap::State&) -> RepositoryMap::State {
    throw std::runtime_error("boom");
  };
  // The exception reaches the caller. A key that had no state stays absent, and one that had a
  // state keeps it.
  EXPECT_THROW(repos.compute("/new", failing), std::runtime_error);
  EXPECT_FALSE(repo_watched(repos, "/new"));
  auto state = repository_state(settings_for("/r"));
  repos.compute("/r", put(state));
  EXPECT_THROW(repos.compute("/r", failing), std::runtime_error);
  EXPECT_EQ(repos.get("/r"), state);
}

TEST(RepositoryMap, FirstWatchIsInvisibleToPresenceButAwaitedByLookup) {
  RepositoryMap repos;
  auto state = repository_state(settings_for("/r"));
  std::promise<void> entered;
  std::promise<void> release;
  auto release_future = release.get_future().share();
  std::thread init([&] {
    // The update signals that it has started and then blocks, which holds the first compute of
    // this root open while the checks below run.
    repos.compute("/r", [&](const fs::path&, const RepositoryMap::State&) {
      entered.set_value();
      release_future.wait();
      return RepositoryMap::State{state};
    });
  });
  // Without this wait the checks could run before the update has begun and would prove nothing
  // about one in progress.
  entered.get_future().wait();
  EXPECT_FALSE(repo_watched(repos, "/r"));
  EXPECT_FALSE(repos.get("/r").has_value());
  // The lookup needs its own thread: it blocks until the update ends, and only this thread can
  // release that update.
  auto lookup = std::async(std::launch::async, [&] { return for_watched_repo(repos, "/r"); });
  // A thread that is slow to start also counts as a timeout, so a loaded machine cannot make this
  // check fail.
  EXPECT_EQ(lookup.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  // Has to come before get() and join(), which would both wait forever on the blocked update.
  release.set_value();
  EXPECT_EQ(lookup.get(), state);
  init.join();
}

TEST(RepositoryMap, UpdatesOfOneRootAreSerialised) {
  RepositoryMap repos;
  repos.compute("/r", put(repository_state(settings_for("/r"))));
  std::atomic<int> inside{0};
  std::atomic<bool> overlapped{false};
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&] {
      for (int n = 0; n < 200; ++n) {
        repos.compute_if_present("/r", [&](const fs::path&, const RepositoryMap::State& s) {
          // fetch_add returns the count before the increment, so anything but 0 means that another
          // thread is inside an update of the same root.
          if (inside.fetch_add(1) != 0) overlapped = true;
          auto next = with_next_generation(*s);
          inside.fetch_sub(1);
          return RepositoryMap::State{next};
        });
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_FALSE(overlapped);
  // 8 threads with 200 steps each, from 0, give 1600; two updates starting from the same state
  // would lose a step and end lower.
  EXPECT_EQ(generation(*repos.get("/r")), 8 * 200);
}

}  // namespace
