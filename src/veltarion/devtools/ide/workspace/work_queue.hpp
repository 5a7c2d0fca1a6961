#pragma once

// The review work queue: one priority queue of workspace tasks served by a fixed number of
// worker threads, and the batch progress of file reviews that the editor is shown.
//
// A worker takes the task with the smallest (priority, enqueue sequence), runs the method
// registered for its type and reports its completion. Completions of file reviews feed the
// progress report: at most one per interval, always one the moment a batch drains.
//
// Stopping is cooperative: every worker runs under its own cancellation token, which `stop`
// cancels (a blocked take ends at once, a running parse or git call at its next check) before
// it joins every worker.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "veltarion/devtools/ide/workspace/model.hpp"
#include "veltarion/util/cancellation.hpp"

namespace veltarion::devtools::ide::workspace::work_queue {

using model::Task;

inline constexpr std::int64_t kProgressIntervalMs = 200;
inline constexpr std::size_t kInitialQueueCapacity = 1024;
inline constexpr std::size_t kMaxProgressFiles = 20;
inline constexpr const char* kWorkerNamePrefix = "work-queue-worker-";

struct BatchProgress {
  std::int64_t count = 0;  // file reviews running or waiting
  std::int64_t done = 0;   // file reviews finished since the last drained batch
  std::vector<std::string> files;

  friend bool operator==(const BatchProgress&, const BatchProgress&) = default;
};

nlohmann::ordered_json to_json(const BatchProgress& progress);

using OnProgress = std::function<void(const BatchProgress&)>;
// Runs one task on a worker thread. An exception that leaves a method ends that worker.
using Method = std::function<void(const Task&)>;

struct Options {
  std::map<std::string, Method> methods;
  OnProgress on_progress;
  std::int64_t progress_interval_ms = kProgressIntervalMs;
  // Epoch milliseconds; replaceable so the throttling can be tested without waiting.
  std::function<std::int64_t()> now_ms;
};

bool file_review(const Task& task);
// The `rel_path`s of the file reviews among `tasks`, in task order; tasks without one skipped.
std::vector<std::string> file_paths(std::vector<Task> tasks);
// Task order: priority, then enqueue sequence.
bool task_before(const Task& a, const Task& b);

class WorkQueue {
 public:
  // A queue that accepts work and runs none until started.
  static std::shared_ptr<WorkQueue> create(Options options = {});
  // A queue with `num_workers` workers (default: the processors available) already running.
  static std::shared_ptr<WorkQueue> start(std::optional<int> num_workers, Options options = {});

  ~WorkQueue();
  WorkQueue(const WorkQueue&) = delete;
  WorkQueue& operator=(const WorkQueue&) = delete;

  // Starts the workers of a created queue; once only.
  void start_workers(int num_workers);

  // Gives the task the next enqueue sequence and queues it: true. A stopped queue drops the
  // task: nothing.
  std::optional<bool> enqueue(Task task);
  // Gives each task the next enqueue sequence, in their order, and queues them all at once:
  // no worker finds the queue without them between two of them, so a batch whose first review
  // ends before the rest are queued does not report the queue drained. True; a stopped queue
  // drops them all: nothing.
  std::optional<bool> enqueue_all(std::vector<Task> tasks);
  // Withdraws every pending task the predicate holds for; running tasks are not touched.
  bool remove_where(const std::function<bool(const Task&)>& predicate);
  bool running() const { return running_.load(std::memory_order_acquire); }
  // Stops accepting work, discards pending tasks, cancels every worker and joins them all.
  // Must not be called from a worker.
  void stop();

  // The progress of this moment; changes nothing.
  BatchProgress queue_snapshot() const;
  std::vector<Task> pending() const;
  // The logical names of the workers (the operating system keeps only 15 characters).
  std::vector<std::string> worker_names() const;
  // Workers whose loop has not ended yet.
  int live_workers() const { return live_workers_.load(); }

 private:
  explicit WorkQueue(Options options);
  void worker_loop(std::size_t index);
  void run_task(const Task& task);
  void execute_task(const Task& task);
  void report_completion(const Task& task);
  std::optional<BatchProgress> next_progress();
  // Whether a file review is still pending or running.
  bool reviews_left() const;
  BatchProgress drained_progress();
  bool progress_due(std::int64_t now) const;

  Options options_;
  std::atomic<bool> running_{true};
  std::atomic<std::int64_t> sequence_{0};

  // The queue's own lock: pending tasks and the in-flight set. Never held while a task runs or
  // a report is sent.
  mutable std::mutex mutex_;
  std::condition_variable available_;
  std::vector<Task> heap_;
  std::vector<Task> in_flight_;
  // Tasks taken since the queue was last left with none pending or in flight.
  std::size_t taken_since_idle_ = 0;

  // Serialises completions and the reports handed to `on_progress`.
  std::mutex progress_lock_;
  std::atomic<std::int64_t> done_{0};
  std::optional<std::int64_t> last_at_;  // under progress_lock_

  std::mutex lifecycle_;  // start and stop
  std::vector<std::thread> threads_;
  std::vector<util::CancellationTokenPtr> tokens_;
  std::vector<std::string> names_;
  std::atomic<int> live_workers_{0};
  bool started_ = false;
};

using WorkQueuePtr = std::shared_ptr<WorkQueue>;

}  // namespace veltarion::devtools::ide::workspace::work_queue
