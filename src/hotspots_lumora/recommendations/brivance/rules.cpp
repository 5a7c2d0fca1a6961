/*
 * Predicates and point formulas that decide which file-level code smells a segment has and what
 * each costs. A predicate fetches one measurement from the segment and one limit from the
 * thresholds and compares them through above or reaches, so a missing side means the rule does not
 * hold. Several predicates first call a sibling and give way to it, which keeps overlapping smells
 * from being charged together. The penalty functions compute unweighted points and do not test
 * their predicate again, so callers check the predicate first. Nothing here keeps state between
 * calls.
 */
#include "hotspots_lumora/recommendations/brivance/rules.hpp"

#include <algorithm>
#include <string>

#include "hotspots_lumora/recommendations/brivance/size_detectors.hpp"
#include "hotspots_lumora/recommendations/brivance/smells/bumpy_road.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"

namespace hotspots_lumora::recommendations::brivance {

namespace {

using veltarion::util::max_of;
using veltarion::util::min_of;
using veltarion::util::Rational;
using veltarion::util::round_half_up;

// The two num overloads bring integer and Number measurements to the same optional Number, so
// above and reaches can be written once for both. An absent value stays absent instead of becoming
// zero.
std::optional<Number> num(const std::optional<std::int64_t>& v) {
  if (!v) return std::nullopt;
  return Number(*v);
}
const std::optional<Number>& num(const std::optional<Number>& v) { return v; }

// value > threshold, false when either is absent.
template <class V>
bool above(const V& value, Th key, const Thresholds& ths) {
  // The comparison is strict: with a limit of 10, a value of 10 does not hold and 11 does.
  const auto v = num(value);
  const auto t = ths.number(key);
  return v && t && *v > *t;
}

// threshold <= value, false when either is absent.
template <class V>
bool reaches(const V& value, Th key, const Thresholds& ths) {
  // Unlike above, a value equal to the limit counts: with a limit of 4, a value of 4 holds.
  const auto v = num(value);
  const auto t = ths.number(key);
  return v && t && *t <= *v;
}

}  // namespace

// --- size, declarations, module functions and cohesion

bool gigantic_file(const Thresholds& ths, const Segment& s) {
  return above(s.active_code_size, Th::gigantic_file_loc, ths);
}

// The three size tiers exclude each other by asking the higher tiers first, so one file gets at
// most one size penalty. With limits of 1000, 5000 and 10000 lines, a size of 6000 is really large
// but neither large nor gigantic.
bool really_large_file(const Thresholds& ths, const Segment& s) {
  return !gigantic_file(ths, s) && above(s.active_code_size, Th::really_large_file_loc, ths);
}

bool large_file(const Thresholds& ths, const Segment& s) {
  return !really_large_file(ths, s) && !gigantic_file(ths, s) &&
         above(s.active_code_size, Th::large_file_loc, ths);
}

// Shares its limit with large_file but does not exclude the higher tiers, so it still holds for
// really large and gigantic files. many_functions_in_large_module depends on that.
bool file_growing_too_large(const Thresholds& ths, const Segment& s) {
  return above(s.active_code_size, Th::large_file_loc, ths);
}

// The floor of 2 applies before the fixed 4 is added, so the result is at least 6. A size of 15000
// against a threshold of 10000 gives an excess of 5 and 9 points; a size of 10100 gives 2 + 4 = 6.
std::optional<Number> penalties_for_exceeds_code_size(const Number& threshold, const Segment& s) {
  if (!s.active_code_size) return std::nullopt;
  const Number excess = (Number(*s.active_code_size) - threshold) / Number(1000);
  return max_of(Number(round_half_up(excess)), Number(2)) + Number(kPenaltiesForReallyLargeFile);
}

// Everything that is not active code counts as declarations. Without a line count the answer is 0;
// without an active code size, all lines count.
std::int64_t lines_of_data_declarations_in(const Segment& s) {
  if (!s.lines_in_file) return 0;
  return *s.lines_in_file - s.active_code_size.value_or(0);
}

bool excess_data_declarations(const Thresholds& ths, const Segment& s) {
  // The rule is opt-in: an absent flag is treated as off, whatever the line counts are.
  if (!ths.flag(Th::enable_large_data_declarations).value_or(false)) return false;
  return above(std::optional<std::int64_t>(lines_of_data_declarations_in(s)),
               Th::large_data_declarations_delta_loc, ths);
}

// An absent size is not equal to 0, so an unmeasured segment does not count as one without code.
bool module_without_any_code(const Segment& s) { return s.active_code_size == 0; }

bool too_many_functions(const Thresholds& ths, const Segment& s) {
  return above(s.n_functions, Th::many_functions, ths);
}

bool many_functions_in_large_module(const Thresholds& ths, const Segment& s) {
  return file_growing_too_large(ths, s) && too_many_functions(ths, s);
}

bool large_enough_for_cohesion_calculations(const Thresholds& ths, const Number& active_code_size) {
  return above(std::optional<Number>(active_code_size), Th::minimum_loc_for_cohesion_calculation, ths);
}

bool should_calculate_cohesion(const Thresholds& ths, const Number& active_code_size,
                               std::string_view file_path) {
  // The file type is checked first; an unsupported path ends the test before the size matters.
  return cohesion::supports_file_type(file_path) &&
         large_enough_for_cohesion_calculations(ths, active_code_size);
}

// Higher cohesion numbers are worse here, which is why the value must reach the limit and not fall
// below it.
bool low_cohesion(const Thresholds& ths, const Segment& s) {
  return reaches(s.cohesion, Th::lcom4_low_cohesion, ths);
}

// Points rise in steps: 2 for values up to 2, 4 for 3 to 9, 5 for 10 to 14, and 7 from 15 on. The
// order of the tests matters, since each relies on the earlier ones having failed.
std::optional<Number> penalties_for_low_cohesion(const Segment& s) {
  if (!s.cohesion) return std::nullopt;
  const std::int64_t c = *s.cohesion;
  if (c < 3) return 2;
  if (c < 10) return 4;
  if (c < 15) return 5;
  return 7;
}

// --- duplication

bool some_code_clones(const Thresholds& ths, const Segment& s) {
  return above(s.n_clones, Th::n_clones, ths);
}

// Gives way to some_code_clones, because both rules are charged under the same rule name. The
// clone ratio only decides when the number of clones alone does not.
bool high_degree_of_duplication(const Thresholds& ths, const Segment& s) {
  if (some_code_clones(ths, s) || few_functions(ths, s)) return false;
  return above(s.clone_ratio, Th::clone_ratio, ths);
}

// Test code is charged more mildly, with a larger divisor and a lower cap. Twelve clones cost 12 /
// 2 = 6 points in application code and 12 / 3 = 4 in test code; thirty clones hit the caps of 7
// and 5.
std::optional<Number> penalties_for_code_clones(SegmentId id, const Segment& s) {
  if (!s.n_clones) return std::nullopt;
  const bool test = id == SegmentId::TestCode;
  const Number share = Number(*s.n_clones) / Number(test ? 3 : 2);
  return std::min<std::int64_t>(round_half_up(share), test ? 5 : 7);
}

// --- nesting

bool nested_logic(const Thresholds& ths, const Segment& s) {
  return s.nested && reaches(s.nested->max_nested_complexity_depth, Th::nested_complexity_of_interest, ths);
}

std::vector<std::int64_t> safe_nesting_depth_extraction(const Nested& nested) {
  // Named entries and the bare depths of older results both keep the depth in one field.
  std::vector<std::int64_t> depths;
  depths.reserve(nested.nested_complexity_of_interest.size());
  for (const auto& f : nested.nested_complexity_of_interest) depths.push_back(f.nested_complexity);
  return depths;
}

// Each listed depth adds its distance above the limit, but at least 1, and the total is at least
// 2. With a limit of 4, depths 4, 5 and 7 add 1 + 1 + 3 = 5 points. Missing nesting data leaves
// the sum at 0 and so yields the floor of 2.
std::optional<Number> nested_logic_penalties_for(const Thresholds& ths, const Segment& s) {
  const auto t = ths.number(Th::nested_complexity_of_interest);
  if (!t) return std::nullopt;
  Number sum = 0;
  if (s.nested)
    for (const auto d : safe_nesting_depth_extraction(*s.nested)) sum = sum + max_of(Number(1), Number(d) - *t);
  return max_of(Number(2), sum);
}

// Nesting in the global scope is only reported when nested_logic does not already hold for the
// segment.
bool deep_global_nested_logic(const Thresholds& ths, const Segment& s) {
  if (nested_logic(ths, s)) return false;
  return s.nested && reaches(s.nested->max_nested_in_global_scope, Th::nested_complexity_of_interest, ths);
}

// The whole depth is charged, not the part above the limit: a depth of 5 costs 5 points.
std::optional<Number> deep_global_nesting_penalties_for(const Segment& s) {
  if (!s.nested || !s.nested->max_nested_in_global_scope) return std::nullopt;
  return std::max<std::int64_t>(2, *s.nested->max_nested_in_global_scope);
}

// --- bumpy road

bool bumpy_road(const Thresholds& /*ths*/, const Segment& s) { return smells::has_bumps(s.bumps); }

std::optional<Number> penalties_for_bumpy_roads(const Thresholds& ths, const Segment& s) {
  return smells::penalties_for(ths, s);
}

// --- conditionals

bool many_conditionals(const Thresholds& ths, const Segment& s) {
  if (few_functions(ths, s)) return false;
  return above(s.cc_mean, Th::cc_mean, ths);
}

// Measures the excess relative to the limit: a mean of 16 against a limit of 4 gives (16 - 4) / 4
// = 3 points. The zero check must come before the division.
std::optional<Number> many_conditionals_penalties_for(const Thresholds& ths, const Segment& s) {
  const auto t = ths.number(Th::cc_mean);
  if (!t || t->is_zero() || !s.cc_mean) return std::nullopt;
  return max_of(Number(round_half_up((*s.cc_mean - *t) / *t)), Number(2));
}

bool more_than_one_function(const Thresholds& /*ths*/, const Segment& s) {
  return s.n_functions && *s.n_functions > 1;
}

// Yields to many_conditionals, so a segment is not charged for both its mean and its main body.
bool many_global_conditionals(const Thresholds& ths, const Segment& s) {
  if (many_conditionals(ths, s)) return false;
  return above(s.main_body_cc, Th::main_body_cc, ths);
}

// A main body value of 40 gives 4 - 1 = 3 points, while 10 gives 1 - 1 = 0. A result of 0 is still
// an answer, so the rule is listed without costing anything.
std::optional<Number> many_global_conditionals_penalties_for(const Segment& s) {
  if (!s.main_body_cc) return std::nullopt;
  const std::int64_t points = round_half_up(Number(Rational(*s.main_body_cc, 10))) - 1;
  return std::max<std::int64_t>(points, 0);
}

// --- function size and arguments

bool large_functions_in_general(const Thresholds& ths, const Segment& s) {
  if (few_functions(ths, s)) return false;
  return above(s.median_fn_loc, Th::median_fn_loc, ths);
}

bool missing_fn_arg_abstraction(const Thresholds& ths, const Segment& s) {
  if (!s.fn_args || few_functions(ths, s)) return false;
  // A missing mean is read as 0.0 here, unlike the absent measurements elsewhere that end the
  // comparison.
  return above(std::optional<Number>(s.fn_args->mean_args.value_or(Number(0.0))), Th::mean_fn_args, ths);
}

bool many_primitives(const Thresholds& ths, const Number& n_primitives) {
  return above(std::optional<Number>(n_primitives), Th::many_primitives, ths);
}

namespace {

// count / max(1, n-args): exact while there is at least one argument, a double otherwise.
Number share_of_arguments(std::int64_t count, std::int64_t n_args) {
  // A count of zero arguments must not become the divisor, so the share then equals the count
  // itself.
  if (n_args >= 1) return Number(count) / Number(n_args);
  return Number(count) / Number(1.0);
}

}  // namespace

Number primitive_args_ratio_from(const FnArgs& fn_args) {
  return share_of_arguments(fn_args.n_primitives.value_or(0), fn_args.n_args.value_or(1));
}

// Both the number of primitives and their share must exceed their limits. With limits of 10 and
// 0.5, 12 primitives among 20 arguments hold (0.6), but 8 among 10 fail on the number.
bool primitive_obsession(const Thresholds& ths, const Segment& s) {
  if (!s.fn_args || few_functions(ths, s)) return false;
  if (!many_primitives(ths, Number(s.fn_args->n_primitives.value_or(0)))) return false;
  return above(std::optional<Number>(primitive_args_ratio_from(*s.fn_args)), Th::primive_fn_args_ratio, ths);
}

bool any_excess_arguments(const Thresholds& /*ths*/, const Segment& s) {
  return s.fn_args && !s.fn_args->fns_with_many_args.empty();
}

bool constructor_over_injection(const Thresholds& /*ths*/, const Segment& s) {
  return s.fn_args && !s.fn_args->ctors_with_many_args.empty();
}

Number string_arguments_ratio_in(const Segment& s) {
  if (!s.fn_args) return Number(0.0);
  return share_of_arguments(s.fn_args->n_string_args.value_or(0), s.fn_args->n_args.value_or(1));
}

bool string_heavy_arguments(const Thresholds& ths, const Segment& s) {
  if (!s.fn_args || few_functions(ths, s)) return false;
  // An absent argument count is taken as 1, both for this test and for the divisor of the ratio.
  if (few_arguments(ths, s.fn_args->n_args.value_or(1))) return false;
  return above(std::optional<Number>(string_arguments_ratio_in(s)), Th::string_fn_args_ratio, ths);
}

}  // namespace hotspots_lumora::recommendations::brivance
