/*
 * Works out which quality gates are switched on for each file of a delta and marks the change
 * details that fail a gate. `analyze` ties it together: commits give the authors per file, authors
 * and paths select a custom rule or the general gates, and each file result is annotated with its
 * gates and code owners before the evaluation runs. The evaluation tests all gates regardless of
 * what is switched on and records the failed ids under `qg-fail`; weighing them against
 * `enabled-gates` is left to readers such as `qg_related`. Gate maps use text keys throughout, and
 * paths inside the repository link the intermediate maps.
 */
#include "veltarion/delta/detectors/quality_gates.hpp"

#include "veltarion/analysis/paths.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include <spdlog/spdlog.h>

#include "tidemark/mining/content.hpp"
#include "tidemark/mining/file_patterns.hpp"
#include "veltarion/code_ownership/ownership.hpp"
#include "veltarion/delta/delta_result.hpp"
#include "veltarion/delta/detectors/goals.hpp"
#include "veltarion/delta/detectors/named_warnings.hpp"
#include "veltarion/delta/detectors/new_code.hpp"
#include "veltarion/delta/records.hpp"
#include "veltarion/teams/team_mappings.hpp"
#include "veltarion/util/cancellation.hpp"
#include "veltarion/util/json.hpp"
#include "veltarion/util/regex.hpp"

