// The parser base builds the trees the runtime builds: its terminal nodes, made in blocks of
// its own, stand where the runtime's would, under the same parents, and tokens taken while
// recovering from a syntax error still join the tree as error nodes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <antlr4-runtime.h>

#include "JavaMicroParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/java/java_measure_lexers.hpp"
#include "support/listener_results.hpp"

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;

namespace {

// A parse listener that does nothing: with one attached, the runtime makes every node itself.
class Silent : public antlr4::tree::ParseTreeListener {
 public:
  void visitTerminal(antlr4::tree::TerminalNode*) override {}
  void visitErrorNode(antlr4::tree::ErrorNode*) override {}
  void enterEveryRule(antlr4::ParserRuleContext*) override {}
  void exitEveryRule(antlr4::ParserRuleContext*) override {}
};

struct Tree {
  std::string text;
  std::size_t terminals = 0;
  std::size_t error_nodes = 0;
  std::size_t terminals_by_class = 0;  // those the tree readers take for terminals
  std::size_t wrong_parents = 0;
};

Tree read(antlr4::tree::ParseTree* node, antlr4::Parser& parser) {
  Tree out;
  out.text = vx_test::rule_tree(node, parser.getRuleNames(), {});
  std::vector<antlr4::tree::ParseTree*> open{node};
  while (!open.empty()) {
    antlr4::tree::ParseTree* at = open.back();
    open.pop_back();
    for (antlr4::tree::ParseTree* child : at->children) {
      if (child->parent != at) ++out.wrong_parents;
      if (hl::is_terminal(child)) ++out.terminals_by_class;
      if (dynamic_cast<antlr4::tree::TerminalNode*>(child) != nullptr) {
        ++out.terminals;
        if (dynamic_cast<antlr4::tree::ErrorNode*>(child) != nullptr) ++out.error_nodes;
      }
      open.push_back(child);
    }
  }
  return out;
}

// One parse in the recovering mode, the runtime making the nodes when `runtime_nodes`.
Tree parse(const std::string& text, bool runtime_nodes) {
  hl::ParseLock lock;
  hl::LenientInputStream chars(text);
  hl::JavaScanLexer lexer(&chars);
  hl::ParseTokenStream tokens(&lexer);
  gen::JavaMicroParser parser(&tokens);
  parser.removeErrorListeners();
  Silent silent;
  if (runtime_nodes) parser.addParseListener(&silent);
  parser.getInterpreter<antlr4::atn::ParserATNSimulator>()->setPredictionMode(antlr4::atn::PredictionMode::LL);
  Tree tree = read(parser.translationunit(), parser);
  parser.removeParseListeners();
  return tree;
}

TEST(InterruptibleParser, BuildsTheRuntimesTree) {
  std::string many_tokens = "class A {\n";
  for (int i = 0; i < 120; ++i) many_tokens += "  int f" + std::to_string(i) + "(int a) { return a + " + std::to_string(i) + "; }\n";
  many_tokens += "}\n";
  // Closers that nothing opened: recovery drops each, an error node apiece.
  std::string no_code;
  for (int i = 0; i < 700; ++i) no_code += "} ) ] ";
  const std::vector<std::pair<const char*, std::string>> texts = {
      {"empty", ""},
      {"one method", "class A { void f() { g(1); } }\n"},
      {"over a thousand tokens", many_tokens},
      {"syntax errors", "class D {\n  void f() {\n    if (x) {\n  }\n}\n}\n} ) ] class E { int g( {\n"},
      {"a long stretch of no code", no_code + "\nclass F { void h() {} }\n"},
  };
  for (const auto& [what, text] : texts) {
    SCOPED_TRACE(what);
    const Tree ours = parse(text, false);
    const Tree runtime = parse(text, true);
    EXPECT_EQ(ours.text, runtime.text);
    EXPECT_EQ(ours.terminals, runtime.terminals);
    EXPECT_EQ(ours.error_nodes, runtime.error_nodes);
    EXPECT_EQ(ours.terminals_by_class, ours.terminals);
    EXPECT_EQ(ours.wrong_parents, 0u);
  }
  EXPECT_GT(parse(many_tokens, false).terminals, 1000u);  // several blocks
  EXPECT_GT(parse(texts[3].second, false).error_nodes, 0u);
  EXPECT_GE(parse(texts[4].second, false).error_nodes, 700u);
}

}  // namespace
