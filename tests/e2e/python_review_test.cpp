// Python files through the built binary: the review of a file with known smells and of a
// clean one, and the delta between two reviews, with nothing but the language's own rows.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "support/review_test.hpp"

namespace {

using Json = nlohmann::ordered_json;

std::string fixture(const std::string& name) { return vx_test::language_fixture("python", name); }

class PythonReview : public vx_test::ReviewTest {};

TEST_F(PythonReview, SmellsOfTheBillingFixture) {
  const Json r = review("src/billing.py", fixture("Billing.py"));
  EXPECT_LT(r.at("score").get<double>(), 10.0) << r.dump();
  std::set<std::string> smells;
  for (const auto& fn : r.at("function-level-code-smells")) {
    EXPECT_EQ(fn.at("function"), "price");
    EXPECT_EQ(fn.at("range").at("start-line"), 27);
    for (const auto& s : fn.at("code-smells")) smells.insert(s.at("category").get<std::string>() + ": " + s.at("details").get<std::string>());
  }
  EXPECT_EQ(smells, (std::set<std::string>{"Bumpy Road Ahead: bumps = 3", "Complex Conditional: 2 complex conditional expressions",
                                           "Complex Method: cc = 21", "Deep, Nested Complexity: Nesting depth = 5 conditionals",
                                           "Excess Number of Function Arguments: Arguments = 7"}))
      << r.dump();
}

TEST_F(PythonReview, CleanFileScoresTenAndStubsReviewToo) {
  EXPECT_EQ(review("src/clean.py", fixture("Clean.py")).at("score"), 10.0);
  EXPECT_EQ(review("src/clean.pyi", fixture("Clean.py")).at("score"), 10.0);
}

TEST_F(PythonReview, DeltaOfTheSmellyAndTheCleanReview) {
  const std::string before = review("src/billing.py", fixture("Billing.py")).at("raw-score");
  const std::string after = review("src/billing.py", fixture("Clean.py")).at("raw-score");
  const auto d = run({"delta"}, Json{{"old-score", before}, {"new-score", after}}.dump());
  ASSERT_EQ(d.exit_code, 0) << d.err;
  const Json delta = Json::parse(d.out);
  EXPECT_EQ(delta.at("new-score"), 10.0) << d.out;
  EXPECT_GT(delta.at("score-change").get<double>(), 0.0);
  const Json& finding = delta.at("function-level-findings").at(0);
  EXPECT_EQ(finding.at("function").at("name"), "price");
  EXPECT_EQ(finding.at("change-details")[0].at("change-type"), "fixed");
}

}  // namespace
