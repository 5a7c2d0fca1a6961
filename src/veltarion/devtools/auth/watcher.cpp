#include "veltarion/devtools/auth/watcher.hpp"

#include <pthread.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "veltarion/devtools/auth/storage.hpp"

namespace veltarion::devtools::auth::watcher {

namespace nw = ide::watch::native_watcher;
using Clock = std::chrono::steady_clock;

namespace {

std::string what(std::exception_ptr e) {
  try {
    if (e) std::rethrow_exception(e);
  } catch (const std::exception& x) {
    return x.what();
  } catch (...) {
  }
  return "unknown error";
}

// One scheduler thread: the callback runs once, the delay after the last trigger.
struct Debouncer {
  std::mutex mutex;
  std::condition_variable cv;
  std::optional<Clock::time_point> due;
  bool stopped = false;

  void trigger(long delay_ms) {
    std::lock_guard lock(mutex);
    due = Clock::now() + std::chrono::milliseconds(delay_ms);
    cv.notify_all();
  }
  void stop() {
    std::lock_guard lock(mutex);
    stopped = true;
    due.reset();
    cv.notify_all();
  }
  void run(const std::function<void()>& callback) {
    std::unique_lock lock(mutex);
    while (!stopped) {
      if (!due) {
        cv.wait(lock);
        continue;
      }
      if (cv.wait_until(lock, *due) == std::cv_status::no_timeout || !due || Clock::now() < *due) continue;
      due.reset();
      lock.unlock();
      try {
        callback();
      } catch (const std::exception& e) {
        spdlog::warn("Handling a credentials change failed: {}", e.what());
      } catch (...) {
        spdlog::warn("Handling a credentials change failed");
      }
      lock.lock();
    }
  }
};

bool slot_event(const nw::DirectoryEvent& event) {
  if (event.kind == nw::EventKind::overflow) return true;
  const auto name = event.path.filename().string();
  return !name.empty() && slot_file(name);
}

}  // namespace

bool slot_file(std::string_view name) {
  return name.ends_with(".json") && !name.starts_with(storage::kTempPrefix);
}

std::function<void()> start(const std::filesystem::path& directory, long delay_ms, std::function<void()> callback,
                            const nw::WatcherFactory& factory) {
  if (directory.empty()) throw std::invalid_argument("no credentials directory to watch");
  auto debouncer = std::make_shared<Debouncer>();
  nw::ChangeListener listener;
  listener.on_event = [debouncer, delay_ms](const nw::DirectoryEvent& event) {
    if (slot_event(event)) debouncer->trigger(delay_ms);
  };
  listener.on_failure = [](std::exception_ptr e) { spdlog::warn("Credentials watch failed: {}", what(e)); };
  // Only the directory itself: slot files never lie in sub-folders.
  nw::Visitor visitor = [](const std::filesystem::path& dir, const auto& on_directory, const auto&) {
    on_directory(dir);
  };
  std::shared_ptr<nw::DirectoryWatcher> dir_watcher = factory({directory}, listener, visitor);

  // The scheduler never keeps the process alive: it is detached and owns its shared state.
  std::thread scheduler([debouncer, callback = std::move(callback)] {
    pthread_setname_np(pthread_self(), kSchedulerThreadName);
    debouncer->run(callback);
  });
  scheduler.detach();

  auto stopped = std::make_shared<std::atomic<bool>>(false);
  auto stop = [stopped, dir_watcher, debouncer] {
    bool expected = false;
    if (!stopped->compare_exchange_strong(expected, true)) return;
    dir_watcher->close();
    debouncer->stop();
  };
  auto registration_failure = std::make_shared<std::exception_ptr>();
  // A failed registration is reported at once on this thread; a loop failure on the loop's.
  const auto caller = std::this_thread::get_id();
  dir_watcher->watch_async([stop, registration_failure, caller](std::exception_ptr failure) {
    if (failure && std::this_thread::get_id() == caller) {
      *registration_failure = failure;
      return;
    }
    if (failure) {
      spdlog::warn("Credentials watch stopped: {}", what(failure));
      stop();
    }
  });
  if (*registration_failure) {
    stop();
    std::rethrow_exception(*registration_failure);
  }
  return stop;
}

}  // namespace veltarion::devtools::auth::watcher
