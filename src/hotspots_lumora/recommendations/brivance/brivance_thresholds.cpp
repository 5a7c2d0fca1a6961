/*
 * Holds the table of threshold names, kinds and defaults, and the typed access to a set of
 * threshold values. The table is indexed directly by Th, which a compile-time check on the row
 * order makes possible. threshold_key turns a textual name into a key, and the Thresholds
 * accessors then read the slot for that key. A slot may be empty or hold a number, a flag or a
 * name list, and an accessor returns a value only when the kind matches.
 * default_penalty_point_thresholds fills one shared set from the table on first use.
 */
#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"

#include <algorithm>

namespace hotspots_lumora::recommendations::brivance {

namespace {

using K = ThresholdKind;
using veltarion::util::Number;

// Each row gives key, name, kind, whether a default exists, and the default itself. Names are
// matched by their exact text, so respelling one makes lookups by the former name fail. In a row
// marked false the trailing 0 is never used as a default, and for a NameSet row the number is
// ignored. A new key needs its row at the same position as in Th.
constexpr std::array<ThresholdDefinition, kThresholdKeyCount> kDefinitions{{
    {Th::god_function_loc, "god-function-loc", K::Integer, true, 70},
    {Th::dear_god_function_loc, "dear-god-function-loc", K::Integer, true, 500},
    {Th::god_function_cc, "god-function-cc", K::Integer, true, 9},
    {Th::dear_god_function_cc, "dear-god-function-cc", K::Integer, true, 100},
    {Th::nested_complexity_of_interest, "nested-complexity-of-interest", K::Integer, true, 4},
    {Th::complex_conditional_max_branches_warning, "complex-conditional-max-branches-warning", K::Integer, true, 2},
    {Th::complex_conditional_max_branches_alert, "complex-conditional-max-branches-alert", K::Integer, true, 10},
    {Th::min_bump_nesting_level_of_interest, "min-bump-nesting-level-of-interest", K::Integer, true, 2},
    {Th::n_bumps_min_thresholds, "n-bumps-min-thresholds", K::Integer, true, 2},
    {Th::n_bumps_large_threshold, "n-bumps-large-threshold", K::Integer, true, 5},
    {Th::n_bumps_severe_threshold, "n-bumps-severe-threshold", K::Integer, true, 10},
    {Th::max_fn_args, "max-fn-args", K::Integer, true, 4},
    {Th::max_ctor_args, "max-ctor-args", K::Integer, true, 5},
    {Th::mean_fn_args, "mean-fn-args", K::Integer, true, 4},
    {Th::many_primitives, "many-primitives", K::Integer, true, 10},
    {Th::primive_fn_args_ratio, "primive-fn-args-ratio", K::Double, true, 0.3},
    {Th::string_fn_args_ratio, "string-fn-args-ratio", K::Double, true, 0.39},
    {Th::minimum_fn_args_for_ratio_checks, "minimum-fn-args-for-ratio-checks", K::Integer, true, 12},
    {Th::large_file_loc, "large-file-loc", K::Integer, true, 1000},
    {Th::really_large_file_loc, "really-large-file-loc", K::Integer, true, 5000},
    {Th::gigantic_file_loc, "gigantic-file-loc", K::Integer, true, 10000},
    {Th::enable_large_data_declarations, "enable-large-data-declarations", K::Flag, true, 1},
    {Th::large_data_declarations_delta_loc, "large-data-declarations-delta-loc", K::Integer, true, 1500},
    {Th::many_functions, "many-functions", K::Integer, true, 75},
    {Th::few_functions, "few-functions", K::Integer, true, 7},
    {Th::median_fn_loc, "median-fn-loc", K::Double, true, 50.0},
    {Th::cc_mean, "cc-mean", K::Integer, true, 4},
    {Th::main_body_cc, "main-body-cc", K::Integer, true, 10},
    {Th::minimum_loc_for_cohesion_calculation, "minimum-loc-for-cohesion-calculation", K::Integer, true, 500},
    {Th::lcom4_low_cohesion, "lcom4-low-cohesion", K::Integer, true, 3},
    {Th::lcom4_suspected_low_cohesion, "lcom4-suspected-low-cohesion", K::Integer, true, 3},
    {Th::functions_to_exclude_from_cohesion, "functions-to-exclude-from-cohesion", K::NameSet, true, 0},
    {Th::n_clones, "n-clones", K::Integer, true, 4},
    {Th::clone_ratio, "clone-ratio", K::Double, true, 0.1},
    {Th::many_code_clones, "many-code-clones", K::Integer, true, 10},
    {Th::small_file_loc, "small-file-loc", K::Integer, true, 200},
    {Th::duplication_min_similarity_for_copy_paste, "duplication-min-similarity-for-copy-paste", K::Double, true, 0.75},
    {Th::duplication_min_fn_length_loc, "duplication-min-fn-length-loc", K::Integer, true, 10},
    {Th::max_consecutive_assertion_statements, "max-consecutive-assertion-statements", K::Integer, true, 4},
    {Th::many_large_assertion_blocks, "many-large-assertion-blocks", K::Integer, true, 4},
    {Th::ownership_for_one_developer_warning, "ownership-for-one-developer-warning", K::Double, true, 0.95},
    {Th::knowledge_loss_for_former_contributors_warning, "knowledge-loss-for-former-contributors-warning", K::Double, true, 0.8},
    {Th::fractal_value_for_congestion, "fractal-value-for-congestion", K::Double, true, 0.7},
    {Th::many_authors, "many-authors", K::Integer, true, 4},
    {Th::complexity_delta_in_cc_for_trend_warning, "complexity-delta-in-cc-for-trend-warning", K::Integer, true, 10},
    {Th::large_emdedded_code_block_warning_loc, "large-emdedded-code-block-warning-loc", K::Integer, false, 0},
    {Th::large_emdedded_code_block_alert_loc, "large-emdedded-code-block-alert-loc", K::Integer, false, 0},
}};

// Row i must hold the key whose numeric value is i. Swapping the first two rows would put key 1 at
// row 0 and return false.
constexpr bool definitions_follow_key_order() {
  for (std::size_t i = 0; i < kDefinitions.size(); ++i)
    if (static_cast<std::size_t>(kDefinitions[i].key) != i) return false;
  return true;
}
// threshold_name indexes the table without searching, so a misplaced row would return another
// key's name. This stops the build instead.
static_assert(definitions_follow_key_order(), "threshold table must follow the order of Th");

// The table keeps numeric defaults of every kind in one column; the kind decides which type is
// stored and so which accessor can read it. Integer and Double rows both become a Number, read
// through number().
ThresholdValue default_value_of(const ThresholdDefinition& d) {
  switch (d.kind) {
    case K::Integer: return Number(static_cast<std::int64_t>(d.default_value));
    // The cast drops any fraction, so a default of 4.5 in an Integer row would become 4;
    // fractional defaults need the Double kind.
    case K::Double: return Number(d.default_value);
    case K::Flag: return d.default_value != 0.0;
    // An empty list is still a stored value, so names() returns a pointer to an empty vector for
    // this default, not null.
    case K::NameSet: return std::vector<std::string>{};
  }
  // Reached only if kind holds none of the four values handled above.
  return Number();
}

}  // namespace

// The span views the constant table, so it stays valid for the whole run and its rows follow the
// order of Th.
std::span<const ThresholdDefinition> threshold_definitions() { return kDefinitions; }

// Linear search with an exact, case-sensitive match: "max-fn-args" gives Th::max_fn_args, while
// "Max-Fn-Args" gives nullopt.
std::optional<Th> threshold_key(std::string_view name) {
  const auto it = std::find_if(kDefinitions.begin(), kDefinitions.end(),
                               [&](const ThresholdDefinition& d) { return d.name == name; });
  if (it == kDefinitions.end()) return std::nullopt;
  return it->key;
}

// There is no range check, so key must be one of the enumerators that have a row.
std::string_view threshold_name(Th key) { return kDefinitions[static_cast<std::size_t>(key)].name; }

// Gives nullopt both for an empty slot and for a slot of another kind. A caller can't tell the two
// apart: enable-large-data-declarations is a flag by default, so number() finds nothing there even
// though it is set.
std::optional<Number> Thresholds::number(Th key) const {
  const auto& v = values_[index(key)];
  if (!v) return std::nullopt;
  if (const auto* n = std::get_if<Number>(&*v)) return *n;
  return std::nullopt;
}

// Three outcomes matter here: true, false and not set. Testing the optional itself only tells
// whether a flag is stored, not whether it is on.
std::optional<bool> Thresholds::flag(Th key) const {
  const auto& v = values_[index(key)];
  if (!v) return std::nullopt;
  if (const auto* b = std::get_if<bool>(&*v)) return *b;
  return std::nullopt;
}

// The pointer leads into this object's own slot. It must not be used after set or erase on the
// same key, or after the object is gone.
const std::vector<std::string>* Thresholds::names(Th key) const {
  const auto& v = values_[index(key)];
  if (!v) return nullptr;
  return std::get_if<std::vector<std::string>>(&*v);
}

// Replaces whatever the slot held. The value's type is not compared with the kind in the table, so
// the caller must pass the matching one: a bool stored under max-fn-args would make number()
// return nullopt. Returning the object allows chained calls.
Thresholds& Thresholds::set(Th key, ThresholdValue value) {
  values_[index(key)] = std::move(value);
  return *this;
}

// Leaves the slot empty and does not bring the default back, so the accessors report the key as
// not set afterwards.
Thresholds& Thresholds::erase(Th key) {
  values_[index(key)].reset();
  return *this;
}

// Built once, on the first call, and shared by all callers; initialization of a local static is
// thread-safe. To vary a default, copy the object and call set on the copy.
const Thresholds& default_penalty_point_thresholds() {
  static const Thresholds defaults = [] {
    Thresholds t;
    // Keys without a default stay empty, so number() returns nullopt for the two embedded code
    // block limits, not the 0 written in their rows.
    for (const auto& d : kDefinitions)
      if (d.has_default) t.set(d.key, default_value_of(d));
    return t;
  }();
  return defaults;
}

}  // namespace hotspots_lumora::recommendations::brivance
