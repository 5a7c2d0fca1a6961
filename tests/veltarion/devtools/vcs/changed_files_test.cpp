#include "veltarion/devtools/vcs/changed_files.hpp"

#include <gtest/gtest.h>

#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/vcs/git.hpp"

namespace veltarion::devtools::vcs {
namespace {

using namespace git_changes;

std::optional<std::string> name_of(const std::optional<FileInfo>& side) {
  return side ? side->file_name : std::nullopt;
}

TEST(GitChangedFiles, NameStatusLinesGiveTheSidesOfTheirStatus) {
  struct Case {
    std::string line;
    std::optional<std::string> old_name, new_name;
  } cases[] = {
      {" M src/a.c", "src/a.c", "src/a.c"},
      {"MM src/a.c", "src/a.c", "src/a.c"},
      {"?? notes/b.py", std::nullopt, "notes/b.py"},
      {"AM new.c", std::nullopt, "new.c"},
      {"D\tgone.c", "gone.c", std::nullopt},
      {"MD half.c", "half.c", std::nullopt},
      {"R  old.c -> new.c", "old.c", "new.c"},
      {"R087\told.c\tnew.c", "old.c", "new.c"},
      {"RD a.c -> b.c", "a.c", "b.c"},
      {"?? \"with blank.c\"", std::nullopt, "with blank.c"},
      {"?? \"tab\\tname.c\"", std::nullopt, "tab\\tname.c"},
  };
  for (const auto& c : cases) {
    const auto e = parse_name_status_line(c.line);
    ASSERT_TRUE(e) << c.line;
    EXPECT_EQ(name_of(e->old_side), c.old_name) << c.line;
    EXPECT_EQ(name_of(e->new_side), c.new_name) << c.line;
  }
  for (const std::string dropped : {"AD x.c", "C100 a.c b.c", "UU x.c", "!! ignored.c", "", "M"})
    EXPECT_FALSE(parse_name_status_line(dropped)) << dropped;
}

TEST(GitChangedFiles, ListingArgumentsKeepRevisionsAfterTheEndOfOptions) {
  using V = std::vector<std::string>;
  EXPECT_EQ(git_changes_command({}), (V{"status", "--porcelain", "--untracked-files=all", "--ignored=no"}));
  EXPECT_EQ(git_changes_command({true, {}, {}}), (V{"diff", "--name-status", "--staged", "--end-of-options"}));
  EXPECT_EQ(git_changes_command({false, "main", "feature"}),
            (V{"diff", "--name-status", "--end-of-options", "main", "feature"}));
  EXPECT_THROW(git_changes_command({false, "--output=/tmp/x", {}}), UserFacingError);
  EXPECT_THROW(git_changes_command({false, "main", "-p"}), UserFacingError);
}

TEST(GitChangedFiles, RevisionsDecideWhereEachSideIsRead) {
  ScopedRepoPath root("/r/calc");
  ScopedGit fake([](const std::vector<std::string>&) { return std::string("M\ta.c\nA\tb.c\nD\tc.c\n"); });
  const auto staged = git_ref_names({true, {}, {}});
  ASSERT_EQ(staged.size(), 3u);
  EXPECT_EQ(staged[0].new_side->ref, std::optional<std::string>(""));
  EXPECT_EQ(staged[0].old_side->ref, std::optional<std::string>("HEAD"));
  EXPECT_FALSE(staged[1].old_side);
  EXPECT_FALSE(staged[2].new_side);
  const auto branches = git_ref_names({true, "main", "feature"});
  EXPECT_EQ(branches[0].new_side->ref, std::optional<std::string>("feature"));
  EXPECT_EQ(branches[0].old_side->ref, std::optional<std::string>("main"));

  ScopedGit porcelain([](const std::vector<std::string>&) { return std::string(" M a.c\n"); });
  const auto tree = git_ref_names({});
  EXPECT_EQ(tree[0].new_side->working_dir, std::optional<std::string>("/r/calc"));
  EXPECT_FALSE(tree[0].new_side->ref);
}

TEST(GitChangedFiles, AddedSubmodulesAndTheirListAreLeftOut) {
  std::vector<std::vector<std::string>> calls;
  ScopedRepoPath root("/r/calc");
  ScopedGit fake([&](const std::vector<std::string>& words) {
    calls.push_back(words);
    if (words[0] == "diff" && words.size() == 2) return std::string("+[submodule \"ext\"]\n+\tpath = libs/ext\n");
    return std::string("M\t.gitmodules\nA\tlibs/ext\nM\tsrc/a.c\n");
  });
  const auto entries = git_ref_names({true, {}, {}});
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(name_of(entries[0].new_side), std::optional<std::string>("src/a.c"));
  EXPECT_EQ(calls.back(), (std::vector<std::string>{"diff", "--staged"}));

  calls.clear();
  ScopedGit plain([&](const std::vector<std::string>& words) {
    calls.push_back(words);
    return std::string("M\tsrc/a.c\n");
  });
  EXPECT_EQ(git_ref_names({true, {}, {}}).size(), 1u);
  EXPECT_EQ(calls.size(), 1u) << "without a .gitmodules change the staged diff is not read";
}

TEST(GitChangedFiles, ANamedFileMatchesEitherSide) {
  ScopedRepoPath root("/r/myrepo");
  ScopedWorkingDir cwd("/r/myrepo");
  const auto matches = same_file(".\\src\\a.c");
  ChangedFile modified{{"myrepo/src/a.c", "x"}, {"myrepo/src/a.c", "y"}};
  ChangedFile deleted{{"myrepo/src/a.c", "x"}, {}};
  ChangedFile other{{}, {"myrepo/src/b.c", "y"}};
  EXPECT_TRUE(matches(modified));
  EXPECT_TRUE(matches(deleted));
  EXPECT_FALSE(matches(other));
  ScopedWorkingDir sub("/r/myrepo/src");
  EXPECT_TRUE(same_file("a.c")(modified)) << "a name typed in a subfolder is relative to it";
}

TEST(PerforceChangedFiles, OpenedLinesGiveTheDepotPathWithoutRevision) {
  EXPECT_EQ(perforce::parse_p4_opened_line("//depot/src/a.c#3 - edit default change (text)"),
            std::optional<std::string>("//depot/src/a.c"));
  EXPECT_EQ(perforce::parse_p4_opened_line("//depot/my - file.c#12 - add change 42 (text)"),
            std::optional<std::string>("//depot/my - file.c"));
  EXPECT_FALSE(perforce::parse_p4_opened_line("garbage"));
  EXPECT_EQ(perforce::strip_revision("//d/a#1/b.c#22"), "//d/a/b.c");
  EXPECT_EQ(perforce::strip_revision("//d/#x.c"), "//d/#x.c");
}

}  // namespace
}  // namespace veltarion::devtools::vcs
