/*
 * Drives core::fns_to_refactor, which turns a file's text plus code smells or a delta into
 * refactoring candidates. Small helpers build the pieces: options() the request, smell() its
 * entries, and reply() the preflight answer that sets the size limit, the file types and the smell
 * categories that count. run() places that answer in a RequestCellScope before the call, so cases
 * going through it bring their own answer. The closing case supplies none and counts the calls
 * that reach a fake service instead. Expected names, lines and sizes all rest on the layout of the
 * Java fixture held in kJava.
 */
#include "veltarion/devtools/ide/refactor_core.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/fake_refactoring_service.hpp"
#include "support/temp_dir.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/ide/preflight.hpp"
#include "veltarion/devtools/ide/refactor_rest.hpp"
#include "veltarion/devtools/ide/refactor_schema.hpp"

namespace core = veltarion::devtools::ide::refactor_core;
namespace pf = veltarion::devtools::ide::preflight;
namespace rest = veltarion::devtools::ide::refactor_rest;
using veltarion::devtools::UserFacingError;
using Json = nlohmann::ordered_json;

namespace {

// small: lines 2-4, big: 5-10 (six code lines), other: 11-13; line 1 lies in no function.
const std::string kJava = [] {
  // Read once, during static initialisation. A path that cannot be opened gives an empty string
  // rather than an error, so a wrong VX_FIXTURES_DIR only shows up as failed expectations later.
  std::ifstream in(std::string(VX_FIXTURES_DIR) + "/java/RefactorCandidates.java");
  return std::string(std::istreambuf_iterator<char>(in), {});
}();

// Just two categories are listed. Cases use others, such as Large Method, to show that an unlisted
// category produces no target.
Json reply(int max_loc = 150, Json file_types = {"java", "js"}) {
  return {{"version", 1.0},
          {"file-types", std::move(file_types)},
          {"language-common", {{"max-input-loc", max_loc}, {"code-smells", {"Complex Method", "Bumpy Road Ahead"}}}},
          {"language-specific", Json::object()}};
}

// The range covers a single line, so `line` alone decides which function the smell falls in, and
// it comes back as the target's line.
Json smell(const char* category, int line) {
  return {{"category", category},
          {"highlight-range", {{"start-line", line}, {"start-column", 1}, {"end-line", line}, {"end-column", 2}}}};
}

Json options(Json smells) {
  return {{"file-name", "src/A.java"}, {"file-content", kJava}, {"code-smells", std::move(smells)}};
}

// The options do not carry the preflight reply, so the scope object has to stay alive until
// fns_to_refactor returns.
std::vector<Json> run(const Json& opts, const Json& preflight_reply = reply()) {
  pf::RequestCellScope cell(preflight_reply);
  return core::fns_to_refactor(opts);
}

std::vector<std::string> names(const std::vector<Json>& candidates) {
  std::vector<std::string> out;
  for (const auto& c : candidates) out.push_back(c["name"]);
  return out;
}

// Other exception types pass through and fail the calling case, so a message is compared only when
// the error is meant for users.
std::string user_error(const Json& opts) {
  try {
    run(opts);
  } catch (const UserFacingError& e) {
    return e.what();
  }
  return "no error";
}

TEST(RefactorCandidates, SmellsBecomeOneCandidatePerFunctionWithItsTargets) {
  const auto found = run(options({smell("Complex Method", 7), smell("Bumpy Road Ahead", 6), smell("Complex Method", 7),
                                  smell("Deep, Nested Complexity", 12), smell("Complex Method", 1)}));
  ASSERT_EQ(found.size(), 1u);
  const Json expected_without_token = Json::parse(R"({"name":"big",
    "body":"  void big(boolean x) {\n    if (x) {\n      y();\n    }\n    z();\n  }","file-type":"java",
    "range":{"start-line":5,"end-line":10,"start-column":3,"end-column":4},
    "refactoring-targets":[{"category":"Complex Method","line":7},{"category":"Bumpy Road Ahead","line":6}]})");
  // The token is removed first so that the literal need not contain an encoded string; its content
  // is checked by decoding it below.
  Json without_token = found[0];
  without_token.erase("nippy-b64");
  // Both sides are ordered_json, which compares keys in sequence, so the order of the candidate's
  // keys is checked too.
  EXPECT_EQ(without_token, expected_without_token);
  // The token gives back the candidate without the token (its keys in their own order).
  const Json decoded =
      veltarion::devtools::ide::refactor_schema::decode_b64(found[0]["nippy-b64"].get<std::string>());
  // nlohmann::json sorts its keys, so parsing both texts again makes this comparison independent
  // of key order.
  EXPECT_EQ(nlohmann::json::parse(decoded.dump()), nlohmann::json::parse(expected_without_token.dump()));
}

TEST(RefactorCandidates, ShortestFunctionFirstInTheOrderTheLinesFoundThem) {
  const auto found = run(options({smell("Complex Method", 7), smell("Complex Method", 12), smell("Complex Method", 3)}));
  EXPECT_EQ(names(found), (std::vector<std::string>{"other", "small", "big"}));
}

TEST(RefactorCandidates, SizeLimitIsInclusive) {
  // big has six lines: a limit of 6 keeps it and a limit of 5 drops it.
  EXPECT_EQ(names(run(options({smell("Complex Method", 7)}), reply(6))), std::vector<std::string>{"big"});
  EXPECT_TRUE(run(options({smell("Complex Method", 7)}), reply(5)).empty());
}

