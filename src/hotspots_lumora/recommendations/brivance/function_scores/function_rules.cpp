/*
 * Answers which functions of a segment break the function-level rules and how many points that
 * costs. Queries read the segment's finding lists, predicates test them for content, and penalties
 * combine them by function name. Points are set off against each other: conditional points are
 * subtracted from complexity points, and long functions that are also complex are left out of the
 * length penalty. Segments with no complex functions listed fall back to a formula on the stored
 * maxima. An empty penalty means a required threshold is missing or zero.
 */
#include "hotspots_lumora/recommendations/brivance/function_scores/function_rules.hpp"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <vector>

#include "hotspots_lumora/recommendations/brivance/function_scores/function_length_rules.hpp"
#include "hotspots_lumora/recommendations/brivance/function_scores/penalty_ranges.hpp"

namespace hotspots_lumora::recommendations::brivance::function_scores {

namespace {

using veltarion::util::max_of;
using veltarion::util::min_of;

const std::optional<std::string>& name_of(const FunctionEntry& f) { return f.name; }
const std::optional<std::string>& name_of(const ComplexFunction& f) { return f.name; }
const std::optional<std::string>& name_of(const NestedFunction& f) { return f.name; }
// By value, because the plain string has to be wrapped in an optional; a reference would point to
// a temporary.
std::optional<std::string> name_of(const LongFunction& f) { return f.name; }

template <class Fn>
std::set<std::string> names_in(const std::vector<Fn>& fns) {
  std::set<std::string> names;
  // The first entry decides for the whole list: if it has no name, the result is empty whatever
  // follows.
  if (fns.empty() || !name_of(fns.front())) return names;
  for (const auto& f : fns)
    if (const auto n = name_of(f)) names.insert(*n);
  return names;
}

// Name and both lines together make the key, so two functions that share a name stay apart.
template <class Fn>
std::set<FunctionLocation> locations_in(const std::vector<Fn>& fns) {
  std::set<FunctionLocation> out;
  for (const auto& f : fns) out.insert(FunctionLocation{name_of(f), f.start_line, f.end_line});
  return out;
}

template <class T>
std::set<T> intersection(const std::set<T>& a, const std::set<T>& b) {
  std::set<T> out;
  std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::inserter(out, out.end()));
  return out;
}

// A usable divisor: present and not zero.
std::optional<Number> divisor(const Thresholds& ths, Th key) {
  auto v = ths.number(key);
  if (!v || v->is_zero()) return std::nullopt;
  return v;
}

// measured / upper * maximum, growing linearly and uncapped.
Number distribute_penalty_for(const Number& measured, const Number& upper, const Number& maximum) {
  return measured / upper * maximum;
}

// Adds up the shares of the function's conditionals and applies the floor once to the sum, not to
// each share. The result always holds a value, which callers rely on when they dereference it;
// alert must not be zero.
std::optional<Number> complex_conditional_punishment_for(const Number& alert, const ComplexConditionalFunction& f) {
  Number sum = 0;
  for (const auto& d : f.details)
    sum = sum + distribute_penalty_for(Number(d.branches), alert, Number(kMaxPenaltyForComplexConditional));
  return max_of(Number(kMinPenaltyForComplexConditional), sum);
}

// The branches alert the conditionals' points divide by, or none when it is zero.
std::optional<Number> conditional_alert(const Thresholds& ths) {
  // A missing threshold takes the default instead of ending the calculation.
  const Number alert = ths.number(Th::complex_conditional_max_branches_alert)
                           .value_or(Number(kDefaultComplexConditionalMaxBranchesAlert));
  if (alert.is_zero()) return std::nullopt;
  return alert;
}

// The last complex conditional listed under each name, in name order: the rows of the points
// table before any points are worked out, so callers pay only for the rows they read.
std::map<std::string_view, const ComplexConditionalFunction*> last_conditional_by_name(const Segment& s) {
  std::map<std::string_view, const ComplexConditionalFunction*> out;
  // A later entry replaces the pointer of an earlier one with the same name. Keys and pointers
  // both refer into the segment, so the map must not outlive it.
  for (const auto& f : s.complex_conditionals) out.insert_or_assign(f.name, &f);
  return out;
}

// A non-empty list is proof enough; without one the stored maximum must lie strictly above the
// limit.
bool god_function_cc_exists(const Thresholds& ths, const Segment& s) {
  if (!s.complex_functions.empty()) return true;
  const auto god_cc = ths.number(Th::god_function_cc);
  return s.cc_max && god_cc && Number(*s.cc_max) > *god_cc;
}

// For every complex function takes the larger of two figures, complexity points less its
// conditional points or its length points, then clamps the sum for the segment. With 12
// complexity, 4 conditional and 6 length points a function adds max(8, 6) = 8. The deducted
// conditional points are counted separately by penalties_for_complex_conditional.
std::optional<Number> maximum_penalty_for_fns_that_are_both_large_and_complex(const Thresholds& ths,
                                                                              const Segment& s) {
  const auto dear_cc = divisor(ths, Th::dear_god_function_cc);
  const auto dear_loc = divisor(ths, Th::dear_god_function_loc);
  const auto alert = conditional_alert(ths);
  // These checks let the loop divide, and dereference the results of penalty_for and
  // complex_conditional_punishment_for, without testing again.
  if (!dear_cc || !dear_loc || !alert) return std::nullopt;
  const auto conditionals = last_conditional_by_name(s);
  std::map<std::string, std::int64_t> loc_by_name;
  for (const auto& f : s.excess_long_functions) loc_by_name[f.name] = f.loc;
  Number sum = 0;
  for (const auto& f : s.complex_functions) {
    const Number cc_points = distribute_penalty_for(Number(f.cc.value_or(0)), *dear_cc, Number(kHighCcPenalty));
    Number conditional_points = 0;
    std::int64_t loc = 0;
    // A nameless function cannot be looked up, so it gets no deduction and a length of 0. A named
    // one missing from the long-function list also keeps length 0.
    if (f.name) {
      if (const auto it = conditionals.find(*f.name); it != conditionals.end())
        conditional_points = *complex_conditional_punishment_for(*alert, *it->second);
      if (const auto it = loc_by_name.find(*f.name); it != loc_by_name.end()) loc = it->second;
    }
    const Number length_points = *penalty_for(*dear_loc, Number(loc));
    sum = sum + max_of(cc_points - conditional_points, length_points);
  }
  return min_of(Number(kMaxCcPenaltyForMultipleFunctions), max_of(Number(kMinPenaltyForLongAndComplexFunctions), sum));
}

std::optional<Number> legacy_format_penalties_for_complex_function(const Thresholds& ths, const Segment& s) {
  const auto dear_cc = divisor(ths, Th::dear_god_function_cc);
  const auto dear_loc = divisor(ths, Th::dear_god_function_loc);
  if (!dear_cc || !dear_loc) return std::nullopt;
  // The extra cc_max test guards the dereference below, since god_function_cc_exists also says yes
  // for a non-empty list alone.
  const bool cc_hit = god_function_cc_exists(ths, s) && s.cc_max;
  const Number cc_penalty =
      cc_hit ? min_of(Number(kMaxCcPenalty),
                      max_of(Number(3), distribute_penalty_for(Number(*s.cc_max), *dear_cc, Number(kHighCcPenalty))))
             : Number(1);
  // A true answer implies that longest_fn_loc is present, so it can be dereferenced below.
  const bool loc_hit = god_function_loc_exists(ths, s).value_or(false);
  const Number loc_penalty =
      loc_hit ? min_of(Number(kMaxLocPenalty),
                       max_of(Number(1), distribute_penalty_for(Number(*s.longest_fn_loc), *dear_loc,
                                                                Number(kHighLocPenalty))))
              : Number(0);
  // When one name holds both maxima the penalties multiply, with the length factor under a cap of
  // its own: 6 and 3 give 18 if that cap allows 3. A side that misses its limit counts as factor 1
  // and leaves the other unchanged.
  if (s.cc_max_name == s.longest_fn_loc_name)
    return cc_penalty * (loc_hit ? min_of(loc_penalty, Number(kLowerLocPenalty)) : Number(1));
  // For different names the penalties add up. A complexity miss is stored as 1, which suits a
  // factor but not a sum, so 0 is used instead.
  return (cc_hit ? cc_penalty : Number(0)) + loc_penalty;
}

}  // namespace

