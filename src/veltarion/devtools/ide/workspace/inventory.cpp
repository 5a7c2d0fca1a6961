/*
 * Sorts a batch of watcher events into inventory changes by asking the file system what is there
 * now, since the event's kind is not read. Paths are first narrowed to the repository and its
 * watch roots, then split into missing and existing; names new to the inventory must also pass the
 * git comparison. A full scan applies the same root test to the eligible paths, and callers merge
 * a batch with apply_updates_to_inventory.
 */
#include "veltarion/devtools/ide/workspace/inventory.hpp"

#include <algorithm>
#include <iterator>
#include <unordered_set>

#include <spdlog/spdlog.h>

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "veltarion/devtools/ide/workspace/files.hpp"
#include "veltarion/devtools/ide/workspace/path.hpp"

namespace veltarion::devtools::ide::workspace::inventory {

bool subpath(const fs::path& root, const fs::path& file) {
  auto r = root.begin();
  auto f = file.begin();
  for (; r != root.end(); ++r, ++f) {
    // A trailing separator shows up as one empty element; it names no further directory.
    if (r->empty() && std::next(r) == root.end()) return true;
    if (f == file.end() || *r != *f) return false;
  }
  return true;
}

std::string git_relative_path(const fs::path& relative) {
  std::string out;
  for (const fs::path& element : relative) {
    // A trailing separator yields an empty element; skipping it turns "a/b/" into "a/b".
    if (element.empty()) continue;
    if (!out.empty()) out += '/';
    out += element.string();
  }
  return out;
}

std::optional<std::string> as_subpath(const fs::path& root, const fs::path& file) {
  if (!subpath(root, file)) return std::nullopt;
  return git_relative_path(file.lexically_relative(root));
}

namespace {

bool starts_with_any(const fs::path& file, const std::vector<fs::path>& roots) {
  return std::any_of(roots.begin(), roots.end(), [&](const fs::path& root) { return subpath(root, file); });
}

bool has_prefix(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

Inventory differing_additions(const fs::path& repo_root, const std::optional<std::string>& merge_base,
                              const Inventory& candidates) {
  if (candidates.empty()) return candidates;
  auto differing = files::differing_paths(repo_root, merge_base, {candidates.begin(), candidates.end()});
  // An empty answer still counts as an answer and adds nothing; the fallback is for no answer at
  // all.
  if (differing) return *differing;
  spdlog::warn("Could not check new inventory files against the baseline in {}", repo_root.string());
  return candidates;
}

InventoryUpdates events_to_updates(const model::WatchSession& session, const fs::path& repo_root,
                                   const std::optional<std::string>& merge_base,
                                   const std::vector<model::WatchEvent>& events) {
  std::vector<fs::path> roots = session.git_watcher->watches();

  std::vector<fs::path> candidates;
  std::unordered_set<std::string> seen;
  for (const auto& event : events) {
    for (const fs::path& file : event.files) {
      if (!seen.insert(file.native()).second) continue;
      if (subpath(repo_root, file) && starts_with_any(file, roots)) candidates.push_back(file);
    }
  }

  // Holds directories as well as files, so one event for a removed directory can stand for
  // everything below it.
  std::vector<fs::path> missing;
  for (const fs::path& file : candidates) {
    if (!path::exists(file)) missing.push_back(file);
  }

  Inventory existing;
  for (const fs::path& file : candidates) {
    // A file below a path found missing a moment ago may have reappeared; skipping it keeps a name
    // out of both modified and deleted. Directories drop out here too.
    if (!path::is_regular_file(file) || starts_with_any(file, missing)) continue;
    auto rel = as_subpath(repo_root, file);
    // The closing slash matters: ".git/" does not match ".github/x".
    if (!rel || has_prefix(*rel, ".veltarion/") || has_prefix(*rel, ".git/")) continue;
    if (!hotspots_lumora::languages::supports_file_type(*rel)) continue;
    existing.insert(*rel);
  }

  InventoryUpdates updates;
  Inventory fresh;
  for (const std::string& rel : existing) {
    // Known names skip the git comparison, so a file edited back to its baseline counts as
    // modified and stays until a scan.
    if (session.inventory.count(rel)) {
      updates.modified.insert(rel);
    } else {
      fresh.insert(rel);
    }
  }
  updates.added = differing_additions(repo_root, merge_base, fresh);
  if (!missing.empty()) {
    for (const std::string& rel : session.inventory) {
      if (starts_with_any(path::resolve(repo_root, {rel}), missing)) updates.deleted.insert(rel);
    }
  }
  return updates;
}

// Modified names need no step, as they are already in the set.
Inventory apply_updates_to_inventory(Inventory inventory, const InventoryUpdates& updates) {
  for (const std::string& rel : updates.deleted) inventory.erase(rel);
  inventory.insert(updates.added.begin(), updates.added.end());
  return inventory;
}

Inventory scan_inventory(const fs::path& repo_root, const std::optional<std::string>& merge_base,
                         const model::GitWatcher& watcher) {
  std::vector<fs::path> roots = watcher.watches();
  Inventory out;
  if (roots.empty()) return out;
  for (const std::string& rel : files::eligible_paths(repo_root, merge_base)) {
    if (starts_with_any(path::resolve(repo_root, {rel}), roots)) out.insert(rel);
  }
  return out;
}

// The state must hold a session with a watcher, as both are dereferenced untested.
model::RepositoryState with_scanned_inventory(model::RepositoryState state) {
  const auto& settings = state.analysis_settings;
  state.watch_session->inventory = scan_inventory(settings.root, settings.merge_base, *state.watch_session->git_watcher);
  return state;
}

}  // namespace veltarion::devtools::ide::workspace::inventory