TEST(RefactorCandidates, EmptyResults) {
  struct Case {
    const char* what;
    Json opts;
    Json reply;
  };
  Json no_content = options({smell("Complex Method", 7)});
  no_content.erase("file-content");
  Json empty_smells_with_delta = options(Json::array());
  // The finding is introduced, in a listed category and on a line inside big, so the empty result
  // comes from the empty smells array and not from a delta that has nothing to offer.
  empty_smells_with_delta["delta-result"] = Json::parse(
      R"({"function-level-findings":[{"change-details":[{"category":"Complex Method","change-type":"introduced","line":7}]}]})");
  const std::vector<Case> cases = {
      {"no file content", no_content, reply()},
      {"empty smells win over a delta", empty_smells_with_delta, reply()},
      {"a file type the service does not list", options({smell("Complex Method", 7)}), reply(150, {"js"})},
      {"no file types at all", options({smell("Complex Method", 7)}), Json::parse(R"({"language-common":{}})")},
  };
  for (const auto& c : cases) EXPECT_TRUE(run(c.opts, c.reply).empty()) << c.what;
}

TEST(RefactorCandidates, TheFileIsParsedEvenForNoSmells) {
  // The reply below lists unknownext, so the file type filter cannot end the request early and the
  // error has to come from parsing.
  Json opts = {{"file-name", "notes.unknownext"}, {"file-content", "x"}, {"code-smells", Json::array()}};
  EXPECT_ANY_THROW(run(opts, reply(150, {"unknownext"})));
}

TEST(RefactorCandidates, DeltaChangesThatCount) {
  const Json delta = Json::parse(R"({
    "file-level-findings":[{"category":"Complex Method","change-details":[{"category":"Complex Method","change-type":"introduced","line":3}]}],
    "function-level-findings":[
      {"function":{"name":"big"},"change-details":[
        {"category":"Complex Method","change-type":"fixed","line":3},
        {"category":"Complex Method","change-type":"improved","line":7},
        {"category":"Bumpy Road Ahead","change-type":"degraded"},
        {"category":"Large Method","change-type":"introduced","line":12},
        {"category":"Bumpy Road Ahead","change-type":"unchanged","line":12}]},
      {"function":{"name":"other"},"change-details":[{"category":"Bumpy Road Ahead","change-type":"degraded","line":12}]}]})");
  Json opts = {{"file-name", "src/A.java"}, {"file-content", kJava}, {"delta-result", delta}};
  const auto found = run(opts);
  EXPECT_EQ(names(found), (std::vector<std::string>{"other", "big"}));
  EXPECT_EQ(found[0]["refactoring-targets"], Json::parse(R"([{"category":"Bumpy Road Ahead","line":12}])"));
  EXPECT_EQ(found[1]["refactoring-targets"], Json::parse(R"([{"category":"Complex Method","line":7}])"));

  // With code smells as well, the delta is not read.
  opts["code-smells"] = Json::array({smell("Complex Method", 3)});
  EXPECT_EQ(names(run(opts)), std::vector<std::string>{"small"});
}

TEST(RefactorCandidates, MissingInputsAreUserFacing) {
  Json no_name = options(Json::array());
  no_name.erase("file-name");
  EXPECT_EQ(user_error(no_name), "Missing file-name");
  Json neither = options(Json::array());
  neither.erase("code-smells");
  EXPECT_EQ(user_error(neither), "Missing code-smells or delta-result");
  // A JSON null counts as absent, just like a missing key.
  neither["code-smells"] = nullptr;
  EXPECT_EQ(user_error(neither), "Missing code-smells or delta-result");
}

TEST(RefactorCandidates, ExtensionIsTheLowerCasedTextAfterTheLastDot) {
  EXPECT_EQ(core::extension("Main.JS"), "js");
  EXPECT_EQ(core::extension("archive.tar.gz"), "gz");
  // The last dot sits in a directory name here, and the text after it is taken whole, slash
  // included.
  EXPECT_EQ(core::extension("src/a.b/Makefile"), "b/makefile");
  EXPECT_EQ(core::extension("Makefile"), "");
}

TEST(RefactorCandidates, ACachePathKeepsTheFunctionStatisticsInAFile) {
  vx_test::TempDir dir;
  Json opts = options({smell("Complex Method", 3)});
  opts["cache-path"] = dir.path().string();
  EXPECT_EQ(names(run(opts)), std::vector<std::string>{"small"});
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) files.push_back(e.path().filename().string());
  EXPECT_TRUE(std::any_of(files.begin(), files.end(), [](const std::string& f) { return f.ends_with(".fn-stats.bin"); }))
      << ::testing::PrintToString(files);
  // The statistics file now exists, and a run that finds it must give the same candidates as the
  // run that created it.
  EXPECT_EQ(names(run(opts)), std::vector<std::string>{"small"});
}

TEST(RefactorCandidates, WithoutAReplyOnePreflightCallServesTheWholeRequest) {
  vx_test::FakeRefactoringService service;
  rest::PortalUrlScope portal(service.base_url());
  // The process cell outlives a single case, so a reply left there earlier could answer this
  // request and spoil the count.
  pf::reset_process_cell();
  {
    // Passing nullopt leaves the cell without a reply. Two smells in two functions must still cost
    // one request.
    pf::RequestCellScope cell(std::nullopt);
    const auto found = core::fns_to_refactor(options({smell("Complex Method", 7), smell("Bumpy Road Ahead", 12)}));
    EXPECT_EQ(names(found), (std::vector<std::string>{"other", "big"}));
  }
  ASSERT_EQ(service.requests().size(), 1u);
  EXPECT_FALSE(service.requests()[0].header("authorization"));
  // The process cell was not filled: the next unforced call asks the service.
  pf::response();
  EXPECT_EQ(service.requests().size(), 2u);
  pf::reset_process_cell();
}

}  // namespace
