// BrightScript files through the built binary: the review of a file with known smells and of
// a clean one, the delta between two reviews and the server's review, with nothing but the
// language's own rows.
// What every language's fixtures are checked for is in language_review_test.cpp.

#include <gtest/gtest.h>

#include "editor_client.hpp"
#include "fixture_review.hpp"

namespace {

using Json = vx_test::FixtureReview::Json;

TEST(BrightScriptReview, SmellsOfThePlaybackFixture) {
  const vx_test::FixtureReview vx("brightscript");
  // .bs files are read as .brs files are.
  for (const char* path : {"source/PlaybackController.brs", "source/PlaybackController.bs"}) {
    SCOPED_TRACE(path);
    const Json r = vx.review(path, vx.fixture("PlaybackController.brs"));
    EXPECT_LT(r.at("score").get<double>(), 10.0) << r.dump();
    // init, the small functions, the assigned function and the sub that builds an
    // associative array are clean; selectStream has every smell the measures give (the
    // grammar marks no operators of conditions, so no complex conditional).
    EXPECT_EQ(vx_test::FixtureReview::function_smells(r),
              (std::set<std::string>{"selectStream@21: Bumpy Road Ahead: bumps = 3",
                                     "selectStream@21: Complex Method: cc = 27",
                                     "selectStream@21: Deep, Nested Complexity: Nesting depth = 6 conditionals",
                                     "selectStream@21: Excess Number of Function Arguments: Arguments = 7"}))
        << r.dump();
  }
}

TEST(BrightScriptReview, TheServerReviewsAsTheCommandDoes) {
  const vx_test::FixtureReview vx("brightscript");
  const std::string path = "source/PlaybackController.brs";
  const Json command = vx.review(path, vx.fixture("PlaybackController.brs"));
  vx_test::EditorClient editor;
  const auto answer = editor.request("vx-ide/review", {{"path", path}, {"fileContent", vx.fixture("PlaybackController.brs")}});
  ASSERT_TRUE(answer.contains("result")) << answer;
  EXPECT_EQ(answer["result"]["score"], command.at("score")) << answer;
  const Json& smells = answer["result"]["functionLevelCodeSmells"];
  ASSERT_EQ(smells.size(), 1u) << answer;
  EXPECT_EQ(smells[0]["function"], "selectStream");
  EXPECT_EQ(smells[0]["codeSmells"].size(), command.at("function-level-code-smells")[0].at("code-smells").size());
}

}  // namespace
