/*
 * Turns the tracked files of a git repository into rows of blank, comment and code line counts.
 * The listing from git is narrowed by name patterns and file-system checks, each remaining file
 * gets a language rule and is streamed through the line classifier, and the rows are sorted before
 * they are split into known and ignored ones. A file without a rule, or one that cannot be opened,
 * still yields a row with zero counts. Media-type detection shares one locked handle across the
 * process, while file reading uses one buffer per thread.
 */
#include "tidemark/complexity/loco_inventory.hpp"

#include <fcntl.h>
#include <magic.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>

#include <spdlog/spdlog.h>

#include "tidemark/mining/content.hpp"
#include "tidemark/mining/file_patterns.hpp"
#include "tidemark/mining/vcs.hpp"
#include "veltarion/util/cancellation.hpp"
#include "veltarion/util/utf8.hpp"

namespace tidemark::complexity {

namespace fs = std::filesystem;

namespace {

// The error-reporting policy's part that this module needs: the error goes to the log at
// error level with its description, remedy and the failing run's output.
void report_error(const std::function<std::string()>& analysis_path_fn,
                  const std::string& description, const std::string& stack_trace,
                  const std::string& remedy) {
  // Calling an empty std::function would throw, so a missing path function simply leaves the
  // location out of the message.
  std::string where = analysis_path_fn ? analysis_path_fn() : std::string();
  spdlog::error("{}{}\n{}\n{}", description, where.empty() ? "" : " (analysis " + where + ")",
                stack_trace, remedy);
}

// ---- media types ----------------------------------------------------------------------

class MediaTypeDetector {
 public:
  MediaTypeDetector() : cookie_(magic_open(MAGIC_MIME_TYPE | MAGIC_ERROR)) {
    // A failed load only logs a warning; the handle is kept and closed by the destructor.
    if (cookie_ && magic_load(cookie_, nullptr) != 0) {
      spdlog::warn("Cannot load the media-type database: {}", magic_error(cookie_));
    }
  }
  ~MediaTypeDetector() {
    if (cookie_) magic_close(cookie_);
  }
  MediaTypeDetector(const MediaTypeDetector&) = delete;
  MediaTypeDetector& operator=(const MediaTypeDetector&) = delete;

  std::optional<std::string> detect(const fs::path& f) {
    if (!cookie_) return std::nullopt;
    // The detection library keeps per-handle state, so one detection runs at a time.
    std::lock_guard lock(mutex_);
    const char* type = magic_file(cookie_, f.c_str());
    if (!type) return std::nullopt;
    // The string belongs to the handle and the next detection may overwrite it, so it is copied
    // while the lock is still held.
    return std::string(type);
  }

 private:
  magic_t cookie_;
  std::mutex mutex_;
};

MediaTypeDetector& detector() {
  static MediaTypeDetector d;  // built once, on first use, under the static-init lock
  return d;
}

// ---- streaming lines from disk --------------------------------------------------------

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  // A copy would close the descriptor twice, and the second close could hit a number already
  // reused by another open.
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Reads the file in blocks and hands every line to `f` (same line ends as for_each_line);
// lines inside a block are not copied.
template <class F>
void for_each_line_of_fd(int fd, F&& f) {
  constexpr std::size_t kBlock = 1 << 16;
  // The views given to `f` point into this buffer or into `pending`, so they hold only during the
  // call, and `f` must not start another such walk on the same thread.
  thread_local std::unique_ptr<char[]> buffer(new char[kBlock]);  // reused, never cleared
  std::string pending;  // a line that runs over a block boundary
  // Set when a CR is the last byte of a block, because its LF may open the next one. With blocks
  // "a\r" and "\nb" the lines are "a" and "b"; without the flag an empty line would appear between
  // them.
  bool skip_lf = false;
  while (true) {
    ssize_t got = read(fd, buffer.get(), kBlock);
    if (got < 0) {
      // A signal interrupted the read before any data arrived, so it is tried again.
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "read");
    }
    if (got == 0) break;
    const char* p = buffer.get();
    const char* end = p + got;
    // At least one byte was read, so `p` may be dereferenced; a block holding just that LF leaves
    // nothing for the loop below.
    if (skip_lf && *p == '\n') ++p;
    skip_lf = false;
    // Made anew for each block, since it remembers positions that the next read overwrites.
    LineEnds ends(end);
    while (p < end) {
      const char* eol = ends.next(p);
      // No line end in the rest of the block: the text is kept and joined with what the next block
      // brings.
      if (eol == end) {
        pending.append(p, end);
        break;
      }
      if (pending.empty()) {
        f(std::string_view(p, static_cast<std::size_t>(eol - p)));
      } else {
        pending.append(p, eol);
        f(std::string_view(pending));
        pending.clear();
      }
      p = eol + 1;
      if (*eol == '\r') {
        if (p == end) {
          skip_lf = true;
        } else if (*p == '\n') {
          ++p;
        }
      }
    }
  }
  // Text after the last line end is a line of its own; a file that ends with a line end leaves
  // nothing here.
  if (!pending.empty()) f(std::string_view(pending));
}

// Carries the bare file name, not the path relative to the repository that counted rows have.
FileRow ignored_file(const fs::path& file) {
  return {kIgnoredLanguage, file.filename().string(), 0, 0, 0};
}

// The slashes on both sides make this match a whole directory name, so a path through .github is
// not caught.
bool git_repo_content(const fs::path& f) {
  return f.generic_string().find("/.git/") != std::string::npos;
}


}  // namespace

