// The per-keystroke costs of the ground floor: a memo hit keyed by a text's content, the
// record serialisation both ways, and starting a child process.
#include <benchmark/benchmark.h>

#include <string>

#include "veltarion/cache/core.hpp"
#include "veltarion/util/processes.hpp"
#include "veltarion/util/serialisation.hpp"

using namespace veltarion;
using util::Value;

namespace {

std::string source_text(std::size_t lines) {
  std::string s;
  for (std::size_t i = 0; i < lines; ++i) s += "    int value" + std::to_string(i) + " = compute(" + std::to_string(i) + ");\n";
  return s;
}

Value parsed_functions(int n) {
  std::vector<Value> fns;
  for (int i = 0; i < n; ++i)
    fns.push_back(Value::map({{Value::keyword("name"), "function" + std::to_string(i)},
                              {Value::keyword("start-line"), i * 10},
                              {Value::keyword("end-line"), i * 10 + 9},
                              {Value::keyword("complexity"), Value::ratio(i + 1, 3)}}));
  return Value::vector(std::move(fns));
}

// The key is computed from the text on every call, so the cost of a hit includes content_key over
// the whole text; that is why the benchmark runs at two text sizes. The function behind the memo
// ignores its argument and returns a fixed set of 50 records.
void BM_MemoHitByContent(benchmark::State& state) {
  std::string text = source_text(static_cast<std::size_t>(state.range(0)));
  cache::Memo<Value(std::string)> parse(
      "bench/parse-with", "bench-fn-stats", [](const std::string& t) { return util::content_key(t); },
      [](const std::string&) -> cache::Marked<Value> { return parsed_functions(50); });
  auto attached = cache::make_cache(cache::inf());
  // The tag here has to be the one the memo was built with, as it ties the attached cache to that
  // memo.
  cache::with_tag_cache("bench-fn-stats", attached, [&] {
    // This first call fills the cache outside the timed loop, so that the loop measures hits.
    parse(text);
    for (auto _ : state) benchmark::DoNotOptimize(parse(text));
  });
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_MemoHitByContent)->Arg(100)->Arg(1000);

void BM_Freeze(benchmark::State& state) {
  Value v = parsed_functions(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(util::serialisation::freeze(v));
}
BENCHMARK(BM_Freeze)->Arg(50)->Arg(1000);

// Freezing happens once, before timing starts, so the loop covers thawing alone. The throughput is
// in frozen bytes, not in the size of the values in memory.
void BM_Thaw(benchmark::State& state) {
  std::string bytes = util::serialisation::freeze(parsed_functions(static_cast<int>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(util::serialisation::thaw(bytes));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Thaw)->Arg(50)->Arg(1000);

// The command does no work of its own, so the time is almost wholly the overhead of launching it
// through safe_sh.
void BM_SpawnTrue(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(util::processes::safe_sh({"true"}));
}
BENCHMARK(BM_SpawnTrue)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
