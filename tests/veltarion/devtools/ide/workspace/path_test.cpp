/*
 * Checks the file helpers of the workspace on real files in a temporary directory: reading bytes,
 * formatting modification times, following links and making paths canonical. The reading and time
 * helpers report failure as an empty result instead of throwing.
 */
#include "veltarion/devtools/ide/workspace/path.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <regex>

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"

namespace {

namespace wpath = veltarion::devtools::ide::workspace::path;
namespace fs = std::filesystem;

TEST(WorkspacePath, ReadBytesTurnsEveryFailureIntoNothing) {
  vx_test::TempDir dir;
  EXPECT_EQ(wpath::read_bytes(dir.path() / "missing"), std::nullopt);
  EXPECT_EQ(wpath::read_bytes(dir.path()), std::nullopt) << "a directory";
  EXPECT_EQ(wpath::read_bytes(dir.write("empty", "")), std::string());
  // The length is given because the text holds a NUL, where the constructor would otherwise stop
  // after one byte.
  std::string binary("a\0\xff\n", 4);
  EXPECT_EQ(wpath::read_bytes(dir.write("bin", binary)), binary);
  // Root may read a file whatever its permission bits say, so this check only works for other
  // users.
  if (::geteuid() != 0) {
    auto locked = dir.write("locked", "secret");
    fs::permissions(locked, fs::perms::none);
    EXPECT_EQ(wpath::read_bytes(locked), std::nullopt);
  }
}

TEST(WorkspacePath, LastModifiedTimeIsIsoUtcAndTracksWrites) {
  vx_test::TempDir dir;
  auto file = dir.write("a.txt", "one");
  EXPECT_EQ(wpath::last_modified_time(dir.path() / "missing"), std::nullopt);

  // UTIME_OMIT leaves the access time alone. The 123456700 nanoseconds appear as .1234567, without
  // the trailing zeros.
  struct timespec times[2] = {{0, UTIME_OMIT}, {1704164645, 123456700}};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  EXPECT_EQ(wpath::last_modified_time(file), "2024-01-02T03:04:05.1234567Z");
  EXPECT_EQ(wpath::last_modified_time(file), wpath::last_modified_time(file));

  times[1] = {1704164645, 0};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  EXPECT_EQ(wpath::last_modified_time(file), "2024-01-02T03:04:05Z") << "no fraction when it is zero";
}

TEST(WorkspacePath, LinksAreJudgedByTheirTarget) {
  vx_test::TempDir dir;
  auto target = dir.write("target.txt", "x");
  fs::create_symlink(target, dir.path() / "link");
  fs::create_symlink(dir.path() / "nowhere", dir.path() / "dangling");
  EXPECT_TRUE(wpath::is_regular_file(dir.path() / "link"));
  EXPECT_EQ(wpath::last_modified_time(dir.path() / "link"), wpath::last_modified_time(target));
  EXPECT_FALSE(wpath::exists(dir.path() / "dangling"));
  EXPECT_EQ(wpath::last_modified_time(dir.path() / "dangling"), std::nullopt);
}

TEST(WorkspacePath, CanonicalPathOfMissingRootIsAbsolute) {
  auto p = wpath::canonical_path("no/such/root/..//x");
  EXPECT_TRUE(p.is_absolute());
  EXPECT_EQ(p.filename(), "x");
  EXPECT_EQ(wpath::resolve("/a", {"b", "c", "d"}), fs::path("/a/b/c/d"));
  vx_test::TempDir dir;
  fs::path real = fs::canonical(dir.path());
  // A trailing slash, a step into a child and back, and a missing child followed by two dots all
  // have to give the same path.
  for (fs::path spelled : {dir.path() / "", dir.path() / "x" / "..", dir.path() / "." / "missing" / ".."}) {
    EXPECT_EQ(wpath::canonical_path(spelled), real) << spelled << ": one key per root";
  }
  // Here the slash is the whole path and must not be dropped as a trailing one.
  EXPECT_EQ(wpath::canonical_path("/"), fs::path("/"));
}

}  // namespace
