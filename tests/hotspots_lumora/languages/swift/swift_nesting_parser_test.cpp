// The Swift nesting parser's shortcut decisions are the ones of the grammar it names (its trees
// are held to the grammar's by the fast-path register).
#include <antlr4-runtime.h>

#include "SwiftNestedComplexityParser.h"
#include "hotspots_lumora/languages/swift/swift_predictions.hpp"
// After the grammar headers, as elsewhere.
#include <gtest/gtest.h>

namespace gen = hotspots_lumora::languages::generated;
using hotspots_lumora::languages::swift::SwiftNestingParser;
using hotspots_lumora::languages::swift::SwiftNestingPredictions;

namespace {

TEST(SwiftNestingParser, TheShortcutDecisionsAreTheExpressionAndTheConditionLoop) {
  namespace hl = hotspots_lumora::languages;
  const auto& atn = SwiftNestingParser(nullptr).getATN();
  auto* expression = atn.getDecisionState(SwiftNestingPredictions::kExpression);
  ASSERT_NE(expression, nullptr);
  EXPECT_EQ(expression->ruleIndex, gen::SwiftNestedComplexityParser::RuleExpression);
  ASSERT_EQ(expression->transitions.size(), 3u);
  auto* plain = expression->transitions[SwiftNestingPredictions::kPlainToken - 1]->target;
  ASSERT_EQ(plain->transitions.size(), 1u);
  ASSERT_EQ(plain->transitions[0]->getSerializationType(), antlr4::atn::Transition::RULE);
  EXPECT_EQ(plain->transitions[0]->target->ruleIndex, gen::SwiftNestedComplexityParser::RuleAnything);
  EXPECT_EQ(hl::alt_entering_rule(atn, SwiftNestingPredictions::kExpression, gen::SwiftNestedComplexityParser::RuleComplexity),
            SwiftNestingPredictions::kConstruct);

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

}  // namespace
