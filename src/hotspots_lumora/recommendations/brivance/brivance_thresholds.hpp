#pragma once

// Thresholds of one segment of a file (`ths`): the defaults below merged with the language's
// values and the repository's overrides, plus the segment's rule-weight function and the
// language metadata. Every rule reads its thresholds from a `Thresholds`, never from the
// defaults table directly. A missing threshold makes the rules that need it not fire
// (except where a rule states its own fallback).

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "hotspots_lumora/recommendations/brivance/supported_languages.hpp"
#include "veltarion/util/rational.hpp"

namespace hotspots_lumora::recommendations::brivance {

enum class Th : std::uint8_t {
  // function size and complexity
  god_function_loc,
  dear_god_function_loc,
  god_function_cc,
  dear_god_function_cc,
  nested_complexity_of_interest,
  complex_conditional_max_branches_warning,
  complex_conditional_max_branches_alert,
  min_bump_nesting_level_of_interest,
  n_bumps_min_thresholds,
  n_bumps_large_threshold,
  n_bumps_severe_threshold,
  // function arguments
  max_fn_args,
  max_ctor_args,
  mean_fn_args,
  many_primitives,
  primive_fn_args_ratio,
  string_fn_args_ratio,
  minimum_fn_args_for_ratio_checks,
  // file size, structure and cohesion
  large_file_loc,
  really_large_file_loc,
  gigantic_file_loc,
  enable_large_data_declarations,
  large_data_declarations_delta_loc,
  many_functions,
  few_functions,
  median_fn_loc,
  cc_mean,
  main_body_cc,
  minimum_loc_for_cohesion_calculation,
  lcom4_low_cohesion,
  lcom4_suspected_low_cohesion,
  functions_to_exclude_from_cohesion,
  // duplication and test code
  n_clones,
  clone_ratio,
  many_code_clones,
  small_file_loc,
  duplication_min_similarity_for_copy_paste,
  duplication_min_fn_length_loc,
  max_consecutive_assertion_statements,
  many_large_assertion_blocks,
  // social signals and trends
  ownership_for_one_developer_warning,
  knowledge_loss_for_former_contributors_warning,
  fractal_value_for_congestion,
  many_authors,
  complexity_delta_in_cc_for_trend_warning,
  // no defaults: only a language or a repository supplies them
  large_emdedded_code_block_warning_loc,
  large_emdedded_code_block_alert_loc,
  kCount
};

inline constexpr std::size_t kThresholdKeyCount = static_cast<std::size_t>(Th::kCount);

enum class ThresholdKind : std::uint8_t { Integer, Double, Flag, NameSet };

struct ThresholdDefinition {
  Th key;
  std::string_view name;  // the key as configuration and stored results spell it
  ThresholdKind kind;
  bool has_default;
  double default_value;  // integers and flags (1.0 = true) as well; a name set defaults empty
};

// Every threshold key, in the order of `Th`; the 45 with `has_default` are the defaults.
std::span<const ThresholdDefinition> threshold_definitions();
std::optional<Th> threshold_key(std::string_view name);
std::string_view threshold_name(Th key);

using ThresholdValue = std::variant<veltarion::util::Number, bool, std::vector<std::string>>;

// Weight of a rule by name; nothing for a rule the function does not know.
using PenaltyWeightFn = std::function<std::optional<double>(std::string_view rule_name)>;

class Thresholds {
 public:
  bool has(Th key) const { return values_[index(key)].has_value(); }
  // The value when present and numeric.
  std::optional<veltarion::util::Number> number(Th key) const;
  std::optional<bool> flag(Th key) const;
  // nullptr when absent or not a name set.
  const std::vector<std::string>* names(Th key) const;
  const std::optional<ThresholdValue>& value(Th key) const { return values_[index(key)]; }

  Thresholds& set(Th key, ThresholdValue value);
  Thresholds& erase(Th key);

  // Optional: without it scoring uses the catalogue's default weights.
  PenaltyWeightFn penalty_weight_fn;
  std::optional<LanguageMetadata> language;
  // Set when the rules that apply to the file set any rule weight or threshold, with the
  // user-facing names of the thresholds they set (in no defined order).
  bool default_rules_overriden = false;
  std::vector<std::string> overridden_thresholds;

 private:
  static std::size_t index(Th key) { return static_cast<std::size_t>(key); }
  std::array<std::optional<ThresholdValue>, kThresholdKeyCount> values_{};
};

// The 45 defaults, with no weight function and no language.
const Thresholds& default_penalty_point_thresholds();

// The rules of one file: the thresholds of each segment.
struct FileRules {
  Thresholds app_code;
  Thresholds test_code;
};

}  // namespace hotspots_lumora::recommendations::brivance
