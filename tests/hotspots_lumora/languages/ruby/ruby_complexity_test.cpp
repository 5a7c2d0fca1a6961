// The Ruby complexity measure: the decisions each construct counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hotspots_lumora/recommendations/code_complexity.hpp"

namespace hr = hotspots_lumora::recommendations;

namespace {

int decisions(const std::string& text) {
  const auto parser = hr::complexity_parser_for(".rb");
  EXPECT_NE(parser, nullptr);
  return (*parser)("a.rb", text);
}

TEST(RubyComplexity, DecisionsOfEachConstruct) {
  const std::vector<std::pair<const char*, int>> cases = {
      {"if a && b then c elsif d else e end", 4},
      {"case x when 1 then a when 2 then b else c end", 4},
      {"items.each_with_index do |i| puts i end", 1},
      {"raise Error unless ok", 2},
      {"x = a ? b : c", 0},
      {"while a or b\n  x\nend\nuntil c\n  y\nend\nfor i in z\nend\n", 4},
      {"h = { if: 1 }\n", 1},
      // Keywords in strings, comments and regular expressions are no decisions.
      {"s = 'if a and b'\n# while c\nr = /x|y if z/\n", 0},
      {"begin\n  x\nrescue E\n  retry\nend\n", 0},
      // A keyword after a dot names a method (on the next line after a trailing dot too);
      // a name that begins with each is still the one loop.
      {"specs = specs.\n  for(deps)\nok = x.if(a) && y.while\nz.unless.case.when.raise.else\n", 1},
      {"list.each? && list.each_slice(2)\n", 3},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(decisions(text), expected) << text;
  EXPECT_TRUE(hr::has_complexity_in_global_scope(".rb"));
  EXPECT_EQ(hr::function_level("a.rb", "def f(a)\n  return 1 if a\nend\n"), "2");
}

}  // namespace
