#include "veltarion/devtools/ide/workspace/meta_data.hpp"

#include <gtest/gtest.h>

#include "support/log_capture.hpp"
#include "tidemark/mining/git_command.hpp"
#include "tidemark/mining/git_repo_fixture.hpp"
#include "veltarion/devtools/errors.hpp"

namespace veltarion::devtools::ide::workspace::meta_data {
namespace {

namespace fs = std::filesystem;
namespace gc = tidemark::mining::git_command;

// A repository on branch feature, one commit ahead of the fork point on main; `develop` and
// `trunk` fork from main's first commit and each carry one commit of their own.
class AnalysisSettingsTest : public vx_git_test::GitRepos {
 protected:
  void SetUp() override {
    GitRepos::SetUp();
    repo_ = fs::canonical(init("repo", {"-b", "main"}));
    write(repo_, "A.java", "class A {}\n");
    commit_all(repo_, "root");
    root_ = rev("HEAD");
    write(repo_, "B.java", "class B {}\n");
    commit_all(repo_, "main");
    fork_ = rev("HEAD");
    for (const char* side : {"develop", "trunk"}) {
      git(repo_, {"checkout", "-q", "-b", side, root_});
      write(repo_, std::string(side) + ".java", "class S {}\n");
      commit_all(repo_, side);
    }
    git(repo_, {"checkout", "-q", "-b", "feature", "main"});
    write(repo_, "C.java", "class C {}\n");
    commit_all(repo_, "feature");
    head_ = rev("HEAD");
  }
  std::string rev(const std::string& what) { return git(repo_, {"rev-parse", what}).substr(0, 40); }
  void configure(const std::string& json) { write(repo_, ".veltarion/config.json", json); }
  void remote_ref(const std::string& name, const std::string& target) {
    git(repo_, {"update-ref", "refs/remotes/origin/" + name, rev(target)});
  }
  std::optional<std::string> merge_base() { return analysis_settings(repo_).merge_base; }

