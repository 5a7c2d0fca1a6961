#pragma once

// The change review's text for people: one block per changed file (name, Brivance score before
// and after, one entry per changed issue with its function and status sentence) between
// separator lines, and an explanation of every rule that occurs.

#include <ostream>
#include <vector>

#include "veltarion/delta/score_diff.hpp"

namespace veltarion::devtools::delta_formatting {

void pprint_findings(std::ostream& out, const std::vector<delta::FileDelta>& deltas);
void explain_issues_in(std::ostream& out, const std::vector<delta::FileDelta>& deltas);

}  // namespace veltarion::devtools::delta_formatting
