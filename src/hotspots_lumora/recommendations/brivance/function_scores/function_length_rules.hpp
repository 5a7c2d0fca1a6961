#pragma once

// Function length: which functions are long, and the points of "Large Method" and
// "Large Embedded Code Block". Lines of embedded templates do not count towards a
// function's length; they are judged by the embedded-code rule instead.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"
#include "hotspots_lumora/recommendations/code_properties.hpp"

namespace hotspots_lumora::recommendations::brivance::function_scores {

// The length of one parsed function, as the analysis measures it.
struct ParsedFunctionLength {
  std::string name;
  std::int64_t lines = 0;  // embedded code included
  std::int64_t start_line = 0;
  std::int64_t end_line = 0;
  std::vector<LineRange> embedded_code;
};

struct LongFunctionSummary {
  std::int64_t longest_fn_loc = 0;
  std::string longest_fn_loc_name = "<unknown>";
  std::vector<LongFunction> excess_long_functions;  // longest first
};

struct PenaltyRange {
  Number min_penalty;
  Number max_penalty;
  Number alert_level_threshold;
};

LongFunctionSummary parsed_to_long_functions(const Thresholds& ths,
                                             const std::vector<ParsedFunctionLength>& functions);

// The records whose `loc` reaches `god-function-loc`, in their order.
std::vector<LongFunction> long_functions_in(const Thresholds& ths, const std::vector<LongFunction>& excess);

// The older test on the longest function alone: strictly longer than `god-function-loc`.
// Nothing when the segment lacks `longest-fn-loc`.
std::optional<bool> god_function_loc_exists(const Thresholds& ths, const Segment& s);

// One function's share: length / alert level * 9. Nothing for a zero alert level.
std::optional<Number> penalty_for(const Number& alert_level_threshold, const Number& length);
std::optional<Number> penalties_for_length(const PenaltyRange& range, const std::vector<Number>& lengths);

// "Large Method" points of the given long functions; nothing without a usable alert level.
std::optional<Number> penalties_for_long_functions(const Thresholds& ths, const std::vector<LongFunction>& records);

bool large_emdedded_block(const Thresholds& ths, const Segment& s);
std::optional<Number> penalties_for_embedded_blocks(const Thresholds& ths, const Segment& s);

bool has_embedded_code(const std::vector<LineRange>& embedded_code);
std::int64_t embedded_loc_for(const std::vector<LineRange>& embedded_code);
// max(1, lines - embedded lines).
std::int64_t fn_loc_for(std::int64_t lines, const std::vector<LineRange>& embedded_code);

}  // namespace hotspots_lumora::recommendations::brivance::function_scores
