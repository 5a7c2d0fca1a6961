/*
 * Checks the way a ruleset's thresholds take from user-facing names to internal keys and numbers,
 * and back again for storage and display. Reading a ruleset skips placeholders, returns the
 * accepted entries and hands unknown names and invalid values to a callback, which Collected
 * records. Accepted entries can be persisted under their internal keys and read back unchanged.
 * Display goes from the internal keys to the user's names, turning ratios into whole percentages.
 */
#include "hotspots_lumora/recommendations/brivance/user_configureable/issues_thresholds.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace hotspots_lumora::recommendations::brivance::user_configureable {
namespace {

using Json = veltarion::util::Json;

struct Collected {
  std::vector<ProblemReport> reports;
  // The callback captures this object by pointer, so the object must stay in place for as long as
  // the callback may be called.
  ReportParseErrorFn fn() {
    return [this](const ProblemReport& r) { reports.push_back(r); };
  }
};

Json ruleset_with(Json thresholds) {
  // The path matters to the tests because the report texts quote it.
  return Json{{"matching-content-path", "src/**"}, {"thresholds", std::move(thresholds)}};
}

TEST(IssuesThresholds, ValidityOfValues) {
  struct Case {
    Json value;
    bool valid;
  };
  // Values are cut to whole numbers before the test for being positive: 2.9 becomes 2 and passes,
  // 0.5 becomes 0 and fails. Strings are trimmed and parsed the same way, so "12.7" is fine. A
  // boolean, null or array is not a number, even where it could be converted to one.
  const Case cases[] = {
      {5, true},           {Json("5"), true},  {5.9, true},         {Json(" 7 "), true}, {Json("12.7"), true},
      {2.9, true},         {0, false},         {-3, false},         {0.5, false},        {Json("0.9"), false},
      {Json("-"), false},  {Json(""), false},  {Json("abc"), false}, {true, false},      {Json(), false},
      {Json::array({1}), false},
      // Beyond the 32-bit range after truncation: invalid, never an error.
      {1e12, false},       {Json("99999999999"), false},
      // Integers within 64 bits pass unchanged.
      {std::numeric_limits<std::int64_t>::max(), true},
  };
  for (const auto& c : cases) EXPECT_EQ(valid_threshold(c.value), c.valid) << c.value.dump();
}

TEST(IssuesThresholds, PercentagesBecomeRatiosAndIntegersPassUnchanged) {
  Collected c;
  const auto accepted = valid_thresholds_from(c.fn(), "shop",
                                              ruleset_with(Json::array({
                                                  {{"name", "file_primitive_obsession_percentage_for_warning"}, {"value", 40}},
                                                  {{"name", "function_duplication_min_similarity_percentage"}, {"value", 150}},
                                                  {{"name", "function_max_arguments"}, {"value", "25.9"}},
                                                  {{"name", "function_cyclomatic_complexity_warning"}, {"value", 20}},
                                              })));
  ASSERT_EQ(accepted.size(), 4u);
  // Percentage names are divided by 100, 40 becoming 0.4. Other names keep the whole number, so
  // "25.9" gives 25.
  EXPECT_EQ(accepted[0].key, Th::primive_fn_args_ratio);
  EXPECT_DOUBLE_EQ(accepted[0].value.to_double(), 0.4);
  EXPECT_EQ(accepted[1].key, Th::duplication_min_similarity_for_copy_paste);
  EXPECT_DOUBLE_EQ(accepted[1].value.to_double(), 1.5);  // no upper bound
  EXPECT_EQ(accepted[2], (InternalThreshold{Th::max_fn_args, Number(25)}));
  EXPECT_EQ(accepted[3], (InternalThreshold{Th::god_function_cc, Number(20)}));
  // Counts must stay integers and not turn into floating-point values on the way.
  EXPECT_TRUE(accepted[3].value.is_integer());
  EXPECT_TRUE(c.reports.empty());
}

TEST(IssuesThresholds, ReportsUnknownThenInvalidAndDropsNamesWhole) {
  Collected c;
  const auto accepted = valid_thresholds_from(
      c.fn(), "shop",
      ruleset_with(Json::array({
          {{"name", "file_primitive_obsession_percentage_for_warning"}, {"value", 0}},
          {{"name", "no_such_threshold"}, {"value", "abc"}},
          {{"name", "Function_max_arguments"}, {"value", 3}},
          {{"name", "function_lines_of_code_warning"}, {"value", 60}},
          {{"name", "function_lines_of_code_warning"}, {"value", -1}},
          {{"name", "function_nesting_depth_warning"}, {"value", "-"}},
          {{"name", "unlisted_placeholder"}, {"value", "-"}},
          {{"name", "function_max_arguments"}, {"value", 1e12}},
      })));
  // Even the valid 60 is refused: the same name also comes with -1, and one invalid value discards
  // all entries of that name.
  EXPECT_TRUE(accepted.empty());
  // One report for each kind of problem, not one per entry. The "-" entries appear in neither, not
  // even the one with an unknown name, so placeholders are taken out before the checks.
  ASSERT_EQ(c.reports.size(), 2u);
  // Names match by exact case, so Function_max_arguments is unknown. They are listed in sorted
  // order, capitals first, not in ruleset order.
  EXPECT_EQ(c.reports[0].description,
            "Unknown brivance issue threshold specified for src/**. Threshold: Function_max_arguments, no_such_threshold");
  EXPECT_EQ(c.reports[0].remedy, "Make sure all thresholds match the names given in our template (search the docs).");
  // A name can be in both reports: no_such_threshold is unknown and its "abc" is also invalid.
  EXPECT_EQ(c.reports[1].description,
            "Invalid brivance issue threshold specified for src/**. Invalid thresholds: "
            "file_primitive_obsession_percentage_for_warning, function_lines_of_code_warning, function_max_arguments, "
            "no_such_threshold");
  EXPECT_EQ(c.reports[1].remedy, "Make sure all thresholds are positive integers.");
}

TEST(IssuesThresholds, NoThresholdsOrOnlyPlaceholdersGiveNothing) {
  Collected c;
  EXPECT_TRUE(valid_thresholds_from(c.fn(), "shop", Json{{"matching-content-path", "**/*"}}).empty());
  // The examples carry "-" as their value, so a ruleset copied from them unedited changes no
  // threshold and raises no report.
  EXPECT_TRUE(valid_thresholds_from(c.fn(), "shop", ruleset_with(overridable_examples())).empty());
  EXPECT_TRUE(c.reports.empty());
}

TEST(IssuesThresholds, PersistedThresholdsComeBackAndUnknownKeysAreDropped) {
  const auto kept = read_thresholds_to_internal_format(Json::array({
      {{"name", "god-function-cc"}, {"value", 20}},
      {{"name", "not-a-key"}, {"value", 3}},
      {{"name", "n-clones"}, {"value", 3}},  // a threshold, but not one users may override
      {{"name", "primive-fn-args-ratio"}, {"value", 0.4}},
  }));
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0], (InternalThreshold{Th::god_function_cc, Number(20)}));
  EXPECT_EQ(kept[1].key, Th::primive_fn_args_ratio);
  // The stored form uses internal keys and keeps 0.4 as a ratio; dividing by 100 again on reading
  // would break this round trip.
  EXPECT_EQ(read_thresholds_to_internal_format(internal_thresholds_to_persistable(kept)), kept);
}

