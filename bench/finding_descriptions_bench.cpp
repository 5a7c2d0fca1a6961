// Describing every finding of one segment, as each review does for the editor. Synthetic
// properties: N functions, a tenth of them complex, long, nested, bumpy, cloned and with
// many arguments, so every report builds its full texts and links.
#include <benchmark/benchmark.h>

#include "hotspots_lumora/recommendations/brivance/descriptions/brain_method.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/bumpy_roads.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/class_size_issues.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/code_duplication.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/cohesion_report.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/complex_conditional.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/complex_methods.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/function_arguments.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/long_functions.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/nested_logic.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/overall_code_complexity.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/primitive_obsession.hpp"

namespace {

using namespace hotspots_lumora::recommendations;
using namespace hotspots_lumora::recommendations::brivance;
using namespace hotspots_lumora::recommendations::brivance::descriptions;

// The counts grow with n_functions, while the median, mean and ratio stay fixed, so a larger
// segment has more findings of the same kind. The argument should be a multiple of ten: n_clones
// divides by ten rounding down, but the loop rounds up, so 25 would give 2 clones beside 3 listed
// functions.
Segment segment_with(std::int64_t n_functions) {
  Segment s;
  s.active_code_size = n_functions * 30;
  s.n_functions = n_functions;
  s.median_fn_loc = Number(55.0);
  s.cc_mean = Number(7.5);
  s.cc_total = n_functions * 8;
  s.n_clones = n_functions / 10;
  s.clone_ratio = Number(0.2);
  s.cohesion = 4;
  s.nested = Nested{6, "f0", {}, 0, true};
  s.fn_args = FnArgs{};
  s.fn_args->n_args = n_functions * 3;
  s.fn_args->n_primitives = n_functions * 2;
  s.fn_args->n_string_args = n_functions;
  // The list inside must exist, though empty, because the loop appends through bumps_by_severity
  // without checking it.
  s.bumps = Bumps{std::vector<BumpEntry>{}, std::nullopt, 0, 0, 0};
  // Creates the empty cluster list that the loop dereferences; without it the push_back there
  // would act on an absent value.
  s.duplicated_code_clusters.emplace();
  for (std::int64_t i = 0; i < n_functions; i += 10) {
    const std::string name = "f" + std::to_string(i);
    const std::int64_t start = i * 30, end = i * 30 + 29;
    // Since i is a multiple of ten, the last value cycles through 20, 30 and 40.
    s.complex_functions.push_back({name, start, end, 20 + i % 30});
    s.excess_long_functions.push_back({name, 80 + i % 200, start, end, {}});
    // The depth cycles through 4, 5 and 6, as i = 0, 10, 20 leave remainders 0, 1, 2.
    s.nested->nested_complexity_of_interest.push_back({name, start, end, 4 + i % 3});
    s.fn_args->fns_with_many_args.push_back({name, start, end, Number(6)});
    s.complex_conditionals.push_back({name, start, end, {{3, start, start}, {5, start + 2, start + 3}}});
    s.bumps->bumps_by_severity->push_back(BumpEntry{3, 12, name, start, end});
    s.fns_with_duplicated_code.push_back({name, start, end, std::nullopt});
    s.duplicated_code_clusters->push_back({{name, start, end, std::nullopt}});
  }
  return s;
}

void BM_DescribeSegment(benchmark::State& state) {
  Thresholds ths = default_penalty_point_thresholds();
  ths.language = metadata_for(".java");
  DescriptionContext context;
  context.file_name = "Main.java";
  context.url_formatter = [](const DescriptionContext& c, std::optional<std::int64_t> line) {
    return std::optional<std::string>(c.file_name + "#L" + std::to_string(line.value_or(0)));
  };
  // Built before the timing loop, so the cost of making the segment is not measured, and const, so
  // every iteration describes the same input.
  const Segment s = segment_with(state.range(0));
  for (auto _ : state) {
    // DoNotOptimize keeps the compiler from dropping a report whose result is otherwise unused.
    // One iteration runs all the reports, so the time shown is their sum.
    benchmark::DoNotOptimize(report_complex_method(context, ths, s));
    benchmark::DoNotOptimize(report_brain_method(context, ths, s));
    benchmark::DoNotOptimize(report_complex_conditionals(context, ths, s));
    benchmark::DoNotOptimize(report_bumpy_roads(context, ths, s));
    benchmark::DoNotOptimize(report_nested_logic(context, ths, s));
    benchmark::DoNotOptimize(find_long_function(context, ths, s));
    benchmark::DoNotOptimize(report_large_functions_in_general(ths, s));
    benchmark::DoNotOptimize(report_excess_function_arguments(context, ths, s));
    benchmark::DoNotOptimize(report_primitive_obsession(ths, s));
    benchmark::DoNotOptimize(report_duplication(context, ths, s));
    benchmark::DoNotOptimize(report_cohesion(ths, s));
    benchmark::DoNotOptimize(report_class_design_issues("Main.java", ths, s));
    benchmark::DoNotOptimize(interpret_complexity(ths, s));
  }
}
// Two, 20 and 200 entries per finding list: tenfold steps that show whether the time grows in line
// with the findings.
BENCHMARK(BM_DescribeSegment)->Arg(20)->Arg(200)->Arg(2000);

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
