#include "tidemark/complexity/loco.hpp"

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"

namespace tc = tidemark::complexity;

namespace {

using Lines = std::vector<std::string>;
using Counts = tc::LineCounts;

Counts count(const Lines& lines, const char* key) {
  return tc::code_stats_in(lines, *tc::rule_for(key));
}

TEST(LineStats, CStyleCases) {
  struct Case {
    Lines lines;
    Counts expected;
  };
  const Case cases[] = {
      {{}, {0, 0, 0}},
      {{"int a; // note"}, {0, 0, 1}},
      {{"// note"}, {0, 1, 0}},
      {{"/* note */"}, {0, 1, 0}},
      {{"/* note */ int a;"}, {0, 1, 0}},
      {{"int a; /* note */"}, {0, 0, 1}},
      {{"*/"}, {0, 0, 1}},  // a closer outside a comment is code
      {{"/* start", "text", "", "end */ int b;"}, {1, 3, 0}},
      {{"/* a", "/* again", "b */", "code"}, {0, 3, 1}},  // no nesting depth
      {{"/* never closed", "x", "", "y"}, {1, 3, 0}},     // blank lines stay blank
      {{"int a;", "", "// c"}, {1, 1, 1}},
      {{"", " \t"}, {2, 0, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(count(c.lines, ".c"), c.expected) << ::testing::PrintToString(c.lines);
}

// Swift, Kotlin, Dart, Rust and Scala nest block comments: a comment ends where its outermost
// level closes, so the lines after an inner closer are still comment. C and Java do not.
TEST(LineStats, NestedBlockCommentsEndWhereTheirOutermostLevelCloses) {
  struct Case {
    Lines lines;
    Counts nested;
    Counts flat;  // the same lines in C
  };
  const Case cases[] = {
      {{"/* outer", "  x /* inner */", "  still comment", "*/", "code"}, {0, 4, 1}, {0, 2, 3}},
      {{"/* a /* b */ c */ int x;"}, {0, 1, 0}, {0, 1, 0}},
      {{"/* a /* b */", "c", "*/", "code"}, {0, 3, 1}, {0, 1, 3}},
      {{"/* /*", "x", "*/", "", "y", "*/", "z"}, {1, 5, 1}, {1, 3, 3}},
      {{"/* a", "b */ */ code", "code"}, {0, 2, 1}, {0, 2, 1}},  // the rest of the closing line is the comment's
      {{"/* a /* b */", "x"}, {0, 2, 0}, {0, 1, 1}},  // never closed: runs to the end, as an unclosed '/*' does
      {{"int a; /* b /* c */", "d"}, {0, 0, 2}, {0, 0, 2}},  // an opener after code opens no block, as in C
      {{"/*/ x */", "y"}, {0, 1, 1}, {0, 1, 1}},
  };
  for (const char* key : {".swift", ".kt", ".dart", ".rs", ".scala"}) {
    for (const auto& c : cases) {
      EXPECT_EQ(count(c.lines, key), c.nested) << key << " " << ::testing::PrintToString(c.lines);
      EXPECT_EQ(count(c.lines, ".c"), c.flat) << ::testing::PrintToString(c.lines);
    }
  }
  // The depth is the accumulator's state, so a walk resumed from it reads on alike.
  auto acc = tc::reduce_stats_in(Lines{"/* /*", "x */"}, *tc::rule_for(".rs"), tc::make_line_count_accumulator());
  EXPECT_EQ(acc.multi_depth(), 1);
  EXPECT_EQ(acc, tc::LineCountCodeStatsAccumulator(0, 2, 0, 1));
}

TEST(LineStats, StateLeftOutsideAfterAClosedBlock) {
  Lines lines{"/* start", "text", "", "end */ int b;"};
  auto acc = tc::reduce_stats_in(lines, *tc::rule_for(".c"), tc::make_line_count_accumulator());
  EXPECT_EQ(acc, tc::LineCountCodeStatsAccumulator(1, 3, 0, 0));
}

TEST(LineStats, RulesWithoutBlocksAndEqualMarkers) {
  Lines lines{"/* x", "y", "*/"};
  EXPECT_EQ(tc::code_stats_in(lines, tc::pure_text("t")), (Counts{0, 0, 3}));
  EXPECT_EQ(count({"#", "x", "#"}, ".py"), (Counts{0, 2, 1}));

  // Opener and closer are one text: a matching line opens outside and closes inside.
  tc::LanguageRule quoted = tc::pure_text("Quoted");
  quoted.multi_start = +[](std::string_view l) { return l.find("\"\"\"") != l.npos; };
  quoted.multi_end = quoted.multi_start;
  quoted.multi_markers_equal = true;
  EXPECT_EQ(tc::code_stats_in(Lines{"\"\"\"", "doc", "\"\"\"", "code"}, quoted), (Counts{0, 3, 1}));
  quoted.multi_markers_equal = false;  // otherwise each such line is one complete comment
  EXPECT_EQ(tc::code_stats_in(Lines{"\"\"\"", "doc", "\"\"\"", "code"}, quoted), (Counts{0, 2, 2}));
}

TEST(LineStats, AccumulatorsAreValues) {
  auto a = tc::make_line_count_accumulator();
  auto b = a.start_multi_comment("/*");
  EXPECT_FALSE(a.in_multi());
  EXPECT_TRUE(b.in_multi());
  EXPECT_EQ(a.stats(), (Counts{0, 0, 0}));
  EXPECT_EQ(b.end_multi_comment("*/").stats(), (Counts{0, 2, 0}));
}

TEST(LineStats, SplitLinesAtEveryLineEnd) {
  using V = std::vector<std::string_view>;
  EXPECT_EQ(tc::split_lines("a\nb\r\nc\rd"), (V{"a", "b", "c", "d"}));
  EXPECT_EQ(tc::split_lines("a\n"), (V{"a"}));
  EXPECT_EQ(tc::split_lines("a\n\n"), (V{"a", ""}));
  EXPECT_EQ(tc::split_lines("\r\n\r"), (V{"", ""}));
  EXPECT_EQ(tc::split_lines(""), V{});
}

TEST(LineStats, FixturesPerCommentStyle) {
  const std::pair<const char*, Counts> cases[] = {
      {"sample.c", {3, 6, 4}},   {"Sample.java", {2, 5, 4}}, {"sample.py", {1, 3, 3}},
      {"sample.rb", {1, 4, 2}},  {"sample.clj", {1, 2, 2}},  {"sample.sh", {1, 2, 2}},
      {"sample.xml", {1, 6, 3}}, {"sample.elm", {0, 3, 2}},
  };
  for (const auto& [name, expected] : cases) {
    std::string text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/line_counting/" + name);
    auto rule = tc::language_rules_for(name);
    EXPECT_EQ(tc::code_stats_in(tc::split_lines(text), *rule), expected) << name;
    EXPECT_EQ(tc::code_stats_in_text(text, *rule), expected) << name;
  }
}

TEST(LineStats, RuleResolutionForNames) {
  EXPECT_EQ(tc::language_rules_for("src/app/Main.JAVA")->language, "Java");
  EXPECT_EQ(tc::language_rules_for("build/Makefile").get(), tc::rule_for("makefile"));
  EXPECT_EQ(tc::language_rules_for("notes.xyz")->language, ".xyz");
  EXPECT_EQ(tc::language_rules_for("tools/runme")->language, "Unknown");
  EXPECT_FALSE(tc::language_rules_for("notes.xyz")->is_comment("// x"));
  EXPECT_EQ(tc::rule_for_file_name("notes.xyz"), nullptr);
  EXPECT_EQ(tc::rule_for_file_name("Main.JAVA"), tc::rule_for(".java"));
  EXPECT_EQ(tc::rules_for("/x/y/README"), tc::rule_for("readme"));
  EXPECT_EQ(tc::extension_of_file("/x.d/y.TXT"), ".txt");
}

}  // namespace
