// The one lexing of a Python file for its measures: where a function's text could lex otherwise
// alone it is lexed itself (that the tokens it takes from the file's lexing are those of its own
// the register's python-file-tokens entry holds), and the nesting measure takes what the
// complexity measure lexed.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/python/python_measure_tokens.hpp"
#include "hotspots_lumora/recommendations/code_extraction.hpp"

namespace hotspots_lumora::languages {

namespace python {

std::ostream& operator<<(std::ostream& out, const LaidToken& t) {
  return out << t.type << ":" << t.line << "-" << t.last_line;
}

}  // namespace python

}  // namespace hotspots_lumora::languages

namespace hl = hotspots_lumora::languages;
namespace py = hotspots_lumora::languages::python;

namespace {

struct FileCase {
  std::string text;
  // The functions whose text is lexed on its own, not read off the file's lexing.
  std::set<std::string> lexed_alone;
};

// Scans the file (which notes it for the measures) and checks every function's tokens.
void expect_slices_agree(const FileCase& c) {
  const hl::ParsedFunctions functions = hl::parse_function_statistics("a.py", c.text);
  ASSERT_FALSE(functions.empty()) << c.text;
  for (const auto& f : hotspots_lumora::recommendations::parsed_fn_to_newline_preserving(c.text, functions)) {
    const auto sliced = py::tokens_from_scanned_file(f.body);
    EXPECT_EQ(sliced.has_value(), c.lexed_alone.count(f.name) == 0) << f.name << " in\n" << c.text;
    if (sliced) {
      EXPECT_EQ(*sliced, py::full_lexer_tokens(f.body)) << f.name << " in\n" << c.text;
    }
  }
  EXPECT_EQ(*py::measure_tokens(c.text, false), py::full_lexer_tokens(c.text)) << c.text;
}

TEST(PythonMeasureTokens, TextsWhoseLexingAloneCouldDifferAreLexedThemselves) {
  for (const FileCase& c : std::vector<FileCase>{
           // A line back at a width no block has: the blocks depend on the lines before.
           {"if a:\n        x = 1\n  def f():\n      return 1\ndef g():\n    pass\n", {"f", "g"}},
           // CRLF line ends; a function whose last token is a string over lines is cut on its
           // first line, in the middle of that string.
           {"def f():\n\tif a:\n\t\treturn 1\n\treturn 2\r\ndef g():\r\n    return 1\r\n", {"g"}},
           {"def f():\n    \"\"\"doc\n    more\n    \"\"\"\ndef g():\n    return 1\n", {"f"}},
       }) {
    expect_slices_agree(c);
  }
  // A text the scanned file does not hold, or holds only in the middle of a line.
  hl::parse_function_statistics("b.py", "def f():\n    return 1\nx = 1  # def g(): pass\n");
  EXPECT_FALSE(py::tokens_from_scanned_file("def h():\n    return 2").has_value());
  EXPECT_FALSE(py::tokens_from_scanned_file("def g(): pass").has_value());
  EXPECT_TRUE(py::tokens_from_scanned_file("def f():\n    return 1").has_value());
}

TEST(PythonMeasureTokens, TheNestingMeasureTakesTheTokensTheComplexityMeasureLexed) {
  const std::string text = "def lone():\n    if a or b:\n        return 1\n";
  const auto first = py::measure_tokens(text, true);
  EXPECT_EQ(py::measure_tokens(text, false), first);  // the kept tokens themselves
  EXPECT_NE(py::measure_tokens(text, false), first);  // taken once
}

}  // namespace
