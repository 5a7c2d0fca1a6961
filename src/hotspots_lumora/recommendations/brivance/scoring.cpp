/*
 * Turns the measurements of a file's application and test code into weighted penalties per rule
 * and merges the two into one accumulated penalty. For each segment with code, the penalizer table
 * is walked in order: a row must be allowed for the segment, its predicate must hold and its
 * points must be computable before the weight is applied. The two resulting lists are then joined
 * by rule name, adding the points or taking the larger, depending on the rule. Rules with weight
 * 0.0 stay in the lists as flagged entries, so callers can still name or filter them.
 */
#include "hotspots_lumora/recommendations/brivance/scoring.hpp"

#include <algorithm>
#include <array>
#include <map>

#include <spdlog/spdlog.h>

#include "hotspots_lumora/recommendations/brivance/penalty_types.hpp"
#include "hotspots_lumora/recommendations/brivance/rule_weights.hpp"
#include "hotspots_lumora/recommendations/brivance/rules.hpp"
#include "hotspots_lumora/recommendations/brivance/size_detectors.hpp"
#include "hotspots_lumora/recommendations/brivance/function_scores/function_length_rules.hpp"
#include "hotspots_lumora/recommendations/brivance/function_scores/function_rules.hpp"
#include "hotspots_lumora/recommendations/test_smells/assertion_groups.hpp"

