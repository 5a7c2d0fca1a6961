#pragma once

// One file reviewed as the editor's review does it: the function scan, every detector and the
// score, under the language rule set a review without a rules file resolves.

#include <optional>
#include <string>

#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/parser.hpp"
#include "hotspots_lumora/recommendations/brivance_analysis.hpp"
#include "hotspots_lumora/recommendations/language_biomarker_rules.hpp"
#include "hotspots_lumora/recommendations/module_code_properties.hpp"

namespace vx_bench {

struct FileReview {
  hotspots_lumora::languages::ParsedFunctions functions;
  hotspots_lumora::recommendations::CodeProperties properties;
  std::optional<hotspots_lumora::recommendations::brivance_analysis::ScoreResult> score;
  bool full_pass = false;
};

// Throws what the parse throws (a ParseException for a file that cannot be read).
inline FileReview review_file(const std::string& path, const std::string& text) {
  namespace hl = hotspots_lumora::languages;
  namespace hr = hotspots_lumora::recommendations;
  FileReview out;
  const auto* row = hl::find_parser_row(hl::extension_of(path));
  hl::ParseTimings scan;
  out.functions = row->parse_function->parse(path, text, &scan);
  out.full_pass = scan.full_pass;
  const auto rules = hr::rules_for(hr::RulesProject{}, hr::RulesContext{}, path);
  out.properties = hr::module_code_properties::of(nullptr, path, text, rules);
  out.score = hr::brivance_analysis::high_resolution_score_based_on(path, rules, &out.properties);
  return out;
}

}  // namespace vx_bench
