#include "veltarion/devtools/vcs/review_context.hpp"

#include <gtest/gtest.h>

#include <system_error>

#include "support/log_capture.hpp"
#include "support/temp_dir.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/vcs/git.hpp"
#include "veltarion/devtools/vcs/git_repo_fixture.hpp"
#include "veltarion/util/cancellation.hpp"

namespace {

namespace vcs = veltarion::devtools::vcs;
namespace fs = std::filesystem;
using vx_vcs_test::GitRepo;

// Fails the test when anything asks git.
vcs::GitFn no_git() {
  return [](const std::vector<std::string>& words) -> std::string {
    ADD_FAILURE() << "git ran: " << words.front();
    return {};
  };
}

// Answers every git question with `answer` and counts the calls.
vcs::GitFn counting(int& calls, std::string answer) {
  return [&calls, answer](const std::vector<std::string>&) {
    ++calls;
    return answer;
  };
}

TEST(ReviewContext, TwoProblemsReachTheReporterInOrderAndTheSecondIsKept) {
  vcs::ScopedGit guard(no_git());
  const vcs::RulesProblem first{"first", "fix 1"}, second{"second", "fix 2"};
  std::vector<std::string> repo_paths_seen;
  auto reader = [&](const vcs::RulesReportFn& report, const std::vector<std::string>& repo_paths) {
    repo_paths_seen = repo_paths;
    report(first);
    report(second);
    return vcs::CustomRuleSets{{"project", {}}};
  };
  std::vector<vcs::RulesProblem> reported;
  auto context = vcs::build_context([&](const auto& p) { reported.push_back(p); }, "/work/project", reader);
  EXPECT_EQ(reported, (std::vector<vcs::RulesProblem>{first, second}));
  EXPECT_EQ(repo_paths_seen, std::vector<std::string>{"/work/project"});
  EXPECT_EQ(context.bv_rules_error, second);
  ASSERT_TRUE(context.brivance_custom_rules);
  EXPECT_EQ(context.brivance_custom_rules->count("project"), 1u);
}

TEST(ReviewContext, ANullReporterStillKeepsTheLastProblem) {
  vx_test::TempDir dir;
  dir.write("shop/.veltarion/brivance-rules.json", "{ not json");
  auto context = vcs::build_context(nullptr, (dir.path() / "shop").string());
  ASSERT_TRUE(context.bv_rules_error);
  EXPECT_EQ(context.bv_rules_error->description,
            "Failed to parse the brivance rule set at " + (dir.path() / "shop/.veltarion/brivance-rules.json").string());
  EXPECT_EQ(context.bv_rules_error->remedy, "Verify that the brivance-rules.json file is valid JSON.");
  EXPECT_TRUE(context.brivance_custom_rules && context.brivance_custom_rules->empty());
}

TEST(ReviewContext, AGivenRootIsReadAsItIsWithoutGit) {
  vcs::ScopedGit guard(no_git());
  vx_test::TempDir dir;  // not a repository at all
  dir.write("shop/.veltarion/brivance-rules.json",
            R"({"rule_sets": [{"matching_content_path": "src/**", "rules": [{"name": "Complex Method", "weight": 0.5}]}]})");
  dir.write("bare/README", "no rules here\n");
  auto with_rules = vcs::build_context(nullptr, (dir.path() / "shop").string());
  ASSERT_TRUE(with_rules.brivance_custom_rules);
  ASSERT_EQ(with_rules.brivance_custom_rules->count("shop"), 1u);
  EXPECT_EQ(with_rules.brivance_custom_rules->at("shop").at(0).matching_content_path, "src/**");
  EXPECT_FALSE(with_rules.bv_rules_error);

  auto without = vcs::build_context(nullptr, (dir.path() / "bare").string());
  EXPECT_TRUE(without.brivance_custom_rules && without.brivance_custom_rules->empty());
  EXPECT_FALSE(without.bv_rules_error);
  EXPECT_EQ(vcs::to_json(without).dump(), R"({"brivance-custom-rules":{},"bv-rules-error":null})");
}

TEST(ReviewContext, NoRootOutsideAWorkTreeGivesTheEmptyContextWithoutGit) {
  vcs::ScopedGit guard(no_git());
  vcs::ScopedInsideWorkTree outside(false);
  auto context = vcs::build_context(nullptr, std::nullopt);
  EXPECT_TRUE(context.empty());
  EXPECT_EQ(vcs::to_json(context).dump(), "{}");
}

TEST(ReviewContext, NoRootInsideAWorkTreeReadsTheRulesOfTheRoot) {
  vx_test::TempDir dir;
  dir.write("project/.veltarion/brivance-rules.json", "[broken");
  vcs::ScopedInsideWorkTree inside(true);
  vcs::ScopedRepoPath root((dir.path() / "project").string());
  std::vector<vcs::RulesProblem> reported;
  auto context = vcs::build_context([&](const auto& p) { reported.push_back(p); });
  EXPECT_EQ(reported.size(), 1u);
  EXPECT_TRUE(context.bv_rules_error);
}

TEST(WorkTreeAnswers, InsideIsAskedOnceAndRemembered) {
  int calls = 0;
  vcs::ScopedGit fake(counting(calls, "true\n"));
  vcs::WorkTreeAnswers answers;
  vx_test::LogCapture log(spdlog::level::debug);
  EXPECT_TRUE(answers.inside_git_working_tree());
  EXPECT_TRUE(answers.inside_git_working_tree());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(log.text(), "debug|inside-git-working-tree?: 'true\n'\n");
}

// One git process answers both questions a review inside a work tree asks.
TEST(WorkTreeAnswers, TheRootComesWithTheInsideAnswerFromOneGitCall) {
  std::vector<std::vector<std::string>> asked;
  vcs::ScopedGit fake([&](const std::vector<std::string>& words) -> std::string {
    asked.push_back(words);
    return "true\n/work/project\n";
  });
  vcs::WorkTreeAnswers answers;
  EXPECT_TRUE(answers.inside_git_working_tree());
  EXPECT_EQ(answers.repo_path(), "/work/project");
  EXPECT_EQ(asked, (std::vector<std::vector<std::string>>{{"rev-parse", "--is-inside-work-tree", "--show-toplevel"}}));
}

// A "false" (inside a .git folder) leaves the root unknown: asking for it still goes to git.
TEST(WorkTreeAnswers, OutsideAWorkTreeTheRootIsNotTakenFromTheAnswer) {
  int calls = 0;
  vcs::ScopedGit fake([&](const std::vector<std::string>& words) -> std::string {
    ++calls;
    return words.size() == 3 ? "false\n/somewhere\n" : "/asked/again\n";
  });
  vcs::WorkTreeAnswers answers;
  EXPECT_FALSE(answers.inside_git_working_tree());
  EXPECT_EQ(answers.repo_path(), "/asked/again");
  EXPECT_EQ(calls, 2);
}

TEST(WorkTreeAnswers, OutsideARepositoryTheAnswerIsFalseOnceAndOnlyLoggedAtDebug) {
  int calls = 0;
  vcs::ScopedGit fake([&](const auto&) -> std::string {
    ++calls;
    veltarion::devtools::throw_at_user("git execution failed: fatal: not a git repository");
  });
  vcs::WorkTreeAnswers answers;
  vx_test::LogCapture log(spdlog::level::debug);
  EXPECT_FALSE(answers.inside_git_working_tree());
  EXPECT_FALSE(answers.inside_git_working_tree());
  EXPECT_EQ(calls, 1);
  const auto lines = log.lines();
  ASSERT_EQ(lines.size(), 1u) << log.text();
  EXPECT_EQ(lines[0], "debug|Not inside a git working tree: git execution failed: fatal: not a git repository");
}

TEST(WorkTreeAnswers, AGitThatCannotStartAnswersFalseWithTwoWarnings) {
  vcs::ScopedGit fake([](const auto&) -> std::string {
    throw std::system_error(std::make_error_code(std::errc::no_such_file_or_directory), "cannot start git");
  });
  vcs::WorkTreeAnswers answers;
  vx_test::LogCapture log(spdlog::level::warn);
  EXPECT_FALSE(answers.inside_git_working_tree());
  const auto lines = log.lines();
  ASSERT_EQ(lines.size(), 2u) << log.text();
  EXPECT_EQ(lines[0].rfind("warning|", 0), 0u);
  EXPECT_EQ(lines[1].rfind("warning|cannot start git", 0), 0u) << lines[1];
}

TEST(WorkTreeAnswers, CredentialsInGitsErrorAreMaskedInTheLog) {
  vcs::ScopedGit fake([](const auto&) -> std::string {
    veltarion::devtools::throw_at_user("git execution failed: fatal: unable to access 'https://ann:s3cret@example.com/r.git/'");
  });
  vcs::WorkTreeAnswers answers;
  vx_test::LogCapture log(spdlog::level::debug);
  EXPECT_FALSE(answers.inside_git_working_tree());
  EXPECT_EQ(log.text().find("s3cret"), std::string::npos) << log.text();
  EXPECT_NE(log.text().find("example.com"), std::string::npos) << log.text();
}

TEST(WorkTreeAnswers, AnInterruptionIsPassedOnAndNotRemembered) {
  bool interrupt = true;
  vcs::ScopedGit fake([&](const auto&) -> std::string {
    if (interrupt) throw veltarion::util::Interrupted();
    return "true\n";
  });
  vcs::WorkTreeAnswers answers;
  EXPECT_THROW(answers.inside_git_working_tree(), veltarion::util::Interrupted);
  interrupt = false;
  EXPECT_TRUE(answers.inside_git_working_tree());
}

TEST(WorkTreeAnswers, RepoPathIsTrimmedAndAskedOnceButAFailureIsNotRemembered) {
  int calls = 0;
  bool fail = true;
  vcs::ScopedGit fake([&](const auto& words) -> std::string {
    ++calls;
    EXPECT_EQ(words, (std::vector<std::string>{"rev-parse", "--show-toplevel"}));
    if (fail) veltarion::devtools::throw_at_user("git execution failed: fatal: not a git repository");
    return "  /work/project\n";
  });
  vcs::WorkTreeAnswers answers;
  EXPECT_THROW(answers.repo_path(), veltarion::devtools::UserFacingError);
  fail = false;
  EXPECT_EQ(answers.repo_path(), "/work/project");
  EXPECT_EQ(answers.repo_path(), "/work/project");
  EXPECT_EQ(calls, 2);
}

TEST_F(GitRepo, RealGitFindsTheWorkTreeAndItsRootFromASubFolder) {
  fs::current_path(root() / "src");
  vcs::WorkTreeAnswers answers;
  EXPECT_TRUE(answers.inside_git_working_tree());
  EXPECT_EQ(answers.repo_path(), root().string());
}

TEST_F(GitRepo, RealGitOutsideAWorkTreeAnswersFalseWithoutAWarning) {
  fs::current_path(tmp_.path());
  vcs::WorkTreeAnswers answers;
  vx_test::LogCapture log(spdlog::level::debug);
  EXPECT_FALSE(answers.inside_git_working_tree());
  ASSERT_EQ(log.lines().size(), 1u) << log.text();
  EXPECT_EQ(log.lines()[0].rfind("debug|Not inside a git working tree: git execution failed: fatal: not a git repository", 0),
            0u)
      << log.lines()[0];
}

TEST(WorkingDir, TheSettingWinsOverTheProcessDirectory) {
  EXPECT_EQ(vcs::working_dir(), fs::current_path().string());
  vcs::ScopedWorkingDir fixed("/elsewhere");
  EXPECT_EQ(vcs::working_dir(), "/elsewhere");
}

}  // namespace
