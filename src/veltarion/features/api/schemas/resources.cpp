// Files and components, repositories and local paths, commit activity, author and branch
// statistics and technical-debt refactoring targets.

#include "veltarion/features/api/schemas/schemas.hpp"
#include "veltarion/schemas/shared_values.hpp"

namespace veltarion::features::api::payload_schemas {

using namespace schemas;

// Records list their fields as plain texts that are matched to entries by name, so the compiler
// does not notice a misspelt field. Some of the names used here, such as lines_of_code, date and
// the common name, are defined by register_common_specs.
void register_resource_specs(Registry& registry) {
  const SpecNamespace a(registry, kAnalysisNs);

  // Files and components.
  a.define("path", string_leaf());
  // Both branches carry the field's own name as label. "-" and 3 pass, but 3.5 fails because the
  // number branch is a long.
  a.define("last_modification_age_in_months",
           alt({{"last_modification_age_in_months", placeholder()}, {"last_modification_age_in_months", long_leaf()}}));
  // The same shape with a double branch, so 12.5 passes here.
  a.define("knowledge_loss_percentage",
           alt({{"knowledge_loss_percentage", placeholder()}, {"knowledge_loss_percentage", double_leaf()}}));
  // These have no placeholder branch, so "-" fails for them. The counts are doubles as well, so a
  // fractional number_of_authors is accepted.
  for (const char* f : {"ownership_percentage", "cost", "number_of_authors", "number_of_teams", "team_fragmentation_percentage"})
    a.define(f, double_leaf());
  for (const char* f : {"owner", "primary_team"}) a.define(f, string_leaf());
  for (const char* f : {"change_frequency", "number_of_defects"}) a.define(f, long_leaf());
  // The required list is empty, so a file may leave out whatever was not computed, yet a field
  // that is present must still fit its entry. The last argument sends name to the common
  // namespace.
  a.define("file", api_record({},
                              {"path", "last_modification_age_in_months", "name", "lines_of_code", "ownership_percentage",
                               "knowledge_loss_percentage", "owner", "language", "change_frequency", "number_of_defects", "cost",
                               "brivance", "primary_team", "team_ownership", "number_of_authors", "number_of_teams",
                               "recommendations", "brivance_rule_violations", "goals", "author_contributions_fragmentation",
                               "teams_contributions_fragmentation"},
                              {"name"}));
  a.define("files", coll_of(a.ref_to("file")));
  // Passes the qualified name and not a spec, because paginated() derives the key from it. The
  // page looks like {"page": 1, "max_pages": 3, "files": [...]}.
  a.define("files_list", paginated(a.qualified("files")));
  a.define("component", api_record({},
                                   {"last_modification_age_in_months", "name", "lines_of_code", "ownership_percentage",
                                    "knowledge_loss_percentage", "owner", "language", "change_frequency", "number_of_defects",
                                    "cost", "system_health", "team_fragmentation_percentage", "system_mastery", "primary_team",
                                    "number_of_authors", "number_of_teams", "team_ownership", "code_coverage"},
                                   {"name"}));
  // The elements are small records that need both name and ref. They are not the "component" entry
  // above, so changing that entry does not change this list.
  a.define("components", coll_of(api_record({"name", "ref"}, {}, {"name"})));
  a.define("components_list", paginated(a.qualified("components")));
  // The values are also field names of the "file" record. The "component" record has no brivance
  // field.
  a.define("order_by", one_of_texts({"change_frequency", "brivance", "cost", "number_of_defects", "lines_of_code"}));
  a.define("generate-architectural-component", boolean_leaf());

  // Repositories, local paths and commit activity.
  a.define("url", string_leaf());
  // Nilable and optional are separate matters: in a repository the key may be missing or null,
  // whereas branch_statistics_response requires the key but still takes null.
  a.define("branch", nilable(string_leaf()));
  a.define("external_id", nilable(string_leaf()));
  // Only url is required, and it is checked as text, not for URL syntax.
  a.define("repository", api_record({"url"}, {"branch", "external_id"}));
  a.define("repositories", coll_of(a.ref_to("repository")));
  a.define("urls", coll_of(string_leaf()));
  a.define("local-path", api_record({"path"}, {"branch"}));
  // A list of plain texts, not of the "local-path" records defined just before.
  a.define("local-paths", coll_of(string_leaf()));
  // The first name is the new one and takes over the meaning of the second, as with "date" and
  // "date_type".
  a.alias("authors_at_date", "authors_count");
  // change_frequency is a long, so a revisions_at_date of 4 passes and 4.5 does not.
  a.alias("revisions_at_date", "change_frequency");
  // Each point needs all three fields, and its date goes through the calendar pattern, so a point
  // dated 2023-02-29 is refused.
  a.define("commit_activity_trend", coll_of(api_record({"date", "authors_at_date", "revisions_at_date"})));
  a.define("commit_activity_trend_response", api_record({"commit_activity_trend"}));

  // Author and branch statistics.
  for (const char* f : {"months_contributing", "primary_component_owner", "primary_file_owner", "lines_of_code_removed",
                        "lines_of_code_added", "lines_of_code_net", "lead_time_first_commit_in_hours", "delivery_risk",
                        "lead_time_to_merge_in_hours", "branch_duration_in_hours", "contributing_authors"})
    a.define(f, double_leaf());
  // The two contribution fields are free text here and do not go through the date pattern.
  for (const char* f : {"last_contribution", "first_contribution", "commit_pattern"}) a.define(f, string_leaf());
  // Branch statistics require these keys, so an unknown value is sent as null and not left out.
  for (const char* f : {"first_commit_date", "risk_description", "repository_name", "last_commit_date"})
    a.define(f, nilable(string_leaf()));
  a.define("merged", boolean_leaf());
  a.define("author_statistics_response",
           coll_of(api_record({"months_contributing", "last_contribution", "first_contribution", "primary_component_owner",
                               "commit_pattern", "author", "primary_file_owner", "lines_of_code_removed", "lines_of_code_added",
                               "commits", "former_contributor", "lines_of_code_net"})));
  // Every field is required. Null is accepted for the nilable texts, but not for the hour figures,
  // which are double leaves.
  a.define("branch_statistics_response",
           coll_of(api_record({"first_commit_date", "risk_description", "repository_name", "lead_time_first_commit_in_hours",
                               "delivery_risk", "lead_time_to_merge_in_hours", "merged", "branch_duration_in_hours",
                               "last_commit_date", "commits", "branch", "contributing_authors"})));

  // Technical-debt refactoring targets.
  const SpecPtr number_or_text = alt({{"number", double_leaf()}, {"string", string_leaf()}});
  // One spec object serves all four fields. Both 7.5 and "7.5" pass, and so does other text, so a
  // reader has to handle both types.
  for (const char* f : {"brivance_score", "friction", "friction_last_month", "friction_last_year"}) a.define(f, number_or_text);
  for (const char* f : {"file_name", "target_type"}) a.define(f, string_leaf());
  for (const char* f : {"loc", "revisions"}) a.define(f, double_leaf());
  a.define("td-refactoring-target", api_record({}, {"file_name", "brivance_score", "loc", "revisions", "friction",
                                                    "friction_last_month", "friction_last_year", "target_type"}));
  // "result" and "hotspots" hold the same kind of list but need separate entries, because
  // paginated() turns the entry name into the payload key.
  a.define("result", coll_of(a.ref_to("td-refactoring-target")));
  a.define("hotspots", coll_of(a.ref_to("td-refactoring-target")));
  a.define("paginated-technical-debt-list", paginated(a.qualified("result")));
  a.define("paginated-technical-debt-hotspots-list", paginated(a.qualified("hotspots")));
}

}  // namespace veltarion::features::api::payload_schemas
