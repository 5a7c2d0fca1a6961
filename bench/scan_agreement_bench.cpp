// The one-pass scans of the Java nesting, complexity and assertion-block measures against
// their grammars' own parses, and the arguments the function scan reads from its own tree
// against the argument measure's parse of each function's lines, function by function over
// a folder of real code: every function whose results differ is printed, then the counts and
// the time each took.
//
//   VX_BENCH_JAVA_DIR=/some/folder build/bench/scan_agreement_bench [max-printed]
// Without a folder it says so and stops.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "JavaComplexityLexer.h"
#include "JavaConsecutiveAssertionsLexer.h"
#include "JavaConsecutiveAssertionsParser.h"
#include "JavaComplexityParser.h"
#include "JavaNestedComplexityLexer.h"
#include "JavaNestedComplexityParser.h"
#include "hotspots_lumora/languages/java/java_complexity_counter.hpp"
#include "hotspots_lumora/languages/java/java_complexity_scan.hpp"
#include "hotspots_lumora/languages/java/java_nested_complexity_counter.hpp"
#include "hotspots_lumora/languages/java/java_nesting_scan.hpp"
#include "hotspots_lumora/languages/java/java_repeated_assertions.hpp"
#include "hotspots_lumora/languages/parser.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/code_extraction.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"
#include "java_corpus.hpp"

namespace hl = hotspots_lumora::languages;
namespace hfa = hotspots_lumora::recommendations::function_arguments;
namespace hr = hotspots_lumora::recommendations;
namespace hc = hotspots_lumora::recommendations::complexity;

namespace {

std::string shape_text(const hc::NestingResult& r) {
  std::string out = r.nested_complexity + " [";
  for (const auto& s : r.nesting_shape) out += std::to_string(s.loc) + ":" + std::to_string(s.depth) + " ";
  out += "] {";
  for (const auto& c : r.complex_conditionals)
    out += std::to_string(c.start_line) + "-" + std::to_string(c.end_line) + "x" + std::to_string(c.branches) + " ";
  return out + "}";
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  const long max_printed = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 50;
  const auto files = vx_bench::java_files([] { return std::vector<vx_bench::JavaFile>{}; });
  if (files.empty()) {
    std::puts("Set VX_BENCH_JAVA_DIR to a folder of Java files.");
    return 2;
  }
  const auto grammar = hc::nested_parser_for<hl::generated::JavaNestedComplexityLexer,
                                             hl::generated::JavaNestedComplexityParser,
                                             hl::JavaNestedComplexityCounter>("java-nested-complexity-grammar");
  const auto scan = hl::java_nesting_parser("java-nested-complexity");
  const auto cc_grammar = hr::cc_parser_for<hl::generated::JavaComplexityLexer, hl::generated::JavaComplexityParser,
                                            hl::JavaComplexityCounter>("java-complexity-grammar");
  const auto cc_scan = hl::java_complexity_parser("java-complexity");
  const auto assertion_grammar = hl::make_assertion_parser(
      "java-consecutive-assertions-grammar",
      hl::parser_spec<hl::generated::JavaConsecutiveAssertionsLexer, hl::generated::JavaConsecutiveAssertionsParser,
                      hl::JavaRepeatedAssertions>(
          [](hl::generated::JavaConsecutiveAssertionsParser& p) { return p.singlefunctionscope(); }));
  const hfa::PrimitiveTypes& java_types = *hfa::primitive_types("Java-primitive-types");
  long functions = 0, differing = 0, cc_differing = 0, assertion_differing = 0, failed_files = 0, printed = 0;
  long scanned_arguments = 0, arguments_differing = 0;
  double grammar_s = 0, scan_s = 0, cc_grammar_s = 0, cc_scan_s = 0;
  for (const auto& f : files) {
    try {
      const auto fns = hl::parse_function_statistics(f.path, f.text);
      for (const auto& fn : hr::code_by_function_name(hr::split_lines(f.text), fns)) {
        ++functions;
        auto t0 = std::chrono::steady_clock::now();
        const auto old_result = (*grammar)(f.path, fn.body);
        grammar_s += seconds_since(t0);
        t0 = std::chrono::steady_clock::now();
        const auto new_result = (*scan)(f.path, fn.body);
        scan_s += seconds_since(t0);
        t0 = std::chrono::steady_clock::now();
        const int old_cc = (*cc_grammar)(f.path, fn.body);
        cc_grammar_s += seconds_since(t0);
        t0 = std::chrono::steady_clock::now();
        const int new_cc = (*cc_scan)(f.path, fn.body);
        cc_scan_s += seconds_since(t0);
        if (old_cc != new_cc) {
          ++cc_differing;
          std::printf("CC DIFF %s %s (line %d): grammar %d, scan %d\n", f.path.c_str(), fn.name.c_str(), fn.start_line,
                      old_cc, new_cc);
        }
        if (fn.scanned_arguments != nullptr) {
          ++scanned_arguments;
          const auto from_scan = hfa::statistics_for(hfa::argument_records(*fn.scanned_arguments), java_types);
          const auto parsed = hfa::function_level_parsing_using(f.path, fn.body);
          if (!(from_scan == parsed)) {
            ++arguments_differing;
            std::printf("ARGUMENTS DIFF %s %s (line %d): scan %lld/%lld/%lld, parse %lld/%lld/%lld\n", f.path.c_str(),
                        fn.name.c_str(), fn.start_line, static_cast<long long>(from_scan.n_args),
                        static_cast<long long>(from_scan.n_primitives), static_cast<long long>(from_scan.n_string_args),
                        static_cast<long long>(parsed.n_args), static_cast<long long>(parsed.n_primitives),
                        static_cast<long long>(parsed.n_string_args));
          }
        }
        if (assertion_grammar->parse(f.path, fn.body) != hl::java_assertion_groups(fn.body)) {
          ++assertion_differing;
          std::printf("ASSERTIONS DIFF %s %s (line %d)\n", f.path.c_str(), fn.name.c_str(), fn.start_line);
        }
        if (old_result == new_result) continue;
        ++differing;
        if (printed++ < max_printed) {
          std::printf("DIFF %s %s (line %d)\n  grammar %s\n  scan    %s\n", f.path.c_str(), fn.name.c_str(),
                      fn.start_line, shape_text(old_result).c_str(), shape_text(new_result).c_str());
        }
      }
    } catch (const std::exception& e) {
      ++failed_files;
      std::printf("FAIL %s: %s\n", f.path.c_str(), e.what());
    }
  }
  std::printf(
      "files %zu, functions %ld, nesting differing %ld, complexity differing %ld, assertions differing %ld, failed "
      "files %ld\n",
      files.size(), functions, differing, cc_differing, assertion_differing, failed_files);
  std::printf("arguments read by the scan: %ld functions, differing %ld\n", scanned_arguments, arguments_differing);
  std::printf("nesting: grammar %.3f s, scan %.3f s; complexity: grammar %.3f s, scan %.3f s\n", grammar_s, scan_s,
              cc_grammar_s, cc_scan_s);
  return 0;
}
