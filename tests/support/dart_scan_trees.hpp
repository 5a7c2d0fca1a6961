#pragma once

// The Dart scan's parser with its own answers on or off (off: the engine predicts everything),
// for holding its trees to the engine's.

#include <antlr4-runtime.h>

#include <string>
#include <vector>

#include "Dart2Lexer.h"
#include "hotspots_lumora/languages/dart/dart_bounded_parser.hpp"
#include "support/predicted_trees.hpp"

namespace vx_test {

class DartAnsweringParser : public hotspots_lumora::languages::DartScanParser {
 public:
  explicit DartAnsweringParser(antlr4::TokenStream* input) : DartScanParser(input) {
    getInterpreter<hotspots_lumora::languages::DartScanPredictions>()->answer(answered);
  }
  static inline bool answered = true;
};

// A text's tree as the function scan reads it, with the parser's own answers or without them.
inline TwoStageTree dart_scan_tree(const std::string& text, bool answered) {
  DartAnsweringParser::answered = answered;
  return two_stage_tree<hotspots_lumora::languages::generated::Dart2Lexer, DartAnsweringParser>(
      text, [](auto& p) -> antlr4::ParserRuleContext* { return p.compilationUnit(); }, {});
}

// Initialisers, defaults and the arguments of annotations, enum values and redirections: runs
// of tokens the scan's fast stage reads without a second stage, in forms the grammar knows no
// expression of (collection for and if, records, spreads, a conditional).
inline const std::vector<std::string>& dart_runs_of_tokens() {
  static const std::vector<std::string> texts = {
      "class A {\n  static final Map<String, int> t = {for (var k in ['a']) k: k.length};\n"
      "  static const pair = (1, 2), rest = [...a, ...b];\n  static final f = x < y ? () {} : null;\n}\n",
      "class A {\n  A(this.n, {int Function(int a, int b) cmp = _c, List<int> xs = const [1, 2]});\n"
      "  void f([int b = 1, (int, int) p = (1, 2)]) {}\n  void g([int c = 1 < 2 ? 3 : 4]) {}\n"
      "  A.zero() : this(0, [if (t) 1]);\n}\n",
      "@Tagged(values: [if (true) 1], pair: (1, 2))\nvoid g() {}\n"
      "enum Planet {\n  earth(mass: 5.9e24, moons: [for (var m in ms) m]);\n  const Planet({required this.mass});\n}\n",
      "final top = {...base, if (debug) 'x': 1};\nconst pair = (1, 2);\nvoid h() {}\n",
  };
  return texts;
}

}  // namespace vx_test
