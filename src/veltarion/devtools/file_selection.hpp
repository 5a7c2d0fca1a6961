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

using Matcher = std::function<bool(const vcs::ChangedFile&)>;
// The directory of the working directory inside the repository; "" at the root, outside one
// or when git cannot tell.
std::string repo_relative_cwd();
std::string cwd_scoped_glob(std::string_view glob);
bool glob_matches_change(const std::string& glob, const vcs::ChangedFile& change);
// No filters accept every change. Exact names are resolved once, on first use, by git inside
// a work tree and by Perforce otherwise; then globs are tried.
Matcher change_set_matcher(const std::vector<std::string>& filters);

}  // namespace veltarion::devtools::file_selection
