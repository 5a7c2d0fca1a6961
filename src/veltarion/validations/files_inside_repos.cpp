/*
 * Decides from the text alone, without touching the file system, whether one path lies under
 * another. Both are cut into names at slashes, the candidate's dot elements are folded, and the
 * parent's names must then open the candidate's list. A negative answer becomes a log entry and an
 * exception for callers that want one.
 */
#include "veltarion/validations/files_inside_repos.hpp"

#include <spdlog/spdlog.h>

#include <vector>

namespace veltarion::validations {
namespace {

struct Elements {
  bool absolute = false;
  std::vector<std::string> names;
};

// Splits like a path parser: repeated and trailing separators carry no element.
Elements split(const std::string& text) {
  Elements out;
  out.absolute = !text.empty() && text.front() == '/';
  std::string current;
  for (char c : text) {
    if (c == '/') {
      if (!current.empty()) out.names.push_back(std::move(current));
      // A moved-from string has an unspecified value, so it is emptied before the next name is
      // gathered.
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  if (!current.empty()) out.names.push_back(std::move(current));
  return out;
}

Elements normalised(Elements e) {
  std::vector<std::string> kept;
  for (auto& name : e.names) {
    if (name == ".") continue;
    if (name == "..") {
      // A relative path keeps the ".." it cannot resolve: "a/../../b" becomes "../b", while
      // "/a/../../b" becomes "/b".
      if (!kept.empty() && kept.back() != "..") {
        kept.pop_back();
        continue;
      }
      if (e.absolute) continue;  // nothing above the root
    }
    kept.push_back(std::move(name));
  }
  e.names = std::move(kept);
  return e;
}

}  // namespace

bool child_path(const std::string& resolved_path, const std::string& known_parent) {
  Elements path = normalised(split(resolved_path));
  Elements parent = split(known_parent);
  if (path.absolute != parent.absolute) return false;
  if (parent.names.size() > path.names.size()) return false;
  // Whole names are compared, so "/repo2/x" is not under "/repo"; a path equal to the parent
  // passes.
  for (size_t i = 0; i < parent.names.size(); ++i) {
    if (parent.names[i] != path.names[i]) return false;
  }
  return true;
}

const std::string& throw_on_non_child_path(const std::string& known_parent, const std::string& resolved_path) {
  if (child_path(resolved_path, known_parent)) return resolved_path;
  spdlog::error("Security violation: the resolved path {} is not a child to the parent {}", resolved_path,
                known_parent);
  throw PathNotFound();
}

}  // namespace veltarion::validations
