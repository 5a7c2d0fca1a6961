// The refactoring methods of the server against a fake refactoring service: candidates with
// the editor's preflight reply kept to their own request, the preflight reply of the process,
// and the choice of the candidate a refactoring request posts.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "editor_client.hpp"
#include "support/fake_refactoring_service.hpp"

namespace {

using vx_test::EditorClient;
using vx_test::Json;
using Service = vx_test::FakeRefactoringService;

const std::string kJava = [] {
  std::ifstream in(std::string(VX_FIXTURES_DIR) + "/java/RefactorCandidates.java");
  return std::string(std::istreambuf_iterator<char>(in), {});
}();

std::size_t preflight_calls(const Service& service) {
  std::size_t n = 0;
  for (const auto& r : service.requests()) n += r.path == "/api/refactor/preflight";
  return n;
}

class ServerRefactor : public testing::Test {
 protected:
  static EditorClient::Options against(const Service& service) {
    EditorClient::Options options;
    options.env = {{"VX_PROD_PORTAL_URL", service.base_url()}, {"VX_ENV", std::nullopt}, {"VX_EXPERIMENTAL", std::nullopt}};
    return options;
  }
  // The candidates of the fixture's `big`, asked with the editor's own preflight reply.
  Json candidates(const Json& preflight) {
    return editor.request("vx-ide/fns-to-refactor",
                          {{"fileName", "src/A.java"},
                           {"fileContent", kJava},
                           {"preflight", preflight},
                           {"codeSmells",
                            {{{"category", "Complex Method"},
                              {"highlightRange", {{"startLine", 7}, {"startColumn", 1}, {"endLine", 7}, {"endColumn", 2}}}}}}});
  }
  Service service;
  EditorClient editor{against(service)};
};

TEST_F(ServerRefactor, AnEditorsPreflightReplyStaysWithItsOwnRequest) {
  Json sent = Service::standard_preflight();
  sent["marker"] = "from the editor";
  auto listed = candidates(sent);
  ASSERT_TRUE(listed["result"].is_array()) << listed;
  EXPECT_EQ(listed["result"].size(), 1u) << listed;
  EXPECT_EQ(preflight_calls(service), 0u);

  auto first = editor.request("vx-ide/preflight");
  ASSERT_TRUE(first["result"].is_object()) << first;
  EXPECT_FALSE(first["result"].contains("marker")) << first;
  EXPECT_EQ(preflight_calls(service), 1u);
  // Kept for the process from now on, until forced.
  EXPECT_EQ(editor.request("vx-ide/preflight")["result"], first["result"]);
  EXPECT_EQ(preflight_calls(service), 1u);
  EXPECT_EQ(editor.request("vx-ide/preflight", {{"force", true}})["result"], first["result"]);
  EXPECT_EQ(preflight_calls(service), 2u);
}

TEST_F(ServerRefactor, TheTokenFormOfTheCandidateWinsOverTheRecord) {
  auto listed = candidates(Service::standard_preflight());
  ASSERT_EQ(listed["result"].size(), 1u) << listed;
  const Json candidate = listed["result"][0];
  ASSERT_TRUE(candidate.contains("nippyB64")) << candidate;
  // The record names no function body: had it been posted, the service would not see one.
  auto answer = editor.request("vx-ide/refactor", {{"fnToRefactorNippyB64", candidate["nippyB64"]},
                                                   {"fnToRefactor", {{"name", "nothing"}}}});
  ASSERT_TRUE(answer.contains("result")) << answer;
  ASSERT_FALSE(service.requests().empty());
  EXPECT_NE(service.requests().back().body.find("if (x)"), std::string::npos) << service.requests().back().body;

  auto broken = editor.request("vx-ide/refactor", {{"fnToRefactorNippyB64", "!!not base64"}});
  EXPECT_EQ(broken["error"]["code"], -32603) << broken;
}

}  // namespace
