/*
 * Builds the list of changed files with both versions of each, from git or from a Perforce client.
 * On the git side the options choose a listing command, its output is parsed into entries naming
 * the sides that exist, git_ref_names marks where each side is to be read from, and changed_files
 * then reads the contents, through the caller's map if there is one. The Perforce side starts from
 * `p4 opened` and asks p4 about each file in turn. Both sides offer a same_file predicate that
 * does its lookups up front and afterwards only compares names.
 */
#include "veltarion/devtools/vcs/changed_files.hpp"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <system_error>

#include "tidemark/mining/file_patterns.hpp"
#include "tidemark/mining/git_text.hpp"
#include "tidemark/mining/refs.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/vcs/git.hpp"
#include "veltarion/devtools/vcs/review_context.hpp"

namespace veltarion::devtools::vcs {
namespace fs = std::filesystem;

namespace {

std::string trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return "";
  const auto last = s.find_last_not_of(" \t\r\n");
  return std::string(s.substr(first, last - first + 1));
}

// A final newline does not open another line: "a\n\nb\n" gives "a", "" and "b", and empty text
// gives no lines. The carriage return of a CRLF ending is dropped as well.
std::vector<std::string> lines_of(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// A revision that begins with "-" would reach git as an option (--output=<file> writes a file).
void check_revision(const std::optional<std::string>& rev) {
  if (rev && !rev->empty() && (*rev)[0] == '-') throw_at_user("Invalid revision: " + *rev);
}

// Brings typed paths and listed names to one spelling, so `.\src\a.c` becomes `src/a.c`.
// Backslashes are turned first, otherwise a leading `.\` would not be recognised as "./".
std::string normalise(std::string_view path) {
  std::string s(path);
  for (char& c : s) {
    if (c == '\\') c = '/';
  }
  if (s.rfind("./", 0) == 0) s.erase(0, 2);
  return trim(s);
}

FileInfo named(std::string name) {
  FileInfo info;
  info.file_name = std::move(name);
  return info;
}

}  // namespace

namespace git_changes {

std::vector<std::string> git_changes_command(const ChangeOptions& o) {
  // With no option set the working tree is listed by status, which also reports untracked files; a
  // diff would leave them out. `--untracked-files=all` names each file in a new folder instead of
  // the folder alone.
  if (!o.staged && !o.branch_a && !o.branch_b) return {"status", "--porcelain", "--untracked-files=all", "--ignored=no"};
  check_revision(o.branch_a);
  check_revision(o.branch_b);
  std::vector<std::string> words{"diff", "--name-status"};
  if (o.staged) words.push_back("--staged");
  // From here on git reads no more options, so this word has to follow the flags and precede the
  // revisions.
  words.push_back("--end-of-options");
  if (o.branch_a) words.push_back(*o.branch_a);
  if (o.branch_b) words.push_back(*o.branch_b);
  return words;
}

std::string strip_git_quotes(std::string_view text) {
  // The length check keeps a lone quote from counting as both the opening and the closing one.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return std::string(text.substr(1, text.size() - 2));
  return std::string(text);
}

// Tries the separators from the strictest to the loosest: exactly two tab-separated fields, as
// diff prints a rename, then the arrow of status, then the first run of blanks. Tabs go first
// because a path may itself contain blanks. Without any separator the second name is empty.
std::pair<std::string, std::string> split_rename(std::string_view paths) {
  std::vector<std::string> tabs;
  std::size_t start = 0;
  for (;;) {
    const auto tab = paths.find('\t', start);
    tabs.emplace_back(paths.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  if (tabs.size() == 2) return {tabs[0], tabs[1]};
  // For `a.c -> b.c` the arrow text starts at 3 and is 4 characters long, so the second name
  // starts at 7.
  if (const auto arrow = paths.find(" -> "); arrow != std::string_view::npos)
    return {std::string(paths.substr(0, arrow)), std::string(paths.substr(arrow + 4))};
  const auto ws = paths.find_first_of(" \t");
  if (ws == std::string_view::npos) return {std::string(paths), ""};
  const auto rest = paths.find_first_not_of(" \t", ws);
  return {std::string(paths.substr(0, ws)), rest == std::string_view::npos ? "" : std::string(paths.substr(rest))};
}

// The optional leading blank takes the empty index column of status: ` M a.c` gives status `M` and
// path `a.c`. A diff line such as `R100`, tab, `old.c`, tab, `new.c` gives status `R100`, with
// both names left joined for split_rename.
std::optional<ChangeEntry> parse_name_status_line(std::string_view line) {
  static const std::regex name_status(R"(\s?([^\s]+)\s+(.+))");
  std::match_results<std::string_view::const_iterator> m;
  if (!std::regex_match(line.begin(), line.end(), m, name_status)) return std::nullopt;
  const std::string status = m[1].str();
  const std::string paths = m[2].str();
  auto starts = [&](const char* prefix) { return status.rfind(prefix, 0) == 0; };
  ChangeEntry e;
  // The two-letter cases must be settled before the one-letter prefixes claim them. `AD` was added
  // to the index and then deleted on disk, so neither HEAD nor the working tree has the file; `MD`
  // still is a deletion when compared with HEAD.
  if (starts("AD")) return std::nullopt;
  if (starts("MD") || starts("D")) {
    e.old_side = named(strip_git_quotes(paths));
  } else if (starts("M")) {
    e.old_side = named(strip_git_quotes(paths));
    // Both sides share the name here; git_ref_names later points them at different versions.
    e.new_side = e.old_side;
  } else if (starts("A") || starts("??")) {
    e.new_side = named(strip_git_quotes(paths));
  } else if (starts("R")) {
    auto [from, to] = split_rename(paths);
    e.old_side = named(strip_git_quotes(from));
    // RD: renamed in the index, then deleted in the working tree. The new path no longer
    // exists, so the change is the deletion of the old path.
    if (status.size() < 2 || status[1] != 'D') e.new_side = named(strip_git_quotes(to));
  } else {
    // Other statuses, such as `C100` or `UU`, give no entry, and parse_name_status passes over
    // them.
    return std::nullopt;
  }
  return e;
}

std::vector<ChangeEntry> parse_name_status(std::string_view output) {
  std::vector<ChangeEntry> entries;
  if (output.empty()) return entries;
  for (const auto& line : lines_of(output)) {
    if (auto e = parse_name_status_line(line)) entries.push_back(std::move(*e));
  }
  return entries;
}

// Picks the submodule paths out of added .gitmodules lines: `+`, tab, `path = libs/x` gives
// `libs/x`.
std::set<std::string> gitmodule_paths(std::string_view diff) {
  static const std::string marker = "+\tpath = ";
  std::set<std::string> paths;
  for (auto line : lines_of(diff)) {
    if (line.rfind(marker, 0) != 0) continue;
    for (auto at = line.find(marker); at != std::string::npos; at = line.find(marker)) line.erase(at, marker.size());
    paths.insert(line);
  }
  return paths;
}

// git lists an added submodule like a file, under its folder's path, but records only a commit for
// it, so there is no file content to compare. An entry goes if either of its sides is excluded.
std::vector<ChangeEntry> ignore_added_submodules(std::vector<ChangeEntry> entries, std::string_view diff) {
  const auto submodules = gitmodule_paths(diff);
  auto excluded = [&](const std::optional<FileInfo>& side) {
    if (!side || !side->file_name) return false;
    return *side->file_name == ".gitmodules" || submodules.count(*side->file_name) > 0;
  };
  std::erase_if(entries, [&](const ChangeEntry& e) { return excluded(e.old_side) || excluded(e.new_side); });
  return entries;
}

// Decides where each side will be read from, without reading contents yet. The new side comes from
// branch_b if given, else from the index when staged, else from disk; the old side comes from
// branch_a or HEAD.
std::vector<ChangeEntry> git_ref_names(const ChangeOptions& o) {
  auto entries = parse_name_status(git(git_changes_command(o)));
  std::optional<std::string> root;
  for (auto& e : entries) {
    if (e.new_side) {
      if (o.branch_b) {
        e.new_side->ref = *o.branch_b;
      } else if (o.staged) {
        // An empty revision stands for the index, as in git's `:path` notation.
        e.new_side->ref = "";
      } else {
        // Asked for at most once, and only when an entry is read from disk.
        if (!root) root = repo_path();
        e.new_side->working_dir = *root;
      }
    }
    if (e.old_side) e.old_side->ref = o.branch_a.value_or("HEAD");
  }
  const bool gitmodules = std::any_of(entries.begin(), entries.end(), [](const ChangeEntry& e) {
    return e.new_side && e.new_side->file_name == std::optional<std::string>(".gitmodules");
  });
  // Adding a submodule also changes .gitmodules, so the extra diff is run only when that file is
  // in the list.
  if (gitmodules) return ignore_added_submodules(std::move(entries), git({"diff", "--staged"}));
  return entries;
}

ChangedFile to_internal_format(const ChangeEntry& entry) {
  ChangedFile f;
  if (entry.old_side) f.old_side = ruleset_compatible_name_and_content(*entry.old_side);
  if (entry.new_side) f.new_side = ruleset_compatible_name_and_content(*entry.new_side);
  return f;
}

std::vector<ChangedFile> changed_files(const ChangeOptions& options, const ReadAll& map) {
  const auto entries = git_ref_names(options);
  if (map) return map(entries, to_internal_format);
  std::vector<ChangedFile> files;
  files.reserve(entries.size());
  for (const auto& e : entries) files.push_back(to_internal_format(e));
  return files;
}

// Collects the path as typed and the path relative to the repository root, so that `a.c` typed
// inside `src` also matches `src/a.c`. The returned predicate owns a copy of the set and may
// outlive this call.
std::function<bool(const ChangedFile&)> same_file(std::string_view path) {
  std::set<std::string> candidates;
  if (auto n = normalise(path); !n.empty()) candidates.insert(n);
  try {
    const std::string typed(path);
    const std::string full = absolute_path(typed) ? typed : working_dir() + "/" + typed;
    if (auto rel = normalise(repo_relative_path(repo_path(), full)); !rel.empty()) candidates.insert(rel);
  } catch (const UserFacingError&) {
    // Outside a repository only the path as typed can match.
  }
  return [candidates](const ChangedFile& f) {
    // Trying both sides finds a renamed file under its old name too, and a deleted file, which has
    // no new name.
    for (const auto* side : {&f.new_side, &f.old_side}) {
      if (!side->name) continue;
      if (candidates.count(normalise(tidemark::mining::de_scope(*side->name).second))) return true;
    }
    return false;
  };
}

// On a detached HEAD git answers with the word "HEAD" instead of a branch name.
std::string current_branch() { return trim(git({"rev-parse", "--abbrev-ref", "HEAD"})); }

namespace {

namespace mining = tidemark::mining::vcs;

std::vector<std::string> git_words(std::vector<std::string> words, const std::vector<std::string>& revisions) {
  for (const auto& r : mining::positional_revisions(revisions)) words.push_back(r);
  return words;
}

}  // namespace

std::string head_commit_long(const std::string& revision) {
  return trim(git({"rev-parse", mining::checked_revision(revision)}));
}

std::string fetch_origin(const std::string& branch) { return git(git_words({"fetch"}, {"origin", branch})); }

std::vector<std::string> files_changed(const std::string& from, const std::string& to) {
  const std::string out = git(git_words({"diff", "--name-only"}, {from, to}));
  // Equal revisions print nothing; returning here avoids the single empty path that ls_tree gives
  // for empty output.
  if (out.empty()) return {};
  return mining::git_lines(out);
}

std::vector<std::string> ls_tree() {
  return mining::git_lines(git({"ls-tree", "--full-tree", "-r", "--name-only", "HEAD"}));
}

// `--full-name` prints paths from the repository root, and passing the root as the path covers the
// whole repository even when the working directory is a subfolder.
std::vector<std::string> git_untracked_files() {
  return mining::git_lines(git({"ls-files", "--full-name", "--exclude-standard", "--others", "--", repo_path()}));
}

// Adding `--ignored` turns the selection round: only untracked files that match the standard
// ignore rules are listed.
std::vector<std::string> git_ignored_files() {
  return mining::git_lines(
      git({"ls-files", "--full-name", "--ignored", "--exclude-standard", "--others", "--", repo_path()}));
}

std::optional<std::string> merge_base_for(const std::string& target, const std::string& head) {
  return mining::merge_base("git", "./", target, head);
}

std::optional<std::vector<tidemark::mining::vcs::DiffItem>> diff_ranges(const std::string& from, const std::string& to,
                                                                         const std::string& path) {
  return mining::diff_ranges("git", repo_path(), from, path, to, path);
}

}  // namespace git_changes

namespace perforce {

util::processes::ProcessResult p4_raw(const std::vector<std::string>& args) {
  util::processes::ShOptions options;
  options.in = util::processes::Pipe{};
  options.out_enc = "utf-8";
  options.err_enc = "utf-8";
  std::vector<std::string> words{"p4"};
  words.insert(words.end(), args.begin(), args.end());
  return util::processes::safe_sh(options, words);
}

std::string p4(const std::vector<std::string>& args) {
  auto result = p4_raw(args);
  if (result.exit != 0) {
    const auto lines = lines_of(result.err);
    // p4 may fail without any error text, so the first line is taken only if there is one.
    throw_at_user("p4 execution failed: " + (lines.empty() ? std::string() : lines.front()));
  }
  return std::move(result.out);
}

// A p4 that cannot be started raises one of the two types caught here and counts as not available,
// just like a non-zero exit. Other exceptions pass through.
bool available() {
  try {
    return p4_raw({}).exit == 0;
  } catch (const UserFacingError&) {
    return false;
  } catch (const std::system_error&) {
    return false;
  }
}

// `//depot/a.c#3` becomes `//depot/a.c`.
std::string strip_revision(std::string_view text) {
  static const std::regex revision(R"(#\d+)");
  return std::regex_replace(std::string(text), revision, "");
}

// `//depot/a.c#3 - edit default change (text)` gives `//depot/a.c` and `edit`. The first group is
// greedy, so a path that itself contains ` - ` stays whole: the split falls at the last place that
// fits. A line of another shape gives nothing.
std::optional<OpenedFile> parse_p4_opened_entry(std::string_view line) {
  static const std::regex opened(R"((.+)\s+-\s+(\S+)\s.+)");
  std::match_results<std::string_view::const_iterator> m;
  if (!std::regex_match(line.begin(), line.end(), m, opened)) return std::nullopt;
  return OpenedFile{strip_revision(m[1].str()), m[2].str()};
}

std::optional<std::string> parse_p4_opened_line(std::string_view line) {
  if (auto entry = parse_p4_opened_entry(line)) return std::move(entry->depot_path);
  return std::nullopt;
}

bool opened_for_add(std::string_view action) {
  return action == "add" || action == "move/add" || action == "branch" || action == "import";
}

std::vector<OpenedFile> opened_entries() {
  std::vector<OpenedFile> files;
  for (const auto& line : lines_of(p4({"opened"}))) {
    if (auto f = parse_p4_opened_entry(line)) files.push_back(std::move(*f));
  }
  return files;
}

std::vector<std::string> opened_files() {
  std::vector<std::string> files;
  for (auto& f : opened_entries()) files.push_back(std::move(f.depot_path));
  return files;
}

namespace {

// A file that cannot be opened reads as empty text, so one missing file does not stop the whole
// listing. Binary mode keeps the line ends as they are on disk.
std::string read_local(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "";
  std::ostringstream text;
  text << in.rdbuf();
  return std::move(text).str();
}

}  // namespace

// The depot content comes from `p4 print`, whose `-q` leaves out the header line that would
// otherwise become part of the text. A failing p4 call raises and ends the whole listing.
std::vector<ChangedFile> changed_files() {
  std::vector<ChangedFile> files;
  for (const auto& [depot, action] : opened_entries()) {
    const std::string local = trim(p4({"-F %clientFile%", "fstat", depot}));
    ChangedFile f;
    // A file opened for add has no depot revision yet: `p4 print` cannot read it, and its old
    // side is absent, as for a file git sees added.
    if (!opened_for_add(action)) f.old_side = {depot, p4({"print", "-q", depot})};
    f.new_side = {local, read_local(local)};
    files.push_back(std::move(f));
  }
  return files;
}

// `p4 where` prints the depot, client and local form of the path in that order. It runs once,
// here; the predicate then compares the depot form with old names and the local form with new
// ones.
std::function<bool(const ChangedFile&)> same_file(std::string_view path) {
  std::istringstream fields(p4({"where", std::string(path)}));
  std::string depot, client, local;
  fields >> depot >> client >> local;
  return [depot, local](const ChangedFile& f) {
    if (f.old_side.name && *f.old_side.name == depot) return true;
    return f.new_side.name && !local.empty() && fs::path(*f.new_side.name).lexically_normal() == fs::path(local).lexically_normal();
  };
}

}  // namespace perforce

}  // namespace veltarion::devtools::vcs
