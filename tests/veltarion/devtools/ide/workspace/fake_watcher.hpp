/*
 * Implements the GitWatcher interface in memory: set_watches replaces the root list, watches and
 * last_watches read it back, and after stop the first two throw. One mutex guards the roots, their
 * last copy and the stopped flag, so tests may call these from several threads.
 */
#pragma once

// A git watcher for workspace tests: it keeps its roots and its stopped flag and watches
// nothing; the test delivers its batches on its own thread.

#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <vector>

#include "veltarion/devtools/ide/workspace/model.hpp"

namespace vx_test {

namespace model = veltarion::devtools::ide::workspace::model;
using model::WatchEvent;

// A watcher that watches nothing: the test delivers its batches.
class FakeWatcher : public model::GitWatcher {
 public:
  FakeWatcher(std::filesystem::path root, model::WatchCallback cb, std::vector<std::filesystem::path> exact)
      : root_(std::move(root)), callback_(std::move(cb)), exact_(std::move(exact)) {}
  const std::filesystem::path& repo_root() const override { return root_; }
  const model::WatchCallback& callback() const override { return callback_; }
  const std::vector<std::filesystem::path>& exact_files() const override { return exact_; }
  // Returns whether the list changed, order included: {b, a} after {a, b} counts as a change. A
  // stopped watcher throws before it stores anything.
  bool set_watches(const std::vector<std::filesystem::path>& roots) override {
    std::lock_guard lock(mutex_);
    if (stopped_) throw std::runtime_error("Git watcher is stopped");
    bool changed = roots != roots_;
    roots_ = roots;
    last_ = roots;
    return changed;
  }
  std::vector<std::filesystem::path> watches() const override {
    std::lock_guard lock(mutex_);
    if (stopped_ || fail_reads) throw std::runtime_error("Git watcher is stopped");
    return roots_;
  }
  // Still answers after stop. It is empty until the first set_watches, whereas a list set to no
  // roots gives a present but empty vector.
  std::optional<std::vector<std::filesystem::path>> last_watches() const override {
    std::lock_guard lock(mutex_);
    return last_;
  }
  bool stopped() const override {
    std::lock_guard lock(mutex_);
    return stopped_;
  }
  void stop() override {
    std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  // Takes no lock, so the callback may call back into this watcher.
  void deliver(const std::vector<WatchEvent>& batch) { callback_(batch); }
  // Makes watches() throw the stopped error while stopped() still says false.
  bool fail_reads = false;

 private:
  std::filesystem::path root_;
  model::WatchCallback callback_;
  std::vector<std::filesystem::path> exact_;
  mutable std::mutex mutex_;
  std::vector<std::filesystem::path> roots_;
  std::optional<std::vector<std::filesystem::path>> last_;
  bool stopped_ = false;
};

}  // namespace vx_test
