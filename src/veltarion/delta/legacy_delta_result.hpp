#pragma once

// Delta results of the older format, which hold no per-file findings: new files' review
// comments in `new-files-info`, degradation texts per file in `brivance-delta-descriptions`
// and a list of `improvement-details`. These answer the questions of the finding selection
// from those texts.

#include <cstdint>
#include <string_view>

#include "veltarion/util/value.hpp"

namespace veltarion::delta::legacy_delta_result {

using util::Value;

// The names (as stored) of the new files with warnings.
Value new_code_with_issues(const Value& delta_result);
// The `detailed-name` (as stored) of every degradation entry.
Value degradations_existing_code(const Value& delta_result);
// The number of improvement details; 0 without any. A value that has no count throws
// std::invalid_argument.
std::int64_t improvements(const Value& delta_result);
// {category, file (descoped), description}: the review comments of new files first, then the
// degradation texts, each in stored order.
Value negative_findings_described(const Value& delta_result);
// The same records without `description`.
Value negative_findings(const Value& delta_result);
// Legacy results hold no positive findings: always an empty vector.
Value positive_findings(const Value& delta_result);

// A finding from a review item (or a title-and-where record) of the file.
Value review_to_finding(const Value& scoped_file_name, const Value& item);
// A finding from one degradation text of the file. A text that is no string throws
// std::invalid_argument.
Value delta_description_to_finding(const Value& scoped_file_name, const Value& text);
// {title, where}: the text split at ":", "(" and " - " (a hyphen between white space); the
// title is the first piece, the where what follows it with its first ":" or "-" removed. A
// text without a piece after the title is its own title, with no where.
Value delta_description_to_title_and_where(std::string_view text);

}  // namespace veltarion::delta::legacy_delta_result