// --- queries

const std::vector<ComplexFunction>& complex_functions(const Segment& s) { return s.complex_functions; }

std::vector<NestedFunction> deeply_nested_functions(const Segment& s) {
  if (!s.nested) return {};
  return s.nested->nested_complexity_of_interest;
}

std::vector<LongFunction> long_functions(const Thresholds& ths, const Segment& s) {
  return long_functions_in(ths, s.excess_long_functions);
}

std::vector<FunctionEntry> excess_arguments_functions(const Segment& s) {
  if (!s.fn_args) return {};
  return s.fn_args->fns_with_many_args;
}

std::optional<Number> argument_count(const FunctionEntry& f) {
  if (f.n_args) return Number(*f.n_args);
  return f.value;
}

std::vector<FunctionEntry> bumpy_roads_functions(const Segment& s) {
  if (!s.bumps || !s.bumps->bumps_by_severity) return {};
  std::vector<FunctionEntry> out;
  out.reserve(s.bumps->bumps_by_severity->size());
  for (const auto& b : *s.bumps->bumps_by_severity) out.push_back({b.name, b.start_line, b.end_line, std::nullopt});
  return out;
}

std::set<std::string> names_of_functions_in(const std::vector<FunctionEntry>& fns) { return names_in(fns); }
std::set<std::string> names_of_functions_in(const std::vector<ComplexFunction>& fns) { return names_in(fns); }
std::set<std::string> names_of_functions_in(const std::vector<NestedFunction>& fns) { return names_in(fns); }
std::set<std::string> names_of_functions_in(const std::vector<LongFunction>& fns) { return names_in(fns); }

