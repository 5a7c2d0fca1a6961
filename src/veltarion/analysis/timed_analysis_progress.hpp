#pragma once

// Times the named steps of an analysis into the result folder's durations file
// ("analysis-steps-duration.csv": step, duration in milliseconds, durationsecs in whole
// seconds) and estimates progress and time left by comparing the steps finished so far with
// those the previous analysis recorded.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "veltarion/analysis/paths.hpp"
#include "veltarion/util/cancellation.hpp"

namespace veltarion::analysis::timed_analysis_progress {

inline constexpr std::string_view progress_destination_file_name = paths::analysis_steps_duration_csv;

// Turns a result file name into its path in one analysis's result folder.
using AnalysisPathFn = std::function<std::string(std::string_view)>;
using ClockFn = std::function<std::int64_t()>;

// The monotonic clock in nanoseconds; only differences mean anything.
std::int64_t system_clock_time_stamp();
// (end - start) / 1e6 milliseconds; a later start gives a negative result.
double duration_in_msecs(std::int64_t start_time, std::int64_t end_time);

struct StepTimer {
  std::string duration_log_file_name;
  ClockFn clock_fn;
};

// Raised before a step runs on a thread whose interruption flag was set (the flag is cleared).
class AnalysisInterrupted : public util::Interrupted {
 public:
  const char* what() const noexcept override { return "Analysis has been interrupted"; }
};

// Creates (or empties) the durations file of the running analysis.
StepTimer make_step_timer_for(const AnalysisPathFn& analysis_path_fn, ClockFn clock_fn);

// A row of a durations file as read: header names to cell texts.
using StepRow = std::map<std::string, std::string>;

// Appends one finished step: the whole file is rewritten under one exclusive hold of the
// file's lock taken across the read and the write, so concurrent appends never lose a row;
// rows already there keep their text.
void persist_in(const std::string& duration_log_file_name, std::string_view step_name, double msecs);

// Runs `expr` as the named step and records its duration (nothing is recorded when it throws).
template <class F>
auto with_timer(const StepTimer& timer, std::string_view step_name, F&& expr) -> decltype(expr());

// The rows of a durations file in file order; empty when it is missing or empty.
std::vector<StepRow> progress_so_far(const std::string& duration_log_file_name);

// Milliseconds to whole seconds, halves up: 1499.9 -> 1, 1500.0 -> 2.
std::int64_t as_seconds(double msecs);
// A cell as a 32-bit integer: trimmed, read as a decimal number, truncated toward zero.
// Blank gives nothing; a text that is no number throws std::invalid_argument; a value beyond
// 32 bits throws "Value out of range for int: <value>".
std::optional<std::int32_t> csv_string_to_int(const std::optional<std::string>& cell);

struct PreviousStep {
  std::string step;
  std::int64_t durationsecs = 0;
};

struct ProgressRecord {
  std::int64_t total_steps = 0;
  std::int64_t total_time_secs = 0;
  std::int64_t completed_steps = 0;
  std::int64_t completed_steps_time_secs = 0;
  std::int64_t remaining_time_secs = 0;
  std::int64_t progress_percentage = 0;
  friend bool operator==(const ProgressRecord&, const ProgressRecord&) = default;
};

// The estimate when there is nothing to compare with.
struct NoEstimate {
  std::string reason = "No previous analysis available";
  friend bool operator==(const NoEstimate&, const NoEstimate&) = default;
};

// Throws std::invalid_argument naming the file and row for a durationsecs cell that is
// missing, empty, no number or beyond 32 bits.
ProgressRecord time_left_for(const std::vector<StepRow>& current_progress,
                             const std::vector<PreviousStep>& previous_progress);
// An empty previous_analysis_path_fn stands for no previous analysis.
std::variant<ProgressRecord, NoEstimate> estimate_time_left_for(const AnalysisPathFn& analysis_path_fn,
                                                                const AnalysisPathFn& previous_analysis_path_fn);

// ---- implementation ----

void log_step_start(std::string_view step_name);
void log_step_done(std::string_view step_name, double msecs);

template <class F>
auto with_timer(const StepTimer& timer, std::string_view step_name, F&& expr) -> decltype(expr()) {
  log_step_start(step_name);
  if (util::current_token()->test_and_clear()) throw AnalysisInterrupted();
  const std::int64_t start = timer.clock_fn();
  if constexpr (std::is_void_v<decltype(expr())>) {
    expr();
    const double msecs = duration_in_msecs(start, timer.clock_fn());
    log_step_done(step_name, msecs);
    persist_in(timer.duration_log_file_name, step_name, msecs);
  } else {
    auto result = expr();
    const double msecs = duration_in_msecs(start, timer.clock_fn());
    log_step_done(step_name, msecs);
    persist_in(timer.duration_log_file_name, step_name, msecs);
    return result;
  }
}

}  // namespace veltarion::analysis::timed_analysis_progress