  fs::path repo_;
  std::string root_, fork_, head_;
};

TEST_F(AnalysisSettingsTest, AConfiguredBranchPrefersItsRemoteTrackingRef) {
  configure(R"({"baseline_branch": "develop"})");
  remote_ref("develop", "main");  // origin's develop is at main's tip: the fork point
  EXPECT_EQ(resolve_existing_ref(repo_, baseline_candidate_refs(repo_, configured_baseline_branch(repo_))),
            "refs/remotes/origin/develop");
  EXPECT_EQ(merge_base(), fork_);
  git(repo_, {"update-ref", "-d", "refs/remotes/origin/develop"});
  EXPECT_EQ(merge_base(), root_) << "the local develop";
}

TEST_F(AnalysisSettingsTest, AConfiguredBranchThatResolvesNowhereFallsBackToHeadWithAnError) {
  struct Case {
    std::string config;
    std::string shown;
  } cases[] = {{R"({"baseline_branch": "origin/develop"})", "origin/develop"},
               {R"({"baseline_branch": ["develop"]})", R"(["develop"])"}};
  for (const auto& c : cases) {
    configure(c.config);
    vx_test::LogCapture log(spdlog::level::info);
    EXPECT_EQ(merge_base(), head_);
    EXPECT_NE(log.text().find("error|Configured baseline branch " + c.shown +
                              " could not be resolved as any of [\"refs/remotes/origin/" + c.shown +
                              "\" \"refs/heads/" + c.shown + "\"] and analysis will fall back to HEAD."),
              std::string::npos)
        << log.text();
  }
}

TEST_F(AnalysisSettingsTest, AnUnusableConfigurationCountsAsNone) {
  for (const char* config : {R"({"baseline_branch": ""})", R"({"baseline_branch": 5})", R"({"baseline_branch": null})",
                             R"({"baseline_branch": true})", "{not json", "[]"}) {
    configure(config);
    EXPECT_EQ(configured_baseline_branch(repo_), std::nullopt) << config;
    vx_test::LogCapture log(spdlog::level::info);
    EXPECT_EQ(merge_base(), fork_) << "local main: " << config;
    EXPECT_EQ(log.text().find("error|"), std::string::npos) << log.text();
  }
}

TEST_F(AnalysisSettingsTest, WithoutConfigurationOriginsHeadComesFirstThenMainAndMaster) {
  EXPECT_EQ(unconfigured_baseline_candidate_refs(repo_),
            (std::vector<std::string>{"refs/remotes/origin/main", "refs/remotes/origin/master", "refs/heads/main",
                                      "refs/heads/master"}));
  remote_ref("trunk", "trunk");
  git(repo_, {"symbolic-ref", "refs/remotes/origin/HEAD", "refs/remotes/origin/trunk"});
  remote_ref("main", "main");
  EXPECT_EQ(unconfigured_baseline_candidate_refs(repo_),
            (std::vector<std::string>{"refs/remotes/origin/trunk", "refs/remotes/origin/main",
                                      "refs/remotes/origin/master", "refs/heads/main", "refs/heads/master"}));
  EXPECT_EQ(merge_base(), root_);
  git(repo_, {"symbolic-ref", "refs/remotes/origin/HEAD", "refs/remotes/origin/main"});
  EXPECT_EQ(unconfigured_baseline_candidate_refs(repo_).size(), 4u) << "origin/main only once";
}

TEST_F(AnalysisSettingsTest, LocalMasterOrNoCandidateAtAll) {
  git(repo_, {"branch", "-m", "main", "master"});
  EXPECT_EQ(resolve_existing_ref(repo_, unconfigured_baseline_candidate_refs(repo_)), "refs/heads/master");
  EXPECT_EQ(merge_base(), fork_);
  git(repo_, {"branch", "-m", "master", "other"});
  vx_test::LogCapture log(spdlog::level::info);
  EXPECT_EQ(merge_base(), head_);
  EXPECT_EQ(log.text(), "");
}

TEST_F(AnalysisSettingsTest, UnrelatedHistoryFallsBackToHeadLoggedOnlyWhenConfigured) {
  git(repo_, {"checkout", "-q", "--orphan", "island"});
  commit_all(repo_, "island");
  git(repo_, {"checkout", "-q", "feature"});
  git(repo_, {"branch", "-D", "main"});
  git(repo_, {"branch", "main", "island"});
  {
    vx_test::LogCapture log(spdlog::level::info);
    EXPECT_EQ(merge_base(), head_);
    EXPECT_EQ(log.text(), "");
  }
  configure(R"({"baseline_branch": "island"})");
  vx_test::LogCapture log(spdlog::level::info);
  EXPECT_EQ(merge_base(), head_);
  EXPECT_NE(log.text().find("error|Configured baseline branch island resolved as refs/heads/island but has no merge "
                            "base with HEAD; analysis will fall back to HEAD."),
            std::string::npos)
      << log.text();
}

TEST_F(AnalysisSettingsTest, ARepositoryWithoutCommitsHasNoMergeBase) {
  fs::path empty = fs::canonical(init("empty"));
  auto settings = analysis_settings(empty);
  EXPECT_EQ(settings.merge_base, std::nullopt);
  EXPECT_EQ(settings.root, empty);
  EXPECT_TRUE(settings.context);
}

TEST_F(AnalysisSettingsTest, AGivenBaselineRevisionIsTheMergeBaseUnchangedWithoutGit) {
  std::vector<std::vector<std::string>> calls;
  gc::ExecutorScope record([&](const gc::Command& c) {
    calls.push_back(c.args);
    return gc::execute_git_command_default(c);
  });
  for (std::string given : {std::string("develop"), head_.substr(0, 7), std::string("no-such-thing")}) {
    auto settings = analysis_settings(repo_, given);
    EXPECT_EQ(settings.merge_base, given);
    EXPECT_EQ(settings.baseline_revision, given);
  }
  EXPECT_TRUE(calls.empty());
  auto state = repository_configuration(repo_, std::string("develop"));
  EXPECT_EQ(model::generation(state), 0);
  EXPECT_EQ(model::watch_session(state), nullptr);
  EXPECT_EQ(state.analysis_settings.merge_base, "develop");
}

TEST_F(AnalysisSettingsTest, ABaselineRevisionThatReadsAsAnOptionOrBreaksLinesIsRefused) {
  for (std::string bad : {std::string("--output=/tmp/x"), std::string("-p"), std::string("main\nHEAD"),
                          std::string("main\rx"), std::string("main\0x", 6)}) {
    EXPECT_THROW(analysis_settings(repo_, bad), UserFacingError) << bad;
    EXPECT_THROW(checked_baseline_revision(bad), UserFacingError) << bad;
  }
  EXPECT_EQ(checked_baseline_revision("feature~1"), "feature~1");
}

TEST_F(AnalysisSettingsTest, RulesFileProblemsAreWarnedAndKeptInAContextOfItsOwn) {
  write(repo_, ".veltarion/brivance-rules.json", "{ not json");
  vx_test::LogCapture log(spdlog::level::info);
  auto first = analysis_settings(repo_);
  EXPECT_NE(log.text().find("warning|Brivance rules issue: "), std::string::npos) << log.text();
  ASSERT_TRUE(first.context);
  EXPECT_TRUE(first.context->bv_rules_error);
  EXPECT_EQ(first.merge_base, fork_);
  auto second = analysis_settings(repo_);
  EXPECT_NE(first.context, second.context);
  EXPECT_NE(first, second) << "settings built apart never compare equal";
}

}  // namespace
}  // namespace veltarion::devtools::ide::workspace::meta_data
