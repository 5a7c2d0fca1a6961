/*
 * Turns inotify records into native events for one repository. `start` works out which directories
 * to register and which paths count, wraps these rules in a visitor and a listener, and hands them
 * to the back-end from the factory. The inotify back-end registers directories on the calling
 * thread, then a detached loop thread reads records, maps watch descriptors back to paths and
 * calls the listener, which filters and submits. Registration has to be finished before the loop
 * starts, and the loop keeps its watcher alive until it ends. Closing sets a flag, wakes the loop
 * through an eventfd and waits for it for a limited time.
 */
#include "veltarion/devtools/ide/watch/native_watcher.hpp"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#include <spdlog/spdlog.h>

#include "veltarion/devtools/ide/watch/eventq.hpp"
#include "veltarion/util/concurrent.hpp"
#include "veltarion/util/path.hpp"

namespace veltarion::devtools::ide::watch::native_watcher {

namespace {

// Attribute changes are not asked for, so a mere chmod is not reported. IN_ONLYDIR and
// IN_DONT_FOLLOW make a path that is now a file or a symlink fail with ENOTDIR, which `add_watch`
// passes over.
constexpr std::uint32_t kDirectoryMask = IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_DELETE | IN_MOVED_FROM |
                                         IN_MOVED_TO | IN_DELETE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW;

class InotifyWatcher : public DirectoryWatcher, public std::enable_shared_from_this<InotifyWatcher> {
 public:
  InotifyWatcher(std::vector<fs::path> directories, ChangeListener listener, Visitor visitor)
      : directories_(std::move(directories)), listener_(std::move(listener)), visitor_(std::move(visitor)) {
    // Non-blocking, because the loop reads until EAGAIN and would otherwise hang in `read`, where
    // a stop cannot wake it.
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) throw std::system_error(errno, std::generic_category(), "inotify_init1");
    wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wake_ < 0) {
      // The destructor does not run when a constructor throws, so the first descriptor is closed
      // here; errno is saved first because `close` may change it.
      int err = errno;
      ::close(fd_);
      throw std::system_error(err, std::generic_category(), "eventfd");
    }
  }
  ~InotifyWatcher() override {
    ::close(fd_);
    ::close(wake_);
  }

  void watch_async(std::function<void(std::exception_ptr)> finished) override {
    try {
      for (const auto& dir : directories_) {
        visitor_(dir, [this](const fs::path& d) { add_watch(d); }, [](const fs::path&) {});
      }
    } catch (...) {
      // No loop thread exists on this path, so `loop_started_` stays false and a later `close`
      // does not wait.
      finished(std::current_exception());
      return;
    }
    // The thread is detached, so its own reference is what keeps the descriptors open while the
    // loop uses them. `shared_from_this` needs the object to be owned by a shared_ptr already, as
    // it is when `make_inotify_watcher` creates it.
    auto self = shared_from_this();
    std::thread([self, finished = std::move(finished)] {
      util::set_current_thread_name(kLoopThreadName);
      std::exception_ptr failure;
      try {
        self->run_loop();
      } catch (...) {
        failure = std::current_exception();
      }
      // Runs on the loop thread and before the signal: a `close` made from within it must not wait
      // for that signal, which is why `close` compares thread names.
      finished(failure);
      self->loop_done_.set();
    }).detach();
    loop_started_ = true;
  }

  void close() override {
    if (closed_.exchange(true)) return;
    // The loop polls without a timeout, so the flag alone would go unnoticed until the next file
    // event; the write makes `poll` return.
    std::uint64_t one = 1;
    [[maybe_unused]] auto n = ::write(wake_, &one, sizeof one);
    // Wait for the loop so no watch thread outlives its stop, unless called from the loop.
    if (loop_started_ && util::current_thread_name() != kLoopThreadName) {
      loop_done_.wait_for(std::chrono::milliseconds(eventq::kShutdownTimeoutMs));
    }
  }

