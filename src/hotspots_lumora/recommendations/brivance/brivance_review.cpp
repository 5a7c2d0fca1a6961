/*
 * Turns the penalty lists of two code states into findings per rule, and into a list of the rules
 * whose points fell. brivance_review runs review_segment for app code and then test code; each run
 * settles the cohesion override, scores both states, drops the rules disabled in the new state and
 * passes the rest to review_scores_between. review_changes enters at that last step with penalties
 * the caller already holds. The describer passed as review_delta_fn decides what a finding says,
 * while this code decides which rules reach it and with which points. Contexts and indexes borrow
 * pointers from their inputs, so those must stay alive and unchanged during a call.
 */
#include "hotspots_lumora/recommendations/brivance/brivance_review.hpp"

#include <algorithm>

#include "hotspots_lumora/recommendations/brivance/rules.hpp"
#include "veltarion/delta/delta_result.hpp"

namespace hotspots_lumora::recommendations::brivance {

namespace {

// Every id other than AppCode gets the test thresholds. The reference points into rules, which
// must outlive it.
const Thresholds& ths_of(const FileRules& rules, SegmentId id) {
  return id == SegmentId::AppCode ? rules.app_code : rules.test_code;
}

// A null state yields a null segment, which the helpers below accept as "no code".
const Segment* segment_of(const CodeProperties* properties, SegmentId id) {
  return properties == nullptr ? nullptr : &properties->segment(id);
}

bool large_enough_for_cohesion(const Thresholds& ths, const Segment* c) {
  return c != nullptr && c->active_code_size &&
         large_enough_for_cohesion_calculations(ths, Number(*c->active_code_size));
}

// Not the plain negation of large_enough_for_cohesion: a null segment or one without a recorded
// size is neither large enough nor below, so it never triggers an override.
bool below_cohesion_threshold(const Thresholds& ths, const Segment* c) {
  return c != nullptr && c->active_code_size && !large_enough_for_cohesion(ths, c);
}

// No segment and a segment without a cohesion value both give nullopt, and two nullopt values
// compare equal in adjusted_cohesion_for_delta.
std::optional<std::int64_t> cohesion_of(const Segment* c) {
  return c == nullptr ? std::nullopt : c->cohesion;
}

// The penalties of one state of a segment, one entry per rule; empty without code.
PenaltyList steps_with_penalties_for_delta(bool cohesion_override, SegmentId id, const FileRules& rules,
                                           const CodeProperties* properties) {
  if (properties == nullptr) return {};  // only the override's fields: no code
  std::optional<PenaltyList> list;
  if (cohesion_override) {
    // The override is written to a copy, so the caller's properties keep their measured cohesion
    // and can be scored again.
    CodeProperties adjusted = *properties;
    adjusted.segment(id).cohesion = 1;
    list = detailed_penalty_points_for_segment(id, rules, adjusted);
  } else {
    list = detailed_penalty_points_for_segment(id, rules, *properties);
  }
  // A segment without a penalty result is treated as one without penalties, so callers need not
  // tell the two apart.
  return list ? sum_penalties_for_same_category(*list) : PenaltyList{};
}

// The index borrows from list, so list must outlive it and must not be changed meanwhile. If a
// rule occurs twice, the later entry replaces the earlier one, as in pp_lookup.
std::map<std::string_view, const PenaltyEntry*> last_by_rule(const PenaltyList& list) {
  std::map<std::string_view, const PenaltyEntry*> index;
  for (const auto& e : list) index[e.step] = &e;
  return index;
}

// Walks the rules found in either list, so one that exists only in the old state still gets a
// finding. For old {A: 5} and new {B: 2}, A is described with only old points and B with only new
// points.
std::vector<DeltaFinding> review_scores_between(const PenaltyList& old_list, const PenaltyList& new_list,
                                                const DeltaContext& context, const ReviewDeltaFn& review_delta_fn) {
  const auto old_index = last_by_rule(old_list);
  const auto new_index = last_by_rule(new_list);
  std::vector<DeltaFinding> findings;
  for (const auto& rule : steps_in({&old_list, &new_list})) {
    const auto o = old_index.find(rule);
    const auto n = new_index.find(rule);
    // Only the new state's flag counts; a rule disabled just in the old state is still compared.
    if (n != new_index.end() && n->second->rule_disabled) continue;
    // A fresh copy for each rule keeps the points of one rule from leaking into the next when that
    // one lacks an old or new entry.
    DeltaContext rule_context = context;
    if (o != old_index.end()) rule_context.old_pp = o->second->penalties;
    if (n != new_index.end()) rule_context.new_pp = n->second->penalties;
    if (auto finding = review_delta_fn(rule_context, rule)) findings.push_back(std::move(*finding));
  }
  return findings;
}

// The result holds pointers into rules and both code states. Its points stay empty because
// review_scores_between fills them in for each rule.
DeltaContext context_for(SegmentId id, const FileRules& rules, const CodeProperties* old_code,
                         const CodeProperties& new_code) {
  return DeltaContext{&ths_of(rules, id), segment_of(old_code, id), &new_code.segment(id), std::nullopt, std::nullopt};
}

template <class T>
void append(std::vector<T>& to, const std::vector<T>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

// Only the first finding of the rule is read. In a merged review that is the app code finding when
// both segments have one, because brivance_review puts app findings first.
std::vector<std::string> improved_methods_in(const std::vector<DeltaFinding>& findings, std::string_view rule) {
  std::vector<std::string> functions;
  const auto it = std::find_if(findings.begin(), findings.end(),
                               [&](const DeltaFinding& f) { return f.category == rule; });
  if (it == findings.end()) return functions;
  for (const auto& detail : it->change_details) {
    // Details that are not positive changes, or that carry no locations, name no functions; a
    // location without a function name is passed over too.
    if (!veltarion::delta::delta_result::positive_changes(std::string_view(detail.change_type)) || !detail.locations) continue;
    for (const auto& location : *detail.locations)
      if (location.function) functions.push_back(*location.function);
  }
  return functions;
}

}  // namespace

// The missing old value is tested first, so two missing values would give "introduced";
// plain_review_delta returns before that can happen. Going from 5 to 3 points is "improved", from
// 3 to 5 "degraded".
std::string change_type_between(const std::optional<double>& old_pp, const std::optional<double>& new_pp) {
  if (!old_pp) return std::string(kIntroduced);
  if (!new_pp) return std::string(kFixed);
  if (*old_pp > *new_pp) return std::string(kImproved);
  if (*old_pp < *new_pp) return std::string(kDegraded);
  return std::string(kUnchanged);
}

std::optional<DeltaFinding> plain_review_delta(const DeltaContext& context, std::string_view rule) {
  if (!context.old_pp && !context.new_pp) return std::nullopt;
  DeltaFinding finding;
  finding.category = std::string(rule);
  finding.change_type = change_type_between(context.old_pp, context.new_pp);
  finding.old_pp = context.old_pp;
  finding.new_pp = context.new_pp;
  return finding;
}

// Keeps a change of size across the cohesion limit from showing up as a cohesion change. Suppose
// 600 lines is large enough and 400 is below: 600 to 400 gives {true, true}, and so does 400 to
// 600 with cohesion 3 in both states. With cohesion 2 before and 4 after, 400 to 600 gives {true,
// false}, so the new cohesion is scored against 1.
CohesionOverride adjusted_cohesion_for_delta(SegmentId id, const FileRules& rules, const CodeProperties* old_code,
                                             const CodeProperties* new_code) {
  const Thresholds& ths = ths_of(rules, id);
  const Segment* o = segment_of(old_code, id);
  const Segment* n = segment_of(new_code, id);
  const bool shrinks_below = large_enough_for_cohesion(ths, o) && below_cohesion_threshold(ths, n);
  const bool grows_above = below_cohesion_threshold(ths, o) && large_enough_for_cohesion(ths, n);
  if (shrinks_below || (grows_above && cohesion_of(o) == cohesion_of(n))) return {true, true};
  // Without such a crossing, or when growth comes with a different cohesion, each state is judged
  // by its own size.
  return {below_cohesion_threshold(ths, o), below_cohesion_threshold(ths, n)};
}

BrivanceReview review_segment(SegmentId id, const FileRules& rules, const CodeProperties* old_code,
                              const CodeProperties& new_code, const ReviewDeltaFn& review_delta_fn) {
  const auto cohesion = adjusted_cohesion_for_delta(id, rules, old_code, &new_code);
  PenaltyList old_list = steps_with_penalties_for_delta(cohesion.old_state, id, rules, old_code);
  PenaltyList new_list = steps_with_penalties_for_delta(cohesion.new_state, id, rules, &new_code);
  BrivanceReview review;
  // Disabled rules are read from the new list before filtering, and the same set is applied to
  // both lists. Filtering only the new one would make a rule that was just disabled look "fixed".
  review.disabled_rules = disabled_rules_in(new_list);
  const std::set<std::string, std::less<>> disabled(review.disabled_rules.begin(), review.disabled_rules.end());
  review.old_pp = filter_penalties_matching(disabled, old_list);
  review.new_pp = filter_penalties_matching(disabled, new_list);
  review.findings =
      review_scores_between(review.old_pp, review.new_pp, context_for(id, rules, old_code, new_code), review_delta_fn);
  return review;
}

// Merges the segments in two different orders on purpose of lookup: findings and disabled rules
// have app code first, penalties have it last. improved_methods_in takes the first match and
// pp_lookup the last, so both settle on app code when a rule occurs in both segments.
BrivanceReview brivance_review(const FileRules& rules, const CodeProperties* old_code, const CodeProperties& new_code,
                               const ReviewDeltaFn& review_delta_fn) {
  const auto app = review_segment(SegmentId::AppCode, rules, old_code, new_code, review_delta_fn);
  const auto test = review_segment(SegmentId::TestCode, rules, old_code, new_code, review_delta_fn);
  BrivanceReview review = app;
  append(review.findings, test.findings);
  append(review.disabled_rules, test.disabled_rules);
  // Replaces the app penalties copied from app above; the append then puts them back behind the
  // test ones.
  review.old_pp = test.old_pp;
  append(review.old_pp, app.old_pp);
  review.new_pp = test.new_pp;
  append(review.new_pp, app.new_pp);
  return review;
}

std::vector<DeltaFinding> review_changes(const FileRules& rules, const CodeProperties* old_code,
                                         const CodeProperties& new_code, const SegmentPenalties& old_penalties,
                                         const SegmentPenalties& new_penalties, const ReviewDeltaFn& review_delta_fn) {
  std::vector<DeltaFinding> findings;
  for (const auto id : {SegmentId::AppCode, SegmentId::TestCode}) {
    // A segment without penalties becomes an empty list, so the other state's rules come out as
    // introduced or fixed.
    const PenaltyList old_list = old_penalties.segment(id).value_or(PenaltyList{});
    const PenaltyList new_list = new_penalties.segment(id).value_or(PenaltyList{});
    append(findings, review_scores_between(old_list, new_list, context_for(id, rules, old_code, new_code), review_delta_fn));
  }
  return findings;
}

// Candidates are the new entries plus old entries that are gone, the latter with 0 points. A rule
// going from 5 to 2 points yields delta 3, one that vanished from 5 yields delta 5, and one going
// from 2 to 5 is dropped.
std::vector<ImprovementEntry> detailed_improvement_scores(const PenaltyList& old_pp, const PenaltyList& new_pp,
                                                          const std::vector<DeltaFinding>& findings) {
  const auto zeroed = [](PenaltyEntry e) {
    e.penalties = 0.0;
    return e;
  };
  PenaltyList candidates = new_pp;
  for (const auto& o : old_pp) {
    const PenaltyEntry resolved = zeroed(o);
    // Points are zeroed on both sides before comparing, so an entry whose points alone changed
    // counts as still there and is not added a second time.
    const bool still_there = std::any_of(new_pp.begin(), new_pp.end(),
                                         [&](const PenaltyEntry& n) { return zeroed(n) == resolved; });
    if (!still_there) candidates.push_back(resolved);
  }
  const auto old_points = pp_lookup(old_pp);
  std::vector<ImprovementEntry> improvements;
  for (const auto& c : candidates) {
    const auto it = old_points.find(c.step);
    // Without old points the rule is new, so there is nothing it could have improved on.
    if (it == old_points.end()) continue;
    const double delta = it->second - c.penalties;
    if (delta > 0) improvements.push_back({c, delta, improved_methods_in(findings, c.step)});
  }
  return improvements;
}

// An improvement needs two states to compare, so a missing one gives an empty list.
std::vector<ImprovementEntry> brivance_improvements(const FileRules& rules, const CodeProperties* old_code,
                                                    const CodeProperties* new_code,
                                                    const ReviewDeltaFn& review_delta_fn) {
  if (old_code == nullptr || new_code == nullptr) return {};
  const auto review = brivance_review(rules, old_code, *new_code, review_delta_fn);
  return detailed_improvement_scores(review.old_pp, review.new_pp, review.findings);
}

// Unlike last_by_rule, this map owns its keys and values and may outlive list.
std::map<std::string, double, std::less<>> pp_lookup(const PenaltyList& list) {
  std::map<std::string, double, std::less<>> lookup;
  for (const auto& e : list) lookup.insert_or_assign(e.step, e.penalties);
  return lookup;
}

}  // namespace hotspots_lumora::recommendations::brivance
