/*
 * Checks how review options become a file description, a display name and the content to analyse.
 * file_or_git_ref sorts the options into handed-over content, a path, a git reference or standard
 * input. vx_internal_name derives a name from that result, and the content functions add the text
 * from the buffer, the stream, the disk or git. Scoped overrides set the working directory, the
 * repository root, the work-tree answer or the git runner, so they must stay alive while the
 * tested call runs. The GitRepo tests read real files and revisions, while the others use made-up
 * paths such as /w/project.
 */
#include "veltarion/devtools/vcs/review_input.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/vcs/git.hpp"
#include "veltarion/devtools/vcs/git_repo_fixture.hpp"
#include "veltarion/devtools/vcs/review_context.hpp"

namespace {

namespace vcs = veltarion::devtools::vcs;
namespace fs = std::filesystem;
using veltarion::devtools::UserFacingError;
using vx_vcs_test::GitRepo;

// Wraps a literal so that it fits the optional fields in designated initializers. The pointer must
// not be null, because std::string is built from it directly.
std::optional<std::string> S(const char* s) { return std::string(s); }

// Runs f and hands back the text of the UserFacingError it throws. Other exception types pass
// through and fail the test by themselves, which the git guards below rely on.
std::string user_error_message(const std::function<void()>& f) {
  try {
    f();
  } catch (const UserFacingError& e) {
    return e.what();
  }
  // Reached only when f returned normally. The failure is recorded here and the caller goes on
  // with an empty message.
  ADD_FAILURE() << "no user-facing error";
  return {};
}

TEST(FileOrGitRef, EachCaseGivesItsFileInfo) {
  // The directory need not exist. Relative paths, bare content and standard input report it as
  // working_dir, while git references and absolute paths leave that field unset.
  vcs::ScopedWorkingDir cwd("/cwd");
  struct Case {
    // Printed when a row fails, since the options alone would be hard to tell apart.
    const char* what;
    vcs::ReviewOptions options;
    vcs::FileInfo expected;
  };
  // Fields left out of an expected value must keep their defaults, so each row also proves what is
  // not set. Without a root, "main:src/a.c:extra" splits at its colons into revision main, path
  // src/a.c and a rest that is dropped. With a root the same kind of text stays a plain path. The
  // cache name appears only when both content and a root are given.
  const std::vector<Case> cases = {
      {"content with root",
       {.path = S("/r/src/a.c"), .file_name = S("ignored"), .file_content = S("x"), .repo_path = S("/r")},
       {.file_name = S("/r/src/a.c"), .working_dir = S("/r"), .file_content = S("x"), .repo_path = S("/r"),
        .cache_file_name = S("/r/src/a.c")}},
      {"content without root",
       {.path = S("src/a.c"), .file_content = S("x")},
       {.file_name = S("src/a.c"), .working_dir = S("/cwd"), .file_content = S("x")}},
      {"content without path", {.file_content = S("x")}, {.working_dir = S("/cwd"), .file_content = S("x")}},
      {"content named by its file name",
       {.file_name = S("src/a.c"), .file_content = S("x")},
       {.file_name = S("src/a.c"), .working_dir = S("/cwd"), .file_content = S("x")}},
      {"content named by its file name with root",
       {.file_name = S("src/a.c"), .file_content = S("x"), .repo_path = S("/r")},
       {.file_name = S("src/a.c"), .working_dir = S("/r"), .file_content = S("x"), .repo_path = S("/r"),
        .cache_file_name = S("src/a.c")}},
      {"path with root is a path even with a colon",
       {.path = S("main:a.c"), .repo_path = S("/r")},
       {.file_name = S("main:a.c"), .working_dir = S("/r"), .repo_path = S("/r")}},
      {"upper-case drive letter", {.path = S("C:\\w\\a.c")}, {.file_name = S("C:\\w\\a.c")}},
      {"lower-case drive letter is a git reference",
       {.path = S("c:\\w\\a.c")},
       {.file_name = S("\\w\\a.c"), .ref = S("c")}},
      {"git reference", {.path = S("main:src/a.c")}, {.file_name = S("src/a.c"), .ref = S("main")}},
      {"two colons keep the middle", {.path = S("main:src/a.c:extra")}, {.file_name = S("src/a.c"), .ref = S("main")}},
      {"trailing colon has no path", {.path = S("main:")}, {.ref = S("main")}},
      {"leading colon has the empty revision", {.path = S(":a.c")}, {.file_name = S("a.c"), .ref = S("")}},
      {"unix absolute path", {.path = S("/abs/a.c")}, {.file_name = S("/abs/a.c")}},
      {"relative path", {.path = S("src/a.c")}, {.file_name = S("src/a.c"), .working_dir = S("/cwd")}},
      {"stdin with name", {.file_name = S("a.c")}, {.file_name = S("a.c"), .working_dir = S("/cwd"), .from_stdin = true}},
      {"stdin with name and root",
       {.file_name = S("a.c"), .repo_path = S("/r")},
       {.file_name = S("a.c"), .working_dir = S("/r"), .from_stdin = true}},
  };
  for (const auto& c : cases) EXPECT_EQ(vcs::file_or_git_ref(c.options), c.expected) << c.what;
}

TEST(FileOrGitRef, NothingNamedIsAUserFacingErrorListingTheExtensions) {
  const auto message = user_error_message([] { vcs::file_or_git_ref({}); });
  // rfind with position 0 can match only at the start, so this is a prefix check. The extension
  // list after it may grow without breaking the test.
  EXPECT_EQ(message.rfind("file-name is required when reading from stdin! Supported file extensions are \"", 0), 0u);
  EXPECT_NE(message.find(".java, "), std::string::npos) << message;
  EXPECT_EQ(message.back(), '"');
}

TEST(ReviewInputPaths, SmallOperations) {
  // Only the first colon counts here, so "src/a.c:x" keeps its tail, unlike file_or_git_ref, which
  // drops a third part.
  EXPECT_EQ(vcs::strip_ref_prefix("main:src/a.c:x"), "src/a.c:x");
  EXPECT_EQ(vcs::strip_ref_prefix("main:"), "");
  EXPECT_EQ(vcs::strip_ref_prefix("C:/w/a.c"), "C:/w/a.c");
  EXPECT_EQ(vcs::strip_ref_prefix("src/a.c"), "src/a.c");
  // This check takes a lower-case drive letter, although file_or_git_ref reads "c:..." as a git
  // reference.
  EXPECT_TRUE(vcs::windows_absolute_path("c:x"));
  EXPECT_FALSE(vcs::windows_absolute_path("1:x"));
  EXPECT_TRUE(vcs::absolute_path("/a"));
  EXPECT_FALSE(vcs::absolute_path("a/b"));
  EXPECT_EQ(vcs::repo_relative_path("/w/project", "/w/project/src/a.c"), "src/a.c");
  // A trailing slash on the root makes no difference, and "./x/../" collapses before the paths are
  // compared.
  EXPECT_EQ(vcs::repo_relative_path("/w/project/", "src/./x/../a.c"), "src/a.c");
  EXPECT_EQ(vcs::repo_relative_path("/w/project", "/w/other/a.c"), "../other/a.c");
}

TEST(ReviewInputNames, NamesFollowTheRepositoryRootAndTheForm) {
  vcs::ScopedInsideWorkTree inside(true);
  vcs::ScopedRepoPath root("/w/project");
  vcs::ScopedWorkingDir cwd("/w/project/sub");
  // Any git call would throw a plain runtime_error and fail the test, so the names must come from
  // the overrides and the options alone.
  vcs::ScopedGit guard([](const auto&) -> std::string { throw std::runtime_error("no git expected"); });
  struct Case {
    vcs::ReviewOptions options;
    std::optional<std::string> name;
  };
  // The name starts with the last component of the root, here "project". A plain relative path is
  // placed under the working directory, giving project/sub/src/a.c, while the path of a git
  // reference counts from the root and gives project/src/a.c. An absolute path is made relative
  // only when repo_path is given; otherwise it is appended whole, which leaves the double slash.
  // Content without a path or file name has no name at all.
  const std::vector<Case> cases = {
      {{.path = S("src/a.c")}, S("project/sub/src/a.c")},
      {{.path = S("main:src/a.c")}, S("project/src/a.c")},
      {{.path = S("main:./a.c")}, S("project/./a.c")},
      {{.path = S("/w/project/src/a.c")}, S("project//w/project/src/a.c")},
      {{.path = S("/w/project/src/a.c"), .repo_path = S("/w/project")}, S("project/src/a.c")},
      {{.path = S("/w/other/a.c"), .repo_path = S("/w/project")}, S("project/../other/a.c")},
      {{.file_content = S("x")}, std::nullopt},
      {{.file_name = S("a.c")}, S("project/sub/a.c")},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vcs::vx_internal_name(vcs::file_or_git_ref(c.options)), c.name) << c.options.path.value_or("-");
}

TEST(ReviewInputNames, OutsideARepositoryTheNameIsAsGiven) {
  vcs::ScopedInsideWorkTree outside(false);
  vcs::ScopedWorkingDir cwd("/w");
  EXPECT_EQ(vcs::vx_internal_name(vcs::file_or_git_ref({.file_name = S("Main.java")})), "Main.java");
  EXPECT_EQ(vcs::vx_internal_name(vcs::file_or_git_ref({.path = S("src/a.c")})), "src/a.c");
}

TEST(ReviewInputContent, StandardInputWithANameOutsideARepository) {
  vcs::ScopedInsideWorkTree outside(false);
  // The stream is passed in, so the test needs no real standard input. The text must come back
  // unchanged, including its final line break.
  std::istringstream in("class Main {}\n");
  auto input = vcs::ruleset_compatible_name_and_content(vcs::file_or_git_ref({.file_name = S("Main.java")}), in);
  EXPECT_EQ(input, (vcs::AnalysisInput{S("Main.java"), S("class Main {}\n")}));
}

TEST(ReviewInputContent, HandedOverContentIsUsedWithoutReadingOrGit) {
  vcs::ScopedGit guard([](const auto&) -> std::string { throw std::runtime_error("no git expected"); });
  // No file exists at this path, so getting "buffer" back shows that the disk was not read.
  auto input = vcs::to_ruleset_compatible_name_and_content({.path = S("/w/project/src/a.c"), .file_content = S("buffer"), .repo_path = S("/w/project")});
  EXPECT_EQ(input, (vcs::AnalysisInput{S("project/src/a.c"), S("buffer")}));
}

TEST_F(GitRepo, APathInTheRepositoryIsReadFromTheWorkingDirectory) {
  // The process itself moves into src, because the relative path "A.java" is opened from the
  // current directory. The name still carries src, since it is worked out against the root.
  fs::current_path(root() / "src");
  vcs::ScopedInsideWorkTree inside(true);
  vcs::ScopedRepoPath repo(root().string());
  auto input = vcs::to_ruleset_compatible_name_and_content({.path = S("A.java")});
  EXPECT_EQ(input, (vcs::AnalysisInput{S("project/src/A.java"), S("class A {}\n")}));
}

TEST_F(GitRepo, AnAbsolutePathWithItsRootIsReadAsItIs) {
  // The given repo_path already supplies the root, so neither the name nor the content needs a git
  // query.
  vcs::ScopedGit guard([](const auto&) -> std::string { throw std::runtime_error("no git expected"); });
  const auto file = (root() / "src/A.java").string();
  auto input = vcs::to_ruleset_compatible_name_and_content({.path = file, .repo_path = root().string()});
  EXPECT_EQ(input, (vcs::AnalysisInput{S("project/src/A.java"), S("class A {}\n")}));
}

TEST_F(GitRepo, AGitReferenceIsReadThroughGit) {
  write("src/A.java", "class A { int changed; }\n");  // the working copy differs from HEAD
  vcs::ScopedInsideWorkTree inside(true);
  vcs::ScopedRepoPath repo(root().string());
  auto input = vcs::to_ruleset_compatible_name_and_content({.path = S("HEAD:src/A.java")});
  // The committed text is expected; reading the changed working copy would return the class with
  // the extra member.
  EXPECT_EQ(input, (vcs::AnalysisInput{S("project/src/A.java"), S("class A {}\n")}));
}

TEST_F(GitRepo, AnUnknownRevisionFailsWithGitsFirstErrorLine) {
  const auto message = user_error_message([] { vcs::to_ruleset_compatible_name_and_content({.path = S("nope:src/A.java")}); });
  // Only the start of git's message and the revision name are compared, as the rest of the wording
  // belongs to git.
  EXPECT_EQ(message.rfind("git execution failed: fatal: ", 0), 0u) << message;
  EXPECT_NE(message.find("nope"), std::string::npos) << message;
}

TEST_F(GitRepo, ARevisionLikeAnOptionIsAUserFacingError) {
  const auto target = tmp_.path() / "x";
  // The part before the first colon becomes the revision, here an option naming a file to write.
  // Had git taken it as an option, that file would exist afterwards.
  const std::string path = "--output=" + target.string() + ":src/A.java";
  EXPECT_THROW(vcs::to_ruleset_compatible_name_and_content({.path = S(path.c_str())}), UserFacingError);
  EXPECT_FALSE(fs::exists(target));
}

TEST_F(GitRepo, AMissingFileIsAUserFacingReadErrorBeforeAnyGitQuery) {
  // If git were asked first, the guard's runtime_error would escape user_error_message, so this
  // also proves the order of the steps.
  vcs::ScopedGit guard([](const auto&) -> std::string { throw std::runtime_error("no git expected"); });
  const auto message = user_error_message([] { vcs::to_ruleset_compatible_name_and_content({.path = S("src/Missing.java")}); });
  EXPECT_EQ(message.rfind("Error reading file ", 0), 0u) << message;
  EXPECT_NE(message.find("No such file or directory"), std::string::npos) << message;
}

TEST_F(GitRepo, AGitReferenceWithoutGitIsAReadError) {
  // With no git on the PATH the program cannot be started. That is reported as a read error,
  // unlike a git that runs and fails, whose message starts with "git execution failed".
  vx_vcs_test::ScopedEnv path("PATH", std::string("/nonexistent"));
  const auto message = user_error_message([] { vcs::to_ruleset_compatible_name_and_content({.path = S("HEAD:src/A.java")}); });
  EXPECT_EQ(message.rfind("Error reading file ", 0), 0u) << message;
}

}  // namespace
