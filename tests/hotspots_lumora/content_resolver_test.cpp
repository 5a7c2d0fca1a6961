// Finding a scoped file name among a project's repositories.
#include <gtest/gtest.h>

#include "hotspots_lumora/content_resolver.hpp"
#include "support/temp_dir.hpp"

namespace cr = hotspots_lumora::content_resolver;

namespace {

// Checks how a scoped name is resolved: its first segment picks a repository path by that path's
// last segment, and the remainder becomes the file's path inside it. Directories are really
// created, since a matching repository absent from disk is an error too.
TEST(ContentResolver, ScopeSelectsTheRepositoryByItsFinalSegment) {
  vx_test::TempDir dir;
  const auto first = (dir.path() / "one").string();
  const auto second = (dir.path() / "two").string();
  std::filesystem::create_directories(first);
  std::filesystem::create_directories(second);
  // The trailing slash does not hide the segment `two`, and the path comes back as passed, slash
  // included.
  EXPECT_EQ(cr::file_in_project_repository_paths_from({first, second + "/"}, "two/src/A.java"),
            (std::pair<std::string, std::string>{second + "/", "src/A.java"}));
  // A later path with the same final segment wins.
  const auto other_two = (dir.path() / "elsewhere" / "two").string();
  std::filesystem::create_directories(other_two);
  EXPECT_EQ(cr::file_in_project_repository_paths_from({second, other_two}, "two/A.java").first, other_two);
}

TEST(ContentResolver, MissingOrUnreachableRepositoriesFail) {
  vx_test::TempDir dir;
  const auto repo = (dir.path() / "repo").string();
  std::filesystem::create_directories(repo);
  try {
    cr::file_in_project_repository_paths_from({}, "repo/A.java");
    ADD_FAILURE();
  } catch (const cr::MissingRepositoryPaths& e) {
    EXPECT_STREQ(e.what(), "No repository paths supplied, impossible to locate file in project");
    EXPECT_EQ(e.file_name(), "repo/A.java");
  }
  // `nope` matches no repository and `A.java` carries no scope, so both messages quote an empty
  // path.
  for (const std::string name : {"nope/A.java", "A.java"}) {
    try {
      cr::file_in_project_repository_paths_from({repo}, name);
      ADD_FAILURE() << name;
    } catch (const cr::RepositoryNotAccessible& e) {
      EXPECT_STREQ(e.what(), "Cannot access the repository at ''");
    }
  }
  // The scope matches here, but the directory was not created, so the message names the path.
  const auto gone = (dir.path() / "gone").string();
  try {
    cr::file_in_project_repository_paths_from({gone}, "gone/A.java");
    ADD_FAILURE();
  } catch (const cr::RepositoryNotAccessible& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot access the repository at '" + gone + "'");
  }
}

TEST(ContentResolver, ChildPathsStayBelowTheirParent) {
  EXPECT_EQ(cr::as_child_path("/r", "src/A.java"), std::filesystem::path("/r/src/A.java"));
  // Plain `/` on std::filesystem paths would drop `/r` before an absolute right side, giving
  // `/etc/passwd`.
  EXPECT_EQ(cr::as_child_path("/r", "/etc/passwd"), std::filesystem::path("/r/etc/passwd"));
}

}  // namespace
