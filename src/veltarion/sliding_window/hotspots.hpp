#pragma once

// Sliding analysis windows: a project may restrict its hotspot analysis to the last months
// of history. The option names are the values stored in project settings.

#include <array>
#include <chrono>
#include <optional>
#include <string_view>

namespace veltarion::sliding_window {

inline constexpr std::string_view kOneMonthOption = "1 month";
inline constexpr std::string_view kThreeMonthsOption = "3 months";
inline constexpr std::string_view kSixMonthsOption = "6 months";
inline constexpr std::string_view kOneYearOption = "1 year";
inline constexpr std::string_view kTwoYearsOption = "2 years";
inline constexpr std::string_view kFullHistoryOption = "full";
inline constexpr std::string_view kNoSlidingWindow = "-";

// The options offered to users, in order ("-" is not offered, "full" is).
inline constexpr std::array<std::string_view, 6> kSupportedWindowLenghts{
    kOneMonthOption, kThreeMonthsOption, kSixMonthsOption, kOneYearOption, kTwoYearsOption, kFullHistoryOption};

// Window length in calendar months; nothing for "full", "-" and unknown texts.
std::optional<int> config_name_to_months(std::string_view option);

// True for "-" and the five windows with a length; false otherwise, "full" included.
bool valid_sliding_window_config(std::optional<std::string_view> option);

// Time of day (and the caller's time zone) stay; a day the target month lacks becomes its
// last day.
std::chrono::local_seconds time_n_months_back_from(std::chrono::local_seconds now, int months);

// The start of the analysed period (`filter-start-date`); nothing for the whole history.
std::optional<std::chrono::local_seconds> specific_window_to_analysis_start_option(
    std::optional<std::string_view> specific_sliding_window_time, std::chrono::local_seconds age_time_now);

}  // namespace veltarion::sliding_window
