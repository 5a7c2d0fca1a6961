/*
 * Takes the findings that in-source directives switch off out of a project's two code segments. A
 * segment's directives are inverted into a map from rule to function names, then the segment is
 * moved through apply_directive once per rule, which picks the list to reduce. The nesting and
 * complexity maxima are refreshed last, because they are read from the heads of the reduced lists.
 * Names are the sole link between a directive and a finding, so entries sharing a name go
 * together.
 */
#include "hotspots_lumora/recommendations/brivance/directives/apply_brivance_directives.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "hotspots_lumora/recommendations/brivance/log_message.hpp"
#include "hotspots_lumora/recommendations/brivance/penalty_types.hpp"

namespace hotspots_lumora::recommendations::brivance::directives {

namespace {

namespace pt = penalty_types;
using veltarion::util::Number;
using veltarion::util::Rational;

constexpr std::string_view kUnknownName = "<unknown>";

// An absent rule yields a shared static empty set, so the result can be a reference in both cases
// and the map gains no entry. Otherwise it refers into the map, which must outlive it.
const NameSet& names_for(const RuleToFns& rule_to_fns, std::string_view rule) {
  static const NameSet none;
  const auto it = rule_to_fns.find(rule);
  return it == rule_to_fns.end() ? none : it->second;
}

// An entry without a name matches no directive and stays in its list.
bool named_in(const std::optional<std::string>& name, const NameSet& names) {
  return name.has_value() && names.contains(*name);
}
bool named_in(const std::string& name, const NameSet& names) { return names.contains(name); }

template <class Entry>
void drop_matching_fns(std::vector<Entry>& list, const NameSet& names) {
  if (names.empty()) return;
  std::erase_if(list, [&](const Entry& e) { return named_in(e.name, names); });
}

// An absent list becomes present and empty once there are names to remove; with no names it stays
// absent.
template <class Entry>
void drop_matching_fns(std::optional<std::vector<Entry>>& list, const NameSet& names) {
  if (names.empty()) return;
  if (!list) list.emplace();
  drop_matching_fns(*list, names);
}

// The record that holds a list, created empty when something is to be removed from it.
template <class Record>
Record& container(std::optional<Record>& record, const NameSet& names) {
  // With neither a record nor names the return would dereference an empty optional, so callers
  // test names before calling.
  if (!record && !names.empty()) record.emplace();
  return *record;
}

// The deepest entry's depth and name become the segment's nesting maximum.
void persist_max_nested_in(std::optional<Nested>& nested) {
  if (!nested) nested.emplace();
  const auto& list = nested->nested_complexity_of_interest;
  // The head is taken without comparing, so the list has to be ordered deepest first: depths 5 and
  // 4 with the first entry dropped give 4, and an emptied list gives 0 with the unknown name.
  nested->max_nested_complexity_depth = list.empty() ? 0 : list.front().nested_complexity;
  nested->max_nested_complexity_depth_name =
      list.empty() ? std::string(kUnknownName) : list.front().name.value_or(std::string(kUnknownName));
}

}  // namespace

bool directives_enabled_in(const RulesProject& project) { return !project.disable_brivance_custom_rules; }

CodeProperties apply_directives_to(const RulesProject& project, CodeProperties properties) {
  if (!directives_enabled_in(project)) return properties;
  properties.app_code = apply_directives_on_segment(std::move(properties.app_code));
  properties.test_code = apply_directives_on_segment(std::move(properties.test_code));
  return properties;
}

Segment apply_directives_on_segment(Segment segment) {
  if (!segment.directives || segment.directives->empty()) return segment;
  // Both tables hold their own copies of the names, so they stay valid while the segment,
  // directives included, is moved from call to call.
  const RuleToFns rule_to_fns = directives_to_rule_to_fn_predicate(segment.directives);
  const NameSet rules = all_rules_in(segment.directives);
  for (const auto& rule : rules) segment = apply_directive(std::move(segment), rule_to_fns, rule);
  return update_derived_properties(rules, std::move(segment));
}

// Merges directives by rule: f disabling A and B, and g disabling A, gives A the names f and g,
// and B the name f. Repeats collapse in the set.
RuleToFns directives_to_rule_to_fn_predicate(const std::optional<std::vector<FunctionDirective>>& directives) {
  RuleToFns out;
  if (!directives) return out;
  for (const auto& d : *directives)
    for (const auto& rule : d.rules) out[rule].insert(d.name);
  return out;
}

NameSet all_rules_in(const std::optional<std::vector<FunctionDirective>>& directives) {
  NameSet out;
  if (directives)
    for (const auto& d : *directives) out.insert(d.rules.begin(), d.rules.end());
  return out;
}

// Returns the segment with one rule's findings removed. Empty names leave the list-only rules
// without effect, while the constructor and duplication branches still rewrite their values. An
// unsupported rule is logged and changes nothing.
Segment apply_directive(Segment segment, const RuleToFns& rule_to_fns, std::string_view rule) {
  const NameSet& names = names_for(rule_to_fns, rule);
  if (rule == pt::kComplexMethod) {
    drop_matching_fns(segment.complex_functions, names);
  } else if (rule == pt::kComplexConditional) {
    drop_matching_fns(segment.complex_conditionals, names);
  } else if (rule == pt::kLargeMethod) {
    drop_matching_fns(segment.excess_long_functions, names);
  } else if (rule == pt::kBumpyRoad) {
    if (!names.empty()) drop_matching_fns(container(segment.bumps, names).bumps_by_severity, names);
  } else if (rule == pt::kExcessFunctionArguments) {
    if (!names.empty()) drop_matching_fns(container(segment.fn_args, names).fns_with_many_args, names);
  } else if (rule == pt::kDeepNestedComplexity) {
    if (!names.empty()) drop_matching_fns(container(segment.nested, names).nested_complexity_of_interest, names);
  } else if (rule == pt::kLargeAssertionBlocks) {
    if (!names.empty()) drop_matching_fns(container(segment.assertions, names).fns_with_large_assertion_blocks, names);
  } else if (rule == pt::kDuplicatedAssertionBlocks) {
    if (!names.empty()) drop_matching_fns(container(segment.assertions, names).fns_with_duplicated_assertions, names);
  } else if (rule == pt::kCtorOverInjection) {
    // Resets the segment's constructor maximum whichever function carries the directive.
    if (!segment.fn_args) segment.fn_args.emplace();
    segment.fn_args->max_ctor_arg_name = std::string(kUnknownName);
    segment.fn_args->max_ctor_args = 0;
  } else if (rule == pt::kCodeDuplication || rule == pt::kHighDegreeOfCodeDuplication ||
             rule == pt::kDuplicatedFunctionBlocks) {
    segment = directive_for_code_duplication(std::move(segment), names);
  } else if (rule == pt::kBrainMethod) {
    // A brain method is a function found in four lists at once, so its name is taken out of each
    // of them. The derived map holds just those four rules, which ends the recursion after one
    // level.
    const RuleToFns derived = brain_method_to_derived_rules_fns(rule_to_fns);
    for (const auto r : {pt::kComplexMethod, pt::kLargeMethod, pt::kExcessFunctionArguments, pt::kDeepNestedComplexity})
      segment = apply_directive(std::move(segment), derived, r);
  } else {
    spdlog::warn(blank_joined("Trying to apply unsupported brivance directive: ", rule, " (ignoring this rule)"));
  }
  return segment;
}

// Recounts the clones from what is left, even when names is empty: 3 entries with one of them
// named, in a segment of 10 functions, give 2 clones and a ratio of 2 over 10.
Segment directive_for_code_duplication(Segment segment, const NameSet& names) {
  drop_matching_fns(segment.fns_with_duplicated_code, names);
  const auto k = static_cast<std::int64_t>(segment.fns_with_duplicated_code.size());
  // A stored count of 0 would make the quotient undefined; it counts as 1 like an absent one.
  const std::int64_t n = segment.n_functions.value_or(1) > 0 ? segment.n_functions.value_or(1) : 1;
  segment.n_clones = k;
  segment.clone_ratio = Number(Rational(k, n));
  return segment;
}

RuleToFns brain_method_to_derived_rules_fns(const RuleToFns& rule_to_fns) {
  const NameSet& names = names_for(rule_to_fns, pt::kBrainMethod);
  RuleToFns out;
  for (const auto r : {pt::kComplexMethod, pt::kLargeMethod, pt::kExcessFunctionArguments, pt::kDeepNestedComplexity})
    out.emplace(std::string(r), names);
  return out;
}

Segment update_derived_properties(const NameSet& rules, Segment segment) {
  if (rules.contains(pt::kDeepNestedComplexity) || rules.contains(pt::kBrainMethod)) persist_max_nested_in(segment.nested);
  if (rules.contains(pt::kComplexMethod)) {
    // The first entry stands for the maximum without a search, so the list must run from the
    // highest complexity down; an entry lacking a value counts as 0.
    const auto& list = segment.complex_functions;
    segment.cc_max = list.empty() ? 0 : list.front().cc.value_or(0);
    segment.cc_max_name = list.empty() ? std::string(kUnknownName) : list.front().name.value_or(std::string(kUnknownName));
  }
  return segment;
}

}  // namespace hotspots_lumora::recommendations::brivance::directives
