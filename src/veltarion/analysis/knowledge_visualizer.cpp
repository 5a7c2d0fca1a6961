/*
 * Turns authors and teams into four CSV tables and writes them where the context's path function
 * points. File names and the two group colours come from the spec, while personal and team colours
 * come from the records, with defaults filled in for absent values. Each table starts with its
 * header row, so empty input still gives a file.
 */
#include "veltarion/analysis/knowledge_visualizer.hpp"

#include "veltarion/analysis/colors.hpp"
#include "veltarion/analysis/paths.hpp"
#include "veltarion/util/csv.hpp"

namespace veltarion::analysis::knowledge_visualizer {

namespace {

// Palette colours carry no "#", so it is added here: "FFB300" becomes "#FFB300" and an absent
// colour "#000000". Colour names such as "red" must not pass through.
std::string hex_color(const std::optional<std::string>& color) {
  return "#" + color.value_or(std::string(colors::default_color));
}

}  // namespace

// The values fill the struct by position and are all strings, so a swapped pair would still
// compile.
KnowledgeColorSpec default_knowledge_color_spec() {
  return {std::string(paths::author_colors_csv),        std::string(paths::lost_authors_csv),
          std::string(paths::lost_authors_team_color_csv), std::string(paths::team_colors_csv),
          std::string(colors::color_for_knowledge_loss), std::string(colors::active_developers_team_color)};
}

void generate_knowledge_colors(const Context& context, const KnowledgeColorSpec& colors,
                               const std::vector<Author>& authors, const std::vector<Team>& teams) {
  const auto& path_of = context.analysis_path_fn;

  std::vector<util::CsvRow> author_rows{{"author", "color", "team"}};
  for (const auto& a : authors) author_rows.push_back({a.name, hex_color(a.color), a.team.value_or(std::string(default_team))});
  util::spit_csv(path_of(colors.author_colors_output_file_name), author_rows);

  std::vector<util::CsvRow> lost_rows{{"author", "color", "team"}};
  // An ex-developer is listed twice: above with the personal colour and team, here with the loss
  // colour and the group name.
  for (const auto& a : authors)
    if (a.exdev) lost_rows.push_back({a.name, colors.knowledge_loss_color, std::string(consider_ex_devs_a_team)});
  util::spit_csv(path_of(colors.lost_authors_output_file_name), lost_rows);

  util::spit_csv(path_of(colors.lost_authors_team_output_file_name),
                 {{"author", "color"},
                  {std::string(consider_ex_devs_a_team), colors.knowledge_loss_color},
                  {std::string(active_developers_team), colors.active_developer_color}});

  // Keying by id sorts the rows by id rather than input order, and the last team with a given id
  // wins. The pointers refer into `teams`.
  std::map<util::Value, const Team*> teams_by_id;
  for (const auto& t : teams) teams_by_id[t.id] = &t;
  std::vector<util::CsvRow> team_rows{{"author", "color"}};
  for (const auto& [id, t] : teams_by_id) team_rows.push_back({t->name, hex_color(t->color)});
  util::spit_csv(path_of(colors.team_colors_output_file_name), team_rows);
}

std::map<std::string, std::optional<std::string>> authors_with_known_team(
    const std::map<std::string, std::optional<std::string>>& author_to_team) {
  std::map<std::string, std::optional<std::string>> out;
  for (const auto& [author, team] : author_to_team)
    if (team != std::optional<std::string>(std::string(default_team))) out.emplace(author, team);
  return out;
}

}  // namespace veltarion::analysis::knowledge_visualizer
