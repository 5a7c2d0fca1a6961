#include "veltarion/util/locks/locks.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <system_error>

#include "veltarion/util/cancellation.hpp"
#include "veltarion/util/concurrent.hpp"

namespace veltarion::util::locks {

Hold& Hold::operator=(Hold&& o) noexcept {
  if (this != &o) {
    close();
    r_ = std::move(o.r_);
  }
  return *this;
}

void Hold::close() {
  if (auto r = std::move(r_)) r->release();
}

// ---------------------------------------------------------------------------------------------

std::uint64_t StampedRwLock::read_lock() {
  std::unique_lock lock(mutex_);
  cv_.wait(lock, [&] { return !writer_; });
  ++readers_;
  return next_stamp(false);
}

std::uint64_t StampedRwLock::write_lock() {
  std::unique_lock lock(mutex_);
  cv_.wait(lock, [&] { return !writer_ && readers_ == 0; });
  writer_ = true;
  return next_stamp(true);
}

std::uint64_t StampedRwLock::try_read_lock() {
  std::lock_guard lock(mutex_);
  if (writer_) return 0;
  ++readers_;
  return next_stamp(false);
}

std::uint64_t StampedRwLock::try_write_lock() {
  std::lock_guard lock(mutex_);
  if (writer_ || readers_ > 0) return 0;
  writer_ = true;
  return next_stamp(true);
}

void StampedRwLock::unlock(std::uint64_t stamp) {
  {
    std::lock_guard lock(mutex_);
    if (is_write(stamp))
      writer_ = false;
    else if (readers_ > 0)
      --readers_;
  }
  cv_.notify_all();
}

namespace {

// A hold that keeps its lock alive until closed: a lock kept in the weak singleton table must
// not vanish (and be replaced by a fresh, unlocked one) while it is held.
template <class L>
struct KeptHold : Releasable {
  std::shared_ptr<L> lock;
  std::uint64_t stamp;
  KeptHold(std::shared_ptr<L> l, std::uint64_t s) : lock(std::move(l)), stamp(s) {}
  void release() override { lock->release(stamp); }
};

class StampedLock : public Lock, public std::enable_shared_from_this<StampedLock> {
 public:
  Hold acquire(bool shared) override { return hold(shared ? l_.read_lock() : l_.write_lock()); }
  std::optional<Hold> try_acquire(bool shared) override {
    std::uint64_t stamp = shared ? l_.try_read_lock() : l_.try_write_lock();
    if (stamp == 0) return std::nullopt;
    return hold(stamp);
  }
  void release(std::uint64_t stamp) { l_.unlock(stamp); }

 private:
  Hold hold(std::uint64_t stamp) {
    return Hold(std::make_unique<KeptHold<StampedLock>>(shared_from_this(), stamp));
  }
  StampedRwLock l_;
};

// ---------------------------------------------------------------------------------------------

class SyncFileLock : public Lock, public std::enable_shared_from_this<SyncFileLock> {
 public:
  SyncFileLock(std::filesystem::path f, unsigned create_mode) : f_(std::move(f)), create_mode_(create_mode) {}
  ~SyncFileLock() override {
    if (fd_ >= 0) ::close(fd_);
  }

  Hold acquire(bool shared) override {
    return *take(shared ? stamped_.read_lock() : stamped_.write_lock(), shared, true);
  }

  std::optional<Hold> try_acquire(bool shared) override {
    return take(shared ? stamped_.try_read_lock() : stamped_.try_write_lock(), shared, false);
  }

  void release(std::uint64_t stamp) {
    // The operating-system lock goes before the in-process hold, so a thread of this
    // process that waited behind an exclusive holder finds no lock left over.
    close_one();
    stamped_.unlock(stamp);
  }

 private:
  // With the in-process hold `stamp` taken (0: not granted), adds this holder to the
  // operating-system lock, taking that lock first when the process holds none. Whatever fails
  // gives back what it took.
  std::optional<Hold> take(std::uint64_t stamp, bool shared, bool wait) {
    if (stamp == 0) return std::nullopt;
    try {
      std::lock_guard critical(critical_);
      assert_lock_state(shared);
      if (fd_ < 0) {
        int fd = open_file();
        bool granted = false;
        try {
          granted = wait ? (wait_for_os_lock(fd, shared), true) : try_os_lock(fd, shared);
        } catch (...) {
          ::close(fd);
          throw;
        }
        if (!granted) {
          ::close(fd);
          stamped_.unlock(stamp);
          return std::nullopt;
        }
        fd_ = fd;
        fd_shared_ = shared;
      }
      ++holder_count_;
    } catch (...) {
      stamped_.unlock(stamp);
      throw;
    }
    return make_hold(stamp);
  }

