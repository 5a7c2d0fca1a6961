#pragma once

// The code properties of one file: the measurements of its application code and of its test
// code, each a `Segment`. The file analysis pipeline fills them; the Brivance rules, the
// penalizers and the review read them. A field that is absent (std::nullopt, or an empty
// list) is a measurement that was not taken, as in results stored before it existed: the
// rules treat it as "does not hold", never as an error.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "veltarion/util/rational.hpp"

namespace hotspots_lumora::recommendations {

using veltarion::util::Number;

enum class SegmentId { AppCode, TestCode };

// One entry of a function list. Current results carry records (a name and lines); older
// results may carry plain names (only `name`) or plain numbers (no `name`, the number in
// `value`). Which of the numeric fields is meaningful depends on the list.
struct FunctionEntry {
  std::optional<std::string> name;
  std::optional<std::int64_t> start_line;
  std::optional<std::int64_t> end_line;
  std::optional<Number> value;
  std::optional<std::int64_t> n_args;  // the argument count of a many-arguments entry
};

struct LineRange {
  std::int64_t start_line = 0;
  std::int64_t end_line = 0;  // inclusive
};

// A function whose cyclomatic complexity reaches `god-function-cc`.
struct ComplexFunction {
  std::optional<std::string> name;
  std::optional<std::int64_t> start_line;
  std::optional<std::int64_t> end_line;
  std::optional<std::int64_t> cc;
};

// A function listed as long (see parsed_to_long_functions).
struct LongFunction {
  std::string name;
  std::int64_t loc = 0;  // lines less embedded code, at least 1
  std::int64_t start_line = 0;
  std::int64_t end_line = 0;
  std::vector<LineRange> embedded_code;
};

// A deeply nested function: nesting depth in `nested_complexity`. Results stored before
// functions were named hold bare depths (no name, `contains_named_nested_functions` false).
struct NestedFunction {
  std::optional<std::string> name;
  std::optional<std::int64_t> start_line;
  std::optional<std::int64_t> end_line;
  std::int64_t nested_complexity = 0;
};

struct Nested {
  std::optional<std::int64_t> max_nested_complexity_depth;
  std::optional<std::string> max_nested_complexity_depth_name;
  std::vector<NestedFunction> nested_complexity_of_interest;  // deepest first
  std::optional<std::int64_t> max_nested_in_global_scope;
  bool contains_named_nested_functions = false;
};

struct FnArgs {
  std::optional<std::int64_t> max_args;
  std::optional<std::string> max_arg_name;
  std::optional<Number> mean_args;
  std::optional<std::int64_t> n_args;
  std::optional<std::int64_t> n_primitives;
  std::optional<std::int64_t> n_string_args;
  std::optional<std::int64_t> max_ctor_args;
  std::optional<std::string> max_ctor_arg_name;
  std::vector<FunctionEntry> fns_with_many_args;
  std::vector<FunctionEntry> ctors_with_many_args;
};

// One function with bumps of nested logic: their number and the sum of their lines. Results
// stored before the counts were kept hold only a name.
struct BumpEntry {
  std::optional<std::int64_t> bumps;
  std::optional<std::int64_t> bump_locs;
  std::optional<std::string> name;
  std::optional<std::int64_t> start_line;
  std::optional<std::int64_t> end_line;
};

// Bumpy-road results: the functions with at least two bumps, most bumps first. Older
// results carry the bump statistics (`worst_bump` and the class counts) instead of
// `bumps_by_severity`.
struct Bumps {
  std::optional<std::vector<BumpEntry>> bumps_by_severity;
  std::optional<BumpEntry> worst_bump;
  std::optional<std::int64_t> fns_with_small_bumps;
  std::optional<std::int64_t> fns_with_large_bumps;
  std::optional<std::int64_t> fns_with_severe_bumps;
};

struct ConditionalDetail {
  std::int64_t branches = 0;  // logical operators in one condition
  std::optional<std::int64_t> start_line;
  std::optional<std::int64_t> end_line;
};

struct ComplexConditionalFunction {
  std::string name;
  std::optional<std::int64_t> start_line;
  std::optional<std::int64_t> end_line;
  std::vector<ConditionalDetail> details;
};

// A test function with at least one large assertion block.
struct LargeAssertionFunction {
  std::optional<std::string> name;
  std::optional<std::int64_t> start_line;
  std::optional<std::int64_t> end_line;
  std::vector<std::int64_t> large_assertion_blocks;  // the sizes of its large blocks, in lines
};

using LargeAssertionBlockFunction = LargeAssertionFunction;

// The older form of duplicated assertions: one test and the tests that repeat its asserts.
struct DuplicatedAssertsRecord {
  std::optional<std::string> name;
  std::optional<std::vector<std::string>> clones;
};

struct Assertions {
  std::optional<std::int64_t> n_large_assertion_blocks;
  // Absent in results stored before duplicated assertions were listed.
  std::optional<std::vector<FunctionEntry>> fns_with_duplicated_assertions;
  std::optional<std::vector<LargeAssertionFunction>> fns_with_large_assertion_blocks;
  std::optional<std::int64_t> n_duplicated_assertion_blocks;
  // Older results only: the function with the largest block (its `name`), and the older
  // form of duplicated assertions.
  std::optional<FunctionEntry> max_assertion_block_sizes;
  std::optional<DuplicatedAssertsRecord> test_with_many_duplicated_asserts;
  std::optional<std::int64_t> n_tests_with_many_clones;
  std::optional<std::int64_t> n_legacy_clones;  // entries of test-with-many-duplicated-asserts' clones
};

// Matches of one configured comment pattern.
struct CodeCommentMatch {
  std::optional<std::string> pattern_name;
  std::int64_t n_matches = 0;
  bool operator==(const CodeCommentMatch&) const = default;
};

struct Social {
  std::string owner;
  Number ownership;
  Number knowledge_loss;
};

// An in-code directive assigned to a function: the rules it disables there.
struct FunctionDirective {
  std::vector<std::string> rules;
  std::int64_t line_number = 0;
  std::string name;
  friend bool operator==(const FunctionDirective&, const FunctionDirective&) = default;
};

// How many developers changed the file recently and how fragmented their work is: 0 for one
// developer, towards 1 as the work spreads over many.
struct Congestion {
  std::int64_t authors = 1;
  double fractal_value = 0.0;
  friend bool operator==(const Congestion&, const Congestion&) = default;
};

struct Segment {
  std::optional<std::int64_t> active_code_size;  // lines of code of the segment's functions
  std::optional<std::int64_t> lines_in_file;     // lines of the file without the other segment's functions
  std::optional<std::int64_t> longest_fn_loc;
  std::optional<std::string> longest_fn_loc_name;
  std::optional<Number> median_fn_loc;
  std::optional<std::int64_t> n_functions;
  std::optional<Nested> nested;
  std::optional<std::int64_t> n_clones;
  std::optional<Number> clone_ratio;
  std::optional<std::int64_t> cc_max;
  std::optional<std::string> cc_max_name;
  std::optional<Number> cc_mean;
  std::optional<Number> cc_median;
  std::optional<std::int64_t> cc_total;
  std::optional<std::int64_t> main_body_cc;  // complexity outside functions
  std::optional<std::int64_t> cohesion;      // LCOM4
  std::optional<FnArgs> fn_args;
  std::optional<Social> social;
  std::optional<Congestion> congestion;
  std::optional<Bumps> bumps;
  std::optional<Assertions> assertions;
  std::vector<ComplexFunction> complex_functions;  // most complex first
  std::vector<LongFunction> excess_long_functions;  // longest first
  std::vector<ComplexConditionalFunction> complex_conditionals;
  std::vector<FunctionEntry> fns_with_duplicated_code;
  // Clusters of functions that are copies of one another, each in its own order.
  std::optional<std::vector<std::vector<FunctionEntry>>> duplicated_code_clusters;
  // Older results only: the names of the functions with clones.
  std::optional<std::vector<std::string>> named_clones;
  // Present only when the project configures comment patterns; one entry per pattern.
  std::optional<std::vector<CodeCommentMatch>> code_comment_match;
  // The file's directives that apply to this segment's functions; absent when none does.
  std::optional<std::vector<FunctionDirective>> directives;
};

struct CodeProperties {
  Segment app_code;
  Segment test_code;

  const Segment& segment(SegmentId id) const { return id == SegmentId::AppCode ? app_code : test_code; }
  Segment& segment(SegmentId id) { return id == SegmentId::AppCode ? app_code : test_code; }
};

}  // namespace hotspots_lumora::recommendations
