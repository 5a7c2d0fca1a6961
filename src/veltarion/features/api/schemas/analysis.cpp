// One analysis: its summary, file summary, high-level metrics and Brivance scores, code
// coverage, commit and issue lists, analyses, authors and languages, rules, recommendations,
// rule violations and goals.

#include "veltarion/features/api/schemas/schemas.hpp"
#include "veltarion/schemas/shared_values.hpp"

namespace veltarion::features::api::payload_schemas {

using namespace schemas;

namespace {

bool any_integer(const Json& v) { return v.is_number_integer(); }

SpecPtr any_json() {
  static const SpecPtr s = pred("any?", [](const Json&) { return true; });
  return s;
}

}  // namespace

void register_analysis_specs(Registry& registry) {
  const SpecNamespace a(registry, kAnalysisNs);

  // Summary and high-level metrics.
  a.define("brivance-score", alt({{"missing-score", placeholder()}, {"present-score", double_leaf()}}));
  for (const char* f : {"current_score", "month_score", "year_score", "hotspots_brivance_now_weighted_average",
                        "hotspots_brivance_month_weighted_average", "hotspots_brivance_year_weighted_average",
                        "brivance_weighted_average_current", "brivance_weighted_average_last_month",
                        "brivance_weighted_average_last_year", "brivance_now_worst_performer", "brivance_month_worst_performer",
                        "brivance_year_worst_performer", "brivance_now_weighted_average"})
    a.alias(f, "brivance-score");
  for (const char* f : {"active_developers", "system_mastery"}) a.define(f, alt({{f, placeholder()}, {f, double_leaf()}}));
  for (const char* f : {"commits", "entities", "change_entities", "authors_count", "active_authors_count"}) a.define(f, double_leaf());
  a.define("summary", api_record({}, {"commits", "entities", "change_entities", "authors_count", "active_authors_count"}));
  a.define("language", string_leaf());
  for (const char* f : {"number_of_files", "blank", "comment", "code"}) a.define(f, any_json());
  a.define("file_summary", coll_of(api_record({}, {"language", "number_of_files", "blank", "comment", "code"})));
  a.define("high_level_metrics",
           api_record({"current_score", "month_score", "year_score", "lines_of_code", "active_developers", "system_mastery"},
                      {"hotspots_brivance_now_weighted_average", "hotspots_brivance_month_weighted_average",
                       "hotspots_brivance_year_weighted_average", "brivance_weighted_average_current",
                       "brivance_weighted_average_last_month", "brivance_weighted_average_last_year",
                       "brivance_now_worst_performer", "brivance_month_worst_performer", "brivance_year_worst_performer"}));

  // Code coverage and the analysis record.
  for (const char* f : {"overall_coverage", "hotspot_coverage", "uncovered_files", "uncovered_lines"}) a.define(f, double_leaf());
  a.define("metric", string_kind());
  a.define("metrics", coll_of(api_record({"overall_coverage", "hotspot_coverage", "uncovered_files", "uncovered_lines", "metric"})));
  a.define("code_coverage",
           api_record({"overall_coverage", "hotspot_coverage", "uncovered_files", "uncovered_lines", "metrics"}));
  const SpecNamespace cc(registry, kCodeCoverageNs);
  for (const char* f : {"commit-sha", "repo-path", "repo-url", "subpath"}) cc.define(f, string_leaf());
  cc.define("format", one_of_texts({"bullseye", "cobertura", "dotcover", "edn", "jacoco", "lcov", "ncover", "open-clover", "open-cover"}));
  cc.define("metric", one_of_texts({"branch-coverage", "condition-coverage", "condition-decision-coverage", "decision-coverage",
                                 "function-coverage", "line-coverage", "method-coverage", "sequence-point-coverage",
                                 "statement-coverage"}));
  cc.define("upload-id", typed("long", pred("pos-int?", [](const Json& v) {
              if (v.is_number_unsigned()) return v.get<std::uint64_t>() >= 1 && v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX);
              return v.is_number_integer() && v.get<std::int64_t>() >= 1;
            })));
  a.define("project_id", long_leaf());
  a.define("dir", string_leaf());
  a.define("readable_analysis_time", string_leaf());
  a.define("analysis", api_record({"id", "name", "project_id", "dir", "analysis_repo_revisions", "readable_analysis_time",
                                   "description", "high_level_metrics", "summary", "file_summary"},
                                  {"code_coverage"}, {"name", "description"}));

