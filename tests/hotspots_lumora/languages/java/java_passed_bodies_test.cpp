// A run of tokens the fast stage of the Java scan passes over stands in the tree as one token
// that is its tokens (the register's entry `java-passed-bodies` holds what the listeners read of
// such trees to the grammar's token-by-token reading).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <antlr4-runtime.h>

#include "JavaCohesionParser.h"
#include "JavaMicroLexer.h"
#include "JavaMicroParser.h"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/java/java_measure_lexers.hpp"
#include "hotspots_lumora/languages/java/java_scan_parser.hpp"
#include "hotspots_lumora/languages/prediction/balanced_blocks.hpp"
#include "support/passed_runs.hpp"
#include "support/scan_steps.hpp"

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;

namespace {

// A passed run stands where its tokens stood: its text and place are theirs, it is none of
// the grammar's token types and stays within the token numbering.
TEST(JavaPassedBodies, APassedRunIsItsTokens) {
  const std::string text = "class A {\n  int f(int a) {\n    if (a > 0) { return a; }\n    return 0;\n  }\n}\n";
  vx_test::FastScan<hl::JavaScanLexer, hl::JavaScanParser> t(
      text, true, [](hl::JavaScanParser& p) { return p.translationunit(); }, [](hl::JavaScanParser&) {});
  ASSERT_NE(t.root, nullptr);
  gen::JavaMicroParser::Function_bodyContext* body = nullptr;
  std::vector<antlr4::tree::ParseTree*> stack{t.root};
  while (!stack.empty() && body == nullptr) {
    auto* node = stack.back();
    stack.pop_back();
    if (hl::is_terminal(node)) continue;
    body = dynamic_cast<gen::JavaMicroParser::Function_bodyContext*>(node);
    for (auto* child : node->children) stack.push_back(child);
  }
  ASSERT_NE(body, nullptr);
  ASSERT_EQ(body->children.size(), 1u);
  ASSERT_TRUE(hl::is_terminal(body->children[0]));
  const antlr4::Token* run = static_cast<antlr4::tree::TerminalNode*>(body->children[0])->getSymbol();
  ASSERT_TRUE(hl::is_passed_tokens(run));
  EXPECT_EQ(run->getText(), "if(a>0){returna;}return0;");
  EXPECT_EQ(hl::node_text(body), run->getText());
  EXPECT_EQ(run->getType(), antlr4::Token::INVALID_TYPE);
  EXPECT_EQ(run->getTokenIndex(), body->start->getTokenIndex());
  EXPECT_EQ(run->getLine(), 3u);
  EXPECT_EQ(run->getCharPositionInLine(), 4u);
  EXPECT_EQ(run->getStartIndex(), body->start->getStartIndex());
  EXPECT_EQ(run->getStopIndex(), body->stop->getStopIndex());
  EXPECT_EQ(body->stop->getText(), ";");
}

// A class of flags written as shifts (`static final int F = 1 << 3;`) holds a `<` among its
// members that a method's reading takes as opening type arguments no `>` closes. Were each
// such `<` read on to the end of the text, a class of them would cost the square of its
// length; the steps of the scan's and the cohesion parse's fast stages grow as the class does.
TEST(JavaPassedBodies, ShiftsAmongMembersAreReadInStepsThatGrowAsTheyDo) {
  const auto text = [](int n) {
    return "class A {\n" + vx_test::repeated("  static final int F = 1 << 3;\n", n) + "  void f() { g(); }\n}\n";
  };
  using ScanPredictions = hl::JavaMemberPredictions<gen::JavaMicroParser, hl::kNoDecision>;
  using CohesionPredictions =
      hl::JavaMemberPredictions<gen::JavaCohesionParser, gen::JavaCohesionParser::RuleInside_class_expression>;
  const auto scan = [&](int n) {
    return static_cast<double>(vx_test::fast_stage_steps<gen::JavaMicroLexer, hl::JavaScanParser, ScanPredictions>(
        text(n), [](hl::JavaScanParser& p) { return p.translationunit(); }));
  };
  const auto cohesion = [&](int n) {
    return static_cast<double>(
        vx_test::fast_stage_steps<gen::JavaMicroLexer, hl::JavaCohesionScanParser, CohesionPredictions>(
            text(n), [](hl::JavaCohesionScanParser& p) { return p.translationunit(); }));
  };
  EXPECT_LT(scan(2000) / scan(1000), 2.3) << scan(1000) << " steps, then " << scan(2000);
  EXPECT_LT(cohesion(2000) / cohesion(1000), 2.3) << cohesion(1000) << " steps, then " << cohesion(2000);
}

}  // namespace
