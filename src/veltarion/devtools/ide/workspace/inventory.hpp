#pragma once

// The inventory of a watched repository: the analysable files below its watch roots that differ
// from its merge-base or are untracked, as "/"-joined repository-relative paths. A batch of
// watcher events becomes additions, modifications and deletions; a scan rebuilds it whole.
// Nothing here changes shared state: the callers store what comes back.

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "veltarion/devtools/ide/workspace/model.hpp"

namespace veltarion::devtools::ide::workspace::inventory {

namespace fs = std::filesystem;

using Inventory = std::set<std::string>;

struct InventoryUpdates {
  Inventory added;     // never already in the inventory
  Inventory modified;  // in the inventory, file changed
  Inventory deleted;   // in the inventory, file gone

  friend bool operator==(const InventoryUpdates&, const InventoryUpdates&) = default;
};

// Whether `file` starts with `root` name element by name element (a path is below itself).
bool subpath(const fs::path& root, const fs::path& file);
// The "/"-joined path of `file` relative to `root` when it lies below it.
std::optional<std::string> as_subpath(const fs::path& root, const fs::path& file);
std::string git_relative_path(const fs::path& relative);

// Classifies one batch against the session's inventory and the watcher's current roots.
InventoryUpdates events_to_updates(const model::WatchSession& session, const fs::path& repo_root,
                                   const std::optional<std::string>& merge_base,
                                   const std::vector<model::WatchEvent>& events);
// The candidates git reports as differing from the merge-base or untracked; all of them (with a
// warning) when git cannot tell.
Inventory differing_additions(const fs::path& repo_root, const std::optional<std::string>& merge_base,
                              const Inventory& candidates);
Inventory apply_updates_to_inventory(Inventory inventory, const InventoryUpdates& updates);
// The eligible files below the watcher's current roots.
Inventory scan_inventory(const fs::path& repo_root, const std::optional<std::string>& merge_base,
                         const model::GitWatcher& watcher);
// The state with its session's inventory rescanned against its own settings.
model::RepositoryState with_scanned_inventory(model::RepositoryState state);

}  // namespace veltarion::devtools::ide::workspace::inventory
