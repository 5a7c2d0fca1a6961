/*
 * Checks a prioritised task queue and its worker threads: running order, removal, failing tasks,
 * stopping, and when progress is reported. Most tests take their options from a Recorder, whose
 * methods note each task that ran and whose progress callback fulfils a promise at the first
 * report with nothing left. The usual path is to enqueue, start workers, wait for that promise,
 * stop the queue and read the notes; reading them without the mutex is sound only after stop(),
 * when the workers have ended. Tests that depend on order fill a created queue before starting a
 * single worker, and tests that need a task caught in mid-run hold it with promises.
 */
#include "veltarion/devtools/ide/workspace/work_queue.hpp"

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/log_capture.hpp"
#include "veltarion/util/concurrent.hpp"
#include "veltarion/util/workers.hpp"

namespace {

using namespace veltarion::devtools::ide::workspace;
using work_queue::BatchProgress;
using work_queue::Options;
using work_queue::WorkQueue;
using model::Task;

// The enqueue sequence is left unset, as the queue assigns it when it accepts the task.
Task review(const std::string& path, int priority = model::kDiskReviewPriority) {
  Task t;
  t.type = model::kFileReview;
  t.priority = priority;
  t.repo_root = "/r";
  t.rel_path = path;
  return t;
}

// Carries no path, so a Recorder notes it under its type.
Task preload() {
  Task t;
  t.type = model::kPreloadMergebaseContent;
  t.priority = model::kPreloadPriority;
  t.repo_root = "/r";
  return t;
}

// Handles reviews only and sets neither clock nor progress callback, for tests that do not look at
// reports.
Options reviews_by(work_queue::Method method) {
  Options o;
  o.methods[model::kFileReview] = std::move(method);
  return o;
}

// Records what ran and what was reported; the clock moves only when a test moves it.
struct Recorder {
  // Guards ran, reports and drained_set, which worker threads write.
  std::mutex mutex;
  std::vector<std::string> ran;
  std::vector<BatchProgress> reports;
  // Atomic because task bodies advance it on worker threads while the queue reads it through
  // now_ms.
  std::atomic<std::int64_t> clock{1'000'000};
  std::promise<void> drained;
  // A promise can be fulfilled only once, and a queue that empties, gets more work and empties
  // again reports a drain twice; this flag lets only the first one through.
  bool drained_set = false;

