/*
 * Finds the function around a given source line and describes it with its body, columns and count
 * of active code lines. Functions are first cut out of the text by name and line range, then
 * searched for the innermost one that holds the line. The tests check the column arithmetic alone,
 * then the search on hand-made ranges, and lastly the entry points that parse a whole Java text.
 */
#include "hotspots_lumora/recommendations/brivance/refactoring/function_extractor.hpp"

#include <string>

#include <gtest/gtest.h>

#include "hotspots_lumora/recommendations/code_extraction.hpp"
#include "hotspots_lumora/recommendations/lf_lines.hpp"
#include "tidemark/complexity/loco.hpp"

namespace hotspots_lumora::recommendations::brivance::refactoring {
namespace {

// Columns count from 1. The start is the first character that is not white space, and the end is
// one past the last such character on the last line with text: "    x" gives 5 and 6. In the final
// case the leading line break and two spaces make the start 4, and "  }" ends at 4 once trailing
// blanks and line breaks are gone.
TEST(FunctionExtractor, Columns) {
  struct Case {
    std::string body;
    std::int64_t start, end;
  };
  const std::vector<Case> cases = {
      {"    x", 5, 6},
      {"\t  x", 4, 5},          // a tab is one column
      {"  }", 3, 4},            // last line of two spaces and a brace
      {"a()\n    }", 1, 6},
      {"abcdefghij", 1, 11},
      {"", 1, 1},
      {"\n\n", 3, 1},           // only line breaks: the start counts across them
      {"\n  x\r\n  }  \r\n", 4, 4},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(start_column_for(c.body), c.start) << c.body;
    EXPECT_EQ(end_column_for(c.body), c.end) << c.body;
  }
}

// `outer` on lines 1-10 with its local `inner` on lines 3-5 (as parsers of languages with
// local functions report them), `later` on lines 12-14.
const std::string kText =
    "int outer() {\n"           // 1
    "  int a = 1;\n"            // 2
    "  int inner() {\n"         // 3
    "    return 2;\n"           // 4
    "  }\n"                     // 5
    "  // note\n"               // 6
    "  a = a + 1;\n"            // 7
    "\n"                        // 8
    "  return a;\n"             // 9
    "}\n"                       // 10
    "\n"                        // 11
    "int later() {\n"           // 12
    "  return 3;\n"             // 13
    "}\n";                      // 14

// Ranges are given by hand, which allows a local function inside another whatever a Java parser
// would report.
languages::ParsedFunction fn(std::string name, int start, int end) {
  languages::ParsedFunction f;
  f.name = std::move(name);
  f.start_line = start;
  f.end_line = end;
  return f;
}

TEST(FunctionExtractor, InnermostFunctionWinsAndTheParentLacksItsLocalLines) {
  const auto rule = tidemark::complexity::language_rules_for("A.java");
  // The cutting step takes the local function's lines out of its parent, so outer's body and size
  // below depend on inner being passed along with it.
  const auto fns = code_by_function_name(lf_lines(kText), {fn("outer", 1, 10), fn("inner", 3, 5), fn("later", 12, 14)});
  for (const int line : {4, 5}) {
    const auto inner = find_fn_enclosing(line, *rule, fns);
    ASSERT_TRUE(inner.has_value());
    EXPECT_EQ(inner->function.name, "inner");
    EXPECT_EQ(inner->start_column, 3);
    EXPECT_EQ(inner->end_column, 4);
    EXPECT_EQ(inner->active_code_size, 3);
  }
  const auto outer = find_fn_enclosing(7, *rule, fns);
  ASSERT_TRUE(outer.has_value());
  EXPECT_EQ(outer->function.name, "outer");
  EXPECT_EQ(outer->function.body.find("inner"), std::string::npos);
  EXPECT_EQ(outer->active_code_size, 5);  // lines 1, 2, 7, 9 and 10
  EXPECT_EQ(outer->start_column, 1);
  EXPECT_EQ(outer->end_column, 2);
  EXPECT_FALSE(find_fn_enclosing(11, *rule, fns).has_value());
}

const std::string kJava =
    "class A {\n"               // 1
    "  int first() {\n"         // 2
    "    return 1;\n"           // 3
    "  }\n"                     // 4
    "\n"                        // 5
    "  int second(int x) {\n"   // 6
    "    if (x > 0) {\n"        // 7
    "      return x;\n"         // 8
    "    }\n"                   // 9
    "    return 0;\n"           // 10
    "  }\n"                     // 11
    "}\n";                      // 12

std::vector<std::string> names(const std::vector<EnclosingFunction>& fns) {
  std::vector<std::string> out;
  for (const auto& f : fns) out.push_back(f.function.name);
  return out;
}

TEST(FunctionExtractor, SeveralLinesGiveDistinctFunctionsInOrderOfTheirLines) {
  const auto found = line_numbers_to_enclosing_functions("A.java", kJava, {8, 3, 3, 9, 40, 2});
  EXPECT_EQ(names(found), (std::vector<std::string>{"second", "first"}));
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].start_column, 3);
  EXPECT_EQ(found[0].end_column, 4);
  EXPECT_EQ(found[0].active_code_size, 6);
  // The body keeps its indentation, which the columns are computed from, but has no line break
  // after the closing brace.
  EXPECT_EQ(found[0].function.body, "  int second(int x) {\n    if (x > 0) {\n      return x;\n    }\n    return 0;\n  }");
  EXPECT_TRUE(line_numbers_to_enclosing_functions("A.java", kJava, {}).empty());
  EXPECT_FALSE(line_number_to_enclosing_function("A.java", kJava, 5).has_value());
}

// Here the functions come in file order and their size is left unset, so callers must not expect
// the count of active lines.
TEST(FunctionExtractor, AllAddsColumnsOnly) {
  const auto fns = all("A.java", kJava);
  EXPECT_EQ(names(fns), (std::vector<std::string>{"first", "second"}));
  for (const auto& f : fns) EXPECT_FALSE(f.active_code_size.has_value());
}

// The text is parsed before the requested lines are looked at. Returning early for an empty list
// would hide the failure from the caller.
TEST(FunctionExtractor, ParseFailureReachesTheCallerEvenWithoutLines) {
  EXPECT_ANY_THROW(line_numbers_to_enclosing_functions("notes.unknownext", "x", {}));
}

}  // namespace
}  // namespace hotspots_lumora::recommendations::brivance::refactoring
