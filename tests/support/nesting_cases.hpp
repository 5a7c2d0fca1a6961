#pragma once

// Nesting tests over a language's own nesting grammar: the counter's blocks (depth, first
// line, lines) and complex conditionals (lines, operator count) compared with expected
// rows, and the deepest level with the deepest expected block.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nested_logic_recorder.hpp"
#include "support/nesting_expectations.hpp"

namespace vx_test {

struct MeasuredNesting {
  std::vector<hotspots_lumora::languages::nestedcomplexity::ComplexityBlock> blocks;
  std::vector<hotspots_lumora::languages::nestedcomplexity::ComplexConditionalExpression> conditionals;
  int deepest = 0;
};

// Walks `text` from the grammar's `method` rule with the counter.
template <class Lexer, class Parser, class Counter>
MeasuredNesting measure_nesting(const std::string& path, const std::string& text) {
  const auto grammar = hotspots_lumora::languages::parser_spec<Lexer, Parser, Counter>([](Parser& p) { return p.method(); });
  return hotspots_lumora::languages::run_parse(
      grammar,
      [](auto& counter) {
        return MeasuredNesting{counter.shapes(), counter.complexConditionals(), counter.complexityValue()};
      },
      path, text);
}

inline void expect_nesting(const MeasuredNesting& r, const std::vector<ExpectedBlock>& blocks,
                           const std::vector<ExpectedConditional>& conditionals) {
  ASSERT_EQ(r.blocks.size(), blocks.size());
  int deepest = 0;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    EXPECT_EQ(r.blocks[i].depth, blocks[i].depth) << i;
    EXPECT_EQ(r.blocks[i].startLine, blocks[i].start) << i;
    EXPECT_EQ(r.blocks[i].linesOfCode, blocks[i].loc) << i;
    deepest = std::max(deepest, blocks[i].depth);
  }
  EXPECT_EQ(r.deepest, deepest);
  ASSERT_EQ(r.conditionals.size(), conditionals.size());
  for (std::size_t i = 0; i < conditionals.size(); ++i) {
    EXPECT_EQ(r.conditionals[i].startLine, conditionals[i].start) << i;
    EXPECT_EQ(r.conditionals[i].endLine, conditionals[i].end) << i;
    EXPECT_EQ(r.conditionals[i].numberOfBranches, conditionals[i].branches) << i;
  }
}

}  // namespace vx_test
