// Knowledge colours and the colour files.
#include <gtest/gtest.h>

#include "support/temp_dir.hpp"
#include "veltarion/analysis/colors.hpp"
#include "veltarion/analysis/knowledge_visualizer.hpp"

namespace veltarion::analysis {
namespace {

namespace fs = std::filesystem;
using knowledge_visualizer::Author;
using knowledge_visualizer::Team;

// Checks how contrast colours are handed to authors and which colour files are written for given
// authors and teams. The palette test pins the exact order of the 20 colours, since an author's
// position in the list decides the colour received. The file test writes into a temporary folder,
// compares whole files, then generates again into the same folder with hardly any input. The last
// test covers the filter that tells a real team from the placeholder one.
TEST(KnowledgeColors, PaletteIsHandedOutInOrderWithoutCycling) {
  EXPECT_EQ(colors::kelly_colors,
            (std::array<std::string_view, 20>{"FFB300", "803E75", "FF6800", "A6BDD7", "C10020", "CEA262", "817066",
                                              "007D34", "F6768E", "00538A", "FF7A5C", "53377A", "FF8E00", "B32851",
                                              "F4C800", "7F180D", "93AA00", "593315", "F13A13", "232C16"}));
  // The first author already has the colour 123456 and still gets FFB300, so a colour set earlier
  // does not survive this step.
  std::vector<Author> three{{"a", "123456"}, {"b"}, {"c"}};
  const auto colored = colors::add_contrast_colors_to(three);
  ASSERT_EQ(colored.size(), 3u);
  EXPECT_EQ(colored[0].color, "FFB300");
  EXPECT_EQ(colored[1].color, "803E75");
  EXPECT_EQ(colored[2].color, "FF6800");
  // With 25 authors and 20 colours the result has 20 entries: authors beyond the palette are
  // dropped, no colour is used twice.
  EXPECT_EQ(colors::add_contrast_colors_to(std::vector<Author>(25)).size(), 20u);

  EXPECT_FALSE(colors::any_colors_assigned(std::vector<Author>{}));
  // Black, 000000, counts as unassigned just like a missing colour; one other colour in the list
  // is enough to turn the answer to true.
  EXPECT_FALSE(colors::any_colors_assigned(std::vector<Author>{{"a"}, {"b", "000000"}}));
  EXPECT_TRUE(colors::any_colors_assigned(std::vector<Author>{{"a"}, {"b", "000000"}, {"c", "FFB300"}}));
}

TEST(KnowledgeColors, WritesTheFourColourFiles) {
  vx_test::TempDir dir;
  // The function captures the temporary folder by reference, so the folder has to outlive the
  // context.
  const knowledge_visualizer::Context context{
      [&](std::string_view name) { return (dir.path() / std::string(name)).string(); }};
  const std::vector<Author> authors{
      {"Ann", "FFB300", "Core", false}, {"Doe, John", std::nullopt, std::nullopt, true}, {"Eve", std::nullopt, "Web", true}};
  // Id 1 occurs twice. The team file below has a single row for it, with the later name and
  // colour, Core renamed and FF6800.
  const std::vector<Team> teams{{util::Value(1), "Core", "803E75"}, {util::Value(2), "Web", std::nullopt},
                                {util::Value(1), "Core renamed", "FF6800"}};
  knowledge_visualizer::generate_knowledge_colors(context, knowledge_visualizer::default_knowledge_color_spec(), authors, teams);
  // The comma in the name forces quotes, a missing colour becomes #000000 and a missing team
  // becomes the default team's name.
  EXPECT_EQ(vx_test::read_file(dir.path() / "author_colors.csv"),
            "author,color,team\nAnn,#FFB300,Core\n\"Doe, John\",#000000,_unassigned_\nEve,#000000,Web\n");
  // Just the two authors whose last field is true are listed, in a fixed red and under one shared
  // group instead of their own team.
  EXPECT_EQ(vx_test::read_file(dir.path() / "lost_authors.csv"),
            "author,color,team\n\"Doe, John\",red,Ex-Developers\nEve,red,Ex-Developers\n");
  EXPECT_EQ(vx_test::read_file(dir.path() / "lost_authors_color.csv"),
            "author,color\nEx-Developers,red\nActive Developers,LightSkyBlue\n");
  EXPECT_EQ(vx_test::read_file(dir.path() / "team_colors.csv"), "author,color\nCore renamed,#FF6800\nWeb,#000000\n");

  // Running again over the same folder shows that files are replaced: the two lost authors written
  // before must be gone, leaving the header.
  knowledge_visualizer::generate_knowledge_colors(context, knowledge_visualizer::default_knowledge_color_spec(),
                                                  {{"Ann"}}, {});
  EXPECT_EQ(vx_test::read_file(dir.path() / "lost_authors.csv"), "author,color,team\n");
  EXPECT_EQ(vx_test::read_file(dir.path() / "lost_authors_color.csv"),
            "author,color\nEx-Developers,red\nActive Developers,LightSkyBlue\n");
}

TEST(KnowledgeColors, AuthorsWithKnownTeam) {
  const std::map<std::string, std::optional<std::string>> mapping{
      {"a", "Core"}, {"b", std::string(knowledge_visualizer::default_team)}, {"c", std::nullopt}};
  // Only the author with the placeholder team is removed; c, with no team value at all, stays in
  // the map.
  EXPECT_EQ(knowledge_visualizer::authors_with_known_team(mapping),
            (std::map<std::string, std::optional<std::string>>{{"a", "Core"}, {"c", std::nullopt}}));
  EXPECT_EQ(knowledge_visualizer::default_team, "_unassigned_");
}

}  // namespace
}  // namespace veltarion::analysis
