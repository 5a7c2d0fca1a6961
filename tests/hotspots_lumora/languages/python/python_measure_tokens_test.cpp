// The one lexing of a Python file for its measures: the tokens a function's text takes from
// the lexing of the whole file are, token for token and line for line, those of a lexing of
// that text alone, and where they could differ the text is lexed itself.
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

TEST(PythonMeasureTokens, EachFunctionsTokensAreThoseOfItsOwnLexing) {
  for (const FileCase& c : std::vector<FileCase>{
           {"def f(a):\n    if a:\n        return 1\n    return 2\n\n\ndef g():\n    pass\n", {}},
           // Methods, decorators, comments and blank lines between and after them.
           {"class C:\n    @property\n    def a(self):\n        # c\n        return self._a\n\n    # after\n"
            "    def b(self, x):\n        for y in x:\n            if y and x:\n                break\n        else:\n"
            "            return 0\n  # less indented comment\n\nx = 1\n",
            {}},
           // The last function of a file without a line end, and one-line functions.
           {"def f(): return 1\ndef g(a): return a if a else 0\nclass K:\n    def h(self): pass", {}},
           // Bodies that end in a one-line suite, a nested block or a conditional expression
           // before a dedent of several blocks.
           {"class A:\n    class B:\n        def f(self):\n            while a:\n                if b: c\n"
            "def g():\n    try:\n        x\n    except E as e:\n        y = a if b else c\n",
            {}},
           // Strings over lines, brackets over lines, a line joined by a backslash.
           {"def f():\n    s = '''\n  a\n'''\n    t = (1,\n  2)\n    u = 1 + \\\n        2\n    return s\n"
            "def g():\n    return \"\"\"x\n\"\"\".strip()\n",
            {}},
           // await and async for/with (hidden), match and case as keywords and as names.
           {"async def f(x):\n    async for a in b:\n        await c(a)\n    async with d:\n        pass\n"
            "def g(match, case):\n    match x:\n        case 1 if match:\n            return case\n"
            "        case _:\n            pass\n    y = re.match(a)\n",
            {}},
           // Tabs for indentation, CRLF line ends.
           {"def f():\n\tif a:\n\t\treturn 1\n\treturn 2\r\ndef g():\r\n    return 1\r\n", {"g"}},
           // A function whose last token is a string over lines is cut on its first line: it
           // ends in the middle of that string.
           {"def f():\n    \"\"\"doc\n    more\n    \"\"\"\ndef g():\n    return 1\n", {"f"}},
       }) {
    expect_slices_agree(c);
  }
}

TEST(PythonMeasureTokens, TextsWhoseLexingAloneCouldDifferAreLexedThemselves) {
  for (const FileCase& c : std::vector<FileCase>{
           // A line back at a width no block has: the blocks depend on the lines before.
           {"if a:\n        x = 1\n  def f():\n      return 1\ndef g():\n    pass\n", {"f", "g"}},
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
