// C++ files through the built binary: the review of a file with known smells, the delta
// from it to a clean file, and a UML model whose C++ behaviours are reviewed like functions.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <map>
#include <set>
#include <algorithm>
#include <string>

#include "editor_client.hpp"
#include "support/run_binary.hpp"
#include "support/temp_dir.hpp"

namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

std::string fixture(const std::string& dir, const std::string& name) {
  return vx_test::read_file(fs::path(VX_FIXTURES_DIR) / dir / name);
}

class CppSmellsReview : public ::testing::Test {
 protected:
  vx_test::RunResult run(const std::vector<std::string>& args, const std::string& stdin_text) const {
    vx_test::RunOptions o;
    o.cwd = tmp_.path().string();
    o.stdin_text = stdin_text;
    return vx_.run(args, o);
  }

  Json review(const std::string& name, const std::string& content) const {
    const auto r = run({"review", "--file-name", name}, content);
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    return Json::parse(r.out);
  }

  static std::set<std::string> smells_of(const Json& review, const std::string& function) {
    std::set<std::string> smells;
    for (const auto& fn : review.at("function-level-code-smells")) {
      EXPECT_EQ(fn.at("function"), function);
      for (const auto& s : fn.at("code-smells"))
        smells.insert(s.at("category").get<std::string>() + ": " + s.at("details").get<std::string>());
    }
    return smells;
  }

  vx_test::TempDir tmp_{"vx-ide-cpp-smells"};
  vx_test::VxIde vx_;
};

TEST_F(CppSmellsReview, SmellsOfTheBillingFixture) {
  const Json r = review("src/billing.cpp", fixture("cpp", "Billing.cpp"));
  EXPECT_LT(r.at("score").get<double>(), 10.0) << r.dump();
  EXPECT_EQ(smells_of(r, "price"),
            (std::set<std::string>{"Bumpy Road Ahead: bumps = 3",
                                   "Complex Conditional: 2 complex conditional expressions",
                                   "Complex Method: cc = 20", "Deep, Nested Complexity: Nesting depth = 5 conditionals",
                                   "Excess Number of Function Arguments: Arguments = 7"}))
      << r.dump();
}

using SmellsByFunction = std::map<std::string, std::set<std::string>>;

// Every function's findings as "category: details".
SmellsByFunction smells_by_function(const Json& review) {
  SmellsByFunction smells;
  for (const auto& fn : review.at("function-level-code-smells")) {
    for (const auto& s : fn.at("code-smells"))
      smells[fn.at("function").get<std::string>()].insert(s.at("category").get<std::string>() + ": " +
                                                          s.at("details").get<std::string>());
  }
  return smells;
}

const std::set<std::string> kFiveArguments{"Excess Number of Function Arguments: Arguments = 5"};

TEST_F(CppSmellsReview, ParametersBesidePointersToFunctionsAndMembersAreCounted) {
  const Json r = review("src/callbacks.cpp", fixture("cpp", "Callbacks.cpp"));
  EXPECT_EQ(smells_by_function(r),
            (SmellsByFunction{{"dispatch", kFiveArguments}, {"sum", kFiveArguments}, {"span", kFiveArguments}}))
      << r.dump();
}

// A qualified member function keeps its parameters, with an annotation macro after them too;
// a constructor's initialiser with five values is a call, not five parameters, and one with
// a word before its name keeps its own five.
TEST_F(CppSmellsReview, QualifiedHeadsAndInitialisersCountTheirOwnParameters) {
  const Json r = review("src/qualified.cpp", fixture("cpp", "Qualified.cpp"));
  EXPECT_EQ(smells_by_function(r), (SmellsByFunction{{"Box::area", kFiveArguments},
                                                     {"Box::at", kFiveArguments},
                                                     {"Box::Box", kFiveArguments},
                                                     {"Box::run", kFiveArguments}}))
      << r.dump();
}

