#pragma once

// The order in which the editor hears the outcomes of the file reviews of one path.
//
// Reviews of one path can finish in any order: editor content is queued ahead of disk content,
// and one worker is slower than another. An editor keeps the last review it got for a path, so
// an outcome is sent only while no review of the path queued later has had its outcome sent;
// one that comes after is superseded and dropped. The outcomes of one path leave one at a time
// (the file review with its delta counts as one), so a check and its send are never split by
// another review of the path.
//
// A path is tracked only while reviews of it are queued or running: what this holds is bounded
// by the work queue, not by the number of files ever reviewed.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace veltarion::devtools::ide::workspace::outcome_order {

namespace fs = std::filesystem;

class OutcomeOrder {
 public:
  // A review of the path is about to be queued.
  void enter(const fs::path& root, const std::string& rel_path);
  // A review entered before has run, or has left the queue without running.
  void leave(const fs::path& root, const std::string& rel_path);

  // Runs `send` unless a review of the path with a later enqueue sequence has sent its outcome
  // already; true when it ran. A path not tracked here is sent without question.
  bool send_if_latest(const fs::path& root, const std::string& rel_path, std::int64_t sequence,
                      const std::function<void()>& send);

  // Paths with a review queued or running.
  std::size_t tracked() const;

 private:
  struct Path {
    std::mutex sending;         // held while one outcome of the path is sent
    std::int64_t last_sent = 0;  // under `sending`: the enqueue sequence of the last outcome sent
    std::size_t reviews = 0;     // under the map's lock
  };
  static std::string key(const fs::path& root, const std::string& rel_path);

  mutable std::mutex mutex_;  // the map and the review counts; never held while sending
  std::unordered_map<std::string, std::shared_ptr<Path>> paths_;
};

// Leaves a review entered before at the end of a scope, however the scope ends.
class Leaves {
 public:
  Leaves(OutcomeOrder* order, fs::path root, std::string rel_path)
      : order_(order), root_(std::move(root)), rel_path_(std::move(rel_path)) {}
  ~Leaves() {
    if (order_) order_->leave(root_, rel_path_);
  }
  Leaves(const Leaves&) = delete;
  Leaves& operator=(const Leaves&) = delete;
  // The review is still entered: someone else leaves it.
  void keep() { order_ = nullptr; }

 private:
  OutcomeOrder* order_;
  fs::path root_;
  std::string rel_path_;
};

}  // namespace veltarion::devtools::ide::workspace::outcome_order
