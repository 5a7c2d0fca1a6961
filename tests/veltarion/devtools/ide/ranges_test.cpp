#include "veltarion/devtools/ide/ranges.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace veltarion::devtools::ide;

std::vector<std::string_view> lines_of(const std::vector<std::string>& owned) {
  return {owned.begin(), owned.end()};
}

TEST(EditorLines, SplitAtLineFeedsWithOptionalCarriageReturns) {
  EXPECT_EQ(split_lines("a\r\nb\nc"), (std::vector<std::string_view>{"a", "b", "c"}));
  EXPECT_EQ(split_lines("a\n"), (std::vector<std::string_view>{"a", ""}));
  EXPECT_EQ(split_lines("a\rb"), (std::vector<std::string_view>{"a\rb"}));
}

TEST(TrimmedRange, CoversFirstToLastNonBlankCharacter) {
  struct Case {
    std::vector<std::string> lines;
    LineSpan span;
    Range expected;
  };
  const std::vector<Case> cases{
      {{"  void f() {", "x", "  }  "}, {1, 3}, {1, 3, 3, 4}},
      {{"  int x;  "}, {1, std::nullopt}, {1, 3, 1, 9}},
      {{"    ", "}"}, {1, 2}, {1, 5, 2, 2}},
      {{"f() {", "    "}, {1, 2}, {1, 1, 2, 1}},
      {{""}, {1, 1}, {1, 1, 1, 1}},
      {{"\tf()"}, {1, 1}, {1, 2, 1, 5}},
      {{"\xC2\xA0" "f"}, {1, 1}, {1, 1, 1, 3}},           // a no-break space is content
      {{"\xE3\x80\x80" "f"}, {1, 1}, {1, 1, 1, 3}},       // so is an ideographic space here
      {{"f(\xF0\x9F\x98\x80)"}, {1, 1}, {1, 1, 1, 6}},    // outside the BMP: two columns
  };
  for (const auto& c : cases) {
    EXPECT_EQ(trimmed_range(c.span, lines_of(c.lines)), c.expected) << c.lines.front();
  }
}

TEST(TrimmedRange, LinesOutsideTheFileFail) {
  const std::vector<std::string> owned{"a", "b"};
  const auto lines = lines_of(owned);
  EXPECT_THROW(trimmed_range({0, 1}, lines), std::out_of_range);
  EXPECT_THROW(trimmed_range({1, 3}, lines), std::out_of_range);
  EXPECT_THROW(function_name_range(lines, "a", {3, std::nullopt}), std::out_of_range);
  EXPECT_THROW(complex_conditional_range(lines, 2, 5), std::out_of_range);
}

TEST(NonWhitespaceIndices, WideWhitespaceIsTrimmed) {
  EXPECT_EQ(non_whitespace_indices("  abcdef  ").start_column, 3);
  EXPECT_EQ(non_whitespace_indices("  abcdef  ").end_column, 9);
  for (const char* blank : {"", "   ", "\t"}) {
    EXPECT_EQ(non_whitespace_indices(blank).start_column, 1);
    EXPECT_EQ(non_whitespace_indices(blank).end_column, 1);
  }
  // An ideographic space is whitespace here, a no-break space is not.
  EXPECT_EQ(non_whitespace_indices("\xE3\x80\x80" "if").start_column, 2);
  EXPECT_EQ(non_whitespace_indices("\xC2\xA0" "if").start_column, 1);
}

