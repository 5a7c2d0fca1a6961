#pragma once

// Small questions about a repository, each answered from one git run: HEAD, the checked-out
// branch and its upstream, branches by recent activity, merge-bases and ancestry, the origin
// URL, full and short hashes, the object id of every file at HEAD and the git version; and
// three changes: checking out a branch, setting the origin URL, fetching a change set.
//
// Revisions, branch names, URLs and refs come from users and repositories: one that starts
// with "-" or holds a line break or NUL is refused (vcs::checked_revision) before git runs,
// and they reach git after "--end-of-options".
//
// git_head_revision, current_branch, is_head_ancestor, origin_url and check_git_version keep
// their answers (failures included) only inside a scoped-cache context on the calling thread.

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tidemark/mining/vcs.hpp"

namespace tidemark::mining::vcs {

// "rev-parse HEAD", unchanged whatever the exit.
GitResult git_head_revision(const std::string& git_cmd, const fs::path& repo);
// The HEAD commit; "HEAD" (with an error logged) when git cannot tell, e.g. without commits.
std::string git_head_revision_in(const std::string& git_cmd, const fs::path& repo);
std::optional<std::string> nileable_git_head_revision(const std::string& git_cmd, const fs::path& repo);
// "" on a detached HEAD. Throws GitFailure.
std::string current_branch(const std::string& git_cmd, const fs::path& repo);
// The upstream ("origin/main"); nothing (warned) without one.
std::optional<std::string> tracked_branch(const std::string& git_cmd, const fs::path& repo);
std::optional<std::string> merge_base(const std::string& git_cmd, const fs::path& repo, const std::string& rev1,
                                      const std::string& rev2);
// False also for an unknown revision. A commit is its own ancestor.
bool is_ancestor(const std::string& git_cmd, const fs::path& repo, const std::string& possible_ancestor,
                 const std::string& sha);
bool is_head_ancestor(const std::string& git_cmd, const fs::path& repo, const std::string& sha);
// "remote.origin.url" as configured (no admission: a configuration read); "" without one.
std::string origin_url(const std::string& git_cmd, const fs::path& repo);
// Throws GitFailure.
std::string set_origin_url(const std::string& git_cmd, const fs::path& repo, const std::string& url);
// The full or abbreviated hash; `h` itself when git does not know it.
std::string to_long_hash(const std::string& git_cmd, const fs::path& repo, const std::string& h);
std::string to_short_hash(const std::string& git_cmd, const fs::path& repo, const std::string& h);
// Fetches one change set from a server that is not one of the repository's remotes. Note the
// order: the repository comes last. Throws GitFailure.
std::string fetch_changeset_from_specific_remote(const std::string& git_cmd, const std::string& origin_url,
                                                 const std::string& change_ref, const fs::path& repo);
// Path inside the repository -> object id, for every file of HEAD's tree. Throws GitFailure.
std::map<std::string, std::string> current_sha_lookup(const std::string& git_cmd, const fs::path& repo);
// git's version line as printed ("git version 2.39.5\n"), run outside the runner; "" when the
// command does not run or fails.
std::string check_git_version(const std::string& git_cmd);

// The non-empty lines of a branch listing without their leading whitespace.
std::vector<std::string> branches_to_seq(std::string_view output);
// Every branch, local and "remotes/<remote>/<name>", most recently committed first, without
// the checked-out branch and symbolic entries; empty when git fails.
std::vector<std::string> branches_by_recency(const std::string& git_cmd, const fs::path& repo);
// The remote's branches under their own names, once each.
std::vector<std::string> specified_remote_branches_by_recency(const std::string& git_cmd, const fs::path& repo,
                                                              const std::string& remote);
// Local branches and the remote's, once each (at the more recent position); other remotes'
// branches left out.
std::vector<std::string> local_and_specified_remote_branches_by_recency(const std::string& git_cmd,
                                                                        const fs::path& repo,
                                                                        const std::string& remote);

// A branch the remote has is checked out as "checkout -B <branch> <remote>/<branch>" (reset
// to and tracking the remote's), any other as "checkout <branch>".
GitResult checkout_branch_star(const std::string& git_cmd, const fs::path& repo, const std::string& branch,
                               const std::string& remote);
struct CheckoutOutcome {
  bool success = false;
  std::string text;  // git's output; on failure its error text, or its output when that is empty
  bool operator==(const CheckoutOutcome&) const = default;
};
CheckoutOutcome checkout_branch(const std::string& git_cmd, const fs::path& repo, const std::string& branch,
                                const std::string& remote = "origin");

}  // namespace tidemark::mining::vcs
