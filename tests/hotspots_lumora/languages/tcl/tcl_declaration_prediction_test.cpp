// The Tcl declaration scan with its comments predicted from a table of the whole text: the same
// trees, and so the same procedures, methods and parameters, as the generated parser's
// two-stage parse, without the full-context stage wherever the text parses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TclParser.h"
#include "hotspots_lumora/languages/tcl/tcl_decision_parser.hpp"
#include "hotspots_lumora/languages/tcl/tcl_words.hpp"
#include "support/predicted_trees.hpp"

namespace gen = hotspots_lumora::languages::generated;
using hotspots_lumora::languages::tcl::TclDeclarationParser;

namespace {

template <class Parser>
vx_test::TwoStageTree tree_of(const std::string& text) {
  return vx_test::two_stage_tree<hotspots_lumora::languages::tcl::TclTextLexer, Parser>(
      text, [](auto& p) { return p.translationunit(); }, {"expression", "anything"});
}

const std::string kBodyHashBrace = "proc a {} {\n  # }\n  set x 1\n}\n";

void expect_grammars_tree(const std::string& text, bool fast = true) {
  const vx_test::TwoStageTree predicted = tree_of<TclDeclarationParser>(text);
  EXPECT_EQ(predicted.tree, tree_of<gen::TclParser>(text).tree) << text;
  if (fast) {
    EXPECT_FALSE(predicted.full_pass) << text;
  }
}

TEST(TclDeclarationPrediction, GivesTheGrammarsTrees) {
  const std::vector<std::string> texts = {
      "",
      "# a comment\nproc p {a {b 1}} {\n  # in a body: { plain\n  }\n}\n",
      // The comment's brace is needed to close the global block: the '#' is a plain token.
      "namespace eval n {\n  proc p {} {x}\n  # }\n",
      // A brace in a comment that a later group needs, past several declarations.
      "{\nproc a {} {x}\n# }\nproc b {x} {y}\nmethod m {q} {r}\n}\n",
      // Both readings parse: the comment is taken, and hides the declaration.
      "# proc hidden {a} {b}\nproc shown {c} {d}\n",
      "x # proc p {a} {b}\n",
      // No line end after the '#': it cannot begin a comment.
      "proc p {} {x} #",
      // Comments in a class and in nested global blocks, one choice hanging on a later one.
      "::oo::class create C {\n  # }\n  method m {a} {b}\n  # {\n}\n}\n",
      "{ # {\n};# }\n}\n",
      "namespace eval a {\n  namespace eval b {\n    # } }\n    proc p {} {}\n  }\n}\n",
      // A procedure whose body holds the only closing brace a comment would hide.
      "{\nproc p {} {\n# }\n}\n",
      // A quote within braces hides no brace, so the group closes where Tcl closes it.
      "set p {[<>#%\"]} ;#\"\nproc p {a} {\n  foreach x $a {\n    if {$x} {y}\n  }\n}\n",
      // A declaration's body closes at the brace after its plain '#', which leaves a '}' the
      // rest cannot match: the words are plain tokens and groups, the '#' a comment.
      kBodyHashBrace,
      kBodyHashBrace + "proc b {x} {\n  # a { plain\n  }\n}\n",
      "proc b {x} {y}\n" + kBodyHashBrace,
      "proc ns::a args {\n  # }\n  x\n}\n",
      "method m {a {b 1}} {\n  # }\n}\n",
      "::oo::class create C {\n  constructor {} {\n    # }\n  }\n}\n",
      "::oo::class create C {\n  destructor {\n    # }\n  }\n}\n",
      "::oo::class create C {\n  constructor a {\n    # }\n  }\n  method m {} {}\n}\n",
      // The same '#' where the declaration's reading is the one that parses.
      "proc a {} {\n  # }\n  set x 1\n",
  };
  for (const auto& text : texts) expect_grammars_tree(text);
  // Braces that do not balance are a syntax error whatever the choices: the full-context
  // stage recovers from it as before.
  for (const std::string text : {"# {", "# {\n{", "}\n# }\n", "proc p {} {\n  # x\nproc q {} {y}\n"}) {
    expect_grammars_tree(text, false);
  }
  // Without the table these need the full-context stage.
  EXPECT_TRUE(tree_of<gen::TclParser>(texts[2]).full_pass);
  EXPECT_TRUE(tree_of<gen::TclParser>(kBodyHashBrace).full_pass);
}

// Token soups of the words that begin declarations, groups and comments.
TEST(TclDeclarationPrediction, GivesTheGrammarsTreesOnTokenSoups) {
  const std::vector<std::string> words = {"#",   "#",      "proc", "method", "constructor", "destructor",
                                          "::oo::class", "create", "{",    "{",      "}",           "}",
                                          "x",   "\n",     "\n",   "{x}",    "{a 1}"};
  for (const auto& text : vx_test::token_soups(words, 400)) {
    expect_grammars_tree(text, false);
    if (::testing::Test::HasFailure()) break;
  }
  // Bodies whose '#' hides a brace when read as plain groups, and scoped or dotted names.
  std::vector<std::string> bodies = words;
  for (const std::string word : {"{ # }", "{\n# }\n}", "{\n# {\n}", "a::b", "::c", ".", "args"}) {
    bodies.push_back(word);
  }
  for (const auto& text : vx_test::token_soups(bodies, 600)) {
    expect_grammars_tree(text, false);
    if (::testing::Test::HasFailure()) break;
  }
}

}  // namespace
