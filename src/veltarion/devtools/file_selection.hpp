#pragma once

// Which changed files a change review takes part in: the `--file` values (exact names or
// globs) and the entries of a `--file-list` (a file, or standard input), and the predicate
// built from them. Exact names are resolved by the version-control access; globs are tried as
// typed and relative to the current directory inside the repository.

#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "veltarion/devtools/vcs/changed_files.hpp"
#include "veltarion/devtools/vcs/review_input.hpp"

namespace veltarion::devtools::file_selection {

bool glob_pattern(std::string_view value);
// A byte-order mark at the start dropped, split at NUL (`null`) or line feeds, carriage
// returns removed, blank entries dropped; nothing trimmed.
std::vector<std::string> parse_file_list(std::string_view text, bool null);
std::vector<std::string> dedupe_keep_order(const std::vector<std::string>& values);
// The list file's text, or all of `standard_input` for "-" and "vx:stdin". A file that cannot
// be read raises std::system_error.
std::string read_file_list_source(const std::string& file_list, std::istream& standard_input);

// The `file` values (one text or a list) followed by the list's entries, de-duplicated.
std::vector<std::string> file_filter_inputs(const nlohmann::ordered_json& opts, std::istream& standard_input);

// ---- inputs of a command that reviews one or more files ----

bool windows_abs_path(std::string_view s);
// "HEAD:src/a.c" and "main:a.c" name a file at a revision; "C:\\src\\a.c" does not.
bool git_ref(std::string_view s);
// The extension (lower-cased) is one the analysis reads.
bool supported_file(std::string_view path);
// Paths relative to the current directory: what git tracks or does not ignore inside a work
// tree, else every file below the working directory outside hidden folders.
std::vector<std::string> glob_candidates();
// The supported candidates the glob matches as a whole, in plain string order.
std::vector<std::string> glob_matches_from_candidates(const std::string& glob, const std::vector<std::string>& candidates);
std::vector<std::string> expand_glob(const std::string& glob);

struct InputOptions {
  std::vector<std::string> paths;
  std::optional<std::string> file_name;
  std::optional<std::string> file_list;
  bool null = false;
};
struct InputEntry {
  std::string path;
  std::optional<std::string> error;  // "No files matched" for a glob without matches
  friend bool operator==(const InputEntry&, const InputEntry&) = default;
};
struct InputResolution {
  bool multi = false;
  bool stdin_single = false;  // one file's content on standard input, named by file_name
  std::vector<InputEntry> inputs;
};
// `--file-name` with a list on standard input is refused before anything is read: both would
// need standard input.
InputResolution resolve_inputs(const InputOptions& options, std::istream& standard_input);

using Matcher = std::function<bool(const vcs::ChangedFile&)>;
// The directory of the working directory inside the repository; "" at the root, outside one
// or when git cannot tell.
std::string repo_relative_cwd();
std::string cwd_scoped_glob(std::string_view glob);
bool glob_matches_change(const std::string& glob, const vcs::ChangedFile& change);
// Outside git (a Perforce client) changes carry the local path: a glob matches it relative to
// the current directory, as the user sees the files there.
bool glob_matches_local_change(const std::string& glob, const vcs::ChangedFile& change);
// No filters accept every change. Exact names are resolved once, on first use, by git inside
// a work tree and by Perforce otherwise; then globs are tried.
Matcher change_set_matcher(const std::vector<std::string>& filters);

}  // namespace veltarion::devtools::file_selection
