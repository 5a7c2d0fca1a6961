// `vx-ide server` seen by an editor: its first frame, answers that need no workspace, and its
// end when the input closes.

#include <gtest/gtest.h>

#include <regex>

#include "editor_client.hpp"

namespace {

using vx_test::EditorClient;
using vx_test::Json;

TEST(ServerLifecycle, TheFirstFrameIsTheStartNotification) {
  EditorClient editor;
  auto first = editor.wait_notification("vx-ide/start");
  ASSERT_TRUE(first) << editor.stderr_text();
  // The wait may pass over other messages; comparing with the front shows that none came before.
  ASSERT_EQ(editor.messages().front(), *first);
  const Json& params = (*first)["params"];
  ASSERT_TRUE(params.is_object());
  std::vector<std::string> keys;
  for (const auto& [key, value] : params.items()) keys.push_back(key);
  // Compared as a list, so the order of the keys counts as well as their names.
  EXPECT_EQ(keys, (std::vector<std::string>{"sha", "version", "capabilities"}));
  EXPECT_TRUE(std::regex_match(params["sha"].get<std::string>(), std::regex("[0-9a-f]{40}"))) << params;
  EXPECT_FALSE(params["version"].get<std::string>().empty());
  EXPECT_EQ(params["capabilities"], Json({"auth-v1"}));
}

TEST(ServerLifecycle, ClosingTheInputEndsTheServerWithExitZero) {
  // The second argument is optional, and one that is no number does not stop the server from
  // starting.
  for (const auto& args : std::vector<std::vector<std::string>>{{"server"}, {"server", "2"}, {"server", "zero"}}) {
    SCOPED_TRACE(testing::PrintToString(args));
    EditorClient::Options options;
    options.args = args;
    EditorClient editor(options);
    // Waiting for the first frame makes sure the input closes on a running server.
    ASSERT_TRUE(editor.wait_notification("vx-ide/start")) << editor.stderr_text();
    EXPECT_EQ(editor.close_and_wait(), 0) << editor.stderr_text();
  }
}

TEST(ServerLifecycle, AnUnknownMethodIsNotFoundAndTheServerGoesOn) {
  EditorClient editor;
  // The last is a name the server itself sends as a notification; as a request it is unknown too.
  for (const char* method : {"vx-ide/noSuchMethod", "vx-ide/GetWatchInventory", "vx-ide/start"}) {
    SCOPED_TRACE(method);
    auto answer = editor.request(method);
    EXPECT_EQ(answer["error"]["code"], -32601);
    EXPECT_EQ(answer["error"]["message"], "Method not found");
  }
  // A notification gets no answer, so the request after it shows that the server still runs.
  editor.notify("vx-ide/noSuchNotification");
  EXPECT_TRUE(editor.request("vx-ide/device-id").contains("result"));
  EXPECT_EQ(editor.close_and_wait(), 0);
}

TEST(ServerLifecycle, ResultKeysGoOutInCamelCase) {
  EditorClient editor;
  auto answer = editor.request("vx-ide/device-id");
  ASSERT_TRUE(answer["result"].is_object()) << answer;
  ASSERT_TRUE(answer["result"].contains("deviceId")) << answer;
  EXPECT_FALSE(answer["result"]["deviceId"].get<std::string>().empty());
  // The identity is the process's one: asked twice, the same.
  EXPECT_EQ(editor.request("vx-ide/device-id")["result"], answer["result"]);
}

TEST(ServerLifecycle, TelemetryWithTrackingDisabledSendsNothingAndAnswersNull) {
  EditorClient editor;
  auto answer = editor.request(
      "vx-ide/telemetry", {{"event", {{"eventName", "opened"}, {"editorType", "vscode"}, {"extensionVersion", "1.0"}}}});
  // Checked first: looking up a missing key in a mutable Json also gives null, so the next check
  // alone would accept an error answer.
  ASSERT_TRUE(answer.contains("result")) << answer;
  EXPECT_TRUE(answer["result"].is_null()) << answer;
}

TEST(ServerLifecycle, AFailingRequestCarriesOnlyItsMessage) {
  EditorClient editor;
  // One call leaves the path out, the other sends it empty. The whole error object is compared, so
  // an extra field beside code and message would fail.
  for (const Json& params : {Json{{"repoRoot", "/r"}}, Json{{"repo-root", "/r"}, {"path", ""}}}) {
    auto answer = editor.request("vx-ide/check-rules", params);
    EXPECT_EQ(answer["error"], (Json{{"code", -32603}, {"message", "repo-root and path are required"}})) << answer;
  }
}

TEST(ServerLifecycle, NothingButFramesReachStandardOutput) {
  EditorClient editor;
  editor.request("vx-ide/device-id");
  editor.request("vx-ide/check-rules", Json::object());
  editor.notify("vx-ide/watchFiles", Json::object());
  editor.request("vx-ide/noSuchMethod");
  ASSERT_EQ(editor.close_and_wait(), 0);
  // Every message read as a frame; a stray print would have broken one.
  for (const auto& m : editor.messages()) EXPECT_EQ(m.value("jsonrpc", ""), "2.0") << m;
  // The start notification and three answers, 1 + 3 = 4: a failed request is answered too, the
  // watchFiles notification is not. Counted after the server has ended, when no more frames can
  // follow.
  EXPECT_EQ(editor.messages().size(), 4u);
}

}  // namespace