// Absent when the file cannot be opened; a read that fails later throws std::system_error instead.
std::optional<LineCounts> code_stats_in_file(const fs::path& f, const LanguageRule& rule) {
  Fd fd(open(f.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return std::nullopt;
  LineCountCodeStatsAccumulator acc;
  std::string scratch;  // files are read leniently: a malformed byte is U+FFFD
  for_each_line_of_fd(fd.get(), [&](std::string_view line) {
    acc = classify_line(acc, veltarion::util::as_valid_utf8(line, scratch), rule);
  });
  return acc.stats();
}

// A failed listing is logged with its remedy and then thrown, so callers never take it for an
// empty repository.
std::vector<fs::path> all_files_in_given_repository(const LocoOptions& options,
                                                    const fs::path& repo_path) {
  auto content = mining::vcs::repository_content(options.git_cmd, options.handle_nonascii_paths, repo_path);
  if (!content.success) {
    std::string repo = repo_path.string();
    report_error(options.analysis_path_fn,
                 "Cannot fetch the repository content using git ls-files for " + repo, content.error,
                 "Check that " + repo +
                     " is a valid git repository. Try the following command in that repo: git ls-files");
    throw std::runtime_error("Failed to mine file content in the repository " + repo);
  }
  std::vector<fs::path> files;
  // A repository without tracked files lists one empty name, which names no file.
  for (const auto& name : content.paths) {
    if (!name.empty()) files.push_back(repo_path / name);
  }
  return files;
}

RelativeNameFn file_name_extractor_from(const fs::path& path, const LocoOptions& options) {
  std::string base = fs::absolute(path.empty() ? fs::path(".") : path).generic_string();
  // The closing slash keeps the prefix test on a directory boundary: with base /w/repo/ the file
  // /w/repo/src/a.c becomes src/a.c, while /w/repo2/a.c keeps its full path.
  if (base.empty() || base.back() != '/') base += '/';
  mining::Scoper scoper = mining::scoper_from(options.parsed_entity_namespace);
  return [base = std::move(base), scoper = std::move(scoper)](const fs::path& f) {
    std::string file = fs::absolute(f).generic_string();
    if (file.compare(0, base.size(), base) == 0) file.erase(0, base.size());
    return scoper(file);
  };
}

std::function<bool(const fs::path&)> as_pattern_based_exclusion_filter(
    const LocoOptions& options, const RelativeNameFn& to_relative_file) {
  auto exclude = mining::path_glob_pred(options.patterns_to_exclude, false);
  auto include = mining::path_glob_pred(options.patterns_to_include, true);
  // Everything is captured by copy, so the filter may outlive the options. Exclusion wins when a
  // name matches both sets of patterns.
  return [exclude, include, to_relative_file](const fs::path& f) {
    std::string name = to_relative_file(f);
    return !include(name) || exclude(name);
  };
}

bool ignore_file(const fs::path& f) {
  // Also covers a file that git still tracks but that is gone from the working tree.
  if (access(f.c_str(), R_OK) != 0) return true;
  std::error_code ec;
  // Git lists a submodule as a single entry, which is a directory on disk.
  if (fs::is_directory(f, ec)) return true;
  // Asks about the link itself; a plain status call follows the link and would never report one. A
  // link to another tracked file would otherwise count that file's lines again.
  if (fs::is_symlink(fs::symlink_status(f, ec))) return true;
  std::string own = f.filename().string();
  if (!own.empty() && own[0] == '.') return true;  // hidden, as this platform defines it
  if (git_repo_content(f)) return true;
  return ignore_extension(extension_of_file(f));
}

// Absent means that detection failed, which differs from a type that was found and is not text.
std::optional<bool> text_file(const fs::path& f) {
  auto type = detector().detect(f);
  if (!type) return std::nullopt;
  return type->rfind("text/", 0) == 0;
}

std::vector<fs::path> files_in(const fs::path& path, const LocoOptions& options,
                               const RelativeNameFn& to_relative_file) {
  auto excluded = as_pattern_based_exclusion_filter(options, to_relative_file);
  std::vector<fs::path> files;
  for (auto& f : all_files_in_given_repository(options, path)) {
    // Patterns are tested first, so an excluded file costs none of the access and status checks.
    if (!excluded(f) && !ignore_file(f)) files.push_back(std::move(f));
  }
  return files;
}

FileRow content_stats(const fs::path& f, const RelativeNameFn& to_relative_file,
                      const LocoOptions& options) {
  const LanguageRule* rule = rules_for(f);
  // Declared outside the branch because `rule` may point into it until the row is built.
  std::optional<LanguageRule> fallback;
  // The media type is looked up only when the table has no rule and the option is on; a failed
  // detection counts as not text.
  if (!rule && options.auto_detect_text_files && text_file(f).value_or(false)) {
    fallback = fallback_text_rule(f.filename().string());
    rule = &*fallback;
  }
  if (!rule) return ignored_file(f);
  auto counts = code_stats_in_file(f, *rule);
  // The file may have vanished or become unreadable since it was listed, which gives an ignored
  // row and does not stop the run.
  if (!counts) return ignored_file(f);
  return {rule->language, to_relative_file(f), (*counts)[0], (*counts)[1], (*counts)[2]};
}

std::vector<FileRow> stats_for(const fs::path& path, const LocoOptions& options,
                               const RelativeNameFn& to_relative_file) {
  std::vector<FileRow> rows;
  for (const auto& f : files_in(path, options, to_relative_file)) {
    veltarion::util::check_interrupted();
    rows.push_back(content_stats(f, to_relative_file, options));
  }
  // Lower-case names are computed once per row, not once per comparison. Indices are sorted in
  // place of rows, so each key keeps matching its row.
  std::vector<std::string> keys;
  keys.reserve(rows.size());
  std::vector<std::size_t> order(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    order[i] = i;
    keys.push_back(mining::lower_case_ascii(rows[i].file_name));
  }
  // Most code first, then by name without regard to ASCII case: B.c with 10, a.c with 10 and z.c
  // with 40 come out as z.c, a.c, B.c. Rows equal in both keep the order of git's listing.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (rows[a].code != rows[b].code) return rows[a].code > rows[b].code;
    return keys[a] < keys[b];
  });
  std::vector<FileRow> sorted;
  sorted.reserve(rows.size());
  // Each index occurs once in `order`, so no row is read after it has been moved from.
  for (std::size_t i : order) sorted.push_back(std::move(rows[i]));
  return sorted;
}

Inventory filtered_stats_for(const fs::path& path, const LocoOptions& options) {
  auto to_relative = file_name_extractor_from(path, options);
  Inventory inventory;
  for (auto& row : stats_for(path, options, to_relative)) {
    // Runs after counting and sees the row's name, which for an ignored file is the bare file
    // name. Both lists keep the sorted order.
    if (options.excluded_file && options.excluded_file(row.file_name)) continue;
    (row.language == kIgnoredLanguage ? inventory.ignored : inventory.known).push_back(std::move(row));
  }
  return inventory;
}

}  // namespace tidemark::complexity
