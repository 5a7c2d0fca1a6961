#pragma once

// What end-to-end tests read from the JSON of a review and of a delta finding: the smell
// categories of each function, and the change type of each category.

#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace vx_test {

using Smells = std::map<std::string, std::set<std::string>>;

// Function name to the categories of its code smells, from a review's
// "function-level-code-smells".
inline Smells function_smells(const nlohmann::ordered_json& review) {
  Smells out;
  for (const auto& fn : review.at("function-level-code-smells")) {
    for (const auto& smell : fn.at("code-smells")) {
      out[fn.at("function").get<std::string>()].insert(smell.at("category").get<std::string>());
    }
  }
  return out;
}

// Category to change type, from a delta finding's "change-details".
inline std::map<std::string, std::string> change_types(const nlohmann::ordered_json& finding) {
  std::map<std::string, std::string> changes;
  for (const auto& c : finding.at("change-details")) changes[c.at("category")] = c.at("change-type");
  return changes;
}

}  // namespace vx_test
