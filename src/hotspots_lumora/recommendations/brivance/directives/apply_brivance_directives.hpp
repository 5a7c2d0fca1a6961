#pragma once

// Applying in-code directives: in each segment, the findings of the functions a directive names
// leave the lists their rules are scored from, and the summary values that repeat the heads of
// those lists are brought back in step. Scoring then reads the reduced segment.

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "hotspots_lumora/recommendations/brivance/user_configureable_rules.hpp"
#include "hotspots_lumora/recommendations/code_properties.hpp"

namespace hotspots_lumora::recommendations::brivance::directives {

using NameSet = std::set<std::string, std::less<>>;
// Rule name -> the functions for which some directive disables it.
using RuleToFns = std::map<std::string, NameSet, std::less<>>;

bool directives_enabled_in(const RulesProject& project);
CodeProperties apply_directives_to(const RulesProject& project, CodeProperties properties);
Segment apply_directives_on_segment(Segment segment);

RuleToFns directives_to_rule_to_fn_predicate(const std::optional<std::vector<FunctionDirective>>& directives);
NameSet all_rules_in(const std::optional<std::vector<FunctionDirective>>& directives);
Segment apply_directive(Segment segment, const RuleToFns& rule_to_fns, std::string_view rule);
Segment directive_for_code_duplication(Segment segment, const NameSet& names);
RuleToFns brain_method_to_derived_rules_fns(const RuleToFns& rule_to_fns);
Segment update_derived_properties(const NameSet& rules, Segment segment);

}  // namespace hotspots_lumora::recommendations::brivance::directives
