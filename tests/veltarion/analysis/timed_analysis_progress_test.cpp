// The step timer, its durations file and the time-left estimate.
#include <gtest/gtest.h>

#include <thread>

#include "support/log_capture.hpp"
#include "support/temp_dir.hpp"
#include "veltarion/analysis/timed_analysis_progress.hpp"
#include "veltarion/util/csv.hpp"

namespace veltarion::analysis::timed_analysis_progress {
namespace {

namespace fs = std::filesystem;

// Runs steps through `with_timer`, reads back the durations file they append to, and feeds pairs
// of such files to `estimate_time_left_for`. The code under test finds its files through a path
// function, so `in` ties it to a temporary folder. Exact durations come from `stepping_clock`,
// while tests that only care which rows appear use the system clock. The estimate tests write
// their CSV by hand with `durations` and time nothing.
AnalysisPathFn in(const fs::path& dir) {
  return [dir](std::string_view name) { return (dir / std::string(name)).string(); };
}

// A clock that advances by the next of the given nanosecond steps at every reading.
ClockFn stepping_clock(std::vector<std::int64_t> steps) {
  // The time and position sit behind a shared pointer, so copies of the clock advance together. A
  // reading returns the time before its step is applied: the first is 0, and once the steps run
  // out time stands still.
  auto state = std::make_shared<std::pair<std::int64_t, std::size_t>>(0, 0);
  return [state, steps] {
    const std::int64_t now = state->first;
    if (state->second < steps.size()) state->first += steps[state->second++];
    return now;
  };
}

TEST(StepTimer, RecordsEachStepInTheDurationsFile) {
  vx_test::TempDir dir;
  const fs::path results = dir.path() / "run";
  dir.write("run/analysis-steps-duration.csv", "old,rows\n");
  // Readings: start/end of each step.
  const StepTimer timer = make_step_timer_for(in(results), stepping_clock({1500000000, 0, 1499900000, 0, 12345678900000, 0}));
  // Making the timer empties a file left by an earlier run; the header arrives only with the first
  // row.
  EXPECT_EQ(vx_test::read_file(results / "analysis-steps-duration.csv"), "");

  vx_test::LogCapture log(spdlog::level::info);
  // The start reads 0 and the end 1500000000 ns, giving 1500.0 ms. The 0 that follows in the list
  // holds the clock still until the next step starts.
  EXPECT_EQ(with_timer(timer, "mine, then parse", [] { return 42; }), 42);
  EXPECT_EQ(vx_test::read_file(timer.duration_log_file_name),
            "step,duration,durationsecs\n\"mine, then parse\",1500.0,2\n");
  with_timer(timer, "short", [] {});
  with_timer(timer, "long", [] {});
  // 1499.9 ms is just short of the half second and rounds to 1; 12345678.9 ms is 12345.6789 s and
  // rounds to 12346.
  EXPECT_EQ(vx_test::read_file(timer.duration_log_file_name),
            "step,duration,durationsecs\n\"mine, then parse\",1500.0,2\nshort,1499.9,1\nlong,1.23456789E7,12346\n");
  EXPECT_EQ(progress_so_far(timer.duration_log_file_name)[0].at("step"), "mine, then parse");
  EXPECT_EQ(log.lines()[0], "info|Run timed step 'mine, then parse'");
  EXPECT_EQ(log.lines()[1], "info|Completed step-name='mine, then parse' in duration=1500.0 ms");
}

TEST(StepTimer, AFailingStepRecordsNothing) {
  vx_test::LogCapture quiet(spdlog::level::warn);
  vx_test::TempDir dir;
  const StepTimer timer = make_step_timer_for(in(dir.path()), system_clock_time_stamp);
  EXPECT_THROW(with_timer(timer, "boom", []() -> int { throw std::runtime_error("boom"); }), std::runtime_error);
  EXPECT_EQ(vx_test::read_file(timer.duration_log_file_name), "");
}

TEST(StepTimer, AnInterruptedThreadDoesNotRunTheStepAndTheFlagIsCleared) {
  vx_test::LogCapture log(spdlog::level::info);
  vx_test::TempDir dir;
  const StepTimer timer = make_step_timer_for(in(dir.path()), system_clock_time_stamp);
  // Cancels the token of the thread running the test. `with_timer` has to clear it, or the
  // interruption would leak into whatever this thread runs next.
  util::current_token()->cancel();
  bool ran = false;
  try {
    with_timer(timer, "step", [&] { ran = true; });
    FAIL();
  } catch (const AnalysisInterrupted& e) {
    EXPECT_STREQ(e.what(), "Analysis has been interrupted");
  }
  EXPECT_FALSE(ran);
  EXPECT_FALSE(util::is_interrupted());
  // The start line is logged before the interruption is noticed, and no completion line follows.
  EXPECT_EQ(log.lines(), std::vector<std::string>{"info|Run timed step 'step'"});
  EXPECT_EQ(vx_test::read_file(timer.duration_log_file_name), "");
}

TEST(StepTimer, ConcurrentAppendsKeepEveryRow) {
  vx_test::LogCapture quiet(spdlog::level::warn);
  vx_test::TempDir dir;
  const StepTimer timer = make_step_timer_for(in(dir.path()), system_clock_time_stamp);
  constexpr int kThreads = 4, kSteps = 25;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kSteps; ++i) with_timer(timer, "t" + std::to_string(t) + "-" + std::to_string(i), [] {});
    });
  for (auto& th : threads) th.join();
  const auto rows = progress_so_far(timer.duration_log_file_name);
  std::set<std::string> steps;
  for (const auto& r : rows) steps.insert(r.at("step"));
  // Step names are unique, so 4 * 25 = 100 rows with 100 distinct names means no append was lost
  // or doubled.
  EXPECT_EQ(rows.size(), static_cast<std::size_t>(kThreads * kSteps));
  EXPECT_EQ(steps.size(), static_cast<std::size_t>(kThreads * kSteps));
}

