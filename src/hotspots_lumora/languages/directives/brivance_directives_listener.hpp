#pragma once

// Collects what one comment line disables while its directive parse tree is walked.

#include <string>
#include <vector>

#include "VeltarionDirectivesBaseListener.h"
#include "hotspots_lumora/recommendations/brivance/directives/parse_brivance_directives.hpp"

namespace hotspots_lumora::languages::directives {

class DisableBrivanceRules {
 public:
  struct DisabledRule {
    std::string rule_name;  // as written: with its double quotes and any backslashes
  };
  void disable(std::string rule_name) { specific_rules.push_back({std::move(rule_name)}); }
  std::vector<DisabledRule> specific_rules;
};

class BrivanceDirectivesListener : public generated::VeltarionDirectivesBaseListener {
 public:
  void enterDisable_all(generated::VeltarionDirectivesParser::Disable_allContext* ctx) override;
  void enterDisable_specific_rule(generated::VeltarionDirectivesParser::Disable_specific_ruleContext* ctx) override;
  const std::vector<DisableBrivanceRules::DisabledRule>& disabled() const { return discovered_rules.specific_rules; }

  bool disable_all_rules = false;
  DisableBrivanceRules discovered_rules;
};

// The listener's findings: rule names with every double quote removed.
recommendations::brivance::directives::DirectiveRequests the_directives(const BrivanceDirectivesListener& listener);

// One comment text through the directive grammar.
recommendations::brivance::directives::DirectiveRequests parse_directives(std::string_view file_path,
                                                                          std::string_view text);

}  // namespace hotspots_lumora::languages::directives
