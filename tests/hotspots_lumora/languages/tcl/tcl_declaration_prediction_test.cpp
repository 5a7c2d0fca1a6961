// The Tcl declaration scan with its comments predicted from a table of the whole text: the same
// trees, and so the same procedures, methods and parameters, as the generated parser's
// two-stage parse, without the full-context stage wherever the text parses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TclParser.h"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/parser.hpp"
#include "hotspots_lumora/languages/tcl/tcl_decision_parser.hpp"
#include "hotspots_lumora/languages/tcl/tcl_words.hpp"
#include "support/predicted_trees.hpp"
#include "support/tcl_open_groups.hpp"

namespace gen = hotspots_lumora::languages::generated;
using hotspots_lumora::languages::tcl::TclDeclarationParser;

namespace {

template <class Parser>
vx_test::TwoStageTree tree_of(const std::string& text) {
  return vx_test::two_stage_tree<hotspots_lumora::languages::tcl::TclTextLexer, Parser>(
      text, [](auto& p) { return p.translationunit(); }, {"expression", "anything"});
}

const std::string kBodyHashBrace = "proc a {} {\n  # }\n  set x 1\n}\n";

void expect_grammars_tree(const std::string& text, bool fast = true, bool with_open_constructs = true) {
  const vx_test::TwoStageTree predicted = tree_of<TclDeclarationParser>(text);
  const auto [actual, expected] = vx_test::tcl_expected_tree(
      text, predicted.tree, [](const std::string& t) { return tree_of<gen::TclParser>(t).tree; }, with_open_constructs);
  EXPECT_EQ(actual, expected) << text;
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
      // A body of a lone '#', and parameter lists computed when the declaration runs.
      "proc assert args #\n# proc hidden {a} {b}\nproc $name [list a b] {\n  x\n}\nproc q $params {x}\n",
  };
  for (const auto& text : texts) expect_grammars_tree(text);
  // Braces that do not balance are a syntax error whatever the choices: the full-context
  // stage recovers from it as before.
  for (const std::string text : {"# {", "# {\n{", "}\n# }\n", "proc p {} {\n  # x\nproc q {} {y}\n"}) {
    expect_grammars_tree(text, false);
  }
  // A comment's brace in a body after a computed parameter list is left to the engine: the
  // tree is the grammar's all the same.
  expect_grammars_tree("proc $name [list a [list b {}]] {\n  # }\n  set x 1\n}\n", false);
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
    expect_grammars_tree(text, false, false);
    if (::testing::Test::HasFailure()) break;
  }
  // Bodies whose '#' hides a brace when read as plain groups, and scoped or dotted names.
  std::vector<std::string> bodies = words;
  for (const std::string word : {"{ # }", "{\n# }\n}", "{\n# {\n}", "a::b", "::c", ".", "args"}) {
    bodies.push_back(word);
  }
  for (const auto& text : vx_test::token_soups(bodies, 600)) {
    expect_grammars_tree(text, false, false);
    if (::testing::Test::HasFailure()) break;
  }
}

// Counts the decisions the engine reads with full context.
class FullContextPredictions : public antlr4::BaseErrorListener {
 public:
  void reportAttemptingFullContext(antlr4::Parser* /*parser*/, const antlr4::dfa::DFA& /*dfa*/, size_t /*start*/,
                                   size_t /*stop*/, const antlrcpp::BitSet& /*conflicting*/,
                                   antlr4::atn::ATNConfigSet* /*configs*/) override {
    ++count;
  }
  std::size_t count = 0;
};

// The full-context predictions of the two-stage parse of `text`.
template <class Parser>
std::size_t full_context_predictions(const std::string& text) {
  hotspots_lumora::languages::ParseLock lock;
  hotspots_lumora::languages::LenientInputStream input(text);
  hotspots_lumora::languages::tcl::TclTextLexer lexer(&input);
  lexer.removeErrorListeners();
  antlr4::CommonTokenStream tokens(&lexer);
  Parser parser(&tokens);
  parser.removeErrorListeners();
  const auto start = [](auto& p) { return p.translationunit(); };
  if (hotspots_lumora::languages::fast_parse_tree(parser, start) != nullptr && tokens.LA(1) == antlr4::Token::EOF) {
    return 0;
  }
  FullContextPredictions predictions;
  hotspots_lumora::languages::full_context_parse_tree(parser, start, predictions);
  return predictions.count;
}

// A text being typed ends inside a procedure's body: the parse closes its groups at the end,
// and the procedures before it are read as in the text without it, with no decision read on
// to the end of the text (which made such a buffer take minutes).
TEST(TclDeclarationPrediction, ATextEndingInsideABodyKeepsWhatComesBefore) {
  std::string before;
  for (int k = 0; k < 12; ++k) {
    const std::string n = std::to_string(k);
    before += "# helper " + n + " {\nproc p" + n + " {a {b 1}} {\n  # a comment\n  if {$a} {\n    set x {y}\n  }\n}\n";
  }
  for (const std::string open : {"proc a {} {\n  if {$x} {\n", "proc a {} {\n", "{\n{\n{\n",
                                 "method m {x} {\n  # {\n"}) {
    SCOPED_TRACE(open);
    const std::string text = before + open;
    EXPECT_EQ(full_context_predictions<TclDeclarationParser>(text), 0U);
    // The generated parser alone reads with full context there.
    EXPECT_GT(full_context_predictions<gen::TclParser>(text), 0U);
    const auto all = hotspots_lumora::languages::parse_function_statistics("lib/a.tcl", text);
    const auto kept = hotspots_lumora::languages::parse_function_statistics("lib/a.tcl", before);
    ASSERT_EQ(kept.size(), 12U);
    ASSERT_GE(all.size(), kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
      EXPECT_EQ(all[i].name, kept[i].name);
      EXPECT_EQ(all[i].start_line, kept[i].start_line);
      EXPECT_EQ(all[i].end_line, kept[i].end_line);
      EXPECT_EQ(all[i].body, kept[i].body);
    }
  }
}

}  // namespace
