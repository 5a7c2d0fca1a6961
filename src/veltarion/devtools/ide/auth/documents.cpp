#include "veltarion/devtools/ide/auth/documents.hpp"

#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include "veltarion/devtools/auth/refresh_lock.hpp"

namespace veltarion::devtools::ide::auth {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void throw_errno(const std::string& what) {
  throw std::system_error(errno, std::generic_category(), what);
}

void write_all(int fd, const std::string& text, const fs::path& file) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw_errno("Cannot write " + file.string());
    }
    done += static_cast<std::size_t>(n);
  }
}

// A new temporary file beside the document, moved over it: a reader sees the old document or
// the new one, and a process killed before the move leaves the old one in place.
void write_json(const fs::path& file, const util::Json& document) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);  // a folder that cannot be made fails below
  std::string name = (file.parent_path() / (file.filename().string() + "-XXXXXX.tmp")).string();
  const int fd = ::mkstemps(name.data(), 4);
  if (fd < 0) throw_errno("Cannot create a file in " + file.parent_path().string());
  const fs::path tmp(name);
  bool open = true;
  try {
    write_all(fd, util::generate_string(document), tmp);
    if (::fsync(fd) != 0) throw_errno("Cannot write " + tmp.string());
    open = false;
    if (::close(fd) != 0) throw_errno("Cannot write " + tmp.string());
  } catch (...) {
    if (open) ::close(fd);
    ::unlink(tmp.c_str());
    throw;
  }
  if (::rename(tmp.c_str(), file.c_str()) != 0) {
    const int err = errno;
    ::unlink(tmp.c_str());
    throw std::system_error(err, std::generic_category(), "Cannot replace " + file.string());
  }
}

}  // namespace

util::Json read_json(const fs::path& file, const util::Json& fallback) {
  try {
    std::ifstream in(file, std::ios::binary);
    if (!in) return fallback;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return fallback;
    return util::parse_string(text.str());
  } catch (const std::exception&) {
    return fallback;
  }
}

util::Json update_json(const fs::path& file, const util::Json& fallback,
                       const std::function<util::Json(util::Json)>& change) {
  fs::path lock_file = file;
  lock_file += ".lock";
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);  // the lock file's folder must exist
  return devtools::auth::with_file_lock(lock_file, [&] {
    util::Json next = change(read_json(file, fallback));
    write_json(file, next);
    return next;
  });
}

}  // namespace veltarion::devtools::ide::auth
