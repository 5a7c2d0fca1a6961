/*
 * Turns a review request into the text to analyse and the name under which its rules are looked
 * up. The request is first classified into a FileInfo, whose fields steer the later steps: ref
 * sends the read to git, from_stdin to the given stream, and working_dir is put before a relative
 * name. Files and streams are read no further than just past the size limit, while text from git
 * or from the caller is measured once in memory. Names are then worked out on the path text alone,
 * without resolving links, and git is asked for the root only when no repo_path came with the
 * request.
 */
#include "veltarion/devtools/vcs/review_input.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <system_error>

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "tidemark/mining/file_patterns.hpp"
#include "veltarion/devtools/config.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/vcs/git.hpp"
#include "veltarion/devtools/vcs/review_context.hpp"
#include "veltarion/util/encodings.hpp"

namespace veltarion::devtools::vcs {

namespace {

namespace fs = std::filesystem;

bool ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A read that failed for a reason of the file system; the message is the platform's.
struct ReadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A file past the review's size limit, found before all of it was read.
struct TooLarge {};

// A review never needs more than one byte past the limit to know a file is too large.
std::size_t read_limit() { return static_cast<std::size_t>(config::max_review_file_bytes()) + 1; }

// EFBIG is kept apart from the other failures because content_of answers it with the size message
// instead of a read error.
std::string read_text_file(const fs::path& path) {
  try {
    return util::read_bytes(path, read_limit());
  } catch (const util::FileReadError& e) {
    if (e.code().value() == EFBIG) throw TooLarge{};
    throw ReadError(e.what());
  }
}

// Reads in blocks of up to 64 KiB, the last one cut to what the limit leaves. With a maximum of
// 100000 bytes the limit is 100001: one block of 65536, then one of 34465, and the loop stops
// without asking for more.
std::string read_stream(std::istream& in) {
  const std::size_t limit = read_limit();
  std::string text;
  char buf[65536];
  while (text.size() < limit && in.read(buf, static_cast<std::streamsize>(std::min(sizeof buf, limit - text.size())))) {
    text.append(buf, static_cast<std::size_t>(in.gcount()));
  }
  // A short last block makes read() fail although bytes arrived, so they are added here. The size
  // test matters when the loop ended at the limit: gcount() then still counts a block already
  // appended, which would be added twice.
  if (in.gcount() > 0 && text.size() < limit) text.append(buf, static_cast<std::size_t>(in.gcount()));
  // Reaching the end of input sets eofbit and failbit but not badbit, so a normal end does not
  // count as an error.
  if (in.bad()) throw ReadError(std::string("standard input (") + std::strerror(errno) + ")");
  return text;
}

// The order decides which source wins: standard input, then a git revision, then the file system.
// A relative name without a working_dir is opened relative to the process's own directory.
std::string read_content(const FileInfo& info, std::istream& standard_input) {
  if (info.from_stdin) return read_stream(standard_input);
  const std::string name = info.file_name.value_or("");
  if (info.ref) return git(show_words(*info.ref, name));
  // An absolute name stands for itself, even when a root was given with it.
  if (info.working_dir && !absolute_path(name)) return read_text_file(*info.working_dir + "/" + name);
  return read_text_file(name);
}

// With root /w/project and working_dir /w/project/src, the name a.c becomes src/a.c; an absolute
// name is related to the root without the working directory.
std::string make_relative_repo_root(const FileInfo& info, std::string_view root) {
  const std::string name = info.file_name.value_or("");
  if (absolute_path(name)) return repo_relative_path(root, name);
  return repo_relative_path(root, info.working_dir.value_or("") + std::string(1, fs::path::preferred_separator) + name);
}

// Purely lexical: "." and ".." are folded, but symbolic links stay as written, and the path need
// not exist. "/" has no relative part and is left alone.
fs::path normalised_absolute(const fs::path& p) {
  fs::path out = fs::absolute(p).lexically_normal();
  // "/a/b/" would relate to its children through an empty last element.
  if (!out.has_filename() && out.has_relative_path()) out = out.parent_path();
  return out;
}

}  // namespace

// Absent fields leave no key behind, and "stdin" appears only when true, so a reader must take a
// missing key as absent or false.
nlohmann::ordered_json to_json(const FileInfo& info) {
  auto out = nlohmann::ordered_json::object();
  auto put = [&](const char* key, const std::optional<std::string>& v) {
    if (v) out[key] = *v;
  };
  put("file-name", info.file_name);
  put("working-dir", info.working_dir);
  put("ref", info.ref);
  if (info.from_stdin) out["stdin"] = true;
  put("file-content", info.file_content);
  put("repo-path", info.repo_path);
  put("cache-file-name", info.cache_file_name);
  return out;
}

// "HEAD:src/a.c" gives ref HEAD and file_name src/a.c. Empty pieces at the end are dropped first,
// so "HEAD:" has a ref but no name, and ":" leaves an empty ref. Pieces after the second are
// ignored.
FileInfo split_ref(std::string_view git_ref) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (;;) {
    auto colon = git_ref.find(':', start);
    pieces.emplace_back(git_ref.substr(start, colon == std::string_view::npos ? colon : colon - start));
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  while (!pieces.empty() && pieces.back().empty()) pieces.pop_back();
  FileInfo info;
  info.ref = pieces.empty() ? std::string() : pieces[0];
  if (pieces.size() > 1) info.file_name = pieces[1];
  return info;
}

std::string file_type_error_message() {
  std::string joined;
  for (const auto& ext : hotspots_lumora::languages::supported_parsers()) {
    if (!joined.empty()) joined += ", ";
    joined += ext;
  }
  return "file-name is required when reading from stdin! Supported file extensions are \"" + joined + "\"";
}

// The first matching case wins, so the order of the tests is part of the behaviour. Handed-over
// content comes before every path form, and a path with a root is taken literally, even with a
// colon in it.
FileInfo file_or_git_ref(const ReviewOptions& o) {
  FileInfo info;
  const auto& p = o.path;
  // Content handed over is named by its path, else by its file name: without a name no parser
  // can be chosen for it.
  const auto& content_name = p ? p : o.file_name;
  if (o.file_content && o.repo_path) {
    info.file_name = content_name;
    info.working_dir = o.repo_path;
    info.file_content = o.file_content;
    info.repo_path = o.repo_path;
    info.cache_file_name = content_name;
  } else if (o.file_content) {
    // Content without any name is accepted here and leaves file_name absent; the error at the end
    // is only for requests with neither content nor name.
    info.file_name = content_name;
    info.working_dir = working_dir();
    info.file_content = o.file_content;
  } else if (p && o.repo_path) {
    info.file_name = p;
    info.working_dir = o.repo_path;
    info.repo_path = o.repo_path;
  } else if (p && p->size() >= 2 && (*p)[0] >= 'A' && (*p)[0] <= 'Z' && (*p)[1] == ':') {
    // Tested before the git reference, since "C:/src/a.c" also holds a colon and would be split
    // into revision C.
    info.file_name = p;
  } else if (p && p->find(':') != std::string::npos) {
    // Replaces the whole FileInfo, so working_dir stays absent; to_ruleset_compatible_name relies
    // on that to treat the path as already relative to the root.
    info = split_ref(*p);
  } else if (p && !p->empty() && p->front() == '/') {
    info.file_name = p;
  } else if (p) {
    info.file_name = p;
    info.working_dir = working_dir();
  } else if (o.file_name) {
    info.file_name = o.file_name;
    info.working_dir = o.repo_path ? *o.repo_path : working_dir();
    info.from_stdin = true;
  } else {
    throw_at_user(file_type_error_message());
  }
  return info;
}

namespace {

// A size equal to the limit passes. The message gives the limit and not the actual size, which is
// unknown when reading stopped early.
void check_review_size(const FileInfo& info, std::size_t size) {
  const auto limit = config::max_review_file_bytes();
  if (size <= static_cast<std::size_t>(limit)) return;
  const std::string name = info.from_stdin ? "standard input" : info.file_name.value_or("the file");
  throw_at_user("The file " + name + " is too large to review: more than " + std::to_string(limit) +
                " bytes.\n\nThe limit is set by VX_MAX_REVIEW_FILE_BYTES.");
}

}  // namespace

std::string content_of(const FileInfo& info, std::istream& standard_input) {
  if (info.file_content) {
    check_review_size(info, info.file_content->size());
    return *info.file_content;
  }
  try {
    std::string content = read_content(info, standard_input);
    check_review_size(info, content.size());
    return content;
  } catch (const TooLarge&) {
    // SIZE_MAX stands in for the unknown size: it exceeds any smaller limit, so the check raises
    // the same message as for content measured in full.
    check_review_size(info, SIZE_MAX);
    throw;
  } catch (const ReadError& e) {
    throw_at_user(std::string("Error reading file ") + e.what());
  } catch (const std::system_error& e) {  // git could not be started
    throw_at_user(std::string("Error reading file ") + e.what());
  }
}

// A given repo_path short-circuits the test, so no git process runs for naming in that case.
std::optional<std::string> vx_internal_name(const FileInfo& info) {
  if (info.repo_path || inside_git_working_tree()) return to_ruleset_compatible_name(info);
  return info.file_name;
}

std::optional<std::string> to_ruleset_compatible_name(const FileInfo& info) {
  if (!info.file_name) return std::nullopt;
  // Without a repo_path this asks git, which raises outside a work tree; vx_internal_name
  // therefore checks for one first.
  const std::string root = info.repo_path ? *info.repo_path : repo_path();
  const std::string repo_name = tidemark::mining::final_segment(normalize_path(root));
  // No working directory, as with a git reference: src/a.c at HEAD in /w/project is named
  // project/src/a.c.
  if (!info.working_dir) return repo_name + "/" + strip_ref_prefix(*info.file_name);
  // With a repo_path the name is taken relative to that root, otherwise relative to the working
  // directory.
  const std::string relative =
      info.repo_path ? repo_relative_path(root, *info.file_name) : make_relative_repo_root(info, root);
  return repo_name + "/" + relative;
}

std::string repo_relative_path(std::string_view repo_root, std::string_view file_name) {
  const std::string m = strip_ref_prefix(file_name);
  const fs::path root = normalised_absolute(fs::path(std::string(repo_root)));
  // A relative name is joined to the root, not to the process's directory. A target outside the
  // root keeps its climb: ../other/a.c under /w/project stays ../other/a.c.
  const fs::path target = normalised_absolute(absolute_path(m) ? fs::path(m) : root / m);
  std::string text = normalize_path(target.lexically_relative(root).string());
  if (text.rfind("./", 0) == 0) text.erase(0, 2);
  return text;
}

// Cuts at the first colon only, so "HEAD:a:b" leaves "a:b". The drive test comes first to keep
// "C:/a.c" whole.
std::string strip_ref_prefix(std::string_view s) {
  if (windows_absolute_path(s)) return std::string(s);
  auto colon = s.find(':');
  if (colon == std::string_view::npos) return std::string(s);
  return std::string(s.substr(colon + 1));
}

bool windows_absolute_path(std::string_view s) { return s.size() >= 2 && ascii_letter(s[0]) && s[1] == ':'; }

// Both forms are recognised on every platform, unlike fs::path::is_absolute, which follows the
// platform's own rules.
bool absolute_path(std::string_view s) { return windows_absolute_path(s) || (!s.empty() && s.front() == '/'); }

std::string normalize_path(std::string_view s) {
  std::string out(s);
  // Where the separator is already "/", the loop is compiled out and backslashes stay as ordinary
  // characters of a name.
  if constexpr (fs::path::preferred_separator != '/') {
    for (auto& c : out)
      if (c == static_cast<char>(fs::path::preferred_separator)) c = '/';
  }
  return out;
}

AnalysisInput ruleset_compatible_name_and_content(const FileInfo& info, std::istream& standard_input) {
  AnalysisInput input;
  input.content = content_of(info, standard_input);
  input.name = vx_internal_name(info);
  return input;
}

AnalysisInput ruleset_compatible_name_and_content(const FileInfo& info) {
  return ruleset_compatible_name_and_content(info, std::cin);
}

AnalysisInput to_ruleset_compatible_name_and_content(const ReviewOptions& options) {
  return ruleset_compatible_name_and_content(file_or_git_ref(options));
}

}  // namespace veltarion::devtools::vcs
