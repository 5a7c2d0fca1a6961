#include "veltarion/devtools/file_selection.hpp"

#include <gtest/gtest.h>

#include <sstream>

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
  for (const auto& c : cases) EXPECT_EQ(parse_file_list(c.text, c.null), c.entries) << testing::PrintToString(c.text);
}

TEST(FileList, FilterInputsKeepOrderWithoutRepeats) {
  std::istringstream in("b.rb\na.rb\n");
  const nlohmann::ordered_json opts{{"file", {"a.rb", "a.rb", "c.rb"}}, {"file-list", "-"}};
  EXPECT_EQ(file_filter_inputs(opts, in), (V{"a.rb", "c.rb", "b.rb"}));
  std::istringstream none;
  EXPECT_EQ(file_filter_inputs({{"file", "x.c"}}, none), (V{"x.c"}));
  EXPECT_EQ(file_filter_inputs({}, none), V{});
  EXPECT_THROW(file_filter_inputs({{"file-list", "/no/such/list"}}, none), std::system_error);
}

vcs::ChangedFile change(std::optional<std::string> old_name, std::optional<std::string> new_name) {
  return {{old_name, ""}, {new_name, ""}};
}

TEST(ChangeSetMatcher, GlobsAreTriedAsTypedAndFromTheCurrentFolder) {
  vcs::ScopedRepoPath root("/w/repo");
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
    EXPECT_EQ(cwd_scoped_glob(".\\*.py"), "src/*.py");
    EXPECT_TRUE(glob_matches_change("*.py", nested));
    EXPECT_TRUE(glob_matches_change("*.py", top));
    EXPECT_FALSE(glob_matches_change("./*.py", top)) << "as typed, ./ matches nothing";
  }
  {
    vcs::ScopedWorkingDir outside("/elsewhere");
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
  EXPECT_FALSE(glob_matches_change("new/*.py", change("repo/old/x.py", {})));
}

TEST(ChangeSetMatcher, NoFiltersAcceptAllAndGlobsNeedNoVersionControl) {
  EXPECT_TRUE(change_set_matcher({})(change({}, "repo/anything.txt")));
  vcs::ScopedRepoPath root("/w/repo");
  vcs::ScopedWorkingDir cwd("/w/repo");
  // A predicate for an exact name would run git or p4: none runs for globs alone.
  vcs::ScopedInsideWorkTree inside(true);
  vcs::ScopedGit no_git([](const std::vector<std::string>&) -> std::string { throw std::runtime_error("git ran"); });
  const auto m = change_set_matcher({"src/*.c", "*.h"});
  EXPECT_TRUE(m(change({}, "repo/src/a.c")));
  EXPECT_TRUE(m(change({}, "repo/a.h")));
  EXPECT_FALSE(m(change({}, "repo/b.c")));
}

}  // namespace
}  // namespace veltarion::devtools::file_selection
