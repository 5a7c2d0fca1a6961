/*
 * Holds process-wide tables and per-thread state for shared objects, thread names, delayed actions
 * and time limits. Singletons are found by key under one lock but built outside it. Delayed
 * actions run one after another on a single detached thread, and time limits build on them: a
 * limit schedules the cancellation of a token installed for its scope, and `memo_timeout` later
 * tells from the scope's frame whether an interruption came from a limit.
 */
#include "veltarion/util/concurrent.hpp"

#include <pthread.h>

#include <condition_variable>
#include <queue>
#include <thread>
#include <unordered_map>
#include <vector>

namespace veltarion::util {

// ---------------------------------------------------------------------------------------------
// Singletons

namespace {

struct SingletonEntry {
  // Weak, so the callers own the value and it dies with their last reference; the key can then be
  // made anew, even with another type.
  std::weak_ptr<void> value;
  std::type_index type = typeid(void);
  bool creating = false;
};

struct SingletonTable {
  std::mutex mutex;
  std::condition_variable created;
  std::unordered_map<Value, SingletonEntry, ValueHash> entries;
  // Counts finished makes, null results included. With 100 entries held the threshold is 100 / 2 +
  // 64 = 114, so the 115th triggers a purge.
  std::size_t inserts_since_purge = 0;

  // Needs the table's mutex held. An entry being created has an expired value as well, so without
  // the `creating` test it would be erased and a second thread could start the same make.
  void purge_dead() {
    for (auto it = entries.begin(); it != entries.end();) {
      if (!it->second.creating && it->second.value.expired())
        it = entries.erase(it);
      else
        ++it;
    }
    inserts_since_purge = 0;
  }
};

SingletonTable& singleton_table() {
  static auto* table = new SingletonTable();  // lives as long as the process
  return *table;
}

}  // namespace

std::shared_ptr<void> singleton_erased(const Value& key, std::type_index type,
                                       const std::function<std::shared_ptr<void>()>& make) {
  auto& table = singleton_table();
  std::unique_lock lock(table.mutex);
  for (;;) {
    // Looked up again on each turn, because the wait gives up the mutex and a purge may erase the
    // entry meanwhile.
    auto& entry = table.entries[key];
    if (auto live = entry.value.lock()) {
      if (entry.type != type) throw std::logic_error("singleton key holds another type of value");
      return live;
    }
    if (!entry.creating) break;
    // Another thread is making this key's value; a plain wait, since `make` is short.
    table.created.wait(lock);
  }
  // Set before the mutex is released, so later callers for this key wait. `make` may then ask for
  // other keys, but not its own, which would wait for itself.
  table.entries[key].creating = true;
  lock.unlock();
  std::shared_ptr<void> made;
  try {
    made = make();
  } catch (...) {
    lock.lock();
    // Lets one of the waiters become the next maker; all are woken because every key shares the
    // condition variable.
    table.entries[key].creating = false;
    lock.unlock();
    table.created.notify_all();
    throw;
  }
  lock.lock();
  auto& entry = table.entries[key];
  entry.creating = false;
  // A null result is returned but not recorded, so the next caller makes again.
  if (made) {
    entry.value = made;
    entry.type = type;
  }
  // Dead entries go in bulk once the table has grown by as many inserts as it holds.
  if (++table.inserts_since_purge > table.entries.size() / 2 + 64) table.purge_dead();
  lock.unlock();
  table.created.notify_all();
  return made;
}

// ---------------------------------------------------------------------------------------------
// Thread names

namespace {
thread_local std::optional<std::string> t_thread_name;
}

std::string current_thread_name() {
  if (t_thread_name) return *t_thread_name;
  char buf[64] = {};
  if (pthread_getname_np(pthread_self(), buf, sizeof buf) != 0) return {};
  return buf;
}

void set_current_thread_name(std::string name) {
  // Linux takes at most 15 bytes and a terminator and refuses longer names, so
  // "veltarion.util.concurrent.timer" becomes "veltarion.util." there; the full name stays in the
  // thread-local.
  std::string os_name = name.substr(0, 15);
  pthread_setname_np(pthread_self(), os_name.c_str());
  t_thread_name = std::move(name);
}

std::string unix_time_suffix_name(const std::string& saved, std::string_view suffix) {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::system_clock::now().time_since_epoch())
                .count();
  return saved + "___unix-time-millis_" + std::to_string(ms) + "__" + std::string(suffix);
}

// ---------------------------------------------------------------------------------------------
// The shared timer

void TimerTask::cancel() {
  int expected = 0;
  // Moves 0 (waiting) to 2 (cancelled). Once the timer has set 1 (started) this changes nothing,
  // and it does not wait for the action to end.
  state_.compare_exchange_strong(expected, 2);
}

