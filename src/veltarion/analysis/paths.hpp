#pragma once

// The layout of an analysis's result folder: one name for every result file, subfolder and
// name prefix, the names that carry an identifier, a hash or an index, joining names to
// folders, finding files by name prefix and combining partial mined files into one.
//
// The names are a stored format: result folders written by earlier analyses are read back
// under them, so every value is exact, letter for letter (the misspelt ones included). Names
// are relative to the result folder and use "/" between levels on every platform.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace veltarion::analysis::paths {

// A template argument: an identifier or hash as text, or a number written in decimal digits.
using NameArgument = std::variant<std::string_view, std::int64_t>;


// Format version
inline constexpr std::string_view version_file = "VERSION";

// Configuration changes
inline constexpr std::string_view analysis_configuration_changes_json = "analysis-configuration-changes.json";

// Brivance rule configuration
inline constexpr std::string_view brivance_config_signature = "brivance-config-signature.txt";
inline constexpr std::string_view custom_brivance_rules = "custom-brivance-rules.json";
inline constexpr std::string_view custom_brivance_global_config = "custom-brivance-global-config.json";

// Partial git history
// A name prefix, not a whole file name.
inline constexpr std::string_view prefix_git_history_log = "partialgithistory";

// Complexity and evolution logs
inline constexpr std::string_view complexity_csv = "complexity.csv";
inline constexpr std::string_view file_summary_csv = "filesummary.csv";
inline constexpr std::string_view complete_evolution_log = "completeevolution.id";

// Last commit per file
inline constexpr std::string_view last_commit_per_file_csv = "last-mod-commit-for-file.csv";

// Code ownership
inline constexpr std::string_view code_ownership_per_repo_json = "code-ownership-per-repo.json";

// Parsed evolution data and logs
inline constexpr std::string_view complete_parsed_evolution_csv = "completeparsedevolution.csv";
inline constexpr std::string_view parsed_evolution_csv = "parsedevolution.csv";
inline constexpr std::string_view parsed_evo_resolved_csv = "parsedevoresolved.csv";
inline constexpr std::string_view technical_vcs_log = "filtered.id";
inline constexpr std::string_view individual_social_log = "individualsociallog.id";
inline constexpr std::string_view team_social_input_log = "teamfilteredsocial.id";
inline constexpr std::string_view historic_log = "historiclog.id";
inline constexpr std::string_view architectural_transformations_csv = "transformations.csv";
inline constexpr std::string_view parsed_architectural_vcs_log = "architectural.id";
inline constexpr std::string_view architectural_knowledge_log = "architecturalknowledge.id";
inline constexpr std::string_view architectural_team_knowledge_log = "architecturalteamknowledge.id";
inline constexpr std::string_view arch_complexity_csv = "archcomplexity.csv";

// Debug files
// Two members carry "*" as a wildcard.
inline constexpr std::array<std::string_view, 5> debug_files{"partialidentity*.id", "partialfilecommit*.csv", "parsedevoresolved.csv", "completeevolution.id", "historiclog.id"};

// Project-management data
inline constexpr std::string_view pm_data_description_csv = "pm_data_description.csv";
inline constexpr std::string_view pm_type_of_work_csv = "pm_type_of_work.csv";
inline constexpr std::string_view pm_issues_csv = "pm_issues.csv";
inline constexpr std::string_view pm_issue_transitions_csv = "pm_issue_transitions.csv";
inline constexpr std::string_view pm_transitions_csv = "pm_transitions.csv";
inline constexpr std::string_view pm_defects_csv = "pm_defects.csv";
inline constexpr std::string_view pm_uncalculable_issue_transitions = "pm_uncalculable_issue_transitions.csv";

