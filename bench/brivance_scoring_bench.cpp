// Scoring and reviewing the code properties of one file, as every keystroke does once the
// measures are in. Synthetic properties: N functions, a tenth of them complex, long,
// nested and with many arguments, so every function-level rule does real work.
#include <benchmark/benchmark.h>

#include "hotspots_lumora/recommendations/brivance/brivance_review.hpp"
#include "hotspots_lumora/recommendations/brivance/brivance_score.hpp"
#include "hotspots_lumora/recommendations/brivance/scoring.hpp"

namespace {

using namespace hotspots_lumora::recommendations;
using namespace hotspots_lumora::recommendations::brivance;

// Builds the input in memory with no parsing. The summary figures such as cc_max are fixed or
// scale with n_functions, and are set by hand rather than derived from the lists filled below.
CodeProperties properties_with(std::int64_t n_functions) {
  CodeProperties p;
  Segment& s = p.app_code;
  // Each function counts as 30 active lines out of 32, so 200 functions give 6000 of 6400.
  s.active_code_size = n_functions * 30;
  s.lines_in_file = n_functions * 32;
  s.n_functions = n_functions;
  s.median_fn_loc = Number(25.0);
  s.cc_mean = Number(5.5);
  s.cc_max = 40;
  s.cc_max_name = "f0";
  s.longest_fn_loc = 300;
  s.longest_fn_loc_name = "f0";
  s.n_clones = 6;
  s.clone_ratio = Number(0.2);
  s.main_body_cc = 12;
  s.cohesion = 4;
  // Assigned before the -> accesses below, which need a value to be present.
  s.nested = Nested{};
  s.nested->contains_named_nested_functions = true;
  s.nested->max_nested_complexity_depth = 6;
  s.fn_args = FnArgs{};
  s.fn_args->n_args = n_functions * 3;
  s.fn_args->n_primitives = n_functions * 2;
  s.fn_args->n_string_args = n_functions;
  s.fn_args->mean_args = Number(3.0);
  for (std::int64_t i = 0; i < n_functions; i += 10) {
    const std::string name = "f" + std::to_string(i);
    // i is a multiple of 10, so the last value cycles through 20, 30 and 40.
    s.complex_functions.push_back({name, i * 30, i * 30 + 29, 20 + i % 30});
    // Here the length comes before the line range, unlike the neighbouring lists; it runs from 80
    // to 270 in steps of 10.
    s.excess_long_functions.push_back({name, 80 + i % 200, i * 30, i * 30 + 29, {}});
    s.nested->nested_complexity_of_interest.push_back({name, i * 30, i * 30 + 29, 4 + i % 3});
    s.fn_args->fns_with_many_args.push_back({name, i * 30, i * 30 + 29, std::nullopt, 2 * i});
    s.complex_conditionals.push_back({name, i * 30, i * 30 + 29, {{3, {}, {}}, {5, {}, {}}}});
  }
  return p;
}

// Rules and properties are built before the loop, so only the merge and the score conversion are
// timed.
void BM_MergedPenalties(benchmark::State& state) {
  const FileRules rules{default_penalty_point_thresholds(), default_penalty_point_thresholds()};
  const auto props = properties_with(state.range(0));
  for (auto _ : state) {
    const auto merged = merged_penalties_for(rules, props);
    benchmark::DoNotOptimize(to_brivance(merged->accumulated_penalty));
  }
}
BENCHMARK(BM_MergedPenalties)->Arg(20)->Arg(200)->Arg(2000);

void BM_BrivanceReview(benchmark::State& state) {
  const FileRules rules{default_penalty_point_thresholds(), default_penalty_point_thresholds()};
  const auto old_props = properties_with(state.range(0));
  auto new_props = old_props;
  // The only difference between the two sides: 9 clones against 6.
  new_props.app_code.n_clones = 9;
  for (auto _ : state) benchmark::DoNotOptimize(brivance_review(rules, &old_props, new_props));
}
BENCHMARK(BM_BrivanceReview)->Arg(20)->Arg(200);

}  // namespace

BENCHMARK_MAIN();
