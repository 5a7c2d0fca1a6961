/*
 * Runs recurring jobs on a pool of detached worker threads. Each worker takes the entry with the
 * earliest due time, runs it without the lock and then sets its next due time. One mutex guards
 * the pool's jobs, running list and shutdown flag, and a condition variable wakes the workers when
 * these change. The free functions act on the current pool, which init publishes and a
 * thread-local override can replace; destroy ends by shutting that pool down.
 */
#include "veltarion/features/scheduling/ephemeral.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

namespace veltarion::features::scheduling::ephemeral {
namespace {

constexpr Millis kNever = Millis::max() / 2;
// A hundred years is about 3.2e18 nanoseconds, which still fits the 9.2e18 of a signed 64-bit
// count. kNever lies far above it and so takes the wait without a deadline.
constexpr Millis kFar = std::chrono::duration_cast<Millis>(std::chrono::hours(24 * 365 * 100));

class SteadyClock final : public Clock {
 public:
  Millis now() const override {
    return std::chrono::duration_cast<Millis>(std::chrono::steady_clock::now().time_since_epoch());
  }
  void wait_until(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, Millis deadline) override {
    // Far deadlines ("no job due") would overflow the clock's nanoseconds: wait for a change.
    if (deadline >= kFar) {
      // No predicate is needed, because work() scans the jobs again after every wake-up, spurious
      // ones included.
      cv.wait(lock);
    } else {
      cv.wait_until(lock, std::chrono::steady_clock::time_point(deadline));
    }
  }
  void sleep_for(Millis duration) override { std::this_thread::sleep_for(duration); }
};

// `at` plus `delay`, held at kNever rather than overflowing.
Millis later(Millis at, Millis delay) { return delay >= kNever - at ? kNever : at + delay; }

std::mutex g_current_mutex;
std::shared_ptr<JobPool> g_current;

// The flag is separate from the pointer so that a thread can also be overridden to have no pool at
// all.
struct ThreadOverride {
  bool set = false;
  std::shared_ptr<JobPool> pool;
};
thread_local ThreadOverride t_override;

std::shared_ptr<JobPool> required_pool() {
  auto pool = current_pool();
  if (!pool) throw std::logic_error("No job pool: the scheduler has not been initialised");
  return pool;
}

}  // namespace

std::shared_ptr<Clock> steady_clock() {
  static const auto clock = std::make_shared<SteadyClock>();
  return clock;
}

JobPool::JobPool(std::shared_ptr<Clock> clock, int threads) : clock_(std::move(clock)), threads_(threads) {}

JobPool::~JobPool() = default;

std::shared_ptr<JobPool> JobPool::create(std::shared_ptr<Clock> clock, std::optional<int> threads) {
  // hardware_concurrency() may return 0, which counts as 1 here: 8 reported cores give 10 threads,
  // an unknown number gives 3.
  const int n = threads.value_or(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())) + 2);
  if (n < 1) throw std::invalid_argument("A job pool needs at least one thread");
  std::shared_ptr<JobPool> pool(new JobPool(clock ? std::move(clock) : steady_clock(), n));
  // Must wait until a shared_ptr owns the pool: shared_from_this() in start_workers would throw
  // std::bad_weak_ptr if called from the constructor.
  pool->start_workers();
  return pool;
}

void JobPool::start_workers() {
  // The workers keep the pool alive until it is shut down; nobody waits for them.
  for (int i = 0; i < threads_; ++i) {
    std::thread([self = shared_from_this()] { self->work(); }).detach();
  }
}

