/*
 * Registers specs for the JSON form of code properties in a veltarion::specs registry, each under
 * a name qualified with kCodeBiomarkersSpecNs. Local helpers do the naming and defining, and the
 * rest is one pass from number kinds through fields and records to the choice between v1 and v2.
 * Aliases and the final choice refer to other entries by qualified name, so renaming an entry
 * means changing the places that refer to it.
 */
#include "hotspots_lumora/recommendations/code_biomarkers_spec.hpp"

#include <string>

#include "veltarion/specs/shared_values.hpp"

namespace hotspots_lumora::recommendations {

using namespace veltarion::specs;

void register_code_biomarkers_specs(Registry& r) {
  const std::string ns(kCodeBiomarkersSpecNs);
  // Builds the registered key: "size-metric" becomes
  // "hotspots-lumora.recommendations.code-biomarkers-spec/size-metric". The def and alias helpers
  // apply it themselves and take short names; ref does not, so direct calls to ref wrap the name
  // in q.
  const auto q = [&](std::string_view name) { return ns + "/" + std::string(name); };
  const auto def = [&](std::string_view name, SpecPtr spec) { r.define(q(name), std::move(spec)); };
  const auto alias = [&](std::string_view name, std::string_view of) { def(name, ref(q(of))); };

  def("size-metric", pred("non-negative integer", non_negative_integer));
  // An integer such as 3 is not is_number_float, hence the last branch. A negative integer such as
  // -3 meets no branch, while -0.5 is accepted as a float, since that branch checks only how the
  // number is stored.
  def("float-metric",
      alt({{"none", pred("zero?", [](const Json& v) { return v.is_number() && v.get<double>() == 0.0; })},
           // Exact fractions have no JSON form; the alternative keeps its place and tag.
           {"ratio", pred("ratio?", [](const Json&) { return false; })},
           {"float", pred("double?", [](const Json& v) { return v.is_number_float(); })},
           {"divisible", pred("non-negative integer", non_negative_integer)}}));
  def("ths", pred("map?", [](const Json& v) { return v.is_object(); }));
  const auto string = pred("string?", [](const Json& v) { return v.is_string(); });
  const auto count = pred("non-negative integer", non_negative_integer);

  for (const auto* f : {"active-code-size", "longest-fn-loc", "n-functions", "n-clones", "cc-total", "lines-in-file"})
    alias(f, "size-metric");
  for (const auto* f : {"median-fn-loc", "clone-ratio", "cc-mean", "ownership", "knowledge-loss"}) alias(f, "float-metric");
  for (const auto* f : {"longest-fn-loc-name", "cc-max-name", "max-nested-complexity-depth-name", "owner"}) def(f, string);
  for (const auto* f : {"cc-max", "main-body-cc", "cohesion", "max-nested-complexity-depth", "max-nested-in-global-scope"})
    def(f, count);

  def("nested", keys(ns, {"max-nested-complexity-depth", "max-nested-complexity-depth-name", "nested-complexity-of-interest"},
                     {"max-nested-in-global-scope"}));
  def("fn-args", keys(ns, {"max-args", "mean-args", "n-args", "n-primitives", "n-string-args"}));
  def("social", keys(ns, {"owner", "ownership", "knowledge-loss"}));
  def("code-properties-segment",
      keys(ns,
           {"active-code-size", "longest-fn-loc", "longest-fn-loc-name", "median-fn-loc", "n-functions", "nested",
            "n-clones", "clone-ratio", "cc-max", "cc-max-name", "cc-mean", "cc-total"},
           {"fn-args", "lines-in-file", "main-body-cc", "social", "cohesion"}));
  alias("app-code", "code-properties-segment");
  alias("test-code", "code-properties-segment");
  alias("code-properties-v1", "code-properties-segment");
  def("code-properties-v2", keys(ns, {"app-code", "test-code"}));
  def("code-properties", alt({{"code-properties-v1", ref(q("code-properties-v1"))},
                              {"code-properties-v2", ref(q("code-properties-v2"))}}));
  def("code-score", keys(ns, {"score", "high-resolution-score"}));
}

}  // namespace hotspots_lumora::recommendations
