// The parameters an analysis runs with, and the namespace's remaining entries.

#include "veltarion/analysis/schemas/kinds.hpp"
#include "veltarion/analysis/schemas/schemas.hpp"

namespace veltarion::analysis::specs {

using namespace schemas;

void register_params_specs(Registry& registry) {
  const SpecNamespace ns(registry, kNs);
  ns.define("git-client", kinds::text());
  // Required by analysis-params here and by analysis-result in the pipeline, so a change reaches
  // both records.
  ns.define("time-now", ref("veltarion.specs/datetime"));
  ns.define("cache-storage", kinds::any_value());
  ns.define("git-cache?", kinds::boolean());
  // Null passes as well as text, so a caller may either leave this optional field out or send it
  // empty as null.
  ns.define("last-analysis-path", kinds::nullable_text());
  ns.define("historic-analysis-accessor", implements(std::string(kHistoricAnalysisAccessInterface)));
  // The fields authors, teams and architectural-transformations get their tests by name from
  // register_entity_specs; the second list holds the fields that may be absent.
  ns.define("analysis-params", ns.record({"authors", "teams", "architectural-transformations", "git-client", "time-now",
                                          "cache-storage"},
                                         {"git-cache?", "last-analysis-path", "historic-analysis-accessor"}));
  ns.define("git-head-revision", kinds::text());
  ns.define("git-head-revisions", coll_of(ns.ref_to("git-head-revision")));
  ns.define("analysis-version", kinds::natural());
  ns.define("temporal-coupling-strategy", keyword_in({"by-ticket-id", "by-time"}));
}

}  // namespace veltarion::analysis::specs
