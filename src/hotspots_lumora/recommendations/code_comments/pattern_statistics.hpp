#pragma once

// Counts of configured comment patterns: for each pattern a project configures, the number of
// lines of a file on which it is found among the comment lines, the lines of multi-line
// comments and the code lines that carry a comment of their own. Patterns come from users:
// they run with a match limit, and one that does not compile (or exhausts the limit) is
// reported in the log and counts nothing, without failing the analysis.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "hotspots_lumora/recommendations/code_properties.hpp"
#include "tidemark/complexity/loco_rules.hpp"
#include "veltarion/util/regex.hpp"

namespace hotspots_lumora::recommendations::code_comments {

struct CommentPatternConfig {
  std::optional<std::string> regex;  // biomarker-comment-regex
  std::optional<std::string> name;   // biomarker-comment-regex-name
};

// The project record; only its comment patterns are read.
struct ProjectRecord {
  std::optional<std::vector<CommentPatternConfig>> biomarker_comment_configs;
};

// The record with an empty pattern list: the statistics off.
ProjectRecord disabled_config();
// Reads "biomarker-comment-configs" of a project record; other keys are ignored.
ProjectRecord project_record_from_json(const nlohmann::ordered_json& project);

using CommentPatternMatch = CodeCommentMatch;

// Empty (no key) when the statistics are off, else one entry per configured pattern.
struct CodeCommentMatches {
  std::optional<std::vector<CommentPatternMatch>> code_comment_match;
};
nlohmann::ordered_json to_json(const CodeCommentMatches& matches);

// At least one pattern with both a non-empty expression and a non-empty name.
bool comment_pattern_specified_in(const ProjectRecord* project);

CodeCommentMatches comments_matching(const ProjectRecord* project, std::string_view file_path, std::string_view content);

std::vector<CommentPatternMatch> count_matches_in(std::string_view file_path, std::string_view content,
                                                  const ProjectRecord& project);

// One pattern during the walk. `expr` is absent for a pattern that did not compile or gave
// up on its match limit: it counts nothing more.
struct PatternState {
  const CommentPatternConfig* config = nullptr;
  std::shared_ptr<const veltarion::util::Regex> expr;
  std::int64_t n_matches = 0;
};

std::vector<PatternState> initial_match_state_from(const std::vector<CommentPatternConfig>& configs);

// The line-counting accumulator of the walk; it moves its pattern states from line to line.
class CommentPatternMatchAccumulator {
 public:
  // `multi_depth_state`: the block-comment levels open (a bool state reads as one or none).
  CommentPatternMatchAccumulator(std::vector<PatternState> match_state, int multi_depth_state,
                                 const tidemark::complexity::LanguageRule* rule)
      : match_state_(std::move(match_state)), multi_depth_(multi_depth_state), rule_(rule) {}

  CommentPatternMatchAccumulator blanks() && { return std::move(*this); }
  CommentPatternMatchAccumulator comments(std::string_view line) &&;
  CommentPatternMatchAccumulator codes(std::string_view line) &&;
  bool in_multi() const { return multi_depth_ > 0; }
  int multi_depth() const { return multi_depth_; }
  CommentPatternMatchAccumulator start_multi_comment(std::string_view line, int depth = 1) &&;
  CommentPatternMatchAccumulator end_multi_comment(std::string_view line) &&;
  std::vector<CommentPatternMatch> stats() const;

 private:
  void inc_when_match_in(std::string_view line);
  void inc_when_match_in_commented_code_line(std::string_view line);

  std::vector<PatternState> match_state_;
  int multi_depth_ = 0;
  const tidemark::complexity::LanguageRule* rule_;  // for its commented-line test
};

}  // namespace hotspots_lumora::recommendations::code_comments