  // The callbacks capture this, so the Recorder must outlive the queue's workers; tests therefore
  // declare it before the queue.
  Options options(std::function<void(const Task&)> body = nullptr) {
    Options o;
    auto run = [this, body](const Task& t) {
      // Runs before the lock is taken, so a body that blocks does not hold up other workers or the
      // reports. A body that throws leaves no entry in ran.
      if (body) body(t);
      std::lock_guard lock(mutex);
      ran.push_back(t.rel_path.value_or(t.type));
    };
    o.methods[model::kFileReview] = run;
    o.methods[model::kPreloadMergebaseContent] = run;
    o.now_ms = [this] { return clock.load(); };
    o.on_progress = [this](const BatchProgress& p) {
      std::lock_guard lock(mutex);
      reports.push_back(p);
      if (p.count == 0 && !drained_set) {
        drained_set = true;
        drained.set_value();
      }
    };
    return o;
  }
  // Can be called once per Recorder, since get_future() throws the second time. The time limit
  // turns a drain that never comes into a failure instead of a hang.
  void wait_drained() {
    ASSERT_EQ(drained.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
  }
};

TEST(WorkQueue, RunsByPriorityThenEnqueueOrder) {
  Recorder rec;
  auto queue = WorkQueue::create(rec.options());
  EXPECT_TRUE(queue->running()) << "running from creation on";
  EXPECT_EQ(queue->enqueue(review("first-3")), true) << "accepted before any worker exists";
  queue->enqueue(review("second-3"));
  queue->enqueue(review("editor-1", model::kEditorContentPriority));
  queue->enqueue(preload());
  auto pending = queue->pending();
  std::vector<std::int64_t> sequences;
  for (const Task& t : pending) sequences.push_back(*t.enqueue_sequence);
  // Sorted so that the check does not depend on the order in which pending() lists tasks; it shows
  // only that numbering starts at 1 and has no gaps.
  std::sort(sequences.begin(), sequences.end());
  EXPECT_EQ(sequences, (std::vector<std::int64_t>{1, 2, 3, 4}));

  // A single worker, started after everything is queued, makes the order of the notes equal to the
  // order in which tasks were taken.
  queue->start_workers(1);
  rec.wait_drained();
  queue->stop();
  // The preload was queued last and runs first, the editor review overtakes both disk reviews, and
  // those two keep their enqueue order.
  EXPECT_EQ(rec.ran, (std::vector<std::string>{model::kPreloadMergebaseContent, "editor-1", "first-3", "second-3"}));
  EXPECT_FALSE(queue->running());
}

TEST(WorkQueue, StoppedQueueDropsWorkSilently) {
  Recorder rec;
  auto queue = WorkQueue::start(1, rec.options());
  queue->stop();
  // An empty result means the task was dropped; an accepted one gives true.
  EXPECT_EQ(queue->enqueue(review("late")), std::nullopt);
  EXPECT_TRUE(queue->pending().empty());
  EXPECT_TRUE(rec.ran.empty());
  EXPECT_TRUE(rec.reports.empty());
}

// Once the last file of a round of them is done, what the round freed goes back to the system
// at once rather than over the allocator's decay of a second, in which the server held it after
// every round.
TEST(WorkQueue, WhatARoundFreedIsGivenBackOnceItsLastFileIsDone) {
  if (!veltarion::util::workers::kAddressSpaceLimitWorks) GTEST_SKIP() << "a sanitizer's allocator keeps freed memory";
  const auto resident = [] { return veltarion::util::workers::resident_bytes(::getpid()); };
  Recorder rec;
  auto queue = WorkQueue::create(rec.options([](const Task&) {
    std::vector<std::vector<char>> blocks;
    // Each review fills 160 blocks of 1 MiB, so two at once can hold about 320 MiB. Writing to the
    // blocks makes their pages resident, and all of them are freed when the body returns.
    for (int i = 0; i < 160; ++i) {
      blocks.emplace_back(1 << 20);
      std::memset(blocks.back().data(), 1, blocks.back().size());
    }
  }));
  const std::size_t before = resident();
  queue->enqueue(review("Large.java"));
  queue->enqueue(review("Other.java"));
  queue->start_workers(2);
  rec.wait_drained();
  // Left to a decay of a second, about a third of the pages would still be resident 600 ms
  // after the round. The window opens when the round is done: on a loaded machine the two
  // files alone can take most of 600 ms.
  const auto start = std::chrono::steady_clock::now();
  bool given_back = false;
  while (!given_back && std::chrono::steady_clock::now() - start < std::chrono::milliseconds(600)) {
    // Allows 16 MiB above the starting level, which was measured before the workers existed; that
    // is little beside the 160 MiB of even one review.
    given_back = resident() < before + (std::size_t{16} << 20);
    if (!given_back) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(given_back) << (resident() >> 20) << " MiB resident, " << (before >> 20) << " MiB before";
  queue->stop();
}

TEST(WorkQueue, ZeroWorkersLeaveTasksPending) {
  vx_test::LogCapture log(spdlog::level::info);
  auto queue = WorkQueue::start(0);
  queue->enqueue(review("a"));
  EXPECT_EQ(queue->pending().size(), 1u);
  queue->stop();
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"info|Work queue started with 0 workers", "info|Work queue stopped"}));
}

TEST(WorkQueue, RemoveWhereTouchesOnlyPendingTasks) {
  std::promise<void> entered;
  std::promise<void> release;
  auto gate = release.get_future().share();
  Recorder rec;
  auto queue = WorkQueue::start(1, rec.options([&](const Task& t) {
    // The path is optional, and comparing an unset one with a string gives false, so tasks without
    // a path pass straight through.
    if (t.rel_path == "running") {
      entered.set_value();
      gate.wait();
    }
  }));
  EXPECT_FALSE(queue->remove_where([](const Task&) { return true; })) << "empty queue";
  queue->enqueue(review("running"));
  // Until the worker has taken this task it is still pending, and the first removal below could
  // match it and return true.
  entered.get_future().wait();
  queue->enqueue(review("keep"));
  queue->enqueue(review("drop"));
  EXPECT_FALSE(queue->remove_where([](const Task& t) { return t.rel_path == "running"; }));
  EXPECT_TRUE(queue->remove_where([](const Task& t) { return t.rel_path == "drop"; }));
  release.set_value();
  rec.wait_drained();
  queue->stop();
  EXPECT_EQ(rec.ran, (std::vector<std::string>{"running", "keep"}));
}