void JobPool::work() {
  std::unique_lock lock(mutex_);
  while (!shut_down_) {
    std::shared_ptr<Entry> next;
    for (const auto& [id, entry] : jobs_) {
      // Skipping running entries keeps a job from overlapping itself when several workers are
      // free. A failed entry is passed over for good but stays in jobs_ until removed.
      if (entry->running || entry->failed) continue;
      if (!next || entry->due < next->due) next = entry;
    }
    const Millis now = clock_->now();
    if (!next || next->due > now) {
      clock_->wait_until(cv_, lock, next ? next->due : kNever);
      continue;
    }
    // Set before the lock is released, so that no other worker picks the same entry and kill finds
    // a token to cancel.
    next->running = true;
    next->run_token = veltarion::util::CancellationToken::create();
    running_.push_back(next);
    const auto token = next->run_token;
    const auto f = next->f;
    // The job runs unlocked so that other workers go on and the job itself may call the pool.
    // `next` keeps the entry alive even if it is removed meanwhile.
    lock.unlock();
    std::string failure;
    bool failed = false;
    {
      veltarion::util::CancellationScope scope(token);
      // Everything is caught, since an exception leaving a thread's function would terminate the
      // process.
      try {
        f();
      } catch (const veltarion::util::Interrupted&) {
        failed = true;
        failure = "interrupted";
      } catch (const std::exception& e) {
        failed = true;
        failure = e.what();
      } catch (...) {
        failed = true;
        failure = "unknown error";
      }
    }
    lock.lock();
    next->running = false;
    next->run_token.reset();
    running_.erase(std::remove(running_.begin(), running_.end(), next), running_.end());
    if (failed) {
      next->failed = true;
      // A job stopped or killed during its run is no longer in jobs_, so its failure is not
      // logged.
      if (jobs_.count(next->job.id)) {
        spdlog::error("Scheduled job {} with :desc \"{}\" ended with an error and runs no more: {}", next->job.id,
                      next->job.desc, failure);
      }
    } else {
      // The delay counts from the end of the run: with a delay of 1000, a run from 0 to 300 is
      // next due at 1300.
      next->due = later(clock_->now(), next->delay);
    }
    cv_.notify_all();
  }
}

Job JobPool::schedule_with_fixed_delay(std::function<void()> f, Millis initial_delay, Millis delay,
                                       std::string desc) {
  if (!f) throw std::invalid_argument("A job needs a function");
  if (delay.count() < 0 || initial_delay.count() < 0) throw std::invalid_argument("A job's delays must not be negative");
  std::lock_guard lock(mutex_);
  if (shut_down_) throw std::logic_error("The job pool has been shut down");
  auto entry = std::make_shared<Entry>();
  entry->job = Job{next_id_++, std::move(desc)};
  entry->f = std::move(f);
  entry->delay = delay;
  entry->due = later(clock_->now(), initial_delay);
  jobs_.emplace(entry->job.id, entry);
  // Wakes workers that may be sleeping towards a later deadline than the new job's.
  cv_.notify_all();
  return entry->job;
}

std::vector<Job> JobPool::jobs() const {
  std::lock_guard lock(mutex_);
  std::vector<Job> out;
  out.reserve(jobs_.size());
  for (const auto& [id, entry] : jobs_) out.push_back(entry->job);
  return out;
}

// Takes the entry out at once, yet a run in progress continues; without cancel_run it is left to
// finish. An unknown id, or one already removed, gives false.
bool JobPool::remove(std::int64_t id, bool cancel_run) {
  std::lock_guard lock(mutex_);
  auto it = jobs_.find(id);
  if (it == jobs_.end()) return false;
  if (cancel_run && it->second->run_token) it->second->run_token->cancel();
  jobs_.erase(it);
  cv_.notify_all();
  return true;
}

bool JobPool::stop(std::int64_t id) { return remove(id, false); }

bool JobPool::kill(std::int64_t id) { return remove(id, true); }

void JobPool::shutdown_now() {
  std::lock_guard lock(mutex_);
  shut_down_ = true;
  // Goes through running_ rather than jobs_, so that runs whose job was already removed are
  // cancelled too. Cancelling only signals the token; this call does not wait for the runs to end.
  for (const auto& entry : running_) {
    if (entry->run_token) entry->run_token->cancel();
  }
  jobs_.clear();
  cv_.notify_all();
}