TEST(Durations, MillisecondsAndSeconds) {
  EXPECT_EQ(duration_in_msecs(0, 1500000), 1.5);
  EXPECT_EQ(duration_in_msecs(1500000, 0), -1.5);
  EXPECT_EQ(as_seconds(1499.9), 1);
  EXPECT_EQ(as_seconds(1500.0), 2);
  // Halves round up; rounding to even would give 2 here.
  EXPECT_EQ(as_seconds(2500.0), 3);
  EXPECT_EQ(csv_string_to_int(" 12 "), 12);
  // Fractions are cut toward zero, unlike the rounding in `as_seconds`.
  EXPECT_EQ(csv_string_to_int("7.9"), 7);
  EXPECT_EQ(csv_string_to_int("-7.9"), -7);
  EXPECT_EQ(csv_string_to_int(""), std::nullopt);
  EXPECT_EQ(csv_string_to_int(std::nullopt), std::nullopt);
  EXPECT_THROW(csv_string_to_int("abc"), std::invalid_argument);
  try {
    csv_string_to_int("3e10");
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Value out of range for int: 3.0E10");
  }
}

fs::path durations(const vx_test::TempDir& dir, const std::string& sub, const std::string& csv) {
  return dir.write(sub + "/analysis-steps-duration.csv", csv).parent_path();
}

TEST(TimeLeft, EstimatesFromThePreviousAnalysis) {
  struct Case {
    std::string previous;
    std::string current;
    // In order: steps and seconds of the previous run, distinct steps and seconds completed now,
    // seconds left, percent done. Seconds left adds the previous durations of steps not yet run,
    // so the first case gives 3 (step b), not 8 - 1 = 7. Repeated rows still add their seconds:
    // the fourth case has 1 + 1 + 3 = 5 against 4, so the percentage can pass 100.
    ProgressRecord expected;
  };
  const std::string header = "step,duration,durationsecs\n";
  const std::vector<Case> cases{
      // 1 of 8 seconds: 12.5% rounds up to 13.
      {header + "a,5000.0,5\nb,3000.0,3\n", header + "a,1000.0,1\n", {2, 8, 1, 1, 3, 13}},
      {header + "a,2000.0,2\nb,1000.0,1\n", header + "a,1000.0,1\n", {2, 3, 1, 1, 1, 33}},
      // Nothing recorded before: 100 times the completed seconds.
      {header, header + "a,3000.0,3\n", {0, 0, 1, 3, 0, 300}},
      // A step run twice counts once; a step the previous run lacked removes nothing.
      {header + "a,2000.0,2\nb,2000.0,2\n", header + "a,1000.0,1\na,1000.0,1\nnew,3000.0,3\n", {2, 4, 2, 5, 2, 125}},
      // "#" starts an ordinary row.
      {header + "#a,2000.0,2\n", header + "#a,1000.0,1\n", {1, 2, 1, 1, 0, 50}},
  };
  for (const auto& c : cases) {
    vx_test::TempDir dir;
    const auto prev = durations(dir, "prev", c.previous);
    const auto now = durations(dir, "now", c.current);
    const auto estimate = estimate_time_left_for(in(now), in(prev));
    ASSERT_TRUE(std::holds_alternative<ProgressRecord>(estimate)) << c.previous;
    EXPECT_EQ(std::get<ProgressRecord>(estimate), c.expected) << c.previous << "/" << c.current;
  }
}

TEST(TimeLeft, WithoutAPreviousAnalysisThereIsAReason) {
  vx_test::TempDir dir;
  const auto now = durations(dir, "now", "step,duration,durationsecs\na,1.0,0\n");
  // An empty path function and a folder without a durations file give the same reason. A previous
  // file holding just the header does yield a record, as in the table above.
  EXPECT_EQ(std::get<NoEstimate>(estimate_time_left_for(in(now), {})).reason, "No previous analysis available");
  EXPECT_EQ(std::get<NoEstimate>(estimate_time_left_for(in(now), in(dir.path() / "nothing"))).reason,
            "No previous analysis available");
  // A running analysis without a durations file has completed nothing.
  const auto prev = durations(dir, "prev", "step,duration,durationsecs\na,8000.0,8\n");
  const ProgressRecord none = std::get<ProgressRecord>(estimate_time_left_for(in(dir.path() / "fresh"), in(prev)));
  EXPECT_EQ(none, (ProgressRecord{1, 8, 0, 0, 8, 0}));
}

TEST(TimeLeft, ABadSecondsCellFailsTheEstimate) {
  const std::string header = "step,duration,durationsecs\n";
  // An empty cell, text, a number too large for int, and a row with no seconds column at all. The
  // empty cell throws here although `csv_string_to_int` returns nothing for empty text.
  for (const std::string bad : {"a,1.0,\n", "a,1.0,x\n", "a,1.0,9999999999\n", "a,1.0\n"}) {
    for (const bool in_previous : {true, false}) {
      vx_test::TempDir dir;
      const auto prev = durations(dir, "prev", header + (in_previous ? bad : "a,1.0,1\n"));
      const auto now = durations(dir, "now", header + (in_previous ? "a,1.0,1\n" : bad));
      EXPECT_THROW(estimate_time_left_for(in(now), in(prev)), std::invalid_argument) << bad << in_previous;
    }
  }
}

}  // namespace
}  // namespace veltarion::analysis::timed_analysis_progress
