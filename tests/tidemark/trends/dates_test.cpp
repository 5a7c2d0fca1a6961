// UTC dates in their two text forms, the analysis interval, and the trend data schemas.
#include <gtest/gtest.h>

#include "support/error_text.hpp"

#include <stdexcept>
#include <string>

#include "tidemark/trends/dates.hpp"
#include "tidemark/trends/trend_schemas.hpp"
#include "veltarion/schemas/facility.hpp"

namespace tidemark::trends {
namespace {

using dates::DateTime;
using veltarion::util::Value;

constexpr std::int64_t kDay = 86'400'000;
constexpr std::int64_t kHour = 3'600'000;
// 2024-03-07T00:00:00Z
constexpr std::int64_t k20240307 = 19'789 * kDay;

using vx_test::error_of;

TEST(TrendDates, YearMonthDayReadsAndWritesBack) {
  EXPECT_EQ(dates::string_to_date("2024-03-07"), (DateTime{k20240307, 0}));
  EXPECT_EQ(dates::date_to_string({k20240307, 0}), "2024-03-07");
  EXPECT_EQ(dates::date_to_string(dates::string_to_date("2024-3-7")), "2024-03-07");
  EXPECT_EQ(dates::string_to_date("1970-01-01").instant_ms, 0);
  EXPECT_EQ(dates::string_to_date("2024-02-29").instant_ms, k20240307 - 7 * kDay);
  EXPECT_EQ(dates::date_to_string({-kDay, 0}), "1969-12-31");
  EXPECT_EQ(dates::date_to_string(dates::string_to_date("12-01-01")), "0012-01-01");
  EXPECT_EQ(dates::date_to_string(dates::string_to_date("-5-01-01")), "-0005-01-01");
  // A value seen at another offset still writes its UTC day: 00:30 at +02:00 is 22:30 the day before.
  EXPECT_EQ(dates::date_to_string({k20240307 - 90 * 60'000, 120}), "2024-03-06");
  EXPECT_EQ(dates::dates_to_strings({{0, 0}, {kDay, 0}}), (std::vector<std::string>{"1970-01-01", "1970-01-02"}));
}

TEST(TrendDates, MalformedTextsAreTheStatedErrors) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"", R"(Invalid format: "")"},
      {"x2024-03-07", R"(Invalid format: "x2024-03-07")"},
      {"2024-03-07T10:00:00Z", R"(Invalid format: "2024-03-07T10:00:00Z" is malformed at "T10:00:00Z")"},
      {"2024-03-07 ", R"(Invalid format: "2024-03-07 " is malformed at " ")"},
      {"2024-03", R"(Invalid format: "2024-03" is too short)"},
      {"2024-03-", R"(Invalid format: "2024-03-" is too short)"},
      {"2024/03/07", R"(Invalid format: "2024/03/07" is malformed at "/03/07")"},
      {"2024-03-07 and then a long tail of forty characters",
       R"(Invalid format: "2024-03-07 and then a long tail of forty c..." is malformed at " and then a long tail of forty c...")"},
      {"2024-03-07 ending thirty-five chars long",  // exactly failing position + 35: no cut
       R"(Invalid format: "2024-03-07 ending thirty-five chars long" is malformed at " ending thirty-five chars long")"},
  };
  for (const auto& c : cases) EXPECT_EQ(error_of([&] { dates::string_to_date(c.text); }), c.error) << c.text;
  for (const char* impossible : {"2024-04-31", "2023-02-29", "2024-13-01", "2024-00-10", "2024-01-00"})
    EXPECT_EQ(error_of([&] { dates::string_to_date(impossible); }).rfind("Cannot parse \"" + std::string(impossible) + "\"", 0), 0u)
        << impossible;
}

TEST(TrendDates, DateTimesWithoutMillisecondsAreWrittenInUtc) {
  const DateTime plus_two_2330{k20240307 + 21 * kHour + 30 * 60'000, 120};
  EXPECT_EQ(dates::date_time_to_string(plus_two_2330), "2024-03-07T21:30:00Z");
  const DateTime plus_two_0030{k20240307 - 90 * 60'000, 120};
  EXPECT_EQ(dates::date_time_to_string(plus_two_0030), "2024-03-06T22:30:00Z");
  EXPECT_EQ(dates::date_time_to_string({k20240307 + 999, 0}), "2024-03-07T00:00:00Z");  // truncated
  EXPECT_EQ(dates::date_time_to_string({-1, 0}), "1969-12-31T23:59:59Z");
  const DateTime z = dates::date_time_string_to_date("2024-03-07T21:30:00Z");
  EXPECT_EQ(z, dates::date_time_string_to_date("2024-03-07T23:30:00+02:00"));
  EXPECT_EQ(z, dates::date_time_string_to_date("2024-03-07T16:30:00-05:00"));
  EXPECT_EQ(z.offset_minutes, 0);
  EXPECT_EQ(dates::date_time_string_to_date("2024-3-7T1:2:3Z").instant_ms, k20240307 + kHour + 2 * 60'000 + 3000);
  EXPECT_EQ(error_of([] { dates::date_time_string_to_date("2024-03-07T21:30:00"); }),
            R"(Invalid format: "2024-03-07T21:30:00" is too short)");
  EXPECT_EQ(error_of([] { dates::date_time_string_to_date("2024-03-07T21:30:00.000Z"); }),
            R"(Invalid format: "2024-03-07T21:30:00.000Z" is malformed at ".000Z")");
  EXPECT_EQ(error_of([] { dates::date_time_string_to_date("2024-03-07T24:00:00Z"); }).rfind("Cannot parse \"", 0), 0u);
  EXPECT_EQ(error_of([] { dates::date_time_string_to_date("2024-03-07T10:60:00Z"); }).rfind("Cannot parse \"", 0), 0u);
}

TEST(TrendDates, TimestampsAndTheStartOfToday) {
  EXPECT_EQ(dates::timestamp_to_date(0), (DateTime{0, 0}));
  EXPECT_EQ(dates::date_time_to_string(dates::timestamp_to_date(kDay)), "1970-01-02T00:00:00Z");
  const auto before = dates::now().instant_ms;
  const auto now = dates::timestamp_to_date(std::nullopt).instant_ms;
  EXPECT_GE(now, before);
  const auto day = dates::start_of_day().instant_ms;
  EXPECT_EQ(day % kDay, 0);
  EXPECT_LE(day, dates::now().instant_ms);
  EXPECT_GT(day + kDay, before);
}

TEST(TrendDates, AnalysisIntervalIsClosedAtTheStartOpenAtTheEnd) {
  const auto i = dates::analysis_interval("2024-03-01", "2024-03-07");
  EXPECT_TRUE(i.contains(dates::string_to_date("2024-03-01").instant_ms));
  EXPECT_TRUE(i.contains(k20240307 - 1));
  EXPECT_FALSE(i.contains(k20240307));
  const auto empty = dates::analysis_interval("2024-03-07", "2024-03-07");
  EXPECT_FALSE(empty.contains(k20240307));
  EXPECT_EQ(error_of([] { dates::analysis_interval("2024-03-07", "2024-03-06"); }),
            "The end instant must be greater than the start instant");
  EXPECT_EQ(error_of([] { dates::analysis_interval("2024-03-07", "soon"); }), R"(Invalid format: "soon")");
}

Value kw(const char* n) { return Value::keyword(n); }

Value thresholds(Value yellow, std::optional<const char*> without = std::nullopt, Value min_loc = 1) {
  std::vector<std::pair<Value, Value>> e = {
      {kw("trend-period-in-months"), 6}, {kw("trend-warning-look-back-in-months"), 2}, {kw("min-sample-points"), 3},
      {kw("min-loc"), min_loc},          {kw("threshold-in-sd-yellow"), 1},            {kw("threshold-in-sd-red"), 2},
      {kw("min-percentage-yellow"), yellow}, {kw("min-percentage-red"), 20.0},          {kw("other"), "ignored"},
  };
  if (without) std::erase_if(e, [&](const auto& p) { return p.first == kw(*without); });
  return Value::map(std::move(e));
}

TEST(TrendSpecs, EachContractAcceptsAndRefuses) {
  const std::string ns = "tidemark.trends.specs/";
  const Value fn = veltarion::util::callable_value([](const std::vector<Value>&) { return Value(); });
  const Value file = Value::map({{kw("hotspot-name"), "a.c"}, {kw("hotspot-revisions"), 3}, {kw("complexity-trend-dataset-fn"), fn}});
  const Value stat = Value::vector({"ann", 1, "2", -3, 0, "5", "2024-01-01", "9999-99-99"});
  const struct {
    const char* schema;
    Value value;
    bool valid;
  } cases[] = {
      {"complexity-thresholds", thresholds(10.0), true},
      {"complexity-thresholds", thresholds(10), false},
      {"complexity-thresholds", thresholds(10.0, std::nullopt, -1), false},
      {"complexity-thresholds", thresholds(10.0, "min-loc"), false},
      {"complexity-thresholds", thresholds(10.0, "min-percentage-red"), false},
      {"complexity-thresholds", thresholds(10.0, "trend-period-in-months"), false},
      {"hotspot-trend-file", file, true},
      {"hotspot-trend-file", Value::map({{kw("hotspot-name"), "a.c"}, {kw("hotspot-revisions"), 3}, {kw("complexity-trend-dataset-fn"), "f"}}), false},
      {"hotspot-trend-files", Value::list({file, file}), true},
      {"hotspot-trend-files", Value::set({file}), true},
      {"hotspot-trend-files", Value::vector({file, 3}), false},
      {"complexity-trend-classification", Value::vector({1, 2}), true},
      {"complexity-trend-classification", Value::list({1, 2}), false},
      {"complexity-trend-classification", Value::vector({1, 2, 3}), false},
      {"complexity-trend-classification", Value::vector({1, -2}), false},
      {"hotspots-with-complexity-trend-warnings",
       Value::vector({Value::map({{kw("hotspot-name"), "a"}, {kw("complexity-trend-classification"), Value::vector({0, 1})}})}), true},
      {"time-threshold", Value::map({{kw("date-now"), veltarion::util::date_time_value({0, 0})}, {kw("time-in-months"), 1}}), true},
      {"time-threshold", Value::map({{kw("date-now"), "2024-01-01T00:00:00Z"}, {kw("time-in-months"), 1}}), false},
      {"date-now", veltarion::util::date_time_value({5, 60}), true},
      {"churn-column", kw("modified"), true},
      {"churn-column", "added", false},
      {"churn-column", kw("rollingadded"), false},
      {"target-column", kw("rollingdeleted"), true},
      {"change-value", 0, true},
      {"change-value", "0", true},
      {"change-value", "-5", true},
      {"change-value", -5, false},
      {"change-value", 1.0, false},
      {"net-change-value", -5, true},
      {"author-contrib-date", "9999-99-99", true},
      {"author-contrib-date", "2024-01-01T00:00:00Z", false},
      {"author-contrib-date", "2024-1-01", false},
      {"author-stat", stat, true},
      {"author-stat", Value::list(stat.items()), false},
      {"author-stats", Value::vector({stat}), true},
      {"rolling-avg-days", 0, true},
      {"rolling-avg-days", Value::ratio(1, 2), false},
  };
  for (const auto& c : cases) EXPECT_EQ(veltarion::schemas::valid(ns + c.schema, c.value), c.valid) << c.schema << " " << to_edn(c.value);
  EXPECT_EQ(veltarion::schemas::conform_tag(ns + "change-value", Value("7")), "int-str");
  EXPECT_EQ(veltarion::schemas::conform_tag(ns + "change-value", Value(7)), "int");
}

TEST(TrendSpecs, AnIntegerTextThatDoesNotReadRaisesTheNumberFormatError) {
  EXPECT_THROW(veltarion::schemas::valid("tidemark.trends.specs/change-value", Value("x")), std::invalid_argument);
  EXPECT_THROW(veltarion::schemas::valid("tidemark.trends.specs/change-value", Value("-")), std::invalid_argument);
  EXPECT_THROW(veltarion::schemas::valid("tidemark.trends.specs/net-change-value", nlohmann::ordered_json("2147483648")),
               std::invalid_argument);
  // JSON input takes arrays as vectors and member names as keys.
  EXPECT_TRUE(veltarion::schemas::valid("tidemark.trends.specs/complexity-trend-classification", nlohmann::ordered_json::array({1, 2})));
  EXPECT_FALSE(veltarion::schemas::valid("tidemark.trends.specs/churn-column", nlohmann::ordered_json("added")));
}

}  // namespace
}  // namespace tidemark::trends
