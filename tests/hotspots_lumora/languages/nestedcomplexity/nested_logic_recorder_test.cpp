// The nesting recorder: depth, blocks in order of entry, and the conditionals closed off at
// the next entry or exit of a construct.
#include <gtest/gtest.h>

#include "hotspots_lumora/languages/nestedcomplexity/nested_logic_recorder.hpp"

namespace nc = hotspots_lumora::languages::nestedcomplexity;

namespace {

using Blocks = std::vector<nc::ComplexityBlock>;
using Expressions = std::vector<nc::ComplexConditionalExpression>;

TEST(NestedLogicRecorder, AWalkWithoutConstructsRecordsNothing) {
  nc::NestedLogicRecorder r;
  r.countConditionalOperator(2);  // outside every construct: ignored
  EXPECT_EQ(r.complexityValue(), 0);
  EXPECT_TRUE(r.shapes().empty());
  EXPECT_TRUE(r.complexConditionals().empty());
}

TEST(NestedLogicRecorder, OneLineIfWithTwoOperators) {
  nc::NestedLogicRecorder r;
  r.enterNesting(3, 3);
  r.countConditionalOperator(3);
  r.countConditionalOperator(3);
  r.exitNesting();
  EXPECT_EQ(r.shapes(), (Blocks{{1, 3, 3}}));
  EXPECT_EQ(r.shapes()[0].linesOfCode, 1);
  // An expression is first line, last line and number of operators; two operators on one line make
  // one expression with a count of 2, not two expressions.
  EXPECT_EQ(r.complexConditionals(), (Expressions{{3, 3, 2}}));
}

TEST(NestedLogicRecorder, AConditionOverTwoLinesEndsAtItsLastOperator) {
  nc::NestedLogicRecorder r;
  r.enterNesting(3, 6);
  r.countConditionalOperator(4);
  r.exitNesting();
  EXPECT_EQ(r.shapes(), (Blocks{{1, 3, 6}}));
  EXPECT_EQ(r.shapes()[0].linesOfCode, 4);
  EXPECT_EQ(r.complexConditionals(), (Expressions{{3, 4, 1}}));
}

TEST(NestedLogicRecorder, NestedIfForWhile) {
  nc::NestedLogicRecorder r;
  r.enterNesting(3, 8);  // if, && on its line
  r.countConditionalOperator(3);
  r.enterNesting(4, 7);  // for: closes off the if's conditional
  // Checked before any exit, so it is the entry of the inner construct that must have closed the
  // expression.
  EXPECT_EQ(r.complexConditionals(), (Expressions{{3, 3, 1}}));
  r.enterNesting(5, 6);  // while, || on its line
  r.countConditionalOperator(5);
  r.exitNesting();
  r.exitNesting();
  r.exitNesting();
  // The value is the greatest depth reached, not the number of blocks; the two agree here because
  // each construct lies inside the one before.
  EXPECT_EQ(r.complexityValue(), 3);
  ASSERT_EQ(r.shapes().size(), 3u);
  const auto& b = r.shapes();
  EXPECT_EQ((std::vector<int>{b[0].depth, b[0].linesOfCode, b[0].startLine}), (std::vector<int>{1, 6, 3}));
  EXPECT_EQ((std::vector<int>{b[1].depth, b[1].linesOfCode, b[1].startLine}), (std::vector<int>{2, 4, 4}));
  EXPECT_EQ((std::vector<int>{b[2].depth, b[2].linesOfCode, b[2].startLine}), (std::vector<int>{3, 2, 5}));
  EXPECT_EQ(r.complexConditionals(), (Expressions{{3, 3, 1}, {5, 5, 1}}));
}

// An inner construct's entry and exit use up the start line of the outer one's conditional. An
// operator counted afterwards still belongs to the outer construct, but its expression starts at
// 0, as the {0, 5, 1} below shows.
TEST(NestedLogicRecorder, DoWhileConditionAfterANestedConstructStartsAtLineZero) {
  nc::NestedLogicRecorder with_inner;
  with_inner.enterNesting(3, 5);
  with_inner.enterNesting(4, 4);
  with_inner.exitNesting();
  with_inner.countConditionalOperator(5);
  with_inner.exitNesting();
  ASSERT_EQ(with_inner.shapes().size(), 2u);
  EXPECT_EQ(with_inner.shapes()[0].linesOfCode, 3);
  EXPECT_EQ(with_inner.shapes()[1].depth, 2);
  EXPECT_EQ(with_inner.shapes()[1].linesOfCode, 1);
  EXPECT_EQ(with_inner.complexConditionals(), (Expressions{{0, 5, 1}}));

  nc::NestedLogicRecorder alone;
  alone.enterNesting(3, 5);
  alone.countConditionalOperator(5);
  alone.exitNesting();
  EXPECT_EQ(alone.complexConditionals(), (Expressions{{3, 5, 1}}));
}

TEST(NestedLogicRecorder, SiblingsShareALevelAndBackwardsLinesCountZero) {
  nc::NestedLogicRecorder r;
  r.enterNesting(1, 2);
  r.exitNesting();
  // A last line before the first gives 4 - 5 + 1 = 0 lines, and the block is still recorded.
  r.enterNesting(5, 4);
  r.exitNesting();
  // The first exit gave its level back, so the second construct is again at depth 1 and two blocks
  // leave the value at 1.
  EXPECT_EQ(r.complexityValue(), 1);
  ASSERT_EQ(r.shapes().size(), 2u);
  EXPECT_EQ(r.shapes()[1].depth, 1);
  EXPECT_EQ(r.shapes()[1].linesOfCode, 0);
  EXPECT_TRUE(r.complexConditionals().empty());  // no operator, no expression
}

}  // namespace
