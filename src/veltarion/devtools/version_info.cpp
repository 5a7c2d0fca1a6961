/*
 * Answers which release is running and whether the portal has another one, and runs a downloaded
 * install script. The build's identity sits in one process-wide record, and the release list built
 * into the program is parsed once and kept. The front entry of that list counts as the current
 * release: its version is shown, and a build whose sha differs from it is a snapshot. Portal
 * requests go through api_call, which yields parsed JSON or plain text as a JSON string, and their
 * paths start with the build target, so a change of target must come before them.
 */
#include "veltarion/devtools/version_info.hpp"

#include <unistd.h>

#include <cctype>
#include <iostream>
#include <mutex>
#include <stdexcept>
#include <system_error>

#include <spdlog/spdlog.h>

#include "veltarion/devtools/build_values.hpp"
#include "veltarion/devtools/config.hpp"
#include "veltarion/devtools/http_client.hpp"
#include "veltarion/devtools/service_config.hpp"
#include "veltarion/util/encodings.hpp"
#include "veltarion/util/json.hpp"
#include "veltarion/util/os.hpp"
#include "veltarion/util/processes.hpp"
#include "veltarion/util/strings.hpp"
#include "veltarion/util/url.hpp"

namespace veltarion::devtools {
namespace {

// A reader for the one shape a release list has: a vector of maps whose keys are keywords and
// whose values are strings or vectors of strings.
class EdnReader {
 public:
  // Keeps a view, not a copy: the text must outlive the reader.
  explicit EdnReader(std::string_view text) : s_(text) {}

  // Reads the whole text as one list; "[]" gives an empty one, and anything but blanks after the
  // closing bracket is an error.
  std::vector<Release> releases() {
    expect('[');
    std::vector<Release> out;
    while (peek() != ']') out.push_back(release());
    expect(']');
    skip();
    if (i_ != s_.size()) fail("text after the list");
    return out;
  }

 private:
  // Keys may come in any order and may be missing, which leaves the field at its default. A
  // repeated version or sha replaces the earlier one, while repeated items add up. An unknown key
  // is refused, so a new field in the list needs a branch here first.
  Release release() {
    expect('{');
    Release r;
    while (peek() != '}') {
      const std::string key = keyword();
      if (key == "version") {
        r.version = string();
      } else if (key == "sha") {
        r.sha = string();
      } else if (key == "items") {
        expect('[');
        while (peek() != ']') r.items.push_back(string());
        expect(']');
      } else {
        fail("unknown key :" + key);
      }
    }
    expect('}');
    return r;
  }

  // Returns the name without its colon. A quote, "[" or "}" ends it as a blank does, so
  // :version"1.0" reads as version followed by a string.
  std::string keyword() {
    expect(':');
    std::string out;
    while (i_ < s_.size() && !is_space(s_[i_]) && s_[i_] != '"' && s_[i_] != '[' && s_[i_] != '}') out += s_[i_++];
    if (out.empty()) fail("empty keyword");
    return out;
  }

  std::string string() {
    expect('"');
    std::string out;
    while (i_ < s_.size() && s_[i_] != '"') {
      char c = s_[i_++];
      if (c == '\\') {
        if (i_ >= s_.size()) fail("unfinished escape");
        const char e = s_[i_++];
        // n, t and r become control characters; any other escaped character stands for itself,
        // which covers \" and \\.
        c = e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
      }
      out += c;
    }
    // The loop ends at a closing quote or at the end of the text; only the second is an error, and
    // the increment below steps over the quote.
    if (i_ >= s_.size()) fail("unfinished string");
    ++i_;
    return out;
  }

  // A comma counts as blank, as EDN has it. The cast is needed because std::isspace is undefined
  // for negative char values.
  static bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) || c == ','; }
  void skip() {
    while (i_ < s_.size() && is_space(s_[i_])) ++i_;
  }
  // Skips blanks and fails at the end of the text, so the loops that wait for a closing bracket
  // cannot run past the input when it is missing.
  char peek() {
    skip();
    if (i_ >= s_.size()) fail("unexpected end");
    return s_[i_];
  }
  void expect(char c) {
    if (peek() != c) fail(std::string("expected ") + c);
    ++i_;
  }
  [[noreturn]] void fail(const std::string& what) const {
    throw std::invalid_argument("Cannot read release list at " + std::to_string(i_) + ": " + what);
  }

  std::string_view s_;
  std::size_t i_ = 0;
};

// These words are the ones artifact_id compares against; a change here must be made there too.
std::optional<std::string> os_word(const std::optional<util::os::OsKey>& key) {
  if (!key) return std::nullopt;
  switch (*key) {
    case util::os::OsKey::win: return "win";
    case util::os::OsKey::mac: return "mac";
    case util::os::OsKey::linux_: return "linux";
  }
  return std::nullopt;
}

