// Dart texts whose braces do not balance (a block typed before its '}', a '}' deleted): the
// nesting measure reads them as the fast stage does, with the blocks left open closed at the
// end of the text, the file scan tells test-framework calls from plain tokens as the fast
// stage does, and every text the fast stage parses keeps its tree.
// The generated parser has a TEST() token accessor: its headers come before the test macros.
#include "Dart2Lexer.h"
#include "Dart2Parser.h"
#include "hotspots_lumora/languages/dart/dart_bounded_parser.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "support/expected_functions.hpp"
#include "support/grammar_tokens.hpp"
#include "support/nesting_results.hpp"
#include "support/temp_dir.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;
namespace gen = hotspots_lumora::languages::generated;

namespace {

// The nesting tree `Parser` gives `text` through the two-stage driver.
template <class Parser>
vx_test::StagedTree nesting_tree_of(const std::string& text) {
  return vx_test::staged_tree<gen::Dart2Lexer, Parser>(text,
                                                       [](gen::Dart2Parser& p) { return p.nested_complexity_entry(); });
}

// The file scan's tree of `text` (`compilationUnit`).
template <class Parser>
vx_test::StagedTree scan_tree_of(const std::string& text) {
  return vx_test::staged_tree<gen::Dart2Lexer, Parser>(text, [](gen::Dart2Parser& p) { return p.compilationUnit(); });
}

std::string fixture(const std::string& name) {
  return vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/dart/" + name);
}

// Texts the fast stage parses, balanced or not: a '}' too many is a plain token, an `if`
// whose condition never closes or whose body is an arrow is plain tokens.
std::vector<std::string> fast_stage_texts() {
  return {
      fixture("shipping.dart"),
      fixture("clean.dart"),
      fixture("calculator_test.dart"),
      "void f() {\n  if (a && (b || c)) {\n    do {\n      x();\n    } while (y);\n  } else {\n    z();\n  }\n}\n",
      "void f() {\n  switch (k) {\n    case 1:\n      for (;;) {}\n  }\n}\n}\n}\n",
      "void f() {\n  if (a {\n    x();\n  }\n  if (b) => c;\n}\n",
      "if () x; if (a) => b",
  };
}

TEST(DartUnbalanced, TextsTheFastStageParsesKeepTheirTrees) {
  for (const auto& text : fast_stage_texts()) {
    const auto generated = nesting_tree_of<gen::Dart2Parser>(text);
    const auto bounded = nesting_tree_of<hl::DartBoundedParser>(text);
    EXPECT_FALSE(generated.full_pass) << text;
    EXPECT_FALSE(bounded.full_pass) << text;
    EXPECT_EQ(bounded.text, generated.text) << text;
  }
}

TEST(DartUnbalanced, TheScansOwnDecisionIsTheGrammars) {
  const auto& atn = hl::DartScanParser(nullptr).getATN();
  const auto* state = atn.decisionToState.at(hl::DartScanPredictions::function_body_statement(atn));
  EXPECT_EQ(state->ruleIndex, gen::Dart2Parser::RuleFunction_body_statement);
  EXPECT_EQ(state->transitions.size(), 6U);
}

// A test file whose body of one test or group lost its "});" or its '}': the calls after it are
// still told apart locally, and the scan's tree is the one full context gives.
TEST(DartUnbalanced, TestCallsInABodyLeftOpenKeepTheScansTree) {
  const std::string calculator = fixture("calculator_test.dart");
  std::vector<std::string> texts;
  for (const char* closing : {"    });\n", "  });\n", "}\n"}) {
    for (std::size_t at = calculator.find(closing); at != std::string::npos; at = calculator.find(closing, at + 1)) {
      if (at > 0 && calculator[at - 1] != '\n') continue;
      texts.push_back(calculator.substr(0, at) + calculator.substr(at + std::strlen(closing)));
    }
  }
  texts.push_back("void main() {\n  group('g', () {\n    test('a', () {\n      expect(1, 1);\n  });\n}\n");
  for (const auto& text : texts) {
    const auto generated = scan_tree_of<gen::Dart2Parser>(text);
    const auto scan = scan_tree_of<hl::DartScanParser>(text);
    EXPECT_TRUE(generated.full_pass) << text;
    EXPECT_EQ(scan.text, generated.text) << text;
  }
  for (const auto& text : fast_stage_texts()) {
    const auto generated = scan_tree_of<gen::Dart2Parser>(text);
    const auto scan = scan_tree_of<hl::DartScanParser>(text);
    EXPECT_EQ(scan.full_pass, generated.full_pass) << text;
    EXPECT_EQ(scan.text, generated.text) << text;
  }
}

// A text the fast stage gives up on (a stray token at its end, a list typed before its ')'):
// the second stage predicts a parameter list's form as the fast stage does, and the scan's
// tree is still the one full context gives, for every form of list.
TEST(DartUnbalanced, ParameterListsAfterAStrayTokenKeepTheScansTree) {
  const std::string lists =
      "int a() => 1;\n"
      "int b(int x) { return x; }\n"
      "int c(int x,) => x;\n"
      "int d(int x, [int y = 2]) => x + y;\n"
      "int e(int x, {int y = 1, required int z}) => x;\n"
      "int f({int y = 1}) => y;\n"
      "int g(int h(int v), void Function(String)? cb) => h(1);\n"
      "class K {\n  final int x;\n  K(this.x, [int? y]);\n  K.named({required this.x});\n"
      "  int m(int a, int b) { return a + b; }\n  set v(int value) {}\n}\n";
  std::vector<std::string> texts;
  for (const char* stray : {")\n", "}\n", "int z(int x\n", "int z(int x, {\n", "(\n"}) texts.push_back(lists + stray);
  texts.push_back(lists.substr(0, lists.find("int d(")) + ")\n" + lists.substr(lists.find("int d(")));
  for (const auto& text : texts) {
    const auto generated = scan_tree_of<gen::Dart2Parser>(text);
    const auto scan = scan_tree_of<hl::DartScanParser>(text);
    EXPECT_TRUE(generated.full_pass) << text;
    EXPECT_EQ(scan.full_pass, generated.full_pass) << text;
    EXPECT_EQ(scan.text, generated.text) << text;
  }
}

int decisions(const std::string& text) { return (*hr::complexity_parser_for(".dart"))("a.dart", text); }

TEST(DartUnbalanced, BlocksLeftOpenCloseAtTheEndOfTheText) {
  struct Case {
    const char* text;
    std::vector<vx_test::FunctionLines> functions;
    int decisions;  // of the whole text as one function's text
    std::vector<int> depths;
    bool second_stage;  // whether the fast stage gives up on it
  };
  const std::vector<Case> cases = {
      // A block being typed: the new if and everything after it stay inside it, and the
      // function runs to the end of the text.
      {"void f() {\n  if (a) {\n    if (b) {\n      x();\n  }\n}\n", {{"f", 1, 6}}, 2, {1, 2}, true},
      // The inner block lost its '}': the outer if's '}' closes it, the function's closes the
      // outer one, and the function's own block is closed at the end.
      {"void f() {\n  if (a) {\n    while (b) {\n      x();\n    }\n  if (c) {\n    y();\n  }\n}\n",
       {{"f", 1, 9}}, 3, {1, 2, 2}, true},
      // A block opened with nothing after it to close it is plain tokens.
      {"void f() {\n  if (a) {\n", {{"f", 1, 2}}, 1, {}, false},
      {"if (a) { x;", {}, 1, {}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vx_test::function_lines("a.dart", c.text), c.functions) << c.text;
    EXPECT_EQ(decisions(c.text), c.decisions) << c.text;
    EXPECT_EQ(vx_test::depths(vx_test::nesting_of(".dart", c.text)), c.depths) << c.text;
    EXPECT_EQ(nesting_tree_of<hl::DartBoundedParser>(c.text).full_pass, c.second_stage) << c.text;
  }
}

}  // namespace
