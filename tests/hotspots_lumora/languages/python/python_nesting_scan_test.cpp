// The Python nesting scan on what the register's comparison with the grammar does not show:
// it reads the fixtures itself, and brackets the lexer gives up at a line's end read as closed
// there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Python3Lexer.h"
#include "Python3Parser.h"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/python/python3_measure_parser.hpp"
#include "hotspots_lumora/languages/python/python_listeners.hpp"
#include "hotspots_lumora/languages/python/python_measure_tokens.hpp"
#include "hotspots_lumora/languages/python/python_token_scan.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "support/nesting_results.hpp"
#include "support/temp_dir.hpp"

namespace hl = hotspots_lumora::languages;
namespace hc = hotspots_lumora::recommendations::complexity;
namespace gen = hotspots_lumora::languages::generated;

namespace {

hc::NestingResult tree_nesting(const std::string& text) {
  static const auto parser =
      hc::make_nested_parser<gen::Python3Lexer, hl::python::Python3MeasureParser,
                             hl::nestedcomplexity::PythonNestedComplexityCounter>(
          "python3-nesting-tree", [](gen::Python3Parser& p) { return p.mc_cabe_complexity_entry_point(); });
  return (*parser)("a.py", text);
}

std::string fixture_text(const std::string& name) {
  return vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/python/" + name);
}

// The fixtures are valid code the scan reads itself (the register holds it to the grammar on
// them and on every other text).
TEST(PythonNestingScan, TakesTheFixtures) {
  for (const char* name : {"SoftKeywords.py", "PositionalOnly.py", "Billing.py", "Scan.py", "Clean.py"}) {
    EXPECT_TRUE(hl::python::nesting_in(fixture_text(name)).has_value()) << name;
  }
}

// A line of openers typed into a call's arguments: the lexer gives them up before the next
// line that begins a statement, and the scan reads them as closed at their line's end, as
// the same line closed reads.
TEST(PythonNestingScan, BracketsTheLexerGivesUpAreClosedAtTheirLineEnd) {
  const std::string head = "def f(a):\n    if a:\n        return (\n";
  const std::string tail = "            g(a),\n        )\n    while a and b:\n        a -= 1\n    return b if a else c\n";
  for (const std::string typed : {"f(f(f(f(", "[{f([", "f(a, [b, {"}) {
    std::string closers;
    for (const char c : typed) {
      if (c == '(') closers.insert(closers.begin(), ')');
      if (c == '[') closers.insert(closers.begin(), ']');
      if (c == '{') closers.insert(closers.begin(), '}');
    }
    const std::string closed = head + typed + "0" + closers + ",\n" + tail;
    const auto scanned = hl::python::nesting_in(head + typed + "\n" + tail);
    ASSERT_TRUE(scanned.has_value()) << typed;
    EXPECT_EQ(*scanned, tree_nesting(closed)) << typed;
  }
}

}  // namespace
