/*
 * Routes a rule name to the describer that explains its changes and to the threshold it is judged
 * by. The describers have differing signatures, so small template adapters wrap each one into a
 * plain function pointer that takes the whole `DeltaContext`, and one constant table pairs these
 * pointers with rule names. The public functions look a rule up in that table and call what they
 * find. A rule that is not in the table is no error: it yields an empty result.
 */
#include "hotspots_lumora/recommendations/brivance/delta_describers/api.hpp"

#include <algorithm>
#include <array>

#include "hotspots_lumora/recommendations/brivance/delta_describers/clones.hpp"
#include "hotspots_lumora/recommendations/brivance/delta_describers/complex_conditional.hpp"
#include "hotspots_lumora/recommendations/brivance/delta_describers/file_averages.hpp"
#include "hotspots_lumora/recommendations/brivance/delta_describers/file_measures.hpp"
#include "hotspots_lumora/recommendations/brivance/delta_describers/function_level.hpp"
#include "hotspots_lumora/recommendations/brivance/delta_describers/large_assertion_blocks.hpp"
#include "hotspots_lumora/recommendations/brivance/penalty_types.hpp"

namespace hotspots_lumora::recommendations::brivance::delta_describers {

namespace {

namespace pt = penalty_types;

using Details = std::vector<ChangeDetail> (*)(const DeltaContext&, std::string_view change_type);
using Threshold = std::optional<Number> (*)(const DeltaContext&);

// Lets the adapters work without a null check: a context without thresholds reads as one where no
// key is set, so `number` returns nothing. The empty object is static because a reference to it is
// handed out.
const Thresholds& ths_of(const DeltaContext& c) {
  static const Thresholds none;
  return c.ths != nullptr ? *c.ths : none;
}

// Describers of single functions judge each function on its own and ignore the rule's
// change type; the segment-wide ones take it.
template <std::vector<ChangeDetail> (*F)(const Thresholds&, const Segment*, const Segment*)>
std::vector<ChangeDetail> per_function(const DeltaContext& c, std::string_view) {
  // The describer is a template argument, not a captured value, so each instantiation is an
  // ordinary function whose address fits `Details`. The unnamed parameter is there only to match
  // that signature.
  return F(ths_of(c), c.old_code, c.new_code);
}

// Unlike `per_function`, this passes the rule's change type on, because a segment-wide describer
// keeps "introduced" and "fixed" as the rule reported them.
template <std::vector<ChangeDetail> (*F)(const Thresholds&, const Segment*, const Segment*, std::string_view)>
std::vector<ChangeDetail> per_segment(const DeltaContext& c, std::string_view change_type) {
  return F(ths_of(c), c.old_code, c.new_code, change_type);
}

// The clone describers take no thresholds, so their details come out the same whether or not the
// context has any.
template <std::vector<ChangeDetail> (*F)(const Segment*, const Segment*, std::string_view)>
std::vector<ChangeDetail> clone_lists(const DeltaContext& c, std::string_view change_type) {
  return F(c.old_code, c.new_code, change_type);
}

// Makes one threshold function per key, so a table row can name its key without a handwritten
// function.
template <Th Key>
std::optional<Number> key(const DeltaContext& c) {
  return ths_of(c).number(Key);
}

// Does not fit `key`, since the lookup is given the new segment as well as the thresholds.
std::optional<Number> banded_loc(const DeltaContext& c) { return loc_in_single_file_threshold(ths_of(c), c.new_code); }
// The limit is a constant of the clone describer and not a configurable key, so it is reported
// even when the context has no thresholds.
std::optional<Number> assertion_clone_limit(const DeltaContext&) { return Number(kThresholdForManyAssertionClones); }

// One table row. `details` is called without a null check and must be set in every row; only
// `threshold` may be nullptr.
struct Entry {
  std::string_view rule;
  Details details;
  Threshold threshold;  // nullptr: the rule reports none
};

// Row order has no effect on results, as rows are found by name, but a rule listed twice would
// only ever use its first row. The array size must match the row count, because a surplus row
// would have a null `details`.
const std::array<Entry, 22> kEntries{{
    {pt::kBrainMethod, per_function<brain_method_changes>, nullptr},
    {pt::kBumpyRoad, per_function<bumpy_road_changes>, key<Th::min_bump_nesting_level_of_interest>},
    {pt::kCodeDuplication, clone_lists<code_duplication_changes>, nullptr},
    {pt::kComplexConditional, per_function<complex_conditional_changes>,
     key<Th::complex_conditional_max_branches_warning>},
    {pt::kComplexMethod, per_function<complex_method_changes>, key<Th::god_function_cc>},
    {pt::kCtorOverInjection, per_function<ctor_over_injection_changes>, key<Th::max_ctor_args>},
    {pt::kDeepGlobalNestedComplexity, per_segment<deep_global_nested_complexity_changes>,
     key<Th::nested_complexity_of_interest>},
    {pt::kDeepNestedComplexity, per_function<deep_nested_complexity_changes>, key<Th::nested_complexity_of_interest>},
    {pt::kDuplicatedAssertionBlocks, clone_lists<duplicated_assertion_blocks_changes>, assertion_clone_limit},
    {pt::kExcessFunctionArguments, per_function<excess_function_arguments_changes>, key<Th::max_fn_args>},
    {pt::kGlobalConditionals, per_segment<global_conditionals_changes>, key<Th::main_body_cc>},
    {pt::kLargeAssertionBlocks, per_segment<large_assertion_blocks_changes>, key<Th::many_large_assertion_blocks>},
    {pt::kLargeMethod, per_function<large_method_changes>, key<Th::god_function_loc>},
    {pt::kLocInSingleFile, per_segment<loc_in_single_file_changes>, banded_loc},
    {pt::kDeclarationsInSingleFile, per_segment<declarations_in_single_file_changes>,
     key<Th::large_data_declarations_delta_loc>},
    {pt::kLowCohesion, per_segment<low_cohesion_changes>, key<Th::lcom4_low_cohesion>},
    {pt::kMissingArgumentsAbstractions, per_segment<missing_arguments_abstractions_changes>, key<Th::mean_fn_args>},
    {pt::kFunctionsInSingleModule, per_segment<functions_in_single_module_changes>, key<Th::many_functions>},
    {pt::kOverallCodeComplexity, per_segment<overall_code_complexity_changes>, key<Th::cc_mean>},
    {pt::kOverallFunctionSize, per_segment<overall_function_size_changes>, key<Th::median_fn_loc>},
    {pt::kPrimitiveObsession, per_segment<primitive_obsession_changes>, key<Th::primive_fn_args_ratio>},
    {pt::kStringHeavyFunctionArguments, per_segment<string_heavy_function_arguments_changes>,
     key<Th::string_fn_args_ratio>},
}};

// The returned pointer refers to the static table, so callers may keep it but do not own it.
const Entry* entry_of(std::string_view rule) {
  const auto it = std::find_if(kEntries.begin(), kEntries.end(), [&](const Entry& e) { return e.rule == rule; });
  return it == kEntries.end() ? nullptr : &*it;
}

}  // namespace

std::vector<ChangeDetail> change_details(const DeltaContext& context, std::string_view rule,
                                         std::string_view change_type) {
  // For a rule without a row, `change_type` is not looked at, so even an unknown type gives an
  // empty list here and does not throw.
  const Entry* e = entry_of(rule);
  return e != nullptr ? e->details(context, change_type) : std::vector<ChangeDetail>{};
}

std::optional<Number> threshold(const DeltaContext& context, std::string_view rule) {
  const Entry* e = entry_of(rule);
  // The null check on `threshold` matters for rules such as `kBrainMethod` and `kCodeDuplication`,
  // which have change details but report no threshold.
  return e != nullptr && e->threshold != nullptr ? e->threshold(context) : std::nullopt;
}

bool has_change_details(std::string_view rule) { return entry_of(rule) != nullptr; }

}  // namespace hotspots_lumora::recommendations::brivance::delta_describers
