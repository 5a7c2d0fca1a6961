// Branches, heads and ancestry against real repositories: a linked worktree and a bare clone
// among them.
#include "tidemark/mining/refs.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "history_fixture.hpp"
#include "support/log_capture.hpp"
#include "veltarion/cache/core.hpp"
#include "veltarion/devtools/errors.hpp"

namespace tidemark::mining::vcs {
namespace {

using vx_git_test::History;

int count_runs(const std::function<void()>& body) {
  int runs = 0;
  git_command::ExecutorScope scope([&](const git_command::Command& c) {
    ++runs;
    return git_command::execute_git_command_default(c);
  });
  body();
  return runs;
}

TEST_F(History, HeadRevisionAndItsFallbacks) {
  EXPECT_EQ(git_head_revision_in("git", repo), merge);
  EXPECT_EQ(nileable_git_head_revision("git", repo), merge);
  const fs::path empty = init("empty");
  vx_test::LogCapture log(spdlog::level::err);
  EXPECT_EQ(git_head_revision_in("git", empty), "HEAD");
  EXPECT_EQ(log.lines().at(0).rfind("error|Analysis task failed to fetch the HEAD revision for the repo  " +
                                        empty.string() + " . Defaulting to HEAD. Reason:  ",
                                    0),
            0u);
  EXPECT_EQ(nileable_git_head_revision("git", empty), std::nullopt);
}

TEST_F(History, BranchesUpstreamAndDetachedHead) {
  EXPECT_EQ(current_branch("git", repo), "main");
  vx_test::LogCapture log(spdlog::level::warn);
  EXPECT_EQ(tracked_branch("git", repo), std::nullopt);
  EXPECT_NE(log.text().find("Failed to get tracked branch for repo " + repo.string() + ", reason: "), std::string::npos);
  git(repo, {"checkout", "-q", c2});
  EXPECT_EQ(current_branch("git", repo), "");
  EXPECT_EQ(git_head_revision_in("git", repo), c2);
}

TEST_F(History, MergeBaseAndAncestry) {
  EXPECT_EQ(merge_base("git", repo, c5, s1), c3);
  EXPECT_EQ(merge_base("git", repo, c5, "nope"), std::nullopt);
  EXPECT_TRUE(is_ancestor("git", repo, c3, s1));
  EXPECT_TRUE(is_ancestor("git", repo, c3, c3));
  EXPECT_FALSE(is_ancestor("git", repo, c4, s1));
  EXPECT_FALSE(is_ancestor("git", repo, "nope", s1));
  EXPECT_TRUE(is_head_ancestor("git", repo, s1));
  EXPECT_THROW(merge_base("git", repo, "--all", c1), veltarion::devtools::UserFacingError);
}

TEST_F(History, HashesBothWaysAndUnknownOnesUnchanged) {
  EXPECT_EQ(to_long_hash("git", repo, shorten(c2)), c2);
  EXPECT_EQ(to_long_hash("git", repo, "main"), merge);
  EXPECT_EQ(to_short_hash("git", repo, c2), shorten(c2));
  EXPECT_EQ(to_long_hash("git", repo, "abcdef1"), "abcdef1");
  EXPECT_EQ(to_short_hash("git", repo, "nope"), "nope");
}

TEST_F(History, WithoutARemoteTheOriginUrlIsEmptyAndCannotBeSet) {
  EXPECT_EQ(origin_url("git", repo), "");
  EXPECT_THROW(set_origin_url("git", repo, "https://example.com/a.git"), GitFailure);
}

TEST_F(History, ScopedMemoisationOfOriginUrlHeadAndVersion) {
  git(repo, {"remote", "add", "origin", "https://example.com/a.git"});
  EXPECT_EQ(count_runs([&] {
              EXPECT_EQ(origin_url("git", repo), "https://example.com/a.git");
              EXPECT_EQ(origin_url("git", repo), "https://example.com/a.git");
            }),
            2);
  EXPECT_EQ(count_runs([&] {
              veltarion::cache::with_scoped_cache([&] {
                origin_url("git", repo);
                origin_url("git", repo);
                git_head_revision("git", repo);
                git_head_revision("git", repo);
                return 0;
              });
            }),
            2);
  set_origin_url("git", repo, "https://example.com/b.git");
  EXPECT_EQ(origin_url("git", repo), "https://example.com/b.git");
  EXPECT_EQ(check_git_version("git").rfind("git version ", 0), 0u);
  EXPECT_EQ(check_git_version("/no/such/git"), "");
}

TEST_F(History, SettingAUrlThatGitWouldReadAsAnOptionIsRefused) {
  git(repo, {"remote", "add", "origin", "https://example.com/a.git"});
  EXPECT_THROW(set_origin_url("git", repo, "--push"), veltarion::devtools::UserFacingError);
  EXPECT_THROW(fetch_changeset_from_specific_remote("git", "--upload-pack=touch /tmp/x", "main", repo),
               veltarion::devtools::UserFacingError);
}

TEST_F(History, ShaLookupOfHead) {
  const auto lookup = current_sha_lookup("git", repo);
  EXPECT_EQ(lookup.at("src/b.txt"), rev_parse(repo, "HEAD:src/b.txt"));
  EXPECT_EQ(lookup.at("with blank.txt"), rev_parse(repo, "HEAD:with blank.txt"));
  EXPECT_EQ(lookup.count("src"), 0u);
}

class Branches : public History {
 protected:
  // Commits of one branch at a given committer date, so recency is not a tie.
  void commit_on(const std::string& branch, const std::string& date) {
    git(repo, {"checkout", "-q", "-B", branch, c1});
    write(repo, branch + ".txt", branch);
    setenv("GIT_COMMITTER_DATE", date.c_str(), 1);
    commit(repo, branch, date);
    unsetenv("GIT_COMMITTER_DATE");
  }
};

TEST_F(Branches, ByRecencyWithoutCheckedOutOrSymbolicEntries) {
  const fs::path remote = tmp_.path() / "remote.git";
  commit_on("b", "2030-01-02T00:00:00+00:00");
  commit_on("c", "2030-01-04T00:00:00+00:00");
  git(repo, {"clone", "-q", "--bare", repo.string(), remote.string()});
  commit_on("a", "2030-01-05T00:00:00+00:00");
  git(repo, {"remote", "add", "origin", remote.string()});
  git(repo, {"remote", "add", "upstream", remote.string()});
  git(repo, {"fetch", "-q", "origin"});
  git(repo, {"fetch", "-q", "upstream", "c:refs/remotes/upstream/d"});
  git(repo, {"remote", "set-head", "origin", "main"});
  git(repo, {"branch", "-q", "-D", "c"});
  git(repo, {"checkout", "-q", "main"});
  // color.ui=always must not leak escape codes into the names.
  git(repo, {"config", "color.ui", "always"});
  const auto all = branches_by_recency("git", repo);
  EXPECT_EQ(std::find(all.begin(), all.end(), "main"), all.end());
  for (const auto& b : all) EXPECT_EQ(b.find("->"), std::string::npos) << b;
  EXPECT_EQ(all.front(), "a");
  // side and main were committed in the same second: git orders that tie.
  const auto in_order = [](std::vector<std::string> names, std::size_t fixed) {
    std::sort(names.begin() + static_cast<std::ptrdiff_t>(fixed), names.end());
    return names;
  };
  EXPECT_EQ(in_order(local_and_specified_remote_branches_by_recency("git", repo, "origin"), 3),
            (std::vector<std::string>{"a", "c", "b", "main", "side"}));
  EXPECT_EQ(in_order(specified_remote_branches_by_recency("git", repo, "origin"), 2),
            (std::vector<std::string>{"c", "b", "main", "side"}));

  // A branch the remote has is reset to the remote's and tracks it; a local one is checked out.
  const CheckoutOutcome from_remote = checkout_branch("git", repo, "c");
  EXPECT_TRUE(from_remote.success) << from_remote.text;
  EXPECT_EQ(tracked_branch("git", repo), "origin/c");
  EXPECT_TRUE(checkout_branch("git", repo, "a").success);
  EXPECT_EQ(current_branch("git", repo), "a");
  const CheckoutOutcome failed = checkout_branch("git", repo, "no-such-branch");
  EXPECT_FALSE(failed.success);
  EXPECT_FALSE(failed.text.empty());
  // A name that is also a file is never taken as a path to restore.
  write(repo, "a.txt", "local edit");
  EXPECT_FALSE(checkout_branch("git", repo, "a.txt").success);
  std::ifstream in(repo / "a.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "local edit");
}

TEST_F(History, LinkedWorktreeAndBareCloneAnswerLikeTheRepository) {
  const fs::path wt = tmp_.path() / "wt";
  git(repo, {"worktree", "add", "-q", wt.string(), c4});
  EXPECT_EQ(git_head_revision_in("git", wt), c4);
  EXPECT_EQ(current_branch("git", wt), "");
  EXPECT_EQ(merge_base("git", wt, c4, s1), c3);
  const fs::path bare = tmp_.path() / "bare.git";
  git(repo, {"clone", "-q", "--bare", repo.string(), bare.string()});
  EXPECT_EQ(git_head_revision_in("git", bare), merge);
  EXPECT_EQ(current_sha_lookup("git", bare), current_sha_lookup("git", repo));
  EXPECT_EQ(origin_url("git", bare), repo.string());
}

}  // namespace
}  // namespace tidemark::mining::vcs
