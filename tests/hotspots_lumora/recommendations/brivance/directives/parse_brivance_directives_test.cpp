/*
 * Follows directives written in source comments from raw text to the functions they apply to. Text
 * is first split into numbered lines, then reduced to comment lines by the rules of the file's
 * language. Those lines are parsed into directives that carry a line number, and a directive
 * finally goes to the function that starts on or after its line. The early tests check one stage
 * at a time, and the last one runs the whole path over a small class. Line numbers count from 1
 * and must survive the stages unchanged, because they are what ties a directive to a function.
 */
#include "hotspots_lumora/recommendations/brivance/directives/parse_brivance_directives.hpp"

#include <gtest/gtest.h>

#include "hotspots_lumora/recommendations/brivance/penalty_types.hpp"
#include "support/log_capture.hpp"
#include "tidemark/complexity/loco.hpp"

namespace hotspots_lumora::recommendations::brivance::directives {
namespace {

// The rule is dereferenced unchecked, so a file name used here must yield language rules, the
// unknown extension included.
std::vector<std::int64_t> comment_numbers(std::string_view file, std::string_view text) {
  const auto rule = tidemark::complexity::language_rules_for(file);
  std::vector<std::int64_t> out;
  for (const auto& l : filter_commented_lines(*rule, index_lines_from(text))) out.push_back(l.line_number);
  return out;
}

// A carriage return ends a line only together with a line feed, so "b\rc" stays one line. Trailing
// empty lines are dropped, but an empty line in the middle is kept, or the numbers after it would
// shift. Empty text still gives one empty line.
TEST(DirectiveLines, IndexingLines) {
  EXPECT_EQ(index_lines_from("a\r\nb\rc\n\n"), (std::vector<IndexedLine>{{1, "a"}, {2, "b\rc"}}));
  EXPECT_EQ(index_lines_from(""), (std::vector<IndexedLine>{{1, ""}}));
  EXPECT_EQ(index_lines_from("a\n\nb"), (std::vector<IndexedLine>{{1, "a"}, {2, ""}, {3, "b"}}));
}

TEST(DirectiveLines, CommentLinesByLanguage) {
  struct Case {
    const char* file;
    const char* text;
    std::vector<std::int64_t> comments;
  };
  const Case cases[] = {
      {"A.java", "x\n  // c\nint a; // not a comment line\n", {2}},
      {"A.java", "a\nb\n/* one */\n", {3}},
      {"A.java", "a\nb\n/* open\n mid\n// inside\n*/ close\nafter", {3, 4, 5, 6}},
      {"A.java", "a\n/* never closed\n// c\n", {}},
      {"A.java", "/* a /* b\n*/\n*/\n", {1, 2}},
      {"A.java", "*/\n", {}},
      {"A.java", "/* a */ /* b\ntext */\n", {1}},
      {"a.py", "# c\nx = 1\n\"\"\"doc\"\"\"\n  # d\n", {1, 4}},
      {"notes.unknownext", "// c\n# d\n", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(comment_numbers(c.file, c.text), c.comments) << c.file << ": " << c.text;
}

// The tag is matched in any letter case, but a space after @ or a missing last letter breaks it.
// Text without a tag gives no value rather than an empty list.
TEST(DirectiveLines, TagCheck) {
  EXPECT_TRUE(has_directive_tag("x @VELTARION y"));
  EXPECT_TRUE(has_directive_tag("@vElTaRiOn"));
  EXPECT_FALSE(has_directive_tag("@ Veltarion"));
  EXPECT_FALSE(has_directive_tag("@Veltario"));
  EXPECT_FALSE(directives_with_line_numbers_in("A.java", "// no tag here\nint f() {}\n").has_value());
}

std::optional<std::vector<Directive>> found(std::string_view text) { return directives_with_line_numbers_in("A.java", text); }

TEST(DirectiveParsing, WhatOneCommentDisables) {
  struct Case {
    const char* comment;
    std::optional<std::vector<std::string>> rules;  // nothing: no directive at all
  };
  // The expected list is built from the supported rules themselves, in their order, since
  // disable-all is expanded into that list.
  const std::vector<std::string> all(all_supported_rules().begin(), all_supported_rules().end());
  // Letter case is free in the tag but not in the rule name, which must be quoted and match
  // exactly, without padding or escapes. A trailing comma spoils its own directive, yet a second
  // one on the same line still counts.
  const Case cases[] = {
      {R"(// @Veltarion(disable:"Complex Method"))", std::vector<std::string>{"Complex Method"}},
      {R"(// @VELTARION(disable:"Complex Method"))", std::vector<std::string>{"Complex Method"}},
      {R"(// @Veltarion(disable:"Complex Method") @Veltarion(disable:"Large Method"))",
       std::vector<std::string>{"Complex Method", "Large Method"}},
      {R"(// @Veltarion(disable:"Complex Method", disable:"Complex Method"))", std::vector<std::string>{"Complex Method"}},
      {"// @Veltarion(disable-all)", all},
      {R"(// @Veltarion(disable-all, disable:"Low Cohesion"))", all},
      {R"(// @Veltarion(disable:"Low Cohesion"))", std::nullopt},
      {R"(// @Veltarion(disable:"complex method"))", std::nullopt},
      {R"(// @Veltarion(disable:" Complex Method"))", std::nullopt},
      {R"(// @Veltarion(disable:"Complex\"Method"))", std::nullopt},
      {"// @Veltarion(disable:Complex Method)", std::nullopt},
      {"// @Veltarion", std::nullopt},
      {"// @ Veltarion(disable-all)", std::nullopt},
      {R"(// @Veltarion(disable:"Large Method",) @Veltarion(disable:"Bumpy Road Ahead"))",
       std::vector<std::string>{"Bumpy Road Ahead"}},
  };
  for (const auto& c : cases) {
    const auto d = found(std::string("int a;\n") + c.comment + "\nvoid f() {}\n");
    if (!c.rules) {
      EXPECT_FALSE(d.has_value()) << c.comment;
      continue;
    }
    ASSERT_TRUE(d.has_value()) << c.comment;
    // Two tags in one comment are merged into a single directive, with a repeated rule listed
    // once.
    ASSERT_EQ(d->size(), 1u);
    EXPECT_EQ((*d)[0].line_number, 2);
    EXPECT_EQ((*d)[0].rules, *c.rules) << c.comment;
    EXPECT_FALSE((*d)[0].disable_all.has_value());
  }
}

TEST(DirectiveParsing, UnsupportedNamesAreLoggedMalformedOnesAreNot) {
  {
    // The block ends this capture before the next one starts, so the later check for an empty log
    // sees none of these lines.
    vx_test::LogCapture log(spdlog::level::warn);
    EXPECT_FALSE(found("// @Veltarion(disable:\"Low Cohesion\")\nvoid f() {}\n").has_value());
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "warning|Unsupported directives in file  A.java  at line  1 .  You cannot override the "
                               "following rules (ignored for now):  Low Cohesion"}));
  }
  vx_test::LogCapture log(spdlog::level::warn);
  EXPECT_FALSE(found("// @Veltarion(disable:Low Cohesion)\n// @Veltarion\n").has_value());
  EXPECT_TRUE(log.lines().empty());
}

