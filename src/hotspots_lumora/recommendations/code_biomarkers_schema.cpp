/*
 * Fills a registry with shapes for the JSON form of a file's code properties, building from small
 * to large. Two number kinds come first, then single fields expressed through them, then records
 * of those fields, and last the choice between the two file forms and a separate score record. All
 * names are entered through one namespace helper, so the short names used here belong to
 * kCodeBiomarkersSchemaNs.
 */
#include "hotspots_lumora/recommendations/code_biomarkers_schema.hpp"

#include <string>

#include "veltarion/schemas/shared_values.hpp"

namespace hotspots_lumora::recommendations {

using namespace veltarion::schemas;

void register_code_biomarkers_specs(Registry& r) {
  const SpecNamespace ns(r, kCodeBiomarkersSchemaNs);

  ns.define("size-metric", pred("non-negative integer", non_negative_integer));
  // The first branch tests is_number before get<double>, which throws on a string or null. Both 0
  // and 0.0 meet that branch and 0.5 meets the float branch; is_number_float is false for a number
  // stored as an integer, so whole numbers such as 3 have a branch of their own.
  ns.define("float-metric",
            alt({{"none", pred("zero?", [](const Json& v) { return v.is_number() && v.get<double>() == 0.0; })},
                 // An exact fraction of a value under validation (see ratio_json); never zero.
                 {"ratio", pred("ratio?", [](const Json& v) { return json_ratio(v).has_value(); })},
                 {"float", pred("double?", [](const Json& v) { return v.is_number_float(); })},
                 {"divisible", pred("non-negative integer", non_negative_integer)}}));
  ns.define("ths", pred("map?", [](const Json& v) { return v.is_object(); }));
  const auto string = string_kind();
  const auto count = pred("non-negative integer", non_negative_integer);

  for (const auto* f : {"active-code-size", "longest-fn-loc", "n-functions", "n-clones", "cc-total", "lines-in-file"})
    ns.alias(f, "size-metric");
  for (const auto* f : {"median-fn-loc", "clone-ratio", "cc-mean", "ownership", "knowledge-loss"})
    ns.alias(f, "float-metric");
  for (const auto* f : {"longest-fn-loc-name", "cc-max-name", "max-nested-complexity-depth-name", "owner"})
    ns.define(f, string);
  for (const auto* f :
       {"cc-max", "main-body-cc", "cohesion", "max-nested-complexity-depth", "max-nested-in-global-scope"})
    ns.define(f, count);

  ns.define("nested", ns.record({"max-nested-complexity-depth", "max-nested-complexity-depth-name",
                                 "nested-complexity-of-interest"},
                                {"max-nested-in-global-scope"}));
  ns.define("fn-args", ns.record({"max-args", "mean-args", "n-args", "n-primitives", "n-string-args"}));
  ns.define("social", ns.record({"owner", "ownership", "knowledge-loss"}));
  // The v1 form, the application half and the test half are all aliases of this one record, so a
  // key changed here changes v1 and both halves of v2.
  ns.define("code-properties-segment",
            ns.record({"active-code-size", "longest-fn-loc", "longest-fn-loc-name", "median-fn-loc", "n-functions",
                       "nested", "n-clones", "clone-ratio", "cc-max", "cc-max-name", "cc-mean", "cc-total"},
                      {"fn-args", "lines-in-file", "main-body-cc", "social", "cohesion"}));
  ns.alias("app-code", "code-properties-segment");
  ns.alias("test-code", "code-properties-segment");
  ns.alias("code-properties-v1", "code-properties-segment");
  ns.define("code-properties-v2", ns.record({"app-code", "test-code"}));
  ns.define("code-properties", alt({{"code-properties-v1", ns.ref_to("code-properties-v1")},
                                    {"code-properties-v2", ns.ref_to("code-properties-v2")}}));
  ns.define("code-score", ns.record({"score", "high-resolution-score"}));
}

}  // namespace hotspots_lumora::recommendations
