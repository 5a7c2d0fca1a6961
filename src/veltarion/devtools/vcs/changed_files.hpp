#pragma once

// The files a change touched, with both versions of each: from git (the working tree or the
// staged content against HEAD, or one revision against another) and from a Perforce client
// (the files opened there). The change review scores both sides and compares them.

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "veltarion/devtools/vcs/review_input.hpp"
#include "veltarion/util/processes.hpp"

namespace veltarion::devtools::vcs {

// One changed file. For an added file the old side, and for a deleted one the new side, has
// neither name nor content. Git names are repository-scoped ("repo/src/a.c"); Perforce names
// are the depot path (old) and the local path (new).
struct ChangedFile {
  AnalysisInput old_side;
  AnalysisInput new_side;
};

struct ChangeOptions {
  bool staged = false;
  std::optional<std::string> branch_a;  // the old revision; HEAD when absent
  std::optional<std::string> branch_b;  // the new revision; the index or the working tree when absent
};

// One line of git's listing: the sides that exist, named as git printed them (quotes removed),
// with the revision or the folder each is read from.
struct ChangeEntry {
  std::optional<FileInfo> old_side;
  std::optional<FileInfo> new_side;
};

namespace git_changes {

std::vector<std::string> git_changes_command(const ChangeOptions& options);
std::vector<ChangeEntry> parse_name_status(std::string_view output);
std::optional<ChangeEntry> parse_name_status_line(std::string_view line);
std::pair<std::string, std::string> split_rename(std::string_view paths);
std::string strip_git_quotes(std::string_view text);
std::set<std::string> gitmodule_paths(std::string_view diff);
// Drops ".gitmodules" and the submodules that `diff` (the staged diff) adds.
std::vector<ChangeEntry> ignore_added_submodules(std::vector<ChangeEntry> entries, std::string_view diff);
std::vector<ChangeEntry> git_ref_names(const ChangeOptions& options);

// Reads the contents of each entry's sides; `map` may spread the reads over workers and must
// keep the order. Without it the reads run one after the other.
using ReadAll = std::function<std::vector<ChangedFile>(const std::vector<ChangeEntry>&,
                                                       const std::function<ChangedFile(const ChangeEntry&)>&)>;
std::vector<ChangedFile> changed_files(const ChangeOptions& options, const ReadAll& map = {});
ChangedFile to_internal_format(const ChangeEntry& entry);

// True for a change of the file the user named (as typed, relative to the working directory).
std::function<bool(const ChangedFile&)> same_file(std::string_view path);

std::string current_branch();

}  // namespace git_changes

namespace perforce {

// Runs `p4` with an argument vector; never raises for a non-zero exit.
util::processes::ProcessResult p4_raw(const std::vector<std::string>& args);
// Standard output; a non-zero exit raises the user-facing "p4 execution failed: <first error line>".
std::string p4(const std::vector<std::string>& args);
bool available();
std::optional<std::string> parse_p4_opened_line(std::string_view line);
std::string strip_revision(std::string_view text);
std::vector<std::string> opened_files();
std::vector<ChangedFile> changed_files();
std::function<bool(const ChangedFile&)> same_file(std::string_view path);

}  // namespace perforce

}  // namespace veltarion::devtools::vcs