std::set<std::string> names_of_long_functions_in(const Thresholds& ths, const Segment& s) {
  return names_in(long_functions(ths, s));
}

std::set<std::string> names_of_deeply_nested_functions_in(const std::optional<Nested>& nested) {
  if (!nested) return {};
  return names_in(nested->nested_complexity_of_interest);
}

std::set<std::string> names_of_excess_arguments_functions_in(const std::optional<FnArgs>& fn_args) {
  if (!fn_args) return {};
  return names_in(fn_args->fns_with_many_args);
}

std::set<std::string> names_of_complex_functions(const Segment& s) { return names_in(s.complex_functions); }

namespace {

const std::string* name_ptr(const std::optional<std::string>& name) { return name ? &*name : nullptr; }
const std::string* name_ptr(const FunctionEntry& f) { return name_ptr(f.name); }
const std::string* name_ptr(const ComplexFunction& f) { return name_ptr(f.name); }
const std::string* name_ptr(const NestedFunction& f) { return name_ptr(f.name); }
const std::string* name_ptr(const LongFunction& f) { return &f.name; }

// The names names_in reads from `fns`, sorted and once each, as views into the list.
template <class Fn>
std::vector<std::string_view> sorted_names(const std::vector<Fn>& fns) {
  std::vector<std::string_view> out;
  // Same first-entry rule as names_in, so the two readers agree on a list with nameless entries.
  if (fns.empty() || !name_ptr(fns.front())) return out;
  out.reserve(fns.size());
  for (const auto& f : fns)
    if (const std::string* n = name_ptr(f)) out.emplace_back(*n);
  // std::unique removes only neighbouring repeats, and the binary search in keep_common needs
  // sorted input.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// Keeps in `names` the views `other` holds too; both sorted.
void keep_common(std::vector<std::string_view>& names, const std::vector<std::string_view>& other) {
  std::erase_if(names, [&](std::string_view n) { return !std::binary_search(other.begin(), other.end(), n); });
}

}  // namespace

// The names in all four lists, read as views and intersected before any is copied: every review
// asks this several times of each segment, and building four sets of names cost far more.
std::set<std::string> names_of_brain_methods(const Thresholds& ths, const Segment& s) {
  // A missing record means one of the four lists is empty, so no name can be in all of them.
  if (!s.nested || !s.fn_args) return {};
  std::vector<std::string_view> names = sorted_names(s.complex_functions);
  if (names.empty()) return {};
  const auto long_ones = long_functions(ths, s);
  // keep_common just erases, so the surviving views still point into s.complex_functions and not
  // into the local long_ones.
  keep_common(names, sorted_names(long_ones));
  if (!names.empty()) keep_common(names, sorted_names(s.nested->nested_complexity_of_interest));
  if (!names.empty()) keep_common(names, sorted_names(s.fn_args->fns_with_many_args));
  std::set<std::string> out;
  for (const auto name : names) out.emplace_hint(out.end(), name);
  return out;
}

// Stricter than names_of_brain_methods: an entry must agree in name, start and end line across all
// four lists, so the result can be empty while that function still finds a name.
std::set<FunctionLocation> brain_method_functions(const Thresholds& ths, const Segment& s) {
  return intersection(intersection(locations_in(long_functions(ths, s)), locations_in(s.complex_functions)),
                      intersection(locations_in(deeply_nested_functions(s)),
                                   locations_in(excess_arguments_functions(s))));
}

std::map<std::string, std::size_t> brain_method_records(const Thresholds& ths, const Segment& s) {
  std::map<std::string, std::size_t> out;
  const auto names = names_of_brain_methods(ths, s);
  if (names.empty()) return out;
  const auto with_all_traits = brain_method_functions(ths, s);
  const auto& fns = s.complex_functions;
  const auto of_a_brain_method = [&](const ComplexFunction& f) { return f.name && names.count(*f.name) != 0; };
  // The first pass records an entry whose exact location is in all four lists, and the second
  // fills in names that have none, using their first entry. As try_emplace keeps what is there, f
  // at indexes 0 and 3 with only 3 matching everywhere gives 3. Every brain method gets an index,
  // since its name came from this list.
  for (std::size_t i = 0; i < fns.size(); ++i)
    if (of_a_brain_method(fns[i]) &&
        with_all_traits.count(FunctionLocation{fns[i].name, fns[i].start_line, fns[i].end_line}) != 0)
      out.try_emplace(*fns[i].name, i);
  for (std::size_t i = 0; i < fns.size(); ++i)
    if (of_a_brain_method(fns[i])) out.try_emplace(*fns[i].name, i);
  return out;
}

std::function<bool(std::string_view)> make_fn_name_to_complex_conditional(const Thresholds& /*ths*/,
                                                                          const Segment& s) {
  // The closure owns copied names, so it stays usable after the segment is gone; the transparent
  // comparison lets it look up a view without building a string.
  std::set<std::string, std::less<>> names;
  for (const auto& f : s.complex_conditionals) names.insert(f.name);
  return [names = std::move(names)](std::string_view name) { return names.find(name) != names.end(); };
}

std::optional<std::map<std::string, Number>> complex_conditionals_to_fn_to_penalty_points(const Thresholds& ths,
                                                                                          const Segment& s) {
  const auto alert = conditional_alert(ths);
  if (!alert) return std::nullopt;
  std::map<std::string, Number> points;
  for (const auto& [name, f] : last_conditional_by_name(s))
    points.emplace_hint(points.end(), name, *complex_conditional_punishment_for(*alert, *f));
  return points;
}

// --- predicates

bool brain_method_exists(const Thresholds& ths, const Segment& s) { return !names_of_brain_methods(ths, s).empty(); }

bool complex_function_exists(const Thresholds& ths, const Segment& s) { return god_function_cc_exists(ths, s); }

bool complex_conditional_exists(const Thresholds& /*ths*/, const Segment& s) { return !s.complex_conditionals.empty(); }

bool large_function_exists(const Thresholds& ths, const Segment& s) { return !long_functions(ths, s).empty(); }

bool very_long_loc_function_exists(const Thresholds& ths, const Segment& s) {
  const auto dear_loc = ths.number(Th::dear_god_function_loc);
  return s.longest_fn_loc && dear_loc && Number(*s.longest_fn_loc) > *dear_loc;
}

// --- penalties

std::optional<Number> penalties_for_brain_methods(const Thresholds& ths, const Segment& s) {
  // Names are counted once, so functions sharing a name cost one method's points; the result
  // always holds a value, which is 0 when there are none.
  return Number(static_cast<std::int64_t>(names_of_brain_methods(ths, s).size()) * kPointsPerBrainMethod);
}

std::optional<Number> penalties_for_complex_function(const Thresholds& ths, const Segment& s) {
  if (!s.complex_functions.empty()) return maximum_penalty_for_fns_that_are_both_large_and_complex(ths, s);
  return legacy_format_penalties_for_complex_function(ths, s);
}

std::optional<Number> penalties_for_complex_conditional(const Thresholds& ths, const Segment& s) {
  const auto alert = conditional_alert(ths);
  if (!alert) return std::nullopt;
  Number sum = 0;
  // The floor was already applied per function, and the sum has no cap. For a name listed twice
  // just the last entry counts.
  for (const auto& [name, f] : last_conditional_by_name(s)) sum = sum + *complex_conditional_punishment_for(*alert, *f);
  return sum;
}

std::optional<Number> penalties_for_long_functions(const Thresholds& ths, const Segment& s) {
  const auto long_names = names_of_long_functions_in(ths, s);
  const auto complex_names = names_of_complex_functions(s);
  std::vector<LongFunction> not_complex;
  // Functions that are also complex are left out, because their length was weighed in the
  // complexity penalty.
  for (const auto& f : s.excess_long_functions)
    if (long_names.count(f.name) != 0 && complex_names.count(f.name) == 0) not_complex.push_back(f);
  // Answered early because penalties_for_length would raise an empty list to a positive minimum.
  if (not_complex.empty()) return Number(0);
  return function_scores::penalties_for_long_functions(ths, not_complex);
}

}  // namespace hotspots_lumora::recommendations::brivance::function_scores
