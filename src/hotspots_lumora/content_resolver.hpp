#pragma once

// Finds the file behind a scoped name ("<repository name>/<path inside it>") among the
// repository paths of a project.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "veltarion/util/call_stack.hpp"

namespace hotspots_lumora::content_resolver {

class MissingRepositoryPaths : public std::runtime_error, public veltarion::util::WithCallStack {
 public:
  explicit MissingRepositoryPaths(std::string file_name)
      : std::runtime_error("No repository paths supplied, impossible to locate file in project"),
        file_name_(std::move(file_name)) {}
  const std::string& file_name() const { return file_name_; }

 private:
  std::string file_name_;
};

// The repository cannot be reached (or the scope names no repository: the path is empty).
class RepositoryNotAccessible : public std::runtime_error, public veltarion::util::WithCallStack {
 public:
  explicit RepositoryNotAccessible(const std::string& repository_path)
      : std::runtime_error("Cannot access the repository at '" + repository_path + "'") {}
};

// The repository path the name's scope selects and the path inside that repository. When
// two repository paths end in the same segment, the later one wins.
std::pair<std::string, std::string> file_in_project_repository_paths_from(
    const std::vector<std::string>& repository_paths, const std::string& file_name);

// `child` under `parent`; a leading separator of `child` does not lift it out of `parent`.
// Touches no file system.
std::filesystem::path as_child_path(const std::filesystem::path& parent, const std::string& child);

}  // namespace hotspots_lumora::content_resolver