TEST(SquigglyRange, ComplexConditionalMarksTheConditionalElseTheName) {
  const std::vector<std::string> owned{"  int parse(a) {", "    if (a &&", "        b) {", "  }"};
  const auto lines = lines_of(owned);
  const LineSpan fn{1, 4};
  EXPECT_EQ(squiggly_range(lines, {"Complex Conditional", 2, 3}, fn, "Parser.parse"), (Range{2, 5, 3, 13}));
  // The comparison of the category is exact: another case is a name smell.
  EXPECT_EQ(squiggly_range(lines, {"complex conditional", 2, 3}, fn, "Parser.parse"), (Range{1, 7, 1, 12}));
  EXPECT_EQ(squiggly_range(lines, {"Complex Method", 2, 3}, fn, "parse"), (Range{1, 7, 1, 12}));
  EXPECT_THROW(squiggly_range(lines, {"Complex Conditional", 2, std::nullopt}, fn, "parse"), std::out_of_range);
}

TEST(FunctionNameRange, FirstLineThatNamesTheFunction) {
  const std::vector<std::string> annotated{"@Override", "public int parse(String s) {", "}"};
  EXPECT_EQ(function_name_range(lines_of(annotated), "Parser.parse", {1, 3}), (Range{2, 12, 2, 17}));
  // The first occurrence counts, even inside another word.
  const std::vector<std::string> target{"Target get() {"};
  EXPECT_EQ(function_name_range(lines_of(target), "get", {1, 1}), (Range{1, 4, 1, 7}));
  const std::vector<std::string> nameless{"lambda -> {", "}"};
  EXPECT_EQ(function_name_range(lines_of(nameless), "absent", {1, 2}), (Range{1, 1, 1, 11}));
  const std::vector<std::string> empty_first{"", "x"};
  EXPECT_EQ(function_name_range(lines_of(empty_first), "absent", {1, 2}), (Range{1, 1, 1, 0}));
  const std::vector<std::string> wide{"\xF0\x9F\x98\x80 f()"};
  EXPECT_EQ(function_name_range(lines_of(wide), "f", {1, 1}), (Range{1, 4, 1, 5}));
}

TEST(FunctionNameRange, OnASharedLineTheNameIsSoughtFromTheFunctionsOwnStart) {
  // Two methods side by side: the second is named "a" too, the first occurrence is the first's.
  const std::vector<std::string> side_by_side{"int a() { return 1; } int a(int x) { return x; }"};
  EXPECT_EQ(function_name_range(lines_of(side_by_side), "a", {1, 1, 23}), (Range{1, 27, 1, 28}));
  EXPECT_EQ(function_name_range(lines_of(side_by_side), "a", {1, 1, 1}), (Range{1, 5, 1, 6}));
  // Columns count UTF-16 units: a character outside the BMP before the start counts two.
  const std::vector<std::string> wide{"\xF0\x9F\x98\x80 f(); void f() {}"};
  EXPECT_EQ(function_name_range(lines_of(wide), "f", {1, 1, 8}), (Range{1, 14, 1, 15}));
  // A name absent after the start is sought on the function's later lines.
  const std::vector<std::string> later{"g() {} void", "h() {}"};
  EXPECT_EQ(function_name_range(lines_of(later), "h", {1, 2, 8}), (Range{2, 1, 2, 2}));
}

TEST(RemoveClassFromTitle, TextAfterTheLastPoint) {
  EXPECT_EQ(remove_class_from_title("a.b.C"), "C");
  EXPECT_EQ(remove_class_from_title("plain"), "plain");
  EXPECT_EQ(remove_class_from_title("ends."), "");
}

TEST(LargestEnclosing, InRangeBothEndsAndTheWidestFirstOfEqualOnes) {
  EXPECT_EQ(in_range(10, 20, 10), true);
  EXPECT_EQ(in_range(10, 20, 20), true);
  EXPECT_EQ(in_range(10, 20, 9), false);
  EXPECT_EQ(in_range(10, 20, 21), false);
  EXPECT_EQ(in_range(10, 20, std::nullopt), std::nullopt);

  EXPECT_EQ(sort_by_line_range({{1, 6}, {1, 11}, {3, 8}}), (std::vector<std::size_t>{1, 0, 2}));

  // A lambda (5-7) inside a method (1-20); two methods of equal span around line 30.
  const std::vector<std::pair<std::int64_t, std::int64_t>> fns{{5, 7}, {1, 20}, {25, 35}, {26, 36}};
  EXPECT_EQ(largest_enclosing(fns, 6), 1u);
  EXPECT_EQ(largest_enclosing(fns, 20), 1u);
  EXPECT_EQ(largest_enclosing(fns, 30), 2u);
  EXPECT_EQ(largest_enclosing(fns, 22), std::nullopt);
  EXPECT_EQ(largest_enclosing(fns, std::nullopt), std::nullopt);
}

