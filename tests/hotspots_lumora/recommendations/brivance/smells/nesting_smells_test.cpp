// Complex conditionals with their lines in the file, and the deepest nesting stored for a
// segment.
#include <gtest/gtest.h>

#include "hotspots_lumora/recommendations/brivance/smells/complex_conditionals.hpp"
#include "hotspots_lumora/recommendations/brivance/smells/nested_complexity.hpp"

namespace hb = hotspots_lumora::recommendations::brivance;
namespace hs = hotspots_lumora::recommendations::brivance::smells;
namespace hc = hotspots_lumora::recommendations::complexity;
namespace hr = hotspots_lumora::recommendations;
using veltarion::util::Number;

namespace {

// The conditionals' lines are relative to the function and count from 1, while start is a line of
// the file. The function under test has to translate one into the other.
hc::FunctionNesting with_conditionals(const std::string& name, int start, std::vector<hc::ConditionalEntry> cs) {
  hc::FunctionNesting f;
  f.function.name = name;
  f.function.start_line = start;
  f.function.end_line = start + 20;
  f.nested_complexity = "1";
  f.complex_conditionals = std::move(cs);
  return f;
}

// Flattens each detail to start, end and branches for comparison. Both lines are dereferenced
// unchecked, so they must be set.
std::vector<std::vector<std::int64_t>> details_of(const hr::ComplexConditionalFunction& f) {
  std::vector<std::vector<std::int64_t>> out;
  for (const auto& d : f.details) out.push_back({*d.start_line, *d.end_line, d.branches});
  return out;
}

TEST(ComplexConditionals, LinesOfTheFileAndTheCutOff) {
  const auto ths = hb::default_penalty_point_thresholds();  // cut-off 2
  auto out = hs::relevant_complex_conditionals(ths, {with_conditionals("f", 10, {{3, 4, 2}})});
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].name, "f");
  // File line = function start + relative line - 1: 10 + 3 - 1 = 12 and 10 + 4 - 1 = 13. Two
  // branches meet the cut-off of 2; with a single branch, the function itself disappears from the
  // result.
  EXPECT_EQ(details_of(out[0]), (std::vector<std::vector<std::int64_t>>{{12, 13, 2}}));
  EXPECT_TRUE(hs::relevant_complex_conditionals(ths, {with_conditionals("f", 10, {{3, 4, 1}})}).empty());
  // Line 0 and line 1 both map to the function's first line.
  out = hs::relevant_complex_conditionals(ths, {with_conditionals("f", 10, {{0, 2, 2}, {1, 1, 5}})});
  EXPECT_EQ(details_of(out.at(0)), (std::vector<std::vector<std::int64_t>>{{10, 11, 2}, {10, 10, 5}}));
}

TEST(ComplexConditionals, WithoutTheKeyTheCutOffIsThree) {
  const hb::Thresholds no_key;
  // The fallback is stricter than the default table's 2. The conditional with 2 branches is
  // dropped and the one with 3 stays, so filtering works per conditional and not per function.
  const auto out = hs::relevant_complex_conditionals(no_key, {with_conditionals("f", 1, {{1, 1, 2}, {2, 2, 3}})});
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(details_of(out[0]), (std::vector<std::vector<std::int64_t>>{{2, 2, 3}}));
}

TEST(ComplexConditionals, OneCandidatePerFunctionInOrder) {
  const auto ths = hb::default_penalty_point_thresholds();
  hc::FunctionNesting unmeasured;
  unmeasured.function.name = "u";
  unmeasured.nested_complexity = "-";
  const auto out = hs::relevant_complex_conditionals(
      ths, {with_conditionals("a", 1, {{1, 1, 2}}), unmeasured, with_conditionals("low", 30, {{1, 1, 1}}),
            with_conditionals("a", 60, {{2, 3, 4}})});
  // Functions are not merged by name: both called "a" stay, in input order. The unmeasured one and
  // the one below the cut-off leave no empty entry behind.
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].name, "a");
  EXPECT_EQ(details_of(out[1]), (std::vector<std::vector<std::int64_t>>{{61, 62, 4}}));
}

TEST(DeepNestedComplexity, StoresTheFirstOfTheSortedFunctions) {
  hr::Nested props;
  props.max_nested_in_global_scope = 3;
  props.max_nested_complexity_depth = 7;
  props.max_nested_complexity_depth_name = "old";
  // Takes the first function as the deepest, so the caller must pass them sorted by depth. On the
  // tie at 5, "a" wins by coming first. The old depth of 7 is overwritten although it is larger,
  // and the global scope value is left alone.
  const auto stored = hs::persist_max_nested_in({{"a", 1, 5, 5}, {"b", 6, 9, 5}, {"c", 10, 12, 3}}, props);
  EXPECT_EQ(stored.max_nested_complexity_depth, 5);
  EXPECT_EQ(stored.max_nested_complexity_depth_name, "a");
  EXPECT_EQ(stored.max_nested_in_global_scope, 3);
  const auto empty = hs::persist_max_nested_in({}, props);
  // An empty list resets depth and name, so a stale "old" at 7 cannot survive once no nested
  // functions are left.
  EXPECT_EQ(empty.max_nested_complexity_depth, 0);
  EXPECT_EQ(empty.max_nested_complexity_depth_name, "<unknown>");
}

}  // namespace
