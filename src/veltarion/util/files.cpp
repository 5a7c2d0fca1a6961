/*
 * Replaces a file's content in one step as readers see it: the text goes in full to a new file in
 * the same directory, is synced and closed, and is then renamed over the target. The order
 * matters, because the rename publishes whatever the new file holds. A failure after creation
 * unlinks that file and throws std::system_error.
 */
#include "veltarion/util/files.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>

namespace veltarion::util {

namespace fs = std::filesystem;

void replace_file(const fs::path& path, const std::string& text) {
  const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
  // O_EXCL on a name of our own: never another writer's file; mode from the umask.
  static std::atomic<unsigned> counter{0};
  std::string tmpl;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    tmpl = (dir / ("." + path.filename().string() + "." + std::to_string(::getpid()) + "." +
                   std::to_string(counter.fetch_add(1)) + ".tmp"))
               .string();
    fd = ::open(tmpl.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    // Only a taken name is worth another number; any other error ends the loop with errno still
    // set for the throw.
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "Cannot create a file beside " + path.string());
  auto fail = [&](const char* what) {
    // close and unlink may overwrite errno, so the cause is saved first.
    int e = errno;
    ::close(fd);
    ::unlink(tmpl.c_str());
    throw std::system_error(e, std::generic_category(), std::string(what) + " " + path.string());
  };
  std::size_t done = 0;
  while (done < text.size()) {
    // write may accept only part of the text; the loop continues from there.
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("Cannot write");
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) fail("Cannot sync");
  if (::close(fd) != 0) {
    int e = errno;
    ::unlink(tmpl.c_str());
    throw std::system_error(e, std::generic_category(), "Cannot write " + path.string());
  }
  if (::rename(tmpl.c_str(), path.c_str()) != 0) {
    int e = errno;
    ::unlink(tmpl.c_str());
    throw std::system_error(e, std::generic_category(), "Cannot replace " + path.string());
  }
}

}  // namespace veltarion::util
