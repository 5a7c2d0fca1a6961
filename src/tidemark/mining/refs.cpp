/*
 * Turns each question about a repository into git runs through the runners of vcs.hpp, then trims
 * the line end of the answer or maps a failed exit to a fallback. Five of the answers pass through
 * memos keyed by the git command and, where they concern a repository, its path as text. The
 * branch functions build on each other: branches_to_seq splits a listing, branches_by_recency
 * filters it, the two remote-aware functions narrow it to one remote, and checkout_branch_star
 * looks a branch up there to choose its form of checkout. Revision text from callers passes
 * checked_revision before it becomes a git argument.
 */
#include "tidemark/mining/refs.hpp"

#include <algorithm>
#include <set>

#include <spdlog/spdlog.h>

#include "tidemark/mining/content.hpp"
#include "tidemark/mining/git_text.hpp"
#include "veltarion/cache/core.hpp"
#include "veltarion/util/strings.hpp"

namespace veltarion::cache {

// Lets the memo below hold a whole process result as a three-element vector in the order exit,
// out, err. Both directions rely on that order: exit 128 with the error "fatal" becomes [128, "",
// "fatal"] and is read back by position.
template <>
struct ValueCodec<util::processes::ProcessResult> {
  static Value to(const util::processes::ProcessResult& r) {
    return Value::vector({Value(static_cast<long long>(r.exit)), Value(r.out), Value(r.err)});
  }
  // The number was widened from an int in the other direction, so narrowing it back loses nothing.
  static util::processes::ProcessResult from(const Value& v) {
    const auto& items = v.items();
    return {static_cast<int>(items.at(0).as_int()), items.at(1).as_string(), items.at(2).as_string()};
  }
};

}  // namespace veltarion::cache