  Hold make_hold(std::uint64_t stamp) {
    return Hold(std::make_unique<KeptHold<SyncFileLock>>(shared_from_this(), stamp));
  }

  void close_one() {
    std::lock_guard critical(critical_);
    if (fd_ < 0) return;
    if (--holder_count_ == 0) {
      ::close(fd_);  // closing the last descriptor of the description releases its lock
      fd_ = -1;
    }
  }

  void assert_lock_state(bool shared) const {
    bool present = fd_ >= 0;
    if (present && !(shared && fd_shared_)) {
      throw LockStateError("Invalid lock state.", {{"lock-attempt-shared?", shared},
                                                   {"lock-actual-shared?", fd_shared_}});
    }
    if (present != (holder_count_ > 0)) {
      throw LockStateError("Invalid lock state",
                           {{"lock", present ? nlohmann::ordered_json(f_.string()) : nullptr},
                            {"holder-count", holder_count_}});
    }
  }

  int open_file() const {
    int fd = ::open(f_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, static_cast<mode_t>(create_mode_));
    if (fd < 0)
      throw std::filesystem::filesystem_error("Cannot open lock file", f_,
                                              std::error_code(errno, std::generic_category()));
    return fd;
  }

  // True when granted; false when another process holds a conflicting lock.
  bool try_os_lock(int fd, bool shared) const {
    struct flock fl {};
    fl.l_type = shared ? F_RDLCK : F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;  // the whole file, whatever its size
    for (;;) {
      if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return true;
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EACCES) return false;
      throw std::filesystem::filesystem_error("Cannot lock file", f_,
                                              std::error_code(errno, std::generic_category()));
    }
  }

  // Waits for the operating-system lock in short cancellable sleeps, so cancelling the
  // waiting thread ends the wait at once (a blocking F_OFD_SETLKW could not be woken).
  void wait_for_os_lock(int fd, bool shared) const {
    auto pause = std::chrono::milliseconds(1);
    while (!try_os_lock(fd, shared)) {
      sleep_for(pause);
      pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
  }

  const std::filesystem::path f_;
  const unsigned create_mode_;
  StampedRwLock stamped_;
  std::mutex critical_;
  int fd_ = -1;  // the descriptor that carries this process's lock, or -1
  bool fd_shared_ = false;
  std::int64_t holder_count_ = 0;
};

// The handle callers get: keeps the one SyncFileLock alive while referenced.
class FileLockHandle : public Lock {
 public:
  explicit FileLockHandle(std::shared_ptr<SyncFileLock> l) : l_(std::move(l)) {}
  Hold acquire(bool shared) override { return l_->acquire(shared); }
  std::optional<Hold> try_acquire(bool shared) override { return l_->try_acquire(shared); }

 private:
  std::shared_ptr<SyncFileLock> l_;
};

}  // namespace

std::shared_ptr<Lock> stamped_lock() { return std::make_shared<StampedLock>(); }

Hold lock_singleton(const Value& key, bool shared) {
  auto lock = singleton<StampedLock>(key, [] { return new StampedLock(); });
  return lock->acquire(shared);
}

std::string file_lock_key(const std::filesystem::path& f) {
  namespace fs = std::filesystem;
  fs::path parent = f.parent_path();
  if (parent.empty()) parent = ".";
  std::error_code ec;
  fs::path canonical = fs::weakly_canonical(fs::absolute(parent, ec), ec);
  if (ec) canonical = fs::absolute(parent).lexically_normal();
  return (canonical / f.filename()).string();
}

std::shared_ptr<Lock> file_lock(const std::filesystem::path& f, unsigned create_mode) {
  std::string canonical = file_lock_key(f);
  Value key = Value::vector({Value::keyword("veltarion.util.locks/file-lock"), Value(canonical)});
  // Opened by its canonical path, so a later change of working directory cannot redirect it.
  auto lock = singleton<SyncFileLock>(key, [&] { return new SyncFileLock(canonical, create_mode); });
  return std::make_shared<FileLockHandle>(std::move(lock));
}

Hold lock_file(const std::filesystem::path& f, bool shared, unsigned create_mode) {
  return file_lock(f, create_mode)->acquire(shared);
}

}  // namespace veltarion::util::locks
