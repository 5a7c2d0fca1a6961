#pragma once

// A serial, debounced event queue. Watch threads submit entries without waiting; one processor
// thread hands them to a batch handler in batches, in arrival order. A batch is collected in
// windows that end after a quiet period or at a deadline; a flush predicate can hold a batch
// back (collection goes on window by window), a cleared block gets one longer settling window,
// and a batch held too long is delivered after `handle_timeout` has run. Stopping discards
// every entry not yet handed over.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <spdlog/spdlog.h>

#include "veltarion/util/cancellation.hpp"
#include "veltarion/util/concurrent.hpp"

namespace veltarion::devtools::ide::watch::eventq {

// The monotonic clock in whole milliseconds.
inline std::int64_t now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

inline constexpr std::int64_t kShutdownTimeoutMs = 5000;

struct Options {
  std::int64_t debounce_ms = 90;
  std::int64_t max_batch_delay_ms = 250;
  std::int64_t max_hold_ms = 30000;
  std::function<bool()> flush_blocked = [] { return false; };
  std::function<void()> handle_timeout = [] {};
};

enum class Status { created, running, closing, stopped };

// A one-shot completion signal that can be awaited with a bound (std::thread has no timed join).
class CompletionSignal {
 public:
  void set() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    cv_.notify_all();
  }
  bool is_set() const {
    std::lock_guard lock(mutex_);
    return done_;
  }
  // True when the signal was set within `timeout`. An interruption of the caller is raised.
  bool wait_for(std::chrono::milliseconds timeout) const {
    util::WakeOnCancel wake([this] {
      std::lock_guard guard(mutex_);
      cv_.notify_all();
    });
    std::unique_lock lock(mutex_);
    bool ok = cv_.wait_for(lock, timeout, [&] { return done_ || util::is_interrupted(); });
    if (!done_) util::check_interrupted();
    return ok && done_;
  }

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable cv_;
  bool done_ = false;
};

template <typename Entry>
class EventQueue : public std::enable_shared_from_this<EventQueue<Entry>> {
 public:
  using Batch = std::vector<Entry>;
  using Handler = std::function<void(Batch)>;

  static std::shared_ptr<EventQueue> create(std::string thread_name, Options options = {}) {
    return std::shared_ptr<EventQueue>(new EventQueue(std::move(thread_name), std::move(options)));
  }

  const std::string& thread_name() const { return thread_name_; }
  const Options& options() const { return options_; }
  // Set once the queue has finished; nothing in the system waits on it.
  const CompletionSignal& stopped() const { return stopped_; }

  Status status() const {
    std::lock_guard lock(mutex_);
    return status_;
  }
  bool has_thread() const {
    std::lock_guard lock(mutex_);
    return thread_token_ != nullptr;
  }

  // Starts the processor thread once; later calls and calls after a stop do nothing.
  std::shared_ptr<EventQueue> start(Handler handler) {
    bool create_thread = false;
    {
      std::lock_guard lock(mutex_);
      if (status_ == Status::created) {
        status_ = Status::running;
        thread_token_ = util::CancellationToken::create();
        create_thread = true;
      }
    }
    if (create_thread) {
      auto self = this->shared_from_this();
      auto token = thread_token_;
      std::lock_guard lock(thread_mutex_);
      thread_ = std::thread([self, token, handler = std::move(handler)] {
        util::CancellationScope scope(token);
        util::set_current_thread_name(self->thread_name_);
        self->thread_id_.store(std::this_thread::get_id());
        try {
          self->run_processor(handler);
        } catch (const util::Interrupted&) {
        } catch (const std::exception& e) {
          spdlog::error("Watcher event queue processor ended: {}", e.what());
        } catch (...) {
        }
        self->thread_done_.set();
      });
    }
    return this->shared_from_this();
  }

  // The processor holds the queue while it runs, so the last owner is either a thread that
  // already joined it or the processor itself, which cannot.
  ~EventQueue() {
    if (thread_.joinable()) {
      if (thread_.get_id() == std::this_thread::get_id()) thread_.detach();
      else thread_.join();
    }
  }

  // Appends the entry unless the queue is closing or stopped; never waits for the processor.
  std::optional<bool> submit(Entry entry) {
    {
      std::lock_guard lock(mutex_);
      if (status_ != Status::created && status_ != Status::running) return std::nullopt;
      queue_.push_back(Item{std::move(entry), false});
    }
    cv_.notify_one();
    return true;
  }