namespace veltarion::delta::detectors::quality_gates {

namespace {

using Json = nlohmann::ordered_json;

// The overlay is not compared with the known gates, so an unfamiliar id in a custom map ends up in
// the result too.
Value with_entries(const Value& base, const std::vector<std::pair<Value, Value>>& overlay) {
  std::vector<std::pair<Value, Value>> entries = base.entries();
  entries.insert(entries.end(), overlay.begin(), overlay.end());  // later entries win
  return Value::map(std::move(entries));
}

std::vector<std::pair<Value, Value>> switched_on(std::initializer_list<std::string_view> gates) {
  std::vector<std::pair<Value, Value>> on;
  for (const auto gate : gates) on.emplace_back(Value(gate), Value(true));
  return on;
}

// The length is a template parameter so that name tables of different sizes can be passed as they
// are.
template <std::size_t N>
std::string joined(const std::array<std::string_view, N>& names) {
  std::string out;
  for (std::size_t i = 0; i < N; ++i) out += (i ? ", " : "") + std::string(names[i]);
  return out;
}

}  // namespace

// Gives each known gate an explicit value, so a profile built on it answers for gates it does not
// mention.
Value initial_gates(const Value& default_value) {
  std::vector<std::pair<Value, Value>> entries;
  for (const auto& [id, title] : kGateNames) entries.emplace_back(Value(id), default_value);
  return Value::map(std::move(entries));
}

// Profiles start with everything off and list what they turn on. For "custom" with {new-brivance
// true} the result has new-brivance on and the other known gates off. A name that is no text, an
// unknown name, or "custom" without a map leaves all gates off.
Value profile(const Value& profile_name, const Value& props) {
  const Value off = initial_gates(Value(false));
  if (profile_name.kind() != Value::Kind::string) return off;
  const std::string& name = profile_name.as_string();
  if (name == "minimal") return with_entries(off, switched_on({"hotspot-decline", "new-brivance", "critical-health-rules"}));
  if (name == "medium")
    return with_entries(off, switched_on({"hotspot-decline", "new-brivance", "critical-health-rules",
                                          "advisory-health-rules", "tag-codeowners-for-critical-code"}));
  if (name == "all") return initial_gates(Value(true));
  if (name == "custom" && props.kind() == Value::Kind::map) {
    // Gate ids match by name, whether the caller's keys are keywords or texts.
    std::vector<std::pair<Value, Value>> named;
    for (const auto& [k, v] : props.entries())
      named.emplace_back(k.kind() == Value::Kind::keyword ? Value(k.as_keyword().name) : k, v);
    return with_entries(off, named);
  }
  return off;
}

// Turns a rule's gate setting into a gate map. A text is translated through the table of file
// profile names, and one that is not in the table gives the "all" profile. A map is laid over
// gates that are all off. Any other kind, such as the nil of a file that matched no rule, gives
// the caller's gates.
Value json_gate_val(const Value& qg, const Value& global_enabled_gates) {
  if (qg.kind() == Value::Kind::string) {
    std::string_view chosen = "all";
    for (const auto& [file_name, profile_name] : kFileProfileNames)
      if (qg.as_string() == file_name) chosen = profile_name;
    return profile(Value(chosen), Value::map({}));
  }
  if (qg.kind() == Value::Kind::map) return profile(Value("custom"), qg);
  return global_enabled_gates;
}

// Builds a sample rule file. The keys are written with underscores, the form that `rules_of`
// converts on reading, and the `_doc` keys are not looked at by the matching.
Json generate_template() {
  Json all_gates = Json::object();
  for (const auto name : kValidJsonGateNames) all_gates[std::string(name)] = true;
  Json rule_sets = Json::array();
  rule_sets.push_back({{"quality_gates", "pay_down_tech_debt"},
                       {"quality_gates_doc", "Specify a quality profile: " + joined(kValidQualityProfile)},
                       {"matching_team", "Team 1"},
                       {"matching_team_doc", "Specify a team name, if a member of a team modifies a file, file matches the rule."}});
  rule_sets.push_back({{"quality_gates", std::move(all_gates)},
                       {"quality_gates_doc", "You can turn on and off specific gates by providing a map with keys " +
                                                 joined(kValidJsonGateNames) + " to true/false. Default is false."},
                       {"matching_content_path", "src/**/*.java"},
                       {"matching_content_path_doc",
                        "Specify a glob pattern relative to this repo root, without repository name prefix."}});
  // The catch-all pattern must come last: the first matching rule applies, so rules placed after
  // it would not be reached.
  rule_sets.push_back({{"quality_gates", "pay_down_tech_debt"},
                       {"quality_gates_doc", "Common pattern, last rule as catch-all to turn on all gates."},
                       {"matching_content_path", "**/*"},
                       {"matching_content_path_doc",
                        "**/* means all code, **/*.js means just JavaScript, test/** means all code in a top-level "
                        "test folder."}});
  Json out = Json::object();
  out["usage"] = "Persist this file inside your repositories as " + std::string(kCustomRuleSetRelativePath) + " " +
                 "Enable/disable quality gates for specific paths. Rules are tried in order and the first " +
                 "rule that matches will apply. If no rule is matched, all quality gates are disabled. If you want "
                 "to use a default set of gates" +
                 " specify a rule with matching_content-path **/* as the last rule. You can delete _doc keys, they "
                 "are not used.";
  out["rule_sets"] = std::move(rule_sets);
  return out;
}

}  // namespace veltarion::delta::detectors::quality_gates

// ---- per-file gate configuration ----

