#include "tidemark/complexity/loco_reports.hpp"

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"
#include "tidemark/complexity/repo_fixture.hpp"

namespace tc = tidemark::complexity;
namespace fs = std::filesystem;

namespace {

using vx_loco_test::code_lines;

class LocoReports : public vx_loco_test::Repo {
 protected:
  fs::path out(const std::string& name) const { return tmp_.path() / name; }
  std::string read(const std::string& name) const { return vx_test::read_file(out(name)); }
};

TEST_F(LocoReports, SummaryHasOneRowPerLanguageWithIgnoredLast) {
  write("a.rb", "# c\n" + code_lines(3));
  write("lib/b.rb", "\n" + code_lines(2));
  write("notes.unknownext", "text\n");
  add_all();
  tc::summary(dir(), options(), out("summary.csv"));
  EXPECT_EQ(read("summary.csv"), "language,files,blank,comment,code\nRuby,2,1,1,5\nIgnored,1,0,0,0\n");
}

TEST_F(LocoReports, DetailedReportListsKnownFilesAndHandsOverIgnoredNames) {
  write("a,b.py", code_lines(2));
  write("src/c.py", code_lines(1));
  write("docs/notes.unknownext", "text\n");
  add_all();
  std::optional<std::vector<std::string>> ignored;
  auto o = options();
  o.ignored_files_fn = [&](const std::vector<std::string>& names) { ignored = names; };
  tc::detailed_stats(dir(), o, out("detail.csv"));
  EXPECT_EQ(read("detail.csv"),
            "language,filename,blank,comment,code\nPython,\"repo/a,b.py\",0,0,2\nPython,repo/src/c.py,0,0,1\n");
  EXPECT_EQ(ignored, std::vector<std::string>{"notes.unknownext"});  // own names, no folders

  tc::detailed_stats(dir(), options(), out("again.csv"));  // without a callback nothing is called
  EXPECT_EQ(read("again.csv"), read("detail.csv"));
}

TEST_F(LocoReports, DetailedReportOfOnlyIgnoredFilesIsAHeader) {
  write("x/one.unknownext", "a\n");
  write("two.otherext", "b\n");
  add_all();
  std::vector<std::string> ignored;
  auto o = options();
  o.ignored_files_fn = [&](const std::vector<std::string>& names) { ignored = names; };
  tc::detailed_stats(dir(), o, out("detail.csv"));
  EXPECT_EQ(read("detail.csv"), "language,filename,blank,comment,code\n");
  EXPECT_EQ(ignored, (std::vector<std::string>{"one.unknownext", "two.otherext"}));
}

TEST_F(LocoReports, FailuresLeaveNoReportBehind) {
  fs::path not_a_repo = tmp_.path() / "plain";
  fs::create_directories(not_a_repo);
  EXPECT_THROW(tc::summary(not_a_repo, options(), out("s.csv")), std::runtime_error);
  EXPECT_FALSE(fs::exists(out("s.csv")));
  add_all();
  EXPECT_THROW(tc::summary(dir(), options(), out("missing/dir/s.csv")), fs::filesystem_error);
}

TEST(LocoCombine, CountsAddUpPerLanguage) {
  using Cells = std::vector<veltarion::util::CsvRow>;
  auto rows = tc::combine_summaries({Cells{{"Ruby", "2", "10", "5", "100"}, {"C", "1", "0", "0", "50"}},
                                     Cells{{"Ruby", "1", "1", "0", "7"}, {"Go", "1", "0", "0", "200"}}});
  EXPECT_EQ(rows, (std::vector<tc::LanguageRow>{{"Go", {1, 0, 0, 200}}, {"Ruby", {3, 11, 5, 107}},
                                                {"C", {1, 0, 0, 50}}}));
  // A language given twice in one summary keeps its later row.
  EXPECT_EQ(tc::combine_summaries({Cells{{"C", "1", "1", "1", "1"}, {"C", "2", "2", "2", "2"}}}),
            (std::vector<tc::LanguageRow>{{"C", {2, 2, 2, 2}}}));
  EXPECT_TRUE(tc::combine_summaries({}).empty());
}

TEST(LocoCombine, CountCellsMustBe32BitDecimals) {
  EXPECT_EQ(tc::as_int("+12"), 12);
  EXPECT_EQ(tc::as_int("-2147483648"), INT32_MIN);
  for (const char* bad : {"", "12x", "2147483648", "-2147483649", "+", " 1", "1.0"}) {
    EXPECT_THROW(tc::as_int(bad), std::invalid_argument) << bad;
  }
}

TEST(LocoCombine, SummaryFilesCombineIntoOneReport) {
  vx_test::TempDir tmp;
  auto a = tmp.write("a.csv", "language,files,blank,comment,code\nRuby,2,10,5,100\nC,1,0,0,500\n");
  auto b = tmp.write("b.csv", "language,files,blank,comment,code\nRuby,1,1,0,7\n");
  auto header_only = tmp.write("h.csv", "language,files,blank,comment,code\n");
  auto bad = tmp.write("bad.csv", "language,files,blank,comment,code\nRuby,1,,0,7\n");

  tc::combine_multiple_summaries({a, b}, tmp.path() / "all.csv");
  EXPECT_EQ(vx_test::read_file(tmp.path() / "all.csv"),
            "language,files,blank,comment,code\nC,1,0,0,500\nRuby,3,11,5,107\n");
  tc::combine_multiple_summaries({b}, tmp.path() / "one.csv");
  EXPECT_EQ(vx_test::read_file(tmp.path() / "one.csv"), vx_test::read_file(b));
  tc::combine_multiple_summaries({header_only}, tmp.path() / "h-out.csv");
  EXPECT_EQ(vx_test::read_file(tmp.path() / "h-out.csv"), "language,files,blank,comment,code\n");
  tc::combine_multiple_summaries({}, tmp.path() / "none.csv");
  EXPECT_EQ(vx_test::read_file(tmp.path() / "none.csv"), "language,files,blank,comment,code\n");

  auto before = vx_test::read_file(tmp.path() / "all.csv");
  EXPECT_THROW(tc::combine_multiple_summaries({a, bad}, tmp.path() / "all.csv"), std::invalid_argument);
  EXPECT_THROW(tc::combine_multiple_summaries({a, tmp.path() / "missing.csv"}, tmp.path() / "all.csv"),
               fs::filesystem_error);
  EXPECT_EQ(vx_test::read_file(tmp.path() / "all.csv"), before);  // untouched by the failures
}

}  // namespace
