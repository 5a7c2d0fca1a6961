/*
 * Checks the helpers that join the app_code and test_code halves of a CodeProperties, the reading
 * of stored JSON in two layouts, and the line count of a function. Either half may lack a value,
 * so the expectations keep an absent size apart from zero.
 */
#include "hotspots_lumora/recommendations/code_properties/core.hpp"

#include <gtest/gtest.h>

namespace hotspots_lumora::recommendations::code_properties {
namespace {

CodeProperties pair(std::optional<std::int64_t> app, std::optional<std::int64_t> test) {
  CodeProperties p;
  p.app_code.active_code_size = app;
  p.test_code.active_code_size = test;
  return p;
}

TEST(CodePropertiesCore, CombinesBothSegments) {
  EXPECT_EQ(active_code_size(pair(120, 30)), 150);
  EXPECT_EQ(active_code_size(pair(120, std::nullopt)), 120);
  EXPECT_EQ(active_code_size(pair(std::nullopt, 0)), 0);  // 0 is a value
  EXPECT_EQ(active_code_size(pair(std::nullopt, std::nullopt)), std::nullopt);
  EXPECT_EQ(app_code_size(pair(120, 30)), 120);

  CodeProperties nested;
  nested.app_code.nested = Nested{3, "a", {}, 0, true};
  nested.test_code.nested = Nested{5, "b", {}, 0, true};
  EXPECT_EQ(max_nested_complexity_depth(nested), 5);

  CodeProperties d;
  d.app_code.directives = std::vector<FunctionDirective>{{{"Complex Method"}, 3, "a"}};
  d.test_code.directives = std::vector<FunctionDirective>{{{"Large Method"}, 9, "t"}};
  const auto all = directives(d);
  ASSERT_TRUE(all.has_value());
  ASSERT_EQ(all->size(), 2u);
  // Application entries are expected ahead of test entries.
  EXPECT_EQ((*all)[0].name, "a");
  EXPECT_EQ((*all)[1].name, "t");
}

TEST(CodePropertiesCore, CcMean) {
  CodeProperties p;
  p.app_code.cc_total = 4;
  p.app_code.n_functions = 1;
  p.test_code.cc_total = 3;
  p.test_code.n_functions = 1;
  // Both halves count: (4 + 3) / (1 + 1) = 3.5, which integer division would cut to 3.
  EXPECT_DOUBLE_EQ(cc_mean(p), 3.5);
  // The totals stay at 4 and 3, so only the divisor becomes zero; the mean must then be 0.0, not
  // infinity.
  p.app_code.n_functions = 0;
  p.test_code.n_functions = 0;
  EXPECT_DOUBLE_EQ(cc_mean(p), 0.0);
  EXPECT_DOUBLE_EQ(cc_mean(CodeProperties{}), 0.0);
}

TEST(CodePropertiesCore, LegacyRecordsReadAsApplicationCode) {
  const auto legacy = adopt_legacy_properties(nlohmann::ordered_json{{"active-code-size", 90}});
  EXPECT_EQ(active_code_size(legacy), 90);
  EXPECT_EQ(legacy.test_code.active_code_size, std::nullopt);

  const auto current = adopt_legacy_properties(
      nlohmann::ordered_json{{"app-code", {{"active-code-size", 7}}}, {"test-code", {{"active-code-size", 2}}}});
  EXPECT_EQ(active_code_size(current), 9);
  // One of the two wrapper keys is enough for the nested layout, and the missing test half adds
  // nothing to the 7.
  const auto app_only = adopt_legacy_properties(nlohmann::ordered_json{{"app-code", {{"active-code-size", 7}}}});
  EXPECT_EQ(active_code_size(app_only), 7);
}

TEST(CodePropertiesCore, LocFromCountsBothEnds) {
  languages::ParsedFunction f;
  f.start_line = 4;
  f.end_line = 4;
  EXPECT_EQ(loc_from(f), 1);
  f.start_line = 10;
  f.end_line = 29;
  // 29 - 10 + 1 = 20; a plain difference would give 19 here and 0 for the one-line function above.
  EXPECT_EQ(loc_from(f), 20);
}

}  // namespace
}  // namespace hotspots_lumora::recommendations::code_properties