// Project-management cycle times
inline constexpr std::string_view pm_cycle_times_by_file_statistics_json = "pm_cycle_times_by_file_statistics.json";
inline constexpr std::string_view pm_cycle_times_by_arch_component_statistics_json = "pm_cycle_times_by_arch_components_statistics.json";
inline constexpr std::string_view pm_issues_with_cycle_times_by_file_json = "pm_issues_with_cycle_times_by_file.json";
inline constexpr std::string_view pm_knowledge_impact_csv = "pm_knowledge_impact.csv";
inline constexpr std::string_view pm_cycle_time_file_health_stats_csv = "pm_cycle_time_file_health_stats.csv";
inline constexpr std::string_view pm_cycle_time_architectural_health_stats_csv = "pm_cycle_time_architectural_health_stats.csv";
inline constexpr std::string_view pm_task_brivance_csv = "pm_task_brivance.csv";

// Churn and author trends
inline constexpr std::string_view abs_churn_csv = "abs-churn.csv";
inline constexpr std::string_view revision_trend_csv = "revision-churn.csv";
inline constexpr std::string_view entity_churn_csv = "entity-churn.csv";
inline constexpr std::string_view author_experience_trend_csv = "author-experience-trend.csv";
inline constexpr std::string_view all_authors_csv = "all-authors.csv";
inline constexpr std::string_view author_churn_csv = "author-churn.csv";
inline constexpr std::string_view author_timeline_csv = "author-timeline.csv";

// Coupling trends
inline constexpr std::string_view temporal_coupling_trends_json = "coupling_trends.json";
inline constexpr std::string_view architectural_grouped_temporal_coupling_trends_json = "architectural_grouped_temporal_coupling_trends.json";
inline constexpr std::string_view temporal_coupling_between_repos_trends_json = "temporal_coupling_between_repos_trends.json";
inline constexpr std::string_view architectural_level_commit_coupling_trends_json = "archlevelsinglecoupling_trends.json";
inline constexpr std::string_view architectural_level_coupling_trends_json = "archlevelcoupling_trends.json";

// Notes on files
inline constexpr std::string_view risks_for_notes_json = "risks-for-notes.json";

// Knowledge colours
inline constexpr std::string_view lost_authors_csv = "lost_authors.csv";
inline constexpr std::string_view lost_authors_team_color_csv = "lost_authors_color.csv";
inline constexpr std::string_view author_colors_csv = "author_colors.csv";
inline constexpr std::string_view team_colors_csv = "team_colors.csv";

// Revisions, coupling and age
inline constexpr std::string_view revisions_csv = "revisions.csv";
inline constexpr std::string_view temporal_csv = "coupling.csv";
inline constexpr std::string_view temporal_soc_csv = "soc.csv";
inline constexpr std::string_view age_csv_file_name = "age.csv";
inline constexpr std::string_view last_modification_date_csv = "last-modification-date.csv";
inline constexpr std::string_view diffusion_by_revision_csv = "diffusion-by-revision.csv";

// Change frequency
inline constexpr std::string_view change_frequency_distribution = "change-frequency-distribution.csv";

// Ownership and knowledge
inline constexpr std::string_view social_main_dev = "main-dev.csv";
inline constexpr std::string_view fragmentation_csv_file_name = "fragmentation.csv";
inline constexpr std::string_view entity_ownership_csv_file_name = "entity-ownership.csv";
inline constexpr std::string_view team_knowledge_csv = "knowledge_teams.csv";
inline constexpr std::string_view fragmentation_team_csv_file_name = "fragmentationteam.csv";
inline constexpr std::string_view entity_ownership_team_csv_file_name = "entityownersteam.csv";
inline constexpr std::string_view team_level_author_churn_csv = "team-level-author-churn.csv";
inline constexpr std::string_view team_level_author_timeline_csv = "team-level-author-timeline.csv";
inline constexpr std::string_view raw_knowledge_loss_csv = "rawknowledgeloss.csv";
inline constexpr std::string_view knowledge_loss_csv = "knowledge_loss.csv";

