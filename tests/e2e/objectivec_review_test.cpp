// Objective-C files through the built binary: the review of a file with known smells and of a
// clean one, in both extensions, the delta between two reviews and the server's review, with
// nothing but the language's own rows.
// What every language's fixtures are checked for is in language_review_test.cpp.

#include <gtest/gtest.h>

#include "editor_client.hpp"
#include "fixture_review.hpp"

namespace {

using Json = vx_test::FixtureReview::Json;

constexpr const char* kRestock = "Inventory.restock:quantity:price:region:express:season";

TEST(ObjectiveCReview, SmellsOfTheInventoryFixture) {
  // The braced else-if chain nests the eu branch five deep: each else is a single token and
  // each if a construct of the level the chain stands on.
  const vx_test::FixtureReview vx("objectivec");
  for (const char* path : {"Sources/Inventory.m", "Sources/Inventory.mm"}) {
    SCOPED_TRACE(path);
    const Json r = vx.review(path, vx.fixture("Inventory.m"));
    EXPECT_LT(r.at("score").get<double>(), 10.0) << r.dump();
    EXPECT_TRUE(r.at("file-level-code-smells").empty()) << r.dump();
    const Json& restock = r.at("function-level-code-smells").at(0);
    EXPECT_EQ(restock.at("range").at("end-line"), 78) << r.dump();
    const std::string p = std::string(kRestock) + "@32: ";
    EXPECT_EQ(vx_test::FixtureReview::function_smells(r),
              (std::set<std::string>{p + "Bumpy Road Ahead: bumps = 3",
                                     p + "Complex Conditional: 2 complex conditional expressions",
                                     p + "Complex Method: cc = 24",
                                     p + "Deep, Nested Complexity: Nesting depth = 5 conditionals",
                                     p + "Excess Number of Function Arguments: Arguments = 6"}))
        << r.dump();
    // One complex conditional per condition: the first if and the express surcharge.
    int conditionals = 0;
    for (const auto& s : restock.at("code-smells"))
      if (s.at("category") == "Complex Conditional") ++conditionals;
    EXPECT_EQ(conditionals, 2);
  }
}

TEST(ObjectiveCReview, DeltaOfTheSmellyAndTheCleanReview) {
  const vx_test::FixtureReview vx("objectivec");
  const std::string before = vx.review("Sources/Inventory.m", vx.fixture("Inventory.m")).at("raw-score");
  const std::string after = vx.review("Sources/Inventory.m", vx.fixture("Clean.m")).at("raw-score");
  const auto d = vx.run({"delta"}, Json{{"old-score", before}, {"new-score", after}}.dump());
  ASSERT_EQ(d.exit_code, 0) << d.err;
  const Json delta = Json::parse(d.out);
  EXPECT_EQ(delta.at("new-score"), 10.0) << d.out;
  EXPECT_GT(delta.at("score-change").get<double>(), 0.0);
  const Json& finding = delta.at("function-level-findings").at(0);
  EXPECT_EQ(finding.at("function").at("name"), kRestock);
  EXPECT_EQ(finding.at("change-details")[0].at("change-type"), "fixed");
}

TEST(ObjectiveCReview, TheServerReviewsAsTheCommandDoes) {
  const vx_test::FixtureReview vx("objectivec");
  const Json command = vx.review("Sources/Inventory.m", vx.fixture("Inventory.m"));
  vx_test::EditorClient editor;
  const auto answer =
      editor.request("vx-ide/review", {{"path", "Sources/Inventory.m"}, {"fileContent", vx.fixture("Inventory.m")}});
  ASSERT_TRUE(answer.contains("result")) << answer;
  EXPECT_EQ(answer["result"]["score"], command.at("score")) << answer;
  const Json& smells = answer["result"]["functionLevelCodeSmells"];
  ASSERT_EQ(smells.size(), 1u) << answer;
  EXPECT_EQ(smells[0]["function"], kRestock);
  EXPECT_EQ(smells[0]["codeSmells"].size(), command.at("function-level-code-smells")[0].at("code-smells").size());
}

}  // namespace
