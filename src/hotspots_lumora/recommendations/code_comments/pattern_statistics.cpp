/*
 * Turns a project's configured comment patterns into per-pattern line counts for one file. Each
 * pattern becomes a state holding its compiled expression and counter; a line walk hands the
 * accumulator from line to line by move, and the final states are read out in configured order.
 * The states point back into the project's pattern list, so that list must stay alive and
 * unchanged until the counts are read.
 */
#include "hotspots_lumora/recommendations/code_comments/pattern_statistics.hpp"

#include <spdlog/spdlog.h>

#include "hotspots_lumora/recommendations/lf_lines.hpp"
#include "tidemark/complexity/loco.hpp"

namespace hotspots_lumora::recommendations::code_comments {

namespace {

using Json = nlohmann::ordered_json;
using veltarion::util::Regex;

bool non_empty(const std::optional<std::string>& s) { return s && !s->empty(); }

std::string display_name(const CommentPatternConfig& c) { return c.name.value_or(""); }

// A missing key and a value that is not a string both read as absent, so a number given as the
// expression does not make get<std::string> throw.
std::optional<std::string> optional_text(const Json& j, const char* key) {
  const auto it = j.find(key);
  if (it == j.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

// The list is present but empty, unlike in a default ProjectRecord, where it is absent;
// comment_pattern_specified_in returns false for both.
ProjectRecord disabled_config() { return ProjectRecord{std::vector<CommentPatternConfig>{}}; }

ProjectRecord project_record_from_json(const Json& project) {
  ProjectRecord out;
  if (!project.is_object()) return out;
  const auto it = project.find("biomarker-comment-configs");
  if (it == project.end() || !it->is_array()) return out;
  out.biomarker_comment_configs.emplace();
  for (const auto& entry : *it) {
    if (!entry.is_object()) {
      // An entry that is not an object keeps its place as a pattern without expression or name, so
      // the results still line up one to one with the configured array.
      out.biomarker_comment_configs->push_back({});
      continue;
    }
    out.biomarker_comment_configs->push_back(
        {optional_text(entry, "biomarker-comment-regex"), optional_text(entry, "biomarker-comment-regex-name")});
  }
  return out;
}

Json to_json(const CodeCommentMatches& matches) {
  Json j = Json::object();
  if (!matches.code_comment_match) return j;
  Json list = Json::array();
  for (const auto& m : *matches.code_comment_match) {
    Json e = Json::object();
    e["n-matches"] = m.n_matches;
    if (m.pattern_name) e["pattern-name"] = *m.pattern_name;
    list.push_back(std::move(e));
  }
  j["code-comment-match"] = std::move(list);
  return j;
}

// One complete pattern is enough to switch on counting for the whole list: with one complete entry
// and one lacking a name, both are counted and reported.
bool comment_pattern_specified_in(const ProjectRecord* project) {
  if (project == nullptr || !project->biomarker_comment_configs) return false;
  for (const auto& c : *project->biomarker_comment_configs)
    if (non_empty(c.regex) && non_empty(c.name)) return true;
  return false;
}

// Each state keeps the address of its element in configs, so a temporary vector must not be passed
// if the states outlive the call.
std::vector<PatternState> initial_match_state_from(const std::vector<CommentPatternConfig>& configs) {
  std::vector<PatternState> states;
  states.reserve(configs.size());
  for (const auto& c : configs) {
    PatternState state{&c, nullptr, 0};
    if (!c.regex) {
      spdlog::warn("Code comment pattern '{}' has no regular expression; it counts no lines", display_name(c));
    } else {
      // A syntax error leaves expr null, and the state is still added below, so the pattern is
      // reported with 0 matches instead of vanishing from the result.
      try {
        state.expr = std::make_shared<const Regex>(*c.regex, veltarion::util::RegexOptions::untrusted());
      } catch (const veltarion::util::PatternSyntaxError& e) {
        spdlog::warn("Code comment pattern '{}' is not a valid regular expression; it counts no lines: {}",
                     display_name(c), e.what());
      }
    }
    states.push_back(std::move(state));
  }
  return states;
}

// Counts lines, not hits: a line containing the pattern twice adds 1.
void CommentPatternMatchAccumulator::inc_when_match_in(std::string_view line) {
  for (auto& state : match_state_) {
    if (!state.expr) continue;
    try {
      if (state.expr->search(line)) ++state.n_matches;
    } catch (const veltarion::util::RegexLimitError&) {
      spdlog::warn("Code comment pattern '{}' exceeded its match limit; it counts no further lines",
                   display_name(*state.config));
      // Only the expression is dropped. A pattern that gives up after 3 counted lines is still
      // reported with 3, and the other patterns carry on with this same line.
      state.expr.reset();
    }
  }
}

// The rule only decides whether the line qualifies; the search then covers the whole line,
// including the code beside the comment. Without a rule no code line counts.
void CommentPatternMatchAccumulator::inc_when_match_in_commented_code_line(std::string_view line) {
  if (rule_ == nullptr || !rule_->is_commented_line(line)) return;
  inc_when_match_in(line);
}

// Moves out of the object it is called on, so the caller must continue with the returned
// accumulator.
CommentPatternMatchAccumulator CommentPatternMatchAccumulator::comments(std::string_view line) && {
  inc_when_match_in(line);
  return std::move(*this);
}

CommentPatternMatchAccumulator CommentPatternMatchAccumulator::codes(std::string_view line) && {
  inc_when_match_in_commented_code_line(line);
  return std::move(*this);
}

// The opening line is searched too. The given depth replaces the stored one and is not added to
// it: 2 passed at depth 1 leaves 2.
CommentPatternMatchAccumulator CommentPatternMatchAccumulator::start_multi_comment(std::string_view line,
                                                                                   int depth) && {
  inc_when_match_in(line);
  multi_depth_ = depth;
  return std::move(*this);
}

CommentPatternMatchAccumulator CommentPatternMatchAccumulator::end_multi_comment(std::string_view line) && {
  inc_when_match_in(line);
  multi_depth_ = 0;
  return std::move(*this);
}

std::vector<CommentPatternMatch> CommentPatternMatchAccumulator::stats() const {
  std::vector<CommentPatternMatch> out;
  out.reserve(match_state_.size());
  for (const auto& s : match_state_) out.push_back(CommentPatternMatch{s.config->name, s.n_matches});
  return out;
}

static_assert(tidemark::complexity::CodeStatsAccumulator<CommentPatternMatchAccumulator>);

std::vector<CommentPatternMatch> count_matches_in(std::string_view file_path, std::string_view content,
                                                  const ProjectRecord& project) {
  static const std::vector<CommentPatternConfig> kNone;
  const auto& configs = project.biomarker_comment_configs ? *project.biomarker_comment_configs : kNone;
  const auto rule = tidemark::complexity::language_rules_for(file_path);
  // The accumulator holds only a raw pointer to the rule. The local rule outlives it because
  // stats() copies the names and counts out within the return expression.
  CommentPatternMatchAccumulator acc(initial_match_state_from(configs), false, rule.get());
  return tidemark::complexity::reduce_stats_in(lf_lines(content), *rule, std::move(acc)).stats();
}

CodeCommentMatches comments_matching(const ProjectRecord* project, std::string_view file_path,
                                     std::string_view content) {
  // Passing this check also guarantees a non-null project with a pattern list, which both
  // dereferences below rely on.
  if (!comment_pattern_specified_in(project)) return {};
  spdlog::debug("Code comment biomarkers enabled: scanning  {}  combinations.", project->biomarker_comment_configs->size());
  return {count_matches_in(file_path, content, *project)};
}

}  // namespace hotspots_lumora::recommendations::code_comments