// Team connections and communication
inline constexpr std::string_view social_team_connections_file_level_json = "social-team-connections-file-level.json";
inline constexpr std::string_view social_team_connections_arch_level_json = "social-team-connections-arch-level.json";
inline constexpr std::string_view teamless_authors_csv = "teamless-authors.csv";
inline constexpr std::string_view communication_csv = "communication.csv";
inline constexpr std::string_view architectural_communication_csv = "architectural_communication.csv";

// Architectural level
inline constexpr std::string_view architectural_grouped_temporal_coupling_csv = "grupedtemporal.csv";
inline constexpr std::string_view architectural_level_coupling_csv = "archlevelcoupling.csv";
inline constexpr std::string_view temporal_coupling_between_repos_csv = "temporal_coupling_between_repos.csv";
inline constexpr std::string_view architectural_level_soc_csv = "archlevelsoc.csv";
inline constexpr std::string_view architectural_level_revisions_csv = "archlevelrevisions.csv";
inline constexpr std::string_view architectural_level_code_age_csv = "archlevelcodeage.csv";
inline constexpr std::string_view architectural_level_main_dev_csv = "archlevelmaindev.csv";
inline constexpr std::string_view architectural_level_team_ownership_csv = "archlevelteamdev.csv";
inline constexpr std::string_view architectural_fragmentation_csv_file_name = "archlevelfragmentation.csv";
inline constexpr std::string_view architectural_level_ownership_csv = "archlevelownership.csv";
inline constexpr std::string_view architectural_level_all_teams_ownership_csv = "archlevelallteamsownership.csv";
inline constexpr std::string_view arch_knowledge_loss_csv = "archknowledgeloss.csv";
inline constexpr std::string_view raw_arch_knowledge_loss_csv = "archrawknowledgeloss.csv";
inline constexpr std::string_view architectural_level_raw_code_churn_csv = "archlevelrawchurn.csv";
inline constexpr std::string_view architectural_level_commit_coupling_csv = "archlevelsinglecoupling.csv";
inline constexpr std::string_view abs_churn_by_ticket_id = "abs_churn_by_ticket_id.csv";
inline constexpr std::string_view ticket_lead_time_trend = "ticket_lead_time_trend.csv";

// Costs and defects
inline constexpr std::string_view pm_cost_by_entity_csv = "pm_cost_by_entity.csv";
inline constexpr std::string_view pm_cost_by_logical_component_csv = "pm_cost_by_logcomp.csv";
inline constexpr std::string_view modus_commit_message_trend_csv = "modus_commit_message_trend.csv";
inline constexpr std::string_view defects_by_file_csv = "defects_by_file.csv";
inline constexpr std::string_view defect_discovery_trends_csv = "defect_discovery_trends.csv";
inline constexpr std::string_view authors_per_month_trend = "authors_per_month_trend.csv";
inline constexpr std::string_view defect_density_by_file_csv = "defect_density_by_file.csv";
inline constexpr std::string_view defect_trends_by_file_csv = "defect_trends_by_file.csv";
inline constexpr std::string_view pm_cost_hotspots_csv = "pm_cost_hotspots.csv";
inline constexpr std::string_view pm_cost_hotspots_by_logical_component_csv = "pm_costhotspots_by_logcomp.csv";

// Hotspots
inline constexpr std::string_view hotspots_csv = "new_hotspots.csv";
inline constexpr std::string_view hotspots_by_churn_csv = "hotspots_by_churn.csv";

// Architectural hotspots and system maps
inline constexpr std::string_view architectural_technical_sprawl_csv = "archleveltechsprawl.csv";
inline constexpr std::string_view architectural_level_hotspots_csv = "archlevelhotspots.csv";
inline constexpr std::string_view architectural_level_code_churn_csv = "archlevelchurn.csv";
inline constexpr std::string_view architectural_level_system_map_json = "archlevelsystemmap.json";
inline constexpr std::string_view social_team_system_map_file_name = "socialteamsystemmap.json";

// Churn and size trends
inline constexpr std::string_view churn_trend_csv = "churntrend.csv";
inline constexpr std::string_view loc_trend_csv = "loctrend.csv";

