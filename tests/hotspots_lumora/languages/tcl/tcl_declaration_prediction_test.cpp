// The Tcl declaration scan with its comments predicted from a table of the whole text: the
// texts it spares the full-context stage, and a text ending inside a body read without any
// decision running on to its end (its trees are held to the generated parser's by the
// fast-path register); and a text the nesting predictions spare that stage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TclParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/tcl/tcl_predictions.hpp"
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

// Without the table these need the full-context stage: the texts the declaration scan's
// own prediction reads in its fast stage (held to the grammar's trees by the fast-path register).
TEST(TclDeclarationPrediction, TheGeneratedParserAloneNeedsTheFullContextStage) {
  EXPECT_TRUE(tree_of<gen::TclParser>("namespace eval n {\n  proc p {} {x}\n  # }\n").full_pass);
  EXPECT_TRUE(tree_of<gen::TclParser>(kBodyHashBrace).full_pass);
}

// So does this one from the nesting scan's start rule, which the nesting predictions read in
// the fast stage: a foreach's body, then a later group of the procedure.
TEST(TclNestingPrediction, TheGeneratedParserAloneNeedsTheFullContextStage) {
  const std::string text = "proc p {a} {\n  foreach x $a {\n    if {$x} {y}\n  }\n  puts {done}\n}\n";
  EXPECT_TRUE((vx_test::two_stage_tree<hotspots_lumora::languages::tcl::TclTextLexer, gen::TclParser>(
                   text, [](auto& p) { return p.complexity_scope(); }, {}))
                  .full_pass);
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
