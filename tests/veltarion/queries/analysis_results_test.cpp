// Result-file queries, team mappings and commit-row accessors.
#include "veltarion/queries/analysis_results.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "support/temp_dir.hpp"
#include "veltarion/cache/core.hpp"
#include "veltarion/mining/evolution_accessor.hpp"
#include "veltarion/mining_tasks/language_queries.hpp"
#include "veltarion/teams/team_mappings.hpp"

namespace veltarion::queries {
namespace {

// Returns a function that joins a file name to the test folder. The root path is copied into it,
// so it holds no reference to dir.
AnalysisPathFn in(const vx_test::TempDir& dir) {
  return [root = dir.path()](std::string_view name) { return (root / std::string(name)).string(); };
}

TEST(AnalysisResults, LatestRevisionsAndCurrentVersions) {
  vx_test::TempDir dir;
  // A missing file gives an empty table, not an error, so these checks must run before the file is
  // written.
  EXPECT_TRUE(make_file_to_latest_rev_from(in(dir)).empty());
  EXPECT_TRUE(make_file_to_current_version_from(in(dir)).empty());
  dir.write("last-mod-commit-for-file.csv",
            "entity,rev,sha\nsrc/a.c,r1,s1\n\"src/b,c.c\",r2,s2\nsrc/a.c,r3,\"s\"\"3\"\n");
  // The file lists src/a.c twice and the later row wins, giving r3. Its sha field also tests
  // quoting: a doubled quote inside a quoted field reads as one quote, and the comma in src/b,c.c
  // stays part of the name.
  const auto revs = make_file_to_latest_rev_from(in(dir));
  EXPECT_EQ(revs.at("src/a.c"), "r3");
  EXPECT_EQ(revs.at("src/b,c.c"), "r2");
  EXPECT_EQ(make_file_to_current_version_from(in(dir)).at("src/a.c"), (CurrentVersion{"r3", "s\"3"}));
}

TEST(AnalysisResults, LastCommitTablesAreReadOncePerScopedCacheContext) {
  vx_test::TempDir dir;
  // Another function naming the same folder ("<root>/" for the empty name, like `in`).
  const AnalysisPathFn same_folder = [root = dir.path().string()](std::string_view name) {
    return root + "/" + std::string(name);
  };
  cache::with_scoped_cache([&] {
    // A missing file is remembered as an empty table for the rest of the context.
    EXPECT_TRUE(make_file_to_latest_rev_from(in(dir)).empty());
    dir.write("last-mod-commit-for-file.csv", "entity,rev,sha\nsrc/a.c,r1,s1\n");
    // The file exists by now, but the empty table from the first call is still served. It is found
    // through a different function object, so the cache goes by the folder named and not by the
    // function.
    EXPECT_TRUE(make_file_to_latest_rev_from(same_folder).empty());
    // The two queries are remembered apart: the empty table held for the latest revisions does not
    // stop this first read, which finds r1.
    EXPECT_EQ(make_file_to_current_version_from(in(dir)).at("src/a.c"), (CurrentVersion{"r1", "s1"}));
    dir.write("last-mod-commit-for-file.csv", "entity,rev,sha\nsrc/a.c,r2,s2\n");
    // The file now says r2, yet the version read earlier in this context is returned.
    EXPECT_EQ(make_file_to_current_version_from(same_folder).at("src/a.c"), (CurrentVersion{"r1", "s1"}));
  });
  // Outside a context every call reads the file.
  EXPECT_EQ(make_file_to_latest_rev_from(in(dir)).at("src/a.c"), "r2");
  // Rewriting between two calls shows that nothing from the closed context, or from the call just
  // above, is kept.
  dir.write("last-mod-commit-for-file.csv", "entity,rev,sha\nsrc/a.c,r3,s3\n");
  EXPECT_EQ(make_file_to_latest_rev_from(in(dir)).at("src/a.c"), "r3");
  // A new context reads afresh.
  cache::with_scoped_cache([&] { EXPECT_EQ(make_file_to_current_version_from(in(dir)).at("src/a.c").sha, "s3"); });
}

TEST(AnalysisResults, CsvFilesBelowASubFolder) {
  vx_test::TempDir dir;
  // A sub-folder that does not exist yields no files and no exception.
  EXPECT_TRUE(csv_files_in(in(dir), "trends").empty());
  dir.write("trends/a.csv", "x\n");
  dir.write("trends/b.txt", "x\n");
  dir.write("trends/c/d.csv", "x\n");
  dir.write("trends/e.CSV", "x\n");
  // The search goes into nested folders, so d.csv is found, and it compares the extension by exact
  // case, so e.CSV is left out.
  auto files = csv_files_in(in(dir), "trends");
  // Names are cut to their last part because the temporary root is not fixed, and sorted because
  // directory iteration has no defined order.
  for (auto& f : files) f = std::filesystem::path(f).filename().string();
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"a.csv", "d.csv"}));
}

