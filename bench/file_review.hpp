#pragma once

// One file reviewed as the editor's review does it: the function scan, then the review's own
// scoring of those functions (the file's rule set, its directives, every detector and the
// score), so that a bench's findings and scores are the review's.

#include <optional>
#include <string>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/brivance_analysis.hpp"
#include "hotspots_lumora/recommendations/code_properties.hpp"
#include "hotspots_lumora/recommendations/module_code_properties.hpp"
#include "veltarion/devtools/score.hpp"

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
  namespace score = veltarion::devtools::score;
  FileReview out;
  // A text with no code takes the review's own short way when this thread has seen it before.
  const auto take = [&](std::optional<score::ScoreRecord> record) {
    if (!record) return;
    if (record->result.details) out.properties = *record->result.details;
    out.score = std::move(record->result);
  };
  if (const auto* kept = score::kept_blank_review({}, path, text)) {
    out.functions = kept->functions;
    take(score::named_blank_record(*kept, path));
    return out;
  }
  const auto* row = hl::find_parser_row(hl::extension_of(path));
  hl::ParseTimings scan;
  auto cohesion_read = hotspots_lumora::recommendations::module_code_properties::scan_with_cohesion_beside(
      path, text, [&] { out.functions = row->parse_function->parse(path, text, &scan); });
  out.full_pass = scan.full_pass;
  // A review without a rules file, of a file outside any repository.
  auto record = score::score_parsed({}, path, text, out.functions, cohesion_read ? &*cohesion_read : nullptr);
  score::keep_blank_review({}, path, text, out.functions, record);
  take(std::move(record));
  return out;
}

}  // namespace vx_bench
