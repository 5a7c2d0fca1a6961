// The one-pass C-family nesting scan against the nesting grammar's own parse, reading by
// reading: the same blocks, lines, conditionals and passed-over #else branches on hand-made
// texts, the C-family fixtures and texts stitched from fragments where constructs, bodies and
// directive branches start and stop; the grammar's parse wherever the scan declines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hotspots_lumora/languages/cpp/cpp_measures.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hl = hotspots_lumora::languages;
namespace hc = hotspots_lumora::recommendations::complexity;
using hl::NestingReading;

namespace {

constexpr NestingReading kReadings[] = {NestingReading::IfBranches, NestingReading::ElseBranches};

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// A loop whose body is the empty statement nests nothing after it: the if after it and the
// loops in that are counted where they stand.
TEST(CStyleNestingScan, TheEmptyStatementEndsALoopsBody) {
  const std::string file = read_file(std::filesystem::path(VX_FIXTURES_DIR) / "cpp" / "OldStyle.c");
  std::istringstream lines(file);
  std::string text;
  int n = 0;
  for (std::string line; std::getline(lines, line);) {
    if (++n >= 33 && n <= 50) text += line + "\n";  // the first definition of longest
  }
  const auto measured = (*hc::nested_complexity_parser_for(".c"))("a.c", text);
  EXPECT_EQ(measured.nested_complexity, "3");
  // while, if, for and if in it: the lines of each (start lines count from the head's).
  EXPECT_EQ(measured.nesting_shape, (std::vector<hc::ShapeEntry>{{2, 1, 5}, {5, 1, 7}, {3, 2, 8}, {1, 3, 9}}));
  for (const NestingReading reading : kReadings) {
    EXPECT_TRUE(hl::scanned_nesting_sweep(text, reading).has_value());
  }
}

TEST(CStyleNestingScan, DeclinesUnpairedDirectivesAndTheGrammarAnswers) {
  for (const std::string text :
       {"int f() {\n#else\n  if (a) { }\n}", "int f() {\n  if (a) { }\n#if A\n}", "int f() { if (a) { }",
        "int f() { } }",
        // a do without its while as a single-statement body: the if takes the plain line
        "void f() { if (a) do { x(); } y(); }",
        // plain tokens whose braces do not pair: the text as a whole decides
        "{ for (i = 0; i < n; i++) #ifndef X\n{#else\n} { y; }", "void f() { if (a) g([] { return 1; }); }",
        "void f() { for (x = {; y; z) { } }",
        // braces in a condition that are no initializer (a ';' or ')' inside, or a brace inside
        // nested parentheses): no if, and the plain tokens' braces decide
        "int f() {\n  if (g{(a})}; b) { }\n  if (g{a; b}) { }\n  if (f(T{a})) { }\n  if (g{a) { }\n}"}) {
    bool declined = false;
    for (const NestingReading reading : kReadings) declined = declined || !hl::scanned_nesting_sweep(text, reading);
    EXPECT_TRUE(declined) << text;
    const auto registered = (*hc::nested_complexity_parser_for(".c"))("a.c", text);
    const auto first = hl::parsed_nesting_sweep("a.c", text, NestingReading::IfBranches);
    const auto joined = first.has_pre_proc_else_block
                            ? hl::join_sweeps(first, hl::parsed_nesting_sweep("a.c", text, NestingReading::ElseBranches))
                            : first;
    EXPECT_EQ(registered.nested_complexity, std::to_string(joined.nested_complexity)) << text;
    EXPECT_EQ(registered.nesting_shape, joined.nesting_shape) << text;
    EXPECT_EQ(registered.complex_conditionals, joined.complex_conditionals) << text;
  }
}

}  // namespace
