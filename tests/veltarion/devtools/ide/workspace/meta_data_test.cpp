/*
 * Checks how the baseline commit of a repository is chosen, against git repositories built anew
 * for each test. SetUp lays out a small history and saves the commit ids that results are compared
 * with. The tests then write .veltarion/config.json or move refs and read the outcome through
 * analysis_settings. With no revision given, candidate refs are tried in order and the merge base
 * of the first existing one with HEAD is taken; a given revision is resolved directly. Log output
 * is captured where a fallback has to be reported or has to stay silent.
 */
#include "veltarion/devtools/ide/workspace/meta_data.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/log_capture.hpp"
#include "tidemark/mining/git_repo_fixture.hpp"
#include "veltarion/devtools/errors.hpp"

namespace veltarion::devtools::ide::workspace::meta_data {
namespace {

namespace fs = std::filesystem;

// A repository on branch feature, one commit ahead of the fork point on main; `develop` and
// `trunk` fork from main's first commit and each carry one commit of their own.
class AnalysisSettingsTest : public vx_git_test::GitRepos {
 protected:
  void SetUp() override {
    GitRepos::SetUp();
    repo_ = fs::canonical(init("repo", {"-b", "main"}));
    write(repo_, "A.java", "class A {}\n");
    commit_all(repo_, "root");
    // Ids are read right after their commit, while HEAD still points at it; the checkouts below
    // move HEAD.
    root_ = rev("HEAD");
    write(repo_, "B.java", "class B {}\n");
    commit_all(repo_, "main");
    fork_ = rev("HEAD");
    // Both side branches start at root_, so their merge base with feature is root_ while main's is
    // fork_. That difference is how the tests tell which branch was picked.
    for (const char* side : {"develop", "trunk"}) {
      git(repo_, {"checkout", "-q", "-b", side, root_});
      write(repo_, std::string(side) + ".java", "class S {}\n");
      commit_all(repo_, side);
    }
    // The start point is named because HEAD is on trunk after the loop.
    git(repo_, {"checkout", "-q", "-b", "feature", "main"});
    write(repo_, "C.java", "class C {}\n");
    commit_all(repo_, "feature");
    head_ = rev("HEAD");
  }
  // git ends its output with a line break; the first 40 characters are the full hexadecimal id.
  std::string rev(const std::string& what) { return git(repo_, {"rev-parse", what}).substr(0, 40); }
  void configure(const std::string& json) { write(repo_, ".veltarion/config.json", json); }
  // Writes the tracking ref directly, so no remote has to exist and nothing is fetched. It can
  // point at a different commit than the local branch of the same name.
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
  // With the tracking ref gone the next candidate is refs/heads/develop, which forks from main's
  // first commit, so the answer moves from fork_ to root_.
  git(repo_, {"update-ref", "-d", "refs/remotes/origin/develop"});
  EXPECT_EQ(merge_base(), root_) << "the local develop";
}

// The branch is logged quoted, as JSON quotes it: a line break in it cannot forge a log line. One
// git cannot even be given (over the 128 KB an argument may hold) resolves nowhere as well.
TEST_F(AnalysisSettingsTest, AConfiguredBranchThatResolvesNowhereFallsBackToHeadWithAnError) {
  // 143,360 bytes, above the 131,072 that one argument may hold.
  const std::string huge(140 * 1024, 'b');
  // The configured name is put behind each prefix as it stands: "origin/develop" is looked up as
  // refs/remotes/origin/origin/develop and refs/heads/origin/develop, and neither exists. An array
  // counts as configured too and is shown as its JSON text.
  struct Case {
    std::string config;
    std::string shown;  // quoted, without its quotes
  } cases[] = {{R"({"baseline_branch": "origin/develop"})", "origin/develop"},
               {R"({"baseline_branch": ["develop"]})", R"([\"develop\"])"},
               {R"({"baseline_branch": "develop\nerror|forged line"})", R"(develop\nerror|forged line)"},
               {R"({"baseline_branch": ")" + huge + R"("})", huge}};
  for (const auto& c : cases) {
    configure(c.config);
    // A new capture for each case, so the single line counted below belongs to this configuration
    // alone.
    vx_test::LogCapture log(spdlog::level::info);
    EXPECT_EQ(merge_base(), head_) << c.shown.substr(0, 40);
    const std::string text = log.text();
    EXPECT_NE(text.find("error|Configured baseline branch \"" + c.shown + "\" could not be resolved as any of [\"" +
                        "refs/remotes/origin/" + c.shown + "\" \"refs/heads/" + c.shown +
                        "\"] and analysis will fall back to HEAD."),
              std::string::npos)
        << text.substr(0, 400);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << "one log line";
  }
}

TEST_F(AnalysisSettingsTest, AnUnusableConfigurationCountsAsNone) {
  // Unlike the array in the test above, a number, null or true as the value, a file that does not
  // parse and a top level that is no object all leave the branch unconfigured. The search then
  // reaches refs/heads/main without logging an error.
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
  // No origin refs exist yet and all four names are still listed: the list holds candidates, and
  // resolve_existing_ref is what checks them.
  EXPECT_EQ(unconfigured_baseline_candidate_refs(repo_),
            (std::vector<std::string>{"refs/remotes/origin/main", "refs/remotes/origin/master", "refs/heads/main",
                                      "refs/heads/master"}));
  remote_ref("trunk", "trunk");
  // The target of origin/HEAD goes to the front of the list. Trunk forks at root_ and origin/main
  // would give fork_, so the merge base below shows that the front entry wins although both
  // resolve.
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
  // Renaming keeps the commit, so the merge base stays fork_ although only the last of the four
  // candidates still exists.
  git(repo_, {"branch", "-m", "main", "master"});
  EXPECT_EQ(resolve_existing_ref(repo_, unconfigured_baseline_candidate_refs(repo_)), "refs/heads/master");
  EXPECT_EQ(merge_base(), fork_);
  // No candidate is left now. HEAD is used without a log line, since nobody configured a branch
  // that could be reported as missing.
  git(repo_, {"branch", "-m", "master", "other"});
  vx_test::LogCapture log(spdlog::level::info);
  EXPECT_EQ(merge_base(), head_);
  EXPECT_EQ(log.text(), "");
}

TEST_F(AnalysisSettingsTest, UnrelatedHistoryFallsBackToHeadLoggedOnlyWhenConfigured) {
  // An orphan branch keeps the files but starts without a parent, so its commit shares no history
  // with feature.
  git(repo_, {"checkout", "-q", "--orphan", "island"});
  commit_all(repo_, "island");
  git(repo_, {"checkout", "-q", "feature"});
  git(repo_, {"branch", "-D", "main"});
  // Main still resolves but has no common commit with HEAD, which is a different failure from a
  // ref that does not exist.
  git(repo_, {"branch", "main", "island"});
  {
    vx_test::LogCapture log(spdlog::level::info);
    EXPECT_EQ(merge_base(), head_);
    EXPECT_EQ(log.text(), "");
  }
  configure(R"({"baseline_branch": "island"})");
  vx_test::LogCapture log(spdlog::level::info);
  EXPECT_EQ(merge_base(), head_);
  EXPECT_NE(log.text().find("error|Configured baseline branch \"island\" resolved as \"refs/heads/island\" but has no "
                            "merge base with HEAD; analysis will fall back to HEAD."),
            std::string::npos)
      << log.text();
}

TEST_F(AnalysisSettingsTest, ARepositoryWithoutCommitsHasNoMergeBase) {
  // HEAD names a branch without a commit here, so even the fallback to HEAD finds nothing and
  // merge_base stays empty. Root and context are filled in all the same.
  fs::path empty = fs::canonical(init("empty"));
  auto settings = analysis_settings(empty);
  EXPECT_EQ(settings.merge_base, std::nullopt);
  EXPECT_EQ(settings.root, empty);
  EXPECT_TRUE(settings.context);
}

// What is read at the merge base is kept by its name there: a branch, HEAD or an abbreviated id
// is the commit it names when the settings are built, and a branch that moves gives another.
TEST_F(AnalysisSettingsTest, AGivenBaselineRevisionIsTheCommitItNamesNow) {
  // Saved before the branch moves further down, to compare the old tip with the new one.
  const std::string develop = rev("develop");
  struct Case {
    std::string given;
    std::string merge_base;
  } cases[] = {{"develop", develop},
               {"refs/heads/develop", develop},
               {"HEAD", head_},
               {head_.substr(0, 7), head_},
               {head_, head_},
               {"develop~1", root_},
               {"no-such-thing", "no-such-thing"}};
  for (const auto& c : cases) {
    // A given revision is itself the commit to compare with, not a branch to find a fork point
    // for: "develop" yields develop's tip, not root_. A name that does not resolve is passed on
    // unchanged instead of being refused.
    auto settings = analysis_settings(repo_, c.given);
    EXPECT_EQ(settings.merge_base, c.merge_base) << c.given;
    EXPECT_EQ(settings.baseline_revision, c.given);
  }
  git(repo_, {"checkout", "-q", "develop"});
  write(repo_, "D.java", "class D {}\n");
  commit_all(repo_, "develop moves");
  EXPECT_EQ(analysis_settings(repo_, std::string("develop")).merge_base, rev("develop"));
  EXPECT_NE(rev("develop"), develop);
  // The state built for a repository resolves the revision the same way and starts at generation 0
  // without a watch session.
  auto state = repository_configuration(repo_, std::string("develop"));
  EXPECT_EQ(model::generation(state), 0);
  EXPECT_EQ(model::watch_session(state), nullptr);
  EXPECT_EQ(state.analysis_settings.merge_base, rev("develop"));
}

TEST_F(AnalysisSettingsTest, ABaselineRevisionThatReadsAsAnOptionOrBreaksLinesIsRefused) {
  // The last value needs its explicit length of 6: without it the string would end at the NUL and
  // become plain "main", which is not refused. A leading dash matters because git would read the
  // value as an option.
  for (std::string bad : {std::string("--output=/tmp/x"), std::string("-p"), std::string("main\nHEAD"),
                          std::string("main\rx"), std::string("main\0x", 6)}) {
    EXPECT_THROW(analysis_settings(repo_, bad), UserFacingError) << bad;
    EXPECT_THROW(checked_baseline_revision(bad), UserFacingError) << bad;
  }
  EXPECT_EQ(checked_baseline_revision("feature~1"), "feature~1");
}

TEST_F(AnalysisSettingsTest, RulesFileProblemsAreWarnedAndKeptInAContextOfItsOwn) {
  // Broken rules do not stop the settings from being built: the problem is logged and stored in
  // the context, and the merge base is found as usual.
  write(repo_, ".veltarion/brivance-rules.json", "{ not json");
  vx_test::LogCapture log(spdlog::level::info);
  auto first = analysis_settings(repo_);
  EXPECT_NE(log.text().find("warning|Brivance rules issue: "), std::string::npos) << log.text();
  ASSERT_TRUE(first.context);
  EXPECT_TRUE(first.context->bv_rules_error);
  EXPECT_EQ(first.merge_base, fork_);
  auto second = analysis_settings(repo_);
  // This compares the pointers, not the contents: both contexts come from the same rules file and
  // are still distinct objects.
  EXPECT_NE(first.context, second.context);
  EXPECT_NE(first, second) << "settings built apart never compare equal";
}

}  // namespace
}  // namespace veltarion::devtools::ide::workspace::meta_data
