#pragma once

// Writes the colour files of an analysis's knowledge maps: author colours, ex-developers, the
// ex-developer and active-developer group colours, and team colours. In the group and team
// files a team name stands in the "author" column, where the maps put a team in an author's place.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "veltarion/util/value.hpp"

namespace veltarion::analysis::knowledge_visualizer {

inline constexpr std::string_view default_team = "_unassigned_";
inline constexpr std::string_view consider_ex_devs_a_team = "Ex-Developers";
inline constexpr std::string_view active_developers_team = "Active Developers";

struct Author {
  std::string name;
  std::optional<std::string> color;
  std::optional<std::string> team;
  bool exdev = false;
};

struct Team {
  util::Value id;  // any value; teams without one share one entry
  std::string name;
  std::optional<std::string> color;
};

struct KnowledgeColorSpec {
  std::string author_colors_output_file_name;
  std::string lost_authors_output_file_name;
  std::string lost_authors_team_output_file_name;
  std::string team_colors_output_file_name;
  std::string knowledge_loss_color;
  std::string active_developer_color;
};

// The system's own settings: the result file names and colours the analysis uses.
KnowledgeColorSpec default_knowledge_color_spec();

struct Context {
  std::function<std::string(std::string_view)> analysis_path_fn;
};

// Writes the four files in order, each closed before the next is opened; a failure leaves
// earlier files complete and later ones unwritten.
void generate_knowledge_colors(const Context& context, const KnowledgeColorSpec& knowledge_color_spec,
                               const std::vector<Author>& authors, const std::vector<Team>& teams);

// The entries whose team is not default_team (an absent team stays).
std::map<std::string, std::optional<std::string>> authors_with_known_team(
    const std::map<std::string, std::optional<std::string>>& author_to_team);

}  // namespace veltarion::analysis::knowledge_visualizer
