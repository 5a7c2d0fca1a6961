/*
 * Gathers mailmap lines from files in the repositories and from the blobs and files their git
 * configuration names, then merges them in mailmap_union. That union feeds two paths: mailmap_hash
 * digests it for one repository, and combined_mailmap_file writes it to a temporary file that
 * set_mailmaps_to_union registers with each repository. Hashes and check-mailmap answers are held
 * in scoped memos, and the two functions that register a mailmap clear the hash memo before doing
 * so.
 */
#include "tidemark/mining/mailmap.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <system_error>

#include <spdlog/spdlog.h>

#include "tidemark/mining/content.hpp"
#include "tidemark/mining/git_text.hpp"
#include "veltarion/cache/core.hpp"
#include "veltarion/util/encodings.hpp"
#include "veltarion/util/strings.hpp"

namespace tidemark::mining::mailmap {

namespace {

namespace cache = veltarion::cache;
namespace vcs = tidemark::mining::vcs;

using vcs::in_repo;

// The memo is keyed by the git command and the directory's text, and the function-local static
// creates it once, on the first call.
auto& hash_memo() {
  static const auto memo = cache::memo_scoped<std::string, std::string, std::string>(
      "tidemark.mining.mailmap/mailmap-hash", [](const std::string& git_cmd, const std::string& repo_dir) {
        spdlog::debug("Calculate mailmap-hash for {}", repo_dir);
        // Each line with its length in front: no two different sequences share a byte form.
        std::string bytes;
        for (const auto& line : mailmap_union(git_cmd, {fs::path(repo_dir)})) {
          // For example, "ab", "c" becomes "2:ab1:c" and "a", "bc" becomes "1:a2:bc", while plain
          // joining would give "abc" for both.
          bytes += std::to_string(line.size());
          bytes += ':';
          bytes += line;
        }
        return cache::Marked<std::string>(veltarion::util::sha256_base64(bytes));
      });
  return *memo;
}

// Initialising this reference creates the memo along with the file's other statics instead of at
// the first lookup; nothing reads the reference itself.
[[maybe_unused]] const auto& kHashMemoRegistered = hash_memo();

// When file_lines gives no value the source adds no lines, so callers need no separate case for
// it.
std::vector<std::string> lines_of_file(const fs::path& file, const fs::path& default_dir) {
  return veltarion::util::file_lines(file, default_dir).value_or(std::vector<std::string>{});
}

// The readable form of a sequence of texts: ("a" "b").
std::string printed(const std::vector<std::string>& items, const char* open, const char* close) {
  std::string out = open;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out += ' ';
    out += '"';
    for (char c : items[i]) {
      // Quotes and backslashes are escaped so that the end of each item stays recognisable in the
      // log.
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    out += '"';
  }
  return out + close;
}

std::vector<std::string> dir_texts(const std::vector<fs::path>& dirs) {
  std::vector<std::string> out;
  for (const auto& d : dirs) out.push_back(d.string());
  return out;
}

}  // namespace

// git config exits with 1 for an unset key, and every other non-zero exit is treated the same way,
// so a failing git yields no values instead of an exception.
std::vector<std::string> get_config_all(const std::string& git_cmd, const std::string& config_key,
                                        const fs::path& repo_dir) {
  vcs::GitResult r = vcs::run_failable_git_cmd(git_cmd, {"config", "--get-all", config_key}, in_repo(repo_dir));
  if (r.exit != 0 || veltarion::util::is_blank(r.out)) return {};
  return vcs::git_lines(veltarion::util::trim(r.out));
}

// The empty test must come first because front() needs a character. The set of refused characters
// is given with its length, 3, since it starts with a NUL that would otherwise end the literal.
std::optional<std::string> get_blob(const std::string& git_cmd, const std::string& blob, const fs::path& repo_dir) {
  // A configured value that git would read as an option is no blob it can show.
  if (blob.empty() || blob.front() == '-' || blob.find_first_of(std::string_view("\0\r\n", 3)) != std::string::npos) {
    return std::nullopt;
  }
  vcs::ShowResult r = vcs::show_object(git_cmd, repo_dir, blob);
  if (!r.success) return std::nullopt;
  return std::string(veltarion::util::trim(r.value));
}

std::vector<std::string> read_dot_mailmaps(const std::vector<fs::path>& repo_dirs) {
  std::vector<std::string> lines;
  for (const auto& dir : repo_dirs) {
    for (auto& l : lines_of_file(kMailmapFile, dir)) lines.push_back(std::move(l));
  }
  return lines;
}

// Lines follow repository order, then configuration order. A blob that cannot be shown is skipped,
// and an empty one comes through as a single empty line, which mailmap_union drops.
std::vector<std::string> read_mailmap_blobs(const std::string& git_cmd, const std::vector<fs::path>& repo_dirs) {
  std::vector<std::string> lines;
  for (const auto& dir : repo_dirs) {
    for (const auto& blob : get_config_all(git_cmd, "mailmap.blob", dir)) {
      if (auto content = get_blob(git_cmd, blob, dir)) {
        for (auto& l : vcs::git_lines(*content)) lines.push_back(std::move(l));
      }
    }
  }
  return lines;
}

std::vector<std::string> read_mailmap_files(const std::string& git_cmd, const std::vector<fs::path>& repo_dirs) {
  std::vector<std::string> lines;
  for (const auto& dir : repo_dirs) {
    // The repository directory goes along as the default directory for the configured path.
    for (const auto& file : get_config_all(git_cmd, "mailmap.file", dir)) {
      for (auto& l : lines_of_file(file, dir)) lines.push_back(std::move(l));
    }
  }
  return lines;
}

std::vector<std::string> mailmap_union(const std::string& git_cmd, const std::vector<fs::path>& repo_dirs) {
  std::vector<std::string> out;
  std::set<std::string> seen;
  const auto add = [&](std::vector<std::string> lines) {
    for (auto& l : lines) {
      // insert copies the line into seen before the move empties it, so this order matters. The
      // first occurrence fixes the position: X, Y followed by Y, Z gives X, Y, Z. Comparison is
      // exact, so lines differing only in spacing both stay.
      if (!veltarion::util::is_blank(l) && seen.insert(l).second) out.push_back(std::move(l));
    }
  };
  add(read_dot_mailmaps(repo_dirs));
  add(read_mailmap_blobs(git_cmd, repo_dirs));
  add(read_mailmap_files(git_cmd, repo_dirs));
  return out;
}

// The path's text is part of the key, so two spellings of one directory are hashed separately.
std::string mailmap_hash(const std::string& git_cmd, const fs::path& repo_dir) {
  return hash_memo()(git_cmd, repo_dir.string());
}

std::optional<fs::path> combined_mailmap_file(const std::string& git_cmd, const std::vector<fs::path>& repo_dirs) {
  // The level is tested first so that the printed lists are built only when they will be logged.
  if (spdlog::should_log(spdlog::level::debug)) {
    spdlog::debug("Looking for mailmaps in repos: {}", printed(dir_texts(repo_dirs), "[", "]"));
  }
  const auto lines = mailmap_union(git_cmd, repo_dirs);
  if (spdlog::should_log(spdlog::level::debug)) spdlog::debug("Union mailmap from repos: {}", printed(lines, "(", ")"));
  if (lines.size() > 5) spdlog::info("Union mailmap alias count: {}", lines.size());
  if (lines.empty()) return std::nullopt;
  const std::string content = veltarion::util::join(lines, "\n");
  // A new file of our own (never one someone placed under that name), readable by us alone.
  for (;;) {
    std::uint64_t n = 0;
    const std::string random = veltarion::util::secure_random_bytes(sizeof n);
    std::memcpy(&n, random.data(), sizeof n);
    const fs::path file = fs::temp_directory_path() / ("veltarion" + std::to_string(n) + "mailmap");
    // O_EXCL makes open fail with EEXIST when the name is taken, and the loop then draws another
    // number; any other error ends the attempt. O_CLOEXEC keeps the descriptor out of programs
    // started meanwhile.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      throw std::system_error(errno, std::generic_category(), "Cannot create " + file.string());
    }
    std::size_t written = 0;
    while (written < content.size()) {
      // write may accept only part of the data: if 6 of 10 bytes go out, the next call starts at
      // offset 6 with 4 left. An interrupted call is repeated from the same offset.
      const ssize_t w = ::write(fd, content.data() + written, content.size() - written);
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) {
        // close may overwrite errno, so the cause of the failed write is saved first.
        const int e = errno;
        ::close(fd);
        throw std::system_error(e, std::generic_category(), "Cannot write " + file.string());
      }
      written += static_cast<std::size_t>(w);
    }
    // Some write errors surface only at close, so the path is returned only once close has
    // succeeded.
    if (::close(fd) != 0) throw std::system_error(errno, std::generic_category(), "Cannot write " + file.string());
    return file;
  }
}