 private:
  void add_watch(const fs::path& dir) {
    int wd = inotify_add_watch(fd_, dir.c_str(), kDirectoryMask);
    if (wd < 0) {
      int err = errno;
      // A directory that vanished while it was walked has nothing left to watch.
      if (err == ENOENT || err == ENOTDIR) return;
      if (err == ENOSPC) {
        throw std::system_error(err, std::generic_category(),
                                "Out of inotify watches (fs.inotify.max_user_watches) registering " + dir.string());
      }
      throw std::system_error(err, std::generic_category(), "inotify_add_watch " + dir.string());
    }
    std::lock_guard lock(mutex_);
    paths_[wd] = dir;
  }

  // Stops watching `dir` and everything below it (a directory moved away keeps its watch).
  void drop_tree(const fs::path& dir) {
    // Watches follow the inode, so a directory moved from `a` to `b` would go on reporting under
    // `a`. Removing the watches makes the kernel queue IN_IGNORED records, which `handle` drops
    // because their descriptors are no longer in the map.
    std::lock_guard lock(mutex_);
    for (auto it = paths_.begin(); it != paths_.end();) {
      if (watch_paths::starts_with(it->second, dir)) {
        inotify_rm_watch(fd_, it->first);
        it = paths_.erase(it);
      } else {
        ++it;
      }
    }
  }

  std::optional<fs::path> path_of(int wd) {
    std::lock_guard lock(mutex_);
    auto it = paths_.find(wd);
    if (it == paths_.end()) return std::nullopt;
    return it->second;
  }

  void emit(EventKind kind, const fs::path& path, const std::optional<fs::path>& root) {
    try {
      listener_.on_event(DirectoryEvent{kind, path, root});
    } catch (...) {
      listener_.on_failure(std::current_exception());
    }
  }

  // A directory that appeared: watch it and report what is already inside, since files created
  // before its watch was added produce no events of their own.
  void walk_new_directory(const fs::path& dir, const fs::path& root) {
    // The visitor applies the directory rules, so a directory it rejects is neither watched nor
    // listed. A file created between adding the watch and listing can be reported twice, by the
    // walk and by its own event.
    visitor_(
        dir,
        [&](const fs::path& d) {
          add_watch(d);
          if (d != dir) emit(EventKind::create, d, root);
        },
        [&](const fs::path& f) { emit(EventKind::create, f, root); });
  }

  void handle(const inotify_event& ev) {
    // Tested first, since an overflow record belongs to no single watch and carries the descriptor
    // -1.
    if (ev.mask & IN_Q_OVERFLOW) {
      emit(EventKind::overflow, {}, std::nullopt);
      return;
    }
    auto dir = path_of(ev.wd);
    if (!dir) return;
    if (ev.mask & IN_IGNORED) {
      std::lock_guard lock(mutex_);
      paths_.erase(ev.wd);
      return;
    }
    if (ev.mask & IN_DELETE_SELF) return;  // the parent reports the deletion
    fs::path path = ev.len > 0 ? *dir / ev.name : *dir;
    bool is_dir = ev.mask & IN_ISDIR;
    if (ev.mask & (IN_CREATE | IN_MOVED_TO)) {
      emit(EventKind::create, path, *dir);
      if (is_dir) {
        try {
          // A failed registration, such as ENOSPC, is a plain system_error and not a
          // filesystem_error, so it passes the handler below and reaches `on_failure` through
          // `run_loop`.
          walk_new_directory(path, *dir);
        } catch (const std::filesystem::filesystem_error&) {
          // Gone again before it could be walked; its deletion is reported by the parent.
        }
      }
    } else if (ev.mask & (IN_DELETE | IN_MOVED_FROM)) {
      if (is_dir && (ev.mask & IN_MOVED_FROM)) drop_tree(path);
      emit(EventKind::remove, path, *dir);
    } else if (ev.mask & (IN_MODIFY | IN_CLOSE_WRITE)) {
      if (!is_dir) emit(EventKind::modify, path, *dir);
    }
  }

