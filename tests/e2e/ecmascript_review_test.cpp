// A TypeScript file with known smells and a clean JavaScript file through the editor's
// review and delta commands, run as the built binary in a real git repository.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "editor_client.hpp"
#include "fixture_review.hpp"
#include "review_findings.hpp"
#include "support/run_binary.hpp"
#include "support/temp_dir.hpp"

namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

std::string fixture(const std::string& name) {
  return vx_test::read_file(fs::path(VX_FIXTURES_DIR) / "ecmascript" / name);
}

class EcmaScriptReview : public ::testing::Test {
 protected:
  void SetUp() override {
    repo_ = tmp_.path() / "project";
    fs::create_directories(repo_);
    vx_test::RunOptions o;
    o.cwd = repo_.string();
    o.env = {{"HOME", tmp_.path().string()}, {"GIT_CONFIG_NOSYSTEM", "1"}};
    ASSERT_EQ(vx_test::run_program("/usr/bin/env", {"git", "init", "-q"}, o).exit_code, 0);
  }

  Json review(const std::string& path, const std::string& text) const {
    vx_test::RunOptions o;
    o.cwd = repo_.string();
    o.stdin_text = text;
    const auto r = vx_.run({"review", "--file-name", path}, o);
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    return Json::parse(r.out);
  }

  vx_test::TempDir tmp_{"vx-ide-ecmascript"};
  fs::path repo_;
  vx_test::VxIde vx_;
};

using vx_test::change_types;
using vx_test::function_smells;
using vx_test::Smells;

TEST_F(EcmaScriptReview, KnownSmellsAreFoundAndACleanFileScoresTen) {
  const Json orders = review("src/orders.ts", fixture("Orders.ts"));
  EXPECT_EQ(function_smells(orders),
            (Smells{{"OrderService.priceOf", {"Complex Method", "Complex Conditional"}},
                    {"OrderService.ship", {"Bumpy Road Ahead", "Deep, Nested Complexity", "Complex Method"}},
                    {"createInvoice", {"Excess Number of Function Arguments"}}}))
      << orders.dump(2);
  EXPECT_LT(orders.at("score").get<double>(), 9.0);

  for (const char* path : {"src/clean.js", "src/clean.mjs", "src/Clean.vue", "src/clean.jsx"}) {
    const Json clean = review(path, fixture("Clean.js"));
    EXPECT_TRUE(clean.at("function-level-code-smells").empty()) << path << clean.dump(2);
    EXPECT_DOUBLE_EQ(clean.at("score").get<double>(), 10.0) << path;
  }
}

TEST_F(EcmaScriptReview, DeltaOfAMethodWhoseConditionsWereSimplified) {
  const std::string before = fixture("Orders.ts");
  std::string after = before;
  for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
           {"line.discount && line.discount > 0 && !customer.blocked", "line.discount > 0"},
           {"customer.vip || customer.orders > 100", "customer.vip"}}) {
    after.replace(after.find(from), from.size(), to);
  }
  const std::string old_score = review("src/orders.ts", before).at("raw-score").get<std::string>();
  const std::string new_score = review("src/orders.ts", after).at("raw-score").get<std::string>();
  vx_test::RunOptions o;
  o.cwd = repo_.string();
  o.stdin_text = Json{{"old-score", old_score}, {"new-score", new_score}}.dump();
  const auto d = vx_.run({"delta"}, o);
  ASSERT_EQ(d.exit_code, 0) << d.err;
  const Json delta = Json::parse(d.out);
  ASSERT_EQ(delta.at("function-level-findings").size(), 1u) << d.out;
  const Json& finding = delta.at("function-level-findings")[0];
  EXPECT_EQ(finding.at("function").at("name"), "OrderService.priceOf");
  EXPECT_EQ(finding.at("function").at("range").at("start-line"), 12);
  EXPECT_EQ(change_types(finding), (std::map<std::string, std::string>{{"Complex Method", "improved"}, {"Complex Conditional", "fixed"}}));
  EXPECT_GT(delta.at("score-change").get<double>(), 0.0);
}

TEST(EcmaScriptServerReview, TheServerReviewsTypeScriptLikeTheCommand) {
  vx_test::EditorClient editor;
  auto answer = editor.request("vx-ide/review", {{"path", "src/orders.ts"}, {"fileContent", fixture("Orders.ts")}});
  ASSERT_TRUE(answer["result"].is_object()) << answer;
  std::set<std::string> functions;
  for (const auto& fn : answer["result"]["functionLevelCodeSmells"]) functions.insert(fn["function"].get<std::string>());
  EXPECT_EQ(functions, (std::set<std::string>{"OrderService.priceOf", "OrderService.ship", "createInvoice"})) << answer;
  EXPECT_LT(answer["result"]["score"].get<double>(), 9.0);
}

// Heads of valid TypeScript the scan lost or misread: every function is found with its own
// arguments and name, by the command and by the server alike.
TEST_F(EcmaScriptReview, TypeScriptHeadsKeepTheirFunctionsInTheCommandAndTheServer) {
  const std::string text = fixture("TypeScriptHeads.ts");
  const Json r = review("src/heads.ts", text);
  EXPECT_EQ(function_smells(r), (Smells{{"pick", {"Excess Number of Function Arguments"}},
                                        {"Pool.close", {"Excess Number of Function Arguments"}},
                                        {"Pool.constructor", {"Excess Number of Function Arguments"}},
                                        {"greet", {"Excess Number of Function Arguments"}}}))
      << r.dump(2);
  vx_test::EditorClient editor;
  auto answer = editor.request("vx-ide/review", {{"path", "src/heads.ts"}, {"fileContent", text}});
  ASSERT_TRUE(answer["result"].is_object()) << answer;
  std::set<std::string> functions;
  for (const auto& fn : answer["result"]["functionLevelCodeSmells"]) functions.insert(fn["function"].get<std::string>());
  EXPECT_EQ(functions, (std::set<std::string>{"pick", "Pool.close", "Pool.constructor", "greet"})) << answer;
  EXPECT_EQ(answer["result"]["score"], r.at("score")) << answer;
}

