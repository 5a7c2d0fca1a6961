#include "veltarion/util/path.hpp"

#include <system_error>

namespace veltarion::util::path {

fs::path canonical_path(const fs::path& value) {
  fs::path result = fs::weakly_canonical(fs::absolute(value));
  // A ".." over a missing folder leaves a trailing separator ("/r/x/.." gives "/r/"); one
  // folder must have one form, or it is two keys wherever paths are compared.
  if (result.has_relative_path() && !result.has_filename()) result = result.parent_path();
  return result;
}

fs::path resolve(const fs::path& parent, std::initializer_list<std::string_view> children) {
  fs::path result = parent;
  for (std::string_view child : children) {
    if (child.empty()) continue;
    result /= fs::path(child);  // an absolute child replaces the running result
  }
  return result;
}

fs::path canonical_path_relative_to(const fs::path& directory, const fs::path& value) {
  if (value.is_absolute()) return canonical_path(value);
  return canonical_path(resolve(directory, {value.native()}));
}

bool exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(p, ec);
}

bool is_directory(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

bool is_regular_file(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

}  // namespace veltarion::util::path
