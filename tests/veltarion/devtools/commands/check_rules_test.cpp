/*
 * Looks up brivance rules for a path in a temporary repository and checks the JSON report, the
 * plain text form and the rules template. The fixture makes the repository the current one for the
 * length of a test, so a lookup without a root still finds it. Tests write, overwrite or omit the
 * rules file and call the lookup again, which shows that its answer follows the file's present
 * content.
 */
#include "veltarion/devtools/commands/check_rules.hpp"

#include <gtest/gtest.h>

#include "veltarion/devtools/vcs/git.hpp"
#include "veltarion/devtools/vcs/git_repo_fixture.hpp"

namespace {

namespace check_rules = veltarion::devtools::commands::check_rules;
using Json = nlohmann::ordered_json;

// The working directory's repository is remembered per process; each test names its own.
class CheckRules : public vx_vcs_test::GitRepo {
 protected:
  // The base class sets up first because root() supplies the path that is pinned here.
  void SetUp() override {
    GitRepo::SetUp();
    repo_path_.emplace(root().string());
  }
  // Reverse order of SetUp: the pinned path is dropped before the base class takes its repository
  // down.
  void TearDown() override {
    repo_path_.reset();
    GitRepo::TearDown();
  }
  std::optional<veltarion::devtools::vcs::ScopedRepoPath> repo_path_;
  std::string rules_path() const { return (root() / ".veltarion" / "brivance-rules.json").string(); }
};

TEST_F(CheckRules, NoRulesFileIsNoMatchWithoutProblems) {
  const Json match = check_rules::brivance_rule_match_as_data("src/A.java");
  EXPECT_EQ(match, (Json{{"result", "No matching rule found for src/A.java"}, {"failed", true}}));
}

TEST_F(CheckRules, TheFirstMatchingRuleSetWithItsProblemsAndAfreshEveryCall) {
  write(".veltarion/brivance-rules.json",
        R"({"rule_sets":[{"matching_content_path":"src/**","content_filter":"test_code",)"
        R"("rules":[{"name":"Complex Method","weight":0.1}]},)"
        R"({"matching_content_path":"src/**","rules":[{"name":"Complex Method","weight":0.5},)"
        R"({"name":"Nope","weight":0.5}]},)"
        R"({"matching_content_path":"**/*","rules":[{"name":"Complex Method","weight":0.2}]}]})");
  const Json match = check_rules::brivance_rule_match_as_data(root().string(), "src/A.java");
  EXPECT_EQ(match.at("result"), "Matching brivance rule path: src/** \nRule found in file: " + rules_path());
  EXPECT_FALSE(match.contains("failed"));
  ASSERT_EQ(match.at("parsing-errors").size(), 1u);
  EXPECT_EQ(match.at("parsing-errors")[0].at("description"),
            "Unknown brivance rule specified for src/**. Rules: Nope");

  // Unreadable rules are reported as data and do not throw: the answer is the ordinary "no match"
  // plus one parsing error that carries a remedy.
  write(".veltarion/brivance-rules.json", "{ not json");
  const Json broken = check_rules::brivance_rule_match_as_data("src/A.java");
  EXPECT_EQ(broken.at("result"), "No matching rule found for src/A.java");
  EXPECT_EQ(broken.at("failed"), true);
  ASSERT_EQ(broken.at("parsing-errors").size(), 1u);
  EXPECT_EQ(broken.at("parsing-errors")[0].at("remedy"), "Verify that the brivance-rules.json file is valid JSON.");

  write(".veltarion/brivance-rules.json",
        R"({"rule_sets":[{"matching_content_path":"test/**","rules":[{"name":"Complex Method","weight":0.5}]}]})");
  // Comparing the whole object shows that parsing-errors is absent, so nothing of the broken file
  // read just before is left over.
  EXPECT_EQ(check_rules::brivance_rule_match_as_data("src/A.java"),
            (Json{{"result", "No matching rule found for src/A.java"}, {"failed", true}}));
  EXPECT_EQ(check_rules::brivance_rule_match("src/A.java"), "No matching rule found for src/A.java");
}

TEST_F(CheckRules, TheTemplateIsTheSameEveryTime) {
  EXPECT_EQ(check_rules::brivance_rules_template(), check_rules::brivance_rules_template());
  EXPECT_EQ(Json::parse(check_rules::brivance_rules_template()).at("rule_sets")[0].at("matching_content_path"), "**/*");
}

}  // namespace
