// Proves the grammar build: a lexer and a parser grammar generated at build time, compiled,
// parsed in two stages and walked without recursion.
#include <gtest/gtest.h>

#include <antlr4-runtime.h>
#include <tree/IterativeParseTreeWalker.h>

#include "TinyLexer.h"
#include "TinyParser.h"
#include "TinyParserBaseListener.h"

namespace {

class Counter : public vx_test_tiny::TinyParserBaseListener {
 public:
  int assignments = 0;
  int depth = 0;
  int max_depth = 0;
  void enterAssignment(vx_test_tiny::TinyParser::AssignmentContext*) override { ++assignments; }
  // The depth is raised before the maximum is taken, and exitBlock lowers it again. For "{ { } } {
  // }" it goes 1, 2, then 1, so the maximum is 2 and not the 3 blocks seen.
  void enterBlock(vx_test_tiny::TinyParser::BlockContext*) override { max_depth = std::max(max_depth, ++depth); }
  void exitBlock(vx_test_tiny::TinyParser::BlockContext*) override { --depth; }
};

struct Parsed {
  bool ok = false;
  int assignments = 0;
  int max_depth = 0;
};

Parsed parse(const std::string& text) {
  antlr4::ANTLRInputStream input(text);
  vx_test_tiny::TinyLexer lexer(&input);
  lexer.removeErrorListeners();
  antlr4::CommonTokenStream tokens(&lexer);
  vx_test_tiny::TinyParser parser(&tokens);
  parser.removeErrorListeners();
  // First stage: SLL prediction is cheaper but can reject text that full LL accepts. The bail
  // strategy throws at the first error instead of recovering, so a failure here only means trying
  // again.
  parser.getInterpreter<antlr4::atn::ParserATNSimulator>()->setPredictionMode(antlr4::atn::PredictionMode::SLL);
  parser.setErrorHandler(std::make_shared<antlr4::BailErrorStrategy>());
  antlr4::tree::ParseTree* tree = nullptr;
  try {
    tree = parser.program();
  } catch (const antlr4::ParseCancellationException&) {
    // The second stage needs the tokens rewound and the parser's state cleared, otherwise it would
    // start where the first one gave up. Recovery then yields a tree even for faulty text.
    tokens.seek(0);
    parser.reset();
    parser.setErrorHandler(std::make_shared<antlr4::DefaultErrorStrategy>());
    parser.getInterpreter<antlr4::atn::ParserATNSimulator>()->setPredictionMode(antlr4::atn::PredictionMode::LL);
    tree = parser.program();
  }
  Counter counter;
  antlr4::tree::IterativeParseTreeWalker walker;
  // The parser owns the tree, so it is walked while the parser is alive and only plain counts are
  // returned.
  walker.walk(&counter, tree);
  return {parser.getNumberOfSyntaxErrors() == 0, counter.assignments, counter.max_depth};
}

TEST(AntlrToolchain, GeneratedParserParsesAndWalks) {
  auto p = parse("a = 1; { b = a; { c = 2; } } d = c;");
  EXPECT_TRUE(p.ok);
  EXPECT_EQ(p.assignments, 4);
  EXPECT_EQ(p.max_depth, 2);
}

TEST(AntlrToolchain, SyntaxErrorFallsBackToFullPredictionWithRecovery) {
  auto p = parse("a = ; b = 2;");
  EXPECT_FALSE(p.ok);
  // Only a lower bound, because the exact count depends on how recovery treats the faulty first
  // statement.
  EXPECT_GE(p.assignments, 1);
}

TEST(AntlrToolchain, DeepNestingWalksWithoutRecursionInTheWalker) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "{";
  text += "x = 1;";
  for (int i = 0; i < 200; ++i) text += "}";
  auto p = parse(text);
  EXPECT_TRUE(p.ok);
  EXPECT_EQ(p.max_depth, 200);
}

}  // namespace