// Coupling graphs
inline constexpr std::string_view temporal_edge_json = "temporal_edge.json";
inline constexpr std::string_view architectural_grouped_temporal_edge_json = "groupedtemporal.json";
inline constexpr std::string_view temporal_coupling_between_repos_json = "temporal_coupling_between_repos.json";
inline constexpr std::string_view architectural_level_coupling_json = "archlevelcoupling.json";
inline constexpr std::string_view architectural_level_commit_coupling_json = "archlevelsinglecoupling.json";
inline constexpr std::string_view communication_edge_json = "communication_bundle.json";

// Age trend and fractal figures
inline constexpr std::string_view age_trend_csv_file_name = "age_trend.csv";
inline constexpr std::string_view fractal_figures_csv_file_name = "fractals.csv";
inline constexpr std::string_view fractal_figures_team_csv_file_name = "fractalsteam.csv";
inline constexpr std::string_view architectural_level_fractals_csv = "archlevelfractals.csv";
inline constexpr std::string_view architectural_level_team_fractals_csv = "archlevelteamfractals.csv";

// Branches
inline constexpr std::string_view branch_statistics_csv = "branch_statistics.csv";
inline constexpr std::string_view branch_associations_json = "branch_associations.json";
inline constexpr std::string_view branch_summary_json = "branch_summary.json";
// A directory.
inline constexpr std::string_view pm_for_unmerged_branches_dir = "pm_unmerged_branches";
// Inside the pm_for_unmerged_branches_dir folder.
inline constexpr std::string_view branch_evolution_log = "pm_unmerged_branches/branch_evo_log.csv";

// System-level trend
inline constexpr std::string_view system_level_trend_csv = "systemleveltrend.csv";

// Augmented hotspots
inline constexpr std::string_view augmented_hotspots_csv = "augmented_hotspots.csv";

// Project-management evolution data and cost trends
inline constexpr std::string_view pm_resolved_log = "pm_evo_data.csv";
// The same name as work_trend_file_name.
inline constexpr std::string_view pm_work_trend_cost_csv = "worktrend.csv";
inline constexpr std::string_view pm_sys_level_resolved_log = "pm_sys_level_evo_data.csv";
// A path name without extension.
inline constexpr std::string_view costs_trend_path_name = "coststrends";
// The same name as pm_work_trend_cost_csv.
inline constexpr std::string_view work_trend_file_name = "worktrend.csv";
// A path name without extension.
inline constexpr std::string_view architectural_costs_trend_path_name = "archcoststrends";
// A path name without extension.
inline constexpr std::string_view system_costs_trend_path_name = "systemcoststrends";
// A path name without extension.
inline constexpr std::string_view system_costs_planned_vs_unplanned_path_name = "systemlevelplannedunplanned";
// Not a file name: the name of a synthetic component.
inline constexpr std::string_view system_costs_trend_syntetic_component_name = "system";
inline constexpr std::string_view pm_arch_resolved_log = "pm_archevo_data.csv";

// Author churn per repository and risk
inline constexpr std::string_view author_churn_per_repo_json = "author-churn-per-repo.json";
inline constexpr std::string_view risk_by_commit_csv = "risk-by-commit.csv";
inline constexpr std::string_view rolling_risk_csv = "rolling-risk.csv";

// Development output
inline constexpr std::string_view development_output_json = "development-output.json";
inline constexpr std::string_view development_times_time_series_json = "development-times-time-series.json";

// DevOps
inline constexpr std::string_view dev_ops_repos_csv = "dev_ops_repos.csv";
// A path name without extension.
inline constexpr std::string_view dev_ops_releases_path = "dev_ops_releases";
// A path name without extension.
inline constexpr std::string_view dev_ops_release_trends_path = "dev_ops_release_trends";
inline constexpr std::string_view dev_ops_summary_mapping = "summary-mapping.csv";
inline constexpr std::string_view dev_ops_summarized_csv = "summarized.csv";
inline constexpr std::string_view dev_ops_summarized_trends_json = "summarized.json";

