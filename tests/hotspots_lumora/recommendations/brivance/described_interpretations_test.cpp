/*
 * Checks how a segment's measures become findings with a title, an indication, an optional
 * category and a text: complexity trends, code outside functions, function length, ownership and
 * congestion. The tests build a small segment, pass it to a report function with the default
 * thresholds, and expect either a finding or an empty optional. Measures that are absent lead to
 * no finding. The social tests also call the underlying predicates directly, which pins down what
 * happens when a value equals its threshold.
 */
#include "hotspots_lumora/recommendations/brivance/described_interpretations.hpp"

#include <gtest/gtest.h>

#include "hotspots_lumora/recommendations/brivance/social/knowledge_islands.hpp"

namespace {

namespace di = hotspots_lumora::recommendations::brivance::described_interpretations;
namespace social = hotspots_lumora::recommendations::brivance::social;
namespace br = hotspots_lumora::recommendations::brivance;
using hotspots_lumora::recommendations::Congestion;
using hotspots_lumora::recommendations::Nested;
using hotspots_lumora::recommendations::Segment;
using hotspots_lumora::recommendations::Social;
using veltarion::util::Number;

const br::Thresholds& ths() { return br::default_penalty_point_thresholds(); }

Segment complex_now() {
  Segment s;
  s.cc_mean = 5;  // above the default cc-mean of 4
  return s;
}

// Wraps a change in a delta that is present. That differs from no delta at all and from a delta
// without a change, which the tests below pass separately.
std::optional<di::ComplexityDelta> delta(Number change) { return di::ComplexityDelta{change}; }

// Both conditions must hold: a mean complexity above 4 and a rise of at least 10. A rise of 9 is
// too small, and a rise of 100 does not help when the mean is exactly 4.
TEST(ComplexityTrends, GrowthNeedsComplexCodeAndARiseOfTheThreshold) {
  const auto grown = di::report_increasing_complexity_trend(delta(10), ths(), complex_now());
  ASSERT_TRUE(grown);
  EXPECT_EQ(grown->title, "Complexity Trend Growth");
  EXPECT_EQ(grown->indication, 2);
  EXPECT_FALSE(grown->category);
  EXPECT_EQ(grown->description,
            "The code complexity has increased with 10 conditionals over the past month. Ensure that the module "
            "isn't a growing problem.");
  EXPECT_FALSE(di::report_increasing_complexity_trend(delta(9), ths(), complex_now()));
  Segment at_threshold;
  at_threshold.cc_mean = 4;
  EXPECT_FALSE(di::report_increasing_complexity_trend(delta(100), ths(), at_threshold));
  EXPECT_FALSE(di::report_increasing_complexity_trend(std::nullopt, ths(), complex_now()));
}

// An empty segment is enough here, because a fall is reported whatever the complexity of the code.
// The limit of 10 is inclusive, so -10 fires and -9 does not, and the text gives the amount
// without its sign.
TEST(ComplexityTrends, DecreaseNeedsOnlyAFallOfTheThreshold) {
  const auto fell = di::report_decreasing_complexity_trend(delta(-10), ths(), Segment{});
  ASSERT_TRUE(fell);
  EXPECT_EQ(fell->title, "Complexity Trend Decrease");
  EXPECT_EQ(fell->indication, 1);
  EXPECT_EQ(fell->description, "The code complexity has decreased with 10 conditionals over the past month. Well done!");
  for (int change : {-9, 0, 10}) EXPECT_FALSE(di::report_decreasing_complexity_trend(delta(change), ths(), Segment{}));
  EXPECT_FALSE(di::report_decreasing_complexity_trend(std::nullopt, ths(), Segment{}));
  // The delta is present but holds no change, which is treated like a missing delta.
  EXPECT_FALSE(di::report_decreasing_complexity_trend(di::ComplexityDelta{}, ths(), Segment{}));
}

TEST(FileLevelInterpretations, EachNamesItsRuleAndMeasuredValue) {
  Segment declarations;
  // Declarations are the lines of the file less the active code: 2000 - 400 = 1600, the number in
  // the expected text.
  declarations.lines_in_file = 2000;
  declarations.active_code_size = 400;
  Segment global;
  global.main_body_cc = 11;
  Segment nested;
  nested.nested = Nested{};
  nested.nested->max_nested_in_global_scope = 5;
  Segment large;
  large.n_functions = 10;
  // The median is printed as it is, with its fraction and without rounding.
  large.median_fn_loc = Number(55.5);

  using Report = std::optional<di::FindingDescription> (*)(const br::Thresholds&, const Segment&);
  // The four report functions share one signature, so a row can hold a plain function pointer and
  // one loop can check them all. Each row's segment sets only the measures its own rule needs.
  struct Case {
    Report report;
    Segment segment;
    const char* title;
    const char* category;
    const char* description;
  };
  const std::vector<Case> cases = {
      {di::report_excess_data_declarations, declarations, "Excess Data Declarations",
       "Lines of Declarations in a Single File",
       "We found 1600 lines of code that look like data declarations. Perhaps that part of the module needs a "
       "higher-level structure?"},
      {di::report_global_complexity, global, "Global Complexity", "Global Conditionals",
       "There's global code outside of functions that contain complex constructs. Consider to encapsulate those "
       "business rules in named functions."},
      {di::report_global_nested_complexity, nested, "Global Nested Complexity", "Deep, Global Nested Complexity",
       "There's global code outside of functions that contain deep, nested complexity (5 levels)."},
      {di::report_large_functions, large, "Large Functions", "Overall Function Size",
       "The median length of the functions in this module is 55.5, which indicates a lack of low-level "
       "modularity."},
  };
  for (const auto& c : cases) {
    const auto found = c.report(ths(), c.segment);
    ASSERT_TRUE(found) << c.title;
    EXPECT_EQ(found->title, c.title);
    EXPECT_EQ(found->category, c.category);
    EXPECT_EQ(found->indication, 2);
    EXPECT_EQ(found->description, c.description);
  }
}

// An empty segment must not be read as zeros that happen to cross a limit, nor may a report depend
// on a measure being set.
TEST(FileLevelInterpretations, NothingWhenTheMeasuresAreAbsent) {
  const Segment empty;
  EXPECT_FALSE(di::report_global_complexity(ths(), empty));
  EXPECT_FALSE(di::report_global_nested_complexity(ths(), empty));
  EXPECT_FALSE(di::report_excess_data_declarations(ths(), empty));
  EXPECT_FALSE(di::report_large_functions(ths(), empty));
}

// Both numbers are shares from 0 to 1: first the part of the code written by the owner, then the
// part whose authors have left.
Segment owned(std::string owner, double ownership, double knowledge_loss) {
  Segment s;
  s.social = Social{std::move(owner), Number(ownership), Number(knowledge_loss)};
  return s;
}

// The two findings exclude each other. An owner with 97% of the code is a knowledge island while
// the knowledge loss is 0.1; once the loss is high as well, only the finding about former
// contributors remains.
TEST(SocialInterpretations, AKnowledgeIslandNamesItsOwnerUnlessTheFormerContributorsWin) {
  const auto island = di::report_complex_code_by_one_developer(Number(3.5), ths(), owned("Ada", 0.97, 0.1));
  ASSERT_TRUE(island);
  EXPECT_EQ(island->title, "Knowledge Island In Complex Hotspots");
  EXPECT_FALSE(island->category);
  EXPECT_EQ(island->description,
            "A single developer (Ada) has written 97% of the code. This increases the maintenance risk as others "
            "might find it hard to work on this code. Prioritize a refactoring?");
  EXPECT_FALSE(di::report_complex_code_by_former_contributors(Number(3.5), ths(), owned("Ada", 0.97, 0.1)));

  // Ownership stays at 0.97 and only the loss rises from 0.1 to 0.97, so the switch between the
  // two findings comes from the loss alone.
  const auto left = owned("Ada", 0.97, 0.97);
  EXPECT_FALSE(di::report_complex_code_by_one_developer(Number(3.5), ths(), left));
  const auto former = di::report_complex_code_by_former_contributors(Number(3.5), ths(), left);
  ASSERT_TRUE(former);
  EXPECT_EQ(former->title, "Complex Code By Former Contributors");
  EXPECT_EQ(former->description,
            "The developers responsible for 97% of the code are no longer part of the project. This increases the "
            "maintenance risk. Prioritize a refactoring?");

  const auto unknown = di::report_complex_code_by_one_developer(Number(3.5), ths(), owned("", 0.97, 0.1));
  ASSERT_TRUE(unknown);
  EXPECT_NE(unknown->description.find("A single developer ([unknown]) has written 97%"), std::string::npos);
}

// A low score stands for complex code, so the range is open at 0 and closed at 4: 0.5 and 4 count,
// 4.01 does not. A score of 0 is not the worst case but no case at all.
TEST(SocialInterpretations, OnlyScoresAboveZeroUpToFourAreComplex) {
  struct Case {
    double score;
    bool complex;
  };
  for (const auto& c : std::vector<Case>{{4, true}, {4.01, false}, {0, false}, {0.5, true}})
    EXPECT_EQ(social::complex_code(Number(c.score)), c.complex) << c.score;
  // Ownership and loss are at their extremes here, so the score of 0 is the sole reason for the
  // silence.
  EXPECT_FALSE(di::report_complex_code_by_one_developer(Number(0), ths(), owned("Ada", 1.0, 0.0)));
  EXPECT_FALSE(di::report_complex_code_by_former_contributors(Number(0), ths(), owned("Ada", 0.0, 1.0)));
}

// A share equal to its limit already counts: 0.95 for the main developer and 0.8 for the knowledge
// loss.
TEST(SocialInterpretations, ThresholdsAreMetAtTheirValue) {
  EXPECT_TRUE(social::complex_code_by_one_developer(Number(3), ths(), Social{"a", Number(0.95), Number(0.0)}));
  EXPECT_TRUE(social::complex_code_by_former_contributors(Number(3), ths(), Social{"a", Number(0.0), Number(0.8)}));
  EXPECT_FALSE(social::complex_code_by_one_developer(Number(3), ths(), std::nullopt));
  EXPECT_TRUE(social::majority_of_code_by_active_main_developer(ths(), Social{"a", Number(0.95), Number(0.1)}));
  // The same 0.95 ownership fails here, because a loss of 0.8 means that the main developer no
  // longer counts as active.
  EXPECT_FALSE(social::majority_of_code_by_active_main_developer(ths(), Social{"a", Number(0.95), Number(0.8)}));
}

// 0.805 is 80.5 percent and goes up to 81, while 80.49 goes down to 80.
TEST(SocialInterpretations, PercentagesRoundHalvesUp) {
  EXPECT_EQ(di::share_to_percentage(Number(0.805)), 81);
  EXPECT_EQ(di::share_to_percentage(Number(0.8049)), 80);
  EXPECT_EQ(di::share_to_percentage(Number(1)), 100);
}

// Both limits must be exceeded, not just met. Four authors are too few even at 0.9, five authors
// at exactly 0.7 are not enough, and five at 0.71 are.
TEST(SocialInterpretations, CongestionNeedsMoreAuthorsAndMoreFragmentationThanTheThresholds) {
  struct Case {
    std::int64_t authors;
    double fractal;
    bool congested;
  };
  for (const auto& c : std::vector<Case>{{4, 0.9, false}, {5, 0.7, false}, {5, 0.71, true}, {1, 0.0, false}}) {
    Segment s;
    s.congestion = Congestion{c.authors, c.fractal};
    const auto found = di::report_developer_congestion(ths(), s);
    // Only the row with 5 authors gets here, which is why the text can be compared with a fixed
    // number.
    ASSERT_EQ(found.has_value(), c.congested) << c.authors << " " << c.fractal;
    if (found) {
      EXPECT_EQ(found->title, "Developer Congestion");
      EXPECT_EQ(found->description,
                "There are many developers (5) working on the module. This might put you at risk for high "
                "coordination costs and defects.");
    }
  }
  EXPECT_FALSE(di::report_developer_congestion(ths(), Segment{}));
}

}  // namespace
