// The one-pass scans of the Java nesting, complexity and assertion-block measures against
// their grammars' own parses, the hand-written scan lexer against the generated one over each
// whole file (the tokens the function scan and cohesion parses read), and the arguments the function scan reads from its own tree
// against the argument measure's parse of each function's lines, function by function over
// a folder of real code: every function whose results differ is printed, then the counts and
// the time each took.
//
//   VX_BENCH_JAVA_DIR=/some/folder build/bench/scan_agreement_bench [max-printed]
//   VX_BENCH_ARGUMENTS_DIR=/some/folder build/bench/scan_agreement_bench [max-printed] [.ext]
//     (any language: only the arguments the scan read against the measure's parse)
// Without a folder it says so and stops.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "JavaComplexityLexer.h"
#include "JavaComplexityParser.h"
#include "JavaConsecutiveAssertionsLexer.h"
#include "JavaConsecutiveAssertionsParser.h"
#include "JavaMicroLexer.h"
#include "JavaNestedComplexityLexer.h"
#include "JavaNestedComplexityParser.h"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/java/java_measure_counters.hpp"
#include "hotspots_lumora/languages/java/java_measure_lexers.hpp"
#include "hotspots_lumora/languages/java/java_measure_scans.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/code_extraction.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"
#include "java_corpus.hpp"

namespace hl = hotspots_lumora::languages;
namespace hfa = hotspots_lumora::recommendations::function_arguments;
namespace hr = hotspots_lumora::recommendations;
namespace hc = hotspots_lumora::recommendations::complexity;

