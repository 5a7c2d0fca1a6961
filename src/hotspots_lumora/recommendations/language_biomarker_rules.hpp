#pragma once

// The thresholds record of a file: its language's defaults (chosen by extension), the project's
// configured weights scaled by the language's own weights, and the matching rule set of the
// repository's rules file, separately for application code and test code. Also the signature
// of a whole rule configuration, which tells stored results computed under another one apart.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"
#include "hotspots_lumora/recommendations/brivance/language_defaults/language_configs.hpp"
#include "hotspots_lumora/recommendations/brivance/user_configureable_rules.hpp"

namespace hotspots_lumora::recommendations {

using brivance::FileRules;
using brivance::RulesetLookup;
using brivance::RulesProject;
using brivance::Thresholds;
using brivance::language_defaults::LanguageRuleSet;
using brivance::language_defaults::WeightTable;

// What the rule resolution reads of a review's context.
struct RulesContext {
  // Shared with the review context it came from: a review reads the compiled rule sets, never
  // copies them.
  std::shared_ptr<const RulesetLookup> brivance_custom_rules;
  brivance::AnalysisPathFn analysis_path_fn;
};

// The language rule set of an extension as `extension_of` gives it (".c"); nothing when the
// extension has none of its own.
const LanguageRuleSet* extension_to_rules(std::string_view extension);
// The extension's rule set, or the 45 defaults without a weight table.
const LanguageRuleSet& language_rule_set_for(std::string_view extension);

FileRules rules_for(const RulesProject& project, const RulesContext& context, std::string_view file_name);
// The language's rules alone, as if nobody had configured anything.
FileRules unbiased_rules_for(std::string_view file_name);
Thresholds add_language_metadata(std::string_view extension, Thresholds ths);

// The configured weights of known rules within 0.0..1.0; others are dropped (unknown names
// silently, out-of-range weights with a warning).
WeightTable filter_rules_in_use_from(const std::optional<WeightTable>& configured);
std::optional<WeightTable> re_weight_based_on(const std::optional<WeightTable>& configured,
                                              const std::optional<WeightTable>& language_weights);

struct SegmentRuleOverrides {
  bool default_rules_overriden = false;
  std::vector<std::string> overridden_thresholds;  // user-facing names
};
struct RuleOverrides {
  SegmentRuleOverrides app_code;
  SegmentRuleOverrides test_code;
};
RuleOverrides rule_overrides(const RulesProject& project, const RulesContext& context, std::string_view file_name);
SegmentRuleOverrides rule_overrides_of(const brivance::FileCustomRules& custom);


// 40 lowercase hex digits over the version, the configured weights and the rule sets' globs and
// rules (thresholds do not take part).
std::string persistable_signature_of(const RulesProject& project, const RulesetLookup* lookup, int version);
std::string persist_brivance_config_signature(const RulesProject& project, const RulesContext& context);
std::optional<std::string> brivance_signature_from(const brivance::AnalysisPathFn& analysis_path_fn);

}  // namespace hotspots_lumora::recommendations
