#pragma once

// The per-repository rules file `.veltarion/brivance-rules.json`: reading it (from the working
// tree or as of a revision), repairing what users got wrong with a report for each problem,
// compiling the valid rule sets into a lookup, choosing the rule set of a file, the template
// users start from, and rule sets stored next to analysis results.
//
// Problems in a rules file never fail a call: they go to the caller's callback and the valid
// rest applies.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"
#include "hotspots_lumora/recommendations/brivance/language_defaults/language_configs.hpp"
#include "hotspots_lumora/recommendations/brivance/user_configureable/issues_thresholds.hpp"
#include "tidemark/mining/file_patterns.hpp"
#include "veltarion/util/json.hpp"

namespace hotspots_lumora::recommendations::brivance {

using user_configureable::InternalThreshold;
using user_configureable::ProblemReport;
using user_configureable::ReportParseErrorFn;
using language_defaults::WeightTable;
using veltarion::util::Json;

inline constexpr std::string_view kCustomRuleSetRelativePath = ".veltarion/brivance-rules.json";
inline constexpr std::string_view kContentFilterTestCode = "test_code";
// A rules file is a few kilobytes; one past this is refused as a problem, not read.
inline constexpr std::size_t kMaxRulesFileBytes = std::size_t{8} << 20;
inline constexpr std::string_view kParseFailureRemedy = "Verify that the brivance-rules.json file is valid JSON.";

// The project fields the rule configuration reads. The editor tool passes an empty project.
struct RulesProject {
  std::vector<std::string> repo_paths;
  bool disable_brivance_custom_rules = false;
  std::optional<WeightTable> configured_brivance_weights;
  std::optional<std::string> global_brivance_custom_rules;
};

struct CustomRule {
  std::string name;
  double weight = 1.0;
  friend bool operator==(const CustomRule&, const CustomRule&) = default;
};

// One valid, compiled rule set.
struct CustomRuleset {
  std::optional<std::string> matching_content_path;
  // Over a path inside the repository; false for every path without globs.
  tidemark::mining::GlobPredicate compiled_matching_content_path{false};
  std::optional<std::string> content_filter;  // absent or "test_code"
  std::vector<CustomRule> rules;
  std::vector<InternalThreshold> thresholds;
  std::optional<std::string> absolute_ruleset_path;  // absent when read as of a revision
  Json other_fields = Json::object();                // kebab-case keys, carried along unused
};

struct RepoRulesets {
  std::string repo;
  std::vector<CustomRuleset> rulesets;
};

// Repository name -> its rule sets in file order.
using RulesetLookup = std::map<std::string, std::vector<CustomRuleset>, std::less<>>;

// One repository's file as read: its rule-set objects in file order, keys kebab-case.
struct RepoReadResult {
  std::string repo_path;
  std::vector<Json> rulesets;
};

// ---- reading, repair and compilation

// Nothing when the project disables custom rules; otherwise the rule sets of every repository
// whose working tree has a readable rules file.
std::optional<RulesetLookup> known_rule_sets(const ReportParseErrorFn& report, const RulesProject& project);

// The file as of `rev`: (true, text) when git could show it, (false, error text) otherwise.
using ShowFileAtRevision =
    std::function<std::pair<bool, std::string>(const std::string& repo_path, const std::string& rev,
                                               const std::string& name)>;
std::optional<RulesetLookup> known_rule_sets_at_rev(const ReportParseErrorFn& report, const ShowFileAtRevision& show,
                                                    const std::string& rev, const std::string& repo_path);

RulesetLookup rule_sets_to_internal_format(const ReportParseErrorFn& report, const std::vector<RepoReadResult>& read);
// Compiles every rule set's globs and brings its thresholds into internal form. A rule set
// whose globs do not compile is reported and left out.
RepoRulesets compile_content_path_matchers(RepoRulesets repo, const ReportParseErrorFn& report);
RulesetLookup make_repo_to_ruleset_lookup(std::vector<RepoRulesets> repos);
bool supported_content_filter(const Json& content_filter);
bool valid_weight(const Json& weight);

// ---- selection of a file's rule set

struct FileCustomRules {
  WeightTable brivance_weights;
  std::map<Th, veltarion::util::Number> brivance_thresholds;
  std::optional<std::string> brivance_rule_matching_path;
  std::optional<std::string> brivance_rule_json_path;
};

struct CustomRulesBySegment {
  FileCustomRules app_code;
  FileCustomRules test_code;
};

// The custom rules of a scoped file name for one content filter (none: application code).
FileCustomRules rules_for(const RulesProject& project, const RulesetLookup* rulesets, std::string_view file_name,
                          std::optional<std::string_view> content_filter = std::nullopt);
CustomRulesBySegment rules_v2_for(const RulesProject& project, const RulesetLookup* rulesets,
                                  std::string_view file_name);
bool custom_rules_exist(const FileCustomRules& rules);

// What checking the rules tells about one file: every problem of its repository's rules file,
// in the order reported, and the application-code rule set that applies to it.
struct RulesCheck {
  std::vector<ProblemReport> problems;
  FileCustomRules rules;
};
RulesCheck check_rules(const std::string& repo_path, std::string_view path_in_repo);

// ---- the template and stored rule sets

Json generate_json_template_for_configureable_rules();
// The template as users see it: pretty-printed, snake_case keys.
void json_template_to(std::ostream& out);
std::string json_template();

using AnalysisPathFn = std::function<std::string(std::string_view name)>;

Json ruleset_to_persistable(const CustomRuleset& ruleset);
// The lookup back from {repo: [persistable rule set ...]}: globs compiled again, thresholds in
// internal form.
RulesetLookup rule_sets_from_persistable(const Json& stored, const ReportParseErrorFn& report);
void persist_within(const RulesProject& project, const RulesetLookup* lookup, const AnalysisPathFn& analysis_path_fn);

struct PersistedRules {
  RulesetLookup rules;
  std::optional<std::string> global_brivance_custom_rules;
};
PersistedRules read_from(const AnalysisPathFn& analysis_path_fn);

struct PresentableRules {
  std::string repo;
  std::optional<std::string> content_path;
  std::string overridden_rules;
};
std::vector<PresentableRules> read_human_presentable_from(const AnalysisPathFn& analysis_path_fn);
void delete_persisted_custom_rules(const AnalysisPathFn& analysis_path_fn);

}  // namespace hotspots_lumora::recommendations::brivance