namespace {

// Runs two implementations of the same measure on the same input and tallies where their results
// part. main picks one of two modes: VX_BENCH_ARGUMENTS_DIR, when set, leads to
// arguments_agreement, and otherwise the Java corpus is lexed twice per file and each function
// body goes through the paired parsers. Both modes cut files into functions the same way and share
// scanned_arguments_agree, which adds to a counter its caller owns. An exception costs only the
// rest of its file, and the run goes on. Differences set the exit status in the arguments mode;
// the Java mode reports them in its printed counts.
std::string shape_text(const hc::NestingResult& r) {
  std::string out = r.nested_complexity + " [";
  // Steps are written as loc:depth, each with a trailing space, so 3 at depth 1 and 4 at depth 2
  // read "[3:1 4:2 ]".
  for (const auto& s : r.nesting_shape) out += std::to_string(s.loc) + ":" + std::to_string(s.depth) + " ";
  out += "] {";
  for (const auto& c : r.complex_conditionals)
    out += std::to_string(c.start_line) + "-" + std::to_string(c.end_line) + "x" + std::to_string(c.branches) + " ";
  return out + "}";
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Whether the arguments the scan read for `fn` (if any) classify as the argument measure's own
// parse of its lines does; a difference is printed. Counts the functions compared.
bool scanned_arguments_agree(const std::string& path, const hotspots_lumora::languages::ParsedFunction& fn,
                             long& compared) {
  // No scanned arguments means there is nothing to compare, which counts as agreement and leaves
  // `compared` alone.
  if (fn.scanned_arguments == nullptr) return true;
  // The file extension selects the argument parser. Without one, or without its type table, the
  // scanned records cannot be classified, so the function is passed over as agreeing.
  const hfa::ArgumentParser* parser = hfa::find_argument_parser(hl::extension_of(path));
  if (parser == nullptr || parser->types == nullptr) return true;
  // Counted only after both early returns, so the total tells how many functions were really held
  // against the parse and not how many were seen.
  ++compared;
  // The scan's records are classified with the type table of the measure's own parser, so a
  // difference comes from the arguments read and not from another set of types.
  const auto from_scan = hfa::statistics_for(hfa::argument_records(*fn.scanned_arguments), *parser->types);
  const auto parsed = hfa::function_level_parsing_using(path, fn.body);
  if (from_scan == parsed) return true;
  std::printf("ARGUMENTS DIFF %s %s (line %d): scan %lld/%lld/%lld, parse %lld/%lld/%lld\n", path.c_str(),
              fn.name.c_str(), fn.start_line, static_cast<long long>(from_scan.n_args),
              static_cast<long long>(from_scan.n_primitives), static_cast<long long>(from_scan.n_string_args),
              static_cast<long long>(parsed.n_args), static_cast<long long>(parsed.n_primitives),
              static_cast<long long>(parsed.n_string_args));
  return false;
}

// Every function of every file below `dir` whose name ends in `extension`: the arguments the
// scan read against the argument measure's parse of the function's lines.
int arguments_agreement(const char* dir, const std::string& extension) {
  long files = 0, functions = 0, compared = 0, differing = 0, failed_files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    // extension() keeps the dot and the comparison is exact, so the argument has to be ".scala";
    // "scala" would match no file.
    if (!entry.is_regular_file() || entry.path().extension() != extension) continue;
    ++files;
    std::ifstream in(entry.path(), std::ios::binary);
    // The extra parentheses round the first iterator keep this from being read as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string path = entry.path().string();
    try {
      // The parse says where the functions are and the split lines supply their text; joined, they
      // give each function the body that the measure's parse reads again.
      for (const auto& fn : hr::code_by_function_name(hr::split_lines(text), hl::parse_function_statistics(path, text))) {
        ++functions;
        if (!scanned_arguments_agree(path, fn, compared)) ++differing;
      }
    } catch (const std::exception& e) {
      ++failed_files;
      std::printf("FAIL %s: %s\n", path.c_str(), e.what());
    }
  }
  std::printf("files %ld, functions %ld, arguments read by the scan %ld, differing %ld, failed files %ld\n", files,
              functions, compared, differing, failed_files);
  // Failed files show up in the printed line but do not change the exit status.
  return differing == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Text that is not a number gives 0, which prints no nesting differences but still counts them.
  const long max_printed = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 50;
  // A variable that is set but empty is treated as unset. The extension is the second argument, so
  // something has to stand in first place to name one.
  if (const char* dir = std::getenv("VX_BENCH_ARGUMENTS_DIR"); dir != nullptr && *dir != '\0') {
    return arguments_agreement(dir, argc > 2 ? argv[2] : ".scala");
  }
  // The callback contributes no files of its own, and an empty list ends the run below with status
  // 2.
  const auto files = vx_bench::java_files([] { return std::vector<vx_bench::JavaFile>{}; });
  if (files.empty()) {
    std::puts("Set VX_BENCH_JAVA_DIR to a folder of Java files.");
    return 2;
  }
  // The reference side of the nesting comparison, put together from the generated lexer and parser
  // and a counter. Its name differs from that of the scan it is held against.
  const auto grammar = hc::nested_parser_for<hl::generated::JavaNestedComplexityLexer,
                                             hl::generated::JavaNestedComplexityParser,
                                             hl::JavaNestedComplexityCounter>("java-nested-complexity-grammar");
  const auto scan = hl::java_nesting_parser("java-nested-complexity");
  const auto cc_grammar = hr::cc_parser_for<hl::generated::JavaComplexityLexer, hl::generated::JavaComplexityParser,
                                            hl::JavaComplexityCounter>("java-complexity-grammar");
  const auto cc_scan = hl::java_complexity_parser("java-complexity");
  // Starts at singlefunctionscope because each text it gets is the body of one function.
  const auto assertion_grammar = hl::make_assertion_parser(
      "java-consecutive-assertions-grammar",
      hl::parser_spec<hl::generated::JavaConsecutiveAssertionsLexer, hl::generated::JavaConsecutiveAssertionsParser,
                      hl::JavaRepeatedAssertions>(
          [](hl::generated::JavaConsecutiveAssertionsParser& p) { return p.singlefunctionscope(); }));
  long functions = 0, differing = 0, cc_differing = 0, assertion_differing = 0, failed_files = 0, printed = 0;
  long scanned_arguments = 0, arguments_differing = 0, lexing_differing = 0;
  double grammar_s = 0, scan_s = 0, cc_grammar_s = 0, cc_scan_s = 0, lexer_grammar_s = 0, lexer_hand_s = 0;
  for (const auto& f : files) {
    // A throw anywhere in here skips the file's remaining functions, while the counts and times
    // added before it stay in the totals.
    try {
      auto l0 = std::chrono::steady_clock::now();
      // The callback copies the five compared fields into plain values, so the comparison below
      // needs no ANTLR token. That copying is part of the generated lexer's time.
      const auto generated_tokens = hl::lex_tokens<hl::generated::JavaMicroLexer>(f.text, [](const auto& tokens) {
        std::vector<hl::LexedToken> out;
        out.reserve(tokens.size());
        for (const antlr4::Token* t : tokens)
          out.push_back({t->getType(), t->getStartIndex(), t->getStopIndex(), static_cast<int>(t->getLine()),
                         t->getCharPositionInLine()});
        return out;
      });
      lexer_grammar_s += seconds_since(l0);
      l0 = std::chrono::steady_clock::now();
      // Decoding the UTF-8 text happens inside the timed span, so it counts towards the
      // hand-written lexer.
      const auto hand_tokens = hl::lex_java_scan(hl::decode_utf8_lenient(f.text));
      lexer_hand_s += seconds_since(l0);
      const auto same = [](const hl::LexedToken& a, const hl::LexedToken& b) {
        return a.type == b.type && a.start == b.start && a.stop == b.stop && a.line == b.line && a.column == b.column;
      };
      // The form of std::equal with both ends given treats lists of unequal length as different
      // and never reads past the shorter one. A file counts once, however many tokens differ.
      if (!std::equal(hand_tokens.begin(), hand_tokens.end(), generated_tokens.begin(), generated_tokens.end(), same)) {
        ++lexing_differing;
        std::printf("SCAN TOKENS DIFF %s: generated %zu tokens, hand-written %zu\n", f.path.c_str(),
                    generated_tokens.size(), hand_tokens.size());
      }
      const auto fns = hl::parse_function_statistics(f.path, f.text);
      for (const auto& fn : hr::code_by_function_name(hr::split_lines(f.text), fns)) {
        ++functions;
        // The clock is restarted before each of the four parses, so a total holds just its own
        // parser's time and none of the comparing or printing.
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
        if (!scanned_arguments_agree(f.path, fn, scanned_arguments)) ++arguments_differing;
        // Compared but not timed: the assertion pair has no entry in the time totals.
        if (assertion_grammar->parse(f.path, fn.body) != hl::java_assertion_groups(fn.body)) {
          ++assertion_differing;
          std::printf("ASSERTIONS DIFF %s %s (line %d)\n", f.path.c_str(), fn.name.c_str(), fn.start_line);
        }
        // This has to stay the last comparison, since the continue leaves the loop body and would
        // skip any check placed after it.
        if (old_result == new_result) continue;
        ++differing;
        // The limit applies to nesting differences alone. With a limit of 2 the first two are
        // printed and the third only adds to `differing`; the other kinds of difference are
        // printed without a limit.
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
  std::printf("scan tokens: files differing %ld; generated lexer %.3f s, hand-written %.3f s\n", lexing_differing,
              lexer_grammar_s, lexer_hand_s);
  std::printf("nesting: grammar %.3f s, scan %.3f s; complexity: grammar %.3f s, scan %.3f s\n", grammar_s, scan_s,
              cc_grammar_s, cc_scan_s);
  return 0;
}
