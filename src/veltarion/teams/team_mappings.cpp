/*
 * Reads the author and file tables of an analysis into lookups from name to team, and groups
 * commits through such a lookup. Both tables pass through the same row filter, so having no team
 * is expressed by a missing entry.
 */
#include "veltarion/teams/team_mappings.hpp"

#include "veltarion/analysis/paths.hpp"
#include "veltarion/analysis/knowledge_visualizer.hpp"

namespace veltarion::teams {

namespace {

TeamLookup lookup_from(const std::vector<queries::CsvRow>& rows, std::string_view key, std::string_view team) {
  TeamLookup lookup;
  for (const auto& row : rows) {
    const auto t = row.find(team);
    // A row without the team column is skipped just like one of the default team.
    if (t == row.end() || t->second == analysis::knowledge_visualizer::default_team) continue;
    const auto k = row.find(key);
    // The last row for a name wins, and a row without the key column is filed under the empty
    // name.
    lookup.insert_or_assign(k == row.end() ? std::string() : k->second, t->second);
  }
  return lookup;
}

}  // namespace

TeamLookup team_table_to_author_by_team(const std::vector<queries::CsvRow>& rows) {
  return lookup_from(rows, "author", "team");
}

TeamLookup read_mapping_of_authors_to_teams(const queries::AnalysisPathFn& analysis_path_fn) {
  const std::string path = analysis_path_fn(analysis::paths::author_colors_csv);
  if (!queries::path_exists(path)) return {};
  return team_table_to_author_by_team(queries::read_csv_rows(path));
}

TeamLookup read_mapping_of_file_name_to_teams(const queries::AnalysisPathFn& analysis_path_fn) {
  return lookup_from(queries::read_csv_rows(analysis_path_fn(analysis::paths::team_knowledge_csv)), "entity", "main-dev");
}

std::map<std::optional<std::string>, std::vector<mining::VcsCommit>> partition_by_team(
    const TeamLookup& author_to_team, const std::vector<mining::VcsCommit>& commits) {
  std::map<std::optional<std::string>, std::vector<mining::VcsCommit>> by_team;
  for (const auto& c : commits) {
    std::optional<std::string> team;
    // Commits without an author and those whose author has no entry share the empty key, which
    // sorts before the named teams.
    if (c.author)
      if (const auto it = author_to_team.find(*c.author); it != author_to_team.end()) team = it->second;
    by_team[team].push_back(c);
  }
  return by_team;
}

}  // namespace veltarion::teams
