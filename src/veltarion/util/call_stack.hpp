#pragma once

// Where an error of ours was made: the return addresses of the raising thread's stack, taken
// when the error object is built and turned into names only when a report prints them.

#include <array>
#include <cstddef>
#include <exception>
#include <string>

namespace veltarion::util {

class CallStack {
 public:
  static constexpr std::size_t kMaxFrames = 64;

  // The caller's stack, innermost frame first, leaving out `skip` frames above the caller.
  [[gnu::noinline]] static CallStack capture(std::size_t skip = 0) noexcept;

  bool empty() const noexcept { return size_ == 0; }
  std::size_t size() const noexcept { return size_; }
  void* frame(std::size_t i) const noexcept { return frames_[i]; }

  // One line per frame: "  at <function> + 0x<offset> (<module>)" when the address lies in a
  // named function (the program's own from the symbol table in its file, a library's from its
  // exported names), "  at 0x<address> (<module>+0x<offset>)" otherwise.
  std::string to_string() const;

 private:
  std::array<void*, kMaxFrames> frames_{};
  std::size_t size_ = 0;
};

// A base of the program's own error types: every such error remembers where it was built.
// Copies (rethrowing, nesting) keep the stack of the original.
class WithCallStack {
 public:
  [[gnu::noinline]] WithCallStack() noexcept;
  const CallStack& call_stack() const noexcept { return call_stack_; }

 protected:
  ~WithCallStack() = default;

 private:
  CallStack call_stack_;
};

// The stack an error carries, or null for errors of other origins.
const CallStack* call_stack_of(const std::exception& error) noexcept;

}  // namespace veltarion::util
