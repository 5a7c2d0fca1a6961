/*
 * Checks the rules about which files, smells and code sizes can be refactored, as told by a
 * preflight reply from a service that is faked here. The reply is held in a cell: one for the
 * whole process, or a scoped one for a single request that takes precedence while it lives. Rule
 * checks put a ready reply into a scoped cell and need no service. The last two count requests to
 * show when a cell is filled, replaced or left alone.
 */
#include "veltarion/devtools/ide/preflight.hpp"

#include <gtest/gtest.h>

#include "support/fake_refactoring_service.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/ide/refactor_rest.hpp"

namespace pf = veltarion::devtools::ide::preflight;
namespace rest = veltarion::devtools::ide::refactor_rest;
using Json = nlohmann::ordered_json;
using Service = vx_test::FakeRefactoringService;

namespace {

// Built to cover the three ways of merging: js replaces the smells, java replaces the size limit,
// and ts has no entry and gets the common rules unchanged.
const Json kReply = Json::parse(R"({"version":1.0,"file-types":["js","ts","java"],
  "language-common":{"max-input-loc":150,"code-smells":["Complex Method","Bumpy Road Ahead"]},
  "language-specific":{"js":{"code-smells":["Complex Method"]},"java":{"max-input-loc":300}}})");

Json smell(const char* category, int line = 1) {
  return {{"category", category}, {"highlight-range", {{"start-line", line}}}};
}

// The process cell outlives a single test, so it is emptied before and after each one; otherwise a
// reply held from an earlier test would answer and no request would be made.
class Preflight : public ::testing::Test {
 protected:
  void SetUp() override { pf::reset_process_cell(); }
  void TearDown() override { pf::reset_process_cell(); }
  // Must be declared before portal, which takes the service's address when it is constructed and
  // is destroyed first.
  Service service;
  rest::PortalUrlScope portal{service.base_url()};
};

TEST_F(Preflight, RulesOfAnExtensionReplaceCommonFieldsShallowly) {
  pf::RequestCellScope cell(kReply);
  // Shallow means the js list of smells replaces the common list as a whole, so "Bumpy Road Ahead"
  // is gone, while the limit of 150 is inherited.
  EXPECT_EQ(pf::rules_for("js"), Json::parse(R"({"max-input-loc":150,"code-smells":["Complex Method"]})"));
  EXPECT_EQ(pf::rules_for("java"),
            Json::parse(R"({"max-input-loc":300,"code-smells":["Complex Method","Bumpy Road Ahead"]})"));
  EXPECT_EQ(pf::rules_for("ts"), kReply["language-common"]);
  EXPECT_TRUE(service.requests().empty());
}

TEST_F(Preflight, FileTypesAreComparedExactly) {
  pf::RequestCellScope cell(kReply);
  for (const auto& [ext, supported] : std::vector<std::pair<std::string, bool>>{
           {"js", true}, {"ts", true}, {"tsx", false}, {"JS", false}, {"", false}}) {
    EXPECT_EQ(pf::is_supported(ext), supported) << ext;
  }
  // The inner cell hides the outer one. Its reply names no file types, so nothing is supported,
  // not even js.
  pf::RequestCellScope bare(Json::parse(R"({"language-common":{}})"));
  EXPECT_FALSE(pf::is_supported("js"));
}

TEST_F(Preflight, SmellsAndCategoriesByTheExtensionsRules) {
  pf::RequestCellScope cell(kReply);
  const std::vector<Json> smells = {smell("Bumpy Road Ahead", 1), smell("Complex Method", 2), smell("Complex Method", 3)};
  EXPECT_EQ(pf::supported_code_smells("js", smells), (std::vector<Json>{smells[1], smells[2]}));
  EXPECT_EQ(pf::supported_code_smells("ts", smells), smells);
  EXPECT_FALSE(pf::supported_category("js", Json{{"category", "Bumpy Road Ahead"}}));
  EXPECT_TRUE(pf::supported_category("ts", Json{{"category", "Bumpy Road Ahead"}}));
  EXPECT_FALSE(pf::supported_category("ts", Json::object()));
}

