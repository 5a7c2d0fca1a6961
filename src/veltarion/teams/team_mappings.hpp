#pragma once

// Author -> team and file -> team lookups from an analysis's team files, and commit records
// grouped by team. Authors and files of the default team have no entry.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "veltarion/mining/evolution_accessor.hpp"
#include "veltarion/queries/analysis_results.hpp"

namespace veltarion::teams {

using TeamLookup = std::map<std::string, std::string, std::less<>>;

TeamLookup team_table_to_author_by_team(const std::vector<queries::CsvRow>& rows);
// Empty when "author_colors.csv" is missing.
TeamLookup read_mapping_of_authors_to_teams(const queries::AnalysisPathFn& analysis_path_fn);
// Throws std::runtime_error when "knowledge_teams.csv" is missing.
TeamLookup read_mapping_of_file_name_to_teams(const queries::AnalysisPathFn& analysis_path_fn);

// Team (nothing for authors without one) -> that team's commits in input order.
std::map<std::optional<std::string>, std::vector<mining::VcsCommit>> partition_by_team(
    const TeamLookup& author_to_team, const std::vector<mining::VcsCommit>& commits);

}  // namespace veltarion::teams
