// Change details of "Complex Conditional": the composite of conditionals and branches per function.
#include "hotspots_lumora/recommendations/brivance/delta_describers/complex_conditional.hpp"

#include <gtest/gtest.h>

#include "hotspots_lumora/recommendations/brivance/delta_describers/api.hpp"
#include "hotspots_lumora/recommendations/brivance/penalty_types.hpp"

namespace hotspots_lumora::recommendations::brivance::delta_describers {
namespace {

const Thresholds& ths() { return default_penalty_point_thresholds(); }

// One function with conditionals of the given branches, the i-th at lines 10i to 10i + 1.
ComplexConditionalFunction fn(std::string name, std::vector<std::int64_t> branches, std::int64_t first_line = 10) {
  ComplexConditionalFunction f;
  f.name = std::move(name);
  for (std::size_t i = 0; i < branches.size(); ++i) {
    const std::int64_t line = first_line + 10 * static_cast<std::int64_t>(i);
    f.details.push_back({branches[i], line, line + 1});
  }
  return f;
}

Segment with(std::vector<ComplexConditionalFunction> fns) {
  Segment s;
  s.complex_conditionals = std::move(fns);
  return s;
}

TEST(ComplexConditionalDescriber, ANewFunctionSpansItsConditionals) {
  ComplexConditionalFunction parse;
  parse.name = "parse";
  parse.details = {{3, 10, 12}, {4, 20, 21}};
  const Segment now = with({parse});
  const auto d = complex_conditional_changes(ths(), nullptr, &now);
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].change_type, kIntroduced);
  EXPECT_EQ(d[0].description, "parse has 2 complex conditionals with 7 branches, threshold = 2");
  EXPECT_EQ(d[0].value, Number(14));
  EXPECT_FALSE(d[0].value_before);
  const Location& l = d[0].locations->at(0);
  EXPECT_EQ(l.function, "parse");
  EXPECT_EQ(l.start_line, 10);
  EXPECT_EQ(l.end_line, 21);
  EXPECT_FALSE(l.start_line_before || l.end_line_before);
}

// The type follows the total of branches, not the value. Going from {6} to {2, 3} raises the value
// from 1 * 6 = 6 to 2 * 5 = 10, yet it is improved because the branches fall from 6 to 5. From {2,
// 3} to {3, 3} the branches rise from 5 to 6 and the value from 10 to 12.
TEST(ComplexConditionalDescriber, DirectionOfTheComposite) {
  struct Case {
    const char* what;
    std::vector<std::int64_t> before;
    std::vector<std::int64_t> now;
    std::string_view type;
    std::string description;
    std::int64_t value_before;
    std::int64_t value;
  };
  const std::vector<Case> cases{
      {"fewer branches although more conditionals", {6}, {2, 3}, kImproved,
       "check decreases from 1 complex conditionals with 6 branches to 2 complex conditionals with 5 branches, "
       "threshold = 2",
       6, 10},
      {"more branches", {2, 3}, {3, 3}, kDegraded,
       "check increases from 2 complex conditionals with 5 branches to 2 complex conditionals with 6 branches, "
       "threshold = 2",
       10, 12},
      {"the same composite", {4}, {4}, kUnchanged, "check has 1 complex conditionals with 4 branches, threshold = 2", 4,
       4},
  };
  for (const auto& c : cases) {
    const Segment before = with({fn("check", c.before)});
    const Segment now = with({fn("check", c.now, 40)});
    const auto d = complex_conditional_changes(ths(), &before, &now);
    ASSERT_EQ(d.size(), 1u) << c.what;
    EXPECT_EQ(d[0].change_type, c.type) << c.what;
    EXPECT_EQ(d[0].description, c.description) << c.what;
    EXPECT_EQ(d[0].value_before, Number(c.value_before)) << c.what;
    EXPECT_EQ(d[0].value, Number(c.value)) << c.what;
    // Moved conditionals: the new lines and the lines before.
    EXPECT_EQ(d[0].locations->at(0).start_line, 40) << c.what;
    EXPECT_EQ(d[0].locations->at(0).start_line_before, 10) << c.what;
  }
}

// Functions that vanished come first in their old order, then the new ones. load and read both
// have one conditional with 3 branches, but their names differ, so they become a fixed and an
// introduced detail instead of a pair.
TEST(ComplexConditionalDescriber, RemovedRenamedAndOverloadedFunctions) {
  const Segment before = with({fn("check", {4}), fn("load", {3})});
  const Segment now = with({fn("read", {3})});
  const auto d = complex_conditional_changes(ths(), &before, &now);
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d[0].change_type, kFixed);
  EXPECT_EQ(d[0].description, "check no longer has a complex conditional");
  // One conditional with 4 branches gives 1 * 4 = 4. A fixed function keeps its old value and old
  // lines, while the current ones stay absent.
  EXPECT_EQ(d[0].value_before, Number(4));
  EXPECT_FALSE(d[0].value);
  EXPECT_EQ(d[0].locations->at(0).start_line_before, 10);
  EXPECT_FALSE(d[0].locations->at(0).start_line);
  EXPECT_EQ(d[1].locations->at(0).function, "load");
  EXPECT_EQ(d[1].change_type, kFixed);
  EXPECT_EQ(d[2].locations->at(0).function, "read");
  EXPECT_EQ(d[2].change_type, kIntroduced);

  // Overloads pair in list order, whatever their lines.
  const Segment two_before = with({fn("f", {2}, 100), fn("f", {5}, 10)});
  const Segment two_now = with({fn("f", {2}, 10), fn("f", {6}, 100)});
  const auto o = complex_conditional_changes(ths(), &two_before, &two_now);
  ASSERT_EQ(o.size(), 2u);
  EXPECT_EQ(o[0].change_type, kUnchanged);
  EXPECT_EQ(o[1].change_type, kDegraded);
}

// Segments without conditionals give an empty list, not an unchanged detail. The threshold does
// not depend on them and is still found.
TEST(ComplexConditionalDescriber, NothingToDescribeAndTheThresholdEntry) {
  const Segment none;
  EXPECT_TRUE(complex_conditional_changes(ths(), &none, &none).empty());
  const DeltaContext c{&ths(), &none, &none, 1.0, std::nullopt};
  EXPECT_EQ(threshold(c, penalty_types::kComplexConditional), Number(2));
}

}  // namespace
}  // namespace hotspots_lumora::recommendations::brivance::delta_describers
