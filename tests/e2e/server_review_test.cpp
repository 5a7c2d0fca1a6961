// "vx-ide/review" and "vx-ide/delta" over stdio: the one-shot commands' content with camelCase
// keys, and a delta with nothing to report answered as null.

#include <gtest/gtest.h>

#include "editor_client.hpp"
#include "support/temp_dir.hpp"

namespace {

using vx_test::EditorClient;
using vx_test::Json;

// Every object key below `value` that is not camelCase (holds a '-').
void kebab_keys(const Json& value, const std::string& at, std::vector<std::string>& found) {
  if (value.is_object()) {
    for (const auto& [key, child] : value.items()) {
      if (key.find('-') != std::string::npos) found.push_back(at + "/" + key);
      kebab_keys(child, at + "/" + key, found);
    }
  } else if (value.is_array()) {
    for (std::size_t i = 0; i < value.size(); ++i) kebab_keys(value[i], at + "/" + std::to_string(i), found);
  }
}

const char* const kSimple = "public class Simple {\n  int one() { return 1; }\n}\n";

std::string nested_class() {
  std::string body = "public class Simple {\n  int one(int a, int b, int c, int d, int e) {\n    int t = 0;\n";
  for (int i = 0; i < 6; ++i) {
    body += "    if (a > " + std::to_string(i) + ") {\n      for (int j = 0; j < b; j++) {\n"
            "        while (c > j) {\n          if (d > e) { t++; } else { t--; }\n          c--;\n        }\n"
            "      }\n    }\n";
  }
  return body + "    return t;\n  }\n}\n";
}

class ServerReview : public testing::Test {
 protected:
  Json review(const std::string& content) {
    auto answer = editor.request("vx-ide/review", {{"path", "Simple.java"}, {"fileContent", content}});
    const std::string message = answer.value("error", Json::object()).value("message", "");
    if (message.find("not available") != std::string::npos) {
      skipped = message;
      return nullptr;
    }
    return answer;
  }
  EditorClient editor;
  std::optional<std::string> skipped;
};

TEST_F(ServerReview, AReviewComesInCamelCase) {
  Json answer = review(kSimple);
  if (skipped) GTEST_SKIP() << "the editor review is not part of this build yet: " << *skipped;
  ASSERT_TRUE(answer["result"].is_object()) << answer;
  EXPECT_TRUE(answer["result"].contains("rawScore")) << answer;
  std::vector<std::string> found;
  kebab_keys(answer["result"], "", found);
  EXPECT_TRUE(found.empty()) << testing::PrintToString(found);
}

TEST_F(ServerReview, ADeltaWithNothingToReportIsNullAndAnotherComesInCamelCase) {
  Json simple = review(kSimple);
  if (skipped) GTEST_SKIP() << "the editor review is not part of this build yet: " << *skipped;
  const Json raw = simple["result"]["rawScore"];
  auto same = editor.request("vx-ide/delta", {{"oldScore", raw}, {"newScore", raw}});
  const std::string message = same.value("error", Json::object()).value("message", "");
  if (message.find("not available") != std::string::npos) GTEST_SKIP() << "no editor delta yet: " << message;
  ASSERT_TRUE(same.contains("result")) << same;
  EXPECT_TRUE(same["result"].is_null()) << same;

  Json worse = review(nested_class());
  auto delta = editor.request("vx-ide/delta", {{"oldScore", raw}, {"newScore", worse["result"]["rawScore"]}});
  ASSERT_TRUE(delta["result"].is_object()) << delta;
  std::vector<std::string> found;
  kebab_keys(delta["result"], "", found);
  EXPECT_TRUE(found.empty()) << testing::PrintToString(found);
}

TEST_F(ServerReview, AReviewWithNeitherPathNorContentLeavesTheStreamAlone) {
  // Standard input carries the editor's frames; nothing may read a file from it.
  auto answer = editor.request("vx-ide/review", Json::object());
  ASSERT_TRUE(answer.contains("error")) << answer;
  EXPECT_EQ(answer["error"]["code"], -32603);
  EXPECT_TRUE(editor.request("vx-ide/device-id").contains("result"));
  EXPECT_EQ(editor.close_and_wait(), 0);
}

TEST_F(ServerReview, TheRulesTemplateAndARuleMatchAnswer) {
  auto answer = editor.request("vx-ide/brivance-rules-template");
  ASSERT_TRUE(answer["result"]["template"].is_string()) << answer;
  EXPECT_FALSE(answer["result"]["template"].get<std::string>().empty());
  vx_test::TempDir repo("vx-server-rules");
  repo.write("src/A.java", kSimple);
  auto match = editor.request("vx-ide/check-rules", {{"repoRoot", repo.path().string()}, {"path", "src/A.java"}});
  EXPECT_TRUE(match.contains("result")) << match;
}

TEST_F(ServerReview, AnUndecodableScoreFailsTheRequest) {
  auto answer = editor.request("vx-ide/delta", {{"oldScore", "not base64 at all!"}, {"newScore", nullptr}});
  ASSERT_TRUE(answer.contains("error")) << answer;
  EXPECT_EQ(answer["error"]["code"], -32603);
}

}  // namespace
