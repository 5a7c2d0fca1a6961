#pragma once

// Locks of one shape: `acquire` waits and returns a hold, `try_acquire` never waits; a hold
// releases exactly what its acquisition took when closed (or destroyed). Locks are not
// re-entrant: a thread never asks for the exclusive hold while it holds any hold on the same
// lock, nor for any hold while it holds the exclusive one.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "veltarion/util/value.hpp"
#include "veltarion/util/call_stack.hpp"

namespace veltarion::util::locks {

// What a hold gives back when it is closed.
class Releasable {
 public:
  virtual ~Releasable() = default;
  virtual void release() = 0;
};

// A closeable hold. Only the first close acts; any thread may close it.
class Hold {
 public:
  Hold() = default;
  explicit Hold(std::unique_ptr<Releasable> r) : r_(std::move(r)) {}
  Hold(Hold&& o) noexcept : r_(std::move(o.r_)) {}
  Hold& operator=(Hold&& o) noexcept;
  ~Hold() { close(); }
  void close();
  bool is_open() const { return r_ != nullptr; }

 private:
  std::unique_ptr<Releasable> r_;
};

class Lock {
 public:
  virtual ~Lock() = default;
  virtual Hold acquire(bool shared) = 0;
  virtual std::optional<Hold> try_acquire(bool shared) = 0;
};

// Many readers or one writer; not re-entrant, not owned by threads. An acquisition returns a
// non-zero stamp that names its mode and that its release takes back; a failed try gives 0.
// Waiting does not end on cancellation: the caller keeps its cancelled flag and notices at its
// next interruptible step.
class StampedRwLock {
 public:
  std::uint64_t read_lock();
  std::uint64_t write_lock();
  std::uint64_t try_read_lock();
  std::uint64_t try_write_lock();
  void unlock(std::uint64_t stamp);
  static bool is_write(std::uint64_t stamp) { return stamp & 1; }

 private:
  std::uint64_t next_stamp(bool write) { return ((++counter_) << 1) | (write ? 1 : 0); }
  std::mutex mutex_;
  std::condition_variable cv_;
  int readers_ = 0;
  bool writer_ = false;
  std::uint64_t counter_ = 0;
};

// A new in-process lock over a fresh StampedRwLock.
std::shared_ptr<Lock> stamped_lock();

// A hold on the one in-process lock the process keeps for `key` while anybody holds it.
// Keys equal by value share the lock; keep keys apart from other singleton users by a marker.
Hold lock_singleton(const Value& key, bool shared = false);

// An inconsistency inside the process (never produced by sound use), with its data.
class LockStateError : public std::logic_error, public veltarion::util::WithCallStack {
 public:
  LockStateError(const std::string& message, nlohmann::ordered_json data)
      : std::logic_error(message), data_(std::move(data)) {}
  const nlohmann::ordered_json& data() const { return data_; }

 private:
  nlohmann::ordered_json data_;
};

// The one lock per lock file in this process: an in-process read/write lock plus the
// operating-system lock on the file (shared or exclusive, per open file description), taken
// once for all holds of the process. Between processes the operating-system lock decides.
// The lock file is opened read-write and created empty when missing (its folder must exist);
// it is never truncated or deleted here. Every descriptor is close-on-exec, so children never
// inherit a lock. Two path texts for one file share one lock: it is keyed by the canonical
// parent folder and the file name. A lock file that is created gets `create_mode` less the
// umask (owner-only locks in private folders pass 0600); the first use of a path in the process
// decides.
std::shared_ptr<Lock> file_lock(const std::filesystem::path& f, unsigned create_mode = 0666);
Hold lock_file(const std::filesystem::path& f, bool shared, unsigned create_mode = 0666);

// The key that identifies a lock file within the process.
std::string file_lock_key(const std::filesystem::path& f);

}  // namespace veltarion::util::locks