// Early warnings and system health
inline constexpr std::string_view early_warnings_json = "early_warnings.json";
// No extension: the name ends in "-csv", not ".csv".
inline constexpr std::string_view risk_by_commit_early_warnings_csv = "risk-by-commit-early-warnings-csv";
inline constexpr std::string_view detected_ex_devs_warning_csv = "lost_authors_detected.csv";
inline constexpr std::string_view classified_spots_csv = "classified_spots.csv";
inline constexpr std::string_view classified_spot_stats_csv = "classified_spot_stats.csv";
inline constexpr std::string_view code_bio_marker_scores_csv = "code_markers.csv";
inline constexpr std::string_view code_bio_marker_details_json = "code_markers_detail.json";
inline constexpr std::string_view system_hotspots_health_csv = "system_hotspots_health.csv";
inline constexpr std::string_view full_scan_brivance_csv = "full_scan_brivance.csv";
inline constexpr std::string_view social_architectural_system_map_file_name = "socialarchitectualsystemmap.json";
inline constexpr std::string_view social_system_map_file_name = "socialsystemmap.json";
inline constexpr std::string_view system_map_json = "systemmap.json";
inline constexpr std::string_view dashboard_csv = "dashboard.csv";

// Technical debt
inline constexpr std::string_view td_metrics_json = "td_metrics.json";
inline constexpr std::string_view td_aggregated_metrics_json = "td_aggregated_metrics.json";
inline constexpr std::string_view td_friction_by_file_csv = "td_friction_by_file.csv";
inline constexpr std::string_view td_refactoring_targets_csv = "td_refactoring_targets.csv";

// Four-factor time series
inline constexpr std::string_view brivance_time_series_json = "factor-brivance-time-series.json";
inline constexpr std::string_view knowledge_time_series_json = "factor-knowledge-time-series.json";
inline constexpr std::string_view team_code_alignment_time_series_json = "factor-team-code-alignment-time-series.json";
inline constexpr std::string_view delivery_time_series_json = "factor-delivery-time-series.json";
inline constexpr std::string_view brivance_fast_trend_json = "brivance-fast-trend.json";
inline constexpr std::string_view four_factors_configuration_diagnosis_json = "four-factors-configuration-diagnosis.json";

// Experience by language
inline constexpr std::string_view experience_by_language_json = "experience_by_language.json";
inline constexpr std::string_view component_experience_by_language_json = "component_experience_by_language.json";
inline constexpr std::string_view author_experience_by_language_json = "author_experience_by_language.json";
inline constexpr std::string_view component_author_experience_by_language_json = "component_author_experience_by_language.json";
inline constexpr std::string_view developer_impact_json = "developer_impact.json";

// Delta statistics and Brivance projection
inline constexpr std::string_view delta_detailed_pr_statistics_result_json = "delta_detailed_pr_statistics_result.json";
inline constexpr std::string_view delta_trend_results_json = "delta_trend_results.json";
inline constexpr std::string_view bv_projection_window_json = "bv_projection_window.json";
inline constexpr std::string_view bv_projection_state_edn = "bv_projection_state.edn";

// Brivance trends
inline constexpr std::string_view brivance_trend_recommendations_json = "brivance_trend_recommendations.json";
inline constexpr std::string_view brivance_trend_hotspots_csv = "brivance_trend_hotspots.csv";
inline constexpr std::string_view brivance_trend_hotspots_json = "brivance_trend_hotspots.json";
inline constexpr std::string_view brivance_predictions_hotspots_csv = "brivance_decline_prediction_hotspots.csv";
inline constexpr std::string_view brivance_predicitons_hotspots_json = "brivance_decline_prediction_hotspots.json";
inline constexpr std::string_view brivance_improvements_csv = "brivance_improvements.csv";
inline constexpr std::string_view brivance_improvements_json = "brivance_improvements.json";

