#pragma once

// The path vocabulary of the workspace: canonical roots, joining, file tests that follow links,
// and two readers that turn every failure into nothing (a file that cannot be read right now).

#include <filesystem>
#include <optional>
#include <string>

#include "veltarion/util/path.hpp"

namespace veltarion::devtools::ide::workspace::path {

namespace fs = std::filesystem;

// The canonical absolute path, also where nothing exists, without a trailing separator: roots
// are map keys and path prefixes, so "/r/" and "/r/x/.." must come out as "/r".
fs::path canonical_path(const fs::path& value);

// True when the kernel, walking `relative` from the folder `root`, never left that folder: every
// link on the way (the last one too) and every ".." led to a place below it. False says only
// that this walk could not tell (nothing there, a link with an absolute target, a walk that left
// and came back, a kernel without the call): the caller then compares canonical paths. One
// system call in place of a link read for every folder from "/" down to the file.
bool resolves_beneath(const fs::path& root, const fs::path& relative);
using util::path::exists;
using util::path::is_directory;
using util::path::is_regular_file;
using util::path::resolve;

// The whole file as bytes; nothing when it cannot be opened or read (missing, not a regular
// file: a directory, a FIFO or a device; no permission, an input/output error).
std::optional<std::string> read_bytes(const fs::path& p);

// The last-modified time of what `p` names (links followed) in UTC, ISO-8601, the fraction of
// the second only when it is not zero and without trailing zeros: 2024-01-02T03:04:05.1234567Z.
// Nothing when unavailable. Only ever compared for equality, as a cheap version identity.
std::optional<std::string> last_modified_time(const fs::path& p);

}  // namespace veltarion::devtools::ide::workspace::path
