// Function bodies cut from the file's lines: plain functions, local functions at one and two
// levels, functions that only touch their neighbour's lines, and lines past the file's end.
#include "hotspots_lumora/recommendations/code_extraction.hpp"

#include <gtest/gtest.h>

#include "support/parsed_function.hpp"

#include <string>

namespace hr = hotspots_lumora::recommendations;

namespace {

using vx_test::parsed_fn;
const auto fn = [](const std::string& name, int start, int end) { return parsed_fn(name, start, end); };

// A file whose line n reads "Ln".
std::string numbered_file(int n_lines) {
  std::string text;
  for (int i = 1; i <= n_lines; ++i) text += "L" + std::to_string(i) + "\n";
  return text;
}


std::string lines(std::initializer_list<int> numbers) {
  std::string out;
  for (int n : numbers) out += (out.empty() ? "L" : "\nL") + std::to_string(n);
  return out;
}

struct Cut {
  std::string name;
  std::string body;
};

std::vector<Cut> cut(int n_lines, const hr::ParsedFunctions& functions) {
  const std::string text = numbered_file(n_lines);
  std::vector<Cut> out;
  for (const auto& f : hr::code_by_function_name(hr::split_lines(text), functions)) out.push_back({f.name, f.body});
  return out;
}

void expect_cut(const std::vector<Cut>& actual, const std::vector<Cut>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(actual[i].name, expected[i].name);
    EXPECT_EQ(actual[i].body, expected[i].body) << expected[i].name;
  }
}

TEST(SplitLines, DropsLineEndsOfBothKinds) {
  EXPECT_EQ(hr::split_lines("a\r\nb\nc"), (std::vector<std::string_view>{"a", "b", "c"}));
  EXPECT_EQ(hr::split_lines("a\n\nb\n"), (std::vector<std::string_view>{"a", "", "b"}));
  EXPECT_TRUE(hr::split_lines("").empty());
}

TEST(CodeByFunctionName, PlainFunctionsGetTheirOwnLines) {
  EXPECT_TRUE(cut(7, {}).empty());
  expect_cut(cut(7, {fn("a", 3, 5), fn("b", 7, 7)}), {{"a", lines({3, 4, 5})}, {"b", "L7"}});
}

TEST(CodeByFunctionName, KeepsTheFilesWhiteSpace) {
  const std::string text = "void f() {\r\n\tif (a)  {\n\n  }\n}\n";
  const auto out = hr::code_by_function_name(hr::split_lines(text), {fn("f", 1, 5)});
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].body, "void f() {\n\tif (a)  {\n\n  }\n}");
}

TEST(CodeByFunctionName, LocalFunctionsFollowTheirParentAndLeaveItsBody) {
  expect_cut(cut(10, {fn("parent", 1, 10), fn("local", 3, 5)}),
             {{"parent", lines({1, 2, 6, 7, 8, 9, 10})}, {"local", lines({3, 4, 5})}});
  // Two levels deep: the inner function belongs to the outermost one.
  expect_cut(cut(10, {fn("parent", 1, 10), fn("middle", 3, 6), fn("inner", 4, 5)}),
             {{"parent", lines({1, 2, 7, 8, 9, 10})}, {"middle", lines({3, 4, 5, 6})}, {"inner", lines({4, 5})}});
}

TEST(CodeByFunctionName, SharedFirstOrLastLineIsNoNesting) {
  expect_cut(cut(12, {fn("parent", 1, 10), fn("head", 1, 4), fn("next", 12, 12)}),
             {{"parent", lines({1, 2, 3, 4, 5, 6, 7, 8, 9, 10})}, {"head", lines({1, 2, 3, 4})}, {"next", "L12"}});
}

TEST(CodeByFunctionName, ATopLevelFunctionNamedLikeALocalOneIsDropped) {
  expect_cut(cut(20, {fn("parent", 1, 10), fn("helper", 3, 5), fn("helper", 12, 14), fn("other", 16, 18)}),
             {{"parent", lines({1, 2, 6, 7, 8, 9, 10})}, {"helper", lines({3, 4, 5})}, {"other", lines({16, 17, 18})}});
}

TEST(CodeByFunctionName, LinesPastTheEndAndBackwardsRanges) {
  expect_cut(cut(5, {fn("long", 4, 9), fn("after", 7, 8)}), {{"long", lines({4, 5})}, {"after", ""}});
  expect_cut(cut(5, {fn("backwards", 4, 3)}), {{"backwards", ""}});
}

TEST(CodeByFunctionName, ALocalFunctionBeforeItsParentIsTopLevel) {
  expect_cut(cut(10, {fn("local", 3, 5), fn("parent", 1, 10)}),
             {{"local", lines({3, 4, 5})}, {"parent", lines({1, 2, 3, 4, 5, 6, 7, 8, 9, 10})}});
}

hr::ParsedFunction at_columns(const std::string& name, int start, int end, int start_column, int end_column) {
  auto f = fn(name, start, end);
  f.start_column = start_column;
  f.end_column = end_column;
  return f;
}

std::vector<Cut> cut_text(const std::string& text, const hr::ParsedFunctions& functions) {
  std::vector<Cut> out;
  for (const auto& f : hr::code_by_function_name(hr::split_lines(text), functions)) out.push_back({f.name, f.body});
  return out;
}

