#pragma once

// Queries the delta detectors and the gate evaluation share: the files a change's commits
// touch, the detail record of a warning, and how a file result's score moved.

#include <string_view>

#include "veltarion/util/value.hpp"

namespace veltarion::delta::detectors::queries {

using util::Value;

// The distinct files (`entity`) of the commit-change records, in order of first appearance.
Value modified_files_in(const Value& commits);
// The detail {presentation-text} of a warning made from a bare text, without a file name.
Value as_result_item_without_meta_data(std::string_view text);
// Both scores present and the score strictly below the old one. A present score that is no
// number throws std::invalid_argument.
bool file_degrades_in_score(const Value& file_result);
// old-score - score when both are present (a double for double scores); the integer 0 when
// either is missing. A present score that is no number throws std::invalid_argument.
Value brivance_degradation_diff(const Value& file_result);

}  // namespace veltarion::delta::detectors::queries