// Absent for a missing key, for a value that is not a string and for JSON that is not an object,
// such as the plain text api_call may return.
std::optional<std::string> text_field(const nlohmann::ordered_json& json, const char* key) {
  if (!json.is_object()) return std::nullopt;
  const auto it = json.find(key);
  if (it == json.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// Missing fields are tolerated, but an answer that is not an array or an item that is not a string
// raises.
std::vector<Release> releases_of(const nlohmann::ordered_json& json) {
  if (!json.is_array()) throw std::runtime_error("Unexpected version listing");
  std::vector<Release> out;
  for (const auto& r : json) {
    Release release{text_field(r, "version").value_or(""), text_field(r, "sha"), {}};
    if (r.contains("items") && r["items"].is_array())
      for (const auto& item : r["items"]) release.items.push_back(item.get<std::string>());
    out.push_back(std::move(release));
  }
  return out;
}

const http::HttpStatusError* status_error(const std::exception& e) { return dynamic_cast<const http::HttpStatusError*>(&e); }

}  // namespace

namespace {
// Built on first use, so it does not depend on the initialisation order of other globals.
BuildInfo& mutable_build_info() {
  static BuildInfo info{os_word(util::os::os_key(std::string(build_values::kOsName))), build_values::kOsName,
                              build_values::kArch, build_values::kTarget, build_values::kSha,
                              build_values::kTimestamp};
  return info;
}
}  // namespace

const BuildInfo& build_info() { return mutable_build_info(); }

// Changes the shared record without a lock, so it belongs before other threads read build_info().
// The new target shows in exe_name() and version_string() from then on.
void use_build_target(std::string target) { mutable_build_info().target = std::move(target); }

std::vector<Release> parse_release_list(std::string_view edn) { return EdnReader(edn).releases(); }

// Has three outcomes, fixed by the first call: a list, nothing when no list was built in, or an
// exception raised again on each call.
const std::optional<std::vector<Release>>& version_info() {
  // A list that does not parse is remembered as its error, raised to every caller.
  static const auto cell = []() -> std::pair<std::optional<std::vector<Release>>, std::exception_ptr> {
    const std::string resource = build_info().target + "-version.edn";
    if (build_values::kReleaseListEdn == nullptr) {
      spdlog::error("Cannot find resource {}", resource);
      return {std::nullopt, nullptr};
    }
    try {
      return {parse_release_list(build_values::kReleaseListEdn), nullptr};
    } catch (...) {
      // The exception is stored rather than let out: a static whose initialiser throws stays
      // uninitialised, and every call would parse the list again.
      return {std::nullopt, std::current_exception()};
    }
  }();
  if (cell.second) std::rethrow_exception(cell.second);
  return cell.first;
}

// Only the front entry is compared. With front sha abc1, a build of abc1 is a release; a build
// matching the second entry is a snapshot, as is one with no list, an empty list or a front entry
// without a sha.
bool snapshot_of(const std::optional<std::vector<Release>>& releases, const std::string& build_sha) {
  return !releases || releases->empty() || releases->front().sha != std::optional<std::string>(build_sha);
}

bool snapshot() {
  static const bool value = snapshot_of(version_info(), build_info().sha);
  return value;
}

// With front version 1.4.0, a matching sha gives "1.4.0" and another sha "1.4.0-SNAPSHOT". Without
// a list the build's timestamp takes the version's place, also with the suffix.
std::string version_of(const std::optional<std::vector<Release>>& releases, const BuildInfo& info) {
  std::string v = releases && !releases->empty() && !releases->front().version.empty() ? releases->front().version
                                                                                       : info.ts;
  return snapshot_of(releases, info.sha) ? v + "-SNAPSHOT" : v;
}

std::string version_string_of(const BuildInfo& b, const std::string& version) {
  return b.target + " version " + version + " (" + b.sha + ")\nBuilt on " + b.os_name + " " + b.arch + " at " + b.ts;
}

std::string running_version() { return version_of(version_info(), build_info()); }
std::string version_string() { return version_string_of(build_info(), running_version()); }
std::string exe_name() { return build_info().target; }

// mac with aarch64 gives macos-aarch64. An absent or unknown system raises instead of yielding an
// id the portal would be asked for.
std::string artifact_id(const BuildInfo& info) {
  if (info.os == std::optional<std::string>("mac")) return "macos-" + info.arch;
  if (info.os == std::optional<std::string>("linux")) return "linux-" + info.arch;
  if (info.os == std::optional<std::string>("win")) return "windows-" + info.arch;
  throw std::invalid_argument("No matching clause: " + info.os.value_or(""));
}
std::string artifact_id() { return artifact_id(build_info()); }

// The path is appended as it is, so callers encode its segments themselves; query values go
// through add_params.
nlohmann::ordered_json api_call(const std::string& path, const std::vector<std::pair<std::string, std::string>>& query) {
  std::string url = config::devtools_portal() + "/api/cli" + path;
  if (!query.empty()) {
    util::ParamMap params;
    for (const auto& [name, value] : query) params.set(name, value);
    url = util::add_params(url, params);
  }
  http::HttpRequest req;
  req.timeout_ms = kVersionCheckTimeoutMs;
  const auto response = http::get(url, req);
  const auto type = response.header("content-type");
  if (!type) throw std::runtime_error("The portal's answer has no content type");
  // Searched for rather than compared, because the header may carry parameters, as in
  // "application/json; charset=utf-8".
  if (type->find("application/json") != std::string::npos) return util::parse_string(std::string_view(response.body));
  return response.body;
}

// An absent result means the lookup failed, and an empty list means the portal reported no
// releases. A built-in list that does not parse ends in the same handler, since version_info() is
// called inside the try.
std::optional<std::vector<Release>> changes_since_this_version() {
  const std::string portal = config::devtools_portal();
  try {
    std::string newest;
    if (const auto& list = version_info(); list && !list->empty()) newest = list->front().version;
    return releases_of(api_call("/" + util::path_encode(exe_name()), {{"full", "true"}, {"version", newest}}));
  } catch (const std::exception& e) {
    spdlog::debug("Version check failed: {}", e.what());
    std::cout << "Failed to fetch latest version info from " << portal << "\n" << std::flush;
    return std::nullopt;
  }
}

void check_and_print_if_new_version(std::ostream& out) {
  if (config::getenv("VX_DISABLE_VERSION_CHECK")) return;
  try {
    const auto answer = api_call("/" + util::path_encode(exe_name()));
    // The portal is asked before this test, so a snapshot build makes the request too but prints
    // no notice of a new version.
    if (!snapshot() && text_field(answer, "sha") != std::optional<std::string>(build_info().sha)) {
      out << "New version (" << text_field(answer, "version").value_or("") << ") is available. Update using `vx update` "
          << "for changes.\nUse `vx version --updates` to show pending updates.\n"
          << std::flush;
    }
  } catch (const std::exception& e) {
    // A failed check is reported and swallowed, so the caller's own work goes on without the
    // portal.
    spdlog::error("Version update check failed: {}", e.what());
    out << "Version update check failed, proceeding.\n" << std::flush;
  }
}

std::optional<std::string> get_version_sha(const std::string& version) {
  try {
    return text_field(api_call("/" + util::path_encode(exe_name()), {{"version", version}}), "sha");
  } catch (const std::exception& e) {
    // 404 means the portal does not know the version and is an ordinary answer, the same as a
    // reply without a textual sha. Other failures are raised again so that they are not mistaken
    // for it.
    if (const auto* status = status_error(e); status && status->response().status == 404) return std::nullopt;
    spdlog::debug("Could not look up the revision of {}: {}", version, e.what());
    throw;
  }
}

std::string download_install_script() {
  const std::string path = "/" + util::path_encode(exe_name()) + "/" + util::path_encode(artifact_id()) + "/install";
  spdlog::debug("Requesting Install Script from {}", path);
  const auto answer = api_call(path);
  // A script sent as plain text arrives as a JSON string; dump() would wrap it in quotes and
  // escape its line breaks, so the raw value is taken.
  return answer.is_string() ? answer.get<std::string>() : answer.dump();
}

std::string run_install_script(const std::string& script, const std::vector<std::string>& args) {
  // A downloaded script runs with the user's rights: only the one whose digest was configured.
  const auto expected = config::getenv(kInstallScriptDigestSetting);
  // A missing or empty setting refuses the script as well. The configured digest is lower-cased
  // first, so it may be written in capitals.
  if (!expected || expected->empty() || util::to_lower(*expected) != util::hex(util::sha256(script))) {
    throw std::runtime_error("The install script failed verification; it was not run.");
  }
  const bool windows = util::os::os() == util::os::OsKey::win;
  std::string name = (std::filesystem::path(config::jprop("tmp.dir", "/tmp")) / "installXXXXXXveltarion").string();
  const std::string ext = windows ? ".ps1" : ".sh";
  name += ext;
  // mkstemps replaces the six X in place, so name holds the real path afterwards. The second
  // argument counts the characters after them: 9 for veltarion plus 3 for .sh makes 12. Changing
  // the name's ending without this count makes the call fail.
  const int fd = ::mkstemps(name.data(), static_cast<int>(std::string("veltarion").size() + ext.size()));
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "Cannot create the install script file");
  std::string_view rest = script;
  while (!rest.empty()) {
    // write() may take only part of the data, hence the loop over what is left; EINTR means that a
    // signal came first, and the call is repeated.
    const auto n = ::write(fd, rest.data(), rest.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      // Saved before close(), which may overwrite errno.
      const int err = errno;
      ::close(fd);
      throw std::system_error(err, std::generic_category(), "Cannot write the install script file");
    }
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
  ::close(fd);
  util::processes::ShOptions options;
  // The script shares the process's input and output, so it can prompt the user, and its errors go
  // to standard output as well.
  options.in = util::processes::Inherit{};
  options.out = util::processes::Inherit{};
  options.err = util::processes::ToStdout{};
  // The file is passed to sh because mkstemps creates it without execute permission. The words of
  // args follow the file name and reach the script as $1, $2 and so on.
  std::vector<std::string> words = {"sh", name};
  words.insert(words.end(), args.begin(), args.end());
  const auto result = util::processes::safe_sh(options, words);
  if (result.exit != 0) throw std::runtime_error("Process failed with exit=" + std::to_string(result.exit));
  return result.out;
}

}  // namespace veltarion::devtools
