// The change type of two values, locations in both revisions, change details of paired
// function lists and the filling of sentence templates.
#include "hotspots_lumora/recommendations/brivance/delta_describers/common.hpp"

#include <gtest/gtest.h>

namespace hotspots_lumora::recommendations::brivance::delta_describers {
namespace {

using Opt = std::optional<Number>;

// A larger value is worse. A missing value before means introduced, a missing value now means
// fixed, and two missing values count as unchanged. Zero is a present value, so 0 to 3 is degraded
// rather than introduced. Integers and doubles compare by amount, so 12 equals 12.0.
TEST(DeltaCommon, ChangeTypeFromTwoValues) {
  struct Case {
    Opt before;
    Opt value;
    std::string_view expected;
  };
  const std::vector<Case> cases{
      {std::nullopt, 12, kIntroduced}, {12, std::nullopt, kFixed},  {12, 10, kImproved},
      {10, 12, kDegraded},             {12, 12, kUnchanged},        {12, Number(12.0), kUnchanged},
      {0, 3, kDegraded},               {Number(2.5), 2, kImproved}, {std::nullopt, std::nullopt, kUnchanged},
  };
  for (const auto& c : cases)
    EXPECT_EQ(change_type_from(c.before, c.value), c.expected)
        << (c.before ? c.before->to_string() : "absent") << " -> " << (c.value ? c.value->to_string() : "absent");
}

// Introduced and fixed pass through whatever the values are, even 5 and 5. Any other incoming type
// is replaced by what the values say: improved with 5 to 6 becomes degraded, and unchanged with no
// value before becomes introduced.
TEST(DeltaCommon, SegmentWideMeasuresKeepOnlyAnIntroducedOrFixedRule) {
  EXPECT_EQ(segment_change_type(kIntroduced, 5, 5), kIntroduced);
  EXPECT_EQ(segment_change_type(kFixed, 5, 5), kFixed);
  EXPECT_EQ(segment_change_type(kImproved, 5, 6), kDegraded);
  EXPECT_EQ(segment_change_type(kUnchanged, std::nullopt, 6), kIntroduced);
}

TEST(DeltaCommon, ParsesOnlyTheFiveChangeTypes) {
  for (auto c : {Change::Introduced, Change::Degraded, Change::Improved, Change::Fixed, Change::Unchanged})
    EXPECT_EQ(parse_change(change_text(c)), c);
  // A try block is used because the message is checked as well as the exception type: it must end
  // with the rejected text. FAIL is reached only when nothing is thrown.
  try {
    parse_change("worse");
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "No matching clause: worse");
  }
}

// The arguments are already formatted text, so a conversion such as %.1f only marks a position and
// "30.0" goes in as it is. A doubled percent sign turns into a single one.
TEST(DeltaCommon, FillsPlaceholdersInOrder) {
  EXPECT_EQ(fill("%s has %d, threshold = %.1f%%", {"f", "3", "30.0"}), "f has 3, threshold = 30.0%");
  EXPECT_EQ(fill("no placeholders", {}), "no placeholders");
  // whole drops the fraction of a whole double, so 9.0 prints as 9, but keeps 9.5. An absent value
  // prints as a dash.
  EXPECT_EQ(whole(9), "9");
  EXPECT_EQ(whole(Number(9.0)), "9");
  EXPECT_EQ(whole(Number(9.5)), "9.5");
  EXPECT_EQ(whole(std::nullopt), "-");
  // 0.125 has an exact binary form, so this is a true tie. It must go up to 0.13, where rounding
  // half to even would give 0.12.
  EXPECT_EQ(fixed_point(Number(0.125), 2), "0.13");
  // as_text, in contrast to whole, keeps the difference between a double and an integer.
  EXPECT_EQ(as_text(Number(3.0)), "3.0");
  EXPECT_EQ(as_text(3), "3");
}

// A small function record for the templates under test. All fields are optional so that a function
// without line numbers can be built too; cc is the value that the details helper compares.
struct Fn {
  std::optional<std::string> name;
  std::optional<std::int64_t> start_line;
  std::optional<std::int64_t> end_line;
  std::optional<Number> cc;
};

TEST(DeltaCommon, LocationOfAnAddedADeletedAndARenamedFunction) {
  const Fn old_fn{"load", 3, 9, 12};
  const Fn new_fn{"read", 5, 14, 12};
  // The type is spelled out because a null pointer gives the template nothing to deduce it from.
  // With both pointers typed, as for the renamed function, it can be left off.
  const Location added = to_location<Fn>(nullptr, &new_fn);
  EXPECT_EQ(added.function, "read");
  EXPECT_EQ(added.start_line, 5);
  EXPECT_EQ(added.end_line, 14);
  EXPECT_FALSE(added.start_line_before || added.end_line_before);

  const Location deleted = to_location<Fn>(&old_fn, nullptr);
  EXPECT_EQ(deleted.function, "load");
  EXPECT_EQ(deleted.start_line_before, 3);
  EXPECT_EQ(deleted.end_line_before, 9);
  EXPECT_FALSE(deleted.start_line || deleted.end_line);

  // With both revisions present, the name and the current lines come from the new function, and
  // the old one only supplies the lines before.
  const Location renamed = to_location(&old_fn, &new_fn);
  EXPECT_EQ(renamed.function, "read");
  EXPECT_EQ(renamed.start_line, 5);
  EXPECT_EQ(renamed.start_line_before, 3);

  const Fn unlined{"x", std::nullopt, std::nullopt, 1};
  const Location bare = to_location<Fn>(nullptr, &unlined);
  EXPECT_EQ(bare.function, "x");
  EXPECT_FALSE(bare.start_line || bare.end_line);
}

// Runs change_details with cc as the measure. The description strings together everything the
// callback receives, so a text like "fixed:a:10:-" checks the type, the name and both values at
// once.
std::vector<ChangeDetail> details(const std::vector<Fn>& old_fns, const std::vector<Fn>& new_fns) {
  return change_details(
      old_fns, new_fns, [](const Fn& f) { return f.cc; },
      [](std::string_view type, const std::string& name, const Opt& before, const Opt& value) {
        return std::string(type) + ":" + name + ":" + whole(before) + ":" + whole(value);
      });
}

TEST(DeltaCommon, ChangeDetailsGiveOneDetailPerPairUnchangedIncluded) {
  const std::vector<Fn> fns{{"a", 1, 5, 10}, {"b", 7, 9, 11}};
  const auto same = details(fns, fns);
  ASSERT_EQ(same.size(), 2u);
  for (const auto& d : same) {
    EXPECT_EQ(d.change_type, kUnchanged);
    EXPECT_TRUE(d.value && d.value_before);
    ASSERT_EQ(d.locations->size(), 1u);
    EXPECT_TRUE(d.locations->at(0).start_line && d.locations->at(0).start_line_before);
  }
  EXPECT_EQ(same[0].description, "unchanged:a:10:10");

  // An empty side leaves every function unpaired: with no old functions all are introduced, with
  // no new ones all are fixed. The value of the missing side stays absent.
  for (const auto& d : details({}, fns)) {
    EXPECT_EQ(d.change_type, kIntroduced);
    EXPECT_FALSE(d.value_before);
  }
  for (const auto& d : details(fns, {})) {
    EXPECT_EQ(d.change_type, kFixed);
    EXPECT_FALSE(d.value);
  }
}

// Pairing goes by name, so equal lines and an equal value of 10 do not join a and b. The fixed
// entry comes before the introduced one, and each has lines for its own revision only.
TEST(DeltaCommon, ARenamedOffenderIsFixedUnderItsOldNameAndIntroducedUnderItsNewOne) {
  const auto d = details({{"a", 1, 5, 10}}, {{"b", 1, 5, 10}});
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0].description, "fixed:a:10:-");
  EXPECT_EQ(d[0].locations->at(0).start_line_before, 1);
  EXPECT_FALSE(d[0].locations->at(0).start_line);
  EXPECT_EQ(d[1].description, "introduced:b:-:10");
  EXPECT_EQ(d[1].locations->at(0).start_line, 1);
  EXPECT_FALSE(d[1].locations->at(0).start_line_before);
}

}  // namespace
}  // namespace hotspots_lumora::recommendations::brivance::delta_describers
