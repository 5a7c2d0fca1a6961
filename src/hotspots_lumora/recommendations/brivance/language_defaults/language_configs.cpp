/*
 * Builds the rule set of a language by copying a given thresholds record and laying fixed values
 * over it, which also replaces whatever the caller had set for those keys. The C, Clojure, Go and
 * Perl builders add a weight table, itself a copy of the default weights with a few rows changed,
 * while Erlang and Elixir carry none. Elixir starts from the Erlang result. A weight table can
 * then be turned into a lookup by rule name.
 */
#include "hotspots_lumora/recommendations/brivance/language_defaults/language_configs.hpp"

#include <initializer_list>
#include <memory>
#include <utility>

#include "hotspots_lumora/recommendations/brivance/penalty_types.hpp"
#include "hotspots_lumora/recommendations/brivance/rule_weights.hpp"

namespace hotspots_lumora::recommendations::brivance::language_defaults {

namespace {

namespace pt = penalty_types;
using veltarion::util::Number;

struct Override {
  Th key;
  ThresholdValue value;
};

// Starts from a full copy of the default weights, so a rule that rows does not name keeps its
// default, and one the defaults lack is added.
WeightTable weights_with(std::initializer_list<std::pair<std::string_view, double>> rows) {
  WeightTable table(rule_to_penalty_weight_table().begin(), rule_to_penalty_weight_table().end());
  // A plain insert would leave the default weight in place for a rule already in the table.
  for (const auto& [rule, weight] : rows) table.insert_or_assign(std::string(rule), weight);
  return table;
}

// The result owns its own copies, so changing it touches neither the caller's record nor the
// static weight tables. Keys not listed in values keep what given holds.
LanguageRuleSet with_values(const Thresholds& given, std::optional<WeightTable> weights,
                            std::initializer_list<Override> values) {
  LanguageRuleSet out{given, std::move(weights)};
  for (const auto& v : values) out.thresholds.set(v.key, v.value);
  return out;
}

Number n(std::int64_t i) { return Number(i); }

// Callbacks that OTP behaviours and test suites require; they say nothing about cohesion.
const std::vector<std::string>& otp_callbacks() {
  static const std::vector<std::string> names{
      "all",          "code_change",      "end_per_group",  "end_per_suite",          "end_per_testcase",
      "groups",       "handle_call",      "handle_cast",    "handle_event",           "handle_event_function",
      "handle_info",  "init",             "init_per_group", "init_per_suite",         "init_per_testcase",
      "start_link",   "state_functions",  "stop",           "suite",                  "terminate"};
  return names;
}

}  // namespace

// The table is built on the first call and shared from then on; the language initialises a static
// local once, even with concurrent callers.
const WeightTable& rule_to_c_penalty_weight() {
  static const WeightTable table = weights_with({{pt::kBumpyRoad, 0.5}});
  return table;
}

const WeightTable& rule_to_clojure_penalty_weight() {
  static const WeightTable table =
      weights_with({{pt::kLocInSingleFile, 0.8}, {pt::kFunctionsInSingleModule, 0.5}});
  return table;
}

const WeightTable& rule_to_go_penalty_weight() {
  static const WeightTable table = weights_with({{pt::kBumpyRoad, 0.5}});
  return table;
}

const WeightTable& rule_to_perl_penalty_weight() {
  static const WeightTable table = weights_with({{pt::kBumpyRoad, 0.4}});
  return table;
}

LanguageRuleSet to_c_specific_thresholds(const Thresholds& given) {
  return with_values(given, rule_to_c_penalty_weight(),
                     {{Th::many_primitives, n(20)}, {Th::primive_fn_args_ratio, Number(0.6)},
                      {Th::many_functions, n(110)}});
}

LanguageRuleSet to_clojure_specific_thresholds(const Thresholds& given) {
  return with_values(given, rule_to_clojure_penalty_weight(),
                     {{Th::dear_god_function_loc, n(200)},
                      {Th::many_functions, n(100)},
                      {Th::many_large_assertion_blocks, n(4)},
                      {Th::god_function_loc, n(50)},
                      {Th::max_consecutive_assertion_statements, n(6)},
                      {Th::god_function_cc, n(8)},
                      {Th::gigantic_file_loc, n(4000)},
                      {Th::dear_god_function_cc, n(30)},
                      {Th::really_large_file_loc, n(2000)},
                      {Th::large_file_loc, n(400)}});
}

LanguageRuleSet to_go_specific_thresholds(const Thresholds& given) {
  return with_values(given, rule_to_go_penalty_weight(),
                     {{Th::many_primitives, n(15)},
                      {Th::primive_fn_args_ratio, Number(0.4)},
                      {Th::god_function_loc, n(80)},
                      {Th::dear_god_function_cc, n(150)},
                      {Th::cc_mean, n(5)}});
}

LanguageRuleSet to_perl_specific_thresholds(const Thresholds& given) {
  return with_values(given, rule_to_perl_penalty_weight(),
                     {{Th::large_data_declarations_delta_loc, n(800)},
                      {Th::many_primitives, n(15)},
                      {Th::god_function_loc, n(80)},
                      {Th::dear_god_function_cc, n(150)},
                      {Th::cc_mean, n(5)},
                      {Th::lcom4_suspected_low_cohesion, n(5)},
                      {Th::lcom4_low_cohesion, n(5)}});
}

// Having no weights means the language has no table of its own. Both cohesion limits get the same
// value, 4.
LanguageRuleSet to_erlang_specific_thresholds(const Thresholds& given) {
  return with_values(given, std::nullopt,
                     {{Th::lcom4_suspected_low_cohesion, n(4)},
                      {Th::lcom4_low_cohesion, n(4)},
                      {Th::functions_to_exclude_from_cohesion, otp_callbacks()}});
}

LanguageRuleSet to_elixir_specific_thresholds(const Thresholds& given) {
  // Only the thresholds of the Erlang rule set are carried on, so its OTP callbacks and cohesion
  // limits hold here too.
  return with_values(to_erlang_specific_thresholds(given).thresholds, std::nullopt,
                     {{Th::large_emdedded_code_block_warning_loc, n(100)},
                      {Th::large_emdedded_code_block_alert_loc, n(600)}});
}

// The lambda shares ownership of the table, so the lookup stays valid after this call and its
// copies use one map. For the Perl table, kBumpyRoad gives 0.4.
PenaltyWeightFn weight_fn_of(WeightTable table) {
  auto shared = std::make_shared<const WeightTable>(std::move(table));
  return [shared](std::string_view rule) -> std::optional<double> {
    // The map's transparent comparison allows a search by string_view without building a
    // std::string.
    const auto it = shared->find(rule);
    // An empty result keeps an unknown rule apart from a rule weighted 0.0.
    if (it == shared->end()) return std::nullopt;
    return it->second;
  };
}

}  // namespace hotspots_lumora::recommendations::brivance::language_defaults
