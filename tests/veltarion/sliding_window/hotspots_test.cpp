#include "veltarion/sliding_window/hotspots.hpp"

#include <gtest/gtest.h>

namespace veltarion::sliding_window {
namespace {

using namespace std::chrono;

local_seconds at_noon(year_month_day date) { return local_days{date} + hours{12}; }

TEST(SlidingWindow, StartDatesKeepTimeAndClampTheDay) {
  const auto now = at_noon(2024y / March / 31);
  struct Case {
    std::string_view option;
    year_month_day start;
  };
  const Case cases[] = {{"1 month", 2024y / February / 29}, {"3 months", 2023y / December / 31},
                        {"6 months", 2023y / September / 30}, {"1 year", 2023y / March / 31},
                        {"2 years", 2022y / March / 31}};
  for (const auto& c : cases) EXPECT_EQ(specific_window_to_analysis_start_option(c.option, now), at_noon(c.start)) << c.option;
}

TEST(SlidingWindow, NoWindow) {
  const auto now = at_noon(2024y / March / 31);
  for (const char* option : {"full", "-", "", "1 months", "12 months"})
    EXPECT_EQ(specific_window_to_analysis_start_option(option, now), std::nullopt) << option;
  EXPECT_EQ(specific_window_to_analysis_start_option(std::nullopt, now), std::nullopt);
  EXPECT_TRUE(valid_sliding_window_config("-"));
  EXPECT_FALSE(valid_sliding_window_config("full"));
  EXPECT_EQ(kSupportedWindowLenghts.back(), kFullHistoryOption);
}

}  // namespace
}  // namespace veltarion::sliding_window
