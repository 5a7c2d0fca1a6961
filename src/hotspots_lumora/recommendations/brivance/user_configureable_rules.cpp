/*
 * Turns the rules JSON of a repository into per-file rule weights and thresholds. Raw JSON is
 * converted to kebab-case keys and shape-checked, each rule set is stripped of bad entries with a
 * report, its globs are compiled, and the result lands in a map from repository name to rule sets
 * in file order. Selection then takes the first rule set that fits a path and content filter, from
 * the file's own repository and from the global one, and lays the own values over the global ones.
 * A second route writes a lookup next to analysis results and reads it back, compiling the globs
 * again because compiled predicates are not stored.
 */
#include "hotspots_lumora/recommendations/brivance/user_configureable_rules.hpp"

#include "veltarion/analysis/paths.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <stdexcept>
#include <system_error>

#include "hotspots_lumora/recommendations/brivance/log_message.hpp"
#include "hotspots_lumora/recommendations/brivance/rule_weights.hpp"
#include "veltarion/cli/logging.hpp"
#include "veltarion/presentation/display.hpp"
#include "veltarion/util/cancellation.hpp"
#include "veltarion/util/encodings.hpp"
#include "veltarion/util/regex.hpp"
#include "veltarion/util/strings.hpp"
#include "veltarion/util/call_stack.hpp"

