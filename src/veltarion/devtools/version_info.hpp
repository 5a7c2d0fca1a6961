#pragma once

// What the build knows about itself (fixed when the executable is built), the release history
// it carries, and the listing of newer releases from the developer portal.

#include <ostream>
#include <string>
#include <vector>

namespace veltarion::devtools {

struct BuildInfo {
  std::string os;       // operating-system key
  std::string os_name;  // operating-system name
  std::string arch;
  std::string target;   // "vx-ide"
  std::string sha;      // 40 hexadecimal digits
  std::string ts;       // build date, YYYY-MM-DD
};
const BuildInfo& build_info();

std::string running_version();
// "<target> version <version> (<sha>)\nBuilt on <os-name> <arch> at <date>"
std::string version_string();

struct Release {
  std::string version;
  std::vector<std::string> items;
  bool operator==(const Release&) const = default;
};

// The release history carried by the executable, oldest first as stored.
const std::vector<Release>& version_info();

// Releases newer than the running one, from the developer portal (GET /api/cli with version
// and full=true, 5 s). On any failure prints "Failed to fetch latest version info from <portal>"
// on standard output and gives nothing.
std::vector<Release> changes_since_this_version();

// Writes a notice about a newer release to `out`; a failed check is a note, never an error.
void check_and_print_if_new_version(std::ostream& out);

}  // namespace veltarion::devtools
