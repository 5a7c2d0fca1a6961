// The Python function scan end to end through the parse entry: qualified names, lines and
// bodies, what the scan does not report, and input it cannot scan.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hotspots_lumora/languages/front_end/parse_failure.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "support/temp_dir.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

struct Expected {
  std::string name;
  int start;
  int end;
};

std::string fixture(const std::string& name) {
  return vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/python/" + name);
}

std::string names_of(const hl::ParsedFunctions& fns) {
  std::string names;
  for (const auto& f : fns) names += f.name + " ";
  return names;
}

void expect_functions(const hl::ParsedFunctions& actual, const std::vector<Expected>& expected) {
  ASSERT_EQ(actual.size(), expected.size()) << names_of(actual);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(actual[i].name, expected[i].name);
    EXPECT_EQ(actual[i].start_line, expected[i].start);
    EXPECT_EQ(actual[i].end_line, expected[i].end);
    EXPECT_FALSE(actual[i].function_type.has_value());
    EXPECT_FALSE(actual[i].test_code.has_value());
  }
}

TEST(PythonFunctionScan, NamesAndLinesOfTheFixture) {
  for (const char* path : {"pkg/scan.py", "pkg/scan.pyi"}) {
    SCOPED_TRACE(path);
    expect_functions(hl::parse_function_statistics(path, fixture("Scan.py")),
                     {
                         {"top", 4, 5},
                         // Blank lines after a body do not count; blank lines inside do.
                         {"A.run", 9, 12},
                         {"A.B.run", 15, 16},
                         // Decorated: from the "def" line; one-line body: ends where it starts.
                         {"A.size", 19, 19},
                         // From the "async" line; the nested inner is part of the body.
                         {"A.fetch", 21, 24},
                         {"windows", 28, 29},
                         {"decorated", 35, 38},
                         // A one-line body carried on by brackets ends on the line it starts.
                         {"spread", 41, 42},
                         {"redefined", 46, 47},
                         {"redefined", 50, 51},
                     });
  }
}

TEST(PythonFunctionScan, Bodies) {
  const auto fns = hl::parse_function_statistics("a.py", "def f():\n    a = 1\n    b = 2\n\ndef g(): return 1\n");
  ASSERT_EQ(fns.size(), 2u);
  // The layout tokens keep their characters: a NEWLINE the last blank of the next line's
  // indentation, an INDENT the indentation; line feeds are removed.
  EXPECT_EQ(fns[0].body, "     a=1 b=2");
  EXPECT_EQ(fns[1].body, "return1");
}

TEST(PythonFunctionScan, WhatIsNotReported) {
  for (const std::string text : {
           "",
           "x = 1\n",
           "f = lambda x: x\n",
           "# def f(): pass\n",
           "s = '''\ndef f():\n    pass\n'''\n",
       }) {
    EXPECT_TRUE(hl::parse_function_statistics("a.py", text).empty()) << text;
  }
  // A class inside a function contributes nothing: its methods are nested in the function.
  expect_functions(
      hl::parse_function_statistics("a.py", "def f():\n    class C:\n        def m(self):\n            pass\n"),
      {{"f", 1, 4}});
}

TEST(PythonFunctionScan, RecoversFromSyntaxErrors) {
  struct Case {
    const char* text;
    std::vector<Expected> expected;
  };
  const std::vector<Case> cases = {
      // A last one-line definition without a line break misses its NEWLINE.
      {"def f(): pass", {{"f", 1, 1}}},
      {"class A:\n    def m(self): pass", {{"A.m", 2, 2}}},
      // A stray dedent is skipped and the scan goes on.
      {"if a:\n        b\n    c\ndef h():\n    pass\n", {{"h", 4, 5}}},
      // A bracket left open at the end of the input: the body ends on its last line.
      {"def f():\n    g(\n", {{"f", 1, 2}}},
      {"def f():\n    g(\n\n  \n", {{"f", 1, 2}}},
      {"def f():\n    g()\n", {{"f", 1, 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    expect_functions(hl::parse_function_statistics("a.py", c.text), c.expected);
  }
}

// A buffer being typed: brackets opened and not closed. The lines after one are joined to it
// only up to a line that can only begin a statement (def, class, return, while, ...), so the
// functions after it are found, where before the rest of the file was one logical line.
TEST(PythonFunctionScan, BracketsLeftOpenDoNotSwallowTheFunctionsAfterThem) {
  expect_functions(hl::parse_function_statistics("a.py", fixture("Unclosed.py")),
                   {
                       {"Loader.__init__", 5, 7},
                       {"Loader.scan", 9, 18},
                       {"Loader.load", 20, 23},
                       {"Loader.fetch", 25, 28},
                       {"report", 31, 37},
                   });
  // A line of openers before the code, or inside a method at its indentation: every
  // function is found where it is, under its name.
  const std::string code = fixture("Scan.py");
  const auto plain = hl::parse_function_statistics("a.py", code);
  for (const std::string opener : {"f(", "[", "{", "fn() { ", "x = g(a, [b, {"}) {
    for (const int n : {1, 10, 300}) {
      std::string line;
      for (int i = 0; i < n; ++i) line += opener;
      for (const auto& [at, indentation] : std::vector<std::pair<std::size_t, std::string>>{{0, ""}, {9, "        "}}) {
        SCOPED_TRACE(std::to_string(n) + " x " + opener + " at line " + std::to_string(at + 1));
        std::size_t pos = 0;
        for (std::size_t i = 0; i < at; ++i) pos = code.find('\n', pos) + 1;
        const std::string text = code.substr(0, pos) + indentation + line + "\n" + code.substr(pos);
        const auto found = hl::parse_function_statistics("a.py", text);
        ASSERT_EQ(found.size(), plain.size()) << names_of(found);
        for (std::size_t i = 0; i < plain.size(); ++i) {
          EXPECT_EQ(found[i].name, plain[i].name);
          const int shift = plain[i].start_line > static_cast<int>(at) ? 1 : 0;
          EXPECT_EQ(found[i].start_line, plain[i].start_line + shift) << plain[i].name;
        }
      }
    }
  }
}

// Tiny inputs through the lexer, both passes of the parser and the error trace.
TEST(PythonFunctionScan, TinyInputsParse) {
  for (const std::string text : {" a", "if x:\n a", "  ", "def"}) {
    EXPECT_NO_THROW(hl::parse_function_statistics("a.py", text)) << text;
  }
}

std::string deep_ifs(int levels) {
  std::string text = "def f():\n";
  for (int i = 1; i <= levels; ++i) text += std::string(static_cast<std::size_t>(i), ' ') + "if x:\n";
  text += std::string(static_cast<std::size_t>(levels) + 1, ' ') + "pass\n";
  return text;
}

TEST(PythonFunctionScan, DeepIndentationIsAParseExceptionOfTheFile) {
  EXPECT_EQ(hl::parse_function_statistics("ok.py", deep_ifs(200)).size(), 1u);
  EXPECT_THROW(hl::parse_function_statistics("deep.py", deep_ifs(3000)), hl::ParseException);
}

TEST(PythonFunctionScan, EachExtensionHasItsOwnRowAndOneParseFunction) {
  const auto* py = hl::find_parser_row(".py");
  const auto* pyi = hl::find_parser_row(".pyi");
  ASSERT_NE(py, nullptr);
  ASSERT_NE(pyi, nullptr);
  EXPECT_EQ(py->language, "Python");
  EXPECT_EQ(py->parse_function->id, "python-micro");
  EXPECT_EQ(py->parse_function, pyi->parse_function);
}

}  // namespace
