// Bumpy roads: bumps of a nesting shape, the functions listed and their order, and the
// penalty points per severity class with their caps.
#include "hotspots_lumora/recommendations/brivance/smells/bumpy_road.hpp"

#include <gtest/gtest.h>

namespace hb = hotspots_lumora::recommendations::brivance;
namespace hs = hotspots_lumora::recommendations::brivance::smells;
namespace hc = hotspots_lumora::recommendations::complexity;
using hotspots_lumora::recommendations::BumpEntry;
using hotspots_lumora::recommendations::Bumps;
using hotspots_lumora::recommendations::Segment;
using veltarion::util::Number;

namespace {

// Gives each depth an entry of its own with a first number of 1, for tests where the course of the
// depths matters and the sizes do not.
std::vector<hc::ShapeEntry> shape_of(const std::vector<int>& depths) {
  std::vector<hc::ShapeEntry> out;
  for (int d : depths) out.push_back({1, d});
  return out;
}

hc::FunctionNesting function_with(const std::string& name, std::vector<hc::ShapeEntry> shape) {
  hc::FunctionNesting f;
  f.function.name = name;
  f.function.start_line = 1;
  f.function.end_line = 9;
  f.nested_complexity = "0";
  f.nesting_shape = std::move(shape);
  return f;
}

TEST(BumpyRoad, TheWorkedExample) {
  const std::vector<hc::ShapeEntry> shape{{12, 1}, {8, 2}, {3, 3}, {1, 1}, {6, 1}, {2, 2}, {3, 2}, {1, 3}};
  // A bump is one unbroken climb: its peak depth, then the first number of the entry the climb
  // starts from. 12 at depth 1 climbs over 2 to 3, giving {3, 12}; 6 at depth 1 climbs to 2,
  // giving {2, 6}; 3 at depth 2 climbs to 3, giving {3, 3}.
  EXPECT_EQ(hs::complexity_bumps_in(shape), (std::vector<hs::Bump>{{3, 12}, {2, 6}, {3, 3}}));
  const auto level2 = hs::detect_bumps(shape, Number(2));
  EXPECT_EQ(*level2.bumps, 3);
  // All three peaks reach level 2: 12 + 6 + 3 = 21. At level 3 the middle bump drops out, leaving
  // 12 + 3 = 15.
  EXPECT_EQ(*level2.bump_locs, 21);
  const auto level3 = hs::detect_bumps(shape, Number(3));
  EXPECT_EQ(*level3.bumps, 2);
  EXPECT_EQ(*level3.bump_locs, 15);
}

TEST(BumpyRoad, BumpsOfShapes) {
  struct Case {
    std::vector<int> depths;
    int bumps;
  };
  // An equal depth ends a climb. In 1, 2, 2, 3 the step from 1 to 2 is one bump and the later step
  // from 2 to 3 another, while 1, 2, 2 has one and a flat shape none.
  for (const auto& c : std::vector<Case>{{{}, 0}, {{1, 1, 1}, 0}, {{1, 2}, 1}, {{1, 2, 1, 2}, 2}, {{1, 2, 2, 3}, 2},
                                         {{1, 2, 2}, 1}}) {
    EXPECT_EQ(*hs::detect_bumps(shape_of(c.depths), Number(2)).bumps, c.bumps) << c.bumps;
  }
  // Bumps of blocks below the level of interest do not count.
  EXPECT_EQ(*hs::detect_bumps(shape_of({1, 2, 1, 2}), Number(3)).bumps, 0);
}

TEST(BumpyRoad, ListsFunctionsWithTwoBumpsMostFirstInStableOrder) {
  const auto ths = hb::default_penalty_point_thresholds();
  // "one" has a single bump and the default-constructed entry has no shape, so both are left out.
  // "two" and "again" tie at 2 bumps and must keep their input order.
  const auto bumps = hs::detect_bumpy_roads_in(
      ths, {function_with("one", shape_of({1, 2})), function_with("two", shape_of({1, 2, 1, 2})),
            function_with("three", shape_of({1, 2, 1, 2, 1, 2})), function_with("again", shape_of({1, 2, 1, 2})),
            hc::FunctionNesting{}});
  ASSERT_TRUE(bumps.bumps_by_severity.has_value());
  std::vector<std::string> names;
  for (const auto& e : *bumps.bumps_by_severity) names.push_back(*e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"three", "two", "again"}));
  EXPECT_EQ(*bumps.bumps_by_severity->front().bumps, 3);
  EXPECT_EQ(*bumps.bumps_by_severity->front().start_line, 1);
}

