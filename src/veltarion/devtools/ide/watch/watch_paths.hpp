#pragma once

// The path logic shared by the native directory watch and the git-aware watcher: where git keeps
// the metadata that can change what must be watched, validation and normalisation of watch
// roots, the `.gitignore` files above the watched trees, which directories belong to the
// repository's visible content, and the visitor that registers directories while keeping the
// set of directories it pruned.

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "veltarion/devtools/ide/watch/ignore_checker.hpp"

namespace veltarion::devtools::ide::watch::watch_paths {

namespace fs = std::filesystem;

using MetadataMap = std::map<std::string, fs::path>;
using PathSet = std::set<fs::path>;

// A holder of an immutable set of directories, replaced as a whole; readers take snapshots.
class PrunedDirectories {
 public:
  std::shared_ptr<const PathSet> snapshot() const { return std::atomic_load(&set_); }
  void add(const fs::path& dir) { update([&](PathSet& s) { return s.insert(dir).second; }); }
  void remove(const fs::path& dir) { update([&](PathSet& s) { return s.erase(dir) > 0; }); }

 private:
  template <typename F>
  void update(F change) {
    auto current = std::atomic_load(&set_);
    for (;;) {
      auto next = std::make_shared<PathSet>(*current);
      if (!change(*next)) return;
      std::shared_ptr<const PathSet> replacement = next;
      if (std::atomic_compare_exchange_weak(&set_, &current, replacement)) return;
    }
  }
  std::shared_ptr<const PathSet> set_ = std::make_shared<const PathSet>();
};
using PrunedDirectoriesPtr = std::shared_ptr<PrunedDirectories>;

inline const std::vector<std::string>& metadata_names() {
  static const std::vector<std::string> names = {"HEAD", "index", "packed-refs", "config", "info/exclude", "refs"};
  return names;
}

// git's standard output in the repository root; "Git command failed" otherwise.
std::string git_in_dir(const fs::path& repo_root, const std::vector<std::string>& args);
std::vector<fs::path> git_paths(const fs::path& repo_root, const std::vector<std::string>& names);
MetadataMap metadata_paths(const fs::path& repo_root);

// Component-wise prefix test: `path` lies under `dir` (or is `dir`).
bool starts_with(const fs::path& path, const fs::path& dir);
bool path_component(const std::string& component, const fs::path& path);

fs::path require_watch_directory(const fs::path& repo_root, const fs::path& requested);
std::vector<fs::path> normalize_watch_roots(const fs::path& repo_root, const std::vector<fs::path>& requested);
PathSet ancestor_ignore_files(const fs::path& repo_root, const std::vector<fs::path>& watch_roots);

bool nested_worktree(const fs::path& repo_root, const fs::path& dir);
bool include_directory(const fs::path& repo_root, IgnoreChecker& checker, const fs::path& dir);
bool recursively_watched(const std::vector<fs::path>& watch_roots, const fs::path& candidate);
bool watched_path(const std::vector<fs::path>& watch_roots, const PathSet& watched_files,
                  const PrunedDirectories& pruned, const fs::path& candidate);

using PathCallback = std::function<void(const fs::path&)>;
using DirectoryTest = std::function<bool(const fs::path&)>;

// Depth-first, never following symbolic links; a directory is entered (after its callback)
// only when the test accepts it; every other entry goes to the file callback. I/O errors raise.
fs::path walk_recursive_files(const fs::path& start, const DirectoryTest& accepts,
                              const PathCallback& on_directory, const PathCallback& on_file);

// The visitor the recursive directory watcher calls when it registers a directory.
class RecursiveFileVisitor {
 public:
  RecursiveFileVisitor(std::vector<fs::path> watch_roots, PathSet shallow_roots, DirectoryTest include_content,
                       PrunedDirectoriesPtr pruned);
  void visit(const fs::path& dir, const PathCallback& on_directory, const PathCallback& on_file) const;
  bool include_recursive_directory(const fs::path& dir) const;

 private:
  std::vector<fs::path> watch_roots_;
  PathSet shallow_roots_;
  DirectoryTest include_content_;
  PrunedDirectoriesPtr pruned_;
};

}  // namespace veltarion::devtools::ide::watch::watch_paths