  // Commit and issue lists: the same keys mean different things in the two payloads.
  const std::string commit_ns = std::string(kAnalysisNs) + ".commit-list";
  const SpecNamespace commit(registry, commit_ns);
  for (const char* f : {"rev", "date", "author", "repository", "ticket_id"}) commit.define(f, string_leaf());
  for (const char* f : {"files", "loc_added", "loc_deleted"}) commit.define(f, long_leaf());
  a.define("commit-object", keys(commit_ns, {"rev", "date", "author", "files", "loc_added", "loc_deleted", "repository"}, {"ticket_id"}));
  commit.define("commits", coll_of(a.ref_to("commit-object")));
  a.define("paginated-commit-list", paginated(commit.qualified("commits")));

  const std::string issue_ns = std::string(kAnalysisNs) + ".issue-list";
  const SpecNamespace issue(registry, issue_ns);
  const std::string change_ns = issue_ns + ".file_change";
  const SpecNamespace change(registry, change_ns);
  change.define("file", string_leaf());
  for (const char* f : {"loc_added", "loc_deleted"}) change.define(f, long_leaf());
  issue.define("file_change", keys(change_ns, {"file", "loc_added", "loc_deleted"}));
  issue.define("file_changes", coll_of(issue.ref_to("file_change")));
  for (const char* f : {"id", "date", "first_commit", "last_commit", "closed_at", "status", "href"}) issue.define(f, string_leaf());
  for (const char* f : {"loc_added", "loc_deleted", "files", "authors", "cycle_time_hours"}) issue.define(f, long_leaf());
  a.define("issue-object", keys(issue_ns, {"id"},
                                {"date", "loc_added", "loc_deleted", "files", "file_changes", "authors", "first_commit",
                                 "last_commit", "closed_at", "status", "cycle_time_hours", "href"}));
  issue.define("issues", coll_of(a.ref_to("issue-object")));
  a.define("paginated-issue-list", paginated(issue.qualified("issues")));

  // Analyses, authors and languages.
  a.define("analyses", coll_of(api_record({"id", "name", "ref"}, {}, {"name"})));
  a.define("analyses_list", paginated(a.qualified("analyses"), {"date"}));
  a.define("authors", coll_of(string_leaf()));
  for (const char* f : {"current_total_lines_of_code", "churned_lines_of_code_by_current_contributors",
                        "churned_lines_of_code_by_former_contributors", "codebase_experience_for_current_contributors",
                        "relative_contribution_percentage", "relative_total_contribution_percentage"})
    a.define(f, double_leaf());
  a.define("languages_list",
           coll_of(api_record({"language", "authors", "current_total_lines_of_code", "churned_lines_of_code_by_current_contributors",
                               "churned_lines_of_code_by_former_contributors", "codebase_experience_for_current_contributors"})));
  a.define("languages", coll_of(api_record({"language", "relative_contribution_percentage", "relative_total_contribution_percentage"})));
  a.define("author", string_leaf());
  a.define("language_detail", coll_of(api_record({"author", "relative_total_contribution_percentage", "languages"})));

  // Brivance scores and rules.
  a.define("brivance", nilable_explaining_nil(api_record({"year_score", "current_score", "month_score"})));
  a.define("system_health", nilable_explaining_nil(api_record({}, {"year_score", "current_score", "month_score",
                                                                   "brivance_now_worst_performer",
                                                                   "brivance_now_weighted_average"})));
  a.define("brivance_rule", string_leaf());
  a.define("brivance_rule_description", string_leaf());
  a.define("brivance_rules", coll_of(api_record({"brivance_rule", "brivance_rule_description"})));
  a.define("brivance_rules_list", api_record({"brivance_rules"}));

  // Recommendations, rule violations and goals: elements may be null, fields may not.
  for (const char* f : {"title", "severity", "code_smell", "rule_set", "category", "text"}) a.define(f, string_leaf());
  // Any integer: JSON integers beyond 64 bits do not survive parsing, so every parsed integer passes.
  a.define("count", typed("long", pred("integer?", any_integer)));
  a.define("recommendation", nilable_explaining_nil(api_record({"title", "severity"})));
  a.define("recommendations", coll_of(a.ref_to("recommendation")));
  a.define("brivance_rule_violation", nilable_explaining_nil(api_record({"code_smell", "rule_set"}, {"count"})));
  a.define("brivance_rule_violations", coll_of(a.ref_to("brivance_rule_violation")));
  a.define("goal", nilable_explaining_nil(api_record({"category", "text"})));
  a.define("goals", coll_of(a.ref_to("goal")));
}

}  // namespace veltarion::features::api::payload_schemas
