/*
 * Checks, over a table of path pairs, when one path counts as inside another, and that the
 * throwing variant returns its path or raises PathNotFound.
 */
#include "veltarion/validations/files_inside_repos.hpp"

#include <gtest/gtest.h>

using veltarion::validations::child_path;
using veltarion::validations::PathNotFound;
using veltarion::validations::throw_on_non_child_path;

TEST(FilesInsideRepos, ChildPathComparesWholeNormalisedElements) {
  struct Case {
    const char* resolved;
    const char* parent;
    bool inside;
  };
  // "/repository/x" starts with the characters of "/repo" but its first element differs, so a
  // plain string-prefix comparison would fail that row.
  const Case cases[] = {
      {"/repo/a/../b", "/repo", true},
      {"/repo/../etc/passwd", "/repo", false},
      {"/repo", "/repo", true},
      {"/repo/", "/repo", true},
      {"/repository/x", "/repo", false},
      {"/repo-other/x", "/repo", false},
      {"repo/x", "/repo", false},           // relative never lies under an absolute parent
      {"/repo/./a//b", "/repo", true},
      {"/../repo/x", "/repo", true},        // nothing above the root
      {"a/../../x", "..", true},            // leading ".." of a relative path stays
      {"/repo/a/../../repo/b", "/repo", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(child_path(c.resolved, c.parent), c.inside) << c.resolved << " under " << c.parent;
  }
}

TEST(FilesInsideRepos, ThrowOnNonChildPathReturnsThePathUnchanged) {
  // The parent goes first here, the reverse of child_path; the "." must survive in the result.
  EXPECT_EQ(throw_on_non_child_path("/repo", "/repo/a/./b"), "/repo/a/./b");
}

TEST(FilesInsideRepos, ThrowOnNonChildPathRefusesEscapesWithoutNamingThem) {
  try {
    throw_on_non_child_path("/repo", "/repo/../x");
    // Without this, a call that returns normally would pass, since the other check runs only in
    // the catch.
    FAIL() << "expected PathNotFound";
  } catch (const PathNotFound& e) {
    EXPECT_STREQ(e.what(), "Path not found");
  }
}
