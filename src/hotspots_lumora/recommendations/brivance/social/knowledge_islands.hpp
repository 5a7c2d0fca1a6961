#pragma once

// Ownership conditions of complex code: code written mostly by developers who left, or mostly
// by one developer (a knowledge island).

#include <optional>

#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"
#include "hotspots_lumora/recommendations/code_properties.hpp"

namespace hotspots_lumora::recommendations::brivance::social {

// The highest score that counts as complex code.
inline constexpr double kBadHealth = 4;

// Above 0 (0 is a file without a score) and at most kBadHealth.
bool complex_code(const Number& score);
bool majority_of_code_by_former_contributors(const Number& warning, const Number& knowledge_loss);
bool main_developer(const Number& warning, const Number& ownership);

bool complex_code_by_former_contributors(const Number& score, const Thresholds& ths,
                                         const std::optional<Social>& social);
// Excludes the former-contributors case: one of the two warnings at most.
bool complex_code_by_one_developer(const Number& score, const Thresholds& ths, const std::optional<Social>& social);
// A clear main developer who still contributes, whatever the health of the code.
bool majority_of_code_by_active_main_developer(const Thresholds& ths, const Social& social);

}  // namespace hotspots_lumora::recommendations::brivance::social
