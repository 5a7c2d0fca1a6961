// Kotlin files through the built binary: the review of a file with known smells and of a
// clean one, the delta between two reviews and the server's review, with nothing but the
// language's own rows.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "editor_client.hpp"
#include "support/review_test.hpp"

namespace {

using Json = nlohmann::ordered_json;

std::string fixture(const std::string& name) { return vx_test::language_fixture("kotlin", name); }

class KotlinReview : public vx_test::ReviewTest {};

TEST_F(KotlinReview, SmellsOfTheShippingFixture) {
  // The file also holds top-level code, which is measured with the file and is no function.
  const Json r = review("src/shipping.kt", fixture("Shipping.kt"));
  EXPECT_LT(r.at("score").get<double>(), 10.0) << r.dump();
  EXPECT_TRUE(r.at("file-level-code-smells").empty()) << r.dump();
  std::set<std::string> smells;
  for (const auto& fn : r.at("function-level-code-smells")) {
    EXPECT_EQ(fn.at("function"), "price");
    EXPECT_EQ(fn.at("range").at("start-line"), 25);
    EXPECT_EQ(fn.at("range").at("end-line"), 67);
    for (const auto& s : fn.at("code-smells")) smells.insert(s.at("category").get<std::string>() + ": " + s.at("details").get<std::string>());
  }
  // The braced else-if bodies are plain blocks, so the food branch nests four deep, not five.
  EXPECT_EQ(smells, (std::set<std::string>{"Bumpy Road Ahead: bumps = 3", "Complex Conditional: 2 complex conditional expressions",
                                           "Complex Method: cc = 19", "Deep, Nested Complexity: Nesting depth = 4 conditionals",
                                           "Excess Number of Function Arguments: Arguments = 7"}))
      << r.dump();
}

TEST_F(KotlinReview, CleanFileScoresTen) { EXPECT_EQ(review("src/clean.kt", fixture("Clean.kt")).at("score"), 10.0); }

TEST_F(KotlinReview, DeltaOfTheSmellyAndTheCleanReview) {
  const std::string before = review("src/shipping.kt", fixture("Shipping.kt")).at("raw-score");
  const std::string after = review("src/shipping.kt", fixture("Clean.kt")).at("raw-score");
  const auto d = run({"delta"}, Json{{"old-score", before}, {"new-score", after}}.dump());
  ASSERT_EQ(d.exit_code, 0) << d.err;
  const Json delta = Json::parse(d.out);
  EXPECT_EQ(delta.at("new-score"), 10.0) << d.out;
  EXPECT_GT(delta.at("score-change").get<double>(), 0.0);
  const Json& finding = delta.at("function-level-findings").at(0);
  EXPECT_EQ(finding.at("function").at("name"), "price");
  EXPECT_EQ(finding.at("change-details")[0].at("change-type"), "fixed");
}

TEST_F(KotlinReview, TheServerReviewsAsTheCommandDoes) {
  const Json command = review("src/shipping.kt", fixture("Shipping.kt"));
  vx_test::EditorClient editor;
  const auto answer =
      editor.request("vx-ide/review", {{"path", "src/shipping.kt"}, {"fileContent", fixture("Shipping.kt")}});
  ASSERT_TRUE(answer.contains("result")) << answer;
  EXPECT_EQ(answer["result"]["score"], command.at("score")) << answer;
  const Json& smells = answer["result"]["functionLevelCodeSmells"];
  ASSERT_EQ(smells.size(), 1u) << answer;
  EXPECT_EQ(smells[0]["function"], "price");
  EXPECT_EQ(smells[0]["codeSmells"].size(), command.at("function-level-code-smells")[0].at("code-smells").size());
}

}  // namespace
