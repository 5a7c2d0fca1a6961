// Change details of "Code Duplication" and "Duplicated Assertion Blocks".
#include "hotspots_lumora/recommendations/brivance/delta_describers/clones.hpp"

#include <gtest/gtest.h>

#include "hotspots_lumora/recommendations/brivance/delta_describers/api.hpp"
#include "hotspots_lumora/recommendations/brivance/penalty_types.hpp"

namespace hotspots_lumora::recommendations::brivance::delta_describers {
namespace {

namespace pt = penalty_types;

// Functions named as given, the i-th at lines 10i + 1 to 10i + 5 (plus `shift`).
std::vector<FunctionEntry> fns(std::vector<std::string> names, std::int64_t shift = 0) {
  std::vector<FunctionEntry> out;
  std::int64_t line = 1 + shift;
  for (auto& n : names) {
    // The name is moved out of the by-value parameter, so the caller's list stays intact. That is
    // why the loop variable is a non-const reference.
    out.push_back({std::move(n), line, line + 4, std::nullopt});
    line += 10;
  }
  return out;
}

// Keeps n_clones equal to the length of the clone list. The count is taken from the segment's own
// list because names has already been moved from by then.
Segment with_clones(std::vector<std::string> names, std::int64_t shift = 0) {
  Segment s;
  s.fns_with_duplicated_code = fns(std::move(names), shift);
  s.n_clones = static_cast<std::int64_t>(s.fns_with_duplicated_code.size());
  return s;
}

// The assertions member has to be engaged before its list can be set. An empty names list
// therefore still gives a segment with assertion data, just with no function in it.
Segment with_duplicated_asserts(std::vector<std::string> names) {
  Segment s;
  s.assertions = Assertions{};
  s.assertions->fns_with_duplicated_assertions = fns(std::move(names));
  return s;
}

// Collects the function names in the order of the locations, without sorting. The detail must
// carry locations, since the optional is dereferenced directly. A location without a function
// shows up as "?" and so fails a name comparison instead of throwing.
std::vector<std::string> functions_of(const ChangeDetail& d) {
  std::vector<std::string> out;
  for (const auto& l : *d.locations) out.push_back(l.function.value_or("?"));
  return out;
}

// Names come out sorted and at most four are spelled out. Four names still print in full, while
// five print the first four plus "and 1 more functions"; the noun does not change for one. An
// empty list gives an empty text.
TEST(CloneDescribers, PrintableNames) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
      {{"parse", "load", "emit"}, "emit,load,parse"},
      {{"a", "b", "c", "d"}, "a,b,c,d"},
      {{"e", "d", "c", "b", "a"}, "a,b,c,d and 1 more functions"},
      {{"f", "a", "b", "c", "d", "e"}, "a,b,c,d and 2 more functions"},
      {{}, ""},
  };
  for (const auto& [names, text] : cases) EXPECT_EQ(clones_to_printable_text(fns(names)), text);
}

TEST(CloneDescribers, IntroducedDuplicationNamesTheNewClones) {
  const Segment now = with_clones({"parse", "emit", "load"});
  const auto d = code_duplication_changes(nullptr, &now, kIntroduced);
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].change_type, kIntroduced);
  EXPECT_EQ(d[0].description, "The module contains 3 functions with similar structure: emit,load,parse");
  EXPECT_EQ(functions_of(d[0]), (std::vector<std::string>{"parse", "emit", "load"}));
  EXPECT_EQ(d[0].locations->at(1).start_line, 11);
  EXPECT_FALSE(d[0].value || d[0].value_before);
}

