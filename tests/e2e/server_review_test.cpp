// "vx-ide/review" and "vx-ide/delta" over stdio: the one-shot commands' content with camelCase
// keys, and a delta with nothing to report answered as null.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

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

// A warm server keeps what it read of an Elixir text's definitions, and reads an edit of the text
// from what it kept where that stands for it. An "if" or a "case" being typed on a line of its
// own takes the next definition's "do", so the definition it stands in runs on over the next:
// the warm answer must be a fresh server's.
TEST(ServerWarmReview, AnEditedElixirTextIsAnsweredAsAFreshServerAnswersIt) {
  const std::string before = "defmodule M do\n  def a do\n  end\n\n  def b do\n  end\nend\n";
  for (const char* typed : {"if", "case", "for x"}) {
    const std::string edited = "defmodule M do\n  def a do\n    " + std::string(typed) + "\n  end\n\n  def b do\n  end\nend\n";
    const auto review = [](EditorClient& editor, const std::string& content) {
      return editor.request("vx-ide/review", {{"path", "lib/m.ex"}, {"fileContent", content}});
    };
    EditorClient::Options one_worker;
    one_worker.args = {"server", "1"};
    EditorClient warm(one_worker);
    ASSERT_TRUE(review(warm, before).contains("result"));
    const Json warm_answer = review(warm, edited);
    EditorClient fresh(one_worker);
    const Json fresh_answer = review(fresh, edited);
    ASSERT_TRUE(fresh_answer.contains("result")) << fresh_answer;
    EXPECT_EQ(warm_answer["result"], fresh_answer["result"]) << typed;
  }
}

TEST_F(ServerReview, AnUndecodableScoreFailsTheRequest) {
  auto answer = editor.request("vx-ide/delta", {{"oldScore", "not base64 at all!"}, {"newScore", nullptr}});
  ASSERT_TRUE(answer.contains("error")) << answer;
  EXPECT_EQ(answer["error"]["code"], -32603);
}

}  // namespace

namespace {

// A token of a few hundred bytes that stands for 2^40 values once expanded: each level is a
// shared pair of references to the level below.
std::string expanding_token() {
  auto ref = [](int id) {
    return std::string("\xd6\x04", 2) + static_cast<char>(id >> 24) + static_cast<char>(id >> 16) +
           static_cast<char>(id >> 8) + static_cast<char>(id);
  };
  const std::string shared_prefix("\xd4\x01\x03", 3);
  std::string bytes = std::string("NPY\0", 4) + std::string("\xdc\x00", 2) + static_cast<char>(40);
  bytes += shared_prefix + "\xa4leaf";
  for (int i = 1; i < 40; ++i) bytes += shared_prefix + "\x92" + ref(i - 1) + ref(i - 1);
  static const char* const kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
  }
  return out;
}

}  // namespace

TEST(ServerHostileInput, EveryBadInputFailsOnItsOwnAndTheNextRequestIsAnswered) {
  EditorClient::Options options;
  options.env = {{"VX_MAX_REVIEW_FILE_BYTES", "2000"}, {"VX_MAX_MESSAGE_BYTES", "100000"}};
  EditorClient editor(options);
  auto alive = [&] { EXPECT_TRUE(editor.request("vx-ide/device-id").contains("result")) << editor.stderr_text(); };

  auto bomb = editor.request("vx-ide/delta", {{"oldScore", nullptr}, {"newScore", expanding_token()}});
  EXPECT_TRUE(bomb.contains("error")) << bomb;
  alive();
  // A token that decodes but holds no score record ("NPY", no compression, the integer 5).
  auto not_a_record = editor.request("vx-ide/delta", {{"oldScore", "TlBZAAU="}, {"newScore", "TlBZAAU="}});
  EXPECT_TRUE(not_a_record.contains("error")) << not_a_record;
  alive();
  auto too_large = editor.request("vx-ide/review", {{"path", "Big.java"}, {"fileContent", std::string(5000, ' ')}});
  ASSERT_TRUE(too_large.contains("error")) << too_large;
  EXPECT_NE(too_large.dump().find("too large to review"), std::string::npos) << too_large;
  alive();
  // A message past the cap is dropped unread; the server reads on after it.
  editor.send(Json{{"jsonrpc", "2.0"}, {"id", 99}, {"method", "vx-ide/device-id"},
                   {"params", {{"pad", std::string(200000, 'p')}}}});
  alive();
  for (const auto& message : editor.messages()) EXPECT_NE(message.value("id", Json()), Json(99)) << message;
  // A length past the cap is no length to skip by: the frames after it are read.
  for (const char* length : {"100001", "1099511627776", "9223372036854775807"}) {
    editor.send_bytes(std::string("Content-Length: ") + length + "\r\n\r\n{\"jsonrpc\":\"2.0\",\"id\":98}");
    alive();
  }
  // A body that is no JSON is answered -32700 with id null, ahead of the next answer.
  editor.send_bytes("Content-Length: 2\r\n\r\n{x");
  alive();
  const Json parse_error = {{"jsonrpc", "2.0"}, {"id", nullptr}, {"error", {{"code", -32700}, {"message", "Parse error"}}}};
  const auto messages = editor.messages();
  // One for each frame refused: the message past the cap above, the three lengths and the body.
  EXPECT_EQ(std::count(messages.begin(), messages.end(), parse_error), 5);
  EXPECT_EQ(editor.close_and_wait(), 0);
}
