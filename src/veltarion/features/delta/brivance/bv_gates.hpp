#pragma once

// The quality-gate settings' side of the custom quality-gates file: its template as the text
// the `custom-quality-gates-template` command prints.

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "veltarion/features/config/presets_db.hpp"
#include "veltarion/util/sql/statements.hpp"
#include "veltarion/util/value.hpp"

namespace veltarion::features::delta::brivance::bv_gates {

// The template, pretty-printed: two-space indentation, `"name" : value`, arrays on the line of
// their bracket, line feeds only and no line break at the end. The same text on every call.
std::string template_as_string();

// The enabled gates of a project: the gate map of its preset (`qg-preset`) over its per-gate
// flags (`qg-hotspot-decline?` for "hotspot-decline" and so on), plus "qg-preset" with the
// preset's name. Under the preset "global" the global settings stand in for the project's.
// Keys are read as keywords or texts; the result's keys are texts.
util::Value enabled_gates_star(const util::Value& project_settings, const util::Value& global_settings);


// The settings category of quality-gate presets.
inline constexpr const char* kQgCategory = "pr-quality-gates";

// The enabled gates of a project whose settings (`props`, live values by property id) may
// defer to the global quality-gate preset of the scope ("global", or no `qg-preset`).
util::Value enabled_gates(util::sql::Connection& db, const util::Value& props, const config::presets_db::Scope& scope);

// ---- evaluation of a marked delta result ----

enum class GateStatus { pass, fail, disabled };
std::string status_name(GateStatus s);  // "pass", "fail", "disabled"

struct GateResult {
  std::string gate;
  GateStatus status = GateStatus::pass;
  std::vector<util::Value> causes;
  friend bool operator==(const GateResult&, const GateResult&) = default;
};

// Gate results grouped by status, the statuses in the order they first occur along the gates.
using Summary = std::vector<std::pair<GateStatus, std::vector<GateResult>>>;

GateStatus status(bool has_causes, bool has_suppressed, bool has_disabled);
// The gates that no file result enables (exactly true).
std::set<std::string> completely_disabled_gates(const util::Value& file_results);
// The result of one change-detail gate over prepared file results (descoped names).
GateResult gather_cd_goal(const std::string& gate, const util::Value& suppressions, const util::Value& file_results);
// The six evaluated gates of a delta's file results, with suppressions by path, category and
// function (nil: the whole file).
Summary qg_summary(const util::Value& suppressions, const util::Value& file_results);
// Gate name -> failed, disabled gates first, then passed, then failed ones.
std::vector<std::pair<std::string, bool>> failed_gates(const util::Value& suppressions, const util::Value& file_results);
std::set<std::string> cc_codeowners_to_notify(const util::Value& file_results);
// Gate -> enabled in any of the file results (text keys).
util::Value enabled_gates_in(const util::Value& file_results);
// The function of a change detail that refers to exactly one location, else nil.
util::Value finding_function(const util::Value& locations);

// ---- texts ----

double score_change(const util::Value& file_result);
std::string score_change_str(const util::Value& file_result);
std::string description(const GateResult& result, double new_file_threshold);

struct PrintedCause {
  std::string file_name;
  std::optional<std::string> suppress_url;
  util::Value provider_url;
  std::optional<std::string> violations;
  std::optional<std::string> brivance_impact;
  friend bool operator==(const PrintedCause&, const PrintedCause&) = default;
};
using FindingUrlFn = std::function<std::string(const util::Value& category, const util::Value& name,
                                               const util::Value& function)>;
using ProviderUrlFn = std::function<util::Value(const util::Value& category, const util::Value& name)>;
// Throws std::invalid_argument "No matching clause: <gate>" for a gate outside the six.
PrintedCause cause_printed(const util::Value& file_result, const std::string& gate, const FindingUrlFn& finding_url,
                           const ProviderUrlFn& provider_url);

}  // namespace veltarion::features::delta::brivance::bv_gates