// Hotspot warnings
inline constexpr std::string_view warning_hotspots_csv = "hotspot_deltas.csv";
inline constexpr std::string_view trend_revisions_csv = "historicrevisions.csv";
inline constexpr std::string_view rising_hotspots_brivance_issues_csv = "brivance_rising_hotspots_warning.csv";
inline constexpr std::string_view rising_hotspots_brivance_issues_json = "brivance_rising_hotspots_warning.json";

// Summaries
inline constexpr std::string_view summary_csv = "summary.csv";
inline constexpr std::string_view run_summary_json = "run-summary.json";

// Unlabelled code improvements
inline constexpr std::string_view unlabeled_code_improvements_csv = "unlabeled_code_improvements.csv";

// Analytical units
inline constexpr std::string_view analytical_units_edn = "analytical-units.edn";

// Public results
inline constexpr std::string_view public_brivance_summary_json = "public-results/quality/brivance-summary.json";
inline constexpr std::string_view public_brivance_trend_json = "public-results/quality/brivance-trend.json";
inline constexpr std::string_view public_brivance_benchmarks_json = "public-results/quality/brivance-benchmarks.json";
inline constexpr std::string_view public_brivance_alerts_json = "public-results/quality/brivance-alerts.json";
inline constexpr std::string_view public_commit_activity_statistics_json = "public-results/quality/commit-activity-statistics.json";
inline constexpr std::string_view public_unit_quality_json = "public-results/quality/units.json";
inline constexpr std::string_view public_analysis_json = "public-results/analysis.json";
inline constexpr std::string_view public_results_version_json = "public-results/version.json";
inline constexpr std::string_view public_hotspot_file_inventory_json = "public-results/hotspots/file-inventory.json";
inline constexpr std::string_view public_folder_inventory_json = "public-results/hotspots/folder-inventory.json";
inline constexpr std::string_view public_component_inventory_json = "public-results/hotspots/component-inventory.json";
inline constexpr std::string_view public_hotspot_recommendations_availability_json = "public-results/hotspots/recommendations-availability.json";
// "public-results/hotspots/recommendations/%s.json". The argument must not hold "/" or "..".
std::string public_hotspot_recommendations_json(const NameArgument& arg);
// "public-results/quality/brivance-review/%s.json". The argument must not hold "/" or "..".
std::string public_brivance_review_json(const NameArgument& arg);

// Knowledge results
inline constexpr std::string_view knowledge_enclosure_json = "knowledge_enclosure.json";
inline constexpr std::string_view knowledge_loss_json = "knowledge_loss.json";
inline constexpr std::string_view knowledge_teams_json = "knowledge_teams.json";
inline constexpr std::string_view fragmentation_json_file_name = "fragmentation.json";
inline constexpr std::string_view fragmentation_team_json_file_name = "fragmentationteam.json";
inline constexpr std::string_view age_json_file_name = "age.json";
inline constexpr std::string_view lost_notes_json = "lost-notes.json";

// Analysis run records
inline constexpr std::string_view analysis_error_log_json = "analysis-error-log.json";
inline constexpr std::string_view analysis_statistics_json = "analysis-statistics.json";
inline constexpr std::string_view analysis_steps_duration_csv = "analysis-steps-duration.csv";

// Stacked architectural measures
inline constexpr std::string_view stacked_architectural_complexity_csv = "stackedarchcomplexity.csv";
inline constexpr std::string_view stacked_architectural_loc_csv = "stackedarchloc.csv";

// Commit message trends
// A path name without extension.
inline constexpr std::string_view modus_commit_message_partial_path = "modus_commit_message_partial";
inline constexpr std::string_view modus_commit_message_sub_trends_csv = "modus_commit_message_sub_trends.csv";

// Custom metrics
// A directory.
inline constexpr std::string_view custom_metrics_folder = "custom-metrics";
// Inside the custom_metrics_folder folder.
inline constexpr std::string_view custom_metrics_providers_csv = "custom-metrics/providers.csv";
// "%s/metrics-%s.json", the first place filled with custom_metrics_folder. The argument must not hold "/" or "..".
std::string custom_metrics_json(const NameArgument& arg);
// "%s/scores-%s.json", the first place filled with custom_metrics_folder. The argument must not hold "/" or "..".
std::string custom_metrics_scores_json(const NameArgument& arg);

