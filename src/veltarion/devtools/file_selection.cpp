/*
 * Turns the ways a user can name files (paths, globs, list files, standard input) into either a
 * list of inputs or a predicate over changed files. For inputs, resolve_inputs gathers the raw
 * entries, expands globs against the candidates found on disk or through git, and keeps the first
 * of equal paths. For a change review, change_set_matcher splits its filters into exact names and
 * globs, and resolves the exact names when the predicate is first called. Paths are brought to
 * forward slashes before globs are tried on them. Standard input can be read only once, so at most
 * one source may claim it.
 */
#include "veltarion/devtools/file_selection.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <system_error>

#include "tidemark/mining/file_patterns.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/score.hpp"
#include "veltarion/devtools/stdin_args.hpp"
#include "veltarion/devtools/vcs/git.hpp"
#include "veltarion/devtools/vcs/review_context.hpp"

namespace veltarion::devtools::file_selection {
namespace {

namespace fs = std::filesystem;

std::string slashes(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// plain char can hold for non-ASCII bytes.
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// An empty text counts as blank, since std::all_of is true for an empty range; parse_file_list and
// cwd_scoped_glob both rely on that.
bool blank(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

std::optional<std::string> de_scoped_name(const vcs::AnalysisInput& side) {
  if (!side.name) return std::nullopt;
  return slashes(tidemark::mining::de_scope(*side.name).second);
}

}  // namespace

// One opening character is enough, so a file literally named "a[1].c" is handled as a glob and not
// as an exact name.
bool glob_pattern(std::string_view value) { return value.find_first_of("*?[{") != std::string_view::npos; }

std::vector<std::string> parse_file_list(std::string_view text, bool null) {
  static constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
  const char separator = null ? '\0' : '\n';
  std::vector<std::string> entries;
  std::size_t start = 0;
  // The bound includes text.size() so that the last piece is taken without a closing separator.
  // For "a\r\n\nb" the pieces are "a\r" (kept as "a"), "" (dropped) and "b"; start then becomes 6,
  // past the size of 5, and the loop ends.
  while (start <= text.size()) {
    auto end = text.find(separator, start);
    if (end == std::string_view::npos) end = text.size();
    std::string piece(text.substr(start, end - start));
    std::erase(piece, '\r');
    if (!blank(piece)) entries.push_back(std::move(piece));
    start = end + 1;
  }
  return entries;
}

// Compares exact text only: "./a.c" and "a.c" stay two entries.
std::vector<std::string> dedupe_keep_order(const std::vector<std::string>& values) {
  std::set<std::string> seen;
  std::vector<std::string> out;
  for (const auto& v : values) {
    if (seen.insert(v).second) out.push_back(v);
  }
  return out;
}

std::string read_file_list_source(const std::string& file_list, std::istream& standard_input) {
  std::ostringstream text;
  if (file_list_stdin(file_list)) {
    text << standard_input.rdbuf();
    return std::move(text).str();
  }
  std::ifstream in(file_list, std::ios::binary);
  // errno is read straight after the failed open, before another call can overwrite it.
  if (!in) throw std::system_error(errno, std::generic_category(), file_list);
  // For an empty file this insertion sets the fail bit on `text`, which does no harm because only
  // str() is read afterwards.
  text << in.rdbuf();
  return std::move(text).str();
}

// Values that are not strings are kept as their JSON text, so the number 42 becomes "42"; a null
// `file` adds nothing.
std::vector<std::string> file_filter_inputs(const nlohmann::ordered_json& opts, std::istream& standard_input) {
  std::vector<std::string> values;
  if (auto it = opts.find("file"); it != opts.end()) {
    if (it->is_string()) {
      values.push_back(it->get<std::string>());
    } else if (it->is_array()) {
      for (const auto& v : *it) values.push_back(v.is_string() ? v.get<std::string>() : v.dump());
    } else if (!it->is_null()) {
      values.push_back(it->dump());
    }
  }
  if (auto it = opts.find("file-list"); it != opts.end() && it->is_string()) {
    // Only a JSON true selects NUL separation; the string "true" leaves the list split at line
    // feeds.
    const bool null = opts.value("null", nlohmann::ordered_json(false)) == nlohmann::ordered_json(true);
    for (auto& e : parse_file_list(read_file_list_source(it->get<std::string>(), standard_input), null))
      values.push_back(std::move(e));
  }
  return dedupe_keep_order(values);
}

// The slash after the colon is required, so "m:a.c" does not pass here and git_ref can still read
// it as a one-letter branch.
bool windows_abs_path(std::string_view s) {
  return s.size() >= 3 && std::isalpha(static_cast<unsigned char>(s[0])) && s[1] == ':' && (s[2] == '/' || s[2] == '\\');
}

bool git_ref(std::string_view s) {
  if (windows_abs_path(s)) return false;
  const auto colon = s.find(':');
  return colon != std::string_view::npos && colon > 0;
}

// The search for the dot covers the whole path. "src/A.CPP" gives ".cpp", while "conf.d/Makefile"
// gives ".d/makefile", which is no known extension.
bool supported_file(std::string_view path) {
  const auto dot = path.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string ext = lower(std::string(path.substr(dot)));
  const auto& known = score::supported_extensions();
  return std::find(known.begin(), known.end(), ext) != known.end();
}

std::vector<std::string> glob_candidates() {
  std::vector<std::string> candidates;
  if (vcs::inside_git_working_tree()) {
    // With -z git writes names unquoted and ends each with NUL, so names holding line feeds or
    // special characters arrive intact; the list must therefore be parsed in NUL mode.
    const std::string out = vcs::git({"ls-files", "--cached", "--others", "--exclude-standard", "-z"});
    for (auto& piece : parse_file_list(out, true)) candidates.push_back(std::move(piece));
    return candidates;
  }
  const fs::path root = fs::absolute(vcs::working_dir());
  std::error_code ec;
  fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
  // Entries that vanish or cannot be read while walking are skipped, not fatal.
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.empty() && name[0] == '.') {
      // Cancelling the descent prunes the whole hidden folder; `continue` alone would skip its
      // name but still walk its content.
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    if (it->is_symlink(ec)) {
      // Links to folders are not entered, which rules out endless loops. A link to a regular file
      // is kept, and a broken link is dropped by the test on its target.
      it.disable_recursion_pending();
      if (!fs::is_regular_file(it->path(), ec)) continue;
    } else if (!it->is_regular_file(ec)) {
      continue;
    }
    candidates.push_back(slashes(it->path().lexically_relative(root).string()));
  }
  return candidates;
}

std::vector<std::string> glob_matches_from_candidates(const std::string& glob, const std::vector<std::string>& candidates) {
  const auto matcher = tidemark::mining::globs_matcher({glob}, false);
  std::vector<std::string> matches;
  for (const auto& c : candidates) {
    std::string path = slashes(c);
    if (supported_file(path) && matcher(path)) matches.push_back(std::move(path));
  }
  // Sorting makes the result independent of the order in which git or the directory walk delivered
  // the candidates.
  std::sort(matches.begin(), matches.end());
  return matches;
}

std::vector<std::string> expand_glob(const std::string& glob) { return glob_matches_from_candidates(glob, glob_candidates()); }

InputResolution resolve_inputs(const InputOptions& o, std::istream& standard_input) {
  if (o.file_name && file_list_stdin(o.file_list)) {
    throw_at_user("--file-name (file content on stdin) cannot be combined with --file-list - (paths on stdin)");
  }
  InputResolution result;
  // Returns without touching the stream, so the caller can still read the file's content from it.
  if (o.file_name && o.paths.empty() && !o.file_list) {
    result.stdin_single = true;
    return result;
  }
  std::vector<std::string> raw = o.paths;
  if (o.file_list) {
    for (auto& e : parse_file_list(read_file_list_source(*o.file_list, standard_input), o.null)) raw.push_back(std::move(e));
  }
  raw = dedupe_keep_order(raw);
  // A second round of de-duplication, because a glob can yield a path that was also typed. With
  // a.c and b.c on disk, "a.c" and "*.c" give a.c and b.c once each.
  std::set<std::string> seen;
  auto add = [&](InputEntry e) {
    if (seen.insert(e.path).second) result.inputs.push_back(std::move(e));
  };
  for (const auto& input : raw) {
    if (!glob_pattern(input)) {
      add({input, std::nullopt});
      continue;
    }
    const auto matches = expand_glob(input);
    // A glob without matches stays in the result as an entry with an error, so the caller can
    // report it beside the other inputs.
    if (matches.empty()) add({input, "No files matched"});
    for (const auto& m : matches) add({m, std::nullopt});
  }
  // Depends on what was asked for, not on how much was found: a glob with a single match is multi,
  // while "a.c" typed twice shrinks to one raw entry and is not.
  result.multi = o.file_list || raw.size() >= 2 || std::any_of(raw.begin(), raw.end(), [](const std::string& r) {
                   return glob_pattern(r);
                 });
  return result;
}

std::string repo_relative_cwd() {
  try {
    auto norm = [](std::string s) {
      s = slashes(s);
      // Dropping the final slash also turns the root "/" into "", so the prefix below becomes "/"
      // and still fits.
      if (!s.empty() && s.back() == '/') s.pop_back();
      return s;
    };
    const std::string cwd = norm(vcs::working_dir());
    const std::string root = norm(vcs::repo_path());
    if (lower(cwd) == lower(root)) return "";
    // The added slash keeps siblings apart: with root "/work/app", the directory "/work/app/src"
    // gives "src" but "/work/app2" gives "". Case is ignored for the comparison only; the result
    // keeps the spelling of the working directory.
    const std::string prefix = lower(root) + "/";
    if (lower(cwd).rfind(prefix, 0) == 0) return cwd.substr(prefix.size());
    return "";
  } catch (const std::exception&) {
    // Outside a repository (or without git) globs are taken as typed.
    return "";
  }
}

std::string cwd_scoped_glob(std::string_view glob) {
  std::string g = slashes(glob);
  if (g.rfind("./", 0) == 0) g.erase(0, 2);
  const std::string dir = repo_relative_cwd();
  return blank(dir) ? g : dir + "/" + g;
}

bool glob_matches_change(const std::string& glob, const vcs::ChangedFile& change) {
  std::vector<std::string> variants{glob};
  if (auto scoped = cwd_scoped_glob(glob); scoped != glob) variants.push_back(std::move(scoped));
  const auto matcher = tidemark::mining::globs_matcher(variants, false);
  // Both sides are tried, so a renamed file is found under its old name as well as its new one.
  for (const auto* side : {&change.old_side, &change.new_side}) {
    if (auto name = de_scoped_name(*side); name && matcher(*name)) return true;
  }
  return false;
}

bool glob_matches_local_change(const std::string& glob, const vcs::ChangedFile& change) {
  if (!change.new_side.name) return false;
  const fs::path local(*change.new_side.name);
  const fs::path cwd = fs::path(vcs::working_dir()).lexically_normal();
  // The comparison is purely lexical. With the current directory "/w/app", "/w/app/src/a.c"
  // becomes "src/a.c", while "/w/lib/b.c" becomes "../lib/b.c" and is refused below.
  std::string name = slashes(local.is_absolute() ? local.lexically_normal().lexically_relative(cwd).string() : local.string());
  if (name.empty() || name.rfind("..", 0) == 0) return false;
  if (name.rfind("./", 0) == 0) name.erase(0, 2);
  std::string typed = slashes(glob);
  if (typed.rfind("./", 0) == 0) typed.erase(0, 2);
  return tidemark::mining::globs_matcher({typed}, false)(name);
}

Matcher change_set_matcher(const std::vector<std::string>& filters) {
  if (filters.empty()) return [](const vcs::ChangedFile&) { return true; };
  std::vector<std::string> exact, globs;
  for (const auto& f : filters) (glob_pattern(f) ? globs : exact).push_back(f);
  // Held through a shared pointer because std::function needs a copyable target and std::once_flag
  // cannot be copied; all copies of the matcher thus share one resolution.
  struct Exact {
    std::once_flag once;
    bool git = true;
    std::vector<Matcher> predicates;
  };
  auto resolved = std::make_shared<Exact>();
  return [exact, globs, resolved](const vcs::ChangedFile& change) {
    // Concurrent first calls wait here until the names are resolved. If resolving throws, the flag
    // stays open and the next call tries again.
    std::call_once(resolved->once, [&] {
      resolved->git = vcs::inside_git_working_tree();
      for (const auto& name : exact)
        resolved->predicates.push_back(resolved->git ? vcs::git_changes::same_file(name) : vcs::perforce::same_file(name));
    });
    for (const auto& p : resolved->predicates) {
      if (p(change)) return true;
    }
    for (const auto& g : globs) {
      if (resolved->git ? glob_matches_change(g, change) : glob_matches_local_change(g, change)) return true;
    }
    return false;
  };
}

}  // namespace veltarion::devtools::file_selection
