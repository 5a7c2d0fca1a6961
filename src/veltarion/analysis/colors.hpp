#pragma once

// Colours of authors and teams in the knowledge maps: a palette of twenty contrasting colours
// handed out by position, the colour of no assignment, and the colours of knowledge loss and
// of active developers. Assigned colours are six hex RGB digits without "#".

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace veltarion::analysis::colors {

inline constexpr std::string_view color_for_knowledge_loss = "red";
inline constexpr std::string_view active_developers_team_color = "LightSkyBlue";
inline constexpr std::size_t number_of_unique_colors = 20;
inline constexpr std::string_view default_color = "000000";
inline constexpr std::string_view hex_default_color = "#000000";

// Kelly's colours of maximum contrast, in order.
inline constexpr std::array<std::string_view, number_of_unique_colors> kelly_colors{
    "FFB300", "803E75", "FF6800", "A6BDD7", "C10020", "CEA262", "817066", "007D34", "F6768E", "00538A",
    "FF7A5C", "53377A", "FF8E00", "B32851", "F4C800", "7F180D", "93AA00", "593315", "F13A13", "232C16"};

// Each record with the palette colour of its position as `color` (any earlier colour
// replaced); records after the twentieth are left out: colours neither repeat nor cycle.
template <class Entity>
std::vector<Entity> add_contrast_colors_to(const std::vector<Entity>& entities_to_color) {
  std::vector<Entity> out;
  const std::size_t n = std::min(entities_to_color.size(), kelly_colors.size());
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    Entity e = entities_to_color[i];
    e.color = std::string(kelly_colors[i]);
    out.push_back(std::move(e));
  }
  return out;
}

// True when some record holds a colour other than the default.
template <class Entity>
bool any_colors_assigned(const std::vector<Entity>& devs) {
  return std::any_of(devs.begin(), devs.end(), [](const Entity& d) { return d.color && *d.color != default_color; });
}

}  // namespace veltarion::analysis::colors
