/*
 * Combines a health score with knowledge loss and ownership figures to decide which ownership
 * condition holds. The complex-code checks need social data and a score in the complex range
 * before they look at a threshold.
 */
#include "hotspots_lumora/recommendations/brivance/social/knowledge_islands.hpp"

namespace hotspots_lumora::recommendations::brivance::social {

namespace {

// A missing threshold never holds.
bool at_least(const std::optional<Number>& warning, const Number& value) { return warning && value >= *warning; }

}  // namespace

// A score of 4 still counts as complex, 4.1 does not.
bool complex_code(const Number& score) { return score > Number(0) && score <= Number(kBadHealth); }

bool majority_of_code_by_former_contributors(const Number& warning, const Number& knowledge_loss) {
  return knowledge_loss >= warning;
}

bool main_developer(const Number& warning, const Number& ownership) { return ownership >= warning; }

bool complex_code_by_former_contributors(const Number& score, const Thresholds& ths,
                                         const std::optional<Social>& social) {
  return social && complex_code(score) &&
         at_least(ths.number(Th::knowledge_loss_for_former_contributors_warning), social->knowledge_loss);
}

// When both figures reach their thresholds, the former-contributors check holds and this one gives
// false.
bool complex_code_by_one_developer(const Number& score, const Thresholds& ths, const std::optional<Social>& social) {
  return social && complex_code(score) && !complex_code_by_former_contributors(score, ths, social) &&
         at_least(ths.number(Th::ownership_for_one_developer_warning), social->ownership);
}

// The second test is negated, so a missing knowledge-loss threshold does not block the result:
// ownership alone decides then.
bool majority_of_code_by_active_main_developer(const Thresholds& ths, const Social& social) {
  return at_least(ths.number(Th::ownership_for_one_developer_warning), social.ownership) &&
         !at_least(ths.number(Th::knowledge_loss_for_former_contributors_warning), social.knowledge_loss);
}

}  // namespace hotspots_lumora::recommendations::brivance::social
