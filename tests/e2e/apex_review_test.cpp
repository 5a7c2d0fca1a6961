// Apex files through the built binary: the review of a class with known smells (also with its
// keywords in other letter cases), of its test class and of a clean class; the delta between
// two reviews; and a trigger, which gets the function scan alone, so its nesting goes
// unmeasured where the same text as a class does not.
// What every language's fixtures are checked for is in language_review_test.cpp.

#include <gtest/gtest.h>

#include "fixture_review.hpp"

namespace {

using Json = vx_test::FixtureReview::Json;

// Apex keywords in other letter cases (Public Class, IF, For, Else If, While, Catch, Get/SET)
// find the same functions and decisions: the pricing fixture so written, with a property
// above it, has the same smells five lines lower.
TEST(ApexReview, KeywordsInAnyLetterCaseKeepTheSmells) {
  const vx_test::FixtureReview vx("apex");
  const Json r =
      vx.review("force-app/main/default/classes/OrderPricing.cls", vx.fixture("OrderPricingAnyCase.cls"));
  EXPECT_EQ(vx_test::FixtureReview::function_smells(r),
            (std::set<std::string>{"price@19: Complex Conditional: 3 complex conditional expressions",
                                   "price@19: Complex Method: cc = 20",
                                   "price@19: Deep, Nested Complexity: Nesting depth = 5 conditionals",
                                   "price@19: Excess Number of Function Arguments: Arguments = 7"}))
      << r.dump();
}

TEST(ApexReview, RepeatedAssertionBlocksOfATestClass) {
  const vx_test::FixtureReview vx("apex");
  const Json r =
      vx.review("force-app/main/default/classes/OrderPricingTest.cls", vx.fixture("OrderPricingTest.cls"));
  ASSERT_EQ(r.at("file-level-code-smells").size(), 1u) << r.dump();
  EXPECT_EQ(r.at("file-level-code-smells")[0].at("category"), "Duplicated Assertion Blocks");
  EXPECT_LT(r.at("score").get<double>(), 10.0);
}

TEST(ApexReview, CleanClassScoresTen) {
  const vx_test::FixtureReview vx("apex");
  const Json r = vx.review("force-app/main/default/classes/Greeter.cls", vx.fixture("Greeter.cls"));
  EXPECT_EQ(r.at("score"), 10.0) << r.dump();
}

TEST(ApexReview, TriggersGetTheFunctionScanOnly) {
  const vx_test::FixtureReview vx("apex");
  const std::string text = vx.fixture("AccountTrigger.trigger");
  for (const char* path : {"force-app/main/default/triggers/AccountTrigger.trigger",
                           "force-app/main/default/triggers/AccountTrigger.tgr"}) {
    SCOPED_TRACE(path);
    const Json r = vx.review(path, text);
    EXPECT_EQ(r.at("score"), 10.0) << r.dump();
    EXPECT_TRUE(r.at("function-level-code-smells").empty()) << r.dump();
  }
  const Json as_class = vx.review("force-app/main/default/classes/AccountTrigger.cls", text);
  EXPECT_EQ(vx_test::FixtureReview::function_smells(as_class),
            (std::set<std::string>{"AccountTrigger@1: Complex Method: cc = 9",
                                   "AccountTrigger@1: Deep, Nested Complexity: Nesting depth = 5 conditionals"}))
      << as_class.dump();
}

}  // namespace
