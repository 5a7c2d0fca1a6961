#include "hotspots_lumora/content_resolver.hpp"

#include <optional>
#include <system_error>
#include <unordered_map>

namespace hotspots_lumora::content_resolver {

namespace {

std::string final_segment(std::string path) {
  if (!path.empty() && path.back() == '/') path.pop_back();
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::pair<std::string, std::string> de_scope(const std::string& name) {
  const auto slash = name.find('/');
  if (slash == std::string::npos) return {std::string(), name};
  return {name.substr(0, slash), name.substr(slash + 1)};
}

bool path_exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

}  // namespace

std::pair<std::string, std::string> file_in_project_repository_paths_from(
    const std::vector<std::string>& repository_paths, const std::string& file_name) {
  if (repository_paths.empty()) throw MissingRepositoryPaths(file_name);
  auto [scope, inner] = de_scope(file_name);
  std::unordered_map<std::string, std::string> by_scope;
  for (const auto& path : repository_paths) by_scope[final_segment(path)] = path;
  auto it = by_scope.find(scope);
  if (it == by_scope.end()) throw RepositoryNotAccessible("");
  if (!path_exists(it->second)) throw RepositoryNotAccessible(it->second);
  return {it->second, inner};
}

std::filesystem::path as_child_path(const std::filesystem::path& parent, const std::string& child) {
  std::string::size_type skip = 0;
  while (skip < child.size() && child[skip] == '/') ++skip;
  return parent / child.substr(skip);
}

}  // namespace hotspots_lumora::content_resolver
