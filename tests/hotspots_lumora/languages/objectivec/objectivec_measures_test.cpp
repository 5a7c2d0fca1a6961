// The Objective-C measure grammars: decisions through the C family's complexity row, nesting
// blocks and conditionals, and the argument types of C functions and of selector parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ObjectiveCNestedComplexityLexer.h"
#include "ObjectiveCNestedComplexityParser.h"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/objectivec/objectivec_nested_complexity_counter.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;
namespace hc = hotspots_lumora::recommendations::complexity;
namespace gen = hotspots_lumora::languages::generated;
namespace nc = hotspots_lumora::languages::nestedcomplexity;

namespace {

TEST(ObjectiveCDecisions, MethodBodiesCountLikeTheCFamily) {
  const auto parser = hr::complexity_parser_for(".m");
  ASSERT_NE(parser, nullptr);
  EXPECT_EQ(parser, hr::complexity_parser_for(".c"));
  const std::vector<std::pair<const char*, int>> cases = {
      {"{\n  [self stop];\n}", 0},
      {"{\n  for (id item in items) {\n    if (item.ready && !item.done) { [item run]; }\n  }\n}", 3},
      {"{\n  while (n > 0) { n--; }\n  return n > 1 ? n : 1;\n}", 2},
      {"{\n  switch (kind) {\n    case 1: break;\n    case 2: break;\n    default: break;\n  }\n}", 3},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ((*parser)("A.m", text), expected) << text;
}

struct Nesting {
  std::vector<nc::ComplexityBlock> blocks;
  std::vector<nc::ComplexConditionalExpression> conditionals;
  int deepest = 0;
};

Nesting nesting_of(const std::string& text) {
  const auto grammar = hl::parser_spec<gen::ObjectiveCNestedComplexityLexer, gen::ObjectiveCNestedComplexityParser,
                                       hl::ObjectiveCNestedComplexityCounter>(
      [](gen::ObjectiveCNestedComplexityParser& p) { return p.method(); });
  return hl::run_parse(
      grammar,
      [](auto& counter) { return Nesting{counter.shapes(), counter.complexConditionals(), counter.complexityValue()}; },
      "A.m", text);
}

struct Block {
  int depth;
  int start;
  int loc;
};
struct Conditional {
  int start;
  int end;
  int branches;
};

TEST(ObjectiveCNesting, BlocksAndConditions) {
  struct Case {
    const char* text;
    std::vector<Block> blocks;
    std::vector<Conditional> conditionals;
    int deepest;
  };
  const std::vector<Case> cases = {
      {"", {}, {}, 0},
      {"x = 1;", {}, {}, 0},
      // One construct with a plain line.
      {"if (a) x = 1;", {{1, 1, 1}}, {}, 1},
      // The while is inside the if's braced body.
      {"if (a) {\n  while (b) {\n    x;\n  }\n}", {{1, 1, 5}, {2, 2, 3}}, {}, 2},
      // The inner if is part of the outer plain line.
      {"if (a) if (b) x;", {{1, 1, 1}}, {}, 1},
      // An else is a construct of its own beside its if, at the same depth.
      {"if (a) { x; }\nelse { y; }", {{1, 1, 1}, {1, 2, 1}}, {}, 1},
      // A braced else-if: the else is a single token, the if a construct.
      {"if (a) { x; } else if (b) { x; y; }", {{1, 1, 1}, {1, 1, 1}}, {}, 1},
      {"do {\n  x;\n} while (c);", {{1, 1, 3}}, {}, 1},
      {"switch (x) { case 1: break; }", {{1, 1, 1}}, {}, 1},
      {"switch (x) y;", {}, {}, 0},
      {"for (id s in list) {\n  if (s) { x; }\n}", {{1, 1, 3}, {2, 2, 1}}, {}, 2},
      // Only the third clause of a for is a condition.
      {"for (i = 0; i < n && ok; i++) { }", {{1, 1, 1}}, {}, 1},
      {"for (;;) { }", {{1, 1, 1}}, {}, 1},
      // Every && and || of a condition, at any depth of parentheses.
      {"if (a && (b || c)) { }", {{1, 1, 1}}, {{1, 1, 2}}, 1},
      {"while (a &&\n       b) { }", {{1, 1, 2}}, {{1, 1, 1}}, 1},
      // Operators outside conditions are not counted.
      {"BOOL ok = a && b;", {}, {}, 0},
      // A condition holding a block literal is no construct: its braces are a plain block.
      {"if ([items indexOfObjectPassingTest:^BOOL(id o) { return o != nil; }]) { x; }", {}, {}, 0},
      // Preprocessor lines and comments are dropped, braces in them included.
      {"#if DEBUG {\nif (a) { x; } // }\n", {{1, 2, 1}}, {}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto r = nesting_of(c.text);
    ASSERT_EQ(r.blocks.size(), c.blocks.size());
    for (std::size_t i = 0; i < c.blocks.size(); ++i) {
      EXPECT_EQ(r.blocks[i].depth, c.blocks[i].depth) << i;
      EXPECT_EQ(r.blocks[i].startLine, c.blocks[i].start) << i;
      EXPECT_EQ(r.blocks[i].linesOfCode, c.blocks[i].loc) << i;
    }
    EXPECT_EQ(r.deepest, c.deepest);
    ASSERT_EQ(r.conditionals.size(), c.conditionals.size());
    for (std::size_t i = 0; i < c.conditionals.size(); ++i) {
      EXPECT_EQ(r.conditionals[i].startLine, c.conditionals[i].start) << i;
      EXPECT_EQ(r.conditionals[i].endLine, c.conditionals[i].end) << i;
      EXPECT_EQ(r.conditionals[i].numberOfBranches, c.conditionals[i].branches) << i;
    }
  }
}

TEST(ObjectiveCNesting, TheTableRowServesBothExtensions) {
  for (const char* ext : {".m", ".mm"}) {
    const auto parser = hc::nested_complexity_parser_for(ext);
    ASSERT_NE(parser, nullptr) << ext;
    const auto r = (*parser)(std::string("A") + ext, "if (a) {\n  for (id x in xs) {\n    y;\n  }\n}\n");
    EXPECT_EQ(r.nested_complexity, "2") << ext;
  }
}

}  // namespace