TEST(IssuesThresholds, DisplayTruncatesPercentagesAndSortsByName) {
  // 0.29 * 100 is slightly below 29 in binary floating point, so truncation gives 28. Values too
  // large for 32 bits are held at the maximum.
  EXPECT_EQ(ratio_to_percentage_int(0.29), 28);
  EXPECT_EQ(ratio_to_percentage_int(0.75), 75);
  EXPECT_EQ(ratio_to_percentage_int(1e12), std::numeric_limits<std::int32_t>::max());
  Thresholds ths;
  // n_clones has no user-facing name and so is missing from the display. The other two come out
  // sorted by name, not in the order they were set.
  ths.set(Th::god_function_cc, Number(9)).set(Th::primive_fn_args_ratio, Number(0.3)).set(Th::n_clones, Number(4));
  const std::vector<DisplayedThreshold> expected{{"file_primitive_obsession_percentage_for_warning", 30},
                                                 {"function_cyclomatic_complexity_warning", 9}};
  EXPECT_EQ(thresholds_to_external_display(ths), expected);
}

TEST(IssuesThresholds, NamesRoundTripAndExamplesAreAscending) {
  const auto examples = overridable_examples();
  ASSERT_EQ(examples.size(), user_facing_names_to_internal_keys().size());
  for (std::size_t i = 1; i < examples.size(); ++i)
    EXPECT_LT(examples[i - 1]["name"].get<std::string>(), examples[i]["name"].get<std::string>());
  // Looking up both ways requires names and keys to be unique. With a key listed twice, one of its
  // rows would get the other row's name back.
  for (const auto& row : user_facing_names_to_internal_keys()) {
    EXPECT_EQ(internal_key_of(row.user_facing), row.key);
    EXPECT_EQ(internal_key_to_user_facing_name(row.key), row.user_facing);
  }
  EXPECT_EQ(examples.front()["value"], "-");
}

}  // namespace
}  // namespace hotspots_lumora::recommendations::brivance::user_configureable
