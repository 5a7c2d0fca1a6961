/*
 * Looks up the module's factory function once per process and wraps each listener it makes in a
 * unique_ptr that the caller owns.
 */
#include "veltarion/devtools/auth/loopback_listener.hpp"

#include "veltarion/util/program_modules.hpp"

namespace veltarion::devtools::auth {

std::unique_ptr<LoopbackListener> new_loopback_listener() {
  static const LoopbackFactory factory = reinterpret_cast<LoopbackFactory>(util::module_function(
      util::open_program_module(kLoopbackModule), kLoopbackModule, kLoopbackFactory));
  return std::unique_ptr<LoopbackListener>(factory());
}

}  // namespace veltarion::devtools::auth
