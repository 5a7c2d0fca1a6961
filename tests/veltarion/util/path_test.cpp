#include "veltarion/util/path.hpp"

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"

namespace p = veltarion::util::path;
namespace fs = std::filesystem;

TEST(Path, CanonicalPathOfMissingRelativePathIsAbsoluteAndNormalised) {
  EXPECT_EQ(p::canonical_path("a/../b"), fs::weakly_canonical(fs::current_path()) / "b");
}

TEST(Path, CanonicalPathHasOneFormWhateverTheSpelling) {
  vx_test::TempDir dir;
  const fs::path root = fs::canonical(dir.path());
  for (const std::string spelling : {root.string(), root.string() + "/", root.string() + "/.", root.string() + "//",
                                     root.string() + "/missing/..", root.string() + "/missing/./../"}) {
    EXPECT_EQ(p::canonical_path(spelling), root) << spelling;
  }
  EXPECT_EQ(p::canonical_path("/no/such/dir/./x/.."), fs::path("/no/such/dir"));
  EXPECT_EQ(p::canonical_path("/"), fs::path("/"));
}

TEST(Path, ResolveFollowsThePlatformRule) {
  EXPECT_EQ(p::resolve("/r", {"a", "/x"}), fs::path("/x"));
  EXPECT_EQ(p::resolve("/r", {"a", ""}), fs::path("/r/a"));
  EXPECT_EQ(p::resolve("/r", {"7"}), fs::path("/r/7"));
  EXPECT_EQ(p::resolve("/r", {"a/../b"}), fs::path("/r/a/../b"));
}

TEST(Path, CanonicalPathRelativeTo) {
  EXPECT_EQ(p::canonical_path_relative_to("/base", "sub/../f"), fs::path("/base/f"));
  EXPECT_EQ(p::canonical_path_relative_to("/base", "/abs/f"), fs::path("/abs/f"));
}

TEST(Path, PredicatesFollowLinksAndNeverThrow) {
  vx_test::TempDir dir;
  auto file = dir.write("f.txt", "x");
  fs::create_directory(dir.path() / "d");
  fs::create_symlink(dir.path() / "missing", dir.path() / "dangling");
  fs::create_directory_symlink(dir.path() / "d", dir.path() / "dlink");

  EXPECT_TRUE(p::exists(file));
  EXPECT_TRUE(p::is_regular_file(file));
  EXPECT_FALSE(p::is_directory(file));
  EXPECT_FALSE(p::exists(dir.path() / "dangling"));
  EXPECT_FALSE(p::is_regular_file(dir.path() / "dangling"));
  EXPECT_TRUE(p::is_directory(dir.path() / "dlink"));
  EXPECT_FALSE(p::exists(dir.path() / "nope" / "deeper"));
}
