/*
 * Checks the conversions that prepare loosely typed values for display, and the dashboard helpers
 * that choose a status, a figure or a dash. The conversions come in a strict form, which throws on
 * unreadable text, and a maybe form, which hands such text back unchanged. Many cases turn on
 * whether a value arrives as text, integer or floating number, because the helpers treat these
 * differently.
 */
#include "veltarion/presentation/display.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace veltarion::presentation {
namespace {

TEST(Display, NumericStringPatterns) {
  // The pattern wants digits alone: leading zeros pass, a sign or an empty string does not.
  EXPECT_TRUE(string_is_int("007"));
  EXPECT_FALSE(string_is_int(""));
  EXPECT_FALSE(string_is_int("-5"));
  for (const char* s : {"1.5", "1,5", "12"}) EXPECT_TRUE(string_is_number(s)) << s;
  // One separator is allowed, with digits on both sides of it; signs, spaces and exponents fail.
  for (const char* s : {".5", "5.", "-5", "1.2.3", "", " 1", "1e5"}) EXPECT_FALSE(string_is_number(s)) << s;
}

TEST(Display, AsInt) {
  EXPECT_EQ(as_int("42"), 42);
  EXPECT_EQ(as_int(" 42 "), 42);
  EXPECT_EQ(as_int("4.9"), 4);
  EXPECT_EQ(as_int("-4.9"), -4);
  EXPECT_EQ(as_int(4.9), 4);
  // The int range binds text only: this number passes through whole, while the same digits as text
  // throw out_of_range below.
  EXPECT_EQ(as_int(5000000000LL), 5000000000LL);
  EXPECT_EQ(as_int(2147483647.5), 2147483647);
  // Parsing is looser than string_is_number, which refuses this text as well as .5 and 1e2.
  EXPECT_EQ(as_int("5."), 5);
  EXPECT_EQ(as_int(".5"), 0);
  EXPECT_EQ(as_int("1e2"), 100);
  EXPECT_THROW(as_int("5000000000"), std::out_of_range);
  EXPECT_THROW(as_int("2147483647.5"), std::out_of_range);
  EXPECT_THROW(as_int("abc"), std::invalid_argument);
  EXPECT_THROW(as_int(""), std::invalid_argument);
  EXPECT_THROW(as_int("."), std::invalid_argument);
  EXPECT_EQ(as_int(true), std::nullopt);
  EXPECT_EQ(as_int(nullptr), std::nullopt);
}

TEST(Display, AsDoubleAndMaybeConversions) {
  EXPECT_EQ(as_double("2.5"), 2.5);
  EXPECT_EQ(as_double(3), 3.0);
  EXPECT_EQ(as_double(2.5), 2.5);
  EXPECT_EQ(as_double(Json::array()), std::nullopt);
  EXPECT_EQ(to_maybe_int("3.9"), 3);
  EXPECT_EQ(to_maybe_int("abc"), "abc");
  // Only text is converted; a number that is already floating keeps its fraction.
  EXPECT_EQ(to_maybe_int(3.9), 3.9);
  EXPECT_TRUE(to_maybe_int(nullptr).is_null());
  EXPECT_EQ(to_maybe_double("3"), 3.0);
  EXPECT_TRUE(to_maybe_double("3").is_number_float());
  // A decimal comma converts instead of failing.
  EXPECT_EQ(to_maybe_double("3,5"), 3.5);
  EXPECT_EQ(to_maybe_int("3,5"), 3);
  const Json row = {{"a", "12"}, {"b", "x"}, {"c", "1.5"}};
  EXPECT_EQ(to_ints_when_possible(row), (Json{{"a", 12}, {"b", "x"}, {"c", 1}}));
  EXPECT_EQ(to_doubles_when_possible(row)["c"], 1.5);
}

TEST(Display, DashboardHelpers) {
  EXPECT_EQ(health_of("h", Json{{"h", "9.5"}}), "9.5");
  // A numeric health value shows as a dash, since the helper passes on text and nothing else here.
  EXPECT_EQ(health_of("h", Json{{"h", 9.5}}), "-");
  EXPECT_EQ(health_of("h", Json::object()), "-");
  EXPECT_EQ(missed_goals_to_status("-"), "not-calculated");
  // Floating zero means no result, whereas the integer zero on the next check means no missed
  // goals.
  EXPECT_EQ(missed_goals_to_status(0.0), "not-calculated");
  EXPECT_EQ(missed_goals_to_status(0), "good");
  EXPECT_EQ(missed_goals_to_status(3), "bad");
  EXPECT_EQ(system_mastery_in(Json{{"knowledgelosspercentage", "12"}}), 88);
  EXPECT_EQ(system_mastery_in(Json{{"knowledgelosspercentage", 12}}), 88);
  // The result is 100 minus the loss, without clamping: 100 - 130 = -30.
  EXPECT_EQ(system_mastery_in(Json{{"knowledgelosspercentage", 130}}), -30);
  EXPECT_EQ(system_mastery_in(Json{{"knowledgelosspercentage", "12.5"}}), "-");
  EXPECT_EQ(system_mastery_in(Json::object()), "-");
  using M = MissedGoalsDisplayMode;
  EXPECT_EQ(missed_goals_display_mode(3, 12), M::GoalsAndTotal);
  EXPECT_EQ(missed_goals_display_mode(10, 99), M::GoalsAndTotal);
  // With 10 missed, a total of 99 still shows both figures and 100 drops to the missed count.
  EXPECT_EQ(missed_goals_display_mode(10, 100), M::MissedOnly);
  EXPECT_EQ(missed_goals_display_mode("3", 12), M::NoGoals);
  EXPECT_EQ(missed_goals_display_mode(3, nullptr), M::GoalsAndTotal);
  const std::vector<Json> rows{{{"delivery-risk", "3"}}, {{"delivery-risk", 7}}, {{"delivery-risk", "x"}},
                               {{"delivery-risk", 9.5}}};
  // The text 3 counts as 3, but x and 9.5 are passed over because neither is a whole number, so 7
  // wins although 9.5 is larger.
  EXPECT_EQ(highest_delivery_risk_for(nullptr, rows), 7);
  EXPECT_EQ(highest_delivery_risk_for(nullptr, {Json::object()}), "-");
}

}  // namespace
}  // namespace veltarion::presentation