namespace hotspots_lumora::recommendations::brivance {

namespace {

namespace fs = std::filesystem;
namespace uc = user_configureable;
using veltarion::util::Number;

// A rules file whose shape cannot be repaired (a list where an object belongs, say): the whole
// file is then reported like one that does not parse.
// This module's messages go to its own logger, which the editor tool silences.
spdlog::logger& rules_log() {
  // Created on first use and kept for the life of the process, so the returned reference stays
  // valid between calls.
  static const auto logger = veltarion::cli::module_logger(veltarion::cli::kRulesFileModule);
  return *logger;
}

// Derives from std::runtime_error so that the std::exception handlers in read_rulesets and
// known_rule_sets_at_rev turn a wrong shape into the same report as broken JSON.
class MalformedRulesFile : public std::runtime_error, public veltarion::util::WithCallStack {
 public:
  using std::runtime_error::runtime_error;
};

void require(bool holds, const char* what) {
  if (!holds) throw MalformedRulesFile(what);
}

// An explicit null counts as missing, so "rules": null passes the shape check and later reads as
// an empty list.
bool absent(const Json& record, const char* field) {
  const auto it = record.find(field);
  return it == record.end() || it->is_null();
}

// The object check has to come first, since the field lookups after it assume an object. Fields
// are looked up in kebab-case because rulesets_in has converted the keys by then, while the
// messages use the spelling users write.
void check_ruleset_shape(const Json& ruleset) {
  require(ruleset.is_object(), "a rule set is not an object");
  require(absent(ruleset, "rules") || ruleset.at("rules").is_array(), "rules is not a list");
  require(absent(ruleset, "thresholds") || ruleset.at("thresholds").is_array(), "thresholds is not a list");
  require(absent(ruleset, "matching-content-path") || ruleset.at("matching-content-path").is_string(),
          "matching_content_path is not a text");
}

// The rule-set objects of a parsed rules file, keys kebab-case.
std::vector<Json> rulesets_in(const Json& document) {
  // Conversion comes before any lookup, so a file written with rule_sets is found under
  // "rule-sets".
  const Json top = veltarion::util::to_kebab(document);
  // A document without rule sets is no problem and yields an empty list; only a present value of
  // the wrong type throws.
  if (!top.is_object() || absent(top, "rule-sets")) return {};
  const Json& sets = top.at("rule-sets");
  require(sets.is_array(), "rule_sets is not a list");
  std::vector<Json> out;
  for (const auto& s : sets) {
    // One misshapen rule set throws and so discards the whole file, including the sets already
    // collected. Smaller mistakes, such as an unknown rule name, are left to repair_ruleset.
    check_ruleset_shape(s);
    out.push_back(s);
  }
  return out;
}

// A value of another type gives nothing, just like a missing field. Callers that must tell the two
// apart have to look at the JSON itself, as rule_sets_to_internal_format does for the content
// filter.
std::optional<std::string> optional_text(const Json& record, const char* field) {
  const auto it = record.find(field);
  if (it == record.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// Keys listed here are kept out of other_fields. "matching-content-path-doc" is listed but has no
// member in CustomRuleset, so it is dropped on conversion, while "thresholds-doc" is not listed
// and is carried along.
constexpr const char* kKnownRulesetFields[] = {"matching-content-path", "matching-content-path-doc", "content-filter",
                                               "rules", "thresholds", "absolute-ruleset-path"};

Json other_fields_of(const Json& ruleset) {
  Json out = Json::object();
  for (const auto& [key, value] : ruleset.items()) {
    if (std::find(std::begin(kKnownRulesetFields), std::end(kKnownRulesetFields), key) == std::end(kKnownRulesetFields))
      out[key] = value;
  }
  return out;
}

// Works in two passes: the first collects the names of bad rules, the second keeps rules whose
// name was not collected. Sets are used so that a name repeated in the file is reported once.
// Reports go out in a fixed order: unknown names, invalid weights, then whatever
// valid_thresholds_from finds.
CustomRuleset repair_ruleset(const ReportParseErrorFn& report, const std::string& repo, const Json& ruleset) {
  const Json rules = absent(ruleset, "rules") ? Json::array() : ruleset.at("rules");
  std::set<std::string> unknown;
  std::set<std::string> invalid;
  for (const auto& rule : rules) {
    const std::string name = uc::printed_field(rule, "name");
    const bool named = rule.is_object() && rule.contains("name") && rule.at("name").is_string();
    // Both checks run for each rule, so a rule with an unknown name and a weight of 2 appears in
    // both reports.
    if (!named || !all_rule_names().contains(name)) unknown.insert(name);
    if (!rule.is_object() || !rule.contains("weight") || !valid_weight(rule.at("weight"))) invalid.insert(name);
  }
  CustomRuleset out;
  out.matching_content_path = optional_text(ruleset, "matching-content-path");
  out.content_filter = optional_text(ruleset, "content-filter");
  out.absolute_ruleset_path = optional_text(ruleset, "absolute-ruleset-path");
  out.other_fields = other_fields_of(ruleset);
  for (const auto& rule : rules) {
    const std::string name = uc::printed_field(rule, "name");
    // The test is by name, not by entry: if one name occurs with weight 0.5 and again with weight
    // 2, both entries are dropped. It must precede the weight lookup below, because entries that
    // are not objects or lack a weight are skipped here, and because only a weight passed by
    // valid_weight is sure to give a value to dereference.
    if (unknown.contains(name) || invalid.contains(name)) continue;
    out.rules.push_back({name, *veltarion::presentation::as_double(rule.at("weight"))});
  }
  const std::string path = out.matching_content_path.value_or("");
  if (!unknown.empty())
    report({"Unknown brivance rule specified for " + path + ". Rules: " + uc::joined_names(unknown),
            "Make sure all custom brivance rules match the names given in our template."});
  if (!invalid.empty())
    report({"Invalid brivance wieght specified for " + path + ". Rules with invalid weight: " + uc::joined_names(invalid),
            "Make sure all custom brivance weights are floats between 0.0 and 1.0."});
  std::vector<std::string> kept;
  for (const auto& r : out.rules) kept.push_back(r.name);
  rules_log().info(blank_joined("Overriding brivance rules in ", repo, " for ", out.rules.size(), " for content ", path,
                            " rules: ", veltarion::util::join(kept, ", ")));
  out.thresholds = uc::valid_thresholds_from(report, repo, ruleset);
  return out;
}

// Decides after the repair whether a rule set is worth keeping. One whose rules and thresholds
// were all rejected has nothing left to override, and keeping it would let it win as first match
// over a later set that does have content.
bool valid_ruleset(const CustomRuleset& ruleset, const Json& content_filter) {
  if (!supported_content_filter(content_filter)) {
    rules_log().warn(blank_joined("Invalid content filter on the custom brivance config: ",
                              content_filter.is_string() ? content_filter.get<std::string>() : content_filter.dump(),
                              " is not supported. Supported filter: ", kContentFilterTestCode));
    return false;
  }
  return !ruleset.rules.empty() || !ruleset.thresholds.empty();
}

std::optional<RepoReadResult> read_rulesets(const ReportParseErrorFn& report, const std::string& repo_path,
                                            const fs::path& file) {
  try {
    const Json document =
        veltarion::util::parse_string(veltarion::util::bom_aware_read(file, std::nullopt, kMaxRulesFileBytes));
    auto sets = rulesets_in(document);
    // Set after the conversion to kebab-case and replaces a value the user may have written under
    // this key. Indexing by key works because check_ruleset_shape has made sure that each set is
    // an object. The path ends up in brivance_rule_json_path.
    for (auto& s : sets) s["absolute-ruleset-path"] = file.string();
    return RepoReadResult{repo_path, std::move(sets)};
  } catch (const veltarion::util::Interrupted&) {
    // Must stand before the std::exception handler, so that a cancelled run stops instead of being
    // reported as an unparsable file.
    throw;
  } catch (const std::exception& e) {
    const std::string description = "Failed to parse the brivance rule set at " + file.string();
    rules_log().warn(blank_joined(description, e.what()));
    report({description, std::string(kParseFailureRemedy)});
    return std::nullopt;
  }
}

// Null stands both for no lookup and for a repository without an entry, so callers need one check.
// The pointer refers into the map and holds only while the lookup lives and the entry is not
// replaced.
const std::vector<CustomRuleset>* rulesets_of(const RulesetLookup* lookup, std::string_view repo) {
  if (lookup == nullptr) return nullptr;
  // The map's std::less<> comparator lets find take the string_view without building a
  // std::string.
  const auto it = lookup->find(repo);
  return it == lookup->end() ? nullptr : &it->second;
}

bool matches_content_path(const std::string& relative_file_name, const CustomRuleset& ruleset) {
  try {
    return ruleset.compiled_matching_content_path(relative_file_name);
  } catch (const veltarion::util::RegexLimitError&) {
    // A glob too costly to match is treated as not matching rather than failing the review.
    rules_log().warn(blank_joined("The glob", ruleset.matching_content_path.value_or(""), "is too costly to match",
                              relative_file_name));
    return false;
  }
}

// The match is strict in both directions: without a filter only rule sets without one qualify, and
// with "test_code" only those that name it. An unfiltered rule set is therefore not picked for
// test code here; that fallback is made in rules_v2_for.
bool matches_content_filter(std::optional<std::string_view> filter, const CustomRuleset& ruleset) {
  if (!filter) return !ruleset.content_filter.has_value();
  return ruleset.content_filter.has_value() && *ruleset.content_filter == *filter;
}

const CustomRuleset* first_match_in(const std::vector<CustomRuleset>* rulesets, const std::string& relative_file_name,
                                    std::optional<std::string_view> filter) {
  if (rulesets == nullptr) return nullptr;
  for (const auto& r : *rulesets)
    if (matches_content_path(relative_file_name, r) && matches_content_filter(filter, r)) return &r;
  return nullptr;
}

// The global rules are the rule sets of one named repository in the same lookup, matched against
// the file's path inside its own repository. An empty name counts as none.
const CustomRuleset* global_ruleset_for(const RulesProject& project, const RulesetLookup* lookup,
                                        const std::string& relative_file_name, std::optional<std::string_view> filter) {
  if (!project.global_brivance_custom_rules || project.global_brivance_custom_rules->empty()) return nullptr;
  return first_match_in(rulesets_of(lookup, *project.global_brivance_custom_rules), relative_file_name, filter);
}

void add_ruleset_to(FileCustomRules& out, const CustomRuleset* ruleset) {
  if (ruleset == nullptr) return;
  // insert_or_assign makes the later value win, both for a name repeated within one rule set and
  // between calls. rules_for depends on this when it adds the global set before the own one.
  for (const auto& r : ruleset->rules) out.brivance_weights.insert_or_assign(r.name, r.weight);
  for (const auto& t : ruleset->thresholds) out.brivance_thresholds.insert_or_assign(t.key, t.value);
}

std::optional<std::string> first_present(const std::optional<std::string>& a, const std::optional<std::string>& b) {
  return a ? a : b;
}

Json persisted_rules_document(const fs::path& path) { return veltarion::util::read(path); }

// More lenient than repair_ruleset: malformed rules are skipped without a report, and neither the
// rule name nor the weight's range is checked again. A value that is not an object gives an empty
// rule set without globs, which matches no path.
CustomRuleset ruleset_from_persisted(const Json& stored) {
  CustomRuleset out;
  if (!stored.is_object()) return out;
  out.matching_content_path = optional_text(stored, "matching-content-path");
  out.content_filter = optional_text(stored, "content-filter");
  out.absolute_ruleset_path = optional_text(stored, "absolute-ruleset-path");
  out.other_fields = other_fields_of(stored);
  if (stored.contains("rules") && stored.at("rules").is_array())
    for (const auto& r : stored.at("rules"))
      if (r.is_object() && r.contains("name") && r.at("name").is_string() && r.contains("weight") &&
          r.at("weight").is_number())
        out.rules.push_back({r.at("name").get<std::string>(), r.at("weight").get<double>()});
  out.thresholds = uc::read_thresholds_to_internal_format(stored.contains("thresholds") ? stored.at("thresholds") : Json());
  return out;
}

std::vector<RepoRulesets> repo_rulesets_of(const Json& stored) {
  std::vector<RepoRulesets> out;
  if (!stored.is_object()) return out;
  // A repository whose value is not a list stays in the result with no rule sets.
  for (const auto& [repo, sets] : stored.items()) {
    RepoRulesets r{repo, {}};
    if (sets.is_array())
      for (const auto& s : sets) r.rulesets.push_back(ruleset_from_persisted(s));
    out.push_back(std::move(r));
  }
  return out;
}

// Nothing means that no rules file was stored, as distinct from a stored file with no repositories
// in it.
std::optional<std::vector<RepoRulesets>> read_repo_rulesets_from(const AnalysisPathFn& analysis_path_fn) {
  const fs::path path = analysis_path_fn(veltarion::analysis::paths::custom_brivance_rules);
  if (!fs::exists(path)) return std::nullopt;
  return repo_rulesets_of(persisted_rules_document(path));
}

}  // namespace

// Unlike rule_sets_to_internal_format, this keeps repositories that end up without rule sets.
// Selection treats both alike, since an empty list and a missing entry both give no match.
RulesetLookup rule_sets_from_persistable(const Json& stored, const ReportParseErrorFn& report) {
  std::vector<RepoRulesets> repos;
  for (auto& r : repo_rulesets_of(stored)) repos.push_back(compile_content_path_matchers(std::move(r), report));
  return make_repo_to_ruleset_lookup(std::move(repos));
}

// Null is how callers pass a missing filter, meaning application code. The comparison is exact, so
// "Test_Code" is refused.
bool supported_content_filter(const Json& content_filter) {
  return content_filter.is_null() ||
         (content_filter.is_string() && content_filter.get_ref<const std::string&>() == kContentFilterTestCode);
}

// Both bounds are included: 0.0 and 1.0 pass, 1.01 and -0.1 do not. The handlers turn a failed
// numeric conversion into a plain false, so one bad weight costs its rule and not the whole file.
bool valid_weight(const Json& weight) {
  try {
    const auto d = veltarion::presentation::as_double(weight);
    return d.has_value() && !std::isnan(*d) && *d >= 0.0 && *d <= 1.0;
  } catch (const std::invalid_argument&) {
    return false;
  } catch (const std::out_of_range&) {
    return false;
  }
}

// Nothing is returned only when custom rules are disabled; without any rules file the result is an
// empty lookup.
std::optional<RulesetLookup> known_rule_sets(const ReportParseErrorFn& report, const RulesProject& project) {
  if (project.disable_brivance_custom_rules) return std::nullopt;
  std::vector<RepoReadResult> read;
  for (const auto& repo_path : project.repo_paths) {
    const fs::path file = fs::path(repo_path) / kCustomRuleSetRelativePath;
    std::error_code ec;
    // The error_code overload does not throw, so a path that cannot be examined is passed over
    // like a repository without a rules file.
    if (!fs::exists(file, ec)) continue;
    // A failed file has already been reported by read_rulesets, so it is left out and the other
    // repositories still get their rules.
    if (auto r = read_rulesets(report, repo_path, file)) read.push_back(std::move(*r));
  }
  return rule_sets_to_internal_format(report, read);
}

std::optional<RulesetLookup> known_rule_sets_at_rev(const ReportParseErrorFn& report, const ShowFileAtRevision& show,
                                                    const std::string& rev, const std::string& repo_path) {
  std::vector<Json> sets;
  try {
    const auto [found, text] = show(repo_path, rev, std::string(kCustomRuleSetRelativePath));
    // A revision without the file is ordinary and returns nothing with no report, whereas text
    // that does not parse is reported below.
    if (!found) return std::nullopt;
    sets = rulesets_in(veltarion::util::parse_string(text));
  } catch (const veltarion::util::Interrupted&) {
    throw;
  } catch (const std::exception& e) {
    const std::string description = "Failed to parse the brivance rule set at " + rev + ":" +
                                    std::string(kCustomRuleSetRelativePath) + " in " + repo_path;
    rules_log().warn(blank_joined(description, e.what()));
    report({description, std::string(kParseFailureRemedy)});
    return std::nullopt;
  }
  // No absolute path is put into these rule sets, because the text comes from a revision and not
  // from a file on disk.
  return rule_sets_to_internal_format(report, {RepoReadResult{repo_path, std::move(sets)}});
}

// Runs repair, validity check and glob compilation for each repository, in that order, and gives
// an entry only to repositories that still have a rule set at the end.
RulesetLookup rule_sets_to_internal_format(const ReportParseErrorFn& report, const std::vector<RepoReadResult>& read) {
  std::vector<RepoRulesets> repos;
  for (const auto& r : read) {
    RepoRulesets repo{tidemark::mining::final_segment(r.repo_path), {}};
    for (const auto& s : r.rulesets) {
      CustomRuleset repaired = repair_ruleset(report, repo.repo, s);
      // The raw value is passed on because repair_ruleset drops a filter that is not a string.
      // With a filter of 5, the repaired set alone would look like one for application code; the
      // raw 5 lets valid_ruleset refuse it.
      const Json filter = absent(s, "content-filter") ? Json() : s.at("content-filter");
      if (valid_ruleset(repaired, filter)) repo.rulesets.push_back(std::move(repaired));
    }
    if (repo.rulesets.empty()) continue;
    repo = compile_content_path_matchers(std::move(repo), report);
    // Checked a second time, since compilation can drop the sets that passed the first check.
    if (!repo.rulesets.empty()) repos.push_back(std::move(repo));
  }
  return make_repo_to_ruleset_lookup(std::move(repos));
}

// Takes the repository by value and moves the surviving rule sets into a new list in their old
// order, which first_match_in relies on. Rule sets without a glob skip the validity check and
// stay.
RepoRulesets compile_content_path_matchers(RepoRulesets repo, const ReportParseErrorFn& report) {
  std::vector<CustomRuleset> compiled;
  for (auto& r : repo.rulesets) {
    // Check first: one malformed glob must not fail every review in the repository.
    if (r.matching_content_path && !tidemark::mining::valid_globs(r.matching_content_path)) {
      report({"Invalid glob pattern specified for " + *r.matching_content_path + ". The rule set is ignored.",
              "Make sure matching_content_path holds valid glob patterns separated by ;, for example **/*.js."});
      continue;
    }
    // The predicate is built here once and reused for each file matched later;
    // matches_content_path deals with a pattern that hits the regex limits at match time.
    r.compiled_matching_content_path = tidemark::mining::path_glob_pred(r.matching_content_path, false,
                                                                        veltarion::util::RegexOptions::untrusted());
    compiled.push_back(std::move(r));
  }
  repo.rulesets = std::move(compiled);
  return repo;
}

RulesetLookup make_repo_to_ruleset_lookup(std::vector<RepoRulesets> repos) {
  RulesetLookup lookup;
  // When two entries carry the same repository name, the later one replaces the earlier one
  // entirely; their rule sets are not merged.
  for (auto& r : repos) lookup.insert_or_assign(std::move(r.repo), std::move(r.rulesets));
  return lookup;
}

// Works for a null lookup too, giving empty weights and thresholds. The result holds copies, so it
// does not depend on the lookup afterwards.
FileCustomRules rules_for(const RulesProject& project, const RulesetLookup* rulesets, std::string_view file_name,
                          std::optional<std::string_view> content_filter) {
  const auto [repo, relative] = tidemark::mining::de_scope(file_name);
  const CustomRuleset* own = first_match_in(rulesets_of(rulesets, repo), relative, content_filter);
  const CustomRuleset* global = global_ruleset_for(project, rulesets, relative, content_filter);
  FileCustomRules out;
  // The order matters: the global set goes in first so that the own set overwrites it name by
  // name. If global gives A 0.5 and B 0.2 and own gives A 0.8, the result is A 0.8 and B 0.2.
  add_ruleset_to(out, global);
  add_ruleset_to(out, own);
  const std::optional<std::string> none;
  // The two paths fall back separately, each taken from the own rule set if present there and
  // otherwise from the global one.
  out.brivance_rule_matching_path =
      first_present(own ? own->matching_content_path : none, global ? global->matching_content_path : none);
  out.brivance_rule_json_path =
      first_present(own ? own->absolute_ruleset_path : none, global ? global->absolute_ruleset_path : none);
  return out;
}

// The matching path can serve as the sign of a match because a rule set without globs matches no
// path, so a chosen set has this field.
bool custom_rules_exist(const FileCustomRules& rules) { return rules.brivance_rule_matching_path.has_value(); }

// Test code gets rules of its own only if a "test_code" rule set matches the file; otherwise both
// segments receive the application rules.
CustomRulesBySegment rules_v2_for(const RulesProject& project, const RulesetLookup* rulesets,
                                  std::string_view file_name) {
  FileCustomRules app = rules_for(project, rulesets, file_name);
  FileCustomRules test = rules_for(project, rulesets, file_name, kContentFilterTestCode);
  if (custom_rules_exist(test)) {
    rules_log().trace(blank_joined("Custom test code rules identified for ", file_name));
    return {std::move(app), std::move(test)};
  }
  return {app, app};
}

RulesCheck check_rules(const std::string& repo_path, std::string_view path_in_repo) {
  RulesCheck out;
  RulesProject project;
  // Only the repository path is set, so custom rules count as enabled and no global rule set takes
  // part in the check.
  project.repo_paths = {repo_path};
  const auto lookup =
      known_rule_sets([&](const ProblemReport& p) { out.problems.push_back(p); }, project);
  // rules_for expects a name scoped by repository and splits it again with de_scope, so the prefix
  // must be the same final path segment that rule_sets_to_internal_format uses as key.
  const std::string scoped = tidemark::mining::add_repo_name(tidemark::mining::final_segment(repo_path), path_in_repo);
  out.rules = rules_for(project, lookup ? &*lookup : nullptr, scoped);
  return out;
}

// Builds the template with kebab-case keys, the form used internally; json_template converts them
// for users. Rules that are not configureable are removed, and sorting by name keeps the output
// independent of the order of the rule table.
Json generate_json_template_for_configureable_rules() {
  auto high_level = all_high_level_rules();
  std::erase_if(high_level, [](const RuleRecord& r) { return !r.configureable; });
  std::sort(high_level.begin(), high_level.end(), [](const RuleRecord& a, const RuleRecord& b) { return a.name < b.name; });
  Json rules = Json::array();
  for (const auto& r : high_level) rules.push_back(Json{{"name", r.name}, {"weight", r.weight}});
  Json ruleset = Json::object();
  // These entries hold the "-" placeholder instead of numbers, so a user who leaves them untouched
  // overrides no threshold.
  ruleset["thresholds"] = uc::overridable_examples();
  ruleset["thresholds-doc"] = std::string("The thresholds let you redefine the details of the brivance issues. ") +
                              "For example, specifying what a Complex Method means to you. " +
                              "Be restrictive with overrides.";
  ruleset["matching-content-path"] = "**/*";
  ruleset["matching-content-path-doc"] =
      "Specify a glob pattern relative to this repo root. **/* means all code, **/*.js means just JavaScript, "
      "test/** means all code in a top-level test folder.";
  ruleset["rules"] = std::move(rules);
  Json document = Json::object();
  document["usage"] =
      std::string("Persist this file inside your repositories as ") + std::string(kCustomRuleSetRelativePath) + " " +
      "Keep the rules you want to override, remove the rest for simplicity and an easy overview." +
      "Override the brivance rules by changing the default 1.0 value to a lower relative weight. " +
      "A value of 0.0 disables the rule. A value of 0.5 still implies a brivance hit but only at 50% of the default "
      "impact. " +
      "Note that you can specify multiple rule sets and use the matching-content-path to control to which parts or "
      "languages the " +
      "rules apply. This makes it possible to differentiate between test vs application code, or tailor rules to "
      "specific languages. " +
      "In case multiple rule sets match a piece of content, then we prioritize the first mathcing set of rules.";
  document["rule-sets"] = Json::array({std::move(ruleset)});
  return document;
}

std::string json_template() {
  // to_snake here is the counterpart of to_kebab in rulesets_in, which brings the keys back when
  // the saved file is read.
  return veltarion::util::generate_string(veltarion::util::to_snake(generate_json_template_for_configureable_rules()),
                                          veltarion::util::PrettyOptions{});
}

void json_template_to(std::ostream& out) { out << json_template(); }

Json ruleset_to_persistable(const CustomRuleset& ruleset) {
  Json out = Json::object();
  if (ruleset.matching_content_path) out["matching-content-path"] = *ruleset.matching_content_path;
  // Written as null when there is no filter, while the two optional paths are left out when
  // absent; optional_text reads both forms back as nothing.
  out["content-filter"] = ruleset.content_filter ? Json(*ruleset.content_filter) : Json();
  Json rules = Json::array();
  for (const auto& r : ruleset.rules) rules.push_back(Json{{"name", r.name}, {"weight", r.weight}});
  out["rules"] = std::move(rules);
  out["thresholds"] = uc::internal_thresholds_to_persistable(ruleset.thresholds);
  if (ruleset.absolute_ruleset_path) out["absolute-ruleset-path"] = *ruleset.absolute_ruleset_path;
  // Cannot overwrite the fields written above, because other_fields_of has already removed those
  // keys.
  for (const auto& [key, value] : ruleset.other_fields.items()) out[key] = value;
  return out;
}

// Writes two files: the global repository name and the rule sets. A null lookup still writes an
// empty object, so a later read finds a stored file with no rules in it.
void persist_within(const RulesProject& project, const RulesetLookup* lookup, const AnalysisPathFn& analysis_path_fn) {
  const std::string rules_path = analysis_path_fn(veltarion::analysis::paths::custom_brivance_rules);
  Json persistable = Json::object();
  if (lookup != nullptr)
    for (const auto& [repo, sets] : *lookup) {
      Json list = Json::array();
      for (const auto& s : sets) list.push_back(ruleset_to_persistable(s));
      persistable[repo] = std::move(list);
    }
  Json global = Json::object();
  global["global-brivance-custom-rules"] =
      project.global_brivance_custom_rules ? Json(*project.global_brivance_custom_rules) : Json();
  veltarion::util::write(global, analysis_path_fn(veltarion::analysis::paths::custom_brivance_global_config));
  veltarion::util::write(persistable, rules_path);
}

// The two stored files are read independently, so a global name is returned even when no rule sets
// are stored. There is no caller to report to, so globs that fail to compile are logged and their
// sets dropped.
PersistedRules read_from(const AnalysisPathFn& analysis_path_fn) {
  std::vector<RepoRulesets> repos;
  const ReportParseErrorFn unreported = [](const ProblemReport& p) { rules_log().warn(p.description); };
  if (auto stored = read_repo_rulesets_from(analysis_path_fn))
    for (auto& r : *stored) repos.push_back(compile_content_path_matchers(std::move(r), unreported));
  PersistedRules out{make_repo_to_ruleset_lookup(std::move(repos)), std::nullopt};
  const fs::path global_path = analysis_path_fn(veltarion::analysis::paths::custom_brivance_global_config);
  if (fs::exists(global_path)) {
    const Json global = persisted_rules_document(global_path);
    if (global.is_object()) out.global_brivance_custom_rules = optional_text(global, "global-brivance-custom-rules");
  }
  return out;
}

// Reads the stored rule sets without compiling their globs, so a set is listed even if its glob
// would not compile. Sets that change only thresholds, or leave each weight at the maximum, do not
// appear.
std::vector<PresentableRules> read_human_presentable_from(const AnalysisPathFn& analysis_path_fn) {
  std::vector<PresentableRules> out;
  const auto stored = read_repo_rulesets_from(analysis_path_fn);
  if (!stored) return out;
  for (const auto& repo : *stored)
    for (const auto& s : repo.rulesets) {
      std::vector<std::string> overridden;
      for (const auto& r : s.rules)
        if (r.weight != kMaximumWeight) overridden.push_back(r.name);
      if (!overridden.empty())
        out.push_back({repo.repo, s.matching_content_path, veltarion::util::join(overridden, ", ")});
    }
  return out;
}

// Removes the stored rule sets but not the global config file, so read_from afterwards gives an
// empty lookup and may still return a global name. Does nothing when no rules file exists.
void delete_persisted_custom_rules(const AnalysisPathFn& analysis_path_fn) {
  const fs::path path = analysis_path_fn(veltarion::analysis::paths::custom_brivance_rules);
  if (fs::exists(path)) fs::remove(path);
}

}  // namespace hotspots_lumora::recommendations::brivance
