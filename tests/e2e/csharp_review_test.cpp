// vx-ide on C# files, as the editor runs it: the review scores a clean file 10.0 and finds the
// known smells of another, the function lookup finds methods, constructors and local
// functions with their names and lines, and delta and the server take the same road.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <utility>

#include <nlohmann/json.hpp>

#include "editor_client.hpp"
#include "review_findings.hpp"
#include "support/run_binary.hpp"
#include "support/temp_dir.hpp"
#include "veltarion/devtools/ide/tokens.hpp"
#include "veltarion/util/value.hpp"

namespace {

using Json = nlohmann::ordered_json;

// Read during static initialisation, before any test runs. It has to stand above run, whose
// default argument names it.
const std::string kAccounts =
    vx_test::read_file(std::filesystem::path(VX_FIXTURES_DIR) / "csharp" / "Accounts.cs");

const std::string kOrders = vx_test::read_file(std::filesystem::path(VX_FIXTURES_DIR) / "csharp" / "Orders.cs");

// Starts the binary afresh for each call and hands it the text on standard input. The default is
// the Accounts fixture; delta passes its JSON through the same parameter.
vx_test::RunResult run(const std::vector<std::string>& args, const std::string& text = kAccounts) {
  vx_test::VxIde vx;
  vx_test::RunOptions o;
  o.stdin_text = text;
  return vx.run(args, o);
}

// A helper that returns a value cannot use ASSERT_EQ, so a failed exit is only recorded here.
// Output that is no JSON then makes the parse throw, which ends the calling test.
Json review(const std::string& path, const std::string& text) {
  const auto r = run({"review", "--file-name", path}, text);
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  return Json::parse(r.out);
}

using vx_test::change_types;
using vx_test::function_smells;
using vx_test::Smells;

// Compared for equality, so an additional function or smell fails a test just as a missing one
// does.
const Smells kOrdersSmells{{"PriceOf", {"Complex Method", "Complex Conditional"}},
                           {"Ship", {"Bumpy Road Ahead", "Deep, Nested Complexity", "Complex Method"}},
                           {"CreateInvoice", {"Excess Number of Function Arguments"}}};

TEST(CSharpReview, ARealisticFileIsReviewedAndItsFunctionsFound) {
  // The local result hides the helper of the same name for the rest of this test. The path only
  // names the file; the text comes from standard input.
  const auto review = run({"review", "--file-name", "src/Bank/Accounts.cs"});
  ASSERT_EQ(review.exit_code, 0) << review.out << review.err;
  const Json result = Json::parse(review.out);
  EXPECT_DOUBLE_EQ(result.at("score").get<double>(), 10.0);
  EXPECT_TRUE(result.at("function-level-code-smells").empty()) << review.out;

  const auto found = run({"enclosing-functions", "--file-name", "src/Bank/Accounts.cs", "--line-no", "12,18,40,41,53,62,66"});
  ASSERT_EQ(found.exit_code, 0) << found.out << found.err;
  std::vector<std::tuple<std::string, int, int>> functions;
  for (const auto& f : Json::parse(found.out)) {
    functions.emplace_back(f.at("name").get<std::string>(), f.at("start-line").get<int>(), f.at("end-line").get<int>());
  }
  // Sorting makes the order of the output irrelevant, but the expected list must then be in tuple
  // order: the Account at 11 before the one at 53, and ~Account last because '~' follows the
  // letters in ASCII.
  std::sort(functions.begin(), functions.end());
  const std::vector<std::tuple<std::string, int, int>> expected{
      {"Account", 11, 14}, {"Account", 53, 53}, {"Pixel", 66, 66}, {"Run.Twice", 38, 42},
      {"Run.Twice.Inner", 40, 40}, {"Sum", 62, 62}, {"~Account", 18, 18}};
  EXPECT_EQ(functions, expected) << found.out;
}

TEST(CSharpReview, KnownSmellsAreFound) {
  const Json orders = review("src/Shop/Orders.cs", kOrders);
  EXPECT_EQ(function_smells(orders), kOrdersSmells) << orders.dump(2);
  EXPECT_LT(orders.at("score").get<double>(), 9.0);
}

TEST(CSharpReview, DeltaOfAMethodWhoseConditionsWereSimplified) {
  std::string after = kOrders;
  // The first pair cuts three operands to one and the second cuts two to one, so three logical
  // operators disappear from the file.
  for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
           {"line.Discount != null && line.Discount > 0 && !customer.Blocked", "line.Discount > 0"},
           {"customer.Vip || customer.Orders > 100", "customer.Vip"}}) {
    // If the fixture no longer holds the phrase, find gives npos and replace throws
    // std::out_of_range, so a changed fixture cannot silently leave the text unedited.
    after.replace(after.find(from), from.size(), to);
  }
  // Both texts are reviewed under one path, and their raw scores are passed on to delta as opaque
  // strings.
  const std::string old_score = review("src/Shop/Orders.cs", kOrders).at("raw-score").get<std::string>();
  const std::string new_score = review("src/Shop/Orders.cs", after).at("raw-score").get<std::string>();
  const auto d = run({"delta"}, Json{{"old-score", old_score}, {"new-score", new_score}}.dump());
  ASSERT_EQ(d.exit_code, 0) << d.err;
  const Json delta = Json::parse(d.out);
  // Must be an ASSERT, as element 0 is taken next. Ship and CreateInvoice keep their smells in
  // both versions, so they are not listed.
  ASSERT_EQ(delta.at("function-level-findings").size(), 1u) << d.out;
  const Json& finding = delta.at("function-level-findings")[0];
  EXPECT_EQ(finding.at("function").at("name"), "PriceOf");
  // The replacements contain no line breaks, so the start line is the same before and after.
  EXPECT_EQ(finding.at("function").at("range").at("start-line"), 10);
  EXPECT_EQ(change_types(finding), (std::map<std::string, std::string>{{"Complex Method", "improved"}, {"Complex Conditional", "fixed"}}));
  EXPECT_GT(delta.at("score-change").get<double>(), 0.0);
}

