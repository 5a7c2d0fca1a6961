/*
 * Wraps path helpers and Linux file calls so that the expected failures come back as false or
 * nothing. The functions share no state; resolves_beneath alone remembers, for the whole process,
 * that its system call is missing.
 */
#include "veltarion/devtools/ide/workspace/path.hpp"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>

#include "veltarion/util/encodings.hpp"

namespace veltarion::devtools::ide::workspace::path {

fs::path canonical_path(const fs::path& value) {
  fs::path out = util::path::canonical_path(value);
  // "/r/" has an empty filename and becomes "/r"; "/" has no relative part and stays whole.
  if (out.has_relative_path() && out.filename().empty()) out = out.parent_path();
  return out;
}

bool resolves_beneath(const fs::path& root, const fs::path& relative) {
  // A kernel (or a sandbox) without the call says so once; the root is not opened for it again.
  static std::atomic<bool> unavailable{false};
  if (unavailable.load(std::memory_order_relaxed)) return false;
  if (relative.empty() || relative.has_root_name() || relative.has_root_directory()) return false;
  const int folder = ::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return false;
  open_how how{};
  how.flags = O_PATH | O_CLOEXEC;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  const long found = ::syscall(SYS_openat2, folder, relative.c_str(), &how, sizeof how);
  // errno is read before close, which may overwrite it. Only ENOSYS switches the check off for
  // good; other errors concern this one path.
  if (found < 0 && errno == ENOSYS) unavailable.store(true, std::memory_order_relaxed);
  ::close(folder);
  if (found < 0) return false;
  ::close(static_cast<int>(found));
  return true;
}

std::optional<std::string> read_bytes(const fs::path& p) {
  try {
    // Only FileReadError becomes nothing; other exceptions, such as a failed allocation, reach the
    // caller.
    return util::read_bytes(p);
  } catch (const util::FileReadError&) {
    return std::nullopt;
  }
}

std::optional<std::string> last_modified_time(const fs::path& p) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return std::nullopt;
  std::tm tm{};
  if (!::gmtime_r(&st.st_mtim.tv_sec, &tm)) return std::nullopt;
  char base[80];
  std::snprintf(base, sizeof base, "%04d-%02d-%02dT%02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  std::string out = base;
  long nanos = st.st_mtim.tv_nsec;
  if (nanos > 0) {
    char fraction[32];
    // Padding to nine digits keeps the leading zeros: 5000000 ns gives "005000000", trimmed to
    // "005", so the time ends in ".005Z".
    std::snprintf(fraction, sizeof fraction, "%09ld", nanos);
    std::string digits = fraction;
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    out += '.';
    out += digits;
  }
  out += 'Z';
  return out;
}

}  // namespace veltarion::devtools::ide::workspace::path
