// The Tcl nesting scan with its structures and foreach words predicted from tables of the
// whole text: the same trees as the generated parser's two-stage parse, balanced or not,
// without the full-context stage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TclParser.h"
#include "hotspots_lumora/languages/tcl/tcl_nesting_parser.hpp"
#include "hotspots_lumora/languages/tcl/tcl_words.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "support/nesting_results.hpp"
#include "support/predicted_trees.hpp"
#include "support/tcl_open_groups.hpp"

namespace hc = hotspots_lumora::recommendations::complexity;
namespace gen = hotspots_lumora::languages::generated;
using hotspots_lumora::languages::tcl::TclNestingParser;

namespace {

template <class Parser>
vx_test::TwoStageTree tree_of(const std::string& text) {
  return vx_test::two_stage_tree<hotspots_lumora::languages::tcl::TclTextLexer, Parser>(
      text, [](auto& p) { return p.complexity_scope(); }, {"complexity_exprs", "anything"});
}

void expect_grammars_tree(const std::string& text, bool fast = true, bool with_open_constructs = true) {
  const vx_test::TwoStageTree predicted = tree_of<TclNestingParser>(text);
  const auto [actual, expected] = vx_test::tcl_expected_tree(
      text, predicted.tree, [](const std::string& t) { return tree_of<gen::TclParser>(t).tree; }, with_open_constructs);
  EXPECT_EQ(actual, expected) << text;
  if (fast) {
    EXPECT_FALSE(predicted.full_pass) << text;
  }
}

TEST(TclNestingPrediction, GivesTheGrammarsTrees) {
  const std::vector<std::string> texts = {
      "",
      "proc p {a} {\n  foreach x $a {\n    puts $x\n  }\n  return\n}\n",
      // The command ends after the body: a later group is no part of it.
      "proc p {a} {\n  foreach x $a {\n    if {$x} {y}\n  }\n  puts {done}\n}\n",
      "foreach x $a {if {$x} {y}}; puts {done}\nforeach y \\\n $b {c} {d}\n",
      "foreach {k v} [array get a] {\n  lappend r $k\n}\nset y 1\n",
      "foreach x [lsort [glob *]] y $b {\n  while {1} {break}\n}\n",
      // Brackets that close nothing, or more than they open.
      "foreach x [a ] ] {b}\n",
      "foreach x ] [ {b}\n",
      "foreach x [ y {b}\n",
      // Too few words, or no body group before a command word.
      "foreach x {b}\n",
      "foreach x $l\nset y {z}\n",
      "if {$a} then {\n  foreach x $l {puts $x}\n} elseif {$b} {\n  y\n} else {\n  z\n}\n",
      "switch -- $x {\n  a {foreach y $z {w}}\n}\n",
      "for {set i 0} {$i < 3} {incr i} {\n  foreach x $l {y}\n}\n",
      // A quote within braces hides no brace, so the group closes where Tcl closes it.
      "set p {[<>#%\"]} ;#\"\nproc p {a} {\n  foreach x $a {\n    if {$x} {y}\n  }\n}\n",
      // Nor does a backslash before a brace after such a quote: it escapes the brace.
      "proc p {x} {\n  variable u {[<>\"\\{\\}|]} ;#\"\n  if {$x} {\n    if {$x} {y}\n  }\n}\n",
      // A comment whose brace pairs with nothing: only as a comment does the text parse.
      "# set msg {1\nif {1} {x}\n",
      "proc p {} {\n  # {\n  if {1} {x}\n}\n",
      "# {\nforeach x $l {\n  if {$x} {y}\n}\n# {\n",
      // Both readings parse: '#' is plain, and the if after it counts.
      "# if {a} {b}\nx\n",
      "# {\nif {1} {x}\n}\n",
  };
  for (const auto& text : texts) expect_grammars_tree(text);
  // Braces that do not balance are a syntax error whatever the choices: the full-context
  // stage recovers from it as before.
  for (const std::string text : {"proc p {} {\n  foreach x $l {\n    if {$x} {\n      y\n  }\n}\n",
                                 "proc p {} {\n  foreach x $l {y}\n}\n}\nforeach a $b {c}\n"}) {
    expect_grammars_tree(text, false);
  }
  // Without the tables these need the full-context stage.
  EXPECT_TRUE(tree_of<gen::TclParser>(texts[2]).full_pass);
}

// Token soups of the words that decide structures and foreach words.
TEST(TclNestingPrediction, GivesTheGrammarsTreesOnTokenSoups) {
  const std::vector<std::string> words = {"foreach", "foreach", "if", "then", "else", "while", "switch", "for",
                                          "set",     "{",       "{",  "}",    "}",    "[",     "]",      "x",
                                          "x",       "\n",      "{x}", "[x]", ";", "\\\n", "#"};
  for (const auto& text : vx_test::token_soups(words, 400)) {
    expect_grammars_tree(text, false, false);
    if (::testing::Test::HasFailure()) break;
  }
}

}  // namespace
