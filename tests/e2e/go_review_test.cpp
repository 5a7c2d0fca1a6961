// Go files through the built binary: the review of a file with known smells and of a clean
// one, and the delta between two reviews, with nothing but the language's own rows.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "support/run_binary.hpp"
#include "support/temp_dir.hpp"

namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// `name` is a file in the go folder of the test fixtures.
std::string fixture(const std::string& name) { return vx_test::read_file(fs::path(VX_FIXTURES_DIR) / "go" / name); }

// GoogleTest builds a new object of this class for each TEST_F, so no test sees another's
// temporary folder. `review` goes through `run`, which feeds the text on standard input with that
// folder as the working directory.
class GoReview : public ::testing::Test {
 protected:
  vx_test::RunResult run(const std::vector<std::string>& args, const std::string& stdin_text) const {
    vx_test::RunOptions o;
    o.cwd = tmp_.path().string();
    o.stdin_text = stdin_text;
    return vx_.run(args, o);
  }

  Json review(const std::string& name, const std::string& content) const {
    const auto r = run({"review", "--file-name", name}, content);
    // An EXPECT, since ASSERT macros need a function that returns void. After a failed exit the
    // parse still runs, and throws when the output is no JSON.
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    return Json::parse(r.out);
  }

  vx_test::TempDir tmp_{"vx-ide-go"};
  vx_test::VxIde vx_;
};

TEST_F(GoReview, SmellsOfTheBillingFixture) {
  const Json r = review("billing/billing.go", fixture("billing.go"));
  EXPECT_LT(r.at("score").get<double>(), 10.0) << r.dump();
  // A set makes the order of the smells irrelevant. It also catches an empty list, for which the
  // loop's own checks would not run at all.
  std::set<std::string> smells;
  for (const auto& fn : r.at("function-level-code-smells")) {
    EXPECT_EQ(fn.at("function"), "Price");
    EXPECT_EQ(fn.at("range").at("start-line"), 31);
    for (const auto& s : fn.at("code-smells")) smells.insert(s.at("category").get<std::string>() + ": " + s.at("details").get<std::string>());
  }
  EXPECT_EQ(smells, (std::set<std::string>{"Bumpy Road Ahead: bumps = 3", "Complex Conditional: 2 complex conditional expressions",
                                           "Complex Method: cc = 25", "Deep, Nested Complexity: Nesting depth = 5 conditionals",
                                           "Excess Number of Function Arguments: Arguments = 7"}))
      << r.dump();
}

TEST_F(GoReview, CleanFileScoresTen) { EXPECT_EQ(review("greet/clean.go", fixture("clean.go")).at("score"), 10.0); }

TEST_F(GoReview, DeltaOfTheSmellyAndTheCleanReview) {
  const std::string before = review("billing/billing.go", fixture("billing.go")).at("raw-score");
  // The clean text is reviewed under the billing path, so that the delta compares two states of
  // one file.
  const std::string after = review("billing/billing.go", fixture("clean.go")).at("raw-score");
  const auto d = run({"delta"}, Json{{"old-score", before}, {"new-score", after}}.dump());
  ASSERT_EQ(d.exit_code, 0) << d.err;
  const Json delta = Json::parse(d.out);
  EXPECT_EQ(delta.at("new-score"), 10.0) << d.out;
  // The change is new minus old, so an improvement is positive.
  EXPECT_GT(delta.at("score-change").get<double>(), 0.0);
  const Json& finding = delta.at("function-level-findings").at(0);
  EXPECT_EQ(finding.at("function").at("name"), "Price");
  EXPECT_EQ(finding.at("change-details")[0].at("change-type"), "fixed");
}

}  // namespace
