// The Objective-C measure grammars: decisions through the C family's complexity row, nesting
// blocks and conditionals, and the argument types of C functions and of selector parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hotspots_lumora/recommendations/code_complexity.hpp"

namespace hr = hotspots_lumora::recommendations;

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

}  // namespace
