#pragma once

// The analysis settings of a repository: the commit its files are compared with (the editor's
// baseline revision, else the merge-base of HEAD with the baseline branch, else HEAD) and the
// review context of its rules file.
//
// The baseline branch is the one `.veltarion/config.json` names under `baseline_branch`, else
// the branch origin's HEAD points to, else main or master (remote-tracking before local). A
// configured branch that cannot be used is logged; the analysis then falls back to HEAD.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "veltarion/devtools/ide/workspace/model.hpp"

namespace veltarion::devtools::ide::workspace::meta_data {

namespace fs = std::filesystem;

inline constexpr const char* kConfigDirectory = ".veltarion";
inline constexpr const char* kConfigFile = "config.json";
inline constexpr const char* kBaselineBranchKey = "baseline_branch";
inline constexpr const char* kOriginHead = "refs/remotes/origin/HEAD";

// Git's standard output trimmed at both ends, or nothing when git exits with another code than 0.
std::optional<std::string> git_in_dir(const fs::path& dir, const std::vector<std::string>& args);

// The non-empty `baseline_branch` text of the repository configuration (a non-empty array or
// object in its printed form); nothing for anything else, or a missing or unreadable file.
std::optional<std::string> configured_baseline_branch(const fs::path& repo_root);

// "refs/remotes/origin/<branch>", then "refs/heads/<branch>".
std::vector<std::string> baseline_refs(const std::string& branch);
// The ref origin's HEAD points to, or nothing.
std::optional<std::string> origin_head_target_ref(const fs::path& repo_root);
// Origin's HEAD target, origin's main and master, local main and master; no ref twice.
std::vector<std::string> unconfigured_baseline_candidate_refs(const fs::path& repo_root);
std::vector<std::string> baseline_candidate_refs(const fs::path& repo_root, const std::optional<std::string>& configured);
// The first of `refs` that names a commit (the ref name, not its id); one git run per ref tried.
// A name no ref can have (longer than a path, or holding a NUL) is not tried: it resolves nowhere.
std::optional<std::string> resolve_existing_ref(const fs::path& repo_root, const std::vector<std::string>& refs);

// The commit id the revision names now (a branch, HEAD, a tag, an abbreviated id); the revision
// itself when it names none, so that git fails on it later as it would have. Runs git once; the
// revision must have passed checked_baseline_revision.
std::string resolved_revision(const fs::path& repo_root, const std::string& revision);

// Logs at error level that a configured branch resolved nowhere (the branch and the refs
// quoted, so that no text of the configuration can forge a log line).
void report_unresolved_baseline(const std::string& branch);
// The merge-base of HEAD's commit and the ref; HEAD's commit without a common ancestor (logged
// at error level when the branch was configured).
std::string merge_base_with_ref(const fs::path& repo_root, const std::string& head,
                                const std::optional<std::string>& configured, const std::string& baseline_ref);
// Nothing when HEAD does not resolve; else the merge-base with the baseline ref, or HEAD.
std::optional<std::string> calculated_merge_base(const fs::path& repo_root, const std::optional<std::string>& configured,
                                                 const std::optional<std::string>& baseline_ref);

// The editor's baseline revision reaches git's command lines and the batch reads: one that
// would read as an option (a leading "-") or that holds a NUL or a line break is refused with
// a user-facing "Invalid revision" error. Returns the revision.
const std::string& checked_baseline_revision(const std::string& revision);

// The settings of a canonical root. A given baseline revision, once it has passed
// `checked_baseline_revision` (the refusal comes before anything else happens), is the
// merge-base as the commit it names now (resolved_revision). Problems of the rules file are logged as warnings
// "Brivance rules issue: <description>" and kept in the context.
model::AnalysisSettings analysis_settings(const fs::path& repo_root,
                                          const std::optional<std::string>& baseline_revision = std::nullopt);

// A new repository state holding the settings of the root.
model::RepositoryState repository_configuration(const fs::path& repo_root,
                                                const std::optional<std::string>& baseline_revision = std::nullopt);

}  // namespace veltarion::devtools::ide::workspace::meta_data
