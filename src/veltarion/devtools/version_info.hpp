#pragma once

// What the build knows about itself (fixed when the executable is built), the release list it
// carries, the version it reports, and what the developer portal says about newer releases.

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace veltarion::devtools {

struct BuildInfo {
  std::optional<std::string> os;  // "win", "mac", "linux", or absent for another system
  std::string os_name;            // operating-system name of the build machine
  std::string arch;
  std::string target;  // "vx-ide"
  std::string sha;     // 40 hexadecimal digits
  std::string ts;      // build date, YYYY-MM-DD
};
const BuildInfo& build_info();
// Names the running program for the version texts and the update service; both programs share
// one build, so the entry of each sets its own name before anything reads it.
void use_build_target(std::string target);

struct Release {
  std::string version;
  std::optional<std::string> sha;
  std::vector<std::string> items;
  bool operator==(const Release&) const = default;
};

// A release list in edn: a vector of maps with :version, :sha and :items. Throws
// std::invalid_argument for text of another shape.
std::vector<Release> parse_release_list(std::string_view edn);

// The release list carried by the executable, newest first; absent (with an error logged) when
// the build has none. Read once; a parse failure is raised to every caller.
const std::optional<std::vector<Release>>& version_info();
bool snapshot();

// The decisions with their inputs given.
bool snapshot_of(const std::optional<std::vector<Release>>& releases, const std::string& build_sha);
std::string version_of(const std::optional<std::vector<Release>>& releases, const BuildInfo& info);
std::string version_string_of(const BuildInfo& info, const std::string& version);

// The newest listed version, with "-SNAPSHOT" unless this build is that release.
std::string running_version();
// "<target> version <version> (<sha>)\nBuilt on <os-name> <arch> at <date>"
std::string version_string();
std::string exe_name();
// "<os word>-<arch>"; std::invalid_argument for a build system outside win, mac and linux.
std::string artifact_id(const BuildInfo& info);
std::string artifact_id();

inline constexpr long kVersionCheckTimeoutMs = 5000;

// GET portal + "/api/cli" + path: the JSON answer, or the body text when it is not JSON.
// Status errors carry the response; a response without a content type is an error.
nlohmann::ordered_json api_call(const std::string& path,
                                const std::vector<std::pair<std::string, std::string>>& query = {});

// Releases after the running one. On any failure prints "Failed to fetch latest version info
// from <portal>" on standard output and gives nothing.
std::optional<std::vector<Release>> changes_since_this_version();

// Writes a notice when the portal's newest release is another revision; never throws.
void check_and_print_if_new_version(std::ostream& out);

// The revision of a release; absent when the portal does not know it (404).
std::optional<std::string> get_version_sha(const std::string& version);
std::string download_install_script();

// The setting that holds the SHA-256 (hexadecimal) the install script must have. Without it,
// or with another digest, nothing is written or run.
inline constexpr const char* kInstallScriptDigestSetting = "VX_INSTALL_SCRIPT_SHA256";
// Runs a verified script with sh and waits; returns its captured output (empty: the script's
// output goes to ours).
std::string run_install_script(const std::string& script, const std::vector<std::string>& args);

}  // namespace veltarion::devtools