TEST(BumpyRoad, ThresholdsChooseTheListedFunctions) {
  auto ths = hb::default_penalty_point_thresholds();
  const std::vector<hc::FunctionNesting> fns{function_with("three", shape_of({1, 2, 1, 2, 1, 2})),
                                             function_with("two", shape_of({1, 2, 1, 2}))};
  ths.set(hb::Th::n_bumps_min_thresholds, Number(4));
  // The list is present but empty when no function reaches the minimum, so it can be dereferenced
  // here.
  EXPECT_TRUE(hs::detect_bumpy_roads_in(ths, fns).bumps_by_severity->empty());
  // However low the minimum, a road needs two bumps.
  ths.set(hb::Th::n_bumps_min_thresholds, Number(1));
  EXPECT_EQ(hs::detect_bumpy_roads_in(ths, {function_with("one", shape_of({1, 2}))}).bumps_by_severity->size(), 0u);
  // Missing keys fall back to the defaults.
  hb::Thresholds empty;
  EXPECT_EQ(hs::detect_bumpy_roads_in(empty, fns).bumps_by_severity->size(), 2u);
}

TEST(BumpyRoad, HasBumpsInBothForms) {
  EXPECT_FALSE(hs::has_bumps(std::nullopt));
  // When the list is present it decides alone: empty means no bumps, even beside a worst bump. The
  // worst bump counts only if there is no list, as in the next check.
  EXPECT_FALSE(hs::has_bumps(Bumps{std::vector<BumpEntry>{}, BumpEntry{}, {}, {}, {}}));
  EXPECT_TRUE(hs::has_bumps(Bumps{std::nullopt, BumpEntry{}, {}, {}, {}}));
  EXPECT_FALSE(hs::has_bumps(Bumps{}));
}

// Keeps the counts in the order given, without sorting. Code that takes the first entry as the
// worst therefore sees whatever the test put first.
Segment segment_with_bump_counts(const std::vector<std::int64_t>& counts) {
  std::vector<BumpEntry> list;
  for (auto n : counts) list.push_back(BumpEntry{n, n, "f", 1, 2});
  Segment s;
  s.bumps = Bumps{list, std::nullopt, {}, {}, {}};
  return s;
}

TEST(BumpyRoad, PenaltiesPerClassWithTheirCaps) {
  const auto ths = hb::default_penalty_point_thresholds();
  struct Case {
    std::vector<std::int64_t> counts;
    Number points;
  };
  // A function costs 0.5 points from 2 bumps, 2.0 from 5 and 3.5 from 10, with each class capped
  // on its own at 4, 9 and 15. Ten small ones would be 5 but give 4, five large ones 10 but give
  // 9, five severe ones 17.5 but give 15. The mixed case 12, 6, 3 is 3.5 + 2.0 + 0.5 = 6.0, and
  // the last case fills all three caps: 4 + 9 + 15 = 28.
  for (const auto& c : std::vector<Case>{
           {{}, Number(0)},
           {{2}, Number(0.5)},
           {{5}, Number(2.0)},
           {{10}, Number(3.5)},
           {{4, 4, 4, 4, 4, 4, 4, 4}, Number(4)},
           {{2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, Number(4)},
           {{9, 9, 9, 9}, Number(8.0)},
           {{9, 9, 9, 9, 9}, Number(9)},
           {{10, 10, 10, 10}, Number(14.0)},
           {{10, 10, 10, 10, 10}, Number(15)},
           {{12, 6, 3}, Number(6.0)},
           {{2, 2, 2, 2, 2, 2, 2, 2, 5, 5, 5, 5, 5, 10, 10, 10, 10, 10}, Number(28)},
       }) {
    EXPECT_EQ(hs::penalties_for(ths, segment_with_bump_counts(c.counts)), c.points) << c.points.to_string();
  }
}

TEST(BumpyRoad, StatisticsAndLegacyRecords) {
  auto ths = hb::default_penalty_point_thresholds();
  // Sits on the class borders: 4 is still small, 5 and 9 are both large, 10 is severe.
  const auto stats = hs::summarized_bump_statistics(ths, segment_with_bump_counts({4, 5, 9, 10}).bumps->bumps_by_severity);
  EXPECT_EQ(stats.fns_with_small_bumps, 1);
  EXPECT_EQ(stats.fns_with_large_bumps, 2);
  EXPECT_EQ(stats.fns_with_severe_bumps, 1);
  EXPECT_EQ(*stats.worst_bump->bumps, 4);  // the first of the list
  EXPECT_FALSE(hs::summarized_bump_statistics(ths, std::nullopt).worst_bump.has_value());
  // An older record with a worst bump but no list passes the predicate and gives no points.
  Segment legacy;
  legacy.bumps = Bumps{std::nullopt, BumpEntry{}, 3, 0, 0};
  EXPECT_EQ(hs::penalties_for(ths, legacy), Number(0));
  // A minimum above the large threshold empties the small class.
  ths.set(hb::Th::n_bumps_min_thresholds, Number(6));
  EXPECT_EQ(hs::penalties_for(ths, segment_with_bump_counts({3, 4})), Number(0));
}

}  // namespace
