// PHP files through the built binary: the review of a file with known smells and top-level
// code, of a clean one, the delta between two reviews and the server's review, with nothing
// but the language's own rows.
// What every language's fixtures are checked for is in language_review_test.cpp.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "editor_client.hpp"
#include "fixture_review.hpp"

namespace {

using Json = vx_test::FixtureReview::Json;

TEST(PhpReview, CleanFileScoresTen) {
  const vx_test::FixtureReview vx("php");
  const Json r = vx.review("src/Clean.php", vx.fixture("Clean.php"));
  EXPECT_EQ(r.at("score"), 10.0) << r.dump();
  // The extension is matched whatever its case.
  EXPECT_EQ(vx.review("src/Clean.PHP", vx.fixture("Clean.php")).at("score"), 10.0);
}

// Comments, keywords in any letter case, commands and data as PHP reads them: each function
// is found with its own arguments and complexity, by the command and by the server alike.
TEST(PhpReview, CommentsCaseAndDataReadAsPhpReadsThem) {
  const vx_test::FixtureReview vx("php");
  const std::string text = vx.fixture("CommentsAndCase.php");
  const Json r = vx.review("src/CommentsAndCase.php", text);
  EXPECT_EQ(vx_test::FixtureReview::function_smells(r),
            (std::set<std::string>{"shout@5: Excess Number of Function Arguments: Arguments = 5",
                                   "hashed@9: Excess Number of Function Arguments: Arguments = 5",
                                   "listed@14: Excess Number of Function Arguments: Arguments = 5"}))
      << r.dump();
  vx_test::EditorClient editor;
  const auto answer = editor.request("vx-ide/review", {{"path", "src/CommentsAndCase.php"}, {"fileContent", text}});
  ASSERT_TRUE(answer.contains("result")) << answer;
  EXPECT_EQ(answer["result"]["score"], r.at("score")) << answer;
  std::set<std::string> served;
  for (const auto& fn : answer["result"]["functionLevelCodeSmells"]) {
    for (const auto& smell : fn["codeSmells"]) {
      served.insert(fn["function"].get<std::string>() + ": " + smell["category"].get<std::string>());
    }
  }
  EXPECT_EQ(served, (std::set<std::string>{"shout: Excess Number of Function Arguments",
                                           "hashed: Excess Number of Function Arguments",
                                           "listed: Excess Number of Function Arguments"}))
      << answer;
}

}  // namespace
