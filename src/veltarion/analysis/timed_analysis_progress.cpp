/*
 * Records finished steps in a CSV file and turns that file into a progress estimate.
 * make_step_timer_for empties the file, persist_in then adds a row per step, and progress_so_far
 * reads the rows back as maps keyed by header name. estimate_time_left_for reads the previous
 * analysis's file as well and hands both lists to time_left_for, which matches them by step name
 * without touching the disk. Writers of the running file hold its lock exclusively and readers
 * share it; the previous file is read without a lock.
 */
#include "veltarion/analysis/timed_analysis_progress.hpp"

#include <chrono>
#include <cmath>
#include <set>
#include <stdexcept>

#include <spdlog/spdlog.h>

#include "hotspots_lumora/diagnostics/performance.hpp"
#include "tidemark/analysis/math.hpp"
#include "veltarion/util/csv.hpp"
#include "veltarion/util/locks/locks.hpp"

namespace veltarion::analysis::timed_analysis_progress {

namespace fs = std::filesystem;
using Exact = tidemark::analysis::math::Number;

namespace {

// Cells are matched by these names, not by position, so a renamed column must also change in
// persist_in and in the lookups of "step" and "durationsecs".
const util::CsvRow kHeader{"step", "duration", "durationsecs"};

// One lock per durations file path within the process.
util::locks::Hold lock_for(const std::string& path, bool shared) {
  // The path text is part of the key, so the timer and its readers must spell the path alike to
  // share a lock.
  return util::locks::lock_singleton(util::Value::vector({util::Value::keyword("step-durations"), util::Value(path)}),
                                     shared);
}

// Raw rows, header first; empty for a missing or empty file. Lines starting with "#" are rows.
std::vector<util::CsvRow> read_rows(const std::string& path) {
  std::error_code ec;
  // With an error_code a failed check gives false instead of throwing, so a path that cannot be
  // examined also reads as empty.
  if (!fs::exists(path, ec)) return {};
  return util::slurp_csv_rows(path);
}

void spit_steps_to(const std::string& path, const std::vector<util::CsvRow>& rows) {
  util::spit_csv(path, rows);
}

std::vector<StepRow> as_records(const std::vector<util::CsvRow>& rows) {
  std::vector<StepRow> records;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    StepRow record;
    // Stops at the shorter of header and row: surplus cells are dropped, and a short row lacks the
    // key altogether. Under the usual header the row "a,5" gets no "durationsecs", which
    // durationsecs_of reports as missing.
    for (std::size_t c = 0; c < rows[0].size() && c < rows[r].size(); ++c) record[rows[0][c]] = rows[r][c];
    records.push_back(std::move(record));
  }
  return records;
}

// `index` counts data rows from 0, while the messages count from 1 and leave out the header.
// `which` tells the running file from the previous one.
std::int64_t durationsecs_of(const StepRow& row, std::size_t index, std::string_view which) {
  const auto it = row.find("durationsecs");
  std::optional<std::int32_t> n;
  try {
    n = csv_string_to_int(it == row.end() ? std::nullopt : std::optional(it->second));
  } catch (const std::exception& e) {
    throw std::invalid_argument("Bad durationsecs in row " + std::to_string(index + 1) + " of the " + std::string(which) +
                                " durations: " + e.what());
  }
  if (!n)
    throw std::invalid_argument("Missing durationsecs in row " + std::to_string(index + 1) + " of the " +
                                std::string(which) + " durations");
  return *n;
}

// Nothing and an empty list differ: without a path function or file there is no estimate, while a
// file holding just a header gives an empty list and an estimate with zero totals.
std::optional<std::vector<PreviousStep>> previous_analysis_times(const AnalysisPathFn& previous_analysis_path_fn) {
  if (!previous_analysis_path_fn) return std::nullopt;
  const std::string path = previous_analysis_path_fn(progress_destination_file_name);
  std::error_code ec;
  if (!fs::exists(path, ec)) return std::nullopt;
  std::vector<PreviousStep> steps;
  const auto records = as_records(util::slurp_csv_rows(path));
  for (std::size_t i = 0; i < records.size(); ++i) {
    const auto step = records[i].find("step");
    steps.push_back({step == records[i].end() ? std::string() : step->second, durationsecs_of(records[i], i, "previous")});
  }
  return steps;
}

}  // namespace

std::int64_t system_clock_time_stamp() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

double duration_in_msecs(std::int64_t start_time, std::int64_t end_time) {
  return static_cast<double>(end_time - start_time) / 1000000.0;
}

StepTimer make_step_timer_for(const AnalysisPathFn& analysis_path_fn, ClockFn clock_fn) {
  std::string path = analysis_path_fn(progress_destination_file_name);
  // A bare file name has no parent folder to create.
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent);
  {
    const auto hold = lock_for(path, false);
    // Leaves out the header too, since persist_in adds it on finding no rows. Rows of an earlier
    // run in this folder must go, or their steps would count as completed.
    spit_steps_to(path, {});
  }
  return StepTimer{std::move(path), std::move(clock_fn)};
}

void log_step_start(std::string_view step_name) { spdlog::info("Run timed step '{}'", step_name); }

void log_step_done(std::string_view step_name, double msecs) {
  spdlog::info("Completed step-name='{}' in duration={} ms", step_name,
               hotspots_lumora::diagnostics::format_shortest_double(msecs));
}

