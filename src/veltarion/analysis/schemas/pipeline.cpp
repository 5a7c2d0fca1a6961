// The records that pass between the steps of the analysis pipeline.

#include "veltarion/analysis/schemas/kinds.hpp"
#include "veltarion/analysis/schemas/schemas.hpp"

namespace veltarion::analysis::specs {

using namespace schemas;

void register_pipeline_specs(Registry& registry) {
  const SpecNamespace ns(registry, kNs);
  for (const char* field : {"start-time", "end-time", "age-time-now"}) ns.define(field, ref("veltarion.specs/datetime"));
  ns.define("duration", kinds::natural());
  // The target filename is plain text and comes from register_project_specs; the log fields and
  // analysis-path below rest on it too.
  ns.alias("path", "filename");
  ns.define("n-complexity-trends", kinds::natural());
  ns.define("analysis-result", ns.record({"start-time", "end-time", "time-now", "duration", "path", "name",
                                          "git-head-revisions", "authors", "n-complexity-trends"}));

  // The project-management logs have no entries: any value.
  ns.define("mine-project-metrics-result", ns.record({}, {"pm-data-description-log", "pm-issues-log", "pm-type-of-work-log",
                                                          "pm-defects-log", "pm-issues-transitions-times-log"}));
  // This list drives both the aliases and the record below, so a log name added here becomes a
  // filename and a required field in one step.
  const std::vector<std::string> logs{"evo-log", "filtered-log", "trend-log", "complexity-log", "architectural-log",
                                      "architectural-complexity-log"};
  for (const auto& log : logs) ns.alias(log, "filename");
  ns.define("mine-analysis-logs-result", ns.record(logs));
  // The merged record asks for the six analysis logs, while the project-management logs stay
  // optional.
  ns.define("mine-logs-result", merge({ns.ref_to("mine-project-metrics-result"), ns.ref_to("mine-analysis-logs-result")}));

  // Both tests must hold: the value is a set, and its elements are text. A vector of names fails
  // the first, a set holding a number the second.
  ns.define("authors-to-exclude", all_of({set_kind(), coll_of(kinds::text())}));
  ns.define("analysis-context-params", ns.record({"authors-to-exclude", "architectural-transformations", "git-client"},
                                                 {"git-cache?", "last-analysis-path"}));
  ns.alias("analysis-path", "filename");
  ns.define("analysis-path-fn", callable_kind());
  // Maps the dashed field names to the undashed shared thresholds, so min-revs is checked by
  // tidemark.analysis.coupling-algos/minrevs. Those entries are defined at the end of this
  // function, after the refs that name them.
  for (const auto& [field, of] : std::vector<std::pair<const char*, const char*>>{
           {"min-revs", "minrevs"}, {"min-shared-revs", "minsharedrevs"}, {"min-coupling", "mincoupling"},
           {"max-coupling", "maxcoupling"}, {"max-changeset-size", "maxchangesetsize"}})
    ns.define(field, ref(std::string("tidemark.analysis.coupling-algos/") + of));
  ns.define("quarry-params", ns.record({"min-revs", "min-shared-revs", "min-coupling", "max-coupling", "max-changeset-size",
                                        "age-time-now"}));
  ns.define("analysis-context-result", ns.record({"analysis-path", "analysis-path-fn", "analysis-start-date", "quarry-params"}));
  // The first part is itself a merge, so a context carries the mined logs, the input parameters
  // and the computed results side by side in one flat map.
  ns.define("analysis-context", merge({ns.ref_to("mine-logs-result"), ns.ref_to("analysis-context-params"),
                                       ns.ref_to("analysis-context-result")}));

  // The change-coupling thresholds: natural numbers.
  for (const char* name : {"minrevs", "minsharedrevs", "mincoupling", "maxcoupling", "maxchangesetsize"})
    registry.define(std::string("tidemark.analysis.coupling-algos/") + name, kinds::natural());
}

// The groups name each other's entries in both directions: the project group refers to coupling
// thresholds defined by the pipeline group, which in turn aliases filename from the project group.
// No order of these calls puts every target first, so run them all before validating anything.
void register_specs(Registry& registry) {
  register_entity_specs(registry);
  register_project_specs(registry);
  register_params_specs(registry);
  register_warning_specs(registry);
  register_pipeline_specs(registry);
}

}  // namespace veltarion::analysis::specs
