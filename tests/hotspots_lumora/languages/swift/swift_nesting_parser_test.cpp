// The Swift nesting parser: its fast pass takes the decision the engine cannot, and its trees
// are the ones the grammar gives under full-context prediction.
#include <string>
#include <vector>

#include <antlr4-runtime.h>

#include "SwiftNestedComplexityLexer.h"
#include "SwiftNestedComplexityParser.h"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/swift/swift_nesting_parser.hpp"
#include "support/grammar_tokens.hpp"
// After the grammar headers, as elsewhere.
#include <gtest/gtest.h>

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;
using hotspots_lumora::languages::swift::SwiftNestingParser;
using hotspots_lumora::languages::swift::SwiftNestingPredictions;

namespace {

TEST(SwiftNestingParser, TheShortcutDecisionsAreTheExpressionAndTheConditionLoop) {
  const auto& atn = SwiftNestingParser(nullptr).getATN();
  auto* expression = atn.getDecisionState(SwiftNestingPredictions::kExpression);
  ASSERT_NE(expression, nullptr);
  EXPECT_EQ(expression->ruleIndex, gen::SwiftNestedComplexityParser::RuleExpression);
  ASSERT_EQ(expression->transitions.size(), 3u);
  auto* plain = expression->transitions[SwiftNestingPredictions::kPlainToken - 1]->target;
  ASSERT_EQ(plain->transitions.size(), 1u);
  ASSERT_EQ(plain->transitions[0]->getSerializationType(), antlr4::atn::Transition::RULE);
  EXPECT_EQ(plain->transitions[0]->target->ruleIndex, gen::SwiftNestedComplexityParser::RuleAnything);

  auto* state = atn.getDecisionState(SwiftNestingPredictions::kConditionLoop);
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->ruleIndex, gen::SwiftNestedComplexityParser::RuleSome_condition);
  EXPECT_EQ(state->getStateType(), antlr4::atn::ATNState::PLUS_LOOP_BACK);
  EXPECT_TRUE(state->nonGreedy);
  // a non-greedy loop lists its way out first
  ASSERT_EQ(state->transitions.size(), 2u);
  EXPECT_EQ(state->transitions[SwiftNestingPredictions::kLeave - 1]->target->getStateType(),
            antlr4::atn::ATNState::LOOP_END);
}

// The tree of the generated parser with full-context prediction only, as the second pass
// builds it.
std::string full_context_tree(const std::string& text) {
  hl::LenientInputStream input(text);
  gen::SwiftNestedComplexityLexer lexer(&input);
  antlr4::CommonTokenStream tokens(&lexer);
  gen::SwiftNestedComplexityParser parser(&tokens);
  lexer.removeErrorListeners();
  parser.removeErrorListeners();
  parser.getInterpreter<antlr4::atn::ParserATNSimulator>()->setPredictionMode(antlr4::atn::PredictionMode::LL);
  return vx_test::rule_tree(parser.method(), parser.getRuleNames(), {});
}

struct TwoStage {
  std::string tree;
  bool full_pass = false;
};

TwoStage two_stage_tree(const std::string& text) {
  return vx_test::with_parse_tree<gen::SwiftNestedComplexityLexer, SwiftNestingParser>(
      text, [](gen::SwiftNestedComplexityParser& p) { return p.method(); },
      [](auto& parser, auto* tree) {
        // the fast pass leaves the bail-out strategy in place; the second replaces it
        const bool full = dynamic_cast<antlr4::BailErrorStrategy*>(parser.getErrorHandler().get()) == nullptr;
        return TwoStage{vx_test::rule_tree(tree, parser.getRuleNames(), {}), full};
      });
}

struct TreeCase {
  const char* text;
  bool fast;  // the fast pass reads it
};

class SwiftNestingParserTrees : public ::testing::TestWithParam<TreeCase> {};

TEST_P(SwiftNestingParserTrees, AreTheFullContextTrees) {
  const auto r = two_stage_tree(GetParam().text);
  EXPECT_EQ(r.tree, full_context_tree(GetParam().text)) << GetParam().text;
  EXPECT_EQ(r.full_pass, !GetParam().fast) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Snippets, SwiftNestingParserTrees,
    ::testing::Values(
        TreeCase{"", true}, TreeCase{"if a && b || c { x() } else if d > 0 { } else { y() }", true},
        TreeCase{"while let x = it.next(), x > 0 { if (a || b) && c { } }", true},
        TreeCase{"switch (a, b) { case (1, _): repeat { n -= 1 } while n > 0 && ok default: break }", true},
        TreeCase{"repeat { } while a && b\nif c || d { }", true},
        TreeCase{"for x in xs where x > 0 && x < 9 { guard let y = f(x) else { continue } }", true},
        // a condition holding a closure ends at the closure's brace
        TreeCase{"if xs.contains(where: { $0 > 1 }) { }", true},
        TreeCase{"func f() {\n  if a.b(c) == d\n    && e {\n    g()\n  }\n}\n", true},
        // a keyword whose construct cannot be completed is a plain token
        TreeCase{"{ if a } while", true}, TreeCase{"repeat { }", true},
        // a keyword that meets a '}' before any '{' is a plain token at once
        TreeCase{"func f() {\n  if a { } else {\n    #if DEBUG\n    x = 1\n    #endif\n  }\n  if b { }\n}\n", true},
        TreeCase{"{ for x in } { }", true}, TreeCase{"{ while }", true},
        TreeCase{"{ if while for x in if }\nif a { if b }", true}, TreeCase{"if if if", true},
        // unbalanced braces still go to the second pass, whose trees are the engine's
        TreeCase{"if a } b { }", false},
        TreeCase{"if a && b { if c {", false}, TreeCase{"} if a || b { }", false},
        TreeCase{"func f() {\n  if a && b {\n    x()\n  }\n", false}));

}  // namespace
