/*
 * Decides for each quality gate whether a delta analysis passes, fails or has the gate disabled,
 * and words the outcome for display. enabled_gates settles which gates are on from the project's
 * and the global settings. qg_summary normalizes the file results, finds the gates that are on in
 * no file, and sends the others through gather_gate, which collects the causes and lets status()
 * judge them. failed_gates flattens that summary, while description and cause_printed turn a
 * gate's causes into text and links. The file results themselves aren't modified, since the steps
 * work on copies.
 */
#include "veltarion/features/delta/brivance/bv_gates.hpp"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <stdexcept>

#include "tidemark/mining/file_patterns.hpp"
#include "veltarion/delta/delta_result.hpp"
#include "veltarion/delta/detectors/quality_gates.hpp"
#include "veltarion/delta/records.hpp"
#include "veltarion/features/config/presets.hpp"
#include "veltarion/util/json.hpp"
#include "veltarion/util/strings.hpp"

namespace veltarion::features::delta::brivance::bv_gates {

namespace {

using util::Value;

// The setting behind each gate id.
constexpr std::pair<const char*, const char*> kGateSettings[] = {
    {"qg-hotspot-decline?", "hotspot-decline"},
    {"qg-new-brivance?", "new-brivance"},
    {"qg-critical-health-rules?", "critical-health-rules"},
    {"qg-advisory-health-rules?", "advisory-health-rules"},
    {"qg-refactoring-goals?", "refactoring-goals"},
    {"codeowners-for-critical-code?", "tag-codeowners-for-critical-code"},
    {"qg-supervise-goals?", "supervise-goals"},
};

// Looks for a keyword key first and then for the same name as a text, so both database settings
// and plain maps work. The returned pointer refers into `settings` and lives no longer than that
// map.
const Value* setting(const Value& settings, const char* name) {
  if (settings.kind() != Value::Kind::map) return nullptr;
  if (const Value* v = settings.get(Value::keyword(name))) return v;
  return settings.get(Value(name));
}

}  // namespace

std::string template_as_string() {
  return util::generate_string(veltarion::delta::detectors::quality_gates::generate_template(), util::PrettyOptions{});
}

Value enabled_gates_star(const Value& project_settings, const Value& global_settings) {
  const Value* project_preset = setting(project_settings, "qg-preset");
  // Settings that name no preset defer to the global configuration, as "global" does.
  const bool global = !project_preset || *project_preset == Value("global");
  // One side is used as a whole, and the two are never mixed. A project with the preset "global"
  // and its own "qg-new-brivance?" set has that flag ignored, and the flags come from the global
  // settings alone.
  const Value& settings = global ? global_settings : project_settings;
  const Value* preset = setting(settings, "qg-preset");
  // A flag that isn't set is left out rather than passed as false, so profile() can tell the two
  // apart.
  std::vector<std::pair<Value, Value>> flags;
  for (const auto& [name, gate] : kGateSettings)
    if (const Value* v = setting(settings, name)) flags.emplace_back(Value(gate), *v);
  const Value preset_name = preset ? *preset : Value();
  std::vector<std::pair<Value, Value>> entries =
      veltarion::delta::detectors::quality_gates::profile(preset_name, Value::map(std::move(flags))).entries();
  // Records the preset that was actually used: a project that defers to a global "minimal" gets
  // "minimal" here, not "global".
  entries.emplace_back(Value("qg-preset"), preset_name);
  return Value::map(std::move(entries));
}


namespace {

using veltarion::delta::records::assoc;
using veltarion::delta::records::dissoc;
using veltarion::delta::records::field;
using veltarion::delta::records::get;
using veltarion::delta::records::items_of;
using veltarion::delta::records::present;
namespace qg = veltarion::delta::detectors::quality_gates;

// A gate's flag in an enabled-gates map, whose keys are texts or keywords.
const Value* gate_flag(const Value& enabled, std::string_view gate) {
  if (enabled.kind() != Value::Kind::map) return nullptr;
  if (const Value* v = enabled.get(Value(gate))) return v;
  return enabled.get(Value::keyword(std::string(gate)));
}

bool gate_enabled(const Value& file_result, std::string_view gate) {
  return present(gate_flag(get(file_result, "enabled-gates"), gate));
}

// Works for both a file result and a change detail, as either may carry a "qg-fail" list.
bool fails(const Value& record, std::string_view gate) {
  for (const auto& g : items_of(record, "qg-fail"))
    if (g == Value(gate)) return true;
  return false;
}

std::string key_text(const Value& k) {
  if (k.kind() == Value::Kind::keyword) {
    const std::string& n = k.as_keyword().name;
    // Drops a keyword's namespace: "gates/new-brivance" becomes "new-brivance". A text key is
    // returned whole, even with a slash in it.
    auto slash = n.find('/');
    return slash == std::string::npos ? n : n.substr(slash + 1);
  }
  if (k.kind() == Value::Kind::string) return k.as_string();
  return util::to_edn(k);
}

// Brings a file result into the form the gate functions compare against: descoped names, and gate
// flags under plain text keys. Without the second step gate_flag would miss flags stored under
// namespaced keywords.
Value cleanup_fr(const Value& fr) {
  Value out = fr;
  for (const char* f : {"name", "old-name"}) {
    if (const Value* v = field(fr, f)) out = assoc(out, f, veltarion::delta::delta_result::descope(*v));
  }
  if (const Value* gates = field(fr, "enabled-gates"); gates && gates->kind() == Value::Kind::map) {
    std::vector<std::pair<Value, Value>> plain;
    for (const auto& [k, v] : gates->entries()) plain.emplace_back(Value(key_text(k)), v);
    out = assoc(out, "enabled-gates", Value::map(std::move(plain)));
  }
  return out;
}

std::vector<Value> remove_fr_props(std::vector<Value> causes) {
  for (auto& c : causes) c = dissoc(dissoc(c, "code-properties"), "penalties");
  return causes;
}

void log_gate(const GateResult& r) {
  std::vector<std::string> names;
  for (const auto& c : r.causes) names.push_back(veltarion::delta::records::text_of(get(c, "name")).value_or(""));
  spdlog::info("Gate={} has status=:{} caused by files {}", r.gate, status_name(r.status), util::join(names, ", "));
}

// For a goal whose failure is noted on the file result itself, not on its change details.
// Suppressions play no part, hence the fixed false given to status(). If two of three failing
// files have the gate on, the gate fails with two causes; if none has, it is disabled.
GateResult gather_fr_goal(const std::string& gate, const Value& file_results) {
  bool has_disabled = false;
  std::vector<Value> causes;
  for (const auto& fr : veltarion::delta::records::items(file_results)) {
    if (!fails(fr, gate)) continue;
    if (gate_enabled(fr, gate)) causes.push_back(Value::map({{Value::keyword("name"), get(fr, "name")}}));
    else has_disabled = true;
  }
  // Braces guarantee evaluation from left to right, so `causes` is tested for emptiness before it
  // is moved from. Parentheses wouldn't promise that order.
  GateResult r{gate, status(!causes.empty(), false, has_disabled), remove_fr_props(std::move(causes))};
  log_gate(r);
  return r;
}

GateResult gather_gate(const std::string& gate, const Value& suppressions, const std::set<std::string>& disabled,
                       const Value& file_results) {
  // A gate that is on in no file needs no scan. It gets no causes, and no line from log_gate.
  if (disabled.count(gate)) return GateResult{gate, GateStatus::disabled, {}};
  if (gate == "refactoring-goals") return gather_fr_goal(gate, file_results);
  return gather_cd_goal(gate, suppressions, file_results);
}

std::string two_decimals(double v) { return fmt::format("{:.2f}", v); }

std::optional<double> number(const Value& fr, std::string_view name) {
  auto n = veltarion::delta::records::number_of(get(fr, name));
  if (!n) return std::nullopt;
  return n->to_double();
}

}  // namespace

Value enabled_gates(util::sql::Connection& db, const Value& props, const config::presets_db::Scope& scope) {
  auto global = config::presets::get_first_or_new(db, kQgCategory, scope);
  std::vector<std::pair<Value, Value>> entries;
  // Preset names become keyword keys, the form that setting() tries first.
  for (const auto& [k, v] : global) entries.emplace_back(Value::keyword(k), v);
  return enabled_gates_star(props, Value::map(std::move(entries)));
}

std::string status_name(GateStatus s) {
  switch (s) {
    case GateStatus::pass: return "pass";
    case GateStatus::fail: return "fail";
    case GateStatus::disabled: return "disabled";
  }
  return "";
}

// A remaining cause outweighs the rest. Without causes, the gate is disabled only if failures were
// dropped solely because it was off; one suppressed failure among them shows that the gate was
// active somewhere, so it passes. With all three false it passes as well.
GateStatus status(bool has_causes, bool has_suppressed, bool has_disabled) {
  if (has_causes) return GateStatus::fail;
  if (has_disabled && !has_suppressed) return GateStatus::disabled;
  return GateStatus::pass;
}

// Starts from all gate names and strikes out those that at least one file has on. With no file
// results nothing is struck out, so all gates count as disabled. Only a flag equal to boolean true
// counts here, whereas gate_enabled relies on present().
std::set<std::string> completely_disabled_gates(const Value& file_results) {
  std::set<std::string> out;
  for (const auto& [gate, title] : qg::kGateNames) out.insert(std::string(gate));
  for (const auto& fr : veltarion::delta::records::items(file_results)) {
    for (auto it = out.begin(); it != out.end();) {
      const Value* flag = gate_flag(get(fr, "enabled-gates"), *it);
      // erase() invalidates `it` and returns the next position, so the loop advances by itself
      // only when nothing was removed.
      if (flag && *flag == Value(true)) it = out.erase(it);
      else ++it;
    }
  }
  return out;
}

GateResult gather_cd_goal(const std::string& gate, const Value& suppressions, const Value& file_results) {
  bool has_suppressed = false;
  bool has_disabled = false;
  // The callback answers true just for a detail that fails this gate, in a file that has the gate
  // on, with no suppression found. On the way it notes why other failing details were dropped, so
  // both flags are final only once xf_results has returned.
  Value kept = veltarion::delta::delta_result::xf_results(
      [&](const Value& fr, const Value& finding, const Value& detail) -> Value {
        if (!fails(detail, gate)) return Value();
        // Tested before suppressions, so a suppressed finding in a file with the gate off counts
        // as disabled, not as suppressed.
        if (!gate_enabled(fr, gate)) {
          has_disabled = true;
          return false;
        }
        if (present(veltarion::delta::delta_result::suppression_for(suppressions, get(fr, "name"), finding, detail))) {
          has_suppressed = true;
          return false;
        }
        return true;
      },
      file_results);
  std::vector<Value> causes = remove_fr_props(veltarion::delta::records::items(kept));
  GateResult r{gate, status(!causes.empty(), has_suppressed, has_disabled), std::move(causes)};
  log_gate(r);
  return r;
}

Summary qg_summary(const Value& suppressions, const Value& file_results) {
  std::vector<Value> prepared;
  for (const auto& fr : veltarion::delta::records::items(file_results)) prepared.push_back(cleanup_fr(fr));
  Value frs = Value::vector(std::move(prepared));
  // Needs the cleaned results, because the flags are looked up by plain gate name.
  auto disabled = completely_disabled_gates(frs);
  spdlog::info("Gates disabled: {}", util::join(std::vector<std::string>(disabled.begin(), disabled.end()), ", "));
  Summary out;
  for (const auto& [gate, title] : qg::kGateNames) {
    // This gate only decides who is notified, through cc_codeowners_to_notify, so it gets no
    // status of its own.
    if (gate == "tag-codeowners-for-critical-code") continue;
    GateResult r = gather_gate(std::string(gate), suppressions, disabled, frs);
    auto group = std::find_if(out.begin(), out.end(), [&](const auto& g) { return g.first == r.status; });
    // Groups appear in the order their status first occurs: gates ending in fail, pass, fail give
    // a fail group with two results, then a pass group with one. The iterator is fetched again
    // after the insertion, which may have moved the elements.
    if (group == out.end()) {
      out.emplace_back(r.status, std::vector<GateResult>{});
      group = std::prev(out.end());
    }
    group->second.push_back(std::move(r));
  }
  return out;
}

std::vector<std::pair<std::string, bool>> failed_gates(const Value& suppressions, const Value& file_results) {
  Summary summary = qg_summary(suppressions, file_results);
  std::vector<std::pair<std::string, bool>> out;
  // Fixes the order of the output whatever the order of the groups in the summary: disabled, then
  // passed, then failed. The flag is true for failed gates only, so disabled and passed ones look
  // alike to the caller.
  for (GateStatus s : {GateStatus::disabled, GateStatus::pass, GateStatus::fail}) {
    for (const auto& [status, results] : summary) {
      if (status != s) continue;
      for (const auto& r : results) out.emplace_back(r.gate, s == GateStatus::fail);
    }
  }
  return out;
}

std::set<std::string> cc_codeowners_to_notify(const Value& file_results) {
  std::set<std::string> out;
  for (const auto& fr : veltarion::delta::records::items(file_results)) {
    // The flag is checked per file, so owners are collected only from files that have this gate
    // on. The set removes owners named by several files.
    if (!gate_enabled(fr, "tag-codeowners-for-critical-code")) continue;
    for (const auto& owner : items_of(fr, "code-owners-for-cc"))
      if (auto t = veltarion::delta::records::text_of(owner)) out.insert(*t);
  }
  return out;
}

// Merges the flags of the files into one map under plain gate names, in order of first appearance.
// An entry that present() rejects gives way to the next file's value, while an accepted one stays
// as it is.
Value enabled_gates_in(const Value& file_results) {
  std::vector<std::pair<std::string, Value>> merged;
  for (const auto& fr : veltarion::delta::records::items(file_results)) {
    const Value gates = get(fr, "enabled-gates");
    if (gates.kind() != Value::Kind::map) continue;
    for (const auto& [k, v] : gates.entries()) {
      std::string name = key_text(k);
      auto it = std::find_if(merged.begin(), merged.end(), [&](const auto& e) { return e.first == name; });
      if (it == merged.end()) merged.emplace_back(name, v);
      else if (!present(it->second)) it->second = v;
    }
  }
  std::vector<std::pair<Value, Value>> entries;
  for (auto& [k, v] : merged) entries.emplace_back(Value(k), std::move(v));
  return Value::map(std::move(entries));
}

Value finding_function(const Value& locations) {
  // With several locations there is no single function to point at, so the answer is nil, as it is
  // for an empty list.
  if (!locations.is_sequential() || locations.items().size() != 1) return Value();
  return get(locations.items().front(), "function");
}

double score_change(const Value& fr) {
  // A file without an old score is measured from 10.0, so a new file scoring 8.5 changes by -1.5.
  // A file without a new score counts as unchanged and gives 0.
  double old_score = number(fr, "old-score").value_or(10.0);
  double new_score = number(fr, "score").value_or(old_score);
  return new_score - old_score;
}

std::string score_change_str(const Value& fr) {
  auto new_score = number(fr, "score");
  auto old_score = number(fr, "old-score");
  // Two missing scores compare equal too, so past this line at least one is set, and the
  // dereferences below rely on that. The comparison is exact: 8.001 and 8.002 differ and print as
  // "8.00 → 8.00".
  if (new_score == old_score) return "no change";
  if (!old_score) return two_decimals(*new_score);
  // An old score without a new one: the file is gone; say what it was.
  if (!new_score) return two_decimals(*old_score) + " \u2192 -";
  return two_decimals(*old_score) + " \u2192 " + two_decimals(*new_score);
}

// Lists each category once, in order of first appearance, and takes it only from findings that
// have change details. The threshold matters for "new-brivance" alone.
std::string description(const GateResult& result, double new_file_threshold) {
  auto n = static_cast<std::int64_t>(result.causes.size());
  std::vector<std::string> categories;
  for (const auto& cause : result.causes)
    for (const auto& finding : items_of(cause, "review"))
      for ([[maybe_unused]] const auto& detail : items_of(finding, "change-details")) {
        std::string c = veltarion::delta::records::text_of(get(finding, "category")).value_or("");
        if (std::find(categories.begin(), categories.end(), c) == categories.end()) categories.push_back(c);
      }
  const std::string rules = util::join(categories, ", ");
  const std::string& g = result.gate;
  if (g == "refactoring-goals") return util::pluralize(n, "file") + " that weren't refactored";
  if (g == "hotspot-decline") return util::pluralize(n, "hotspot") + " with " + rules;
  if (g == "supervise-goals") return util::pluralize(n, "supervised file") + " with " + rules;
  if (g == "new-brivance") return util::pluralize(n, "new file") + " with brivance below " + two_decimals(new_file_threshold);
  return util::pluralize(n, "file") + " with " + rules;
}

PrintedCause cause_printed(const Value& fr, const std::string& gate, const FindingUrlFn& finding_url,
                           const ProviderUrlFn& provider_url) {
  const Value name = get(fr, "name");
  const std::string name_text = veltarion::delta::records::text_of(name).value_or("");
  // Causes of this goal come from gather_fr_goal and hold nothing but a name, so there is no
  // finding to link and no score to show.
  if (gate == "refactoring-goals") return PrintedCause{name_text, std::nullopt, Value(), std::nullopt, std::nullopt};
  std::optional<std::string> link;
  Value provider;
  for (const auto& finding : items_of(fr, "review")) {
    const auto& details = items_of(finding, "change-details");
    // front() below needs at least one detail. The link and the provider value come from the first
    // finding that has one, and later findings add nothing.
    if (details.empty()) continue;
    const Value category = get(finding, "category");
    link = finding_url(category, name, finding_function(get(details.front(), "locations")));
    provider = provider_url(category, name);
    break;
  }
  // Counts findings, not their details, and includes findings that were passed over for the link.
  const auto n = static_cast<std::int64_t>(items_of(fr, "review").size());
  std::string violations;
  if (gate == "hotspot-decline") violations = util::pluralize(n, "rule") + " in this hotspot";
  else if (gate == "supervise-goals") violations = util::pluralize(n, "rule") + " in this supervised file";
  else if (gate == "critical-health-rules") violations = util::pluralize(n, "critical rule");
  else if (gate == "advisory-health-rules") violations = util::pluralize(n, "advisory rule");
  else if (gate == "new-brivance") violations = util::pluralize(n, "rule");
  else throw std::invalid_argument("No matching clause: " + gate);
  return PrintedCause{tidemark::mining::final_segment(name_text),
                      link ? std::optional<std::string>(*link + "&suppress=true") : std::nullopt,
                      provider, violations, score_change_str(fr)};
}

}  // namespace veltarion::features::delta::brivance::bv_gates
