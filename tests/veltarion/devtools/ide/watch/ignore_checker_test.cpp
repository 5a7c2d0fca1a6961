/*
 * Runs one query checker against a real Git repository and expects just the paths that are not
 * ignored, in the order they were asked, until the checker is stopped and further calls throw.
 */
#include "veltarion/devtools/ide/watch/ignore_checker.hpp"

#include <gtest/gtest.h>

#include "tidemark/mining/git_repo_fixture.hpp"

namespace veltarion::devtools::ide::watch {
namespace {

namespace fs = std::filesystem;

class QueryChecker : public vx_git_test::GitRepos {};

TEST_F(QueryChecker, AnswersLikeGitForPatternsNegationsDirectoriesAndTrackedFiles) {
  fs::path repo = init("repo");
  write(repo, ".gitignore", "*.log\n!keep.log\nbuild/\n");
  write(repo, "tracked.log", "x");
  // The forced add is needed because *.log matches this file; being tracked is what later
  // separates it from a.log.
  git(repo, {"add", "-f", "tracked.log"});
  fs::create_directories(repo / "build");
  auto checker = start_query_checker(repo);
  EXPECT_EQ(checker->non_ignored_paths({"a.log", "keep.log", "src/a.c", "build", "build/x.o", "tracked.log", "dir with space/x"}),
            (std::vector<std::string>{"keep.log", "src/a.c", "tracked.log", "dir with space/x"}));
  EXPECT_TRUE(checker->non_ignored_paths({}).empty());
  EXPECT_FALSE(checker->non_ignored_path("build"));
  checker->stop();
  EXPECT_THROW(checker->non_ignored_paths({"a"}), std::runtime_error);
  EXPECT_THROW(checker->reset(), std::runtime_error);
}

}  // namespace
}  // namespace veltarion::devtools::ide::watch
