#pragma once

// Lines of a text cut at each line feed, a carriage return before it going with the break;
// empty lines at the very end are dropped, so a text of only line breaks has no line and an
// empty text is one empty line. A lone carriage return stays inside its line.

#include <string_view>
#include <vector>

namespace hotspots_lumora::recommendations {

inline std::vector<std::string_view> lf_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t lf = text.find('\n', start);
    if (lf == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    std::string_view line = text.substr(start, lf - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = lf + 1;
  }
  if (text.empty()) return lines;
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

}  // namespace hotspots_lumora::recommendations
