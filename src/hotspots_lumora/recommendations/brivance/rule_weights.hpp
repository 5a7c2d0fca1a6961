#pragma once

// The rule catalogue: the 38 rules that findings, penalties, weights, configuration and
// texts refer to, in their fixed order, with category, default weight, whether users may
// configure the weight, and the texts that explain each rule. This is the one copy.

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hotspots_lumora::recommendations::brivance {

inline constexpr std::string_view kCategoryCritical = "Critical Rule";
inline constexpr std::string_view kCategoryAdvisory = "Advisory Rule";
inline constexpr std::string_view kCategoryOrganizational = "Organizational";

inline constexpr double kMinimumWeight = 0.0;
inline constexpr double kMaximumWeight = 1.0;

struct RuleRecord {
  std::string_view name;
  // Finer-grained names the descriptions use for variants of a high-level rule; they carry
  // no penalty weight of their own.
  bool derived_rule = false;
  double weight = 1.0;
  bool configureable = true;
  std::string_view category;
  std::string_view description;
  std::string_view rationale;
  // The paragraphs of the long description: one or two.
  std::array<std::string_view, 2> why{};
  std::size_t why_count = 0;
};

// All 38 records in catalogue order.
std::span<const RuleRecord> described_rule_weights();

// Exact name lookup (no case folding, no trimming); nullptr for an unknown name.
const RuleRecord* name_to_rule(std::string_view name);

struct UserFacingRule {
  std::string_view name;
  std::string_view description;
};
std::vector<UserFacingRule> all_user_facing_described();

// The 27 records that are not derived, in catalogue order.
std::vector<RuleRecord> all_high_level_rules();
const std::set<std::string, std::less<>>& all_rule_names();

// Default weight of each high-level rule; nothing for derived or unknown names.
std::optional<double> rule_to_penalty_weight(std::string_view name);
const std::map<std::string, double, std::less<>>& rule_to_penalty_weight_table();

std::optional<std::string_view> description(std::string_view rule_name);
std::optional<std::string_view> rationale(std::string_view rule_name);
// The `why` paragraphs joined by a blank line; "" for an unknown name.
std::string long_description(std::string_view rule_name);

}  // namespace hotspots_lumora::recommendations::brivance
