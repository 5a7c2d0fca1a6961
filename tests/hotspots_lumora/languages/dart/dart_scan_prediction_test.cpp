// The Dart scan's parser past its first function types, and the runs of tokens it reads in the
// fast stage (the register holds its trees to the engine's on every text).
#include <antlr4-runtime.h>

#include <string>
#include <vector>

#include "Dart2Lexer.h"
#include "hotspots_lumora/languages/dart/dart_bounded_parser.hpp"
#include "support/dart_scan_trees.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

namespace gen = hotspots_lumora::languages::generated;
namespace hl = hotspots_lumora::languages;

namespace {

vx_test::TwoStageTree tree_of(const std::string& text, bool answered) { return vx_test::dart_scan_tree(text, answered); }

void expect_engines_tree(const std::string& text) {
  const auto answered = tree_of(text, true);
  const auto engine = tree_of(text, false);
  EXPECT_EQ(answered.tree, engine.tree) << text;
  EXPECT_EQ(answered.full_pass, engine.full_pass) << text;
}

// Past its first function types a process leaves them to the engine, which keeps what it
// builds: the same trees either way.
TEST(DartScanPrediction, FunctionTypesPastTheFirstAreTheEngines) {
  const std::string text = "typedef A = void Function(int);\nclass B {\n  void Function()? cb;\n  void f(void Function(int) g) {}\n}\n";
  hl::DartScanPredictions::allow_own_stack_function_types(1);
  const auto partly = tree_of(text, true);
  hl::DartScanPredictions::allow_own_stack_function_types(0);
  const auto none = tree_of(text, true);
  EXPECT_EQ(partly.tree, none.tree);
  EXPECT_FALSE(partly.full_pass);
  EXPECT_EQ(partly.tree, tree_of(text, false).tree);
  hl::DartScanPredictions::allow_own_stack_function_types(1000);
}

// A static field's initialiser, a parameter's default and the arguments of an annotation, an
// enum value or a redirection are runs of tokens: what no measure reads inside is not read as
// an expression, so forms the grammar knows no expression of (collection for and if, records,
// spreads, a conditional) take no second stage.
TEST(DartScanPrediction, InitialisersDefaultsAndArgumentsAreReadInTheFastStage) {
  const std::vector<std::string> texts = {
      "class A {\n  static final Map<String, int> t = {for (var k in ['a']) k: k.length};\n"
      "  static const pair = (1, 2), rest = [...a, ...b];\n  static final f = x < y ? () {} : null;\n}\n",
      "class A {\n  A(this.n, {int Function(int a, int b) cmp = _c, List<int> xs = const [1, 2]});\n"
      "  void f([int b = 1, (int, int) p = (1, 2)]) {}\n  void g([int c = 1 < 2 ? 3 : 4]) {}\n"
      "  A.zero() : this(0, [if (t) 1]);\n}\n",
      "@Tagged(values: [if (true) 1], pair: (1, 2))\nvoid g() {}\n"
      "enum Planet {\n  earth(mass: 5.9e24, moons: [for (var m in ms) m]);\n  const Planet({required this.mass});\n}\n",
      "final top = {...base, if (debug) 'x': 1};\nconst pair = (1, 2);\nvoid h() {}\n",
  };
  for (const auto& text : texts) {
    EXPECT_FALSE(tree_of(text, true).full_pass) << text;
    expect_engines_tree(text);
  }
}

}  // namespace