class SharedTimer {
 public:
  static SharedTimer& instance() {
    // Never destroyed: the thread runs until the process ends and never keeps it alive.
    static auto* timer = new SharedTimer();
    return *timer;
  }

  TimerTaskPtr schedule(std::chrono::milliseconds delay, std::function<void()> action) {
    auto task = std::make_shared<TimerTask>();
    task->action_ = std::move(action);
    {
      std::lock_guard lock(mutex_);
      queue_.push(Item{std::chrono::steady_clock::now() + delay, seq_++, task});
    }
    cv_.notify_one();
    return task;
  }

 private:
  struct Item {
    std::chrono::steady_clock::time_point due;
    std::uint64_t seq;
    TimerTaskPtr task;
    // With `std::greater` the queue's top is the earliest due item; `seq` keeps equal times in the
    // order of scheduling.
    bool operator>(const Item& o) const { return due != o.due ? due > o.due : seq > o.seq; }
  };

  SharedTimer() {
    std::thread([this] { loop(); }).detach();
  }

  void loop() {
    set_current_thread_name("veltarion.util.concurrent.timer");
    std::unique_lock lock(mutex_);
    for (;;) {
      if (queue_.empty()) {
        cv_.wait(lock);
        continue;
      }
      // A copy, since a push during the wait may move the queue's items. After any wake the loop
      // looks at the top again, so a newly added earlier item is served first.
      auto due = queue_.top().due;
      if (std::chrono::steady_clock::now() < due) {
        cv_.wait_until(lock, due);
        continue;
      }
      TimerTaskPtr task = queue_.top().task;
      queue_.pop();
      int expected = 0;
      // Settles the race with `cancel`: just one of the two exchanges succeeds. A cancelled item
      // stays queued until it is due.
      if (!task->state_.compare_exchange_strong(expected, 1)) continue;  // cancelled
      // Released so that the action can itself schedule; a slow action still delays those behind
      // it.
      lock.unlock();
      try {
        task->action_();
      } catch (...) {
        // A task's failure is its own; the timer goes on.
      }
      // Frees what the action captured while unlocked, even if a caller still holds the task.
      task->action_ = nullptr;
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable cv_;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> queue_;
  std::uint64_t seq_ = 0;
};

TimerTaskPtr schedule(std::chrono::milliseconds delay, std::function<void()> action) {
  if (delay.count() < 0) throw std::invalid_argument("Negative delay.");
  return SharedTimer::instance().schedule(delay, std::move(action));
}

// ---------------------------------------------------------------------------------------------
// Time limits

namespace {
// The limits of calls that are running on this thread, innermost last.
thread_local std::vector<std::shared_ptr<detail::LimitFrame>> t_limits;
}

namespace detail {

LimitScope::LimitScope(std::chrono::milliseconds limit)
    : frame_(std::make_shared<LimitFrame>()),
      outer_(current_token()),
      token_(CancellationToken::create()) {
  std::weak_ptr<CancellationToken> weak = token_;
  // An interruption of the outer token reaches the scope's own token, at once if it was already
  // cancelled; `fired` then stays false, which sets it apart from a timeout.
  waker_id_ = outer_->add_waker([weak] {
    if (auto t = weak.lock()) t->cancel();
  });
  auto frame = frame_;
  task_ = schedule(limit, [frame, weak] {
    frame->fired.store(true);  // recorded before the interruption is delivered
    if (auto t = weak.lock()) t->cancel();
  });
  t_limits.push_back(frame_);
  scope_.emplace(token_);
}

LimitScope::~LimitScope() {
  // The outer token is current again before the rest is undone. Scopes must end in reverse order
  // on their own thread, since `pop_back` drops the innermost frame.
  scope_.reset();
  task_->cancel();
  t_limits.pop_back();
  outer_->remove_waker(waker_id_);
}

}  // namespace detail

// Must run while the limit's scope is open, as it reads this thread's frames.
std::exception_ptr memo_timeout(const Value&, std::exception_ptr error) {
  if (!error) return error;
  bool any_fired = false;
  // Outer limits count too: with 100 ms around 500 ms, the outer one fires first and interrupts
  // the inner call, whose own frame has not fired.
  for (auto& f : t_limits) any_fired = any_fired || f->fired.load();
  if (!any_fired) return error;
  try {
    std::rethrow_exception(error);
  } catch (const PropagatedTimeout&) {
    return error;
  } catch (const Interrupted&) {
    return std::make_exception_ptr(PropagatedTimeout());
  } catch (...) {
    return error;
  }
}

}  // namespace veltarion::util
