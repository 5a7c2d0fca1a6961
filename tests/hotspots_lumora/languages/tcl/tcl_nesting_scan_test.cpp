// The Tcl nesting scan reads the fixtures whose braces pair itself (the register holds it to
// the parse it stands for on every text), and the measure's parse leaves the tokens of
// `anything` out of its tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TclParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/prediction/tokens_left_out.hpp"
#include "hotspots_lumora/languages/tcl/tcl_lexer.hpp"
#include "hotspots_lumora/languages/tcl/tcl_nesting_scan.hpp"
#include "hotspots_lumora/languages/tcl/tcl_predictions.hpp"
#include "support/temp_dir.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

std::string fixture_text(const std::string& name) {
  return vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/tcl/" + name);
}

// The fixtures whose braces pair are read by the scan itself; a file-level comment whose brace
// pairs with nothing sends its file to the parse (the register holds both to the parse's answers).
TEST(TclNestingScan, TakesTheFixturesWhoseBracesPair) {
  for (const char* name : {"clean.tcl", "patterns.tcl", "shipping.tcl", "walk.tcl"}) {
    EXPECT_TRUE(hl::tcl::tcl_nesting_in(fixture_text(name)).has_value()) << name;
  }
  EXPECT_FALSE(hl::tcl::tcl_nesting_in(fixture_text("words.tcl")).has_value());
}

// The nodes of the nesting parse's tree, depth first: each rule node with its rule and first
// and last token, each token node with its token (error nodes marked), tokens of `anything`
// left out of the list where `drop_anything_tokens`.
template <class Parser>
std::vector<std::string> nesting_tree_nodes(const std::string& text, bool drop_anything_tokens, auto&&... args) {
  using P = hl::generated::TclParser;
  hl::LenientInputStream chars(text);
  hl::tcl::TclScanLexer lexer(&chars);
  hl::ParseTokenStream tokens(&lexer);
  Parser parser(&tokens, args...);
  parser.removeErrorListeners();
  tokens.fill();
  std::vector<std::string> out;
  std::vector<antlr4::tree::ParseTree*> stack{parser.complexity_scope()};
  while (!stack.empty()) {
    antlr4::tree::ParseTree* node = stack.back();
    stack.pop_back();
    if (auto* terminal = dynamic_cast<antlr4::tree::TerminalNode*>(node)) {
      const bool error = dynamic_cast<antlr4::tree::ErrorNode*>(node) != nullptr;
      const auto* parent = dynamic_cast<antlr4::ParserRuleContext*>(node->parent);
      if (drop_anything_tokens && !error && parent != nullptr && parent->getRuleIndex() == P::RuleAnything) continue;
      out.push_back((error ? "error " : "token ") + std::to_string(terminal->getSymbol()->getTokenIndex()));
      continue;
    }
    auto* rule = static_cast<antlr4::ParserRuleContext*>(node);
    out.push_back("rule " + std::to_string(rule->getRuleIndex()) + " " +
                  std::to_string(rule->getStart()->getTokenIndex()) + "-" +
                  (rule->getStop() != nullptr ? std::to_string(rule->getStop()->getTokenIndex()) : "none"));
    for (auto it = rule->children.rbegin(); it != rule->children.rend(); ++it) stack.push_back(*it);
  }
  return out;
}

TEST(TclNestingMeasureParse, LeavesTheTokensOfAnythingOutOfTheTree) {
  for (const std::string& text : std::vector<std::string>{
           "set x 1\nif {$a && $b} {\n  foreach x $l {puts $x}\n} else {y}\n",
           fixture_text("walk.tcl"),
           // Braces that do not balance, and a text ending inside a body: the row's own parse.
           fixture_text("words.tcl"),
           "proc p {} {\n  foreach x $l {\n    if {$x} {\n      y\n  }\n}\n",
           "} if {1} {x}\n",
           "proc a {} {\n  if {$x} {\n",
       }) {
    using LeftOut = hl::TokensLeftOut<hl::tcl::TclNestingParser>;
    const auto full = nesting_tree_nodes<hl::tcl::TclNestingParser>(text, false);
    const auto kept = nesting_tree_nodes<hl::tcl::TclNestingParser>(text, true);
    EXPECT_LT(kept.size(), full.size()) << text;
    const LeftOut::LeftOut in_anything = [](const antlr4::ParserRuleContext* ctx) {
      return ctx->getRuleIndex() == hl::generated::TclParser::RuleAnything;
    };
    EXPECT_EQ(nesting_tree_nodes<LeftOut>(text, false, in_anything), kept) << text;
  }
}

}  // namespace
