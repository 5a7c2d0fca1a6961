#pragma once

// Recurring housekeeping jobs inside one server process. Nothing about them is stored: every
// process (every node of a cluster) runs its own pool and its own jobs, and a restart starts
// from nothing. The host creates the pool at start-up (`init`), registers jobs
// (`recurring_job`), may stop single jobs (`stop_job`) and tears everything down at shutdown
// (`destroy`).

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "veltarion/util/cancellation.hpp"

namespace veltarion::features::scheduling::ephemeral {

using Millis = std::chrono::milliseconds;

// Time as a pool sees it. The steady clock in production; tests put in a clock they move by
// hand so that a 12-hour gap takes no time.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual Millis now() const = 0;
  // Waits on `cv` (notified whenever the pool changes) until about `deadline`; may return
  // early, the pool looks again.
  virtual void wait_until(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, Millis deadline) = 0;
  // The waits of `destroy`.
  virtual void sleep_for(Millis duration) = 0;
};

std::shared_ptr<Clock> steady_clock();

// The pool's record of one scheduled function.
struct Job {
  std::int64_t id = 0;
  std::string desc;
  friend bool operator==(const Job&, const Job&) = default;
};

// Worker threads running jobs with a fixed delay between the end of one run and the start of
// the next; runs of one job never overlap. A run that ends with an error is logged and the job
// runs no more (it stays listed until the pool goes). Safe to use from any thread.
class JobPool : public std::enable_shared_from_this<JobPool> {
 public:
  // Threads default to the processor count plus two.
  static std::shared_ptr<JobPool> create(std::shared_ptr<Clock> clock = steady_clock(),
                                         std::optional<int> threads = std::nullopt);
  ~JobPool();
  JobPool(const JobPool&) = delete;
  JobPool& operator=(const JobPool&) = delete;

  Job schedule_with_fixed_delay(std::function<void()> f, Millis initial_delay, Millis delay, std::string desc);
  // The current jobs in the order they were scheduled.
  std::vector<Job> jobs() const;
  // No further runs; a run in progress finishes; the job leaves the list at once. False for an
  // id the pool does not hold.
  bool stop(std::int64_t id);
  // As stop, and a run in progress is cancelled (a statement it runs is interrupted).
  bool kill(std::int64_t id);
  // Cancels the runs in progress and drops every job without waiting for the threads.
  void shutdown_now();
  bool is_shut_down() const;
  // Runs in progress. Once a run is no longer counted here, its job's next start is fixed.
  std::size_t running() const;

  std::string text() const;
  Clock& clock() const { return *clock_; }

 private:
  struct Entry {
    Job job;
    std::function<void()> f;
    Millis delay{0};
    Millis due{0};
    bool running = false;
    bool failed = false;
    veltarion::util::CancellationTokenPtr run_token;
  };

  JobPool(std::shared_ptr<Clock> clock, int threads);
  void start_workers();
  void work();
  bool remove(std::int64_t id, bool cancel_run);

  std::shared_ptr<Clock> clock_;
  int threads_;
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  std::map<std::int64_t, std::shared_ptr<Entry>> jobs_;  // ids rise, so id order is schedule order
  std::vector<std::shared_ptr<Entry>> running_;
  std::int64_t next_id_ = 1;
  bool shut_down_ = false;
};

// The process-wide current pool (nullptr before `init` and after `destroy`), or the one a
// PoolOverride put in place on the calling thread.
std::shared_ptr<JobPool> current_pool();

class PoolOverride {
 public:
  explicit PoolOverride(std::shared_ptr<JobPool> pool);
  ~PoolOverride();
  PoolOverride(const PoolOverride&) = delete;
  PoolOverride& operator=(const PoolOverride&) = delete;

 private:
  std::shared_ptr<JobPool> previous_;
  bool had_previous_;
};

// Creates a pool of the default size and makes it the current one (a pool already there is
// replaced, not stopped).
std::shared_ptr<JobPool> init(std::shared_ptr<Clock> clock = steady_clock());
// Runs `f` at once, then `interval_ms` after each run ends. Throws std::logic_error without a
// current pool.
Job recurring_job(std::function<void()> f, std::int64_t interval_ms, std::string description);
// Stops the job gracefully; true when the pool held it. Throws std::logic_error without a pool.
bool stop_job(const Job& job);
// Stops every job (gracefully, then by force after waiting 1 s and up to three times 3 s),
// shuts the pool down and clears it. Without a pool it only logs.
void destroy();

}  // namespace veltarion::features::scheduling::ephemeral
