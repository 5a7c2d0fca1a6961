// Objective-C files through the built binary: what only the Inventory fixture shows (its
// selector's smells, one complex conditional per condition); the review, the delta and the
// server's review of every language's fixtures are in language_review_test.cpp.

#include <gtest/gtest.h>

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

}  // namespace