TEST(WorkQueue, UnknownTypeIsLoggedAndCountsAsFinished) {
  // The warn level keeps the info lines about starting and stopping out of the comparison.
  vx_test::LogCapture log(spdlog::level::warn);
  Recorder rec;
  Options options = rec.options();
  options.methods.erase(model::kFileReview);
  auto queue = WorkQueue::start(1, options);
  queue->enqueue(review("a"));
  rec.wait_drained();
  queue->stop();
  EXPECT_EQ(log.lines(), std::vector<std::string>{"warning|Unknown task type: file-review"});
  ASSERT_EQ(rec.reports.size(), 1u);
  // Nothing was run, yet the review counts as done: none left, one finished, no files.
  EXPECT_EQ(rec.reports[0], (BatchProgress{0, 1, {}}));
}

TEST(WorkQueue, AThrowingMethodEndsOnlyItsWorker) {
  vx_test::LogCapture log(spdlog::level::err);
  Recorder rec;
  std::atomic<int> failures{0};
  // Thrown inside the body, so "boom" never reaches ran: six reviews are queued, five are noted,
  // and the done count still comes to six.
  auto queue = WorkQueue::create(rec.options([&](const Task& t) {
    if (t.rel_path == "boom") {
      failures++;
      throw std::runtime_error("bad task");
    }
  }));
  queue->enqueue(review("boom"));
  for (int i = 0; i < 5; ++i) queue->enqueue(review("ok" + std::to_string(i)));
  queue->start_workers(2);
  rec.wait_drained();
  // The failing worker logs after it reported its task; let it end before stopping.
  while (queue->live_workers() != 1) std::this_thread::yield();
  queue->stop();
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(rec.ran.size(), 5u) << "the other worker ran the rest";
  EXPECT_EQ(rec.reports.back().done, 6) << "the failed task is reported too";
  EXPECT_EQ(log.lines(), std::vector<std::string>{"error|Error in work queue worker: bad task"});
}

TEST(WorkQueue, StopEndsIdleAndBusyWorkersWithoutErrors) {
  vx_test::LogCapture log(spdlog::level::info);
  std::promise<void> entered;
  std::atomic<bool> interrupted{false};
  // Three workers and one review leave one worker busy and two idle, so stop() has to end both
  // kinds.
  auto queue = WorkQueue::start(3, reviews_by([&](const Task&) {
                                  entered.set_value();
                                  try {
                                    // Far longer than the test may take, so the task can end only
                                    // by being interrupted.
                                    veltarion::util::sleep_for(std::chrono::hours(1));
                                  } catch (const veltarion::util::Interrupted&) {
                                    interrupted = true;
                                    // Caught only to set the flag and then passed on to the
                                    // worker. Unlike another exception from a task, it must leave
                                    // no error line in the log.
                                    throw;
                                  }
                                }));
  queue->enqueue(review("long"));
  entered.get_future().wait();
  queue->stop();  // returns only once the sleeping task gave up and every worker ended
  EXPECT_TRUE(interrupted);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"info|Work queue started with 3 workers", "info|Work queue stopped"}));
}

