#include "veltarion/devtools/ide/workspace/work_queue.hpp"

#include <algorithm>
#include <chrono>
#include <exception>
#include <set>

#include <spdlog/spdlog.h>

#include "veltarion/util/concurrent.hpp"
#include "veltarion/util/workers.hpp"

namespace veltarion::devtools::ide::workspace::work_queue {

nlohmann::ordered_json to_json(const BatchProgress& progress) {
  return {{"count", progress.count}, {"done", progress.done}, {"files", progress.files}};
}

bool file_review(const Task& task) { return task.type == model::kFileReview; }

bool task_before(const Task& a, const Task& b) {
  if (a.priority != b.priority) return a.priority < b.priority;
  return a.enqueue_sequence.value_or(0) < b.enqueue_sequence.value_or(0);
}

std::vector<std::string> file_paths(std::vector<Task> tasks) {
  std::erase_if(tasks, [](const Task& t) { return !file_review(t); });
  std::sort(tasks.begin(), tasks.end(), task_before);
  std::vector<std::string> out;
  out.reserve(tasks.size());
  for (const Task& t : tasks) {
    if (t.rel_path) out.push_back(*t.rel_path);
  }
  return out;
}

namespace {

// std::*_heap keep the greatest element first; ordering by "after" makes the head the task that
// runs first.
bool runs_after(const Task& a, const Task& b) { return task_before(b, a); }

std::int64_t system_now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

WorkQueue::WorkQueue(Options options) : options_(std::move(options)) {
  if (!options_.now_ms) options_.now_ms = system_now_ms;
  heap_.reserve(kInitialQueueCapacity);
}

std::shared_ptr<WorkQueue> WorkQueue::create(Options options) {
  return std::shared_ptr<WorkQueue>(new WorkQueue(std::move(options)));
}

std::shared_ptr<WorkQueue> WorkQueue::start(std::optional<int> num_workers, Options options) {
  auto queue = create(std::move(options));
  int n = num_workers ? *num_workers : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  queue->start_workers(n);
  return queue;
}

WorkQueue::~WorkQueue() { stop(); }

void WorkQueue::start_workers(int num_workers) {
  std::lock_guard guard(lifecycle_);
  if (started_) return;
  started_ = true;
  // Tokens and names exist before any thread starts, so a stop can reach every worker.
  for (int i = 0; i < num_workers; ++i) {
    tokens_.push_back(util::CancellationToken::create());
    names_.push_back(kWorkerNamePrefix + std::to_string(i));
  }
  live_workers_ = num_workers;
  for (int i = 0; i < num_workers; ++i) {
    threads_.emplace_back([this, i] { worker_loop(static_cast<std::size_t>(i)); });
  }
  spdlog::info("Work queue started with {} workers", num_workers);
}

std::optional<bool> WorkQueue::enqueue(Task task) {
  std::vector<Task> one;
  one.push_back(std::move(task));
  return enqueue_all(std::move(one));
}

std::optional<bool> WorkQueue::enqueue_all(std::vector<Task> tasks) {
  if (!running()) return std::nullopt;
  if (tasks.empty()) return true;
  const std::int64_t first = sequence_.fetch_add(static_cast<std::int64_t>(tasks.size())) + 1;
  {
    std::lock_guard lock(mutex_);
    heap_.reserve(heap_.size() + tasks.size());
    for (std::size_t i = 0; i < tasks.size(); ++i) {
      tasks[i].enqueue_sequence = first + static_cast<std::int64_t>(i);
      heap_.push_back(std::move(tasks[i]));
      std::push_heap(heap_.begin(), heap_.end(), runs_after);
    }
  }
  if (tasks.size() == 1) {
    available_.notify_one();
  } else {
    available_.notify_all();
  }
  return true;
}

bool WorkQueue::remove_where(const std::function<bool(const Task&)>& predicate) {
  std::lock_guard lock(mutex_);
  auto before = heap_.size();
  std::erase_if(heap_, predicate);
  if (heap_.size() == before) return false;
  std::make_heap(heap_.begin(), heap_.end(), runs_after);
  return true;
}

void WorkQueue::stop() {
  std::lock_guard guard(lifecycle_);
  bool was_running = running_.exchange(false);
  {
    std::lock_guard lock(mutex_);
    heap_.clear();
  }
  available_.notify_all();
  for (auto& token : tokens_) token->cancel();
  for (auto& thread : threads_) {
    if (!thread.joinable()) continue;
    // A worker cannot wait for itself; it ends on its own once it returns to its loop.
    if (thread.get_id() == std::this_thread::get_id()) {
      thread.detach();
    } else {
      thread.join();
    }
  }
  threads_.clear();
  if (was_running) spdlog::info("Work queue stopped");
}

std::vector<Task> WorkQueue::pending() const {
  std::lock_guard lock(mutex_);
  return heap_;
}

std::vector<std::string> WorkQueue::worker_names() const { return names_; }

void WorkQueue::worker_loop(std::size_t index) {
  util::set_current_thread_name(names_[index]);
  util::CancellationScope scope(tokens_[index]);
  try {
    while (running()) {
      Task task;
      {
        std::unique_lock lock(mutex_);
        const auto ready = [&] { return !heap_.empty() || !running(); };
        if (!util::wait_for(available_, lock, util::workers::kIdleBeforeFlushingThreadCache, ready)) {
          // Idle until the next file comes: what this thread's allocator cache holds goes
          // back to the shared heap meanwhile (the server's queue threads, idle after a round,
          // held some 20 MB so).
          lock.unlock();
          util::workers::flush_thread_cache();
          lock.lock();
        }
        util::wait(available_, lock, ready);
        if (!running()) break;
        std::pop_heap(heap_.begin(), heap_.end(), runs_after);
        task = std::move(heap_.back());
        heap_.pop_back();
        // Taken and in flight in one step, so a progress snapshot never misses it.
        in_flight_.push_back(task);
        ++taken_since_idle_;
      }
      run_task(task);
      bool round_over = false;
      {
        std::lock_guard lock(mutex_);
        if (heap_.empty() && in_flight_.empty()) {
          round_over = taken_since_idle_ > 1;
          taken_since_idle_ = 0;
        }
      }
      // The last file of a round of them is done: the heap's free pages go back to the system
      // now rather than over the allocator's decay, in which the server held some 30 MB it had
      // freed for a second after every round. Not after a lone file (an editor's keystroke):
      // the next one would fault again the pages it freed.
      if (round_over) util::workers::return_free_memory();
    }
  } catch (const util::Interrupted&) {
    // stop() cancelled this worker
  } catch (const std::exception& e) {
    if (running()) spdlog::error("Error in work queue worker: {}", e.what());
  } catch (...) {
    if (running()) spdlog::error("Error in work queue worker");
  }
  live_workers_.fetch_sub(1);
}

void WorkQueue::run_task(const Task& task) {
  try {
    execute_task(task);
  } catch (...) {
    report_completion(task);
    throw;
  }
  report_completion(task);
}

void WorkQueue::execute_task(const Task& task) {
  auto it = options_.methods.find(task.type);
  if (it == options_.methods.end() || !it->second) {
    spdlog::warn("Unknown task type: {}", task.type);
    return;
  }
  // A task's calls to the analysis workers wait there in this queue's order, not in the order
  // their threads got them ready.
  util::workers::CallPlace place(task.enqueue_sequence);
  it->second(task);
}

// ---------------------------------------------------------------------------------------------
// Batch progress

void WorkQueue::report_completion(const Task& task) {
  std::lock_guard progress(progress_lock_);
  {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(in_flight_.begin(), in_flight_.end(),
                           [&](const Task& t) { return t.enqueue_sequence == task.enqueue_sequence; });
    if (it != in_flight_.end()) in_flight_.erase(it);
  }
  if (!file_review(task)) return;
  done_.fetch_add(1);
  auto report = next_progress();
  if (report && options_.on_progress) options_.on_progress(*report);
}

BatchProgress WorkQueue::queue_snapshot() const {
  BatchProgress out;
  out.done = done_.load();
  std::set<std::string> seen;
  // Runs on every completion: only the first paths in task order are shown, so only as much
  // of a group is ordered as they need, and no task (with its content) is copied.
  auto take = [&](std::vector<const Task*>& group) {
    auto before = [](const Task* a, const Task* b) { return task_before(*a, *b); };
    std::size_t ordered = 0, used = 0;
    while (out.files.size() < kMaxProgressFiles && used < group.size()) {
      if (used == ordered) {
        std::size_t next = std::min(group.size(), std::max<std::size_t>(2 * ordered, kMaxProgressFiles));
        std::partial_sort(group.begin() + static_cast<std::ptrdiff_t>(ordered),
                          group.begin() + static_cast<std::ptrdiff_t>(next), group.end(), before);
        ordered = next;
      }
      const Task* t = group[used++];
      if (t->rel_path && seen.insert(*t->rel_path).second) out.files.push_back(*t->rel_path);
    }
  };
  std::lock_guard lock(mutex_);
  std::vector<const Task*> running_reviews, pending_reviews;
  for (const Task& t : in_flight_)
    if (file_review(t)) running_reviews.push_back(&t);
  for (const Task& t : heap_)
    if (file_review(t)) pending_reviews.push_back(&t);
  out.count = static_cast<std::int64_t>(running_reviews.size() + pending_reviews.size());
  take(running_reviews);
  take(pending_reviews);
  return out;
}

bool WorkQueue::progress_due(std::int64_t now) const {
  return !last_at_ || now - *last_at_ >= options_.progress_interval_ms;
}

BatchProgress WorkQueue::drained_progress() {
  BatchProgress out;
  out.done = done_.exchange(0);
  return out;
}

bool WorkQueue::reviews_left() const {
  std::lock_guard lock(mutex_);
  // Mostly the first task looked at is a review: this stops there.
  return std::any_of(in_flight_.begin(), in_flight_.end(), file_review) ||
         std::any_of(heap_.begin(), heap_.end(), file_review);
}

std::optional<BatchProgress> WorkQueue::next_progress() {
  std::int64_t now = options_.now_ms();
  // A report is due only at the interval or when the last review is done. The snapshot walks
  // every pending task under the queue's lock, which every worker needs to take its next task:
  // built at each completion, it cost a round of thousands of files a walk of thousands each.
  if (!progress_due(now) && reviews_left()) return std::nullopt;
  BatchProgress snapshot = queue_snapshot();
  if (snapshot.count == 0) {
    last_at_ = now;
    return drained_progress();
  }
  if (progress_due(now)) {
    last_at_ = now;
    return snapshot;
  }
  return std::nullopt;
}

}  // namespace veltarion::devtools::ide::workspace::work_queue
