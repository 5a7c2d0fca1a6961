/*
 * Picks the repository by indexing the given paths under their last segment and looking up the
 * name's scope. Only the chosen repository's path is checked on disk, not the file inside it.
 */
#include "hotspots_lumora/content_resolver.hpp"

#include <optional>
#include <system_error>
#include <unordered_map>

#include "tidemark/mining/file_patterns.hpp"

namespace hotspots_lumora::content_resolver {

namespace {

bool path_exists(const std::string& path) {
  // With an error code the query answers false instead of throwing, so a failed check also ends as
  // RepositoryNotAccessible.
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

}  // namespace

std::pair<std::string, std::string> file_in_project_repository_paths_from(
    const std::vector<std::string>& repository_paths, const std::string& file_name) {
  if (repository_paths.empty()) throw MissingRepositoryPaths(file_name);
  auto [scope, inner] = tidemark::mining::de_scope(file_name);
  std::unordered_map<std::string, std::string> by_scope;
  for (const auto& path : repository_paths) by_scope[tidemark::mining::final_segment(path)] = path;
  auto it = by_scope.find(scope);
  if (it == by_scope.end()) throw RepositoryNotAccessible("");
  if (!path_exists(it->second)) throw RepositoryNotAccessible(it->second);
  return {it->second, inner};
}

std::filesystem::path as_child_path(const std::filesystem::path& parent, const std::string& child) {
  // Appending an absolute path would replace `parent`: "/repo" / "/src/a" is "/src/a", while
  // "src/a" gives "/repo/src/a".
  std::string::size_type skip = 0;
  while (skip < child.size() && child[skip] == '/') ++skip;
  return parent / child.substr(skip);
}

}  // namespace hotspots_lumora::content_resolver
