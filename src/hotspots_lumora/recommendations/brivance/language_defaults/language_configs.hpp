#pragma once

// The languages whose defaults differ enough to need a builder: each takes a thresholds record
// (callers pass the defaults) and returns it with the language's values laid over it. C,
// Clojure, Go and Perl also weigh some rules differently from the catalogue.

#include <map>
#include <optional>
#include <string>

#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"

namespace hotspots_lumora::recommendations::brivance::language_defaults {

// Rule name -> weight (0.0 to 1.0).
using WeightTable = std::map<std::string, double, std::less<>>;

// A language's thresholds and, for the few languages that have one, its own weight table.
struct LanguageRuleSet {
  Thresholds thresholds;
  std::optional<WeightTable> weights;
};

// The catalogue's default weights with the language's rows replaced.
const WeightTable& rule_to_c_penalty_weight();
const WeightTable& rule_to_clojure_penalty_weight();
const WeightTable& rule_to_go_penalty_weight();
const WeightTable& rule_to_perl_penalty_weight();

LanguageRuleSet to_c_specific_thresholds(const Thresholds& given);
LanguageRuleSet to_clojure_specific_thresholds(const Thresholds& given);
LanguageRuleSet to_go_specific_thresholds(const Thresholds& given);
LanguageRuleSet to_perl_specific_thresholds(const Thresholds& given);
LanguageRuleSet to_erlang_specific_thresholds(const Thresholds& given);
LanguageRuleSet to_elixir_specific_thresholds(const Thresholds& given);

// A lookup over a weight table: the rule's weight, nothing for a rule the table lacks.
PenaltyWeightFn weight_fn_of(WeightTable table);

}  // namespace hotspots_lumora::recommendations::brivance::language_defaults
