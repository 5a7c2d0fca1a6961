#pragma once

// Change details of "Complex Conditional". A function's severity is a composite, how many
// complex conditionals it holds and how many branches they have together; it is compared
// part by part, and reported as one integer (branches times conditionals).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hotspots_lumora/recommendations/brivance/brivance_review.hpp"
#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"
#include "hotspots_lumora/recommendations/code_properties.hpp"

namespace hotspots_lumora::recommendations::brivance::delta_describers {

struct ConditionalComposite {
  std::int64_t n_conditionals = 0;
  std::int64_t n_branches = 0;
  friend bool operator==(const ConditionalComposite&, const ConditionalComposite&) = default;
};

// One function's complex conditionals in one revision; the lines span them (first line of
// the first one listed to the last line of the last one).
struct FunctionConditionalSummary {
  std::string name;
  std::optional<std::int64_t> start_line;
  std::optional<std::int64_t> end_line;
  ConditionalComposite summary;
};

FunctionConditionalSummary fn_conditionals_to_summary(const ComplexConditionalFunction& fn);
// "2 complex conditionals with 7 branches" (the plural stays for one).
std::string conditional_to_str(const ConditionalComposite& c);

// One detail per function pair; nullptr segments have no complex conditionals.
std::vector<ChangeDetail> complex_conditional_changes(const Thresholds& ths, const Segment* old_code,
                                                      const Segment* new_code);

}  // namespace hotspots_lumora::recommendations::brivance::delta_describers
