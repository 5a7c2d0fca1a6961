#pragma once

// Notices when another process changes a credential slot (a sign-in or sign-out in a terminal,
// another editor window, a refresh by another tool) and calls back once a burst of changes has
// settled, so that the editor can publish the new sign-in state.

#include <filesystem>
#include <functional>
#include <string_view>

#include "veltarion/devtools/ide/watch/native_watcher.hpp"

namespace veltarion::devtools::auth::watcher {

inline constexpr long kDefaultDebounceMs = 300;
inline constexpr const char* kLoopThreadName = "vx-credentials-watch-loop";
inline constexpr const char* kSchedulerThreadName = "vx-credentials-watch";

// A slot file: ends with ".json" and is not the temporary file of an atomic write.
bool slot_file(std::string_view name);

// Watches the directory and calls `callback` on a thread of the watch, `delay_ms` after the last
// slot change of a burst; runs never overlap and a failing callback is logged. Returns the stop
// function: safe from any thread, any number of times. Fails, with nothing left running, when
// the directory cannot be watched.
std::function<void()> start(const std::filesystem::path& directory, long delay_ms, std::function<void()> callback,
                            const ide::watch::native_watcher::WatcherFactory& factory =
                                ide::watch::native_watcher::make_inotify_watcher);

}  // namespace veltarion::devtools::auth::watcher
