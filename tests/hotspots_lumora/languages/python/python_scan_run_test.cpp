// The Python function scan takes a run of tokens that each stand as a statement of their own
// into one node (that it reads as the rules alone do the fast-path register holds): where a
// run starts and stops.
#include <antlr4-runtime.h>

#include <string>

#include "Python3MicroLexer.h"
#include "Python3MicroParser.h"
#include "support/predicted_trees.hpp"
#include <gtest/gtest.h>

namespace gen = hotspots_lumora::languages::generated;

namespace {

// The statements directly under the root: the module-level runs the parse took at once.
std::size_t top_statements(const std::string& text) {
  return vx_test::with_parse_tree<gen::Python3MicroLexer, gen::Python3MicroParser>(
      text, [](auto& p) { return p.file_input(); },
      [](auto&, auto* tree) { return tree->children.size() - 1; });  // less EOF
}

TEST(PythonScanRun, TakesAModuleLevelTableAsOneStatement) {
  std::string table = "FREQ = (\n";
  for (int i = 0; i < 5000; ++i) table += std::to_string(i) + (i % 16 == 15 ? ",\n" : ", ");
  table += ")\n";
  EXPECT_EQ(top_statements(table), 1u);
  // A definition, a class and an async definition each end the run before them.
  EXPECT_EQ(top_statements(table + "def f(x):\n    return x\n" + table), 3u);
  EXPECT_EQ(top_statements("x = 1\nclass A:\n    pass\ny = 2\n"), 3u);
  EXPECT_EQ(top_statements("x = 1\nasync def f():\n    pass\ny = 2\n"), 3u);
  // 'async' that begins nothing ends the run before it and begins the next.
  EXPECT_EQ(top_statements("x = async\ny = 2\n"), 2u);
}

}  // namespace
