#include "veltarion/delta/score_diff.hpp"

#include <algorithm>

#include "hotspots_lumora/languages/parser.hpp"
#include "hotspots_lumora/recommendations/brivance/delta_json.hpp"
#include "tidemark/mining/file_patterns.hpp"
#include "veltarion/util/number.hpp"

namespace veltarion::delta {

namespace {

namespace analysis = hotspots_lumora::recommendations::brivance_analysis;
using Json = nlohmann::ordered_json;

// The score as users see it; nothing for a file the analysis could not score (score 0).
std::optional<double> presentable_score(const ScoreResult* score) {
  if (!score || !(score->high_resolution_score > 0.0)) return std::nullopt;
  return util::round_brivance_scores(score->high_resolution_score);
}

std::optional<std::string> delta_name(const ScoreResult* old_score, const ScoreResult* new_score) {
  if (new_score && new_score->name) return new_score->name;
  if (old_score) return old_score->name;
  return std::nullopt;
}

std::optional<ScoreResult> scored(const RulesContext& context, const std::optional<FileSide>& side) {
  if (!side) return std::nullopt;
  analysis::InputRef content([text = side->content]() -> std::optional<std::string> { return text; });
  return analysis::score_with_details_for(analysis::FileDetails{side->name}, analysis::RulesProject{}, context,
                                          content);
}

template <class T>
Json or_null(const std::optional<T>& v) {
  return v ? Json(*v) : Json(nullptr);
}

}  // namespace

FileDelta diff_brivance_scores(const RulesContext& context, const ScoreResult* old_score,
                               const ScoreResult* new_score) {
  const auto name = delta_name(old_score, new_score);
  const ScoreResult no_old;
  ScoreResult only_name;
  only_name.name = name;
  const auto review = analysis::brivance_review(analysis::RulesProject{}, context, old_score ? *old_score : no_old,
                                                new_score ? *new_score : only_name);
  FileDelta delta;
  delta.name = name;
  if (review) delta.findings = review->findings;
  delta.old_score = presentable_score(old_score);
  delta.new_score = presentable_score(new_score);
  return delta;
}

std::vector<ChangeDetail> remove_unchanged_change_details(std::vector<ChangeDetail> details) {
  std::erase_if(details, [](const ChangeDetail& d) {
    return d.change_type == hotspots_lumora::recommendations::brivance::kUnchanged;
  });
  return details;
}

FileDelta remove_unchanged(FileDelta delta) {
  for (auto& finding : delta.findings) {
    finding.change_details = remove_unchanged_change_details(std::move(finding.change_details));
  }
  // A finding stays for the details that changed, whatever its own change type.
  std::erase_if(delta.findings, [](const DeltaFinding& f) { return f.change_details.empty(); });
  return delta;
}

std::string de_scope_name(std::string_view name) { return tidemark::mining::de_scope(name).second; }

std::optional<FileDelta> cleanup_diff(FileDelta delta) {
  FileDelta cleaned = remove_unchanged(std::move(delta));
  if (cleaned.findings.empty()) return std::nullopt;
  if (cleaned.name) cleaned.name = de_scope_name(*cleaned.name);
  return cleaned;
}

FileDelta score_and_diff_files(const RulesContext& context, const std::optional<FileSide>& old_side,
                               const std::optional<FileSide>& new_side) {
  const auto old_score = scored(context, old_side);
  const auto new_score = scored(context, new_side);
  return diff_brivance_scores(context, old_score ? &*old_score : nullptr, new_score ? &*new_score : nullptr);
}

bool can_compute_delta(const std::optional<std::string_view>& path) {
  return !path || hotspots_lumora::languages::supports_file_type(*path);
}

Json to_json(const FileDelta& delta) {
  Json findings = Json::array();
  for (const auto& f : delta.findings) findings.push_back(hotspots_lumora::recommendations::brivance::to_json(f));
  return Json{{"name", or_null(delta.name)},
              {"findings", std::move(findings)},
              {"old-score", or_null(delta.old_score)},
              {"new-score", or_null(delta.new_score)}};
}

}  // namespace veltarion::delta
