/*
 * Turns a stored window option into the local time at which the analysed period starts. Validation
 * comes first and the translation to months second, so an absent or unknown option, "full" and the
 * explicit "-" all end as an empty result.
 */
#include "veltarion/sliding_window/hotspots.hpp"

namespace veltarion::sliding_window {

std::optional<int> config_name_to_months(std::string_view option) {
  if (option == kOneMonthOption) return 1;
  if (option == kThreeMonthsOption) return 3;
  if (option == kSixMonthsOption) return 6;
  if (option == kOneYearOption) return 12;
  if (option == kTwoYearsOption) return 24;
  return std::nullopt;
}

bool valid_sliding_window_config(std::optional<std::string_view> option) {
  return option && (*option == kNoSlidingWindow || config_name_to_months(*option));
}

std::chrono::local_seconds time_n_months_back_from(std::chrono::local_seconds now, int months) {
  using namespace std::chrono;
  const local_days day = floor<days>(now);
  const auto time_of_day = now - day;
  year_month_day date = year_month_day{day} - std::chrono::months{months};
  // Subtracting months keeps the day number: 31 March minus 1 month is 31 February, which is not
  // ok() and becomes 28 or 29 February. Converted as it stood, it would spill over into March.
  if (!date.ok()) date = year_month_day_last{date.year(), month_day_last{date.month()}};
  return local_days{date} + time_of_day;
}

std::optional<std::chrono::local_seconds> specific_window_to_analysis_start_option(
    std::optional<std::string_view> specific_sliding_window_time, std::chrono::local_seconds age_time_now) {
  if (!valid_sliding_window_config(specific_sliding_window_time)) return std::nullopt;
  const auto months = config_name_to_months(*specific_sliding_window_time);
  if (!months) return std::nullopt;  // "-": no window
  return time_n_months_back_from(age_time_now, *months);
}

}  // namespace veltarion::sliding_window
