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

#include "tidemark/mining/diffs.hpp"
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

// Small questions about the repository of the working directory, each one git call through
// the wrapper (a failing git is the wrapper's user-facing error) unless said otherwise.
// Revisions that start with "-" are refused before git runs.
std::string current_branch();
// The full hash of `revision`.
std::string head_commit_long(const std::string& revision = "HEAD");
// "fetch origin <branch>"; git's standard output.
std::string fetch_origin(const std::string& branch);
// The paths that differ between the two revisions; none for equal revisions.
std::vector<std::string> files_changed(const std::string& from, const std::string& to);
// Every path of HEAD's tree; a HEAD whose tree is empty gives one empty path.
std::vector<std::string> ls_tree();
// The repository's untracked and its ignored files, as paths inside the repository.
std::vector<std::string> git_untracked_files();
std::vector<std::string> git_ignored_files();
// Where `head` left `target`: their merge base, run by the mining layer's runner in the working
// directory; nothing when git cannot tell (unrelated histories, unknown revisions).
std::optional<std::string> merge_base_for(const std::string& target, const std::string& head);
// The changed line ranges of `path` between the two revisions (the mining layer's diff ranges
// in the repository root).
std::optional<std::vector<tidemark::mining::vcs::DiffItem>> diff_ranges(const std::string& from, const std::string& to,
                                                                         const std::string& path);

}  // namespace git_changes

namespace perforce {

// Runs `p4` with an argument vector; never raises for a non-zero exit.
util::processes::ProcessResult p4_raw(const std::vector<std::string>& args);
// Standard output; a non-zero exit raises the user-facing "p4 execution failed: <first error line>".
std::string p4(const std::vector<std::string>& args);
bool available();
// One line of `p4 opened`: the depot path without its revision, and the action ("edit",
// "add", "delete", "move/add", ...).
struct OpenedFile {
  std::string depot_path;
  std::string action;
};
std::optional<OpenedFile> parse_p4_opened_entry(std::string_view line);
std::optional<std::string> parse_p4_opened_line(std::string_view line);
// Actions that open a file the depot does not hold yet.
bool opened_for_add(std::string_view action);
std::string strip_revision(std::string_view text);
std::vector<std::string> opened_files();
std::vector<ChangedFile> changed_files();
std::function<bool(const ChangedFile&)> same_file(std::string_view path);

}  // namespace perforce

}  // namespace veltarion::devtools::vcs