void persist_in(const std::string& duration_log_file_name, std::string_view step_name, double msecs) {
  // One exclusive hold across the read and the rewrite: the lock is not re-entrant, so the
  // read here must not take the shared hold as progress_so_far does.
  const auto hold = lock_for(duration_log_file_name, false);
  std::vector<util::CsvRow> rows = read_rows(duration_log_file_name);
  if (rows.empty()) rows.push_back(kHeader);
  // The new row follows the header found in the file, whatever its column order; a column with an
  // unknown name gets an empty cell.
  util::CsvRow row(rows[0].size());
  for (std::size_t c = 0; c < rows[0].size(); ++c) {
    if (rows[0][c] == "step") row[c] = std::string(step_name);
    else if (rows[0][c] == "duration") row[c] = hotspots_lumora::diagnostics::format_shortest_double(msecs);
    else if (rows[0][c] == "durationsecs") row[c] = std::to_string(as_seconds(msecs));
  }
  rows.push_back(std::move(row));
  spit_steps_to(duration_log_file_name, rows);
}

std::vector<StepRow> progress_so_far(const std::string& duration_log_file_name) {
  // Held until the records are built, so a read cannot fall in the middle of persist_in's rewrite
  // within this process.
  const auto hold = lock_for(duration_log_file_name, true);
  return as_records(read_rows(duration_log_file_name));
}

// Adding a half and flooring sends negative halves up too: -500 ms gives 0, where std::round would
// give -1.
std::int64_t as_seconds(double msecs) { return static_cast<std::int64_t>(std::floor(msecs / 1000.0 + 0.5)); }

std::optional<std::int32_t> csv_string_to_int(const std::optional<std::string>& cell) {
  if (!cell) return std::nullopt;
  std::size_t b = 0, e = cell->size();
  while (b < e && static_cast<unsigned char>((*cell)[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>((*cell)[e - 1]) <= ' ') --e;
  if (b == e) return std::nullopt;
  const std::string text = cell->substr(b, e - b);
  double value = 0;
  std::size_t used = 0;
  try {
    // std::stod accepts a numeric prefix, so `used` is compared with the length below: "12abc"
    // uses 2 of 5 characters and is refused. When it throws, `used` becomes 0, which cannot match
    // because the text is not empty here.
    value = std::stod(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  // std::stod also takes hexadecimal, "nan" and "inf", none of which counts as a number in these
  // files.
  const bool hex = text.find_first_of("xXpP") != std::string::npos;
  if (used != text.size() || hex || std::isnan(value) || std::isinf(value))
    throw std::invalid_argument("For input string: \"" + text + "\"");
  // The range is tested after truncation, so 2147483647.9 still passes as 2147483647.
  const double truncated = std::trunc(value);
  if (!(truncated >= -2147483648.0 && truncated <= 2147483647.0))
    throw std::invalid_argument("Value out of range for int: " + hotspots_lumora::diagnostics::format_shortest_double(value));
  return static_cast<std::int32_t>(truncated);
}

// Remaining time comes from the previous durations of steps not yet completed. With previous a=10,
// b=30 and running a=12, the total is 40, the remaining time 30, the completed time 12 and the
// percentage 12/40, or 30.
ProgressRecord time_left_for(const std::vector<StepRow>& current_progress,
                             const std::vector<PreviousStep>& previous_progress) {
  // A set, so a step recorded twice counts once in completed_steps, though the seconds of both
  // rows are added.
  std::set<std::string> completed;
  std::int64_t completed_secs = 0;
  for (std::size_t i = 0; i < current_progress.size(); ++i) {
    const auto step = current_progress[i].find("step");
    completed.insert(step == current_progress[i].end() ? std::string() : step->second);
    completed_secs += durationsecs_of(current_progress[i], i, "running");
  }
  ProgressRecord p;
  for (const auto& s : previous_progress) {
    p.total_time_secs += s.durationsecs;
    if (!completed.contains(s.step)) p.remaining_time_secs += s.durationsecs;
  }
  p.total_steps = static_cast<std::int64_t>(previous_progress.size());
  p.completed_steps = static_cast<std::int64_t>(completed.size());
  p.completed_steps_time_secs = completed_secs;
  // Exact: completed / max(1, total) as a fraction, times 100, rounded half up.
  const Exact share = Exact(completed_secs) / Exact(std::max<std::int64_t>(1, p.total_time_secs));
  const Exact percent = tidemark::analysis::math::as_percentage(share);
  // A share of 1/8 is 12.5 percent and gives 13. The result is not capped: 50 seconds run against
  // a previous total of 40 give 125.
  p.progress_percentage = tidemark::analysis::math::floor(percent + Exact::fraction(1, 2)).as_integer();
  return p;
}

std::variant<ProgressRecord, NoEstimate> estimate_time_left_for(const AnalysisPathFn& analysis_path_fn,
                                                                const AnalysisPathFn& previous_analysis_path_fn) {
  // Comes first, so without a previous analysis the running file is neither locked nor read.
  const auto previous = previous_analysis_times(previous_analysis_path_fn);
  if (!previous) return NoEstimate{};
  return time_left_for(progress_so_far(analysis_path_fn(progress_destination_file_name)), *previous);
}

}  // namespace veltarion::analysis::timed_analysis_progress
