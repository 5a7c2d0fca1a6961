#pragma once

// Penalizers: the table that turns a file's code properties and rules into weighted penalty
// points per rule, the penalties of one segment, and the merge of the two segments into the
// accumulated penalty that the score model turns into the Brivance score.

#include <initializer_list>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"
#include "hotspots_lumora/recommendations/code_properties.hpp"

namespace hotspots_lumora::recommendations::brivance {

inline constexpr double kDefaultPenalyWeight = 1.0;

struct PenaltyEntry {
  std::string step;         // rule name
  double penalties = 0.0;   // points times the rule's weight
  bool rule_disabled = false;  // the weight is 0.0
  friend bool operator==(const PenaltyEntry&, const PenaltyEntry&) = default;
};
using PenaltyList = std::vector<PenaltyEntry>;

// Absent for a segment without code.
struct SegmentPenalties {
  std::optional<PenaltyList> app_code;
  std::optional<PenaltyList> test_code;
  const std::optional<PenaltyList>& segment(SegmentId id) const {
    return id == SegmentId::AppCode ? app_code : test_code;
  }
};

struct MergedPenalties {
  double accumulated_penalty = 0.0;
  PenaltyList detailed_penalties;  // penalty_types_in_order() order
};

using RulePredicate = bool (*)(const Thresholds&, const Segment&);
// Unweighted points; nothing when they cannot be computed, which skips the row.
using RulePenalty = std::optional<Number> (*)(SegmentId, const Thresholds&, const Segment&);

struct Penalizer {
  std::string_view rule;
  RulePredicate predicate;
  RulePenalty penalty;
};

// The 26 rows in the order they run.
std::span<const Penalizer> penalizers();
// The 23 penalized rule names in their fixed order; every rule list follows it.
std::span<const std::string_view> penalty_types_in_order();
// Rules charged once per file: on the application code, or on the test code of a pure test file.
std::span<const std::string_view> global_penalizers();

double weight_for(std::string_view rule, const PenaltyWeightFn& weight_fn);
bool weight_indicates_that_the_rule_is_disabled(double weight);
double combine_penalties(std::string_view rule, double app_points, double test_points);
bool use_penalizer(SegmentId id, const CodeProperties& properties, std::string_view rule);

SegmentPenalties penalties_for(const FileRules& rules, const CodeProperties& properties);
std::optional<MergedPenalties> merge_penalties(const SegmentPenalties& penalties);
// Nothing when neither segment has code: the file is not scored.
std::optional<MergedPenalties> merged_penalties_for(const FileRules& rules, const CodeProperties& properties);

std::vector<std::string> steps_in(std::initializer_list<const PenaltyList*> lists);
PenaltyList sum_penalties_for_same_category(const PenaltyList& list);
std::vector<std::string> disabled_rules_in(const PenaltyList& list);
std::vector<std::string> disabled_rules_in(const SegmentPenalties& penalties);
PenaltyList filter_penalties_matching(const std::set<std::string, std::less<>>& rules, const PenaltyList& list);

// The penalty list of one segment; nothing when the segment has no code. Used by the review.
std::optional<PenaltyList> detailed_penalty_points_for_segment(SegmentId id, const FileRules& rules,
                                                               const CodeProperties& properties);

}  // namespace hotspots_lumora::recommendations::brivance
