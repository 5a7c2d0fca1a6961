/*
 * Registers the schemas of issue-tracker data through local helpers that qualify each name with
 * the namespace. Simple values feed the issue record, issues feed the pm-data record, and
 * collections refer to their element by its qualified name.
 */
#include "veltarion/pm_data/specs.hpp"

#include "veltarion/specs/shared_values.hpp"

namespace veltarion::pm_data {

void register_specs(specs::Registry& r) {
  using namespace specs;
  const std::string ns(kSpecNs);
  // "issue" becomes "veltarion.pm-data.specs/issue"; references have to go through this helper
  // too, or they would name a different entry.
  const auto q = [&](std::string_view name) { return ns + "/" + std::string(name); };
  const auto def = [&](std::string_view name, SpecPtr spec) { r.define(q(name), std::move(spec)); };
  const auto git_time = ref(std::string(specs::kNs) + "/git-time-str");
  const auto string = pred("string?", [](const Json& v) { return v.is_string(); });

  def("id", string);
  def("href", string);
  def("name", string);
  def("created", git_time);
  def("closed", nilable(git_time));
  def("status", nilable(string));
  // is_number_float() is false for JSON integers, so 5 can match only the first branch and 5.0
  // only the second.
  def("cost", alt({{"int", pred("non-negative integer", non_negative_integer)},
                   {"float", pred("double?", [](const Json& v) { return v.is_number_float(); })}}));
  def("work-type", string);
  def("work-types", coll_of(ref(q("work-type"))));
  // Order matters here: the name is the first element and the time the second.
  def("transition", tuple({ref(q("name")), git_time}));
  def("transitions", coll_of(ref(q("transition"))));
  def("issue", keys(ns, {"id", "href", "created", "closed", "status", "cost", "work-types", "transitions"}));
  def("issues", coll_of(ref(q("issue"))));
  def("pm-data", keys(ns, {"issues", "provider-def"}));
  def("pm-data-coll", coll_of(ref(q("pm-data"))));
  def("nilable-pm-data-coll", nilable(ref(q("pm-data-coll"))));
  // What a ticket-id extractor returns.
  def("ticket-ids", coll_of(ref(q("id"))));
}

}  // namespace veltarion::pm_data
