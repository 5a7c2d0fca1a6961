/*
 * Decides which paths belong to a repository's watch and asks git where its metadata files are.
 * Requested roots are validated and reduced to a minimal set; directory rules and the ignore
 * checker steer a recursive walk, and event paths are tested against roots and exact files. The
 * walk and the event filter work through a pruned-directory set: the visitor adds a directory when
 * the rules reject it and removes it when they accept it, and the filter drops what lies below an
 * entry unless it is an exact file. Prefix tests are lexical, so both sides need the same
 * canonical form.
 */
#include "veltarion/devtools/ide/watch/watch_paths.hpp"

#include <algorithm>
#include <system_error>

#include "tidemark/mining/git_command.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/util/path.hpp"

namespace veltarion::devtools::ide::watch::watch_paths {

namespace git = tidemark::mining::git_command;

std::string git_in_dir(const fs::path& repo_root, const std::vector<std::string>& args) {
  git::Command command;
  command.args = args;
  command.options.dir = repo_root;
  auto result = git::run(command);
  if (result.exit != 0) {
    throw ErrorWithData("Git command failed", {{"repo-root", repo_root.string()},
                                               {"args", args},
                                               {"exit", result.exit},
                                               {"error", result.err}});
  }
  return result.out;
}

std::vector<fs::path> git_paths(const fs::path& repo_root, const std::vector<std::string>& names) {
  std::vector<std::string> args = {"rev-parse", "--path-format=absolute"};
  for (const auto& name : names) {
    args.push_back("--git-path");
    args.push_back(name);
  }
  // git prints one line per requested name, in order; `metadata_paths` relies on that to pair
  // names with paths by position.
  std::string out = git_in_dir(repo_root, args);
  auto first = out.find_first_not_of(" \t\r\n");
  auto last = out.find_last_not_of(" \t\r\n");
  std::vector<fs::path> paths;
  if (first == std::string::npos) return paths;
  std::string text = out.substr(first, last - first + 1);
  std::size_t pos = 0;
  while (pos <= text.size()) {
    auto end = text.find('\n', pos);
    std::string line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    paths.push_back(util::path::canonical_path(line));
    if (end == std::string::npos) break;
    pos = end + 1;
  }
  return paths;
}

MetadataMap metadata_paths(const fs::path& repo_root) {
  auto paths = git_paths(repo_root, metadata_names());
  MetadataMap map;
  for (std::size_t i = 0; i < paths.size() && i < metadata_names().size(); ++i) map[metadata_names()[i]] = paths[i];
  return map;
}

// Compares whole components, so `/r/ab` is not inside `/r/a`, while a directory counts as inside
// itself.
bool starts_with(const fs::path& path, const fs::path& dir) {
  if (path.root_path() != dir.root_path()) return false;
  const fs::path path_rel = path.relative_path();
  auto p = path_rel.begin(), pe = path_rel.end();
  const fs::path rel = dir.relative_path();
  for (auto d = rel.begin(); d != rel.end(); ++d) {
    if (d->empty()) continue;  // a trailing separator
    while (p != pe && p->empty()) ++p;
    if (p == pe || *p != *d) return false;
    ++p;
  }
  return true;
}

bool path_component(const std::string& component, const fs::path& path) {
  return std::any_of(path.begin(), path.end(), [&](const fs::path& c) { return c.string() == component; });
}

namespace {

nlohmann::ordered_json details(const fs::path& repo_root, const fs::path& requested, const fs::path& candidate) {
  return {{"repo-root", repo_root.string()}, {"watch-root", requested.string()}, {"path", candidate.string()}};
}

// The components of `path` below `root`, joined with "/".
std::string relative_text(const fs::path& root, const fs::path& path) {
  std::string text;
  auto rel = path.lexically_relative(root);
  for (const auto& c : rel) {
    if (c.empty() || c == ".") continue;
    if (!text.empty()) text += '/';
    text += c.string();
  }
  return text;
}

}  // namespace

// Linked worktrees and submodules usually have a `.git` file where a main checkout has a
// directory. The repository root is exempt, since it may itself be a linked worktree.
bool nested_worktree(const fs::path& repo_root, const fs::path& dir) {
  return dir != repo_root && util::path::is_regular_file(dir / ".git");
}

fs::path require_watch_directory(const fs::path& repo_root, const fs::path& requested) {
  if (!requested.is_absolute()) {
    throw ErrorWithData("Watch root must be absolute", {{"watch-root", requested.string()}});
  }
  fs::path candidate = util::path::canonical_path(requested);
  auto data = details(repo_root, requested, candidate);
  if (!starts_with(candidate, repo_root)) throw ErrorWithData("Watch root must stay within the repository", data);
  if (!util::path::exists(candidate)) throw ErrorWithData("Watch root does not exist", data);
  if (!util::path::is_directory(candidate)) throw ErrorWithData("Watch root is not a directory", data);
  if (nested_worktree(repo_root, candidate)) throw ErrorWithData("Watch root belongs to a nested Git worktree", data);
  return candidate;
}

std::vector<fs::path> normalize_watch_roots(const fs::path& repo_root, const std::vector<fs::path>& requested) {
  std::vector<fs::path> roots;
  roots.reserve(requested.size());
  for (const auto& r : requested) roots.push_back(require_watch_directory(repo_root, r));
  auto depth = [](const fs::path& p) {
    const fs::path rel = p.relative_path();
    return std::distance(rel.begin(), rel.end());
  };
  // Parents have to come before their children for a single pass to suffice: `/r/a/b`, `/r/a`,
  // `/r/c` have depths 3, 2, 2, so `/r/a` is kept first and covers `/r/a/b`, and the result is
  // `/r/a`, `/r/c`. Duplicates fall away too, as a path starts with itself.
  std::stable_sort(roots.begin(), roots.end(), [&](const fs::path& a, const fs::path& b) { return depth(a) < depth(b); });
  std::vector<fs::path> kept;
  for (auto& root : roots) {
    bool covered = std::any_of(kept.begin(), kept.end(), [&](const fs::path& k) { return starts_with(root, k); });
    if (!covered) kept.push_back(std::move(root));
  }
  return kept;
}

PathSet ancestor_ignore_files(const fs::path& repo_root, const std::vector<fs::path>& watch_roots) {
  PathSet files;
  for (const auto& root : watch_roots) {
    fs::path dir = root.parent_path();
    fs::path previous = root;
    // For repository `/r` and root `/r/a/b` this yields `/r/a/.gitignore` and `/r/.gitignore`; a
    // root equal to the repository yields nothing. The comparison with `previous` ends the climb
    // at the filesystem root, whose parent is itself.
    while (dir != previous && starts_with(dir, repo_root)) {
      files.insert(dir / ".gitignore");
      previous = dir;
      dir = dir.parent_path();
    }
  }
  return files;
}

bool include_directory(const fs::path& repo_root, IgnoreChecker& checker, const fs::path& dir) {
  if (!starts_with(dir, repo_root)) return false;
  if (nested_worktree(repo_root, dir)) return false;
  fs::path rel = dir.lexically_relative(repo_root);
  if (path_component(".git", rel)) return false;
  std::string text = relative_text(repo_root, dir);
  // The repository root has no relative path to ask about and is accepted without a query.
  if (text.empty()) return true;
  return checker.non_ignored_path(text);
}

bool recursively_watched(const std::vector<fs::path>& watch_roots, const fs::path& candidate) {
  return std::any_of(watch_roots.begin(), watch_roots.end(), [&](const fs::path& root) {
    // The `.git` test looks only at the part below the root: with root `/r`, `/r/.git/refs/heads`
    // is refused, but with root `/r/.git/refs` it is accepted, which lets the refs directory serve
    // as a root.
    return starts_with(candidate, root) && !path_component(".git", candidate.lexically_relative(root));
  });
}

bool watched_path(const std::vector<fs::path>& watch_roots, const PathSet& watched_files,
                  const PrunedDirectories& pruned, const fs::path& candidate) {
  // Exact files win over pruning, so a single file in a rejected directory still reports.
  if (watched_files.count(candidate)) return true;
  if (!recursively_watched(watch_roots, candidate)) return false;
  auto snapshot = pruned.snapshot();
  return std::none_of(snapshot->begin(), snapshot->end(), [&](const fs::path& d) { return starts_with(candidate, d); });
}

namespace {
void walk_directory(const fs::path& dir, const DirectoryTest& accepts, const PathCallback& on_directory,
                    const PathCallback& on_file) {
  if (!accepts(dir)) return;
  // The callback comes before the listing: once it has added a watch, a file created during the
  // listing is caught by one or the other.
  on_directory(dir);
  for (fs::directory_iterator it(dir), end; it != end; ++it) {  // raises on an unreadable directory
    // Symlinks are reported as files and not followed, so a link cycle cannot make the walk
    // endless.
    if (it->is_symlink() || !it->is_directory()) {
      on_file(it->path());
    } else {
      walk_directory(it->path(), accepts, on_directory, on_file);
    }
  }
}
}  // namespace

fs::path walk_recursive_files(const fs::path& start, const DirectoryTest& accepts, const PathCallback& on_directory,
                              const PathCallback& on_file) {
  walk_directory(start, accepts, on_directory, on_file);
  return start;
}

RecursiveFileVisitor::RecursiveFileVisitor(std::vector<fs::path> watch_roots, PathSet shallow_roots,
                                           DirectoryTest include_content, PrunedDirectoriesPtr pruned)
    : watch_roots_(std::move(watch_roots)),
      shallow_roots_(std::move(shallow_roots)),
      include_content_(std::move(include_content)),
      pruned_(std::move(pruned)) {}

bool RecursiveFileVisitor::include_recursive_directory(const fs::path& dir) const {
  // A directory outside the roots is refused without being marked as pruned, since the mark is for
  // directories the roots would otherwise cover.
  if (!recursively_watched(watch_roots_, dir)) return false;
  if (include_content_(dir)) {
    // Ignore rules can change between walks, so an accepted directory loses an earlier mark;
    // otherwise `watched_path` would go on dropping its events.
    pruned_->remove(dir);
    return true;
  }
  pruned_->add(dir);
  return false;
}

void RecursiveFileVisitor::visit(const fs::path& dir, const PathCallback& on_directory,
                                 const PathCallback& on_file) const {
  if (include_recursive_directory(dir)) {
    walk_recursive_files(dir, [this](const fs::path& d) { return include_recursive_directory(d); }, on_directory,
                         on_file);
  } else if (shallow_roots_.count(dir)) {
    // A shallow root is registered without being listed, so its subdirectories are not walked and
    // its present files are not reported.
    on_directory(dir);
  }
}

}  // namespace veltarion::devtools::ide::watch::watch_paths
