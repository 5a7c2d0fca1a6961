// What every review pays for rule configuration and directives: resolving a file's rules, and
// finding the directives of a Java text of N lines, with no directive (the common case: one
// search of the text) and with a directive above every tenth function.
#include <benchmark/benchmark.h>

#include "hotspots_lumora/recommendations/brivance/directives/parse_brivance_directives.hpp"
#include "hotspots_lumora/recommendations/language_biomarker_rules.hpp"

namespace {

using namespace hotspots_lumora::recommendations;

std::string java_text(std::int64_t lines, bool with_directives) {
  std::string text = "class A {\n";
  for (std::int64_t i = 0; i < lines / 5; ++i) {
    if (with_directives && i % 10 == 0) text += "  // @Veltarion(disable:\"Complex Method\")\n";
    text += "  // a comment\n  int f" + std::to_string(i) + "(int a) {\n    return a + 1;\n  }\n";
  }
  return text + "}\n";
}

void BM_RulesFor(benchmark::State& state) {
  RulesContext context;
  context.brivance_custom_rules = std::make_shared<const RulesetLookup>();
  for (auto _ : state) benchmark::DoNotOptimize(rules_for(RulesProject{}, context, "shop/src/main/Checkout.java"));
}
BENCHMARK(BM_RulesFor);

void BM_DirectivesIn(benchmark::State& state) {
  const std::string text = java_text(state.range(0), state.range(1) != 0);
  for (auto _ : state)
    benchmark::DoNotOptimize(brivance::directives::directives_with_line_numbers_in("shop/A.java", text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DirectivesIn)->Args({1000, 0})->Args({1000, 1})->Args({10000, 0})->Args({10000, 1});

}  // namespace

BENCHMARK_MAIN();