namespace tidemark::mining::vcs {

namespace {

namespace cache = veltarion::cache;

template <class Sig>
using Scoped = std::unique_ptr<cache::Memo<Sig>>;

// Keeps the raw result rather than a hash, so that git_head_revision_in and
// nileable_git_head_revision can each apply their own fallback to the same answer.
const auto& head_memo() {
  static const auto memo = cache::memo_scoped<GitResult, std::string, std::string>(
      "tidemark.mining.vcs/git-head-revision", [](const std::string& git_cmd, const std::string& repo) {
        return cache::Marked<GitResult>(run_failable_git_cmd(git_cmd, {"rev-parse", "HEAD"}, in_repo(repo)));
      });
  return *memo;
}

// A failed run leaves the lambda as a GitFailure, so "" can only mean that git succeeded and
// printed no branch name.
const auto& current_branch_memo() {
  static const auto memo = cache::memo_scoped<std::string, std::string, std::string>(
      "tidemark.mining.vcs/current-branch", [](const std::string& git_cmd, const std::string& repo) {
        return cache::Marked<std::string>(
            trim_line_ends(run_git_cmd_with_expected_success(git_cmd, {"branch", "--show-current"}, in_repo(repo))));
      });
  return *memo;
}

// The sha is part of the key because each commit has its own answer; the other side of the
// comparison is fixed to "HEAD".
const auto& head_ancestor_memo() {
  static const auto memo = cache::memo_scoped<bool, std::string, std::string, std::string>(
      "tidemark.mining.vcs/is-head-ancestor?",
      [](const std::string& git_cmd, const std::string& repo, const std::string& sha) {
        return cache::Marked<bool>(is_ancestor(git_cmd, repo, sha, "HEAD"));
      });
  return *memo;
}

// git exits with a non-zero code when the key is not set. Other failures end in the same empty
// string, so callers cannot tell the two apart.
const auto& origin_url_memo() {
  static const auto memo = cache::memo_scoped<std::string, std::string, std::string>(
      "tidemark.mining.vcs/origin-url", [](const std::string& git_cmd, const std::string& repo) {
        GitResult r = run_failable_git_cmd_without_lock(git_cmd, {"config", "--get", "remote.origin.url"}, in_repo(repo));
        return cache::Marked<std::string>(r.exit == 0 ? trim_line_ends(r.out) : std::string());
      });
  return *memo;
}

// Starts the process directly, without a repository or the mining environment. The output is not
// trimmed, so the line feed stays in the answer.
const auto& git_version_memo() {
  static const auto memo = cache::memo_scoped<std::string, std::string>(
      "tidemark.mining.vcs/check-git-version", [](const std::string& git_cmd) -> cache::Marked<std::string> {
        try {
          auto r = veltarion::util::processes::safe_sh({git_cmd, "--version"});
          return r.exit == 0 ? r.out : std::string();
        } catch (const std::exception&) {
          // An exception while running the command ends here and becomes the same "" as a non-zero
          // exit.
          return std::string();
        }
      });
  return *memo;
}

// Calls each accessor once during static initialization, so the memos exist before the first
// question is asked. The comma expression throws the references away and ends in true; a new memo
// needs its accessor added here to be created at the same time.
[[maybe_unused]] const bool kScopedMemosRegistered = (head_memo(), current_branch_memo(), head_ancestor_memo(),
                                                      origin_url_memo(), git_version_memo(), true);

// Removes duplicates without sorting: {"b", "a", "b"} gives {"b", "a"}. Callers pass names by
// recency, so the surviving position is the most recent one.
std::vector<std::string> first_occurrences(std::vector<std::string> names) {
  std::set<std::string> seen;
  std::vector<std::string> out;
  for (auto& n : names) {
    // insert copies the name into the set before push_back moves it out, so the order of the two
    // matters.
    if (seen.insert(n).second) out.push_back(std::move(n));
  }
  return out;
}

// Cuts the first match only and returns a text without a match unchanged: "remotes/origin/main"
// without "remotes/origin/" is "main".
std::string without_first(const std::string& text, const std::string& part) {
  const std::size_t at = text.find(part);
  if (at == std::string::npos) return text;
  return text.substr(0, at) + text.substr(at + part.size());
}

}  // namespace

// The path is keyed as written, so two spellings of one directory are two separate entries.
GitResult git_head_revision(const std::string& git_cmd, const fs::path& repo) {
  return head_memo()(git_cmd, repo.string());
}

std::string git_head_revision_in(const std::string& git_cmd, const fs::path& repo) {
  GitResult r = git_head_revision(git_cmd, repo);
  if (r.exit == 0) return trim_line_ends(r.out);
  spdlog::error("Analysis task failed to fetch the HEAD revision for the repo  {} . Defaulting to HEAD. Reason:  {}",
                repo.string(), git_command::mask_urls_in_text(r.err));
  // The name still resolves as a revision, so callers can hand it to git where they would have
  // used the hash.
  return "HEAD";
}

// The quiet counterpart of git_head_revision_in: a failure is not logged and the caller decides
// what it means.
std::optional<std::string> nileable_git_head_revision(const std::string& git_cmd, const fs::path& repo) {
  GitResult r = git_head_revision(git_cmd, repo);
  if (r.exit == 0) return trim_line_ends(r.out);
  return std::nullopt;
}

std::string current_branch(const std::string& git_cmd, const fs::path& repo) {
  return current_branch_memo()(git_cmd, repo.string());
}

// "@{u}" stands for the upstream of the checked-out branch, and the two flags make git print its
// short name instead of a hash. A detached HEAD has no upstream, so it also ends in the warning.
std::optional<std::string> tracked_branch(const std::string& git_cmd, const fs::path& repo) {
  GitResult r =
      run_failable_git_cmd(git_cmd, {"rev-parse", "--abbrev-ref", "--symbolic-full-name", "@{u}"}, in_repo(repo));
  if (r.exit == 0) return trim_line_ends(r.out);
  spdlog::warn("Failed to get tracked branch for repo {}, reason: {}", repo.string(),
               git_command::mask_urls_in_text(r.err));
  return std::nullopt;
}

std::optional<std::string> merge_base(const std::string& git_cmd, const fs::path& repo, const std::string& rev1,
                                      const std::string& rev2) {
  GitResult r = run_failable_git_cmd(git_cmd, {"merge-base", kEndOfOptions, checked_revision(rev1), checked_revision(rev2)},
                                     in_repo(repo));
  // Unrelated histories and unknown revisions both exit with a non-zero code and give the same
  // empty answer.
  if (r.exit != 0) return std::nullopt;
  return trim_line_ends(r.out);
}

bool is_ancestor(const std::string& git_cmd, const fs::path& repo, const std::string& possible_ancestor,
                 const std::string& sha) {
  // With "--is-ancestor" git prints no answer but gives it as the exit code: 0 for yes, 1 for no,
  // others for errors. Comparing with 0 folds errors into "no".
  return run_failable_git_cmd(git_cmd,
                              {"merge-base", "--is-ancestor", kEndOfOptions, checked_revision(possible_ancestor),
                               checked_revision(sha)},
                              in_repo(repo))
             .exit == 0;
}

bool is_head_ancestor(const std::string& git_cmd, const fs::path& repo, const std::string& sha) {
  return head_ancestor_memo()(git_cmd, repo.string(), sha);
}

std::string origin_url(const std::string& git_cmd, const fs::path& repo) {
  return origin_url_memo()(git_cmd, repo.string());
}

// git refuses when the repository has no remote named "origin", which surfaces here as the
// exception.
std::string set_origin_url(const std::string& git_cmd, const fs::path& repo, const std::string& url) {
  return run_git_cmd_with_expected_success(
      git_cmd, {"remote", "set-url", kEndOfOptions, "origin", checked_revision(url)}, in_repo(repo));
}

std::string to_long_hash(const std::string& git_cmd, const fs::path& repo, const std::string& h) {
  // "--verify" makes git insist on a single object name, so a text it cannot resolve fails and the
  // caller gets its own text back.
  GitResult r = run_failable_git_cmd(git_cmd, {"rev-parse", "--verify", kEndOfOptions, checked_revision(h)}, in_repo(repo));
  return r.exit == 0 ? trim_line_ends(r.out) : h;
}

// git lengthens the abbreviation where needed to keep it unique, so callers must not assume a
// fixed length.
std::string to_short_hash(const std::string& git_cmd, const fs::path& repo, const std::string& h) {
  GitResult r = run_failable_git_cmd(git_cmd, {"rev-parse", "--verify", "--short", kEndOfOptions, checked_revision(h)},
                                     in_repo(repo));
  return r.exit == 0 ? trim_line_ends(r.out) : h;
}

// Both texts go to git as positional arguments, so the URL needs no configured remote.
std::string fetch_changeset_from_specific_remote(const std::string& git_cmd, const std::string& origin_url,
                                                 const std::string& change_ref, const fs::path& repo) {
  // A URL or ref read as an option could name a program for git to run ("--upload-pack=...").
  return run_git_cmd_with_expected_success(
      git_cmd, {"fetch", kEndOfOptions, checked_revision(origin_url), checked_revision(change_ref)}, in_repo(repo));
}

std::map<std::string, std::string> current_sha_lookup(const std::string& git_cmd, const fs::path& repo) {
  std::map<std::string, std::string> lookup;
  for (auto& e : ls_tree(git_cmd, repo, "HEAD")) {
    // Both fields are optional, and an entry lacking either one is skipped rather than stored with
    // an empty value.
    if (e.file && e.object) lookup[*e.file] = *e.object;
  }
  return lookup;
}

std::string check_git_version(const std::string& git_cmd) { return git_version_memo()(git_cmd); }

// Drops lines of whitespace only, so each returned entry has at least one character;
// branches_by_recency depends on that when it reads front(). A leading "*" is kept: "  main"
// becomes "main", while "* dev" stays "* dev".
std::vector<std::string> branches_to_seq(std::string_view output) {
  std::vector<std::string> out;
  for (const auto& line : git_lines(output)) {
    const std::size_t start = line.find_first_not_of(" \t\r\f\v");
    if (start != std::string::npos) out.push_back(line.substr(start));
  }
  return out;
}

std::vector<std::string> branches_by_recency(const std::string& git_cmd, const fs::path& repo) {
  // "--no-color": a configured color.ui=always would wrap every name in escape codes.
  GitResult r = run_failable_git_cmd(git_cmd, {"branch", "-a", "--no-color", "--sort=-committerdate"}, in_repo(repo));
  if (r.exit != 0) return {};
  std::vector<std::string> names;
  for (auto& b : branches_to_seq(r.out)) {
    // git marks the checked-out branch with "*", and on a detached HEAD it marks a descriptive
    // line that is no branch name. The test drops both.
    if (b.front() != '*') names.push_back(std::move(b));
  }
  return remove_symbolic_links(names);
}

std::vector<std::string> specified_remote_branches_by_recency(const std::string& git_cmd, const fs::path& repo,
                                                              const std::string& remote) {
  // The closing slash keeps remote "origin" from also matching "remotes/origin2/main".
  const std::string prefix = "remotes/" + remote + "/";
  std::vector<std::string> out;
  for (auto& b : branches_by_recency(git_cmd, repo)) {
    if (veltarion::util::starts_with(b, prefix)) out.push_back(without_first(b, prefix));
  }
  return first_occurrences(std::move(out));
}

std::vector<std::string> local_and_specified_remote_branches_by_recency(const std::string& git_cmd,
                                                                        const fs::path& repo,
                                                                        const std::string& remote) {
  const std::string prefix = "remotes/" + remote + "/";
  std::vector<std::string> out;
  for (auto& b : branches_by_recency(git_cmd, repo)) {
    // Stripping the chosen remote's prefix first means that a name still starting with "remotes/"
    // belongs to another remote. For "origin", the list "main", "remotes/fork/x",
    // "remotes/origin/main" becomes "main", "main", and then a single "main" once duplicates go.
    std::string name = without_first(b, prefix);
    if (!veltarion::util::starts_with(name, "remotes/")) out.push_back(std::move(name));
  }
  return first_occurrences(std::move(out));
}

GitResult checkout_branch_star(const std::string& git_cmd, const fs::path& repo, const std::string& branch,
                               const std::string& remote) {
  // Called for the exception alone. The checkout commands below take these names without
  // "--end-of-options", so both must be checked before any git command runs.
  checked_revision(branch);
  checked_revision(remote);
  // The listing leaves out the checked-out local branch but not the remote's copy of it, so
  // checking out the current branch again also finds its remote counterpart.
  const auto remote_branches = specified_remote_branches_by_recency(git_cmd, repo, remote);
  if (std::find(remote_branches.begin(), remote_branches.end(), branch) != remote_branches.end()) {
    spdlog::info("Checkout {} and explicitly set it to track the branch from {}", branch, remote);
    // "-B" moves an existing local branch to the remote's commit, so commits that only the local
    // branch held are no longer on it afterwards.
    return run_failable_git_cmd(git_cmd, {"checkout", "-B", branch, remote + "/" + branch}, in_repo(repo));
  }
  // The closing "--" makes git take the name as a branch or revision even when a file of the same
  // name exists.
  return run_failable_git_cmd(git_cmd, {"checkout", branch, "--"}, in_repo(repo));
}

CheckoutOutcome checkout_branch(const std::string& git_cmd, const fs::path& repo, const std::string& branch,
                                const std::string& remote) {
  GitResult r = checkout_branch_star(git_cmd, repo, branch, remote);
  if (r.exit == 0) return CheckoutOutcome{true, std::move(r.out)};
  // Logged before the return below, which moves the texts out of the result.
  spdlog::info("Checkout repo={} branch={} remote={}, result status={} out={} err={}", repo.string(), branch, remote,
               r.exit, r.out, git_command::mask_urls_in_text(r.err));
  return CheckoutOutcome{false, r.err.empty() ? std::move(r.out) : std::move(r.err)};
}

}  // namespace tidemark::mining::vcs