TEST(WorkQueue, WorkersKeepTheirFullLogicalName) {
  std::promise<std::pair<std::string, std::string>> names;
  auto queue = WorkQueue::start(1, reviews_by([&](const Task&) {
                                  // Linux limits a thread name to 16 bytes with its terminator,
                                  // and pthread_getname_np needs room for at least that many. The
                                  // logical name has 19 characters, so it is cut to 15.
                                  char os[32] = {};
                                  pthread_getname_np(pthread_self(), os, sizeof os);
                                  names.set_value({veltarion::util::current_thread_name(), os});
                                }));
  queue->enqueue(review("a"));
  auto [logical, os] = names.get_future().get();
  queue->stop();
  EXPECT_EQ(logical, "work-queue-worker-0");
  EXPECT_EQ(os, "work-queue-work") << "the operating system keeps 15 characters";
  // The names can still be read after the workers have ended.
  EXPECT_EQ(queue->worker_names(), std::vector<std::string>{"work-queue-worker-0"});
}

// ---------------------------------------------------------------------------------------------
// Batch progress

TEST(WorkQueueProgress, ReportsEachReviewWhenDueAndAlwaysTheDrain) {
  Recorder rec;
  // Every review takes 300 ms of the test clock.
  auto queue = WorkQueue::create(rec.options([&](const Task&) { rec.clock += 300; }));
  for (const char* p : {"a", "b", "c"}) queue->enqueue(review(p));
  queue->start_workers(1);
  rec.wait_drained();
  queue->stop();
  EXPECT_EQ(rec.reports, (std::vector<BatchProgress>{{2, 1, {"b", "c"}}, {1, 2, {"c"}}, {0, 3, {}}}));
}

// A batch queued at once on running workers is drained only once all of it is done, however
// fast its first review ends: queued one by one, a first review that ends before the next is
// queued leaves the queue empty, and the drain would be reported with one file done. Many
// rounds, since a worker may take the first review at any moment after it is queued.
TEST(WorkQueueProgress, ABatchQueuedAtOnceIsDrainedOnlyWhenAllOfItIsDone) {
  for (int round = 0; round < 200; ++round) {
    Recorder rec;
    auto queue = WorkQueue::start(2, rec.options());
    std::vector<Task> batch;
    for (const char* p : {"a", "b", "c", "d"}) batch.push_back(review(p));
    EXPECT_EQ(queue->enqueue_all(std::move(batch)), true);
    rec.wait_drained();
    queue->stop();
    std::lock_guard lock(rec.mutex);
    ASSERT_FALSE(rec.reports.empty());
    // The first report with nothing left is the one that matters: had the queue run empty part way
    // through the batch, it would carry a done count below 4.
    const auto drained = std::find_if(rec.reports.begin(), rec.reports.end(), [](const BatchProgress& p) { return p.count == 0; });
    ASSERT_NE(drained, rec.reports.end());
    ASSERT_EQ(drained->done, 4) << "round " << round;
  }
  // In the order given, after any task queued before them; a stopped queue takes none.
  Recorder rec;
  auto queue = WorkQueue::create(rec.options());
  queue->enqueue(review("first"));
  EXPECT_EQ(queue->enqueue_all({review("x"), review("y")}), true);
  std::vector<std::pair<std::int64_t, std::string>> order;
  for (const Task& t : queue->pending()) order.emplace_back(*t.enqueue_sequence, *t.rel_path);
  std::sort(order.begin(), order.end());
  EXPECT_EQ(order, (std::vector<std::pair<std::int64_t, std::string>>{{1, "first"}, {2, "x"}, {3, "y"}}));
  queue->stop();
  EXPECT_EQ(queue->enqueue_all({review("late")}), std::nullopt);
}

TEST(WorkQueueProgress, ReviewsWithinTheIntervalAreCountedInTheNextReport) {
  Recorder rec;
  auto queue = WorkQueue::create(rec.options([&](const Task& t) {
    // With the clock starting at 1,000,000, a and b end there, c at 1,000,199 and d at 1,000,200.
    // Since a was reported at 1,000,000, c is 1 ms too early, while d falls exactly on the limit
    // and is due.
    if (t.rel_path == "c") rec.clock += 199;
    if (t.rel_path == "d") rec.clock += 1;
  }));
  for (const char* p : {"a", "b", "c", "d", "e"}) queue->enqueue(review(p));
  queue->enqueue(preload());  // runs first and reports nothing
  queue->start_workers(1);
  rec.wait_drained();
  queue->stop();
  // a: first report, always due; b, c: within 200 ms; d: exactly 200 ms later; e: drain 0 ms later.
  EXPECT_EQ(rec.reports, (std::vector<BatchProgress>{{4, 1, {"b", "c", "d", "e"}}, {1, 4, {"e"}}, {0, 5, {}}}));
}