// Code coverage
inline constexpr std::string_view code_coverage_summary_json = "code-coverage-summary.json";

// API v2 results
inline constexpr std::string_view api_v2_files_json = "api-v2-results/files.json";
inline constexpr std::string_view api_v2_results_version_json = "api-v2-results/version.json";
inline constexpr std::string_view api_v2_components_json = "api-v2-results/components.json";
// "api-v2-results/components/%s_files.json". The argument must not hold "/" or "..".
std::string api_v2_component_files_json(const NameArgument& arg);

// "trend", the index, ".csv": trend0.csv, trend1.csv, ...
std::string spot_index_to_trend_file_name(std::int64_t i);

// The path of `child` inside `parent` in normal form (no doubled or trailing separators); the
// child alone when there is no parent. An absolute child throws std::invalid_argument
// "<child> is not a relative path".
std::string as_child_path(const std::optional<std::filesystem::path>& parent, const std::string& child);
// The same joining, named for the path of an analysis result below a folder.
std::string make_analysis_path_to(const std::optional<std::filesystem::path>& parent, const std::string& analysis_name);

// The last "." of the name and everything after it (also a dot in a folder part, or a final
// dot alone); nothing when the name holds no ".".
std::optional<std::string> has_extension(std::string_view name);
// The name unchanged when it has an extension, otherwise the name with ".csv".
std::string analysis_to_result_path(std::string_view name);

// base-name, the index (nothing when absent), ".", extension, joined to parent as
// as_child_path joins: results/partialgithistory3.id.
std::string as_indexed_file_name(const std::optional<std::filesystem::path>& parent, std::string_view base_name,
                                 std::optional<std::int64_t> index, std::string_view extension);

// Every entry of the tree under `directory` (itself first, each folder before its contents,
// entries in the file system's listing order, unsorted) whose own name begins with
// `file_base_name`, case included. A subfolder is listed only when the walk reaches it. A
// root that is missing or no folder is the only entry of the walk.
class FileSeq {
 public:
  FileSeq(std::filesystem::path directory, std::string file_base_name);
  ~FileSeq();
  FileSeq(FileSeq&&) noexcept;
  // The next matching entry; nothing at the end.
  std::optional<std::filesystem::path> next();

 private:
  struct Walk;
  std::unique_ptr<Walk> walk_;
};
FileSeq file_seq_matching(const std::filesystem::path& directory, std::string file_base_name);

// The lines of one file after the first, read as they are asked for. A line ends at LF, CR or
// CR LF; the ends are not part of it, and a final line end yields no empty line.
class LineSeq {
 public:
  virtual ~LineSeq() = default;
  virtual std::optional<std::string> next() = 0;
};
// Picks the lines of one file to append, handing each to `emit`.
using LineSeqOffsetFn = std::function<void(LineSeq& lines, const std::function<void(const std::string&)>& emit)>;

// Combines every file of `dir` whose name begins with `base_name` into `destination_file_name`:
// the first listed file byte for byte, then the lines `line_seq_offset_fn` picks from each later
// one (all of them by default), each ended by the platform's line separator. A listed entry
// whose path text is the destination itself is skipped. Nothing matching throws
// std::invalid_argument after logging "Failed to combine mined data from ..."; other failures
// pass unchanged, leaving what was written so far. Streams: no file is held whole.
std::string concat_file_content(const std::filesystem::path& dir, const std::string& base_name,
                                const std::string& destination_file_name,
                                const LineSeqOffsetFn& line_seq_offset_fn = {});
// concat_file_content without the header line of every file after the first.
std::string concat_csv_file_content(const std::filesystem::path& dir, const std::string& csv_base_name,
                                    const std::string& destination_file_name);

}  // namespace veltarion::analysis::paths