TEST(CloneDescribers, AnOngoingProblemNamesTheFunctionsThatJoinedOrLeft) {
  const Segment before = with_clones({"a", "draw", "b"});
  const Segment now = with_clones({"a", "b", "render"}, 3);
  for (auto reviewer : {kUnchanged, kImproved, kDegraded}) {
    const auto d = code_duplication_changes(&before, &now, reviewer);
    ASSERT_EQ(d.size(), 2u) << reviewer;
    EXPECT_EQ(d[0].change_type, kDegraded);
    EXPECT_EQ(d[0].description, "introduced similar code in: render");
    EXPECT_EQ(d[0].locations->at(0).start_line, 24);
    EXPECT_EQ(d[1].change_type, kImproved);
    EXPECT_EQ(d[1].description, "reduced similar code in: draw");
    EXPECT_EQ(d[1].locations->at(0).start_line_before, 11);
    EXPECT_FALSE(d[1].locations->at(0).start_line);
  }
  // With the same clones on both sides nobody joined or left, so the list is empty even though the
  // passed type is degraded.
  EXPECT_TRUE(code_duplication_changes(&before, &before, kDegraded).empty());
}

TEST(CloneDescribers, FixedDuplicationNamesOnlyTheRemovedClones) {
  const Segment before = with_clones({"a", "b", "c"});
  const Segment now = with_clones({"a"});
  const auto d = code_duplication_changes(&before, &now, kFixed);
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].description, "The module no longer contains too many functions with similar structure");
  EXPECT_EQ(functions_of(d[0]), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(d[0].locations->at(0).start_line_before, 11);
  EXPECT_THROW(code_duplication_changes(&before, &now, "worse"), std::invalid_argument);
}

// Unlike code duplication, this rule yields one detail that compares the two counts. The type
// follows the counts when the rule is ongoing: a degraded rule with 2 functions on both sides is
// reported as unchanged. Introduced and fixed go with their own sentences.
TEST(CloneDescribers, DuplicatedAssertionBlocks) {
  struct Case {
    std::string_view reviewer;
    std::vector<std::string> before;
    std::vector<std::string> now;
    std::string_view type;
    std::string description;
  };
  const std::vector<Case> cases{
      {kDegraded, {"testA", "testB"}, {"testA", "testB", "testC"}, kDegraded,
       "The number of functions with duplicated assertion blocks increases from 2 to 3 (introduced in testC), "
       "threshold = 2"},
      {kDegraded, {"testA", "testB"}, {"testA", "testB"}, kUnchanged,
       "The test suite contains 2 functions with duplicated assertion blocks  (testA,testB), threshold = 2"},
      {kImproved, {"testA", "testB", "testC"}, {"testA"}, kImproved,
       "The number of functions with duplicated assertion blocks decreases from 3 to 1 (reduced in testB,testC), "
       "threshold = 2"},
      {kIntroduced, {}, {"testA", "testB", "testC"}, kIntroduced,
       "The test suite contains 3 functions with duplicated assertion blocks (testA,testB,testC), threshold = 2"},
      {kFixed, {"testA", "testB", "testC"}, {"testA"}, kFixed,
       "The test suite no longer contains too many functions with duplicated assertion blocks"},
  };
  for (const auto& c : cases) {
    const Segment before = with_duplicated_asserts(c.before);
    const Segment now = with_duplicated_asserts(c.now);
    const auto d = duplicated_assertion_blocks_changes(&before, &now, c.reviewer);
    ASSERT_EQ(d.size(), 1u) << c.description;
    EXPECT_EQ(d[0].change_type, c.type) << c.description;
    EXPECT_EQ(d[0].description, c.description);
    // The locations list the functions affected now, for every type. In the fixed case that is
    // testA, the one that remains, and not the removed testB and testC.
    EXPECT_EQ(functions_of(d[0]), c.now) << c.description;
  }
}

TEST(CloneDescribers, Thresholds) {
  Thresholds ths;  // holds nothing: the assertion clone limit is fixed
  const Segment s;
  // The context takes the thresholds, the segments before and now, then the penalty points before
  // and now. The limit of 2 comes back although the thresholds are empty, whereas code duplication
  // has no threshold to report.
  const DeltaContext c{&ths, &s, &s, 1.0, 2.0};
  EXPECT_EQ(threshold(c, pt::kDuplicatedAssertionBlocks), Number(2));
  EXPECT_EQ(threshold(c, pt::kCodeDuplication), std::nullopt);
}

}  // namespace
}  // namespace hotspots_lumora::recommendations::brivance::delta_describers