TEST(WorkQueueProgress, LastPreloadOfABatchReportsNothing) {
  Recorder rec;
  auto queue = WorkQueue::create(rec.options());
  queue->enqueue(review("a"));
  queue->start_workers(1);
  rec.wait_drained();
  queue->enqueue(preload());
  // The drain promise is already used up and no further report is expected, so the test polls the
  // notes to learn that the preload ran.
  while (true) {
    {
      std::lock_guard lock(rec.mutex);
      if (rec.ran.size() == 2) break;
    }
    std::this_thread::yield();
  }
  // Stopping waits for the worker to end, so a report sent after the preload was noted would be in
  // the list before it is compared.
  queue->stop();
  EXPECT_EQ(rec.reports, (std::vector<BatchProgress>{{0, 1, {}}}));
  EXPECT_EQ(queue->queue_snapshot().done, 0) << "the drain reset the count; the preload did not add to it";
}

TEST(WorkQueueProgress, SnapshotListsRunningThenWaitingAtMostTwentyDistinctPaths) {
  std::promise<void> entered;
  std::promise<void> release;
  auto gate = release.get_future().share();
  auto queue = WorkQueue::create(reviews_by([&](const Task& t) {
    if (t.rel_path == "dup") {
      entered.set_value();
      gate.wait();
    }
  }));
  queue->enqueue(review("dup"));
  queue->start_workers(1);
  // Holds the first "dup" in its method, so the snapshot sees one running review and everything
  // queued after it as waiting.
  entered.get_future().wait();
  queue->enqueue(review("disk-early"));
  queue->enqueue(review("dup"));
  Task nameless = review("x");
  // A review without a path adds to the count but has nothing to list among the files.
  nameless.rel_path.reset();
  queue->enqueue(nameless);
  queue->enqueue(review("editor-late", model::kEditorContentPriority));
  for (int i = 0; i < 25; ++i) queue->enqueue(review("f" + std::to_string(100 + i)));
  queue->enqueue(preload());

  BatchProgress snapshot = queue->queue_snapshot();
  release.set_value();
  queue->stop();
  // The 30 are the running dup, disk-early, the waiting dup, the nameless review, editor-late and
  // the 25 numbered ones; the preload is not counted.
  EXPECT_EQ(snapshot.count, 30) << "the running review, both waiting dups, the nameless one and 26 others";
  // There are 28 distinct paths, since dup is listed once, and the list is cut to 20. The running
  // path comes first, then the waiting ones by priority and enqueue order.
  ASSERT_EQ(snapshot.files.size(), 20u);
  EXPECT_EQ(std::vector<std::string>(snapshot.files.begin(), snapshot.files.begin() + 4),
            (std::vector<std::string>{"dup", "editor-late", "disk-early", "f100"}));
}

TEST(WorkQueueProgress, ATakenTaskIsCountedWhileItRuns) {
  std::promise<BatchProgress> seen;
  // The method needs the queue, which does not exist yet when its options are built. The pointer
  // has to be set before start_workers, as a worker may use it at once.
  WorkQueue* self = nullptr;
  auto queue = WorkQueue::create(reviews_by([&](const Task&) { seen.set_value(self->queue_snapshot()); }));
  self = queue.get();
  queue->enqueue(review("a"));
  queue->start_workers(1);
  BatchProgress during = seen.get_future().get();
  queue->stop();
  // A running task is still counted as left and listed, and becomes done only when it ends.
  EXPECT_EQ(during, (BatchProgress{1, 0, {"a"}}));
}

TEST(WorkQueueProgress, WireFormKeepsTheFieldNames) {
  // Compares the text itself, so the order of the keys and the absence of spaces are checked along
  // with the names.
  EXPECT_EQ(work_queue::to_json(BatchProgress{2, 1, {"a"}}).dump(), R"({"count":2,"done":1,"files":["a"]})");
}

}  // namespace