namespace veltarion::delta::detectors::quality_gates {

namespace {

using records::get;
using records::present;

// Accepts 6 to 40 lower-case hexadecimal digits. A name such as "main" or "HEAD", or a hash in
// upper case, is refused before it can reach the git command.
bool is_commit_hash(const std::string& rev) {
  return rev.size() >= 6 && rev.size() <= 40 &&
         std::all_of(rev.begin(), rev.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Deriving from `std::runtime_error` lets the handler in `read_custom_rules` report a wrongly
// shaped file in the same way as one that is not valid JSON.
class MalformedRules : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a rule must look like for the matching to read it.
void check_rule(const Value& rule) {
  if (rule.kind() != Value::Kind::map) throw MalformedRules("a rule is not an object");
  const Value* path = records::field(rule, "matching-content-path");
  // The predicate is built here and thrown away so that an error in the pattern surfaces while the
  // rules are being read, where it is reported. `prepared` builds it again later, outside that
  // handler.
  if (path && !path->is_nil()) {
    if (path->kind() != Value::Kind::string) throw MalformedRules("matching_content_path is not text");
    (void)tidemark::mining::path_glob_pred(path->as_string(), false, util::RegexOptions::untrusted());
  }
  // A team stored as nil counts as not given. The gate setting itself is not checked, because
  // `json_gate_val` has an answer for any kind of value.
  const Value* team = records::field(rule, "matching-team");
  if (team && !team->is_nil() && team->kind() != Value::Kind::string) throw MalformedRules("matching_team is not text");
}

Value rules_of(const Json& parsed) {
  // An array or a null at the root is accepted as a file without rules; other roots that are no
  // object throw.
  if (parsed.is_array() || parsed.is_null()) return Value::map({});
  if (!parsed.is_object()) throw MalformedRules("the rules are not an object");
  // The other functions look fields up with hyphens: "matching_content_path" in the file becomes
  // "matching-content-path" here.
  const Value all = util::from_json(util::to_kebab(parsed));
  std::vector<std::pair<Value, Value>> kept;
  // Only these two keys are carried over, so other entries at the top, such as the template's
  // "usage", are dropped.
  for (const char* key : {"rule-sets", "options"})
    if (const Value* v = records::field(all, key)) kept.emplace_back(records::key(key), *v);
  const Value out = Value::map(std::move(kept));
  if (const Value* rules = records::field(out, "rule-sets"); rules && !rules->is_nil()) {
    if (!rules->is_sequential()) throw MalformedRules("rule_sets is not a list");
    for (const auto& rule : rules->items()) check_rule(rule);
  }
  if (const Value* options = records::field(out, "options"); options && !options->is_nil() &&
                                                              options->kind() != Value::Kind::map)
    throw MalformedRules("options is not an object");
  return out;
}

// The default serves an absent key only. A stored false is respected, so commit authors can be
// turned off although their default is true.
bool option(const Value& options, std::string_view key, bool default_value) {
  const Value* v = records::field(options, key);
  return v ? present(*v) : default_value;
}

// The lookup may hold author names as texts or as keywords. The keyword is tried only when the
// text key is absent, and a team that is no text counts as none.
std::optional<std::string> team_of(const Value& lookup, const std::string& author) {
  const Value* team = lookup.kind() == Value::Kind::map ? lookup.get(Value(author)) : nullptr;
  if (!team && lookup.kind() == Value::Kind::map) team = lookup.get(Value::keyword(author));
  if (team && team->kind() == Value::Kind::string) return team->as_string();
  return std::nullopt;
}

// A mapping given in the scope takes precedence, and the analysis files are then not read. Without
// one, a path function is required.
Value author_team_map(const Value& scope, const DetectorContext& context) {
  const Value given = get(scope, "author->team");
  if (present(given)) return given;
  if (!context.analysis_path_fn) throw std::invalid_argument("The analysis context has no analysis-path-fn");
  const auto path_fn = context.analysis_path_fn;
  std::vector<std::pair<Value, Value>> entries;
  for (const auto& [author, team] :
       teams::read_mapping_of_authors_to_teams([path_fn](std::string_view name) { return path_fn(name).string(); }))
    entries.emplace_back(Value(author), Value(team));
  return Value::map(std::move(entries));
}

// The authors are normally a list; a map stands for a failed request. Just one error type stops
// the work, and only when the rules ask for these authors. A map with another type is let through
// and later counts as no authors.
void assert_pr_authors_not_a_problem(bool use_pr_authors, const Value& pr_authors) {
  if (!use_pr_authors || pr_authors.kind() != Value::Kind::map) return;
  const Value type = get(pr_authors, "error-type");
  const bool failed = (type.kind() == Value::Kind::keyword && type.as_keyword().name == "pr-author-request-failed") ||
                      type == Value("pr-author-request-failed");
  if (failed) throw PrAuthorsRequestFailed(pr_authors);
}

// An empty optional means that the rule does not use that criterion. A rule with neither can match
// no file.
struct PreparedRule {
  std::optional<std::string> team;
  std::optional<tidemark::mining::GlobPredicate> path;
  Value quality_gates;
};

// Prepares the path predicates once for all files instead of once per file and rule. The order of
// the rules is kept, since it decides which one applies.
std::vector<PreparedRule> prepared(const Value& custom_rules) {
  std::vector<PreparedRule> out;
  for (const auto& rule : records::items_of(custom_rules, "rule-sets")) {
    PreparedRule p;
    p.team = records::text_of(get(rule, "matching-team"));
    if (const Value* path = records::field(rule, "matching-content-path"))
      p.path = tidemark::mining::path_glob_pred(records::text_of(*path), false, util::RegexOptions::untrusted());
    p.quality_gates = get(rule, "quality-gates");
    out.push_back(std::move(p));
  }
  return out;
}

Value texts_value(const std::set<std::string>& texts) {
  return Value::set(std::vector<Value>(texts.begin(), texts.end()));
}

// Picks a gate map for each file by the first rule that fits its path or the teams of its authors.
// Without custom rules the rule list is empty, and all files get the default gates.
std::map<std::string, Value, std::less<>> file_custom_gates_config(const Value& scope, const DetectorContext& context,
                                                                   const std::optional<Value>& custom_rules,
                                                                   const Value& default_gates,
                                                                   const FileAuthors& file_authors) {
  const Value pr_authors = get(scope, "pr-authors");
  const Value rules_record = custom_rules.value_or(Value());
  const Value options = get(rules_record, "options");
  const bool use_commit_authors = option(options, "use-commit-authors", true);
  const bool use_pr_authors = option(options, "use-pr-authors", false);
  const Value teams_lookup = author_team_map(scope, context);
  const auto rules = prepared(rules_record);
  // Must precede the loop: without the requested authors a file could miss its team and be given
  // the gates of a different rule.
  assert_pr_authors_not_a_problem(use_pr_authors, pr_authors);
  std::map<std::string, Value, std::less<>> out;
  for (const auto& [file, authors] : file_authors) {
    // Commit authors are specific to the file, while the pull request authors are added to every
    // file alike.
    std::vector<std::string> counted;
    if (use_commit_authors) counted.assign(authors.begin(), authors.end());
    if (use_pr_authors)
      for (const auto& a : records::items(pr_authors.is_sequential() ? pr_authors : Value()))
        if (const auto name = records::text_of(a)) counted.push_back(*name);
    std::set<std::string> teams;
    for (const auto& author : counted)
      if (const auto team = team_of(teams_lookup, author)) teams.insert(*team);
    const PreparedRule* matched = nullptr;
    for (const auto& rule : rules) {
      if ((rule.team && teams.contains(*rule.team)) || (rule.path && (*rule.path)(file))) {
        matched = &rule;
        break;
      }
    }
    // Nil stands both for no matching rule and for a matching rule without a gate setting;
    // `json_gate_val` answers both with the default gates.
    const Value setting = matched ? matched->quality_gates : Value();
    // The message is assembled before the logger is called, so the level is tested first to spare
    // that work for each file.
    if (spdlog::should_log(spdlog::level::debug)) {
      const std::string who = "File " + file + " with commit-authors " + util::to_edn(texts_value(authors)) +
                              ", pr-authors " + util::to_edn(pr_authors) + ", teams " + util::to_edn(texts_value(teams));
      if (present(setting))
        spdlog::debug("{} matches rule {} ({} rules)", who, util::to_edn(setting), rules.size());
      else
        spdlog::debug("{} doesn't match any rule ({} rules).", who, rules.size());
    }
    out.emplace(file, json_gate_val(setting, default_gates));
  }
  return out;
}

}  // namespace

std::optional<Value> read_custom_rules(const ReportErrorFn& report_error, const std::string& repo,
                                       const std::string& git_cmd, const std::optional<std::string>& delta_branch_head) {
  // Rules are read from an exact commit. Without a usable hash the answer is nothing, which
  // `file_custom_gates_config` treats as having no rules.
  if (!delta_branch_head || !is_commit_hash(*delta_branch_head)) {
    spdlog::warn("No custom quality gates read for {}: the branch head is not a commit hash", repo);
    return std::nullopt;
  }
  try {
    const auto shown = tidemark::mining::vcs::show_file_version_at_revision(
        git_cmd, repo, {*delta_branch_head, std::string(kCustomRuleSetRelativePath)});
    // Failing to show the file is not reported as an error, as a repository need not contain one.
    if (!shown.success) return std::nullopt;
    return rules_of(util::parse_string(shown.value));
  } catch (const util::Interrupted&) {
    // Cancellation has to pass through unchanged; handled below, it would be reported as a bad
    // rule file and the work would go on.
    throw;
  } catch (const std::exception& e) {
    const std::string message = "Failed to parse the quality gate rule set at " + *delta_branch_head + ":" +
                                std::string(kCustomRuleSetRelativePath) + " in " + repo;
    // The callback is optional; the warning is logged with or without it.
    if (report_error)
      report_error({.description = message,
                    .remedy = "Verify that the custom-quality-gates.json file is valid JSON.",
                    .stack_trace = std::nullopt,
                    .id = std::nullopt});
    spdlog::warn("{} {}", message, e.what());
    return std::nullopt;
  }
}

// Collects the distinct authors per file, keyed by the path inside the repository: "repo/src/a.c"
// is entered as "src/a.c". Rule patterns and the lookups in `analyze` use that form.
FileAuthors file_authors_map(const Value& parsed_commits) {
  FileAuthors out;
  for (const auto& commit : records::items(parsed_commits)) {
    const Value file = delta_result::descope(get(commit, "entity"));
    if (file.kind() != Value::Kind::string) continue;
    // The entry is created before the author is looked at, so a file whose commits name no author
    // still gets its gates.
    auto& authors = out[file.as_string()];
    if (const auto author = records::text_of(get(commit, "author"))) authors.insert(*author);
  }
  return out;
}

std::map<std::string, Value, std::less<>> file_gates_config(const Value& scope, const DetectorContext& context,
                                                            const std::optional<Value>& custom_rules,
                                                            const Value& enabled_gates, const FileAuthors& file_authors) {
  // Keys are texts here ("qg-preset"), not keywords.
  std::vector<std::pair<Value, Value>> without_preset;
  // The preset sits among the gates but is no gate itself, so it is taken out before the map is
  // handed to the files.
  for (const auto& [k, v] : enabled_gates.kind() == Value::Kind::map ? enabled_gates.entries()
                                                                     : std::vector<std::pair<Value, Value>>{})
    if (!(k == Value("qg-preset"))) without_preset.emplace_back(k, v);
  const Value default_gates = Value::map(std::move(without_preset));
  const Value* preset = enabled_gates.kind() == Value::Kind::map ? enabled_gates.get(Value("qg-preset")) : nullptr;
  // Only this preset consults the custom rules. Under any other, or none, the files share the same
  // gates and their authors play no part.
  if (preset && *preset == Value("custom-file"))
    return file_custom_gates_config(scope, context, custom_rules, default_gates, file_authors);
  std::map<std::string, Value, std::less<>> out;
  for (const auto& [file, authors] : file_authors) out.emplace(file, default_gates);
  return out;
}

}  // namespace veltarion::delta::detectors::quality_gates


// ---- gate evaluation ----

namespace veltarion::delta::detectors::quality_gates {

namespace {

namespace dr = delta_result;
using DetailPred = std::function<bool(const Value& file_result, const Value& finding, const Value& detail)>;

// Adapts the path function, which takes a `string_view` here and a `std::string` there. Without
// one the context is returned with its function unset.
code_ownership::ownership::Context ownership_context(const DetectorContext& context) {
  code_ownership::ownership::Context out;
  if (context.analysis_path_fn) {
    const auto path_fn = context.analysis_path_fn;
    out.analysis_path_fn = [path_fn](const std::string& name) { return path_fn(name); };
  }
  return out;
}

// A negative detail inside a finding that is not itself negative is a mere notice, so it fails
// none of the gates built on this test.
bool warning_level(const Value& finding, const Value& detail) {
  return dr::change_level_for(finding, detail) == dr::ChangeLevel::warning;
}

// Compares the name as stored, repository prefix included, unlike the descoped keys of the gate
// and owner maps.
bool noted(const std::set<std::string>& files, const Value& file_result) {
  const Value name = records::get(file_result, "name");
  return name.kind() == Value::Kind::string && files.contains(name.as_string());
}

bool rename_detection(const Value& project) {
  return records::present(records::field(project, "enable-rename-detection-in-delta-analysis"));
}

// Shared by the gate and by `qg_meta`, so the threshold reported is the one the gate applies.
Value new_file_threshold(const Value& project) {
  return new_code::configured_or_default_threshold(records::get(project, "brivance-alert-level"));
}

// Pairs each gate id with its test for one change detail; the order here is the order of the ids
// in `qg-fail`. The predicates hold copies of the noted files and the threshold because they
// outlive this call. The notes are read once, not per detail.
std::vector<std::pair<std::string, DetailPred>> gate_preds(const Value& project, const DetectorContext& context) {
  const auto supervised = goals::noted_files(context, "supervise");
  std::vector<std::pair<std::string, DetailPred>> preds;
  preds.emplace_back("supervise-goals", [supervised](const Value& fr, const Value& f, const Value& d) {
    return noted(supervised, fr) && warning_level(f, d);
  });
  // This gate fails on any warning, so the narrower ones add to it: a warning of a critical
  // category in a hotspot gets advisory-health-rules, critical-health-rules and hotspot-decline,
  // in that order.
  preds.emplace_back("advisory-health-rules", [](const Value&, const Value& f, const Value& d) { return warning_level(f, d); });
  preds.emplace_back("critical-health-rules", [](const Value&, const Value& f, const Value& d) {
    const auto category = records::text_of(records::get(f, "category"));
    return category && std::find(kCriticalGateRules.begin(), kCriticalGateRules.end(), *category) != kCriticalGateRules.end() &&
           warning_level(f, d);
  });
  preds.emplace_back("hotspot-decline", [](const Value& fr, const Value& f, const Value& d) {
    return records::present(records::field(fr, "hotspot?")) && warning_level(f, d);
  });
  if (rename_detection(project)) {
    const Value threshold = new_file_threshold(project);
    preds.emplace_back("new-brivance", [threshold](const Value& fr, const Value& f, const Value& d) {
      return dr::new_score(fr) && dr::brivance_below(threshold, fr) && warning_level(f, d);
    });
  } else {
    // Without rename detection a moved file could pass for a new one, so the gate then fails
    // nothing.
    preds.emplace_back("new-brivance", [](const Value&, const Value&, const Value&) { return false; });
  }
  return preds;
}

// Keys of maps at every depth as texts.
Value with_text_keys(const Value& v) {
  // Later lookups ask for texts such as "qg-preset", which would miss a keyword key of the same
  // name.
  if (v.kind() == Value::Kind::map) {
    std::vector<std::pair<Value, Value>> entries;
    for (const auto& [k, item] : v.entries())
      entries.emplace_back(k.kind() == Value::Kind::keyword ? Value(k.as_keyword().name) : k, with_text_keys(item));
    return Value::map(std::move(entries));
  }
  // Lists stay lists and other sequences become vectors; their items are converted as well, as
  // they may hold maps.
  if (v.is_sequential()) {
    std::vector<Value> items;
    for (const auto& item : v.items()) items.push_back(with_text_keys(item));
    return v.kind() == Value::Kind::list ? Value::list(std::move(items)) : Value::vector(std::move(items));
  }
  return v;
}

bool has_category(const Value& warnings, std::string_view category) {
  for (const auto& w : records::items(warnings))
    if (records::get(w, "category") == Value(category)) return true;
  return false;
}

// Keeps the order of first appearance and also merges repeats inside `more`, because the growing
// result is searched: [a, b] with [b, c, c] gives [a, b, c].
std::vector<std::string> distinct_texts_appended(std::vector<std::string> to, const std::vector<std::string>& more) {
  for (const auto& t : more)
    if (std::find(to.begin(), to.end(), t) == to.end()) to.push_back(t);
  return to;
}

Value texts(const std::vector<std::string>& items) { return Value::vector(std::vector<Value>(items.begin(), items.end())); }

}  // namespace

// Serves file results and change details alike. A record that fails nothing comes back as it was,
// without an empty `qg-fail`. Otherwise the new ids follow those already there: ["a"] with a
// failed "b" gives ["a", "b"]. Repeats are not merged, so marking a record twice lists an id
// twice.
Value mark_failed_gates(const Value& record, const std::vector<std::pair<std::string, GatePred>>& gates) {
  std::vector<Value> failed;
  for (const auto& [id, pred] : gates)
    if (pred(record)) failed.emplace_back(id);
  if (failed.empty()) return record;
  std::vector<Value> ids;
  if (const Value* existing = records::field(record, "qg-fail"); existing && existing->is_sequential()) ids = existing->items();
  ids.insert(ids.end(), failed.begin(), failed.end());
  return records::assoc(record, "qg-fail", Value::vector(std::move(ids)));
}

// A file without a numeric score does not count as optimal.
bool optimal_brivance(const Value& file_result) {
  const auto score = records::number_of(records::get(file_result, "score"));
  return score && score->to_double() >= 10.0;
}

// Owners are looked up under the stored name but entered under the path inside the repository,
// which is the key `analyze` searches by. Files not noted as critical code get no entry.
std::map<std::string, Value, std::less<>> codeowners_for_critical_code(const DetectorContext& context,
                                                                       const Value& file_results) {
  const auto critical = goals::noted_files(context, "critical-code");
  const auto owners = code_ownership::ownership::read_parsed_owners(ownership_context(context),
                                                                     std::string(analysis::paths::code_ownership_per_repo_json));
  std::map<std::string, Value, std::less<>> out;
  if (critical.empty()) return out;
  for (const auto& fr : records::items(file_results)) {
    if (!noted(critical, fr)) continue;
    const std::string name = records::get(fr, "name").as_string();
    out.insert_or_assign(dr::descope(std::string_view(name)), texts(code_ownership::ownership::ownership_of(owners, name)));
  }
  return out;
}

// Marks at two levels: the refactoring goal on the file result, the other gates on each change
// detail. The files are marked first, so the detail predicates already see the marked records.
Value quality_gates(const Value& project, const DetectorContext& context, const Value& file_results) {
  const auto refactor = goals::noted_files(context, "refactor");
  const auto preds = gate_preds(project, context);
  const std::vector<std::pair<std::string, GatePred>> file_gates{
      {"refactoring-goals", [&refactor](const Value& fr) {
         // A noted file has to get better unless it is already at the top: 7 to 7 fails, 7 to 7.5
         // passes, and 10 to 10 passes.
         return noted(refactor, fr) && !dr::improved(fr) && !optimal_brivance(fr);
       }}};
  std::vector<Value> marked;
  for (const auto& fr : records::items(file_results)) marked.push_back(mark_failed_gates(fr, file_gates));
  // The callback answers with a detail record, marked or not, so no detail is dropped. Findings
  // without any change detail do fall away in the transform. The final true keeps files left
  // without findings, which may carry a mark of their own.
  return dr::xf_results(
      [&preds](const Value& fr, const Value& f, const Value& d) -> Value {
        // The gates are bound to the current file and finding so that `mark_failed_gates` can test
        // a detail alone. The captured references suffice because the list is used up within this
        // call.
        std::vector<std::pair<std::string, GatePred>> bound;
        bound.reserve(preds.size());
        // A structured binding is captured by name only from C++20 compilers on; clang 14
        // (the fuzz build) needs the predicate named for the capture.
        for (const auto& [id, pred] : preds)
          bound.emplace_back(id, [&p = pred, &fr, &f](const Value& detail) { return p(fr, f, detail); });
        return mark_failed_gates(d, bound);
      },
      Value::vector(std::move(marked)), true);
}

// Annotates before evaluating, so the gates and owners travel with each file result into the
// output. The gate keys are made texts first, as `file_gates_config` looks for its preset under a
// text key.
Value analyze(const Value& project, const Value& scope, const Value& parsed_commits, const Value& file_results,
              const DetectorContext& context) {
  const Value enabled_gates = with_text_keys(records::get(scope, "enabled-gates"));
  const auto authors = file_authors_map(parsed_commits);
  const Value custom = records::get(scope, "quality-gates-custom");
  // A nil entry in the scope becomes an empty optional, the same answer `read_custom_rules` gives
  // when it has no rules.
  const auto gates = file_gates_config(scope, context, custom.is_nil() ? std::nullopt : std::optional<Value>(custom),
                                       enabled_gates, authors);
  const auto owners = codeowners_for_critical_code(context, file_results);
  std::vector<Value> annotated;
  for (const auto& fr : records::items(file_results)) {
    const Value file = dr::descope(records::get(fr, "name"));
    // A file found in neither map gets nil in both fields. For a file without commits this means
    // no enabled gates, and `qg_related` then takes all its details as relevant.
    const auto find = [&file](const std::map<std::string, Value, std::less<>>& by_file) {
      if (file.kind() != Value::Kind::string) return Value();
      const auto it = by_file.find(file.as_string());
      return it == by_file.end() ? Value() : it->second;
    };
    annotated.push_back(records::assoc(records::assoc(fr, "code-owners-for-cc", find(owners)), "enabled-gates", find(gates)));
  }
  return quality_gates(project, context, Value::vector(std::move(annotated)));
}

// Without a preset the profile is nil, though its key is still there.
Value qg_meta(const Value& project, const Value& scope) {
  const Value gates = with_text_keys(records::get(scope, "enabled-gates"));
  const Value* preset = gates.kind() == Value::Kind::map ? gates.get(Value("qg-preset")) : nullptr;
  return Value::map({{records::key("new-file-threshold"), new_file_threshold(project)},
                     {records::key("qg-profile"), preset ? *preset : Value()}});
}

// Sums up a result's warnings as two flags and the owners to involve. Files are gathered from the
// degradation and goal warnings; those for new code can raise the first flag but contribute no
// files.
Value quality_gates_state_for(const Value& project, const DetectorContext& context, const Value& warnings) {
  std::vector<std::string> files;
  for (const auto& w : records::items(warnings)) {
    const Value category = records::get(w, "category");
    if (category != Value(named_warnings::kDegradesInBrivanceWarningCategory) &&
        category != Value(named_warnings::kViolatesGoalWarningCategory))
      continue;
    for (const auto& detail : records::items_of(w, "details"))
      if (const auto file = records::text_of(records::get(detail, "file-name")))
        files = distinct_texts_appended(std::move(files), {*file});
  }
  std::vector<std::string> owners;
  // The ownership file is read only when some warning names a file.
  if (!files.empty()) {
    const auto compiled = code_ownership::ownership::read_parsed_owners(ownership_context(context),
                                                                         std::string(analysis::paths::code_ownership_per_repo_json));
    for (const auto& file : files)
      owners = distinct_texts_appended(std::move(owners), code_ownership::ownership::ownership_of(compiled, file));
  }
  // As with the new-brivance gate, low scores of new files count only under rename detection.
  const bool degrades = has_category(warnings, named_warnings::kDegradesInBrivanceWarningCategory) ||
                        (rename_detection(project) && has_category(warnings, named_warnings::kLowBrivanceForNewCode));
  Value state = Value::map({{records::key("quality-gates"),
                             Value::map({{records::key("degrades-in-brivance"), Value(degrades)},
                                         {records::key("violates-goal"),
                                          Value(has_category(warnings, named_warnings::kViolatesGoalWarningCategory))}})}});
  // The key is left out when nobody owns the files, so its presence means there is at least one
  // owner.
  if (!owners.empty()) state = records::assoc(state, "code-owners-for-quality-gates", texts(owners));
  return state;
}

}  // namespace veltarion::delta::detectors::quality_gates
