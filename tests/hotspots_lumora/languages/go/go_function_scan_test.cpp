// The Go function scan end to end through the parse entry: names, lines and bodies of
// functions and methods, what the scan does not report, and input it cannot scan.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parse_failure.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "support/expected_functions.hpp"
#include "support/temp_dir.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

struct Expected {
  std::string name;
  int start;
  int end;
};

std::string fixture(const std::string& name) { return vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/go/" + name); }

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
  }
}

TEST(GoFunctionScan, NamesAndLinesOfTheFixture) {
  const auto fns = hl::parse_function_statistics("store/scan.go", fixture("scan.go"));
  expect_functions(fns, {
                            // Methods are named by their bare names, so two receivers give two Gets.
                            {"Get", 27, 29},
                            // A receiver of a type with two type parameters holds a comma.
                            {"Get", 31, 33},
                            {"Keys", 35, 38},
                            // A signature over several lines starts on the "func" line.
                            {"Open", 40, 49},
                            {"Printf", 51, 53},
                        });
  // The scope without blanks, comments or line breaks; no receiver, no type parameters.
  EXPECT_EQ(fns[0].body, "(kstring)int{returns.items[k]}");
  EXPECT_EQ(fns[1].body, "(kK)V{returnm.entries[k]}");
  EXPECT_EQ(fns[2].body, "(sS)[]E{out:=make([]E,0,len(s))returnout}");
}

TEST(GoFunctionScan, Bodies) {
  const auto fns = hl::parse_function_statistics("a.go", "func f() interface{} { return nil }\r\nfunc g() {\r\n}\r\n");
  ASSERT_EQ(fns.size(), 2u);
  EXPECT_EQ(fns[0].body, "()interface{}{returnnil}");
  EXPECT_EQ(fns[1].body, "(){}");
}

TEST(GoFunctionScan, WhatIsNotReported) {
  for (const std::string text : {
           "",
           "// func f() {}\n",
           "package a\nvar h = func() {\n}\n",
           // A literal's parameter list, commas and all, is no receiver of a declaration.
           "package a\nvar g = func(a, b int) (int, error) {\n}\n",
           "package a\ntype I interface {\n\tM(x int) int\n}\n",
           "s := \"func f() {}\"\n",
       }) {
    EXPECT_TRUE(hl::parse_function_statistics("a.go", text).empty()) << text;
  }
  // Literals and nested blocks inside a body are part of it.
  expect_functions(hl::parse_function_statistics("a.go", "func f() {\n\tg := func() {\n\t}\n\tg()\n}\n"), {{"f", 1, 5}});
}

TEST(GoFunctionScan, ShapesTheGrammarReadsItsOwnWay) {
  struct Case {
    const char* text;
    std::vector<Expected> expected;
  };
  const std::vector<Case> cases = {
      // A result struct{} is one token, so the body is the braces after it.
      {"func f() struct{} { return struct{}{} }\n", {{"f", 1, 1}}},
      // A declaration without a body (its body is in assembly) is no function and takes no
      // later body: the signature ends at the next declaration.
      {"func add(a, b int) int\nfunc main() {\n}\n", {{"main", 2, 3}}},
      {"//go:noescape\nfunc memmove(to, from unsafe.Pointer, n uintptr)\n\nfunc (s *S) M() {\n}\n", {{"M", 4, 5}}},
      {"func now() (sec int64, nsec int32)\ntype T struct {\n\ta int\n}\nfunc f() {}\n", {{"f", 5, 5}}},
      {"func a() int\nvar x = 1\nconst y = 2\nfunc b() {}\n", {{"b", 4, 4}}},
      // Nor does one the next declaration follows on its line, or whose result is an interface.
      {"func f() int\n\n/* doc */ func g() {\n\tx()\n}\n", {{"g", 3, 5}}},
      {"func f() interface{ M() }\n\nfunc g() {\n\tx()\n}\n", {{"g", 3, 5}}},
      {"func f() int\n", {}},
      // An anonymous struct or interface result holds its own braces; the body follows them.
      {"func g() struct{ A int } {\n\tif a {\n\t\tx()\n\t}\n\treturn 0\n}\n\nfunc h() {\n}\n",
       {{"g", 1, 6}, {"h", 8, 9}}},
      {"func g() interface {\n\tM() struct{ B struct{ C int } }\n} {\n\treturn nil\n}\n", {{"g", 1, 5}}},
      // An escaped quote in a rune ends the rune, so the raw strings after it keep their text.
      {"var q = []struct{ r rune; s string }{\n\t{'\\'', `'\\''`},\n\t{'`', \"'`'\"},\n\t{'x', `{`},\n}\n\nfunc f() {\n}\n",
       {{"f", 7, 8}}},
      // A function type in the result is still the result of a function with a body.
      {"func mk() func(int) int {\n\treturn nil\n}\n", {{"mk", 1, 3}}},
      // A function-typed parameter with a result list is still found whole.
      {"func g(f func(int) (int, error)) {\n}\n", {{"g", 1, 2}}},
      {"func h(a int,) {}\n", {{"h", 1, 1}}},
      {"func (Pair[K, V]) Swap() {}\n", {{"Swap", 1, 1}}},
  };
  const auto full_context_before = hl::full_context_pass_count().load();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    expect_functions(hl::parse_function_statistics("a.go", c.text), c.expected);
  }
  // All of them valid code: none needs the full-context pass.
  EXPECT_EQ(hl::full_context_pass_count().load(), full_context_before);
}

