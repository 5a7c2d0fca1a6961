// Clone detection cost: the bounded edit distance on near and far pairs of both engines, and
// the copy-paste index of a file of many similar functions (every pair compared, and again
// after one function changed).
//
//   build/bench/duplication_bench [google-benchmark flags]

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "hotspots_lumora/algorithms/levenshtein_distance.hpp"
#include "hotspots_lumora/recommendations/code_duplication/copy_paste_detector.hpp"
#include "veltarion/cache/core.hpp"

namespace {

namespace ha = hotspots_lumora::algorithms;
namespace cd = hotspots_lumora::recommendations::code_duplication;

std::u16string random_code(std::mt19937& rng, std::size_t n) {
  static const std::u16string alphabet = u"abcdefghijklmnopqrstuvwxyz (){};=+-*/0123456789\n";
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::u16string out;
  for (std::size_t i = 0; i < n; ++i) out.push_back(alphabet[pick(rng)]);
  return out;
}

// Two bodies of `n` units that differ in `edits` scattered places.
void near_pair(benchmark::State& state) {
  std::mt19937 rng(1);
  const auto n = static_cast<std::size_t>(state.range(0));
  const std::u16string a = random_code(rng, n);
  std::u16string b = a;
  std::uniform_int_distribution<std::size_t> pos(0, n - 1);
  for (int e = 0; e < state.range(1); ++e) b[pos(rng)] = u'#';
  for (auto _ : state) benchmark::DoNotOptimize(ha::LevenshteinDistance::bounded_distance(a, b, 0.25));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(n));
}
BENCHMARK(near_pair)->Args({60, 4})->Args({400, 10})->Args({2000, 40})->Args({10000, 200});

// Two long near copies far apart, as the members of a file of many near-identical members: a
// run of `n` / 30 units replaced every 30 units and a run inserted in front, about half the
// bound, so the band is dozens of words wide all the way through.
void near_copies_far_apart(benchmark::State& state) {
  std::mt19937 rng(4);
  const auto n = static_cast<std::size_t>(state.range(0));
  const std::u16string a = random_code(rng, n);
  std::u16string b = random_code(rng, n / 20);
  for (std::size_t at = 0; at < n; at += 30) b += a.substr(at, 25) + u"#####";
  for (auto _ : state) benchmark::DoNotOptimize(ha::LevenshteinDistance::bounded_distance(a, b, 0.25));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(n));
}
BENCHMARK(near_copies_far_apart)->Arg(2000)->Arg(18000);

// Unrelated bodies: the bound is exceeded, how soon does the routine give up?
void far_pair(benchmark::State& state) {
  std::mt19937 rng(2);
  const auto n = static_cast<std::size_t>(state.range(0));
  const std::u16string a = random_code(rng, n);
  const std::u16string b = random_code(rng, n);
  for (auto _ : state) benchmark::DoNotOptimize(ha::LevenshteinDistance::bounded_distance(a, b, 0.25));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(n));
}
BENCHMARK(far_pair)->Arg(400)->Arg(2000)->Arg(10000);

// A file of `n` functions of 20 lines, half of them near copies of one another.
std::vector<cd::FunctionRecord> similar_functions(std::size_t n, std::string& text) {
  std::mt19937 rng(3);
  std::vector<cd::FunctionRecord> fns;
  const std::u16string base = random_code(rng, 600);
  for (std::size_t i = 0; i < n; ++i) {
    std::u16string body16 = i % 2 == 0 ? base : random_code(rng, 600);
    body16[i % body16.size()] = u'#';
    std::string body(body16.begin(), body16.end());  // ASCII only
    text += body;
    fns.push_back({"f" + std::to_string(i), static_cast<std::int64_t>(i * 20 + 1),
                   static_cast<std::int64_t>(i * 20 + 20), body, 20});
  }
  return fns;
}

void copy_paste_index(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  std::string text;
  const auto fns = similar_functions(n, text);
  const auto& ths = hotspots_lumora::recommendations::brivance::default_penalty_point_thresholds();
  for (auto _ : state) {
    auto index = cd::copy_paste_index({text, "Big.java", static_cast<std::int64_t>(n * 20)}, ths, fns);
    benchmark::DoNotOptimize(index.n_clones);
  }
  state.counters["pairs"] = static_cast<double>(n * (n - 1) / 2);
}
BENCHMARK(copy_paste_index)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond);

// The same file compared again through a warm function-score cache after one function changed
// (a different one each time), as a server's review after an edit does. 240 functions of 20
// lines stay under the size limit of the comparison.
void copy_paste_index_after_an_edit(benchmark::State& state) {
  namespace cache = veltarion::cache;
  const auto n = static_cast<std::size_t>(state.range(0));
  std::string text;
  auto fns = similar_functions(n, text);
  const auto& ths = hotspots_lumora::recommendations::brivance::default_penalty_point_thresholds();
  const auto warm = cache::make_cache(cache::inf());
  const cd::CopyPasteScope scope{text, "Big.java", static_cast<std::int64_t>(n * 20)};
  cache::with_tag_cache(cache::kFnScoresTag, warm, [&] { (void)cd::copy_paste_index(scope, ths, fns); });
  std::size_t round = 0;
  for (auto _ : state) {
    fns[(round * 7) % n].body += "x";
    ++round;
    auto index = cache::with_tag_cache(cache::kFnScoresTag, warm, [&] { return cd::copy_paste_index(scope, ths, fns); });
    benchmark::DoNotOptimize(index.n_clones);
  }
  state.counters["pairs"] = static_cast<double>(n * (n - 1) / 2);
}
BENCHMARK(copy_paste_index_after_an_edit)->Arg(100)->Arg(240)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