// Nine branches of conditional types, in each place a type stands: no decision of the code.
std::string nine_conditionals() {
  std::string type;
  for (int i = 0; i < 9; ++i) type += "T extends A" + std::to_string(i) + " ? " + std::to_string(i) + " : ";
  return type + "never";
}

// A conditional type's '?' made the function complex; code's '?' still counts. Each text is
// reviewed by the command and by the server.
TEST(EcmaScriptConditionalTypes, AreNoDecisionsInTheCommandAndTheServer) {
  const vx_test::FixtureReview vx("ecmascript");
  const std::string type = nine_conditionals();
  std::string ternaries = "x";
  for (int i = 0; i < 9; ++i) ternaries = "a" + std::to_string(i) + " ? " + ternaries + " : 0";
  const std::vector<std::pair<std::string, std::set<std::string>>> cases = {
      {"function pick<T>(x: T): " + type + " {\n  return x as any;\n}\n", {}},
      {"class C {\n  pick<T>(x: T): " + type + " {\n    return x as any;\n  }\n}\n", {}},
      {"const pick = <T,>(x: T): " + type + " => {\n  return x as any;\n};\n", {}},
      {"function pick<T>(x: T) {\n  type R = " + type + ";\n  let r: " + type + " = x as any;\n  return g<" + type +
           ">(r);\n}\n",
       {}},
      {"function pick<T>(x: T): " + type + " {\n  return " + ternaries + ";\n}\n", {"pick@1: Complex Method: cc = 10"}},
  };
  for (const auto& [text, smells] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(vx_test::FixtureReview::function_smells(vx.review("src/pick.ts", text)), smells);
    EXPECT_EQ(vx_test::FixtureReview::served_function_smells("src/pick.ts", text), smells);
  }
}

// A bodiless signature's parameter typed as a function returning an object type was a function
// of five arguments; a property holding such an arrow stays one.
TEST(EcmaScriptBodilessSignatures, HoldNoFunctionsInTheCommandAndTheServer) {
  const vx_test::FixtureReview vx("ecmascript");
  const std::string cb = "cb: (a, b, c, d, e) => {}";
  const std::vector<std::pair<std::string, std::set<std::string>>> cases = {
      {"declare function init(" + cb + "): void;\n", {}},
      {"function init(name: string, " + cb + "): void;\nfunction init(name: any, cb: any) {\n  return cb;\n}\n", {}},
      {"interface Api {\n  init(name: string, " + cb + "): void;\n}\n", {}},
      {"export declare const init: (" + cb + ") => void;\n", {}},
      {"const api = {\n  " + cb + ",\n};\n", {"cb@2: Excess Number of Function Arguments: Arguments = 5"}},
  };
  for (const auto& [text, smells] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(vx_test::FixtureReview::function_smells(vx.review("src/api.ts", text)), smells);
    EXPECT_EQ(vx_test::FixtureReview::served_function_smells("src/api.ts", text), smells);
  }
}

}  // namespace

namespace {

// Markup's text is no code: an unpaired bracket or an apostrophe in it ended the arrow whose
// body it is on its first line or lost it, and a division at a line's start after ')' was read
// as a regular expression that took a '(' with it. Each arrow keeps its lines and the decisions
// of its code, in the command and in the server alike.
TEST(EcmaScriptMarkupAndDivisions, ArrowsKeepTheirLinesInTheCommandAndTheServer) {
  const vx_test::FixtureReview vx("ecmascript");
  const std::string params = "(a0, a1, a2, a3, a4, a5, a6, a7, a8)";
  const std::string nine = "a0 ? 0 : a1 ? 1 : a2 ? 2 : a3 ? 3 : a4 ? 4 : a5 ? 5 : a6 ? 6 : a7 ? 7 : a8 ? 8 : 9";
  const std::string later = "function later() {\n  return 1;\n}\n";
  const std::set<std::string> smells = {"View@1: Complex Method: cc = 10",
                                        "View@1: Excess Number of Function Arguments: Arguments = 9"};
  struct Case {
    std::string path;
    std::string text;
    int end_line;
  };
  const std::vector<Case> cases = {
      {"src/view.jsx", "const View = " + params + " => (\n  <p>x > (y {" + nine + "}</p>\n);\n" + later, 3},
      {"src/view.tsx", "const View = " + params + " => (\n  <span>:) {" + nine + "}</span>\n);\n" + later, 3},
      {"src/view.jsx", "const View = " + params + " => (\n  <p>(Don't) won't {" + nine + "}</p>\n);\n" + later, 3},
      {"src/view.js", "const View = " + params + " => (\n  (a0)\n  / (a1 /\n  (" + nine + "))\n);\n" + later, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto review = vx.review(c.path, c.text);
    EXPECT_EQ(vx_test::FixtureReview::function_smells(review), smells);
    ASSERT_EQ(review.at("function-level-code-smells").size(), 1u);
    EXPECT_EQ(review.at("function-level-code-smells")[0].at("range").at("end-line"), c.end_line);
    EXPECT_EQ(vx_test::FixtureReview::served_function_smells(c.path, c.text), smells);
  }
}

}  // namespace
