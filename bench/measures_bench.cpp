// Complexity and nesting measures of Java and C# files (and the nesting of Go switches): the
// function scan once, then the bodies cut from the file and measured, without a memo cache (every
// body is measured), as on a keystroke that changed every function.
//
//   build/bench/measures_bench [google-benchmark flags]
//
// Files are generated: methods of a few lines with branches and loops, one long method of
// nested logic without "else if", and chains of "else if" of growing length, braced and not
// (a braced chain must cost about what its unbraced twin costs, and twice the branches about
// twice the time); and a C# method of switch expressions passed as arguments.

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/code_extraction.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

namespace {

std::string many_methods(int n_methods) {
  std::ostringstream out;
  out << "package bench;\n\npublic class Many {\n";
  for (int m = 0; m < n_methods; ++m) {
    out << "    int method" << m << "(java.util.List<String> items, int limit) {\n"
        << "        int n = 0;\n"
        << "        for (int i = 0; i < limit; i++) {\n"
        << "            if (items.get(i) != null && i % 3 == 0) {\n"
        << "                n += items.get(i).isEmpty() ? 0 : 1;\n"
        << "            } else if (i > 10 || limit < 5) {\n"
        << "                try { n--; } catch (RuntimeException e) { throw e; }\n"
        << "            }\n"
        << "        }\n"
        << "        return n;\n"
        << "    }\n\n";
  }
  out << "}\n";
  return out.str();
}

std::string one_long_method(int n_blocks) {
  std::ostringstream out;
  out << "class Long {\n    void run(int a, int b) {\n";
  for (int i = 0; i < n_blocks; ++i) {
    out << "        if (a > " << i << " && b < " << i << ") {\n"
        << "            while (a-- > 0) {\n"
        << "                for (String s : names) { if (s.isEmpty() || a == 0) { log(\"x{\" + s); } }\n"
        << "            }\n"
        << "        } else {\n"
        << "            switch (b) { case 1: b++; break; default: b--; }\n"
        << "        }\n";
  }
  out << "    }\n}\n";
  return out.str();
}

// One method of a chain of `else if` branches, with braced or single-statement bodies: the
// braced chain once cost the square of its length in the nesting measure.
std::string else_if_chain(int branches, bool braced) {
  std::ostringstream out;
  out << "class Chain {\n    int pick(int x) {\n        int y = 0;\n";
  for (int i = 0; i < branches; ++i) {
    out << (i == 0 ? "        if (x == " : "        else if (x == ") << i << " && y >= 0)";
    if (braced) {
      out << " {\n            y = " << i << ";\n        }\n";
    } else {
      out << "\n            y = " << i << ";\n";
    }
  }
  out << "        return y;\n    }\n}\n";
  return out.str();
}

// One Go function of `n` switch statements whose cases hold a multi-line if. A tagless switch
// ("switch {") has no condition token before its brace, so its condition may run on over its
// body to a later one; left to the prediction engine, that took the full-context pass and a
// look to the end of the function at every brace that could start the body (40 switches: a
// second). Tagless switches must cost about what switches with a tag cost.
std::string go_switches(int n, bool tagless) {
  std::ostringstream out;
  out << "package bench\n\nfunc pick(a, b bool, v int) {\n";
  for (int i = 0; i < n; ++i) {
    out << (tagless ? "\tswitch {\n" : "\tswitch v {\n") << "\tcase " << (tagless ? "a" : std::to_string(i))
        << ":\n\t\tif b {\n\t\t\tv++\n\t\t}\n\t}\n";
  }
  out << "}\n";
  return out.str();
}

// One C# method of switch expressions passed as arguments, with or without a "};" pair after
// them. Without one, every switch looks ahead to the end of the text before it reads as a plain
// token, so the complexity measure costs the square of the method's length; with one, the
// first switch takes everything up to the pair.
std::string csharp_switch_arguments(int n_calls, bool closing_pair) {
  std::ostringstream out;
  out << "class Calls\n{\n    void Run(int v)\n    {\n";
  for (int i = 0; i < n_calls; ++i) out << "        Use(v switch { " << i << " => a, _ => b });\n";
  if (closing_pair) out << "        r = v switch { _ => 1 };\n";
  out << "    }\n}\n";
  return out.str();
}

enum class Measure { Complexity, Nesting };

void measure_file(benchmark::State& state, const std::string& text, Measure measure,
                  const std::string& path = "bench/File.java") {
  const auto functions = hl::parse_function_statistics(path, text);
  const auto lines = hr::split_lines(text);
  for (auto _ : state) {
    if (measure == Measure::Complexity) {
      benchmark::DoNotOptimize(hr::by_functions_in_file(path, lines, functions));
    } else {
      benchmark::DoNotOptimize(hr::complexity::by_deepest_nested_in_file(path, text, functions));
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
  state.counters["lines"] = static_cast<double>(lines.size());
}

// range(0): methods or blocks; range(1): 0 complexity, 1 nesting.
void BM_ManyShortMethods(benchmark::State& state) {
  measure_file(state, many_methods(static_cast<int>(state.range(0))), static_cast<Measure>(state.range(1)));
}
BENCHMARK(BM_ManyShortMethods)->Args({90, 0})->Args({90, 1})->Unit(benchmark::kMillisecond);  // about 1,000 lines

void BM_OneLongNestedMethod(benchmark::State& state) {
  measure_file(state, one_long_method(static_cast<int>(state.range(0))), static_cast<Measure>(state.range(1)));
}
BENCHMARK(BM_OneLongNestedMethod)
    ->Args({20, 0})
    ->Args({20, 1})
    ->Args({140, 0})
    ->Args({140, 1})
    ->Unit(benchmark::kMillisecond);  // 140 lines, 1,000 lines

// range(0): branches; range(1): 1 braced bodies, 0 single statements. Nesting only.
void BM_ElseIfChain(benchmark::State& state) {
  measure_file(state, else_if_chain(static_cast<int>(state.range(0)), state.range(1) != 0), Measure::Nesting);
}
BENCHMARK(BM_ElseIfChain)
    ->Args({5, 0})
    ->Args({5, 1})
    ->Args({20, 0})
    ->Args({20, 1})
    ->Args({80, 0})
    ->Args({80, 1})
    ->Args({160, 0})
    ->Args({160, 1})
    ->Unit(benchmark::kMillisecond);

// range(0): switch statements; range(1): 1 tagless, 0 with a tag. Nesting only.
void BM_GoSwitches(benchmark::State& state) {
  measure_file(state, go_switches(static_cast<int>(state.range(0)), state.range(1) != 0), Measure::Nesting,
               "bench/pick.go");
}
BENCHMARK(BM_GoSwitches)
    ->Args({10, 0})
    ->Args({10, 1})
    ->Args({20, 0})
    ->Args({20, 1})
    ->Args({40, 0})
    ->Args({40, 1})
    ->Unit(benchmark::kMillisecond);

// range(0): calls; range(1): 1 with a "};" pair after them. Complexity only.
void BM_CSharpSwitchArguments(benchmark::State& state) {
  measure_file(state, csharp_switch_arguments(static_cast<int>(state.range(0)), state.range(1) != 0),
               Measure::Complexity, "bench/File.cs");
}
BENCHMARK(BM_CSharpSwitchArguments)
    ->Args({100, 0})
    ->Args({100, 1})
    ->Args({400, 0})
    ->Args({400, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
