#include "veltarion/devtools/auth/refresh_lock.hpp"

#include <set>
#include <string>

namespace veltarion::devtools::auth::detail {

namespace {
thread_local std::set<std::string> held_by_thread;
}

ThreadHoldMark::ThreadHoldMark(std::string key) : key_(std::move(key)) {
  if (!held_by_thread.insert(key_).second) {
    throw NestedFileLockError("This thread already holds the lock file " + key_);
  }
}

ThreadHoldMark::~ThreadHoldMark() { held_by_thread.erase(key_); }

}  // namespace veltarion::devtools::auth::detail
