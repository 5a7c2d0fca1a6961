#include "veltarion/devtools/ide/workspace/outcome_order.hpp"

#include <algorithm>

namespace veltarion::devtools::ide::workspace::outcome_order {

std::string OutcomeOrder::key(const fs::path& root, const std::string& rel_path) {
  // A NUL appears in neither a path nor a relative path.
  std::string out = root.string();
  out.push_back('\0');
  out += rel_path;
  return out;
}

void OutcomeOrder::enter(const fs::path& root, const std::string& rel_path) {
  std::lock_guard lock(mutex_);
  auto& path = paths_[key(root, rel_path)];
  if (!path) path = std::make_shared<Path>();
  ++path->reviews;
}

void OutcomeOrder::leave(const fs::path& root, const std::string& rel_path) {
  std::lock_guard lock(mutex_);
  auto it = paths_.find(key(root, rel_path));
  if (it == paths_.end()) return;
  // With no review of the path left, none can come after the last one sent: its order is over.
  if (--it->second->reviews == 0) paths_.erase(it);
}

bool OutcomeOrder::send_if_latest(const fs::path& root, const std::string& rel_path, std::int64_t sequence,
                                  const std::function<void()>& send) {
  std::shared_ptr<Path> path;
  {
    std::lock_guard lock(mutex_);
    auto it = paths_.find(key(root, rel_path));
    if (it != paths_.end()) path = it->second;
  }
  if (!path) {
    send();
    return true;
  }
  std::lock_guard sending(path->sending);
  if (sequence < path->last_sent) return false;
  send();
  path->last_sent = std::max(path->last_sent, sequence);
  return true;
}

std::size_t OutcomeOrder::tracked() const {
  std::lock_guard lock(mutex_);
  return paths_.size();
}

}  // namespace veltarion::devtools::ide::workspace::outcome_order