TEST(DirectiveParsing, EachBlockCommentLineKeepsItsNumber) {
  // The number is that of the line in the file, 3, not of the line where the block opens.
  const auto d = found("/*\n * text\n * @Veltarion(disable:\"Large Method\")\n */\nvoid f() {}\n");
  ASSERT_TRUE(d.has_value());
  EXPECT_EQ((*d)[0].line_number, 3);
  // A directive broken over two lines is two lines of text, neither a directive.
  EXPECT_FALSE(found("/* @Veltarion(disable:\n \"Large Method\") */\n").has_value());
}

// The span is fixed at two lines; the cases below vary the start line.
languages::ParsedFunction fn(std::string name, int start) {
  languages::ParsedFunction f;
  f.name = std::move(name);
  f.start_line = start;
  f.end_line = start + 1;
  return f;
}

TEST(DirectiveAssignment, FunctionThatFollows) {
  const auto d = [](std::int64_t line) { return Directive{line, {"Complex Method"}, std::nullopt}; };
  struct Case {
    std::vector<languages::ParsedFunction> fns;
    std::vector<Directive> directives;
    std::vector<std::pair<std::string, std::int64_t>> expected;  // function name, directive line
  };
  const Case cases[] = {
      {{fn("a", 3), fn("b", 10)}, {d(5)}, {{"b", 5}}},
      {{fn("a", 10)}, {d(10)}, {{"a", 10}}},
      {{fn("a", 4), fn("b", 9)}, {d(1), d(2)}, {{"a", 1}, {"a", 2}}},
      {{fn("a", 4)}, {d(5)}, {}},
      {{}, {d(5)}, {}},
      {{fn("a", 4)}, {}, {}},
      {{fn("a", 4), fn("b", 8), fn("c", 12)}, {d(2), d(6), d(11)}, {{"a", 2}, {"b", 6}, {"c", 11}}},
      // Lists out of order: a directive before the previous function's start is discarded.
      {{fn("a", 4), fn("b", 9)}, {d(6), d(3)}, {{"b", 6}}},
  };
  for (const auto& c : cases) {
    std::vector<std::pair<std::string, std::int64_t>> got;
    // Two directives above one function stay two entries with their own lines; they are not
    // merged.
    for (const auto& fd : assign_directives_to(c.fns, c.directives)) {
      got.emplace_back(fd.name, fd.line_number);
      EXPECT_EQ(fd.rules, std::vector<std::string>{"Complex Method"});
    }
    EXPECT_EQ(got, c.expected);
  }
}

TEST(DirectiveAssignment, WholeFile) {
  const std::string text =
      "class A {\n"
      "  // @Veltarion(disable:\"Large Method\")\n"
      "  void f() {}\n"
      "  // @Veltarion(disable-all)\n"
      "  void g() {}\n"
      "}\n";
  const auto result = directives_by_function({fn("f", 3), fn("g", 5)}, "shop/A.java", text);
  ASSERT_EQ(result.size(), 2u);
  EXPECT_EQ(result[0], (FunctionDirective{{"Large Method"}, 2, "f"}));
  EXPECT_EQ(result[1].name, "g");
  // This is the number of supported rules that disable-all expands to, so it changes when that
  // list does.
  EXPECT_EQ(result[1].rules.size(), 13u);
  EXPECT_TRUE(directives_by_function({fn("f", 3)}, "shop/A.java", "void f() {}\n").empty());
}

}  // namespace
}  // namespace hotspots_lumora::recommendations::brivance::directives
