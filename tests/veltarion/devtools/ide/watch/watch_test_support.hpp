#pragma once

// A scripted ignore checker for the watch tests: paths below any of the `ignored` prefixes are
// ignored, every query is recorded, and a test can make queries fail.

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "veltarion/devtools/ide/watch/ignore_checker.hpp"

namespace vx_watch_test {

class ScriptedChecker : public veltarion::devtools::ide::watch::IgnoreChecker {
 public:
  explicit ScriptedChecker(std::vector<std::string> ignored = {}) : ignored_(std::move(ignored)) {}

  std::vector<std::string> non_ignored_paths(const std::vector<std::string>& paths) override {
    std::lock_guard lock(mutex_);
    if (stopped) throw std::runtime_error("Git ignore checker is stopped");
    if (fail) throw std::runtime_error("Git ignore checker timed out");
    std::vector<std::string> out;
    for (const auto& p : paths) {
      queries.push_back(p);
      bool hidden = false;
      for (const auto& prefix : ignored_) {
        if (p == prefix || p.rfind(prefix + "/", 0) == 0) hidden = true;
      }
      if (!hidden) out.push_back(p);
    }
    return out;
  }
  void reset() override { ++resets; }
  void stop() override { stopped = true; }
  void set_ignored(std::vector<std::string> ignored) {
    std::lock_guard lock(mutex_);
    ignored_ = std::move(ignored);
  }
  std::vector<std::string> asked() {
    std::lock_guard lock(mutex_);
    return queries;
  }

  std::atomic<bool> fail{false};
  std::atomic<bool> stopped{false};
  std::atomic<int> resets{0};

 private:
  std::mutex mutex_;
  std::vector<std::string> ignored_;
  std::vector<std::string> queries;
};

}  // namespace vx_watch_test
