#include "veltarion/devtools/vcs/changed_files.hpp"

#include <gtest/gtest.h>

#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/vcs/git.hpp"
#include "veltarion/devtools/vcs/git_repo_fixture.hpp"

namespace veltarion::devtools::vcs {
namespace {

using namespace git_changes;
namespace fs = std::filesystem;

std::string trim_copy(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s;
}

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
      {"RD a.c -> b.c", "a.c", std::nullopt},
      {"RM a.c -> b.c", "a.c", "b.c"},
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

// The change listing and the small queries against a real repository (src/A.java committed).
class GitQueries : public vx_vcs_test::GitRepo {
 protected:
  void SetUp() override {
    GitRepo::SetUp();
    first_ = head_commit_long();
  }
  std::string git_out(const std::vector<std::string>& args) const {
    vx_test::RunOptions o;
    o.cwd = root().string();
    std::vector<std::string> full{"git"};
    full.insert(full.end(), args.begin(), args.end());
    return vx_test::run_program("/usr/bin/env", full, o).out;
  }
  std::string first_;
};

TEST_F(GitQueries, ARenameWhoseNewPathIsDeletedReadsAsTheDeletionOfTheOldPath) {
  ScopedRepoPath fixed(root().string());
  run_git({"mv", "src/A.java", "src/B.java"});
  fs::remove(root() / "src/B.java");
  const auto files = changed_files({});
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].old_side.name, std::optional<std::string>("project/src/A.java"));
  EXPECT_EQ(files[0].old_side.content, std::optional<std::string>("class A {}\n"));
  EXPECT_FALSE(files[0].new_side.name);
  EXPECT_FALSE(files[0].new_side.content);
}

TEST_F(GitQueries, CommitsAndTheFilesBetweenThem) {
  ScopedRepoPath fixed(root().string());
  EXPECT_EQ(first_.size(), 40u);
  EXPECT_EQ(first_, trim_copy(git_out({"rev-parse", "HEAD"})));
  write("src/B.java", "class B {}\n");
  write("src/A.java", "class A {\n  int x;\n}\n");
  commit_all("second");
  EXPECT_EQ(head_commit_long("HEAD~1"), first_);
  EXPECT_EQ(files_changed(first_, "HEAD"), (std::vector<std::string>{"src/A.java", "src/B.java"}));
  EXPECT_EQ(files_changed("HEAD", "HEAD"), std::vector<std::string>{});
  EXPECT_EQ(ls_tree(), (std::vector<std::string>{"src/A.java", "src/B.java"}));

  const auto ranges = diff_ranges(first_, "HEAD", "src/A.java");
  ASSERT_TRUE(ranges);
  ASSERT_EQ(ranges->size(), 1u);
  EXPECT_EQ((*ranges)[0], (tidemark::mining::vcs::DiffItem{1, 1, 1, 3}));

  try {
    head_commit_long("no-such-revision");
    ADD_FAILURE() << "an unknown revision";
  } catch (const UserFacingError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("git execution failed: ", 0), 0u) << e.what();
  }
  EXPECT_THROW(head_commit_long("--output=x"), UserFacingError);
  EXPECT_THROW(files_changed("HEAD", "-p"), UserFacingError);
  EXPECT_FALSE(fs::exists(root() / "x"));
}

TEST_F(GitQueries, AnEmptyTreeListsOneEmptyPath) {
  ScopedRepoPath fixed(root().string());
  run_git({"rm", "-q", "-r", "src"});
  run_git({"commit", "-q", "-m", "empty"});
  EXPECT_EQ(ls_tree(), std::vector<std::string>{""});
}

TEST_F(GitQueries, UntrackedAndIgnoredFilesAreNamedFromTheRootWhereverTheQueryRuns) {
  ScopedRepoPath fixed(root().string());
  write(".gitignore", "*.log\n");
  write("notes.txt", "n\n");
  write("src/build.log", "l\n");
  fs::current_path(root() / "src");
  EXPECT_EQ(git_untracked_files(), (std::vector<std::string>{".gitignore", "notes.txt"}));
  EXPECT_EQ(git_ignored_files(), std::vector<std::string>{"src/build.log"});
}

TEST_F(GitQueries, TheMergeBaseIsWhereTheBranchLeftItsTarget) {
  const std::string target = current_branch();
  run_git({"checkout", "-q", "-b", "feature"});
  write("src/F.java", "class F {}\n");
  commit_all("on feature");
  run_git({"checkout", "-q", target});
  write("src/T.java", "class T {}\n");
  commit_all("on target");
  EXPECT_EQ(merge_base_for(target, "feature"), std::optional<std::string>(first_));
  EXPECT_FALSE(merge_base_for(target, "no-such-branch"));
}

TEST_F(GitQueries, FetchOriginBringsTheBranchOfTheRemote) {
  const fs::path other = tmp_.path() / "upstream";
  fs::create_directories(other);
  vx_test::RunOptions o;
  o.cwd = other.string();
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"git", "init", "-q", "-b", "trunk"},
        {"git", "-c", "user.email=u@example.com", "-c", "user.name=U", "commit", "-q", "--allow-empty", "-m", "up"}})
    ASSERT_EQ(vx_test::run_program("/usr/bin/env", args, o).exit_code, 0);
  run_git({"remote", "add", "origin", other.string()});
  fetch_origin("trunk");
  vx_test::RunOptions in_other = o;
  EXPECT_EQ(trim_copy(git_out({"rev-parse", "origin/trunk"})),
            trim_copy(vx_test::run_program("/usr/bin/env", {"git", "rev-parse", "HEAD"}, in_other).out));
  EXPECT_THROW(fetch_origin("no-such-branch"), UserFacingError);
}

TEST(PerforceChangedFiles, OpenedLinesGiveTheDepotPathWithoutRevision) {
  EXPECT_EQ(perforce::parse_p4_opened_line("//depot/src/a.c#3 - edit default change (text)"),
            std::optional<std::string>("//depot/src/a.c"));
  EXPECT_EQ(perforce::parse_p4_opened_line("//depot/my - file.c#12 - add change 42 (text)"),
            std::optional<std::string>("//depot/my - file.c"));
  EXPECT_FALSE(perforce::parse_p4_opened_line("garbage"));
  const auto added = perforce::parse_p4_opened_entry("//depot/src/b.c#1 - add default change (text)");
  ASSERT_TRUE(added);
  EXPECT_EQ(added->action, "add");
  EXPECT_TRUE(perforce::opened_for_add(added->action));
  EXPECT_TRUE(perforce::opened_for_add("move/add"));
  EXPECT_FALSE(perforce::opened_for_add("edit"));
  EXPECT_FALSE(perforce::opened_for_add("delete"));
  EXPECT_EQ(perforce::strip_revision("//d/a#1/b.c#22"), "//d/a/b.c");
  EXPECT_EQ(perforce::strip_revision("//d/#x.c"), "//d/#x.c");
}

}  // namespace
}  // namespace veltarion::devtools::vcs
