#pragma once

// Queries over a stored delta result: which change types are positive or negative, penalty
// points of findings in all and by rule, the per-file view (new, deleted, improved, degraded
// files, file scores, the weighted score, the legacy format), change levels, gate relevance
// and suppressions of change details, the findings worth listing, the review by function and
// the directive changes.
//
// A stored result is an open record (see records.hpp): a tree of file results, the findings
// of each file's `review` and the change details of each finding. Every operation is a pure
// function; one that adds keys returns new records. The change-type classes and the penalty
// points also serve every review and delta of the editor tool, over its typed findings.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hotspots_lumora/recommendations/brivance/brivance_review.hpp"
#include "veltarion/util/value.hpp"

namespace veltarion::delta::delta_result {

using util::Value;
using hotspots_lumora::recommendations::brivance::DeltaFinding;

// ---- change classes and penalty points ----

// "improved" and "fixed": the change lowered a rule's penalty or removed it.
bool positive_changes(std::string_view change_type);
// "introduced" and "degraded": the change added a penalty or raised it.
bool negative_changes(std::string_view change_type);
// The same for a stored change type: false for anything but a member text (nil included).
bool positive_changes(const Value& change_type);
bool negative_changes(const Value& change_type);

// The sum of the findings' `new-pp`, skipping findings without one: integers stay integers,
// a double makes the sum a double; the integer 0 for none.
Value total_penalty_points(const Value& findings);
// Category -> total of that category's findings (0 where none has points); findings without
// a category are grouped under nil.
Value penalty_points_by_category(const Value& findings);
// The editor's typed findings: the same totals.
double total_penalty_points(const std::vector<DeltaFinding>& findings);
std::map<std::string, double, std::less<>> penalty_points_by_category(const std::vector<DeltaFinding>& findings);

// The findings in order, as a vector, each with its points shared over its change details
// (`new-pp` and `delta-pp` on each detail); a finding without details gets an empty list.
Value add_pp_details_to(const Value& findings);
// Presentation order: the largest magnitude of `new-pp` first (a missing one counts as 0),
// then by `file-name` in UTF-16 order with a missing name first; stable.
Value sort_findings(const Value& findings);

// ---- file results and scores ----

bool new_score(const Value& file_result);
bool deleted_score(const Value& file_result);
bool modified_score(const Value& file_result);
// Both scores numeric and the score strictly higher (lower) than before.
bool improved(const Value& file_result);
bool degraded(const Value& file_result);
// A numeric score below a present threshold. A present threshold that is no number throws
// std::invalid_argument (when the score is numeric).
bool brivance_below(const Value& threshold, const Value& file_result);
// "repo/src/a.c" -> "src/a.c", "a.c" -> "a.c", "repo/" -> ""; nil (or false) stays nil. Any
// other kind throws std::invalid_argument.
Value descope(const Value& scoped_name);
std::string descope(std::string_view scoped_name);
// The file results' names as stored, in order (nil for a file result without one).
Value files(const Value& delta_result);
// One record per file result: file (descoped), score, loc, old-loc, old-score, each of the
// last four only when it has a value.
Value file_scores(const Value& delta_result);
// sum(score * lines) / max(1, sum(lines)) over the records that hold both values under the
// given keys; 0.0 when none does. A held value that is no number throws std::invalid_argument.
Value weighted_score(const Value& records, std::string_view score_key, std::string_view loc_key);
// No version, or one that orders before "3.0" as text (so "10.0" is legacy). A version that
// is no text throws std::invalid_argument.
bool legacy_version(const Value& delta_result);

// ---- change levels, transforms and suppressions ----

enum class ChangeLevel { warning, notice, improvement };
// The keyword a change detail's `change-level` holds.
Value change_level_value(ChangeLevel level);
// Negative detail in a negative finding: warning; negative detail otherwise: notice;
// "unchanged" detail: none; any other detail: improvement.
std::optional<ChangeLevel> change_level_for(const Value& finding, const Value& detail);
// Without enabled gates every detail is relevant. Otherwise an improvement is relevant when
// some gate is not switched off, a warning or notice when one of its failed gates (`qg-fail`)
// is enabled. Gate ids match keyword and text keys alike.
bool qg_related(const Value& enabled_gates, const Value& finding, const Value& detail);

// A predicate's answer: exactly true keeps the detail, false or nil drops it, anything else
// takes its place.
using DetailPred = std::function<Value(const Value& detail)>;
using FindingPred = std::function<Value(const Value& finding, const Value& detail)>;
using ResultPred = std::function<Value(const Value& file_result, const Value& finding, const Value& detail)>;

Value xf_details(const DetailPred& pred, const Value& details);
// The findings that keep a change detail, with their rewritten `change-details`.
Value xf_findings(const FindingPred& pred, const Value& findings);
// The file results that keep a finding (all of them with keep_all_files), with their
// rewritten `review`; every other field stays.
Value xf_results(const ResultPred& pred, const Value& file_results, bool keep_all_files = false);
// Every change detail of every finding of every file result, in order; with `distinct`
// equal details after the first are dropped. The form with a predicate transforms first.
Value change_details(bool distinct, const Value& file_results);
Value change_details(bool distinct, const ResultPred& pred, const Value& file_results);
// The predicate's answers (those neither nil nor false) for every change detail that has a
// level and is relevant to its file's gates. The predicate gets the file result with descoped
// `name` and `old-name`, the finding with its points shared out, and the detail with its
// `suppression` (from suppressions[file][category][nil or function], file-wide first) and
// its `change-level`.
Value keep_findings(const ResultPred& pred, const Value& suppressions, const Value& file_results);
// The mark that suppresses a change detail of a finding in `file` (the path inside the
// repository): suppressions[file][category] under nil (the whole file) first, then under the
// function of each location; nil when none is present.
Value suppression_for(const Value& suppressions, const Value& file, const Value& finding, const Value& detail);
// Calls `pred` only for unsuppressed details and for improvements.
ResultPred unsuppressed(ResultPred pred);
// True for an unsuppressed warning in a file scored below the threshold.
ResultPred negative_review_pred(Value threshold);

// ---- finding selection ----

using ChangeTypePred = std::function<bool(const Value& change_type)>;
// One record {file, category, function} per change detail whose own change type passes
// `pred` and that is relevant to its file's gates; current results only.
Value select_findings(const Value& delta_result, const ChangeTypePred& pred);
// These five read a legacy result through legacy_delta_result.
Value negative_findings(const Value& delta_result);
Value positive_findings(const Value& delta_result);
// The names (as stored) of new files, and of files whose score fell, below the alert level.
Value new_code_with_issues(const Value& delta_result);
Value degradations_existing_code(const Value& delta_result);
// The number of file results whose score rose.
std::int64_t improvements(const Value& delta_result);

// ---- findings by function ----

// One record {location, change-details} per location of every change detail: the detail
// with its point shares, without `locations`, with the finding's `category`.
Value location_and_change_details(const Value& findings);
// One record per distinct location (in order of first appearance): the location's fields,
// the change details there, and the sums of their `new-pp` and `delta-pp`.
Value review_by_function(const Value& findings);

// ---- directive changes ----

// {added, removed}: one record {file, category, function} per rule of every directive
// change of every file result, in order, nothing merged.
Value directives(const Value& delta_result);

}  // namespace veltarion::delta::delta_result