// The combined file is complete before any configuration changes. Once registered it is itself a
// "mailmap.file" source, so while it exists a later mailmap_hash also covers lines that came from
// the other repositories.
std::optional<fs::path> set_mailmaps_to_union(const std::string& git_cmd, const std::vector<fs::path>& repo_dirs) {
  hash_memo().invalidate();
  auto file = combined_mailmap_file(git_cmd, repo_dirs);
  if (!file) return std::nullopt;
  // git runs in each repository's directory, where a relative path could name a different file.
  for (const auto& dir : repo_dirs) vcs::set_mailmap_file(git_cmd, dir, fs::absolute(*file));
  return file;
}

std::optional<std::string> use_mailmap_from_result(const std::string& git_cmd, const fs::path& from_result,
                                                   const fs::path& repo_dir) {
  hash_memo().invalidate();
  const fs::path stored = from_result / kMailmapFile;
  std::error_code ec;
  // With the error code overload, a path that cannot be examined counts as absent instead of
  // throwing.
  if (!fs::exists(stored, ec)) return std::nullopt;
  return vcs::set_mailmap_file(git_cmd, repo_dir, fs::absolute(stored));
}

}  // namespace tidemark::mining::mailmap

namespace tidemark::mining::vcs {

namespace {

// A failing git throws before a Marked value is built, so there is no answer to keep for that
// contact.
const auto& check_mailmap_memo() {
  namespace cache = veltarion::cache;
  static const auto memo = cache::memo_scoped<std::string, std::string, std::string, std::string>(
      "tidemark.mining.vcs/check-mailmap",
      [](const std::string& git_cmd, const std::string& repo, const std::string& contact) {
        return cache::Marked<std::string>(trim_line_ends(
            run_git_cmd_with_expected_success(git_cmd, {"check-mailmap", kEndOfOptions, contact}, in_repo(repo))));
      });
  return *memo;
}

// Creates the memo during static initialisation, as kHashMemoRegistered does for the hashes.
[[maybe_unused]] const auto& kCheckMailmapRegistered = check_mailmap_memo();

}  // namespace

// --add appends and leaves existing values in place, so registering one path twice lists it twice;
// mailmap_union then drops the repeated lines.
std::string set_mailmap_file(const std::string& git_cmd, const std::filesystem::path& repo,
                             const std::filesystem::path& absolute_path) {
  return run_git_cmd_with_expected_success(git_cmd, {"config", "--add", "mailmap.file", absolute_path.string()},
                                           in_repo(repo));
}

std::string check_mailmap(const std::string& git_cmd, const std::filesystem::path& repo, const std::string& contact) {
  return check_mailmap_memo()(git_cmd, repo.string(), contact);
}

}  // namespace tidemark::mining::vcs
