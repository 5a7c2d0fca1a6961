// The Tcl nesting scan against the parse it stands for: wherever it reads a text, its blocks,
// depths, lines and complex conditionals are those the nesting counter records over the tree;
// where the braces do not balance or a choice would be the engine's, it declines and the row's
// answer is the parse's. The measure's parse leaves the tokens of `anything` out of its tree,
// and gives the full tree's answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TclParser.h"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/parser.hpp"
#include "hotspots_lumora/languages/tcl/tcl_lexer.hpp"
#include "hotspots_lumora/languages/tcl/tcl_nested_complexity_counter.hpp"
#include "hotspots_lumora/languages/tcl/tcl_nesting_parser.hpp"
#include "hotspots_lumora/languages/tcl/tcl_nesting_scan.hpp"
#include "hotspots_lumora/languages/tokens_left_out.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "support/nesting_results.hpp"
#include "support/predicted_trees.hpp"
#include "support/stitched_texts.hpp"
#include "support/temp_dir.hpp"

namespace hl = hotspots_lumora::languages;
namespace hc = hotspots_lumora::recommendations::complexity;

namespace {

hc::NestingResult tree_nesting(const std::string& text) {
  static const auto parser =
      hc::make_nested_parser<hl::tcl::TclScanLexer, hl::tcl::TclNestingParser, hl::TclNestedComplexityCounter>(
          "tcl-nesting-tree", [](hl::tcl::TclNestingParser& p) { return p.complexity_scope(); });
  return (*parser)("a.tcl", text);
}

// Whether the scan read the text; where it did, its result must be the tree's, and where it
// read tokens (a text with no structure keyword has no structure, whatever its braces) the
// parse must have needed no full-context pass (which would mean the text is no valid input).
bool scan_agrees(const std::string& text) {
  const auto scanned = hl::tcl::tcl_nesting_in(text);
  const auto before = hl::full_context_pass_count().load();
  const auto tree = tree_nesting(text);
  if (!scanned) return false;
  if (hl::tcl::holds_any(hl::tcl::tcl_structure_words(), text)) {
    EXPECT_EQ(hl::full_context_pass_count().load(), before) << "read by the scan, not by the fast parse: " << text;
  }
  EXPECT_EQ(*scanned, tree) << text;
  return true;
}

std::string fixture_text(const std::string& name) {
  return vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/tcl/" + name);
}

TEST(TclNestingScan, ReadsEachConstructAsTheParseDoes) {
  const std::vector<std::string> texts = {
      "",
      "set x 1\nreturn $x\n",
      "if {$a && $b} {\n  foreach x $l {\n    while {$x || $y} {z}\n  }\n} elseif {$c} then {q} else {\n"
      "  for {set i 0} {$i < 3 && $j} {incr i} {r}\n}\n",
      "if $x {y}\nwhile 1 {z}\nif [f] {w}\n",
      "if {a}\n{b}\nif {a} {b}{c}\n",
      "switch -exact -- $x {\n  a {if {1} {}}\n  default {}\n}\n",
      "switch $x\nset y {a}\n",
      "proc p {} {\n  switch $x\n}\nset y {a}\n",
      "set r [expr {$a && $b}]\n",
      "# if {a} {b}\n",
      "for {set i 0} {$i<3} {body}\n",
      "else if {$b} {y}\n",
      "elseif {x} {y}\n",
      "foreach x [list a set b] {y}\nforeach x [info proc *] {y}\n",
      "foreach x $l {a}\nforeach {k v} [array get arr] {b}\nforeach x [lsort [array names a]] {c}\n"
      "foreach a $l1 b $l2 {x}\n",
      // A later group on the foreach's own line is its body; the next command is not.
      "foreach x $l {a} {b}\nforeach x $l {\n  if {$x > 1} {\n    if {$x} {y}\n  }\n}\ncatch {close $f}\n",
      "foreach x $a {if {$x} {y}}; puts {done}\nforeach y \\\n $b {c} {d}\n",
      "foreach x [lsort [glob *]] y $b {\n  while {1} {break}\n}\n",
      "foreach {a b} {$x && $y} {c}\nforeach x [f {$a || $b}] {c}\n",
      // Brackets that close nothing, or more than they open; too few words; no body.
      "foreach x [a ] ] {b}\n",
      "foreach x ] [ {b}\n",
      "foreach x [ y {b}\n",
      "foreach x [] {b}\nforeach x [[a] b] {c}\nforeach [x] [y] {z}\n",
      "foreach x {b}\n",
      "foreach x $l\nset y {z}\n",
      "foreach x $l {b} extra\n",
      "proc p {a} {\n  foreach x $a {\n    if {$x} {y}\n  }\n  puts {done}\n}\n",
      "set p {[<>#%\"]} ;#\"\nproc p {a} {\n  foreach x $a {\n    if {$x} {y}\n  }\n}\n",
      "if {1} {\n  # {\n  }\n}\n",
      "while {$a} {\n  if {$b || $c} {\n    for {} {$d} {} {\n      switch $e {f {if {1} {g}}}\n    }\n  }\n}\n",
      fixture_text("clean.tcl"),
      fixture_text("patterns.tcl"),
      fixture_text("shipping.tcl"),
      fixture_text("walk.tcl"),
  };
  for (const auto& text : texts) EXPECT_TRUE(scan_agrees(text)) << "declined: " << text;
}

// Braces that do not balance: the scan declines, and the row answers as the parse does.
TEST(TclNestingScan, DeclinesUnbalancedTextsAndTheParseAnswers) {
  for (const std::string& text : std::vector<std::string>{
           fixture_text("words.tcl"),  // a file-level comment whose brace pairs with nothing
           "# set msg {1\nif {1} {x}\n",
           "proc p {} {\n  foreach x $l {\n    if {$x} {\n      y\n  }\n}\n",
           "proc p {} {\n  foreach x $l {y}\n}\n}\nforeach a $b {c}\n",
           "} if {1} {x}\n",
       }) {
    EXPECT_FALSE(hl::tcl::tcl_nesting_in(text).has_value()) << text;
    EXPECT_EQ(vx_test::nesting_of(".tcl", text), tree_nesting(text)) << text;
  }
}

// Texts stitched from the words that decide structures and foreach words: whatever the mix,
// the scan reads what the parse reads, and most balanced mixes are read.
TEST(TclNestingScan, AgreesWithTheParseOnStitchedTexts) {
  const std::vector<std::string> fragments = {
      "foreach ", "foreach ", "if ", "then ", "else ", "elseif ", "while ", "switch ", "for ", "set ",
      "{",        "{",        "}",   "}",     "[",     "]",       "x ",     "$y ",     "\n",   "\n",
      "{x} ",     "[x] ",     ";",   "\\\n",  "#",     "&&",      " || ",   "{a && b} ", "{}", "proc ",
  };
  int read = 0;
  int balanced = 0;
  for (const auto& text : vx_test::stitched_texts(fragments, 6000, 77)) {
    int depth = 0;
    bool ok = true;
    for (const char c : text) {
      depth += c == '{' ? 1 : (c == '}' ? -1 : 0);
      ok = ok && depth >= 0;
    }
    const bool even = ok && depth == 0;
    balanced += even ? 1 : 0;
    read += scan_agrees(text) ? 1 : 0;
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_GT(read, balanced / 2);
  // Token soups from the parse's own prediction test.
  const std::vector<std::string> words = {"foreach", "foreach", "if", "then", "else", "while", "switch", "for",
                                          "set",     "{",       "{",  "}",    "}",    "[",     "]",      "x",
                                          "x",       "\n",      "{x}", "[x]", ";", "\\\n", "#", "{a || b}"};
  for (const auto& text : vx_test::token_soups(words, 2000)) {
    scan_agrees(text);
    if (::testing::Test::HasFailure()) break;
  }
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

TEST(TclNestingMeasureParse, AnswersAsTheFullTreeWhereTheScanDeclines) {
  const std::vector<std::string> fragments = {
      "foreach ", "if ", "else ", "elseif ", "while ", "switch ", "for ", "set ", "proc ", "{",
      "{",        "}",   "[",     "]",       "x ",     "$y ",     "\n",   "{x} ", "#",     "{a && b} ",
  };
  int declined = 0;
  for (const auto& text : vx_test::stitched_texts(fragments, 1500, 31)) {
    if (hl::tcl::tcl_nesting_in(text).has_value()) continue;
    ++declined;
    EXPECT_EQ(vx_test::nesting_of(".tcl", text), tree_nesting(text)) << text;
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_GT(declined, 100);
}

}  // namespace
