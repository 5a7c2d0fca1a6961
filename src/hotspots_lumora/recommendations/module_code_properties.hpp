#pragma once

// The code properties of one file: its functions split into application and test code, each
// segment measured by every detector under its own thresholds, the directives that apply to
// each segment attached, and the file-level fields (cohesion, complexity outside functions,
// each segment's share of the file's lines) added to both.
//
// A detector that cannot parse the file for its own measure gives its neutral result (the
// parse failure is logged once, by the detector); the rest of the file is still measured, so
// one grammar gap never costs the file its score. Interruptions always pass through.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/front_end/parsed_function.hpp"
#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"
#include "hotspots_lumora/recommendations/code_comments/pattern_statistics.hpp"
#include "hotspots_lumora/recommendations/code_properties.hpp"
#include "tidemark/complexity/loco_rules.hpp"

namespace hotspots_lumora::recommendations::cohesion {
struct CohesionProperties;
}  // namespace hotspots_lumora::recommendations::cohesion

namespace hotspots_lumora::recommendations::module_code_properties {

using brivance::FileRules;
using brivance::Thresholds;
using code_comments::ProjectRecord;
using languages::ParsedFunction;
using languages::ParsedFunctions;
using tidemark::complexity::LanguageRule;

// What a file's cohesion reading beside its function scan gave: its properties, else its
// failure (rethrown where the cohesion is measured, as the reading there would have thrown).
struct CohesionRead {
  std::shared_ptr<cohesion::CohesionProperties> properties;
  std::exception_ptr failure;
};

struct FileInput {
  const ProjectRecord* project = nullptr;  // nullptr: no comment patterns
  std::string_view file_path;
  std::string_view input;
  const FileRules* ths = nullptr;  // required
  const ParsedFunctions* fns = nullptr;  // required: the parser's functions
  // What the cohesion reading gave where it ran beside the scan: its properties, else its
  // failure; nullptr: the cohesion is read when it is measured.
  CohesionRead* cohesion_read = nullptr;
};

// The file's code properties from its parsed functions. A large file's functions are compared
// for duplication on a helper thread beside its other measures (and, by `of`, its cohesion is
// read beside its function scan); the properties are the same.
CodeProperties of_star(const FileInput& file);

// For the scope's extent on this thread, the fewest measured lines of a file whose duplication
// runs beside its other measures, and whose cohesion is read beside its function scan (`of`);
// nullopt: none does.
class SideBySideFromScope {
 public:
  explicit SideBySideFromScope(std::optional<std::size_t> lines);
  ~SideBySideFromScope();
  SideBySideFromScope(const SideBySideFromScope&) = delete;
  SideBySideFromScope& operator=(const SideBySideFromScope&) = delete;

 private:
  std::optional<std::size_t> previous_;
};

// How many files of the process had their duplication measured beside the rest.
std::uint64_t files_measured_side_by_side();
// Runs `scan`, the file's function scan, and meanwhile, for a file of at least the scope's
// lines (SideBySideFromScope) whose cohesion row reads beside the scan, the file's cohesion
// reading on a helper thread: what it gave, for FileInput::cohesion_read (nullopt where none
// ran or it gave way). A failure of the scan reaches the caller once both stopped.
std::optional<CohesionRead> scan_with_cohesion_beside(std::string_view file_path, std::string_view input,
                                                      const std::function<void()>& scan);

// How many files of the process had their cohesion read beside their function scan.
std::uint64_t files_read_beside_their_scan();
// Parses the file first; a parse failure of the function scan reaches the caller.
CodeProperties of(const ProjectRecord* project, std::string_view file_path, std::string_view input,
                  const FileRules& ths);

// --- application and test code

// While a scope is alive on a thread, the parser's test-code marks count there only if
// `enabled`; a test file by its path stays test code either way.
class TestCodeMarksScope {
 public:
  explicit TestCodeMarksScope(bool enabled);
  ~TestCodeMarksScope();
  TestCodeMarksScope(const TestCodeMarksScope&) = delete;
  TestCodeMarksScope& operator=(const TestCodeMarksScope&) = delete;

 private:
  bool previous_;
};
bool test_code(const ParsedFunction& fn);

// A path that names test code: "test" or ".t." anywhere in it, in any letter case.
bool test_file_path(std::string_view file_path);
// The functions the parser marks as test code; without any, every function of a test file.
ParsedFunctions test_fns(std::string_view file_path, const ParsedFunctions& fns);
// The functions not named like any test function.
ParsedFunctions app_fns(std::string_view file_path, const ParsedFunctions& fns);

// --- lines of code

std::int64_t code_by_loco(const LanguageRule& rule, const std::vector<std::string_view>& lines);
// Each function's code lines, `raw_fns` being bodies re-cut from the file (so a function's
// body already lacks its local functions' lines, which therefore count once, as their own).
std::vector<std::int64_t> function_lengths(const LanguageRule& rule, const ParsedFunctions& raw_fns);
// The file's lines without every line from an excluded function's start line through its end
// line, in file order.
std::vector<std::string_view> remove_lines_outside_of(const ParsedFunctions& excluded,
                                                      const std::vector<std::string_view>& lines);
// A segment's `lines-in-file`: 0 unless it has active code, else the code lines of the file
// outside the other segment's functions.
std::int64_t adjusted_lines_of_code_from(const LanguageRule& rule, const std::vector<std::string_view>& lines,
                                         std::int64_t active_code_size, const ParsedFunctions& excluded);

// --- complexity

struct NamedComplexity {
  std::string name;
  std::int64_t start_line = 0;
  std::int64_t end_line = 0;
  std::int64_t cc = 0;
};

// Fills cc-median, cc-mean, cc-max, cc-max-name, cc-total and complex-functions.
void complexity_stats(const Thresholds& ths, const std::vector<NamedComplexity>& records, Segment& out);
// The record with the highest cc, the last of equals; "<unknown>"/0 for none.
NamedComplexity safe_max_cc(const std::vector<NamedComplexity>& records);
// The functions from god-function-cc on, highest first, later first among equals.
std::vector<ComplexFunction> most_complex_functions(const Thresholds& ths, const std::vector<NamedComplexity>& records);
// Complexity outside functions, never below 0.
std::int64_t main_body_complexity(std::string_view file_path, std::string_view input, std::int64_t cc_total,
                                  std::int64_t total_functions);

// --- nesting

// The nesting record of named, measured functions (depth > 2 already selected).
Nested nested_complexity_stats(const Thresholds& ths, std::int64_t max_nested_in_global_scope,
                               std::vector<NestedFunction> records);

}  // namespace hotspots_lumora::recommendations::module_code_properties
