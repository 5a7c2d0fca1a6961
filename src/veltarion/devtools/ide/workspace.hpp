#pragma once

// The editor workspace: the runtime that the editor server starts and stops, the execution of
// review tasks with their notifications, the reconciliation of watcher batches, and the rules
// that tell current work from stale work.

#include <cstdint>
#include <filesystem>
#include <functional>

#include "veltarion/devtools/ide/workspace/model.hpp"

namespace veltarion::devtools::ide::workspace {

namespace fs = std::filesystem;

using TaskPredicate = std::function<bool(const model::Task&)>;

// The tasks of `root` that carry a generation below `generation`.
TaskPredicate superseded_by(const fs::path& root, std::int64_t generation);
// The tasks of `root` that carry a generation (watcher work), whatever it is.
TaskPredicate repository_tasks(const fs::path& root);
// A watcher task whose repository is no longer watched or has moved to a newer generation.
// Explicit tasks (no generation) are never stale. Never waits for an update in progress.
bool stale_task(const model::RepositoryMap& repos, const model::Task& task);
// Logs the drop of a stale task at debug level; nothing reaches the editor.
void skip_superseded_task(const model::Task& task);

}  // namespace veltarion::devtools::ide::workspace