  void run_loop() {
    alignas(inotify_event) char buffer[64 * 1024];
    pollfd fds[2] = {{fd_, POLLIN, 0}, {wake_, POLLIN, 0}};
    while (!closed_.load()) {
      int n = ::poll(fds, 2, -1);
      if (n < 0) {
        if (errno == EINTR) continue;
        throw std::system_error(errno, std::generic_category(), "poll");
      }
      if (closed_.load() || (fds[1].revents & POLLIN)) return;
      for (;;) {
        // A full queue is thousands of records: a stop must not wait for all of them, nor may
        // any of them reach the consumer after its stop returned.
        if (closed_.load()) return;
        ssize_t len = ::read(fd_, buffer, sizeof buffer);
        if (len < 0) {
          if (errno == EAGAIN || errno == EINTR) break;
          throw std::system_error(errno, std::generic_category(), "read inotify");
        }
        if (len == 0) break;
        for (char* p = buffer; p < buffer + len;) {
          if (closed_.load()) return;
          auto* ev = reinterpret_cast<inotify_event*>(p);
          try {
            handle(*ev);
          } catch (...) {
            listener_.on_failure(std::current_exception());
          }
          // Records vary in length: `len` counts the name with its padding, so a 16-byte header
          // with `len` 16 puts the next record 32 bytes on.
          p += sizeof(inotify_event) + ev->len;
        }
      }
    }
  }

  std::vector<fs::path> directories_;
  ChangeListener listener_;
  Visitor visitor_;
  int fd_ = -1;
  int wake_ = -1;
  std::mutex mutex_;
  // Watch descriptor to directory path, guarded by `mutex_`.
  std::map<int, fs::path> paths_;
  std::atomic<bool> closed_{false};
  std::atomic<bool> loop_started_{false};
  eventq::CompletionSignal loop_done_;
};

NativeEvent overflow_event(const fs::path& root) {
  return NativeEvent{"overflow", {}, util::path::canonical_path(root), {"watcher-overflow"}, nullptr};
}

NativeEvent watcher_error_event(const fs::path& directory, std::exception_ptr failure) {
  return NativeEvent{"overflow", {}, util::path::canonical_path(directory), {"watcher-error"}, std::move(failure)};
}

std::string message_of(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown failure";
  }
}

}  // namespace

std::shared_ptr<DirectoryWatcher> make_inotify_watcher(std::vector<fs::path> directories, ChangeListener listener,
                                                      Visitor visitor) {
  return std::make_shared<InotifyWatcher>(std::move(directories), std::move(listener), std::move(visitor));
}