TEST(CodeByFunctionName, FunctionsSharingALineGetOnlyTheirOwnPart) {
  // Columns count characters: the "é" (two bytes) before "b" is one.
  const std::string one_line = "void a() {} /*é*/ void b() {} void c() {}";
  expect_cut(cut_text(one_line, {at_columns("a", 1, 1, 0, 11), at_columns("b", 1, 1, 18, 29),
                                 at_columns("c", 1, 1, 30, 41)}),
             {{"a", "void a() {}"}, {"b", "void b() {}"}, {"c", "void c() {}"}});
  // Only the shared ends are cut: the first function keeps its whole first line and the
  // second its whole last line.
  const std::string two = "  void a() {\n  } void b() {\n  }  \n";
  expect_cut(cut_text(two, {at_columns("a", 1, 2, 2, 3), at_columns("b", 2, 3, 4, 3)}),
             {{"a", "  void a() {\n  }"}, {"b", "void b() {\n  }  "}});
}

TEST(CodeByFunctionName, ManyFunctionsOnOneLongLineEachGetTheirOwnText) {
  // Far past the first checkpoints of the line's positions, with a wide character in between.
  std::string line;
  hr::ParsedFunctions functions;
  std::vector<Cut> expected;
  int column = 0;
  for (int i = 0; i < 300; ++i) {
    const std::string text = "int m" + std::to_string(i) + "() { return \"\xF0\x9F\x98\x80\"; }";
    const int characters = static_cast<int>(text.size()) - 3;  // the four-byte character is one
    functions.push_back(at_columns("m" + std::to_string(i), 1, 1, column, column + characters));
    expected.push_back({"m" + std::to_string(i), text});
    line += text + " ";
    column += characters + 1;
  }
  expect_cut(cut_text(line, functions), expected);
}

TEST(CharacterPositions, BytesAndEditorColumnsOfCharacters) {
  // "a", "é" (2 bytes), an emoji (4 bytes, 2 UTF-16 units), a lead byte without its continuation (1 character), "z".
  const std::string line = "a\xC3\xA9\xF0\x9F\x98\x80\xC3z";
  const hr::CharacterPositions positions(line);
  struct Case {
    int character;
    std::size_t byte;
    std::int64_t column;
  };
  for (const auto& c : std::vector<Case>{{0, 0, 1}, {1, 1, 2}, {2, 3, 3}, {3, 7, 5}, {4, 8, 6}, {5, 9, 7}, {40, 9, 7}, {-1, 0, 1}}) {
    EXPECT_EQ(positions.byte_offset(c.character), c.byte) << c.character;
    EXPECT_EQ(positions.utf16_column(c.character), c.column) << c.character;
  }
  // A long line: look-ups past several checkpoints agree with counting from the start.
  std::string long_line;
  for (int i = 0; i < 500; ++i) long_line += i % 7 == 0 ? "\xC3\xA9" : "x";
  const hr::CharacterPositions long_positions(long_line);
  std::size_t byte = 0;
  for (int c = 0; c <= 500; ++c) {
    EXPECT_EQ(long_positions.byte_offset(c), byte) << c;
    EXPECT_EQ(long_positions.utf16_column(c), c + 1) << c;
    if (c < 500) byte += c % 7 == 0 ? 2 : 1;
  }
  EXPECT_EQ(hr::CharacterPositions("").byte_offset(3), 0u);
}

TEST(CodeByFunctionName, LinesOfOneFunctionOrUnknownColumnsAreNotCut) {
  const std::string text = "  void a() { }  \nvoid b() {}";
  expect_cut(cut_text(text, {at_columns("a", 1, 1, 2, 14), at_columns("b", 2, 2, 0, 11)}),
             {{"a", "  void a() { }  "}, {"b", "void b() {}"}});
  // Without columns a shared line stays whole, as before.
  expect_cut(cut_text("x() y()", {fn("x", 1, 1), fn("y", 1, 1)}), {{"x", "x() y()"}, {"y", "x() y()"}});
}

TEST(CodeByFunctionName, AFirstLineClosingAnOuterBlockIsCutWhereTheFunctionStarts) {
  // Minified code: the end of a callback the scan records as no function stands before the
  // function on its first line; left in, its closer ends the function's text before it starts.
  struct Case {
    std::string text;
    int start_column;
    std::string body;
  };
  const std::vector<Case> cases{
      {"n}(),o.f=function(){\nreturn 1}", 5, "o.f=function(){\nreturn 1}"},
      {"  }); x.g = function () {\n}", 6, "x.g = function () {\n}"},
      // Braces closed on the line itself, or only opened, leave the line whole as before.
      {"a={};o.f=function(){\nreturn 1}", 5, "a={};o.f=function(){\nreturn 1}"},
      {"run(function () { o.f=function(){\n}", 18, "run(function () { o.f=function(){\n}"},
      {"o.f=function(){\n}", 0, "o.f=function(){\n}"},
  };
  for (const auto& c : cases) {
    expect_cut(cut_text(c.text, {at_columns("f", 1, 2, c.start_column, 1)}), {{"f", c.body}});
  }
  // A local function on such a line is cut the same way; its parent keeps its lines less the local's.
  const std::string nested = "function p() {\n  }), q = function () {\n  }\n}";
  expect_cut(cut_text(nested, {at_columns("p", 1, 4, 0, 1), at_columns("q", 2, 3, 6, 3)}),
             {{"p", "function p() {\n}"}, {"q", "q = function () {\n  }"}});
}

TEST(CodeByFunctionName, OtherFieldsPassThrough) {
  auto f = fn("t", 1, 1);
  f.test_code = true;
  f.function_type = "Constructor";
  const auto out = hr::code_by_function_name(hr::split_lines("x"), {f});
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].test_code, std::optional<bool>(true));
  EXPECT_EQ(out[0].function_type, std::optional<std::string>("Constructor"));
  EXPECT_EQ(out[0].body, "x");
}

}  // namespace
