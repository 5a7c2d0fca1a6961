#pragma once

// The review context: the custom rule sets of a repository's rules file and the last problem
// met while reading it, handed unchanged to every review. Also the process-wide answers the
// review layer needs of git: is the working directory inside a work tree, where is its root,
// and what is the working directory.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hotspots_lumora/recommendations/brivance/user_configureable_rules.hpp"

namespace veltarion::devtools::vcs {

// A problem met while reading or validating a rules file.
using RulesProblem = hotspots_lumora::recommendations::brivance::ProblemReport;
using RulesReportFn = hotspots_lumora::recommendations::brivance::ReportParseErrorFn;

// Repository name (the last segment of its root) -> its validated rule sets, in priority order.
using CustomRuleSets = hotspots_lumora::recommendations::brivance::RulesetLookup;

// The empty context (both fields absent) stands for "no custom rules".
struct ReviewContext {
  std::shared_ptr<const CustomRuleSets> brivance_custom_rules;  // immutable once built
  std::optional<RulesProblem> bv_rules_error;
  bool empty() const { return !brivance_custom_rules && !bv_rules_error; }
};

nlohmann::ordered_json to_json(const RulesProblem& problem);
nlohmann::ordered_json to_json(const ReviewContext& context);
// The context back from to_json's form (rule sets compiled again).
ReviewContext context_from_json(const nlohmann::ordered_json& json);

// Reads the rules file below each root, reports every problem through `report` in the order
// met, and returns the valid rule sets by repository name.
using KnownRuleSetsFn =
    std::function<CustomRuleSets(const RulesReportFn& report, const std::vector<std::string>& repo_paths)>;

// The reader the review context uses unless a caller passes its own: the working-tree rules
// file of each root, repaired and compiled.
CustomRuleSets read_known_rule_sets(const RulesReportFn& report, const std::vector<std::string>& repo_paths);

// The command line's report of a rules-file problem on standard error (cli::error_report_stderr).
void error_report_stderr(const RulesProblem& problem);

// For the repository of the working directory, problems printed on standard error.
ReviewContext build_context();
// For the repository of the working directory; the empty context outside a work tree. A null
// `report` is allowed.
ReviewContext build_context(const RulesReportFn& report);
// For the repository at `repo_root` as given (no git runs); without a root as above.
ReviewContext build_context(const RulesReportFn& report, const std::optional<std::string>& repo_root,
                            const KnownRuleSetsFn& known_rule_sets = read_known_rule_sets);

// Answers that cannot change while the process runs, each computed on first success and then
// kept. One process-wide instance serves the free functions below; tests make their own.
class WorkTreeAnswers {
 public:
  // Git failing (outside a work tree, or git missing) answers false and is remembered; an
  // interruption while git runs is passed on and nothing is remembered. Inside a work tree the
  // same git call gives the root, remembered for repo_path().
  bool inside_git_working_tree();
  // `rev-parse --show-toplevel`, trimmed. Raises git's user-facing error outside a work tree;
  // a failure is not remembered.
  std::string repo_path();
  std::string repo_url();

 private:
  std::string remembered(std::optional<std::string>& cell, const std::vector<std::string>& words);
  std::mutex mutex_;  // guards the cells only, never held while git runs
  std::optional<bool> inside_;
  std::optional<std::string> root_;
  std::optional<std::string> url_;
};

WorkTreeAnswers& process_work_tree_answers();

bool inside_git_working_tree();
std::string repo_path();
std::string working_dir();

}  // namespace veltarion::devtools::vcs
