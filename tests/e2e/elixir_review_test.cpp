// Elixir files through the built binary: the review of a module with known smells (an
// embedded template among them) and of a clean one, the delta between two reviews and the
// server's review, with nothing but the language's own rows.
// What every language's fixtures are checked for is in language_review_test.cpp.

#include <gtest/gtest.h>

#include "editor_client.hpp"
#include "fixture_review.hpp"

namespace {

using Json = vx_test::FixtureReview::Json;

TEST(ElixirReview, TheServerReviewsAsTheCommandDoes) {
  const vx_test::FixtureReview vx("elixir");
  const Json command = vx.review("lib/shop/billing.ex", vx.fixture("billing.ex"));
  vx_test::EditorClient editor;
  const auto answer =
      editor.request("vx-ide/review", {{"path", "lib/shop/billing.ex"}, {"fileContent", vx.fixture("billing.ex")}});
  ASSERT_TRUE(answer.contains("result")) << answer;
  EXPECT_EQ(answer["result"]["score"], command.at("score")) << answer;
  EXPECT_EQ(answer["result"]["functionLevelCodeSmells"].size(), command.at("function-level-code-smells").size())
      << answer;
}

}  // namespace
