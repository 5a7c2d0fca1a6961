#pragma once

// Runs a function while holding a lock file exclusively against the other threads of this
// process and against other processes. Credential-slot refreshes and the editor's settings
// files use it for their read-modify-write. Lock files are created on first use (their folder
// must exist), never written and never deleted.

#include <filesystem>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "veltarion/util/locks/locks.hpp"
#include "veltarion/util/call_stack.hpp"

namespace veltarion::devtools::auth {

// A thread that already holds the lock file asked for it again; the outer hold is unaffected.
class NestedFileLockError : public std::logic_error, public veltarion::util::WithCallStack {
 public:
  using std::logic_error::logic_error;
};

namespace detail {
// Marks the lock file as held by the calling thread for the guard's life; throws
// NestedFileLockError when it already is.
class ThreadHoldMark {
 public:
  explicit ThreadHoldMark(std::string key);
  ~ThreadHoldMark();
  ThreadHoldMark(const ThreadHoldMark&) = delete;
  ThreadHoldMark& operator=(const ThreadHoldMark&) = delete;

 private:
  std::string key_;
};
}  // namespace detail

template <class Fn>
auto with_file_lock(const std::filesystem::path& lock_file, Fn&& fn) -> std::invoke_result_t<Fn&> {
  detail::ThreadHoldMark mark(util::locks::file_lock_key(lock_file));
  // Credential locks live beside the credentials: owner-only like them.
  util::locks::Hold hold = util::locks::lock_file(lock_file, false, 0600);
  return std::forward<Fn>(fn)();
}

}  // namespace veltarion::devtools::auth
