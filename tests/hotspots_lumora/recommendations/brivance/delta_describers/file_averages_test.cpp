// Change details of the rules that judge a segment by an average or a share of its arguments.
#include "hotspots_lumora/recommendations/brivance/delta_describers/file_averages.hpp"

#include <gtest/gtest.h>

#include "one_detail_cases.hpp"

#include "hotspots_lumora/recommendations/brivance/delta_describers/api.hpp"
#include "hotspots_lumora/recommendations/brivance/penalty_types.hpp"

namespace hotspots_lumora::recommendations::brivance::delta_describers {
namespace {

namespace pt = penalty_types;

const Thresholds& ths() { return default_penalty_point_thresholds(); }

// fn_args has to be engaged before the mean can be set. The function count matters only for
// sentences that mention it, such as "across 12 functions".
Segment with_mean_args(double mean, std::int64_t n_functions = 12) {
  Segment s;
  s.fn_args = FnArgs{};
  s.fn_args->mean_args = mean;
  s.n_functions = n_functions;
  return s;
}

// The shares tested below are n_primitives or n_strings divided by n_args. The number of functions
// does not enter the share and only appears in the text.
Segment with_args(std::int64_t n_args, std::int64_t n_primitives, std::int64_t n_strings, std::int64_t n_functions) {
  Segment s;
  s.fn_args = FnArgs{};
  s.fn_args->n_args = n_args;
  s.fn_args->n_primitives = n_primitives;
  s.fn_args->n_string_args = n_strings;
  s.n_functions = n_functions;
  return s;
}

Segment with_cc_mean(std::optional<double> cc_mean, std::int64_t n_functions) {
  Segment s;
  // Without a mean the member is left untouched, which lets a segment have functions but no
  // complexity value. The introduced complexity case uses this to get an absent value before.
  if (cc_mean) s.cc_mean = *cc_mean;
  s.n_functions = n_functions;
  return s;
}

Segment with_median(double median) {
  Segment s;
  s.median_fn_loc = median;
  return s;
}

TEST(FileAverageDescribers, OneDetailPerRule) {
  const Segment args_3_2 = with_mean_args(3.2);
  const Segment args_4_6 = with_mean_args(4.6);
  const Segment args_5 = with_mean_args(5.0);
  const Segment args_4_5 = with_mean_args(4.5);
  const Segment cc_none = with_cc_mean(std::nullopt, 3);
  const Segment cc_6_5 = with_cc_mean(6.5, 10);
  const Segment median_62 = with_median(62.0);
  // The shares are 2/8 = 1/4, 4/8 = 1/2 and 4/10 = 2/5. In the last segment primitives and strings
  // both have 4 of 10 arguments, so it serves both rules.
  const Segment quarter = with_args(8, 2, 0, 4);
  const Segment half = with_args(8, 4, 0, 4);
  const Segment forty = with_args(10, 4, 4, 7);

  // Each case holds a label, the describer's result, then the expected type, text, value before
  // and value now. A passed type of unchanged or improved gives way to the direction of the
  // values, while fixed is kept even though both values are present. With no segment before, the
  // median is absent but the string share is 0.0. Shares are expected as exact fractions.
  const std::vector<OneDetailCase> cases{
      {"mean arguments grow",
       missing_arguments_abstractions_changes(ths(), &args_3_2, &args_4_6, kDegraded), kDegraded,
       "The average number of function arguments increases from 3.20 to 4.60, threshold = 4.00", 3.2, 4.6},
      {"an unchanged rule whose mean fell",
       missing_arguments_abstractions_changes(ths(), &args_5, &args_4_5, kUnchanged), kImproved,
       "The average number of function arguments decreases from 5.00 to 4.50, threshold = 4.00", 5.0, 4.5},
      {"an improved rule whose mean stayed",
       missing_arguments_abstractions_changes(ths(), &args_5, &args_5, kImproved), kUnchanged,
       "The average number of function arguments in this module is 5.00 across 12 functions. The average "
       "arguments threshold is 4.00",
       5.0, 5.0},
      {"a fixed rule keeps fixed with a value", missing_arguments_abstractions_changes(ths(), &args_5, &args_4_5, kFixed),
       kFixed, "The average number of function arguments is no longer above the threshold", 5.0, 4.5},
      {"complexity introduced", overall_code_complexity_changes(ths(), &cc_none, &cc_6_5, kIntroduced), kIntroduced,
       "This module has a mean cyclomatic complexity of 6.50 across 10 functions. The mean complexity threshold is 4",
       std::nullopt, 6.5},
      {"median introduced", overall_function_size_changes(ths(), nullptr, &median_62, kIntroduced), kIntroduced,
       "The median function size in this module is 62.0 LOC, threshold = 50.0", std::nullopt, 62.0},
      {"primitive share grows", primitive_obsession_changes(ths(), &quarter, &half, kDegraded), kDegraded,
       "The ratio of primitive types in function arguments increases from 25.00% to 50.00%, threshold = 30.0%",
       Number(veltarion::util::Rational(1, 4)), Number(veltarion::util::Rational(1, 2))},
      {"primitive share stays", primitive_obsession_changes(ths(), &forty, &forty, kUnchanged), kUnchanged,
       "In this module, 40.0% of all functions arguments are primitive types", Number(veltarion::util::Rational(2, 5)),
       Number(veltarion::util::Rational(2, 5))},
      {"string share introduced", string_heavy_function_arguments_changes(ths(), nullptr, &forty, kIntroduced),
       kIntroduced,
       "In this module, 40.0% of all arguments to its 7 functions are strings. The threshold for string arguments is "
       "39.0%",
       0.0, Number(veltarion::util::Rational(2, 5))},
  };
  for (const auto& c : cases) expect_one_detail(c);
}

TEST(FileAverageDescribers, NumbersPrintInSinglePrecisionWhereTheRuleSaysSo) {
  // 1.005 and 2.675 print 1.01 and 2.68 as doubles, but 1.00 and 2.67 once narrowed to floats.
  const Segment before = with_mean_args(1.005);
  const Segment now = with_mean_args(2.675);
  // As a float, 1.005 is about 1.004999995 and 2.675 about 2.67499995, so both fall below the tie
  // and round down. The complexity rule below prints the same inputs without narrowing and rounds
  // them up.
  EXPECT_EQ(missing_arguments_abstractions_changes(ths(), &before, &now, kDegraded)[0].description,
            "The average number of function arguments increases from 1.00 to 2.67, threshold = 4.00");
  const Segment cc_before = with_cc_mean(1.005, 2);
  const Segment cc_now = with_cc_mean(2.675, 2);
  EXPECT_EQ(overall_code_complexity_changes(ths(), &cc_before, &cc_now, kDegraded)[0].description,
            "The mean cyclomatic complexity increases from 1.01 to 2.68, threshold = 4");
}

// A segment without fn_args has a share of zero, not an absent one. The rule therefore has a value
// on both sides, 0 and 4/8 = 1/2, and can be reported as degraded.
TEST(FileAverageDescribers, SharesWithoutArgumentStatisticsAreZero) {
  const Segment none;
  const Segment half = with_args(8, 4, 4, 4);
  const auto d = primitive_obsession_changes(ths(), &none, &half, kDegraded);
  EXPECT_EQ(d[0].change_type, kDegraded);
  EXPECT_EQ(d[0].value_before, Number(0));
  EXPECT_EQ(string_heavy_function_arguments_changes(ths(), &none, &half, kDegraded)[0].value_before, Number(0.0));
}

TEST(FileAverageDescribers, PercentagesAndThresholds) {
  EXPECT_EQ(ratio_to_percentage(Number(0.3)), 30.0);
  EXPECT_EQ(ratio_to_percentage(Number(veltarion::util::Rational(1, 4))), 25.0);
  // The limit is narrower than that of a double, since 1e300 times 100 would still fit into one.
  // Values beyond it throw instead of being cut off.
  EXPECT_THROW(ratio_to_percentage(Number(1e300)), std::out_of_range);
  const Segment s;
  const DeltaContext c{&ths(), &s, &s, 1.0, 2.0};
  // Share limits are returned as ratios, so 0.3 here is what the sentences print as 30.0%, and
  // 0.39 as 39.0%. The empty segments play no part in the lookup.
  EXPECT_EQ(threshold(c, pt::kPrimitiveObsession), Number(0.3));
  EXPECT_EQ(threshold(c, pt::kStringHeavyFunctionArguments), Number(0.39));
  EXPECT_EQ(threshold(c, pt::kOverallFunctionSize), Number(50.0));
  EXPECT_EQ(threshold(c, pt::kMissingArgumentsAbstractions), Number(4));
  EXPECT_EQ(threshold(c, pt::kOverallCodeComplexity), Number(4));
}

}  // namespace
}  // namespace hotspots_lumora::recommendations::brivance::delta_describers
