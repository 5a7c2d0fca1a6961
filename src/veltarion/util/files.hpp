#pragma once

// Files that must never be seen half written.

#include <filesystem>
#include <string>

namespace veltarion::util {

// Writes the whole text to a temporary file beside `path` (created O_EXCL under a name of its
// own, synced) and renames it over `path`, so a reader or a crash sees the old text or the
// new, never a torn one. The temporary file is removed on failure.
void replace_file(const std::filesystem::path& path, const std::string& text);

}  // namespace veltarion::util