TEST(EnclosingFunction, FunctionsOnTheSameLinesAreToldApartByTheTitle) {
  EXPECT_TRUE(title_names_function("eligible", "eligible"));
  EXPECT_TRUE(title_names_function("eligible:12", "eligible"));
  EXPECT_FALSE(title_names_function("eligible:", "eligible"));
  EXPECT_FALSE(title_names_function("eligible:1x", "eligible"));
  EXPECT_FALSE(title_names_function("eligibleNow", "eligible"));
  EXPECT_FALSE(title_names_function("elig", "eligible"));

  // Three functions on line 1 (a file of lone carriage returns), a lambda inside the second.
  const std::vector<std::pair<std::int64_t, std::int64_t>> spans{{1, 1}, {1, 1}, {1, 1}, {3, 4}, {2, 9}};
  const std::vector<std::optional<std::string>> names{"carrier", "eligible", std::nullopt, "lambda", "zone"};
  struct Case {
    std::optional<std::int64_t> line;
    std::optional<std::string> title;
    std::optional<std::size_t> chosen;
  };
  for (const auto& c : std::vector<Case>{
           {1, "eligible:1", 1u},     // the titled one, not the first of equal span
           {1, "eligible", 1u},
           {1, "carrier", 0u},
           {1, "unknown", 0u},        // no function of that name: the largest as before
           {1, std::nullopt, 0u},
           {3, "lambda", 4u},         // a smaller function of the name never wins over a larger one
           {12, "eligible", std::nullopt},
       })
    EXPECT_EQ(enclosing_function(spans, names, c.line, c.title), c.chosen) << c.line.value_or(0) << " " << c.title.value_or("-");
}

// The table of many lookups chooses as enclosing_function does, line by line: nested and
// overlapping functions, equal spans told apart by title, a function ending before it starts,
// lines at zero and below, lines past every function, and no line.
TEST(EnclosingFunction, TheTableOfManyLookupsChoosesAsOneLookupDoes) {
  using Spans = std::vector<std::pair<std::int64_t, std::int64_t>>;
  using Names = std::vector<std::optional<std::string>>;
  const std::vector<std::pair<Spans, Names>> files{
      {{{5, 7}, {1, 20}, {25, 35}, {26, 36}, {30, 30}}, {"lambda", "run", "a", "b", "c"}},
      {{{1, 1}, {1, 1}, {1, 1}, {3, 4}, {2, 9}}, {"carrier", "eligible", std::nullopt, "lambda", "zone"}},
      {{{9, 3}, {-2, 2}, {0, 0}, {4, 6}, {4, 6}}, {"backwards", "early", "zero", "twin", "twin2"}},
      {{{9, 3}}, {"backwards"}},
      {{}, {}},
  };
  const std::vector<std::optional<std::string>> titles{std::nullopt, "twin2", "eligible:1", "b", "unknown"};
  for (const auto& [spans, names] : files) {
    const EnclosingFunctions table(spans, names);
    for (std::int64_t line = -4; line <= 40; ++line)
      for (const auto& title : titles)
        EXPECT_EQ(table.of(line, title), enclosing_function(spans, names, line, title))
            << spans.size() << " functions, line " << line << " " << title.value_or("-");
    EXPECT_EQ(table.of(std::nullopt, "b"), std::nullopt);
  }
}

}  // namespace
