#pragma once

// The vocabulary of the quality gates a delta analysis applies to each file of a change: the
// seven gates, the five quality profiles (named sets of enabled gates), the names a
// repository's custom quality-gates file uses for them, the gate map of a profile or of a
// rule of that file, and the template of that file.

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "veltarion/delta/detectors/context.hpp"
#include "veltarion/errors/reporting_policy.hpp"
#include "veltarion/util/call_stack.hpp"
#include "veltarion/util/value.hpp"

namespace veltarion::delta::detectors::quality_gates {

using util::Value;

// Gate id and title, in the order gate maps list them.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kGateNames{{
    {"hotspot-decline", "Prevent hotspot decline"},
    {"new-brivance", "New code is healthy"},
    {"critical-health-rules", "Enforce critical brivance rules"},
    {"advisory-health-rules", "Enforce advisory brivance rules"},
    {"refactoring-goals", "Enforce Refactoring goals"},
    {"supervise-goals", "Enforce Supervise goals"},
    {"tag-codeowners-for-critical-code", "Tag Reviewer for Critical Code"},
}};

// Profile name and title.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kGateProfileNames{{
    {"minimal", "The Bare Minimum"},
    {"medium", "Clean Code Collective"},
    {"all", "Pay Down Tech Debt"},
    {"custom", "Customizable Safeguards"},
    {"custom-file", "Custom Configuration"},
}};

// The custom quality-gates file's own profile names and the profiles they stand for.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kFileProfileNames{{
    {"bare_minimum", "minimal"},
    {"clean_code_collective", "medium"},
    {"pay_down_tech_debt", "all"},
}};

inline constexpr std::string_view kCustomRuleSetRelativePath = ".veltarion/custom-quality-gates.json";
// The orders in which the template lists the file's profile names and gate spellings.
inline constexpr std::array<std::string_view, 3> kValidQualityProfile{"clean_code_collective", "bare_minimum",
                                                                      "pay_down_tech_debt"};
inline constexpr std::array<std::string_view, 7> kValidJsonGateNames{
    "hotspot_decline",       "new_brivance",      "supervise_goals", "advisory_health_rules",
    "critical_health_rules", "refactoring_goals", "tag_codeowners_for_critical_code"};

// A gate map is a map from gate id (text) to a flag; it may carry further entries.
// Every gate id mapped to `default_value`.
Value initial_gates(const Value& default_value);
// The gate map of a profile: all seven gates, those of the profile on. `props` (gate id to
// flag, laid over all-off) is read only for "custom"; "custom-file", an unknown name or a name
// that is no text switch every gate off.
Value profile(const Value& profile_name, const Value& props);
// The gate map of a rule's `quality-gates` in the custom file: a file profile name (an unknown
// one means "all"), or a map of gate ids to flags laid over all-off; any other value gives
// `global_enabled_gates` unchanged.
Value json_gate_val(const Value& qg, const Value& global_enabled_gates);
// The template of the custom quality-gates file, members in the order it prints them.
nlohmann::ordered_json generate_template();

// ---- per-file gate configuration ----

using ReportErrorFn = std::function<void(const errors::reporting_policy::Details&)>;
// The repository's custom quality-gates file at the head of the analysed branch, keys in
// kebab-case, holding only `rule-sets` and `options`; nothing when the head is no commit hash
// (logged), when the file is not there, or when it is malformed (reported through
// `report_error` and logged). The content is the repository's: a value of the wrong kind (a
// rule that is no object, a path or team that is no text, a glob that does not compile) counts
// as malformed.
std::optional<Value> read_custom_rules(const ReportErrorFn& report_error, const std::string& repo,
                                       const std::string& git_cmd, const std::optional<std::string>& delta_branch_head);

// Descoped file name -> the authors of the commits that touched it.
using FileAuthors = std::map<std::string, std::set<std::string>, std::less<>>;
FileAuthors file_authors_map(const Value& parsed_commits);

// The pull request's authors were needed by the custom rules, but fetching them had failed.
class PrAuthorsRequestFailed : public std::runtime_error, public util::WithCallStack {
 public:
  explicit PrAuthorsRequestFailed(Value failure)
      : std::runtime_error("Cannot trigger delta analysis on PR authors because PR authors request failed"),
        failure_(std::move(failure)) {}
  const Value& failure() const { return failure_; }

 private:
  Value failure_;
};

// Every file of `file_authors` -> its gate map: the enabled gates (without "qg-preset"), or,
// under the preset "custom-file", the gates of the first custom rule that matches the file by
// team or path. `scope` is the delta analysis scope (`pr-authors`, `author->team`); without
// `author->team` the teams come from the analysis's team mapping. Throws
// PrAuthorsRequestFailed when the rules count the pull request's authors and those are a
// failure record.
std::map<std::string, Value, std::less<>> file_gates_config(const Value& scope, const DetectorContext& context,
                                                            const std::optional<Value>& custom_rules,
                                                            const Value& enabled_gates, const FileAuthors& file_authors);

// ---- gate evaluation ----

// The rules whose warnings fail the critical-health gate.
inline constexpr std::array<std::string_view, 5> kCriticalGateRules{"Brain Class", "Brain Method", "Bumpy Road Ahead",
                                                                    "Deep, Nested Complexity", "Low Cohesion"};

// A gate that fails on a record when its predicate holds.
using GatePred = std::function<bool(const Value& record)>;
// `record` with the ids of the failing gates appended to its `qg-fail`, each predicate given
// the record as it came in; the record unchanged when none fails.
Value mark_failed_gates(const Value& record, const std::vector<std::pair<std::string, GatePred>>& gates);
// A score that is a number of at least 10.0.
bool optimal_brivance(const Value& file_result);
// Descoped name -> the owners of each file result noted as critical code.
std::map<std::string, Value, std::less<>> codeowners_for_critical_code(const DetectorContext& context,
                                                                       const Value& file_results);
// The file results with `qg-fail` on each file ("refactoring-goals") and on each change
// detail ("supervise-goals", "advisory-health-rules", "critical-health-rules",
// "hotspot-decline", "new-brivance", in that order), whatever gates are enabled.
Value quality_gates(const Value& project, const DetectorContext& context, const Value& file_results);
// The file results with their `enabled-gates` and `code-owners-for-cc` (both always set,
// nil where there is none), then marked by quality_gates.
Value analyze(const Value& project, const Value& scope, const Value& parsed_commits, const Value& file_results,
              const DetectorContext& context);
// {new-file-threshold, qg-profile}.
Value qg_meta(const Value& project, const Value& scope);
// {quality-gates: {degrades-in-brivance, violates-goal}} and, when there are any, the
// `code-owners-for-quality-gates` of the files the gate warnings name.
Value quality_gates_state_for(const Value& project, const DetectorContext& context, const Value& warnings);

}  // namespace veltarion::delta::detectors::quality_gates