// Attributes, an alignment and decltype(auto) in heads name no function and hide no parameter
// list, a parameter of any shape counts, a function returning a pointer to a function and one
// whose heads a conditional splits keep their parameters, and a branch's likelihood leaves the
// nesting as written: the command and the server alike.
TEST_F(CppSmellsReview, ValidHeadsOfEveryShapeCountTheirParameters) {
  const SmellsByFunction expected{{"fallback", kFiveArguments},
                                  {"unused_tail", kFiveArguments},
                                  {"forward_call", kFiveArguments},
                                  {"defaults", kFiveArguments},
                                  {"configured", kFiveArguments},
                                  {"install", kFiveArguments},
                                  {"span", kFiveArguments},
                                  {"likely_depth", {"Deep, Nested Complexity: Nesting depth = 4 conditionals"}}};
  const std::string text = fixture("cpp", "ValidHeads.cpp");
  const Json command = review("src/valid_heads.cpp", text);
  EXPECT_EQ(smells_by_function(command), expected) << command.dump();
  vx_test::EditorClient editor;
  const auto answer = editor.request("vx-ide/review", {{"path", "src/valid_heads.cpp"}, {"fileContent", text}});
  ASSERT_TRUE(answer.contains("result")) << answer;
  EXPECT_EQ(answer["result"]["score"], command.at("score")) << answer;
  SmellsByFunction served;
  for (const auto& fn : answer["result"]["functionLevelCodeSmells"]) {
    for (const auto& s : fn["codeSmells"])
      served[fn["function"].get<std::string>()].insert(s["category"].get<std::string>() + ": " +
                                                       s["details"].get<std::string>());
  }
  EXPECT_EQ(served, expected) << answer;
}

TEST_F(CppSmellsReview, DeltaToTheCleanLedger) {
  const std::string before = review("src/billing.cpp", fixture("cpp", "Billing.cpp")).at("raw-score");
  const Json clean = review("src/billing.cpp", fixture("cpp", "Ledger.cpp"));
  EXPECT_EQ(clean.at("score"), 10.0);
  const auto d = run({"delta"}, Json{{"old-score", before}, {"new-score", clean.at("raw-score")}}.dump());
  ASSERT_EQ(d.exit_code, 0) << d.err;
  const Json delta = Json::parse(d.out);
  EXPECT_EQ(delta.at("new-score"), 10.0) << d.out;
  EXPECT_GT(delta.at("score-change").get<double>(), 0.0);
}

TEST_F(CppSmellsReview, UmlModelBehavioursAreReviewed) {
  const Json r = review("model/Motor.efx", fixture("uml", "Motor.efx"));
  const auto smells = smells_of(r, "regulate");
  EXPECT_TRUE(smells.count("Deep, Nested Complexity: Nesting depth = 4 conditionals")) << r.dump();
  // A model that is no XML reviews to nothing, with the parse failure logged.
  const auto broken = run({"review", "--file-name", "model/Motor.efx"}, "<xmi:XMI><uml:Class>");
  EXPECT_EQ(broken.exit_code, 0) << broken.out << broken.err;
  EXPECT_TRUE(Json::parse(broken.out).at("function-level-code-smells").empty());
  EXPECT_NE(broken.err.find("failed to parse"), std::string::npos) << broken.err;
  // Saved with CR line ends, the model is one line to the review (a lone CR ends no line), and
  // its functions are placed on that line: a review, not an unexpected error.
  std::string cr_only = fixture("uml", "Motor.efx");
  std::replace(cr_only.begin(), cr_only.end(), '\n', '\r');
  const auto one_line = run({"review", "--file-name", "model/Motor.efx"}, cr_only);
  ASSERT_EQ(one_line.exit_code, 0) << one_line.out << one_line.err;
  EXPECT_TRUE(Json::parse(one_line.out).contains("raw-score")) << one_line.out;
}

TEST_F(CppSmellsReview, AnEscapedBehaviourBodyIsMeasuredAsTheCppItHolds) {
  // The body's <, > and & are escaped in the XML; the code it holds is that of the .cpp.
  const Json model = review("model/Gate.efx", fixture("uml", "Escaped.efx"));
  const Json cpp = review("src/gate.cpp", fixture("uml", "Escaped.cpp"));
  const auto smells = smells_of(model, "admit");
  EXPECT_EQ(smells, smells_of(cpp, "admit")) << model.dump() << "\n" << cpp.dump();
  EXPECT_TRUE(smells.count("Complex Method: cc = 16")) << model.dump();
  EXPECT_LT(model.at("score").get<double>(), 10.0);
}

}  // namespace