  // Stops the queue, discarding what is queued; from another thread waits at most
  // kShutdownTimeoutMs for the processor, then interrupts it. Safe from the handler itself.
  void stop() {
    Status previous;
    util::CancellationTokenPtr token;
    {
      std::lock_guard lock(mutex_);
      previous = status_;
      token = thread_token_;
      if (status_ != Status::stopped) {
        status_ = Status::closing;
        queue_.clear();
        queue_.push_back(Item{std::nullopt, true});
      }
    }
    cv_.notify_one();
    if (token) {
      if (thread_id_.load() == std::this_thread::get_id()) return;
      if (!thread_done_.wait_for(std::chrono::milliseconds(kShutdownTimeoutMs))) {
        token->cancel();
        // An interrupted handler gets as long again to let go; one that still holds on is
        // left running rather than letting the stop hang.
        if (!thread_done_.wait_for(std::chrono::milliseconds(kShutdownTimeoutMs))) {
          spdlog::warn("Watcher event queue processor did not stop; leaving it behind");
          return;
        }
      }
      join_processor();
    } else if (previous == Status::created) {
      finish();
    }
  }

 private:
  struct Item {
    std::optional<Entry> entry;
    bool stop = false;
  };
  enum class Mode { normal, holding, settling };

  EventQueue(std::string thread_name, Options options)
      : thread_name_(std::move(thread_name)), options_(std::move(options)) {}

  // Joins the processor once it has signalled its end (only its last few steps remain), so
  // that nothing of it runs after the stop returns: not at exit, when statics are destroyed.
  void join_processor() {
    std::lock_guard lock(thread_mutex_);
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
  }

  void finish() {
    {
      std::lock_guard lock(mutex_);
      status_ = Status::stopped;
    }
    stopped_.set();
  }

  // The next item, waiting at most `wait_ms` (forever when absent); nothing on a time-out.
  std::optional<Item> take(std::optional<std::int64_t> wait_ms) {
    util::WakeOnCancel wake([this] {
      std::lock_guard guard(mutex_);
      cv_.notify_all();
    });
    std::unique_lock lock(mutex_);
    auto ready = [&] { return !queue_.empty() || util::is_interrupted(); };
    if (wait_ms) {
      cv_.wait_for(lock, std::chrono::milliseconds(*wait_ms), ready);
    } else {
      cv_.wait(lock, ready);
    }
    if (queue_.empty()) {
      lock.unlock();
      util::check_interrupted();
      return std::nullopt;
    }
    Item item = std::move(queue_.front());
    queue_.pop_front();
    return item;
  }

  void run_processor(const Handler& handler) {
    struct Finish {
      EventQueue* q;
      ~Finish() { q->finish(); }
    } finish_on_exit{this};
    for (;;) {
      auto batch = collect_batch();
      if (!batch) return;
      try {
        handler(std::move(*batch));
      } catch (const util::Interrupted&) {
        // The stop that interrupted the handler has queued its stop signal: the next take ends.
        spdlog::error("Watcher event queue handler failed: Interrupted");
        util::current_token()->clear();
      } catch (const std::exception& e) {
        spdlog::error("Watcher event queue handler failed: {}", e.what());
      }
    }
  }

  bool blocked() {
    try {
      if (!options_.flush_blocked) throw std::runtime_error("No flush predicate");
      return options_.flush_blocked();
    } catch (const std::exception& e) {
      spdlog::warn("Watcher flush predicate failed; flushing batch: {}", e.what());
      return false;
    }
  }

  // A window: ends after `debounce` without an entry or `delay` after it began. False when it
  // met the stop signal.
  bool collect_window(std::int64_t debounce, std::int64_t delay, Batch& batch) {
    const std::int64_t deadline = now_ms() + delay;
    for (;;) {
      std::int64_t wait = std::min(debounce, deadline - now_ms());
      if (wait < 1) return true;
      auto item = take(wait);
      if (!item) return true;
      if (item->stop) return false;
      batch.push_back(std::move(*item->entry));
    }
  }

  std::optional<Batch> collect_batch() {
    auto first = take(std::nullopt);
    while (!first) first = take(std::nullopt);
    const std::int64_t hold_deadline = now_ms() + options_.max_hold_ms;
    if (first->stop) return std::nullopt;
    Mode mode = Mode::normal;
    Batch batch;
    batch.push_back(std::move(*first->entry));
    for (;;) {
      bool settling = mode == Mode::settling;
      std::int64_t debounce = settling ? 2 * options_.max_batch_delay_ms : options_.debounce_ms;
      std::int64_t delay = settling ? 2 * options_.max_batch_delay_ms : options_.max_batch_delay_ms;
      if (!collect_window(debounce, delay, batch)) return std::nullopt;
      if (hold_deadline < now_ms()) {
        if (options_.handle_timeout) options_.handle_timeout();
        return batch;
      }
      if (blocked()) {
        mode = Mode::holding;
      } else if (mode == Mode::holding) {
        mode = Mode::settling;
      } else {
        return batch;
      }
    }
  }

  const std::string thread_name_;
  const Options options_;
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<Item> queue_;
  Status status_ = Status::created;
  util::CancellationTokenPtr thread_token_;
  std::atomic<std::thread::id> thread_id_{};
  CompletionSignal thread_done_;
  CompletionSignal stopped_;
  std::mutex thread_mutex_;  // guards thread_: start and concurrent stops
  std::thread thread_;
};

}  // namespace veltarion::devtools::ide::watch::eventq
