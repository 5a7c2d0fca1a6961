// The complexity row of Groovy: Groovy bodies are measured with the Java complexity grammar
// and counter, under an id of their own. A Spock feature's `where:` block is data, not logic:
// the '|' and '||' that separate the columns of its table are no decisions, so the count
// stops where that block starts.

#include <cstddef>
#include <string_view>

#include "hotspots_lumora/languages/java/java_complexity_scan.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"

namespace hotspots_lumora::languages {

namespace {

// Whether the line starting at `at` opens with the label "where:" (blanks allowed around it).
bool opens_with_where_label(std::string_view text, std::size_t at) {
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  constexpr std::string_view kWhere = "where";
  if (text.substr(at, kWhere.size()) != kWhere) return false;
  at += kWhere.size();
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  return at < text.size() && text[at] == ':';
}

// The text before the first line that opens with a `where:` label; all of it when none does.
std::string_view before_where_block(std::string_view text) {
  for (std::size_t line = 0; line < text.size();) {
    if (opens_with_where_label(text, line)) return text.substr(0, line);
    const std::size_t end = text.find('\n', line);
    if (end == std::string_view::npos) break;
    line = end + 1;
  }
  return text;
}

const recommendations::ComplexityParserRegistration groovy_complexity_rows({
    {".groovy", java_complexity_parser("groovy-complexity", before_where_block)},
});

}  // namespace

}  // namespace hotspots_lumora::languages
