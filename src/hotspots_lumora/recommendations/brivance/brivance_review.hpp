#pragma once

// The Brivance review of one file between two code states: the penalties of both states per
// segment, compared rule by rule and described by the delta describers.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"
#include "hotspots_lumora/recommendations/brivance/scoring.hpp"
#include "hotspots_lumora/recommendations/code_properties.hpp"

namespace hotspots_lumora::recommendations::brivance {

inline constexpr std::string_view kIntroduced = "introduced";
inline constexpr std::string_view kDegraded = "degraded";
inline constexpr std::string_view kImproved = "improved";
inline constexpr std::string_view kFixed = "fixed";
inline constexpr std::string_view kUnchanged = "unchanged";

struct Location {
  std::optional<std::string> function;
  std::optional<std::int64_t> start_line;
  std::optional<std::int64_t> end_line;
  std::optional<std::int64_t> start_line_before;
  std::optional<std::int64_t> end_line_before;
};

struct ChangeDetail {
  std::string description;
  std::string change_type;
  // Present for the rules that concern functions, even when no function is left to name.
  std::optional<std::vector<Location>> locations;
  std::optional<Number> value;
  std::optional<Number> value_before;
  // Shares of the finding's points, added by add_pp_details_to.
  std::optional<double> new_pp;
  std::optional<double> delta_pp;
};

// One rule's result of a delta review.
struct DeltaFinding {
  std::string category;  // rule name
  std::string change_type;
  std::optional<Number> threshold;
  std::vector<ChangeDetail> change_details;
  std::optional<double> old_pp;
  std::optional<double> new_pp;
};

// What a delta describer gets for one rule of one segment.
struct DeltaContext {
  const Thresholds* ths = nullptr;
  const Segment* old_code = nullptr;  // when the old state has code properties
  const Segment* new_code = nullptr;
  std::optional<double> old_pp;  // when the rule had points in the old state
  std::optional<double> new_pp;
};

using ReviewDeltaFn = std::function<std::optional<DeltaFinding>(const DeltaContext&, std::string_view rule)>;

// "introduced" without old points, "fixed" without new points, else improved, degraded or
// unchanged as the points went down, up or stayed.
std::string change_type_between(const std::optional<double>& old_pp, const std::optional<double>& new_pp);

// The finding of a rule with its change type and points, without rule-specific details.
std::optional<DeltaFinding> plain_review_delta(const DeltaContext& context, std::string_view rule);

// The finding of a rule with the change details its describer gives and the threshold it
// judges by (delta_reviewer.cpp). Nothing only for a context with neither revision's points,
// which no review produces. A describer's failure reaches the caller.
std::optional<DeltaFinding> review_delta(const DeltaContext& context, std::string_view rule);

struct BrivanceReview {
  std::vector<DeltaFinding> findings;
  std::vector<std::string> disabled_rules;
  PenaltyList old_pp;
  PenaltyList new_pp;
};

// Which states of a segment count as cohesion 1 (too small to measure cohesion).
struct CohesionOverride {
  bool old_state = false;
  bool new_state = false;
  friend bool operator==(const CohesionOverride&, const CohesionOverride&) = default;
};

CohesionOverride adjusted_cohesion_for_delta(SegmentId id, const FileRules& rules, const CodeProperties* old_code,
                                             const CodeProperties* new_code);

BrivanceReview review_segment(SegmentId id, const FileRules& rules, const CodeProperties* old_code,
                              const CodeProperties& new_code, const ReviewDeltaFn& review_delta_fn = review_delta);

BrivanceReview brivance_review(const FileRules& rules, const CodeProperties* old_code, const CodeProperties& new_code,
                               const ReviewDeltaFn& review_delta_fn = review_delta);

// The comparison for callers that already hold both states' penalties: no cohesion
// override, no removal of disabled rules beyond skipping those disabled now.
std::vector<DeltaFinding> review_changes(const FileRules& rules, const CodeProperties* old_code,
                                         const CodeProperties& new_code, const SegmentPenalties& old_penalties,
                                         const SegmentPenalties& new_penalties,
                                         const ReviewDeltaFn& review_delta_fn = review_delta);

struct ImprovementEntry {
  PenaltyEntry entry;  // the new state's entry; penalties 0 for a rule without points now
  double delta = 0.0;  // old points minus new points, always above 0
  std::vector<std::string> functions;
};

std::vector<ImprovementEntry> brivance_improvements(const FileRules& rules, const CodeProperties* old_code,
                                                    const CodeProperties* new_code,
                                                    const ReviewDeltaFn& review_delta_fn = review_delta);
std::vector<ImprovementEntry> detailed_improvement_scores(const PenaltyList& old_pp, const PenaltyList& new_pp,
                                                          const std::vector<DeltaFinding>& findings);

// Rule name -> points; the last entry of a rule wins.
std::map<std::string, double, std::less<>> pp_lookup(const PenaltyList& list);

}  // namespace hotspots_lumora::recommendations::brivance