namespace hotspots_lumora::recommendations::brivance {

namespace {

namespace pt = penalty_types;
namespace fr = function_scores;

namespace ts = test_smells;

// Adapts a constant to the RulePenalty signature so that fixed and computed penalties can sit in
// the same table.
template <std::int64_t Points>
std::optional<Number> fixed(SegmentId, const Thresholds&, const Segment&) {
  return Number(Points);
}

// Rows run top to bottom, and a row's penalty is only called once its predicate holds. Several
// rows may share a rule name, as the file size and duplication rows do, but their predicates
// exclude each other, so a segment gets one entry per name. Keep that when adding rows:
// merge_penalties looks up a single entry per rule and would drop the others. The lambdas capture
// nothing, which lets them convert to plain function pointers.
const std::array<Penalizer, 26> kPenalizers{{
    {pt::kLocInSingleFile, large_file, fixed<kPenaltiesForLargeFile>},
    {pt::kLocInSingleFile, really_large_file, fixed<kPenaltiesForReallyLargeFile>},
    {pt::kLocInSingleFile, gigantic_file,
     [](SegmentId, const Thresholds& ths, const Segment& s) -> std::optional<Number> {
       const auto threshold = ths.number(Th::gigantic_file_loc);
       if (!threshold) return std::nullopt;
       return penalties_for_exceeds_code_size(*threshold, s);
     }},
    {pt::kDeclarationsInSingleFile, excess_data_declarations, fixed<1>},
    {pt::kFunctionsInSingleModule, many_functions_in_large_module, fixed<1>},
    {pt::kLowCohesion, low_cohesion,
     [](SegmentId, const Thresholds&, const Segment& s) { return penalties_for_low_cohesion(s); }},
    {pt::kCodeDuplication, high_degree_of_duplication, fixed<2>},
    {pt::kCodeDuplication, some_code_clones,
     [](SegmentId id, const Thresholds&, const Segment& s) { return penalties_for_code_clones(id, s); }},
    {pt::kOverallFunctionSize, large_functions_in_general, fixed<2>},
    {pt::kBrainMethod, fr::brain_method_exists,
     [](SegmentId, const Thresholds& ths, const Segment& s) { return fr::penalties_for_brain_methods(ths, s); }},
    {pt::kComplexMethod, fr::complex_function_exists,
     [](SegmentId, const Thresholds& ths, const Segment& s) { return fr::penalties_for_complex_function(ths, s); }},
    {pt::kComplexConditional, fr::complex_conditional_exists,
     [](SegmentId, const Thresholds& ths, const Segment& s) { return fr::penalties_for_complex_conditional(ths, s); }},
    {pt::kLargeMethod, fr::large_function_exists,
     [](SegmentId, const Thresholds& ths, const Segment& s) { return fr::penalties_for_long_functions(ths, s); }},
    {pt::kLargeEmdeddedCodeBlock, fr::large_emdedded_block,
     [](SegmentId, const Thresholds& ths, const Segment& s) { return fr::penalties_for_embedded_blocks(ths, s); }},
    {pt::kBumpyRoad, bumpy_road,
     [](SegmentId, const Thresholds& ths, const Segment& s) { return penalties_for_bumpy_roads(ths, s); }},
    {pt::kOverallCodeComplexity, many_conditionals,
     [](SegmentId, const Thresholds& ths, const Segment& s) { return many_conditionals_penalties_for(ths, s); }},
    {pt::kGlobalConditionals, many_global_conditionals,
     [](SegmentId, const Thresholds&, const Segment& s) { return many_global_conditionals_penalties_for(s); }},
    {pt::kDeepNestedComplexity, nested_logic,
     [](SegmentId, const Thresholds& ths, const Segment& s) { return nested_logic_penalties_for(ths, s); }},
    {pt::kDeepGlobalNestedComplexity, deep_global_nested_logic,
     [](SegmentId, const Thresholds&, const Segment& s) { return deep_global_nesting_penalties_for(s); }},
    {pt::kMissingArgumentsAbstractions, missing_fn_arg_abstraction, fixed<1>},
    {pt::kPrimitiveObsession, primitive_obsession, fixed<1>},
    {pt::kExcessFunctionArguments, any_excess_arguments, fixed<1>},
    {pt::kCtorOverInjection, constructor_over_injection, fixed<1>},
    {pt::kStringHeavyFunctionArguments, string_heavy_arguments, fixed<1>},
    {pt::kLargeAssertionBlocks, ts::large_assertion_blocks,
     [](SegmentId, const Thresholds&, const Segment& s) -> std::optional<Number> {
       return Number(ts::penalties_for_large_assertion_blocks(s));
     }},
    {pt::kDuplicatedAssertionBlocks, ts::duplicated_assertion_blocks,
     [](SegmentId, const Thresholds&, const Segment& s) -> std::optional<Number> {
       return Number(ts::penalties_for_duplicated_assertion_blocks(s));
     }},
}};

// This order decides the order of merged results. A rule that has a row above but no name here
// would be left out by steps_in, and its points would then be missing from the accumulated
// penalty.
constexpr std::array<std::string_view, 23> kPenaltyTypes{
    pt::kLocInSingleFile,          pt::kDeclarationsInSingleFile,     pt::kFunctionsInSingleModule,
    pt::kLowCohesion,              pt::kCodeDuplication,              pt::kOverallFunctionSize,
    pt::kBrainMethod,              pt::kComplexMethod,                pt::kComplexConditional,
    pt::kLargeMethod,              pt::kLargeEmdeddedCodeBlock,       pt::kBumpyRoad,
    pt::kOverallCodeComplexity,    pt::kGlobalConditionals,           pt::kDeepNestedComplexity,
    pt::kDeepGlobalNestedComplexity, pt::kMissingArgumentsAbstractions, pt::kPrimitiveObsession,
    pt::kExcessFunctionArguments,  pt::kCtorOverInjection,            pt::kStringHeavyFunctionArguments,
    pt::kLargeAssertionBlocks,     pt::kDuplicatedAssertionBlocks,
};

constexpr std::array<std::string_view, 6> kGlobalPenalizers{
    pt::kLocInSingleFile, pt::kDeclarationsInSingleFile, pt::kFunctionsInSingleModule,
    pt::kLowCohesion,     pt::kGlobalConditionals,       pt::kCodeComments,
};

// Rules whose two segments combine by maximum; every other rule adds them up.
constexpr std::array<std::string_view, 9> kMaximumRules{
    pt::kDeclarationsInSingleFile, pt::kFunctionsInSingleModule,  pt::kCodeDuplication,
    pt::kOverallFunctionSize,      pt::kMissingArgumentsAbstractions, pt::kPrimitiveObsession,
    pt::kExcessFunctionArguments,  pt::kCtorOverInjection,        pt::kStringHeavyFunctionArguments,
};

template <std::size_t N>
bool contains(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// A single-precision value in its shortest form, whole values with ".0" as doubles print.
std::string float_text(float f) {
  // Exponents, "inf" and "nan" contain an "e" or "n" and stay as they are; 3 becomes "3.0".
  std::string text = fmt::format("{}", f);
  if (text.find_first_of(".en") == std::string::npos) text += ".0";
  return text;
}

// The entry is created even when the weight is 0.0: its penalty is then 0 and the flag records
// why. For example, 4 points with a weight of 0.5 give a penalty of 2.0.
PenaltyEntry penalize(std::string_view rule, const Number& points, const PenaltyWeightFn& weight_fn) {
  const double weight = weight_for(rule, weight_fn);
  const double weighted = (points * Number(weight)).to_double();
  // The level is tested first so that the texts are not built for each penalty when debug logging
  // is off.
  if (spdlog::should_log(spdlog::level::debug))
    spdlog::debug("Penalizing file because of: {} with {} points, weighted with factor = {}, unweighted penalty = {}",
                  rule, veltarion::util::double_to_string(weighted), veltarion::util::double_to_string(weight),
                  float_text(static_cast<float>(points.to_double())));
  return PenaltyEntry{std::string(rule), weighted, weight_indicates_that_the_rule_is_disabled(weight)};
}

// The keys are views of the entries' own names and the values point into the list, so the list
// must outlive the index and must not change meanwhile. A null list gives an empty index; for a
// repeated name the later entry wins.
std::map<std::string_view, const PenaltyEntry*> last_entry_by_rule(const PenaltyList* list) {
  std::map<std::string_view, const PenaltyEntry*> index;
  if (list != nullptr)
    for (const auto& e : *list) index[e.step] = &e;
  return index;
}

}  // namespace

std::span<const Penalizer> penalizers() { return kPenalizers; }
std::span<const std::string_view> penalty_types_in_order() { return kPenaltyTypes; }
std::span<const std::string_view> global_penalizers() { return kGlobalPenalizers; }

// A supplied weight function replaces the catalogue altogether. If it has no answer for a rule,
// the weight falls to 1.0, not to the catalogue's value.
double weight_for(std::string_view rule, const PenaltyWeightFn& weight_fn) {
  const std::optional<double> weight = weight_fn ? weight_fn(rule) : rule_to_penalty_weight(rule);
  return weight.value_or(kDefaultPenalyWeight);
}

// Only an exact zero disables a rule; a small weight such as 0.01 keeps it active.
bool weight_indicates_that_the_rule_is_disabled(double weight) { return weight == 0.0; }

// With 2 points in the application code and 1 in the test code, a rule in kMaximumRules gives 2,
// and the others give 3.
double combine_penalties(std::string_view rule, double app_points, double test_points) {
  if (contains(kMaximumRules, rule)) return app_points > test_points ? app_points : test_points;
  return app_points + test_points;
}

// Rules outside the global list run on both segments. For a global rule exactly one segment
// qualifies: the application code if it has active lines, otherwise the test code. This keeps a
// file with both kinds of code from paying twice.
bool use_penalizer(SegmentId id, const CodeProperties& properties, std::string_view rule) {
  if (!contains(kGlobalPenalizers, rule)) return true;
  const bool has_app = properties.app_code.active_code_size.value_or(0) > 0;
  return (id == SegmentId::AppCode) == has_app;
}

std::optional<PenaltyList> detailed_penalty_points_for_segment(SegmentId id, const FileRules& rules,
                                                               const CodeProperties& properties) {
  const Segment& segment = properties.segment(id);
  // No result and an empty list mean different things: the first is a segment without code, the
  // second is one with code in which no rule fired. merge_penalties relies on this to tell an
  // unscored file from one without penalties.
  if (segment.active_code_size.value_or(0) <= 0) return std::nullopt;
  // Each segment is judged by its own thresholds and weights, so the same measurement may be
  // penalized in one and not in the other.
  const Thresholds& ths = id == SegmentId::AppCode ? rules.app_code : rules.test_code;
  const PenaltyWeightFn& weight_fn = ths.penalty_weight_fn;
  PenaltyList entries;
  for (const auto& row : kPenalizers) {
    if (!use_penalizer(id, properties, row.rule)) continue;
    if (!row.predicate(ths, segment)) continue;
    const auto points = row.penalty(id, ths, segment);
    // The predicate held but the points could not be computed, so the rule leaves no entry at all
    // instead of one with 0 points.
    if (!points) continue;
    entries.push_back(penalize(row.rule, *points, weight_fn));
  }
  return entries;
}

SegmentPenalties penalties_for(const FileRules& rules, const CodeProperties& properties) {
  return {detailed_penalty_points_for_segment(SegmentId::AppCode, rules, properties),
          detailed_penalty_points_for_segment(SegmentId::TestCode, rules, properties)};
}

// Names are collected without duplicates and then emitted in kPenaltyTypes order, whatever the
// order of the lists. Null lists are skipped, which lets merge_penalties pass an absent segment
// directly.
std::vector<std::string> steps_in(std::initializer_list<const PenaltyList*> lists) {
  std::set<std::string_view> present;
  for (const auto* list : lists)
    if (list != nullptr)
      for (const auto& e : *list) present.insert(e.step);
  std::vector<std::string> steps;
  for (const auto name : kPenaltyTypes)
    if (present.count(name) != 0) steps.emplace_back(name);
  return steps;
}

// One absent segment simply contributes 0.0, and only when both are absent is there no result. If
// the application code has 2 points for kBrainMethod and 2 for kCodeDuplication, and the test code
// 1 for each, the merged entries are 3 and 2 and the accumulated penalty is 5.
std::optional<MergedPenalties> merge_penalties(const SegmentPenalties& penalties) {
  if (!penalties.app_code && !penalties.test_code) return std::nullopt;
  const PenaltyList* app = penalties.app_code ? &*penalties.app_code : nullptr;
  const PenaltyList* test = penalties.test_code ? &*penalties.test_code : nullptr;
  const auto app_index = last_entry_by_rule(app);
  const auto test_index = last_entry_by_rule(test);
  MergedPenalties merged;
  for (const auto& step : steps_in({app, test})) {
    const auto a = app_index.find(step);
    const auto t = test_index.find(step);
    const PenaltyEntry* ae = a == app_index.end() ? nullptr : a->second;
    const PenaltyEntry* te = t == test_index.end() ? nullptr : t->second;
    // A zero weight in either segment flags the merged entry, even if the other segment
    // contributes points. The flag does not remove those points from the total.
    const bool disabled = (ae != nullptr && ae->rule_disabled) || (te != nullptr && te->rule_disabled);
    const double points = combine_penalties(step, ae != nullptr ? ae->penalties : 0.0, te != nullptr ? te->penalties : 0.0);
    merged.detailed_penalties.push_back(PenaltyEntry{step, points, disabled});
    merged.accumulated_penalty += points;
  }
  return merged;
}

std::optional<MergedPenalties> merged_penalties_for(const FileRules& rules, const CodeProperties& properties) {
  return merge_penalties(penalties_for(rules, properties));
}

// Always adds, without the maximum used by combine_penalties. The first entry of a name fixes its
// position and its rule_disabled flag; later entries only add their penalties.
PenaltyList sum_penalties_for_same_category(const PenaltyList& list) {
  PenaltyList grouped;
  for (const auto& e : list) {
    auto it = std::find_if(grouped.begin(), grouped.end(), [&](const PenaltyEntry& g) { return g.step == e.step; });
    if (it == grouped.end())
      grouped.push_back(e);
    else
      it->penalties += e.penalties;
  }
  return grouped;
}

std::vector<std::string> disabled_rules_in(const PenaltyList& list) {
  std::vector<std::string> rules;
  for (const auto& e : list)
    if (e.rule_disabled) rules.push_back(e.step);
  return rules;
}

// Joins the disabled rules of both segments, application code first, and lists a name once even if
// it is disabled in both. The overload for a single list does not remove repeats itself.
std::vector<std::string> disabled_rules_in(const SegmentPenalties& penalties) {
  std::vector<std::string> rules;
  for (const auto* list : {&penalties.app_code, &penalties.test_code}) {
    if (!*list) continue;
    for (auto& name : disabled_rules_in(**list))
      if (std::find(rules.begin(), rules.end(), name) == rules.end()) rules.push_back(std::move(name));
  }
  return rules;
}

// The given rules are the ones removed: entries named in the set are dropped, and the rest keep
// their order. An empty set returns a full copy.
PenaltyList filter_penalties_matching(const std::set<std::string, std::less<>>& rules, const PenaltyList& list) {
  PenaltyList kept;
  for (const auto& e : list)
    if (rules.find(e.step) == rules.end()) kept.push_back(e);
  return kept;
}

}  // namespace hotspots_lumora::recommendations::brivance
