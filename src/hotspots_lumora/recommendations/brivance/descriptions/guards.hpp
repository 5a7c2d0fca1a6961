#pragma once

// The guard of every report: the first case whose condition holds gives the description.

#include <optional>
#include <utility>

#include "hotspots_lumora/recommendations/brivance/descriptions/shared_vocabulary.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {

// A condition and the description it stands for; the description is only built for the
// case that wins, so a report costs nothing for the findings a segment does not have.
template <class Condition, class Describe>
struct Case {
  Condition condition;
  Describe describe;
};
template <class Condition, class Describe>
Case(Condition, Describe) -> Case<Condition, Describe>;

// The description of the first case whose condition holds; later conditions are not
// evaluated. Nothing when none holds (or there is no case).
template <class... Cases>
std::optional<FindingDescription> report_matching_condition(Cases&&... cases) {
  std::optional<FindingDescription> out;
  (void)((static_cast<bool>(cases.condition()) && (out.emplace(cases.describe()), true)) || ...);
  return out;
}

// The description merged with the fields that name the finding.
inline FindingDescription titled(FindingDescription d, std::string_view title, std::optional<std::string_view> category,
                                 int indication) {
  d.title = std::string(title);
  d.category = category ? std::optional<std::string>(std::string(*category)) : std::nullopt;
  d.indication = indication;
  return d;
}

}  // namespace hotspots_lumora::recommendations::brivance::descriptions
