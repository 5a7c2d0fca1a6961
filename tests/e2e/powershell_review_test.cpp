// PowerShell files through the built binary: the review of a deployment script with known
// smells and of a clean one, and the delta between two reviews.

#include <gtest/gtest.h>

#include "fixture_review.hpp"

namespace {

using Json = vx_test::FixtureReview::Json;

TEST(PowerShellReview, SmellsOfTheDeploymentFixture) {
  const vx_test::FixtureReview vx("powershell");
  const Json r = vx.review("scripts/deploy.ps1", vx.fixture("deploy.ps1"));
  EXPECT_LT(r.at("score").get<double>(), 10.0) << r.dump();
  EXPECT_EQ(vx_test::FixtureReview::function_smells(r), (std::set<std::string>{"Invoke-Deployment@16: Complex Conditional: 2 complex conditional expressions",
                                   "Invoke-Deployment@16: Complex Method: cc = 14",
                                   "Invoke-Deployment@16: Deep, Nested Complexity: Nesting depth = 6 conditionals",
                                   "Invoke-Deployment@16: Excess Number of Function Arguments: Arguments = 6"})) << r.dump();
}

// The same text is reviewed under both a .ps1 and a .psm1 path, so both extensions must be
// accepted.
TEST(PowerShellReview, CleanFileScoresTen) {
  const vx_test::FixtureReview vx("powershell");
  for (const char* name : {"scripts/clean.ps1", "Module/Clean.psm1"}) {
    EXPECT_EQ(vx.review(name, vx.fixture("clean.ps1")).at("score"), 10.0) << name;
  }
}

// The smelly text is the old side and the clean one the new, hence a positive score change and a
// first change detail of "fixed".
TEST(PowerShellReview, DeltaOfTheSmellyAndTheCleanReview) {
  const vx_test::FixtureReview vx("powershell");
  const Json delta = vx.delta("scripts/deploy.ps1", "deploy.ps1", "clean.ps1");
  EXPECT_EQ(delta.at("new-score"), 10.0) << delta.dump();
  EXPECT_GT(delta.at("score-change").get<double>(), 0.0);
  const Json& finding = delta.at("function-level-findings").at(0);
  EXPECT_EQ(finding.at("function").at("name"), "Invoke-Deployment");
  EXPECT_EQ(finding.at("change-details")[0].at("change-type"), "fixed");
}

}  // namespace
