// Authors, teams, architectural transformations and dated observations of analytical units.

#include "veltarion/analysis/schemas/kinds.hpp"
#include "veltarion/analysis/schemas/schemas.hpp"

namespace veltarion::analysis::specs {

using namespace schemas;

// Record fields are checked against the entry of the same name, so the one name entry governs
// authors, teams and analytical units here and analysis-result in the pipeline. Tightening it for
// one record tightens it for the others.
void register_entity_specs(Registry& registry) {
  const SpecNamespace ns(registry, kNs);
  ns.define("name", kinds::text());
  ns.define("id", kinds::any_value());
  ns.define("exdev", kinds::any_value());
  ns.define("alias", kinds::text());
  ns.define("alias-id", kinds::natural());
  // An author may leave teamid out or set it to null; 0 passes and -1 fails.
  ns.define("teamid", nilable(kinds::natural()));
  // lastcontrib has no entry: any value.
  ns.define("author", ns.record({"name"}, {"id", "exdev", "alias", "alias-id", "teamid", "lastcontrib"}));
  ns.define("authors", coll_of(ns.ref_to("author")));

  ns.define("team-map", ns.record({"id", "name"}));
  ns.define("teams", coll_of(ns.ref_to("team-map")));

  // The target glob-pattern is defined by register_project_specs, which register_specs runs after
  // this function, so the alias is made before its target has an entry.
  ns.alias("pattern", "glob-pattern");
  ns.define("transformation", kinds::text());
  ns.define("architectural-transformation", ns.record({"pattern", "transformation"}));
  ns.define("architectural-transformations", coll_of(ns.ref_to("architectural-transformation")));

  ns.define("metric", keyword_kind());
  ns.define("value", kinds::number());
  ns.define("au-observation", ns.record({"metric", "value"}));
  ns.define("observations", coll_of(ns.ref_to("au-observation")));
  ns.define("type", keyword_in({"programming-language", "component", "team", "project"}));
  ns.define("analytical-unit", ns.record({"name", "type", "observations"}));
  ns.define("analytical-units", coll_of(ns.ref_to("analytical-unit")));
  // date has no entry: present, of any form.
  ns.define("dated-observation", ns.record({"date", "analytical-units"}));
  // The optional historic-observations field of the project record is checked by this entry.
  ns.define("historic-observations", coll_of(ns.ref_to("dated-observation")));
}

}  // namespace veltarion::analysis::specs
