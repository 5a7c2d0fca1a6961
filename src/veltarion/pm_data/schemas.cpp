/*
 * Registers the schemas of issue-tracker data, working up from text and time values through issues
 * to whole pm-data records and collections of them. Larger entries refer to smaller ones by name,
 * and both timestamps and transitions use the shared git time format.
 */
#include "veltarion/pm_data/schemas.hpp"

#include "veltarion/schemas/shared_values.hpp"

namespace veltarion::pm_data {

void register_specs(schemas::Registry& r) {
  using namespace schemas;
  const SpecNamespace ns(r, kSpecNs);
  const auto git_time = ref(std::string(schemas::kNs) + "/git-time-str");
  const auto string = string_kind();

  ns.define("id", string);
  ns.define("href", string);
  ns.define("name", string);
  ns.define("created", git_time);
  ns.define("closed", nilable(git_time));
  ns.define("status", nilable(string));
  // The integer branch is limited to non-negative values, while the float branch tests the type
  // only: 3 matches "int", 3.0 matches "float", and -2 matches neither.
  ns.define("cost", alt({{"int", pred("non-negative integer", non_negative_integer)},
                         {"float", pred("double?", [](const Json& v) { return v.is_number_float(); })}}));
  ns.define("work-type", string);
  ns.define("work-types", coll_of(ns.ref_to("work-type")));
  // A transition is positional, a name followed by a time, rather than a record with named fields.
  ns.define("transition", tuple({ns.ref_to("name"), git_time}));
  ns.define("transitions", coll_of(ns.ref_to("transition")));
  ns.define("issue", ns.record({"id", "href", "created", "closed", "status", "cost", "work-types", "transitions"}));
  ns.define("issues", coll_of(ns.ref_to("issue")));
  ns.define("pm-data", ns.record({"issues", "provider-def"}));
  ns.define("pm-data-coll", coll_of(ns.ref_to("pm-data")));
  ns.define("nilable-pm-data-coll", nilable(ns.ref_to("pm-data-coll")));
  // What a ticket-id extractor returns.
  ns.define("ticket-ids", coll_of(ns.ref_to("id")));
}

}  // namespace veltarion::pm_data
