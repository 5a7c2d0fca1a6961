/*
 * Checks which files a command works on, from two sides. File lists and globs given as filters are
 * matched against changed files of a repository, and command-line inputs are resolved into paths,
 * with stdin as a possible source of a list or of content. Repository root, working folder,
 * work-tree state and the git runner are replaced by scoped overrides, so the matcher tests need
 * no real repository. Tests for resolving inputs use a temporary directory with a few files.
 */
#include "veltarion/devtools/file_selection.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "support/temp_dir.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/vcs/git.hpp"

namespace veltarion::devtools::file_selection {
namespace {

using V = std::vector<std::string>;

TEST(FileList, EntriesAreSplitButNotTrimmed) {
  struct Case {
    std::string text;
    bool null;
    V entries;
  } cases[] = {
      {"\xEF\xBB\xBF" "a.rb\r\nb.rb\r\n", false, {"a.rb", "b.rb"}},
      {"a.rb\n\n   \n b.rb", false, {"a.rb", " b.rb"}},
      {std::string("a.rb\0b.rb\0", 10), true, {"a.rb", "b.rb"}},
      {std::string("a.rb\0b.rb\0", 10), false, {std::string("a.rb\0b.rb\0", 10)}},
      {"", false, {}},
  };
  // A byte order mark, CRLF endings and blank entries disappear, but the space in " b.rb" stays,
  // since it may belong to the name. The length 10 is given because the text contains NUL
  // characters (4 + 1 + 4 + 1); without the null flag they do not separate entries.
  for (const auto& c : cases) EXPECT_EQ(parse_file_list(c.text, c.null), c.entries) << testing::PrintToString(c.text);
}

TEST(FileList, FilterInputsKeepOrderWithoutRepeats) {
  std::istringstream in("b.rb\na.rb\n");
  const nlohmann::ordered_json opts{{"file", {"a.rb", "a.rb", "c.rb"}}, {"file-list", "-"}};
  // Names from "file" come first, then those from the list, and the first occurrence wins. So a.rb
  // from the list is dropped and b.rb lands last.
  EXPECT_EQ(file_filter_inputs(opts, in), (V{"a.rb", "c.rb", "b.rb"}));
  std::istringstream none;
  EXPECT_EQ(file_filter_inputs({{"file", "x.c"}}, none), (V{"x.c"}));
  EXPECT_EQ(file_filter_inputs({}, none), V{});
  EXPECT_THROW(file_filter_inputs({{"file-list", "/no/such/list"}}, none), std::system_error);
}

// A missing old name stands for an added file and a missing new name for a deleted one.
vcs::ChangedFile change(std::optional<std::string> old_name, std::optional<std::string> new_name) {
  return {{old_name, ""}, {new_name, ""}};
}

TEST(ChangeSetMatcher, GlobsAreTriedAsTypedAndFromTheCurrentFolder) {
  vcs::ScopedRepoPath root("/w/repo");
  // Changed names start with the last folder of the root, here "repo/", while globs are written
  // relative to the root.
  const auto top = change("repo/a.py", "repo/a.py");
  const auto nested = change("repo/src/a.py", "repo/src/a.py");
  {
    vcs::ScopedWorkingDir cwd("/w/repo");
    EXPECT_TRUE(glob_matches_change("*.py", top));
    EXPECT_FALSE(glob_matches_change("*.py", nested));
    EXPECT_TRUE(glob_matches_change("**/*.py", nested));
  }
  {
    vcs::ScopedWorkingDir cwd("/w/repo/src");
    EXPECT_EQ(repo_relative_cwd(), "src");
    // Backslashes become slashes and the leading "./" is dropped before the current folder is put
    // in front.
    EXPECT_EQ(cwd_scoped_glob(".\\*.py"), "src/*.py");
    EXPECT_TRUE(glob_matches_change("*.py", nested));
    EXPECT_TRUE(glob_matches_change("*.py", top));
    EXPECT_FALSE(glob_matches_change("./*.py", top)) << "as typed, ./ matches nothing";
  }
  {
    vcs::ScopedWorkingDir outside("/elsewhere");
    // Outside the repository the result is empty, the same as at the root, so globs get no prefix.
    EXPECT_EQ(repo_relative_cwd(), "");
  }
  vcs::ScopedWorkingDir cwd("/W/REPO");
  EXPECT_EQ(repo_relative_cwd(), "") << "letter case alone does not leave the root";
}

TEST(ChangeSetMatcher, RenamesAddsAndDeletesMatchByEitherName) {
  vcs::ScopedRepoPath root("/w/repo");
  vcs::ScopedWorkingDir cwd("/w/repo");
  EXPECT_TRUE(glob_matches_change("old/*.py", change("repo/old/x.py", "repo/new/x.py")));
  EXPECT_TRUE(glob_matches_change("new/*.py", change({}, "repo/new/x.py")));
  EXPECT_TRUE(glob_matches_change("old/*.py", change("repo/old/x.py", {})));
  // A deleted file has just its old name to match, so a glob for another folder fails.
  EXPECT_FALSE(glob_matches_change("new/*.py", change("repo/old/x.py", {})));
}

TEST(ChangeSetMatcher, LocalPathsOfAClientAreMatchedFromTheCurrentFolder) {
  vcs::ScopedWorkingDir cwd("/ws/proj");
  // Hides the helper of the same name: here the old name is a depot path and the new one an
  // absolute local path, which is the one matched.
  const auto change = [](std::string local) { return vcs::ChangedFile{{"//depot/proj/src/a.c", ""}, {local, ""}}; };
  EXPECT_TRUE(glob_matches_local_change("src/*.c", change("/ws/proj/src/a.c")));
  EXPECT_TRUE(glob_matches_local_change("./**/*.c", change("/ws/proj/src/a.c")));
  EXPECT_FALSE(glob_matches_local_change("*.c", change("/ws/proj/src/a.c")));
  EXPECT_FALSE(glob_matches_local_change("**/*.c", change("/ws/other/a.c"))) << "outside the current folder";
}

TEST(ChangeSetMatcher, NoFiltersAcceptAllAndGlobsNeedNoVersionControl) {
  EXPECT_TRUE(change_set_matcher({})(change({}, "repo/anything.txt")));
  vcs::ScopedRepoPath root("/w/repo");
  vcs::ScopedWorkingDir cwd("/w/repo");
  // A predicate for an exact name would run git or p4: none runs for globs alone.
  vcs::ScopedInsideWorkTree inside(true);
  // Any git call would throw and so fail the test, which proves that globs are decided from the
  // names alone.
  vcs::ScopedGit no_git([](const std::vector<std::string>&) -> std::string { throw std::runtime_error("git ran"); });
  // Filters are alternatives: a.c passes by the first and a.h by the second, while b.c at the root
  // meets neither.
  const auto m = change_set_matcher({"src/*.c", "*.h"});
  EXPECT_TRUE(m(change({}, "repo/src/a.c")));
  EXPECT_TRUE(m(change({}, "repo/a.h")));
  EXPECT_FALSE(m(change({}, "repo/b.c")));
}

TEST(InputSelection, PathShapes) {
  EXPECT_TRUE(git_ref("HEAD:src/a.c"));
  EXPECT_TRUE(git_ref("main:a.c"));
  // A colon alone does not make a git ref: drive paths and a colon with nothing before it are
  // turned down.
  EXPECT_FALSE(git_ref("C:\\src\\a.c"));
  EXPECT_FALSE(git_ref("C:/src/a.c"));
  EXPECT_FALSE(git_ref("src/a.c"));
  EXPECT_FALSE(git_ref(":a.c"));
  // The extension is compared without regard to letter case.
  EXPECT_TRUE(supported_file("src/App.TS"));
  EXPECT_FALSE(supported_file("Makefile"));
  EXPECT_FALSE(supported_file("main.tf"));
}

TEST(InputSelection, GlobMatchesAreWholePathSupportedAndSorted) {
  const V candidates{"b.py", "B.py", "a.py", "src/a.py", "README.md", "main.tf", "src\\c.py"};
  // A single star does not cross a folder, so src/a.py is left out. Sorting goes by character
  // code, which puts "B.py" before "a.py".
  EXPECT_EQ(glob_matches_from_candidates("*.py", candidates), (V{"B.py", "a.py", "b.py"}));
  // Backslashes in candidates come back as slashes.
  EXPECT_EQ(glob_matches_from_candidates("**/*.py", candidates), (V{"B.py", "a.py", "b.py", "src/a.py", "src/c.py"}));
  EXPECT_EQ(glob_matches_from_candidates("*", {"README.md", "main.tf"}), V{});
}

class Inputs : public testing::Test {
 protected:
  // cwd_ is built from the path of dir_, so dir_ must stay declared before it. The work-tree state
  // is forced to false, so the globs below are resolved from the files written here and not
  // through git.
  Inputs() : cwd_(dir_.path().string()), outside_(false) {
    dir_.write("a.py", "");
    dir_.write("src/a.py", "");
    dir_.write("src/b.py", "");
    dir_.write(".hidden/h.py", "");
    dir_.write("notes.txt", "");
  }
  InputResolution resolve(InputOptions o, const std::string& in = "") {
    std::istringstream s(in);
    return resolve_inputs(o, s);
  }
  static V paths(const InputResolution& r) {
    V out;
    for (const auto& e : r.inputs) out.push_back(e.path);
    return out;
  }
  vx_test::TempDir dir_;
  vcs::ScopedWorkingDir cwd_;
  vcs::ScopedInsideWorkTree outside_;
};

TEST_F(Inputs, PathsGlobsAndListsResolveInOrderWithoutRepeats) {
  // A repeated literal path collapses into one input and does not count as multiple. The file need
  // not exist either: a.rb is never written.
  EXPECT_FALSE(resolve({{"a.rb", "a.rb"}}).multi);
  EXPECT_EQ(paths(resolve({{"a.rb", "a.rb"}})), V{"a.rb"});
  const auto two = resolve({{"a.rb", "b.rb"}});
  EXPECT_TRUE(two.multi);
  EXPECT_EQ(paths(two), (V{"a.rb", "b.rb"}));
  const auto one_match = resolve({{"*.py"}});
  // A glob or a list switches to multiple mode even when it yields one file or none.
  EXPECT_TRUE(one_match.multi);
  EXPECT_EQ(paths(one_match), V{"a.py"}) << "hidden folders and other folders stay out of a single star";
  const auto deep = resolve({{"src/a.py", "**/*.py"}});
  // The literal path keeps its first place, and the glob then adds what is not there yet. The file
  // in .hidden stays out.
  EXPECT_EQ(paths(deep), (V{"src/a.py", "a.py", "src/b.py"}));
  const auto none = resolve({{"*.rs", "notes.txt"}});
  ASSERT_EQ(none.inputs.size(), 2u);
  // A glob without matches stays as an entry with an error, so the user hears of it. A literal
  // path such as notes.txt passes without a check of its type.
  EXPECT_EQ(none.inputs[0], (InputEntry{"*.rs", "No files matched"}));
  EXPECT_EQ(none.inputs[1], (InputEntry{"notes.txt", std::nullopt}));
  const auto listed = resolve({{"a.rb"}, {}, "-", false}, "a.rb\nb.rb\n");
  EXPECT_EQ(paths(listed), (V{"a.rb", "b.rb"}));
  const auto empty_list = resolve({{}, {}, "-", false}, "");
  EXPECT_TRUE(empty_list.multi);
  EXPECT_TRUE(empty_list.inputs.empty());
}

TEST_F(Inputs, ContentOnStandardInput) {
  // With a file name for the content and no other input, stdin holds the content of that one file.
  // A path, as in the next case, takes precedence.
  EXPECT_TRUE(resolve({{}, "a.c", {}, false}).stdin_single);
  const auto with_path = resolve({{"b.c"}, "a.c", {}, false});
  EXPECT_FALSE(with_path.stdin_single);
  EXPECT_EQ(paths(with_path), V{"b.c"});
  // Stdin can't supply both the content and the list of names, so both spellings of a list on
  // stdin are refused. A list in a real file is accepted below.
  EXPECT_THROW(resolve({{}, "a.c", "-", false}), UserFacingError);
  EXPECT_THROW(resolve({{}, "a.c", "vx:stdin", false}), UserFacingError);
  const auto list_file = dir_.write("list.txt", "x.c\n");
  EXPECT_EQ(paths(resolve({{}, "a.c", list_file.string(), false})), V{"x.c"});
}

}  // namespace
}  // namespace veltarion::devtools::file_selection