TEST(CSharpServerReview, TheServerReviewsCSharpLikeTheCommand) {
  vx_test::EditorClient editor;
  auto answer = editor.request("vx-ide/review", {{"path", "src/Shop/Orders.cs"}, {"fileContent", kOrders}});
  // The answer is not const, so looking up an absent "result" yields null and fails this check
  // with the whole answer printed.
  ASSERT_TRUE(answer["result"].is_object()) << answer;
  std::set<std::string> functions;
  for (const auto& fn : answer["result"]["functionLevelCodeSmells"]) functions.insert(fn["function"].get<std::string>());
  EXPECT_EQ(functions, (std::set<std::string>{"PriceOf", "Ship", "CreateInvoice"})) << answer;
  EXPECT_LT(answer["result"]["score"].get<double>(), 9.0);
}

// What a score holds of a file's functions: how many there are, the highest complexity and the
// most arguments, each with the function that has it.
std::string measured(const std::string& raw_score) {
  using veltarion::util::Value;
  // The raw score is an encoded value, which is decoded here so that single measures can be
  // compared.
  const Value decoded = veltarion::devtools::ide::decode_serialized_b64(raw_score);
  const Value* app = decoded.get(Value::keyword("raw-score"));
  // Steps down from raw-score to details to app-code; once a key is missing the pointer stays null
  // through the remaining steps. The caller then gets the decoded text in place of measures, which
  // shows up in the failed comparison.
  for (const char* key : {"details", "app-code"}) app = app == nullptr ? nullptr : app->get(Value::keyword(key));
  if (app == nullptr) return "no app-code in " + veltarion::util::to_edn(decoded);
  // Accepts a null map as well, so absent argument data prints as "-". Strings keep their EDN
  // quotes, which is why the expected texts hold \"Get\" with quotes.
  const auto at = [&](const Value* map, const char* key) {
    const Value* v = map == nullptr ? nullptr : map->get(Value::keyword(key));
    return v == nullptr ? std::string("-") : veltarion::util::to_edn(*v);
  };
  const Value* args = app->get(Value::keyword("fn-args"));
  return at(app, "n-functions") + " functions, cc " + at(app, "cc-max") + " " + at(app, "cc-max-name") + " of " +
         at(app, "cc-total") + ", args " + at(args, "max-args") + " " + at(args, "max-arg-name") + " of " +
         at(args, "n-args");
}

// Nullable marks before the ':' of a constraint or an initialiser open no conditional, and an
// expression-bodied local function is a function of its own, its parameters and decisions not
// its enclosing method's: the one-shot review and the server answer alike.
TEST(CSharpReview, ShapesOfValidCodeMeasureAlikeThroughReviewAndServer) {
  struct Case {
    const char* what;
    std::string text;
    std::string measures;
  };
  const std::vector<Case> cases{
      {"a nullable return type before a constraint",
       "class C {\n  public T? Get<T>(object o) where T : class {\n    return null;\n  }\n}\n",
       "1 functions, cc 1 \"Get\" of 1, args 1 \"Get\" of 1"},
      {"a nullable parameter before a base call",
       "class E : Exception {\n  public E(string m, System.Exception? inner) : base(m, inner) {\n  }\n}\n",
       "1 functions, cc 1 \"E\" of 1, args 0 \"<unknown>\" of 2"},
      {"an expression-bodied local function",
       "class C {\n  void Outer(int a) {\n    static int Twice(int c) => c ?? 2;\n    var x = Twice(a);\n  }\n}\n",
       "2 functions, cc 2 \"Outer.Twice\" of 3, args 1 \"Outer\" of 2"},
  };
  // Both run in a folder of their own: under a tests folder the file would be test code.
  const vx_test::TempDir project{"vx-ide-csharp"};
  vx_test::EditorClient::Options in_project;
  in_project.cwd = project.path();
  vx_test::EditorClient editor(in_project);
  // One server answers for all the cases under the same path, so each answer has to follow the
  // content sent with it and not an earlier one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    vx_test::VxIde vx;
    vx_test::RunOptions o;
    o.cwd = project.path().string();
    o.stdin_text = c.text;
    const auto r = vx.run({"review", "--file-name", "src/C.cs"}, o);
    // An ASSERT leaves the whole test, so the cases after a failing one do not run; the trace
    // names the case that stopped it.
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(measured(Json::parse(r.out).at("raw-score").get<std::string>()), c.measures);
    auto answer = editor.request("vx-ide/review", {{"path", "src/C.cs"}, {"fileContent", c.text}});
    ASSERT_TRUE(answer["result"].is_object()) << answer;
    EXPECT_EQ(measured(answer["result"]["rawScore"].get<std::string>()), c.measures);
  }
}

}  // namespace
