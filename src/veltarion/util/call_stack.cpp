#include "veltarion/util/call_stack.hpp"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <fmt/format.h>

namespace veltarion::util {
namespace {

std::string demangled(const char* symbol) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(symbol, nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(symbol);
}

std::string module_name(const char* path) {
  if (!path || !*path) return "?";
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

}  // namespace

CallStack CallStack::capture(std::size_t skip) noexcept {
  CallStack stack;
  // A few slots more for this function's own frame, which is never shown, and the skipped ones.
  constexpr std::size_t kSpare = 8;
  std::array<void*, kMaxFrames + kSpare> raw{};
  const int n = ::backtrace(raw.data(), static_cast<int>(raw.size()));
  const std::size_t first = 1 + (skip < kSpare ? skip : kSpare - 1);
  for (std::size_t i = first; i < static_cast<std::size_t>(n > 0 ? n : 0) && stack.size_ < kMaxFrames; ++i) {
    stack.frames_[stack.size_++] = raw[i];
  }
  return stack;
}

std::string CallStack::to_string() const {
  std::string out;
  for (std::size_t i = 0; i < size_; ++i) {
    const auto address = reinterpret_cast<std::uintptr_t>(frames_[i]);
    Dl_info info{};
    if (::dladdr(frames_[i], &info) == 0) {
      out += fmt::format("  at {:#x}\n", address);
    } else if (info.dli_sname && info.dli_saddr) {
      out += fmt::format("  at {} + {:#x} ({})\n", demangled(info.dli_sname),
                         address - reinterpret_cast<std::uintptr_t>(info.dli_saddr), module_name(info.dli_fname));
    } else {
      // The offset in the module is what a symboliser needs; the address moves with every run.
      out += fmt::format("  at {:#x} ({}+{:#x})\n", address, module_name(info.dli_fname),
                         address - reinterpret_cast<std::uintptr_t>(info.dli_fbase));
    }
  }
  return out;
}

// Leaves out its own frame and this constructor's, so the stack starts in the error's constructor.
WithCallStack::WithCallStack() noexcept : call_stack_(CallStack::capture(1)) {}

const CallStack* call_stack_of(const std::exception& error) noexcept {
  const auto* with = dynamic_cast<const WithCallStack*>(&error);
  return with ? &with->call_stack() : nullptr;
}

}  // namespace veltarion::util
