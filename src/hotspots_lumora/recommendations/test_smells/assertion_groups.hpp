#pragma once

// Large and duplicated assertion blocks in test code. Each test function's body is parsed
// with its language's assertion parser into blocks of consecutive assertion statements; a
// block is large from `max-consecutive-assertion-statements` statements on, and a block of at
// least 3 statements is duplicated when at least 2 other test functions hold a block that
// shares 3 of its statements. The predicates and penalty points of the two rules read the
// statistics stored in a segment's code properties.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/front_end/parsed_function.hpp"
#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"
#include "hotspots_lumora/recommendations/code_properties.hpp"

namespace hotspots_lumora::recommendations::test_smells {

using brivance::Thresholds;
using languages::AssertionGroups;

inline constexpr std::int64_t kDefaultLinesInLargeAssertBlock = 4;
inline constexpr std::size_t kMinimumNumberOfAssertsForCloneDetection = 3;
// The fewest other test functions that must hold a duplicate of a block.
inline constexpr std::size_t kThresholdForManyAssertionClones = 2;
inline constexpr std::int64_t kMaxAssertionBlockPenalty = 7;

struct FunctionLocation {
  std::string name;
  std::int64_t start_line = 0;
  std::int64_t end_line = 0;
  bool operator==(const FunctionLocation&) const = default;
};

// The assertion blocks of one test function.
struct FunctionAssertions {
  FunctionLocation location;
  AssertionGroups assertion_blocks;
  std::vector<std::int64_t> assertion_block_sizes;
  std::vector<std::int64_t> large_assertion_blocks;  // filled by with_large_assertion_blocks
};

struct NamedAssertBlock {
  FunctionLocation location;
  const languages::AssertionGroup* body = nullptr;  // points into the FunctionAssertions
};

struct DuplicatedAssertBlock {
  FunctionLocation original_loc;
  std::vector<FunctionLocation> duplicate_locs;
};

// What the pipeline hands to `metrics` for one segment.
struct AssertionScope {
  std::string_view file_path;
  const std::vector<languages::ParsedFunction>* raw_fns = nullptr;
  bool test_code = false;
};

// The segment's assertion statistics, or nothing when there is nothing to report.
// Throws ParseException ("Lumora assertion groups failed to parse <path>") or Interrupted.
std::optional<Assertions> metrics(const Thresholds& ths, const AssertionScope& scope);

// The assertion blocks of one function body (`assertion-blocks` and their sizes).
struct InternalAssertionFormat {
  AssertionGroups assertion_blocks;
  std::vector<std::int64_t> assertion_block_sizes;
};
InternalAssertionFormat to_internal_assertion_format(AssertionGroups groups);
InternalAssertionFormat function_level(std::string_view file_path, const languages::ParsedFunction& fn);

std::vector<FunctionAssertions> parse_assert_info(std::string_view file_path,
                                                  const std::vector<languages::ParsedFunction>& fns);
void with_large_assertion_blocks(const Number& threshold, std::vector<FunctionAssertions>& fns);
std::int64_t n_large_blocks_in(const std::vector<FunctionAssertions>& fns);
// Fills the large-block fields of `out`; false when there is no large block.
bool large_assertion_blocks_stats(const Thresholds& ths, std::vector<FunctionAssertions>& fns, Assertions& out);
std::vector<NamedAssertBlock> to_named_assert_blocks(const std::vector<FunctionAssertions>& fns);
bool duplicated_blocks(const languages::AssertionGroup& a, const languages::AssertionGroup& b);
std::vector<DuplicatedAssertBlock> duplicated_assertions(const std::vector<FunctionAssertions>& fns);
// Fills the duplicated-block fields of `out`; false when no block is duplicated.
bool duplicated_assertions_stats(const std::vector<FunctionAssertions>& fns, Assertions& out);

// --- the two rules over a segment's code properties
bool large_assertion_blocks(const Thresholds& ths, const Segment& s);
bool duplicated_assertion_blocks(const Thresholds& ths, const Segment& s);
bool legacy_duplicated_assertion_blocks(const Segment& s);
std::int64_t penalties_for_large_assertion_blocks(const Segment& s);
std::int64_t penalties_for_duplicated_assertion_blocks(const Segment& s);

}  // namespace hotspots_lumora::recommendations::test_smells
