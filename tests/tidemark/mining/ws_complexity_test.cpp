#include "tidemark/mining/ws_complexity.hpp"

#include <gtest/gtest.h>

namespace tm2 = tidemark::mining;
namespace tc = tidemark::complexity;

namespace {

const tc::LanguageRule& c_rule() { return *tc::rule_for(".c"); }

TEST(IndentComplexity, WorkedExample) {
  std::vector<std::string> lines{"a", "\tb", "    c", "\t  d"};
  tm2::WsOptions options{1, 4};
  std::vector<tm2::Fraction> values;
  for (const auto& l : lines) values.push_back(tm2::as_logical_indents(options, l));
  EXPECT_EQ(values, (std::vector<tm2::Fraction>{{1, 1}, {2, 1}, {2, 1}, {5, 2}}));

  auto r = tm2::total_indent_complexity(options, lines, c_rule());
  EXPECT_EQ(r, (tm2::IndentComplexity{7.5f, 1.88, 2.0, 0.63, 2, 4, 0, 0, 1.88}));
}

TEST(IndentComplexity, NoCodeLinesAndOneCodeLine) {
  std::vector<std::string> none{"", "// c", "/* a", "", "b */"};
  EXPECT_EQ(tm2::total_indent_complexity({1, 4}, none, c_rule()),
            (tm2::IndentComplexity{0.0f, 0.0, 0.0, 0.0, 0, 0, 2, 3, 0.0}));
  EXPECT_EQ(tm2::total_indent_complexity({1, 4}, std::vector<std::string>{}, c_rule()),
            (tm2::IndentComplexity{}));
  EXPECT_EQ(tm2::total_indent_complexity({1, 4}, std::vector<std::string>{"x"}, c_rule()),
            (tm2::IndentComplexity{1.0f, 1.0, 1.0, 0.0, 1, 1, 0, 0, 1.0}));
}

TEST(IndentComplexity, OnlyCodeLinesAreMeasured) {
  std::vector<std::string> lines{"        // deep comment", "/*", "            inside", "*/", "",
                                 "x"};
  auto r = tm2::total_indent_complexity({1, 4}, lines, c_rule());
  EXPECT_EQ(r.n, 1);
  EXPECT_EQ(r.total, 1.0f);
  EXPECT_EQ(r.blanks, 1);
  EXPECT_EQ(r.comments, 4);
}

TEST(IndentComplexity, LineValues) {
  tm2::WsOptions options{1, 4};
  EXPECT_EQ(tm2::as_logical_indents({1, 4}, "      x"), (tm2::Fraction{5, 2}));  // 6 spaces: 3/2 + 1
  EXPECT_EQ(tm2::as_logical_indents(options, "\fx"), (tm2::Fraction{1, 1}));  // only tabs and spaces count
  EXPECT_EQ(tm2::as_logical_indents(options, " \t \tx"), (tm2::Fraction{7, 2}));
  EXPECT_EQ(tm2::as_logical_indents({2, 3}, "\t   "), (tm2::Fraction{5, 2}));
  EXPECT_THROW(tm2::as_logical_indents({0, 4}, "x"), std::domain_error);
  // A text without code lines never divides.
  EXPECT_NO_THROW(tm2::total_indent_complexity({0, 0}, std::vector<std::string>{"// c"}, c_rule()));
}

TEST(IndentComplexity, PresentationRoundsHalfUpOnExactValues) {
  EXPECT_EQ(tm2::mean({{5, 3}}), 1.67);
  EXPECT_EQ(tm2::mean({{15, 8}}), 1.88);
  EXPECT_EQ(tm2::mean({{1, 1}, {2, 1}, {2, 1}, {5, 2}}), 1.88);
  EXPECT_EQ(tm2::median({{1, 1}, {3, 1}, {2, 1}}), 2.0);
  EXPECT_EQ(tm2::median({{1, 1}, {4, 1}}), 2.5);
  EXPECT_EQ(tm2::max_c({{7, 2}, {1, 1}}), 3);
  EXPECT_EQ(tm2::max_c({}), 0);
  EXPECT_EQ(tm2::sd({{1, 1}}), 0.0);
  EXPECT_EQ(tm2::as_presentation_value(std::nan("")), 0.0);
  // Exact values round on their true half; the double nearest 1.005 lies below it.
  EXPECT_EQ(tm2::mean({{201, 200}}), 1.01);
  EXPECT_EQ(tm2::as_presentation_value(-1.005), 1.0);
  EXPECT_EQ(tm2::as_presentation_value(2.675), 2.68);
  EXPECT_EQ(tm2::complexity_by_loc({7, 2}, 0), 3.5);
  EXPECT_EQ(tm2::complexity_by_loc({15, 2}, 4), 1.88);
}

TEST(IndentComplexity, AccumulatorOperationsLeaveTheOldValueUnchanged) {
  tm2::ComplexityStatsAccumulator a({1, 4});
  auto b = a.codes("  x");
  EXPECT_TRUE(a.code_lines().empty());
  EXPECT_EQ(b.code_lines(), std::vector<std::string>{"  x"});
  EXPECT_EQ(b.stats_counter().stats()[2], 0);  // code lines are kept, not counted
  auto c = b.start_multi_comment("/*");
  EXPECT_FALSE(b.in_multi());
  EXPECT_TRUE(c.in_multi());
}

TEST(IndentComplexity, SummaryAsJson) {
  nlohmann::ordered_json j = tm2::IndentComplexity{7.5f, 1.88, 2.0, 0.63, 2, 4, 1, 0, 1.88};
  EXPECT_EQ(j.dump(),
            R"({"total":7.5,"mean":1.88,"median":2.0,"sd":0.63,"max":2,"n":4,"blanks":1,"comments":0,"complexity-loc-ratio":1.88})");
}

}  // namespace