NativeWatch start(const StartRequest& request, const WatcherFactory& factory) {
  namespace wp = watch_paths;
  std::optional<fs::path> refs;
  if (auto it = request.git_metadata.find("refs"); it != request.git_metadata.end()) refs = it->second;
  std::vector<fs::path> recursive_roots = request.watch_roots;
  if (refs && util::path::is_directory(*refs)) recursive_roots.push_back(*refs);

  wp::PathSet exact_paths;
  for (const auto& [name, path] : request.git_metadata) {
    if (name != "refs") exact_paths.insert(path);
  }
  exact_paths.insert(request.exact_files.begin(), request.exact_files.end());
  // A `.gitignore` above a watch root changes what is ignored inside it, yet lies outside that
  // root's recursive watch.
  for (const auto& f : wp::ancestor_ignore_files(request.repo_root, request.watch_roots)) exact_paths.insert(f);

  auto checker = request.checker;
  auto repo_root = request.repo_root;
  wp::DirectoryTest directory_test = [repo_root, checker](const fs::path& d) {
    return wp::include_directory(repo_root, *checker, d);
  };
  auto pruned = std::make_shared<wp::PrunedDirectories>();

  // Parents of exact files that the recursive watch does not cover are registered on their own;
  // a parent inside a root that the rules reject is pruned, so only its exact files report.
  std::vector<fs::path> exact_dirs;
  for (const auto& p : exact_paths) {
    fs::path parent = p.parent_path();
    if (parent.empty() || parent == p) continue;
    bool covered = false;
    // With root `/r` and exact file `/r/.git/HEAD`, the parent `/r/.git` is refused here for its
    // `.git` component, so it is registered on its own and not marked as pruned.
    if (wp::recursively_watched(request.watch_roots, parent)) {
      if (directory_test(parent)) {
        covered = true;
      } else {
        pruned->add(parent);
      }
    }
    if (!covered) exact_dirs.push_back(parent);
  }

  std::vector<fs::path> watch_dirs;
  // Missing directories and duplicates are left out. Order matters, since the first entry is the
  // root named in error events and in overflows that carry none.
  auto add_dir = [&](const fs::path& d) {
    if (util::path::is_directory(d) && std::find(watch_dirs.begin(), watch_dirs.end(), d) == watch_dirs.end()) {
      watch_dirs.push_back(d);
    }
  };
  for (const auto& r : recursive_roots) add_dir(r);
  for (const auto& d : exact_dirs) add_dir(d);
  if (watch_dirs.empty()) throw std::runtime_error("Nothing to watch in " + request.repo_root.string());

  // The refs directory normally lies below `.git`, which `directory_test` refuses, so it is let
  // through before that test.
  auto visitor_test = [refs, directory_test](const fs::path& d) {
    if (refs && wp::starts_with(d, *refs)) return true;
    return directory_test(d);
  };
  auto visitor = std::make_shared<wp::RecursiveFileVisitor>(
      recursive_roots, wp::PathSet(watch_dirs.begin(), watch_dirs.end()), visitor_test, pruned);

  // `pruned` is shared with the visitor, so directories that later walks reject or accept again
  // change this filter as well.
  auto path_test = [recursive_roots, exact_paths, pruned](const fs::path& p) {
    return wp::watched_path(recursive_roots, exact_paths, *pruned, p);
  };

  const fs::path first_dir = watch_dirs.front();
  auto submit = request.submit;
  ChangeListener listener{
      [first_dir, path_test, submit](const DirectoryEvent& ev) {
        if (ev.kind == EventKind::overflow) {
          submit(overflow_event(ev.root.value_or(first_dir)));
        } else if (path_test(ev.path)) {
          submit(NativeEvent{"changes", {util::path::canonical_path(ev.path)}, std::nullopt, {}, nullptr});
        }
      },
      [first_dir, submit](std::exception_ptr failure) { submit(watcher_error_event(first_dir, std::move(failure))); }};

  auto watcher = factory(watch_dirs, std::move(listener),
                         [visitor](const fs::path& d, const wp::PathCallback& on_dir, const wp::PathCallback& on_file) {
                           visitor->visit(d, on_dir, on_file);
                         });

  auto registration_failed = std::make_shared<std::atomic<bool>>(false);
  // Held weakly, so that a back-end which stores the callback does not keep itself alive through
  // it.
  std::weak_ptr<DirectoryWatcher> weak = watcher;
  watcher->watch_async([first_dir, submit, weak, registration_failed](std::exception_ptr failure) {
    if (!failure) return;
    registration_failed->store(true);
    spdlog::error("File watching stopped for {}: {}", first_dir.string(), message_of(failure));
    submit(watcher_error_event(first_dir, failure));
    if (auto w = weak.lock()) {
      try {
        w->close();
      } catch (...) {
      }
    }
  });

  auto stopped = std::make_shared<std::atomic<bool>>(false);
  NativeWatch handle;
  handle.stop = [watcher, stopped] {
    bool expected = false;
    if (stopped->compare_exchange_strong(expected, true)) watcher->close();
  };
  handle.pruned_directories = pruned;
  handle.watch_directories = watch_dirs;
  // A registration failure is reported on this thread inside `watch_async`, so it is already in
  // the flag. The handle holds a copy: a loop failure after this point reaches the caller only as
  // a submitted event.
  handle.registration_failed = registration_failed->load();
  return handle;
}

void stop(const std::optional<NativeWatch>& watch) {
  if (watch && watch->stop) watch->stop();
}

}  // namespace veltarion::devtools::ide::watch::native_watcher
