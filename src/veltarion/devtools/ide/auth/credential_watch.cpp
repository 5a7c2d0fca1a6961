#include "veltarion/devtools/auth/storage.hpp"
#include "veltarion/devtools/auth/watcher.hpp"
#include "veltarion/devtools/ide/auth/session.hpp"

namespace veltarion::devtools::ide::auth {

std::function<void()> watch_credentials(AuthSession& session, long debounce_ms) {
  auto directory = devtools::auth::storage::ensure_credentials_dir();
  return devtools::auth::watcher::start(directory, debounce_ms, [&session] {
    if (session.configured()) session.refresh();
  });
}

}  // namespace veltarion::devtools::ide::auth
