#include "veltarion/devtools/vcs/git.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "veltarion/devtools/vcs/git_repo_fixture.hpp"
#include "veltarion/devtools/errors.hpp"

namespace {

namespace vcs = veltarion::devtools::vcs;
using veltarion::devtools::UserFacingError;
using vx_vcs_test::GitRepo;

std::string user_error_message(const std::function<void()>& f) {
  try {
    f();
  } catch (const UserFacingError& e) {
    EXPECT_FALSE(e.exit_code().has_value()) << "user-facing errors of git end with the default exit code";
    return e.what();
  }
  ADD_FAILURE() << "no user-facing error";
  return {};
}

TEST(GitCommand, LeadsWithTheFixedOptionsAndKeepsTheCallersWords) {
  EXPECT_EQ(vcs::git_command({"show", "HEAD:a b.c"}),
            (std::vector<std::string>{"git", "--no-optional-locks", "-c", "diff.ignoreSubmodules=all", "show",
                                      "HEAD:a b.c"}));
}

TEST_F(GitRepo, OutputComesBackExactlyWithItsLineBreak) {
  EXPECT_EQ(vcs::git({"rev-parse", "--is-inside-work-tree"}), "true\n");
}

TEST_F(GitRepo, AWordWithBlanksAndAColonReachesGitAsOneArgument) {
  write("my dir/a b.txt", "spaced\n");
  commit_all("second");
  EXPECT_EQ(vcs::git({"show", "HEAD:my dir/a b.txt"}), "spaced\n");
}

TEST_F(GitRepo, SuccessWithWarningsOnStandardErrorReturnsTheOutput) {
  // `checkout` of a detached head warns on standard error and exits 0.
  EXPECT_NO_THROW(vcs::git({"checkout", "-q", "--detach", "HEAD"}));
  EXPECT_EQ(vcs::git({"rev-parse", "--abbrev-ref", "HEAD"}), "HEAD\n");
}

TEST_F(GitRepo, FailureNamesOnlyGitsFirstErrorLine) {
  const auto message = user_error_message([] { vcs::git({"show", "nope:src/A.java"}); });
  EXPECT_EQ(message.rfind("git execution failed: fatal: ", 0), 0u) << message;
  EXPECT_EQ(message.find('\n'), std::string::npos) << message;
}

TEST_F(GitRepo, FailureWithoutErrorTextEndsAfterTheBlank) {
  write("src/A.java", "class A { int x; }\n");
  EXPECT_EQ(user_error_message([] { vcs::git({"diff", "--quiet"}); }), "git execution failed: ");
}

TEST(GitOverride, ReplacesGitForTheScopeAndIsRestored) {
  std::vector<std::vector<std::string>> calls;
  {
    vcs::ScopedGit outer([&](const auto& words) {
      calls.push_back(words);
      return std::string("outer");
    });
    {
      vcs::ScopedGit inner([](const auto&) { return std::string("inner"); });
      EXPECT_EQ(vcs::git({"status"}), "inner");
    }
    EXPECT_EQ(vcs::git({"rev-parse", "--show-toplevel"}), "outer");
  }
  EXPECT_EQ(calls, (std::vector<std::vector<std::string>>{{"rev-parse", "--show-toplevel"}}));
  EXPECT_EQ(vcs::git_override(), nullptr);
}

TEST(GitAvailable, TrueWithGitAndIgnoresTheOverride) {
  vcs::ScopedGit fake([](const auto&) -> std::string { throw std::runtime_error("must not be called"); });
  EXPECT_TRUE(vcs::available());
}

TEST(GitAvailable, FalseAndOneLineWhenGitCannotStart) {
  vx_vcs_test::ScopedEnv path("PATH", std::string("/nonexistent"));
  testing::internal::CaptureStdout();
  const bool answer = vcs::available();
  const auto out = testing::internal::GetCapturedStdout();
  EXPECT_FALSE(answer);
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.find('\n'), out.size() - 1) << out;
}

TEST(GitShowWords, PutTheReferenceAfterTheEndOfOptions) {
  EXPECT_EQ(vcs::show_words("main", "src/a.c"),
            (std::vector<std::string>{"show", "--end-of-options", "main:src/a.c"}));
  EXPECT_EQ(vcs::show_words("", "a.c"), (std::vector<std::string>{"show", "--end-of-options", ":a.c"}));
}

TEST_F(GitRepo, ARevisionThatLooksLikeAnOptionIsRefusedAndWritesNothing) {
  const auto target = tmp_.path() / "written";
  const std::string rev = "--output=" + target.string();
  const auto message = user_error_message([&] { vcs::git(vcs::show_words(rev, "src/A.java")); });
  EXPECT_NE(message.find("cannot start with \"-\""), std::string::npos) << message;
  EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(GitRepo, ShowWordsReadTheFileAtTheRevision) {
  EXPECT_EQ(vcs::git(vcs::show_words("HEAD", "src/A.java")), "class A {}\n");
}

}  // namespace
