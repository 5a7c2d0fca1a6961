// The result folder's format version.
#include <gtest/gtest.h>

#include "support/temp_dir.hpp"
#include "tidemark/analysis/math.hpp"
#include "veltarion/analysis/versioning.hpp"

namespace veltarion::analysis::versioning {
namespace {

namespace fs = std::filesystem;

// Writes and reads the VERSION marker of a result folder and checks when `outdated_analysis`
// reports the folder as outdated. Reading tells a missing marker, which has a default version,
// from an unreadable one, which throws. Writing is checked by the file's exact text, and failed
// writes by what they leave behind.
TEST(AnalysisVersion, ReadsTheMarkerOrTheOriginalVersion) {
  struct Case {
    std::optional<std::string> content;  // nothing: no VERSION file
    std::int32_t version;
    bool outdated;
  };
  // The current version is 11 and any other listed number is outdated, the higher 12 included. A
  // leading zero does not mean octal: "011" reads as 11.
  const std::vector<Case> cases{
      {std::nullopt, 1, true}, {"11", 11, false},   {"11\n", 11, false}, {"  11  ", 11, false},
      {"011", 11, false},      {"12", 12, true},    {"-3", -3, true},    {"+11", 11, false},
  };
  for (const auto& c : cases) {
    vx_test::TempDir dir;
    if (c.content) dir.write("VERSION", *c.content);
    EXPECT_EQ(get_analysis_version(dir.path()), c.version) << c.content.value_or("<none>");
    EXPECT_EQ(outdated_analysis(dir.path()), c.outdated) << c.content.value_or("<none>");
  }
}

TEST(AnalysisVersion, AnUnreadableMarkerNamesTheFolderAndKeepsTheCause) {
  // An empty file is an error, unlike a missing one, and 2147483648 is one past the 32-bit
  // maximum.
  for (const std::string content : {"", "11.0", "2147483648", "eleven", "1 1"}) {
    vx_test::TempDir dir;
    dir.write("VERSION", content);
    try {
      get_analysis_version(dir.path());
      FAIL() << "read '" << content << "'";
    } catch (const VersionReadError& e) {
      EXPECT_EQ(std::string(e.what()), "Failed to read VERSION file from analysis results directory: " + dir.path().string());
      EXPECT_FALSE(e.cause().empty());
    }
    EXPECT_THROW(outdated_analysis(dir.path()), VersionReadError);
  }
  vx_test::TempDir dir;
  // A directory in the marker's place must fail too, not pass for a missing file.
  fs::create_directories(dir.path() / "VERSION");
  EXPECT_THROW(get_analysis_version(dir.path()), VersionReadError);
}

TEST(AnalysisVersion, WritesDigitsOnlyThroughAReplacement) {
  vx_test::TempDir dir;
  const fs::path results = dir.path() / "a" / "b";
  EXPECT_EQ(write_analysis_version(results), 11);
  EXPECT_EQ(vx_test::read_file(results / "VERSION"), "11");
  EXPECT_FALSE(outdated_analysis(results));
  // The caller gets its own 7.9 back, while the file holds the number cut to 7.
  EXPECT_EQ(write_analysis_version(results, 7.9), 7.9);
  EXPECT_EQ(vx_test::read_file(results / "VERSION"), "7");
  EXPECT_EQ(write_analysis_version(results, std::int64_t{-2}), -2);
  EXPECT_EQ(vx_test::read_file(results / "VERSION"), "-2");
  // Only VERSION is left: no temporary file stays behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(results), fs::directory_iterator()), 1);
}

TEST(AnalysisVersion, AVersionBeyond32BitsOverflowsAndLeavesTheFileAlone) {
  vx_test::TempDir dir;
  const fs::path results = dir.path() / "new";
  try {
    // This is 2^32, whose low 32 bits are all zero: a plain narrowing would write 0 instead of
    // failing.
    write_analysis_version(results, std::int64_t{4294967296});
    FAIL();
  } catch (const tidemark::analysis::math::ArithmeticError& e) {
    EXPECT_STREQ(e.what(), "integer overflow");
  }
  // The folder is created before the version is checked, so it remains after the failure.
  EXPECT_TRUE(fs::is_directory(results));
  EXPECT_FALSE(fs::exists(results / "VERSION"));
  write_analysis_version(results);
  // 3e9 fits 64 bits but not 32, whereas 1e30 fits neither and raises a different error.
  EXPECT_THROW(write_analysis_version(results, 3e9), tidemark::analysis::math::ArithmeticError);
  EXPECT_THROW(write_analysis_version(results, 1e30), std::out_of_range);
  EXPECT_EQ(vx_test::read_file(results / "VERSION"), "11");
}

}  // namespace
}  // namespace veltarion::analysis::versioning
