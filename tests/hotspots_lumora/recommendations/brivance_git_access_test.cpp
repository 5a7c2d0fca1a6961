/*
 * Exercises the accessor from git_access() against the temporary repository of the GitRepo
 * fixture: first its direct queries, then score_at_rev, which takes the accessor to score a file
 * at a revision. The fixture has to supply a commit containing src/A.java, because the first test
 * reads it without writing it.
 */
#include <gtest/gtest.h>

#include <string>

#include "hotspots_lumora/recommendations/brivance_analysis.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/vcs/git_repo_fixture.hpp"

namespace hotspots_lumora::recommendations::brivance_analysis {
namespace {

using GitAccessInRepo = vx_vcs_test::GitRepo;

TEST_F(GitAccessInRepo, AnswersFromTheRepositoryAtItsRoot) {
  const std::string repo = root().string();
  const GitAccess git = git_access();
  // A repository without an origin answers with an empty string. The same accessor sees the remote
  // added next, so this first answer must not be remembered.
  EXPECT_EQ(git.origin_url(repo), "");
  run_git({"remote", "add", "origin", "https://example.invalid/project.git"});
  EXPECT_EQ(git.origin_url(repo), "https://example.invalid/project.git");

  const std::string head = git.head_revision(repo);
  EXPECT_EQ(head.size(), 40u) << head;

  const auto sha = git.historic_sha_of(repo, {"HEAD", "src/A.java"});
  ASSERT_TRUE(sha);
  EXPECT_EQ(git.show_object(repo, *sha), "class A {}\n");

  EXPECT_EQ(git.historic_sha_of(repo, {"HEAD", "src/Missing.java"}), std::nullopt);
  EXPECT_EQ(git.historic_sha_of(repo, {"nope", "src/A.java"}), std::nullopt);
  EXPECT_EQ(git.show_object(repo, std::string(40, '0')), std::nullopt);
}

TEST_F(GitAccessInRepo, ARevisionGitWouldTakeForAnOptionIsRefused) {
  const GitAccess git = git_access();
  // An unknown revision such as "nope" yields nullopt, but one that starts with dashes throws.
  EXPECT_THROW(git.historic_sha_of(root().string(), {"--output=x", "src/A.java"}),
               veltarion::devtools::UserFacingError);
}

TEST_F(GitAccessInRepo, AnEmptyRepositoryHasNoHead) {
  const auto empty = tmp_.path() / "empty";
  std::filesystem::create_directories(empty);
  vx_test::RunOptions o;
  o.cwd = empty.string();
  ASSERT_EQ(vx_test::run_program("/usr/bin/env", {"git", "init", "-q"}, o).exit_code, 0);
  // With no commit to resolve, the name itself comes back, so a non-empty answer does not prove
  // that a commit exists.
  EXPECT_EQ(git_access().head_revision(empty.string()), "HEAD");
}

TEST_F(GitAccessInRepo, ScoresTheCommittedVersionNotTheWorkingCopy) {
  write("src/B.java", "class B {\n  int one() {\n    return 1;\n  }\n}\n");
  commit_all("b");
  // Written after the commit, so scoring the file on disk would meet text that is not Java.
  write("src/B.java", "not java at all {{{");
  FileDetails file;
  file.name = "project/src/B.java";
  file.repo_path = root().string();
  file.relative_name = "src/B.java";
  const auto result = score_at_rev(git_access(), RulesProject{}, file, RulesContext{}, {"HEAD", "src/B.java"});
  ASSERT_TRUE(result);
  EXPECT_EQ(result->high_resolution_score, 10.0);
}

}  // namespace
}  // namespace hotspots_lumora::recommendations::brivance_analysis
