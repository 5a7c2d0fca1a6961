#pragma once

// One way to turn path-like values into file-system paths and to ask the file system about them.

#include <filesystem>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

namespace veltarion::util::path {

namespace fs = std::filesystem;

// The canonical, absolute form of `value`: "." and ".." removed, existing elements as the file
// system reports them (links resolved). The file, or any of its parents, need not exist.
fs::path canonical_path(const fs::path& value);

// `parent` with each child resolved against the running result, left to right: an absolute child
// replaces what came before, an empty child leaves it unchanged, any other is appended. Nothing is
// normalised.
fs::path resolve(const fs::path& parent, std::initializer_list<std::string_view> children);

// The canonical path of `value`, a relative value being taken against `directory`.
fs::path canonical_path_relative_to(const fs::path& directory, const fs::path& value);

// File-system predicates that follow links and answer false when the answer cannot be had.
bool exists(const fs::path& p);
bool is_directory(const fs::path& p);
bool is_regular_file(const fs::path& p);

}  // namespace veltarion::util::path
