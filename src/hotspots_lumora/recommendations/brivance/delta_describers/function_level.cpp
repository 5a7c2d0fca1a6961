#include "hotspots_lumora/recommendations/brivance/delta_describers/function_level.hpp"

#include "hotspots_lumora/recommendations/brivance/delta_describers/common.hpp"
#include "hotspots_lumora/recommendations/brivance/function_scores/function_rules.hpp"

namespace hotspots_lumora::recommendations::brivance::delta_describers {

namespace {

using Opt = std::optional<Number>;

// The sentences of one value-comparing rule by change type; introduced and unchanged
// share the current-state text. Each text begins with the name.
struct Texts {
  std::string_view current;  // name, value, threshold
  std::string_view degraded;  // name, value before, value, threshold
  std::string_view improved;
  std::string_view fixed;  // name
};

std::string describe(const Texts& t, std::string_view change_type, const std::string& name, const Opt& before,
                     const Opt& value, const Opt& threshold) {
  switch (parse_change(change_type)) {
    case Change::Introduced:
    case Change::Unchanged: return fill(t.current, {name, whole(value), whole(threshold)});
    case Change::Degraded: return fill(t.degraded, {name, whole(before), whole(value), whole(threshold)});
    case Change::Improved: return fill(t.improved, {name, whole(before), whole(value), whole(threshold)});
    case Change::Fixed: break;
  }
  return fill(t.fixed, {name});
}

constexpr Texts kComplexMethod{
    "%s has a cyclomatic complexity of %d, threshold = %d",
    "%s increases in cyclomatic complexity from %d to %d, threshold = %d",
    "%s decreases in cyclomatic complexity from %d to %d, threshold = %d",
    "%s is no longer above the threshold for cyclomatic complexity",
};
constexpr Texts kDeepNested{
    "%s has a nested complexity depth of %d, threshold = %d",
    "%s increases in nested complexity depth from %d to %d, threshold = %d",
    "%s decreases in nested complexity depth from %d to %d, threshold = %d",
    "%s is no longer above the threshold for nested complexity depth",
};
constexpr Texts kLargeMethod{
    "%s has %d lines, threshold = %d",
    "%s increases from %d to %d lines of code, threshold = %d",
    "%s decreases from %d to %d lines of code, threshold = %d",
    "%s is no longer above the threshold for lines of code",
};
constexpr Texts kArguments{
    "%s has %d arguments, max arguments = %d",
    "%s increases from %d to %d arguments, max arguments = %d",
    "%s decreases from %d to %d arguments, max arguments = %d",
    "%s is no longer above the threshold for number of arguments",
};

template <class Fn, class ValueOf>
std::vector<ChangeDetail> by_value(const std::vector<Fn>& old_fns, const std::vector<Fn>& new_fns, ValueOf&& value_of,
                                   const Texts& texts, const Opt& threshold) {
  return change_details(old_fns, new_fns, value_of,
                        [&](std::string_view type, const std::string& name, const Opt& before, const Opt& value) {
                          return describe(texts, type, name, before, value, threshold);
                        });
}

const std::vector<ComplexFunction>& complex_functions_of(const Segment* s) {
  return s != nullptr ? s->complex_functions : empty_list<ComplexFunction>();
}

// Lines of code of the segment's long functions by name; the last entry of a name counts.
std::optional<std::int64_t> long_function_loc(const Segment* s, const std::string& name) {
  if (s == nullptr) return std::nullopt;
  const auto& fns = s->excess_long_functions;
  for (auto it = fns.rbegin(); it != fns.rend(); ++it)
    if (it->name == name) return it->loc;
  return std::nullopt;
}

std::vector<ComplexFunction> brain_methods(const Thresholds& ths, const Segment* s) {
  std::vector<ComplexFunction> out;
  if (s == nullptr) return out;
  const auto names = function_scores::names_of_brain_methods(ths, *s);
  if (names.empty()) return out;
  for (const auto& f : s->complex_functions)
    if (f.name && names.count(*f.name) != 0) out.push_back(f);
  return out;
}

const std::vector<BumpEntry>& bumpy_roads(const Segment* s) {
  if (s == nullptr || !s->bumps || !s->bumps->bumps_by_severity) return empty_list<BumpEntry>();
  return *s->bumps->bumps_by_severity;
}

// Only results that name their nested functions can be compared function by function.
const std::vector<NestedFunction>& nested_methods(const Segment* s) {
  if (s == nullptr || !s->nested || !s->nested->contains_named_nested_functions) return empty_list<NestedFunction>();
  return s->nested->nested_complexity_of_interest;
}

const std::vector<FunctionEntry>& ctors_with_many_args(const Segment* s) {
  if (s == nullptr || !s->fn_args) return empty_list<FunctionEntry>();
  return s->fn_args->ctors_with_many_args;
}

const std::vector<FunctionEntry>& fns_with_many_args(const Segment* s) {
  if (s == nullptr || !s->fn_args) return empty_list<FunctionEntry>();
  return s->fn_args->fns_with_many_args;
}

// Older analyses kept only the names of the functions with many arguments.
bool legacy_data(const Segment* s) {
  if (s == nullptr || !s->fn_args || s->fn_args->fns_with_many_args.empty()) return false;
  const FunctionEntry& first = s->fn_args->fns_with_many_args.front();
  return first.name && !first.start_line && !first.end_line && !first.value;
}

}  // namespace

std::string complex_method_description(std::string_view change_type, const Opt& value_before, const Opt& value,
                                       const std::string& name, const Opt& threshold) {
  return describe(kComplexMethod, change_type, name, value_before, value, threshold);
}

std::string large_method_description(std::string_view change_type, const std::string& name, const Opt& value_before,
                                     const Opt& value, const Opt& threshold) {
  return describe(kLargeMethod, change_type, name, value_before, value, threshold);
}

std::vector<ChangeDetail> complex_method_changes(const Thresholds& ths, const Segment* old_code,
                                                 const Segment* new_code) {
  const Opt threshold = ths.number(Th::god_function_cc);
  return change_details_star(
      complex_functions_of(old_code), complex_functions_of(new_code),
      [&](const ComplexFunction* o, const ComplexFunction* n) {
        const Opt before = o != nullptr ? number_of(o->cc) : std::nullopt;
        const Opt value = n != nullptr ? number_of(n->cc) : std::nullopt;
        const std::string name = name_of_pair(o, n);
        const std::string_view type = change_type_from(before, value);
        ChangeDetail d = detail_of(type, complex_method_description(type, before, value, name, threshold), value, before);
        // A function as complex as before that grew longer still got worse.
        if (type == kUnchanged) {
          const auto old_loc = long_function_loc(old_code, name);
          const auto new_loc = long_function_loc(new_code, name);
          if (old_loc && new_loc && *new_loc > *old_loc) {
            d.change_type = std::string(kDegraded);
            d.description = fill("%s already has high cyclomatic complexity, and now it increases in Lines of Code "
                                 "from %d to %d",
                                 {name, std::to_string(*old_loc), std::to_string(*new_loc)});
          }
        }
        return d;
      });
}

std::vector<ChangeDetail> brain_method_changes(const Thresholds& ths, const Segment* old_code,
                                               const Segment* new_code) {
  return change_details_star(brain_methods(ths, old_code), brain_methods(ths, new_code),
                             [](const ComplexFunction* o, const ComplexFunction* n) {
                               const std::string name = name_of_pair(o, n);
                               if (o == nullptr) return detail_of(kIntroduced, name + " is a brain method", {}, {});
                               if (n == nullptr)
                                 return detail_of(kFixed, name + " is no longer a brain method", {}, {});
                               return detail_of(kUnchanged, name + " is a brain method", {}, {});
                             });
}

std::vector<ChangeDetail> bumpy_road_changes(const Thresholds& ths, const Segment* old_code, const Segment* new_code) {
  const Opt nesting = ths.number(Th::min_bump_nesting_level_of_interest);
  const Opt min_bumps = ths.number(Th::n_bumps_min_thresholds);
  return change_details(
      bumpy_roads(old_code), bumpy_roads(new_code), [](const BumpEntry& b) { return number_of(b.bumps); },
      [&](std::string_view type, const std::string& name, const Opt& before, const Opt& value) {
        switch (parse_change(type)) {
          case Change::Introduced:
          case Change::Unchanged:
            return fill("%s has %d blocks with nested conditional logic. Any nesting of %d or deeper is considered. "
                        "Threshold is %d blocks per function",
                        {name, whole(value), whole(nesting), whole(min_bumps)});
          case Change::Degraded:
            return fill("%s increases from %d to %d logical blocks with deeply nested code, threshold is %d blocks "
                        "per function",
                        {name, whole(before), whole(value), whole(min_bumps)});
          case Change::Improved:
            return fill("%s decreases from %d to %d logical blocks with deeply nested code, threshold is %d blocks "
                        "per function",
                        {name, whole(before), whole(value), whole(min_bumps)});
          case Change::Fixed: break;
        }
        return fill("%s is no longer above the threshold for logical blocks with deeply nested code", {name});
      });
}

std::vector<ChangeDetail> deep_nested_complexity_changes(const Thresholds& ths, const Segment* old_code,
                                                         const Segment* new_code) {
  return by_value(
      nested_methods(old_code), nested_methods(new_code),
      [](const NestedFunction& f) { return number_of(f.nested_complexity); }, kDeepNested,
      ths.number(Th::nested_complexity_of_interest));
}

std::vector<ChangeDetail> large_method_changes(const Thresholds& ths, const Segment* old_code,
                                               const Segment* new_code) {
  const auto long_fns = [&](const Segment* s) {
    return s != nullptr ? function_scores::long_functions(ths, *s) : std::vector<LongFunction>{};
  };
  return by_value(
      long_fns(old_code), long_fns(new_code), [](const LongFunction& f) { return number_of(f.loc); }, kLargeMethod,
      ths.number(Th::god_function_loc));
}

std::vector<ChangeDetail> ctor_over_injection_changes(const Thresholds& ths, const Segment* old_code,
                                                      const Segment* new_code) {
  return by_value(
      ctors_with_many_args(old_code), ctors_with_many_args(new_code), function_scores::argument_count,
      kArguments, ths.number(Th::max_ctor_args));
}

std::vector<ChangeDetail> excess_function_arguments_changes(const Thresholds& ths, const Segment* old_code,
                                                            const Segment* new_code) {
  if (legacy_data(old_code) || legacy_data(new_code)) return {};
  return by_value(
      fns_with_many_args(old_code), fns_with_many_args(new_code), function_scores::argument_count,
      kArguments, ths.number(Th::max_fn_args));
}

}  // namespace hotspots_lumora::recommendations::brivance::delta_describers
