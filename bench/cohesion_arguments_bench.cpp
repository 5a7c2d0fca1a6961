// The LCOM4 cohesion of a large Java class, and the argument measures of its functions.
//
//   cohesion_arguments_bench [--benchmark_filter=...]
//
// The class has many fields and methods that use and call each other, the shape where
// field-use matching costs most (every field and function name against every body).

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace {

std::string large_class(int methods) {
  std::ostringstream out;
  out << "package bench;\n\npublic class Large {\n";
  for (int f = 0; f < methods / 2; ++f) out << "    private int field" << f << ";\n";
  for (int m = 0; m < methods; ++m) {
    out << "    public int method" << m << "(int a, String b, java.util.List<String> c, long d) {\n";
    out << "        int x = field" << (m / 2) << " + field" << ((m * 7) % (methods / 2)) << ";\n";
    out << "        if (x > " << m << ") {\n            x += method" << ((m + 3) % methods)
        << "(a, b, c, d);\n        }\n";
    out << "        return x;\n    }\n\n";
  }
  out << "}\n";
  return out.str();
}

void BM_Lcom4(benchmark::State& state) {
  const std::string text = large_class(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(hotspots_lumora::recommendations::cohesion::lcom4_value_of("bench/Large.java", text));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Lcom4)->Arg(40)->Arg(160)->Unit(benchmark::kMillisecond);

void BM_CohesionParse(benchmark::State& state) {
  const std::string text = large_class(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        hotspots_lumora::recommendations::cohesion::extract_cohesion_properties("bench/Large.java", text));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CohesionParse)->Arg(160)->Unit(benchmark::kMillisecond);

void BM_FunctionArguments(benchmark::State& state) {
  const std::string text = large_class(static_cast<int>(state.range(0)));
  auto fns = hotspots_lumora::languages::parse_function_statistics("bench/Large.java", text);
  // The measures read each function's own text; the header holds the arguments.
  for (auto& fn : fns)
    fn.body = "public int " + fn.name + "(int a, String b, java.util.List<String> c, long d) {" + fn.body + "}";
  const auto& ths = hotspots_lumora::recommendations::brivance::default_penalty_point_thresholds();
  for (auto _ : state) {
    benchmark::DoNotOptimize(hotspots_lumora::recommendations::function_arguments::function_argument_metrics(
        "bench/Large.java", text, fns, ths));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * fns.size()));
}
BENCHMARK(BM_FunctionArguments)->Arg(160)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