bool JobPool::is_shut_down() const {
  std::lock_guard lock(mutex_);
  return shut_down_;
}

std::size_t JobPool::running() const {
  std::lock_guard lock(mutex_);
  return running_.size();
}

std::string JobPool::text() const {
  std::lock_guard lock(mutex_);
  return "JobPool[threads=" + std::to_string(threads_) + ", jobs=" + std::to_string(jobs_.size()) +
         ", running=" + std::to_string(running_.size()) + (shut_down_ ? ", shut down]" : "]");
}

std::shared_ptr<JobPool> current_pool() {
  if (t_override.set) return t_override.pool;
  std::lock_guard lock(g_current_mutex);
  return g_current;
}

// Saves the former override and puts it back on destruction, so overrides nest. The object has to
// be destroyed on the thread that made it, in reverse order of creation.
PoolOverride::PoolOverride(std::shared_ptr<JobPool> pool)
    : previous_(std::move(t_override.pool)), had_previous_(t_override.set) {
  t_override.set = true;
  t_override.pool = std::move(pool);
}

PoolOverride::~PoolOverride() {
  t_override.set = had_previous_;
  t_override.pool = std::move(previous_);
}

std::shared_ptr<JobPool> init(std::shared_ptr<Clock> clock) {
  spdlog::info("Initializing thread pool and preparing ephemeral per-node scheduling");
  auto pool = JobPool::create(std::move(clock));
  std::lock_guard lock(g_current_mutex);
  g_current = pool;
  return pool;
}

// The first run is due at once. Throws std::logic_error without a current pool and
// std::invalid_argument for a negative interval or an empty function.
Job recurring_job(std::function<void()> f, std::int64_t interval_ms, std::string description) {
  return required_pool()->schedule_with_fixed_delay(std::move(f), Millis(0), Millis(interval_ms),
                                                    std::move(description));
}

bool stop_job(const Job& job) {
  spdlog::info("Stopping job {} with :desc \"{}\"", job.id, job.desc);
  return required_pool()->stop(job.id);
}

void destroy() {
  spdlog::info("Stopping scheduled ephemeral per-node jobs and destroying thread pool");
  // Holds the pool for the whole call, so each step below works on the same one even if init
  // publishes another.
  const auto pool = current_pool();
  if (!pool) {
    spdlog::debug("No thread pool to destroy");
    return;
  }
  const std::vector<Job> first = pool->jobs();
  const std::size_t n = first.size();
  if (n >= 1) {
    spdlog::info("Stopping {} scheduled jobs gracefully", n);
    {
      PoolOverride same(pool);  // stop_job works on this pool even if another init came
      for (const Job& job : first) stop_job(job);
    }
    pool->clock().sleep_for(Millis(1000));
    std::size_t remaining = pool->jobs().size();
    for (int round = 0; round < 3 && remaining >= 1; ++round) {
      spdlog::info("{} jobs still running, waiting for jobs to stop", remaining);
      pool->clock().sleep_for(Millis(3000));
      remaining = pool->jobs().size();
    }
    if (!pool->jobs().empty()) {
      spdlog::info("Killing {} scheduled jobs", n);
      for (const Job& job : first) {
        spdlog::debug("Killing job {} with :desc \"{}\"", job.id, job.desc);
        pool->kill(job.id);
      }
    }
  }
  spdlog::info("Shutting down thread pool {}", pool->text());
  pool->shutdown_now();
  // Clears a slot only if it still holds this pool, so a newer one stays in place. An override
  // keeps its flag set, and this thread then sees no pool instead of falling back to the global
  // one.
  if (t_override.set) {
    if (t_override.pool == pool) t_override.pool.reset();
  } else {
    std::lock_guard lock(g_current_mutex);
    if (g_current == pool) g_current.reset();
  }
}

}  // namespace veltarion::features::scheduling::ephemeral
