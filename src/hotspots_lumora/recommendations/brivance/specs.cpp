/*
 * Registers the shapes of review data, from single fields up to findings and the delta context, as
 * named specs in one registry. Predicates for text, maps, numbers and counts are the leaves, and
 * the record and collection specs are built on top of them. Aliases give the before and after
 * names the rule of their base name, so that rule is written once.
 */
#include "hotspots_lumora/recommendations/brivance/specs.hpp"

#include <string>

#include "veltarion/specs/shared_values.hpp"

namespace hotspots_lumora::recommendations::brivance {

using namespace veltarion::specs;

void register_review_specs(Registry& r) {
  const std::string ns(kReviewSpecNs);
  // Definitions and references both build their names here, as namespace, slash, name. A reference
  // made without it would not match the name its target was defined under.
  const auto q = [&](std::string_view name) { return ns + "/" + std::string(name); };
  const auto def = [&](std::string_view name, SpecPtr spec) { r.define(q(name), std::move(spec)); };
  const auto alias = [&](std::string_view name, std::string_view of) { def(name, ref(q(of))); };
  const auto string = pred("string?", [](const Json& v) { return v.is_string(); });
  const auto map = pred("map?", [](const Json& v) { return v.is_object(); });
  // Integers and fractions both pass, numeric text does not: 4 and 0.5 are accepted, the string
  // "4" is not.
  const auto number = pred("number?", [](const Json& v) { return v.is_number(); });
  const auto count = pred("non-negative integer", non_negative_integer);

  def("category", string);
  def("change-type", string);
  def("code", map);
  alias("old-code", "code");
  alias("new-code", "code");
  def("pp", number);
  alias("old-pp", "pp");
  alias("new-pp", "pp");
  def("threshold", number);
  def("count", count);
  alias("count-before", "count");
  def("line", count);
  for (const auto* f : {"start-line", "end-line", "start-line-before", "end-line-before"}) alias(f, "line");
  def("function", string);
  // Either a bare number or a map; value-before follows the same choice through its alias.
  def("value", alt({{"pure-value", number}, {"composite-value", map}}));
  alias("value-before", "value");
  def("location", keys(ns, {}, {"function", "start-line", "end-line", "start-line-before", "end-line-before"}));
  def("locations", coll_of(ref(q("location"))));
  def("change-details-item", keys(ns, {"description", "change-type"}, {"locations", "value", "value-before"}));
  def("change-details", coll_of(ref(q("change-details-item"))));
  def("review-finding", keys(ns, {"category", "change-type"}, {"change-details", "threshold", "old-pp", "new-pp"}));
  def("review-findings", coll_of(ref(q("review-finding"))));
  def("delta-review-context", keys(ns, {"ths"}, {"old-code", "new-code", "old-pp", "new-pp"}));
  def("penalized-item", keys(ns, {}, {"old-pp", "new-pp"}));
}

}  // namespace hotspots_lumora::recommendations::brivance