TEST_F(Preflight, SizeLimitIncludesTheLimitItself) {
  pf::RequestCellScope cell(kReply);
  EXPECT_EQ(pf::valid_active_code_size("ts", Json{{"active-code-size", 150}}), true);
  EXPECT_EQ(pf::valid_active_code_size("ts", Json{{"active-code-size", 151}}), false);
  EXPECT_EQ(pf::valid_active_code_size("java", Json{{"active-code-size", 300}}), true);
  EXPECT_EQ(pf::valid_active_code_size("ts", Json::object()), std::nullopt);
  // A size that is absent or not a number gives no answer, which differs from false; the text "12"
  // is not converted.
  EXPECT_EQ(pf::valid_active_code_size("ts", Json{{"active-code-size", "12"}}), std::nullopt);
  pf::RequestCellScope no_limit(Json::parse(R"({"language-common":{"code-smells":[]}})"));
  // Without a limit in the rules even a size of 1 is turned down.
  EXPECT_EQ(pf::valid_active_code_size("ts", Json{{"active-code-size", 1}}), false);
}

TEST_F(Preflight, TheProcessCellAnswersUntilAForcedCallReplacesIt) {
  const Json first = pf::response(false, "one");
  EXPECT_EQ(first, Service::standard_preflight());
  // Whatever token a later unforced call names, the held reply is returned.
  EXPECT_EQ(pf::response(false, "two"), first);
  EXPECT_EQ(pf::response(), first);
  // Three calls but one request, made with the token of the first.
  ASSERT_EQ(service.requests().size(), 1u);
  EXPECT_EQ(service.requests()[0].header("authorization"), "Bearer one");

  service.script({200, R"({"file-types":["go"]})", "application/json", {}});
  EXPECT_EQ(pf::response(true, "three"), Json::parse(R"({"file-types":["go"]})"));
  EXPECT_EQ(service.requests().back().header("authorization"), "Bearer three");
  EXPECT_TRUE(pf::is_supported("go"));

  service.script({500, "{}", "application/json", {}});
  try {
    pf::response(true);
    ADD_FAILURE() << "a 500 answer must fail";
  } catch (const veltarion::devtools::ErrorWithData& e) {
    EXPECT_STREQ(e.what(), "Preflight request failed [500]");
    EXPECT_EQ(e.data(), (Json{{"status", 500}}));
  }
  // The failed forced call threw and left the held reply in place. This call makes no request, so
  // the total stays at three: first, forced, failed.
  EXPECT_EQ(pf::response(), Json::parse(R"({"file-types":["go"]})"));
  EXPECT_EQ(service.requests().size(), 3u);
}

TEST_F(Preflight, ARequestCellIsFilledOnceWithoutATokenAndLeavesTheProcessCellAlone) {
  service.script({200, R"({"file-types":["process"]})", "application/json", {}});
  pf::response();
  {
    // Starts empty and is filled by the first question asked; the two questions after it reuse
    // that reply, hence two requests in all.
    pf::RequestCellScope cell(std::nullopt);
    EXPECT_TRUE(pf::is_supported("js"));
    EXPECT_FALSE(pf::supported_category("js", Json{{"category", "Bumpy Road Ahead"}}));
    EXPECT_TRUE(pf::valid_active_code_size("js", Json{{"active-code-size", 2}}).value_or(false));
    ASSERT_EQ(service.requests().size(), 2u);
    EXPECT_FALSE(service.requests()[1].header("authorization"));
  }
  // Back outside the scope the process cell still holds its own reply, which does not list js.
  EXPECT_EQ(pf::response(), Json::parse(R"({"file-types":["process"]})"));
  {
    pf::RequestCellScope cell(kReply);
    EXPECT_TRUE(pf::is_supported("java"));
  }
  EXPECT_EQ(service.requests().size(), 2u);
}

}  // namespace