TEST(TeamMappings, AuthorsFilesAndPartitions) {
  vx_test::TempDir dir;
  EXPECT_TRUE(teams::read_mapping_of_authors_to_teams(in(dir)).empty());
  // The two mappings differ on a missing file: authors give an empty table, while file names
  // throw.
  EXPECT_THROW(teams::read_mapping_of_file_name_to_teams(in(dir)), std::runtime_error);
  dir.write("author_colors.csv", "author,team,color\nann,core,red\nbob,_unassigned_,blue\ncid,_Unassigned_,x\n");
  dir.write("knowledge_teams.csv", "entity,main-dev\na.c,core\nb.c,_unassigned_\n");
  const auto authors = teams::read_mapping_of_authors_to_teams(in(dir));
  // Rows whose team is exactly _unassigned_ are dropped. The match is by exact case, so the
  // capitalised spelling for cid is kept as an ordinary team.
  EXPECT_EQ(authors, (teams::TeamLookup{{"ann", "core"}, {"cid", "_Unassigned_"}}));
  EXPECT_EQ(teams::read_mapping_of_file_name_to_teams(in(dir)), (teams::TeamLookup{{"a.c", "core"}}));

  std::vector<mining::VcsCommit> commits(3);
  commits[0].author = "ann";
  commits[1].author = "zed";
  commits[2].author = "ann";
  const auto by_team = teams::partition_by_team(authors, commits);
  EXPECT_EQ(by_team.at("core").size(), 2u);
  // An author without a team, here zed, is grouped under the nullopt key, so that commit is not
  // lost.
  EXPECT_EQ(by_team.at(std::nullopt).size(), 1u);
}

TEST(EvolutionAccessor, LineCountsOfBinaryFiles) {
  mining::VcsCommit c;
  // Git writes a dash in place of a line count for binary content. It counts as 0 churn, and one
  // dash marks the row binary even when the other count is a number.
  c.loc_added = "-";
  c.loc_deleted = "3";
  EXPECT_EQ(mining::added_churn(c), 0);
  EXPECT_EQ(mining::deleted_churn(c), 3);
  EXPECT_TRUE(mining::binary_content(c));
  c.loc_added = "3";
  c.loc_deleted = "0";
  EXPECT_FALSE(mining::binary_content(c));
  c.loc_added = 12;
  EXPECT_EQ(mining::added_churn(c), 12);
  // A null count means unknown and gives nullopt, which is distinct from the 0 for a dash and from
  // the exception for unreadable text.
  c.loc_added = nullptr;
  EXPECT_EQ(mining::added_churn(c), std::nullopt);
  // A sign on its own or doubled is no count (once "+-5" read as -5).
  for (const char* bad : {"twelve", "+-5", "+", "-5 ", ""}) {
    c.loc_added = bad;
    EXPECT_THROW(mining::added_churn(c), std::invalid_argument) << bad;
  }
}

TEST(LanguageQueries, ProgrammingLanguageOfAFile) {
  EXPECT_EQ(mining_tasks::file_to_programming_language("src/main.py"), "Python");
  EXPECT_EQ(mining_tasks::file_to_programming_language("SRC/MAIN.PY"), "Python");
  // Formats that are counted but not reviewed have a language too, whole file names included.
  EXPECT_EQ(mining_tasks::file_to_programming_language("docs/guide.md"), "Markdown");
  // A name without an extension is looked up whole: README is known and CHANGES is not.
  EXPECT_EQ(mining_tasks::file_to_programming_language("README"), "Text");
  EXPECT_EQ(mining_tasks::file_to_programming_language("CHANGES"), "Unknown");
  EXPECT_EQ(mining_tasks::file_to_programming_language("notes.unknownext"), "Unknown");
}

}  // namespace
}  // namespace veltarion::queries
