/*
 * Registers the checks for the JSON form of review records under one namespace, building from
 * single values up to whole findings. Aliases give the old, new and before fields the same check
 * as their base name, and collections refer to their item by name. Each alias and each ref_to
 * target comes after its definition here, an order to keep when adding entries.
 */
#include "hotspots_lumora/recommendations/brivance/review_schemas.hpp"

#include <string>

#include "veltarion/schemas/shared_values.hpp"

namespace hotspots_lumora::recommendations::brivance {

using namespace veltarion::schemas;

void register_review_specs(Registry& r) {
  const SpecNamespace ns(r, kReviewSpecNs);
  const auto string = string_kind();
  const auto map = map_kind();
  const auto number = pred("number?", [](const Json& v) { return is_number(v); });
  const auto count = pred("non-negative integer", non_negative_integer);

  ns.define("category", string);
  ns.define("change-type", string);
  ns.define("code", map);
  ns.alias("old-code", "code");
  ns.alias("new-code", "code");
  ns.define("pp", number);
  ns.alias("old-pp", "pp");
  ns.alias("new-pp", "pp");
  ns.define("threshold", number);
  // Counts and line numbers take the stricter check, so -1 or 2.5 is refused, while points and
  // thresholds may be fractions.
  ns.define("count", count);
  ns.alias("count-before", "count");
  ns.define("line", count);
  for (const auto* f : {"start-line", "end-line", "start-line-before", "end-line-before"}) ns.alias(f, "line");
  ns.define("function", string);
  // A value is either a plain number or a map; value-before accepts the same two forms.
  ns.define("value", alt({{"pure-value", number}, {"composite-value", map}}));
  ns.alias("value-before", "value");
  ns.define("location", ns.record({}, {"function", "start-line", "end-line", "start-line-before", "end-line-before"}));
  ns.define("locations", coll_of(ns.ref_to("location")));
  ns.define("change-details-item", ns.record({"description", "change-type"}, {"locations", "value", "value-before"}));
  ns.define("change-details", coll_of(ns.ref_to("change-details-item")));
  ns.define("review-finding",
            ns.record({"category", "change-type"}, {"change-details", "threshold", "old-pp", "new-pp"}));
  ns.define("review-findings", coll_of(ns.ref_to("review-finding")));
  ns.define("delta-review-context", ns.record({"ths"}, {"old-code", "new-code", "old-pp", "new-pp"}));
  ns.define("penalized-item", ns.record({}, {"old-pp", "new-pp"}));
}

}  // namespace hotspots_lumora::recommendations::brivance