TEST(GoFunctionScan, RawStringsOverLinesAndEmptyStructsInResults) {
  // A raw string holding "/*" opens no comment, so no function runs over the next ones; an
  // empty struct in the result is no body.
  EXPECT_EQ(vx_test::function_complexities("fetch/raw.go", fixture("raw_strings.go")),
            (std::vector<vx_test::FunctionComplexity>{
                {"a", 7, 10, "1"},
                {"b", 12, 12, "2"},
                {"c", 14, 17, "1"},
                {"Done", 19, 24, "2"},
                {"set", 26, 28, "1"},
            }));
  const auto fns = hl::parse_function_statistics("fetch/raw.go", fixture("raw_strings.go"));
  ASSERT_EQ(fns.size(), 5u);
  EXPECT_EQ(fns[3].body, "()<-chanstruct{}{ifs.c==nil{s.c=make(chanstruct{})}returns.c}");
}

TEST(GoFunctionScan, RecoversFromUnpairedBraces) {
  // A brace too many at the top level, or one never closed: the scan goes on around it.
  EXPECT_NO_THROW(hl::parse_function_statistics("a.go", "}\nfunc f() {\n}\n"));
  EXPECT_NO_THROW(hl::parse_function_statistics("a.go", "func f() {\n{\n"));
  for (const std::string text : {"func", "func (", "func f(", "var", "var (", "const x", "{", "a :="}) {
    EXPECT_NO_THROW(hl::parse_function_statistics("a.go", text)) << text;
  }
  // Recovery that leaves a declaration without a name or a scope gives no function of it.
  EXPECT_TRUE(hl::parse_function_statistics("a.go", "}\nfunc (m\n}\ntype T(h(1), 2)\n}\n").empty());
  EXPECT_TRUE(hotspots_lumora::recommendations::cohesion::extract_cohesion_properties(
                  "a.go", "}\nfunc (m\n}\ntype T(h(1), 2)\n}\n")
                  .functions.empty());
}

TEST(GoFunctionScan, DeepNestingIsAParseExceptionOfTheFile) {
  const std::string deep = "func f() {\n" + std::string(3000, '{') + std::string(3000, '}') + "\n}\n";
  EXPECT_THROW(hl::parse_function_statistics("deep.go", deep), hl::ParseException);
}

TEST(GoFunctionScan, RowOfTheExtension) {
  const auto* row = hl::find_parser_row(".go");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->language, "Go");
  EXPECT_EQ(row->parse_function->id, "go-functions");
  EXPECT_TRUE(hl::supports_file_type("cmd/main.GO"));
}

// Names take letters beyond ASCII (Latin-1, Greek, Cyrillic, CJK) wherever an ASCII letter may
// stand; a keyword's letters inside one are no keyword. Each function is measured from its lines.
TEST(GoFunctionScan, NamesWithLettersBeyondAscii) {
  const std::vector<vx_test::FunctionComplexity> expected = {
      {"berechneGröße", 8, 13, "2"}, {"Ändern", 15, 19, "3"}, {"вычислить", 21, 29, "3"},
      {"计算", 32, 37, "2"},          {"wert１", 41, 46, "3"},  {"after", 48, 48, "1"},
  };
  EXPECT_EQ(vx_test::function_complexities("a.go", fixture("wide_names.go")), expected);
}

}  // namespace
