// A one-shot review builds the table rows (parse functions, measure parsers, keyword words...)
// of its file's language and of no other. Each review runs in a process of its own, this test
// program again with one test, so that no earlier test has built anything.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "hotspots_lumora/recommendations/registered_rows.hpp"
#include "support/run_binary.hpp"
#include "support/temp_dir.hpp"
#include "veltarion/devtools/ide/review.hpp"

namespace {

namespace hr = hotspots_lumora::recommendations;
namespace ide = veltarion::devtools::ide;

// Whether a group built ("<table>: .ext .ext") holds the extension.
bool holds(const std::string& group, const std::string& extension) {
  return group.ends_with(" " + extension) || group.find(" " + extension + " ") != std::string::npos;
}

// Run only by the test below, in a fresh process: the file and its text come in the environment.
TEST(DISABLED_OneReviewInAFreshProcess, BuildsTheRowsOfItsLanguageOnly) {
  const char* file = std::getenv("VX_TEST_REVIEWED_FILE");
  const char* text = std::getenv("VX_TEST_REVIEWED_TEXT");
  ASSERT_TRUE(file != nullptr && text != nullptr);
  EXPECT_EQ(hr::BuiltRowGroups::all(), std::vector<std::string>{}) << "built before any lookup";

  std::istringstream input(text);
  const auto review = ide::review(ide::review_options_from({{"file-name", file}}), input);
  ASSERT_TRUE(review.contains("score")) << review.dump();

  const std::string name = file;
  const std::string extension = name.substr(name.rfind('.'));
  const auto groups = hr::BuiltRowGroups::all();
  // The scan, complexity, nesting and argument rows at least.
  EXPECT_GE(groups.size(), 4u) << testing::PrintToString(groups);
  for (const auto& group : groups) EXPECT_TRUE(holds(group, extension)) << name << " built " << group;
}

TEST(RowBuilding, AReviewBuildsTheRowsOfItsFilesLanguageOnly) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"src/A.java", "class A {\n  int f(int a) { if (a > 1) { return 1; } return 0; }\n}\n"},
      {"tool/a.py", "def f(a):\n    if a > 1:\n        return 1\n    return 0\n"},
      {"lib/a.rb", "def f(a)\n  if a > 1\n    return 1\n  end\n  0\nend\n"},
      {"a.c", "int f(int a) {\n  if (a > 1) { return 1; }\n  return 0;\n}\n"},
  };
  for (const auto& [file, text] : cases) {
    vx_test::TempDir home;
    vx_test::RunOptions o;
    o.cwd = home.path().string();
    o.env = {{"VX_TEST_REVIEWED_FILE", file}, {"VX_TEST_REVIEWED_TEXT", text}, {"VELTARION_HOME", home.path().string()}};
    const auto r = vx_test::run_program(
        "/proc/self/exe",
        {"--gtest_also_run_disabled_tests", "--gtest_filter=DISABLED_OneReviewInAFreshProcess.*"}, o);
    EXPECT_EQ(r.exit_code, 0) << file << "\n" << r.out << r.err;
    EXPECT_NE(r.out.find("[  PASSED  ] 1 test"), std::string::npos) << file << "\n" << r.out << r.err;
  }
}

}  // namespace
