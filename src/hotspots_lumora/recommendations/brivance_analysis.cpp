#include "hotspots_lumora/recommendations/brivance_analysis.hpp"

#include <cmath>
#include <utility>

#include <spdlog/spdlog.h>

#include "hotspots_lumora/content_resolver.hpp"
#include "hotspots_lumora/recommendations/brivance/brivance_score.hpp"
#include "hotspots_lumora/recommendations/brivance/directives/apply_brivance_directives.hpp"
#include "hotspots_lumora/recommendations/brivance/supported_languages.hpp"
#include "hotspots_lumora/recommendations/code_properties/cache.hpp"
#include "hotspots_lumora/recommendations/code_properties/core.hpp"
#include "hotspots_lumora/recommendations/module_code_properties.hpp"
#include "tidemark/mining/file_patterns.hpp"
#include "tidemark/mining/vcs.hpp"

namespace hotspots_lumora::recommendations::brivance_analysis {

namespace {

ScoreResult no_score_result() { return ScoreResult{kNoScore, kNoHighResolutionScore, std::nullopt, {}, {}, {}}; }

bool same_thresholds(const brivance::Thresholds& a, const brivance::Thresholds& b) {
  if (a.penalty_weight_fn || b.penalty_weight_fn) return false;
  if (a.language != b.language || a.default_rules_overriden != b.default_rules_overriden ||
      a.overridden_thresholds != b.overridden_thresholds)
    return false;
  for (std::size_t i = 0; i < brivance::kThresholdKeyCount; ++i) {
    const auto key = static_cast<brivance::Th>(i);
    const auto& va = a.value(key);
    const auto& vb = b.value(key);
    if (va.has_value() != vb.has_value()) return false;
    if (!va) continue;
    if (va->index() != vb->index()) return false;
    if (const auto* na = std::get_if<veltarion::util::Number>(&*va)) {
      if (!na->identical(std::get<veltarion::util::Number>(*vb))) return false;
    } else if (*va != *vb) {
      return false;
    }
  }
  return true;
}

bool has_directives(const Segment& s) { return s.directives && !s.directives->empty(); }

}  // namespace

const std::optional<std::string>& InputRef::get() {
  std::call_once(realised_, [this] {
    if (read_) text_ = read_();
    read_ = nullptr;  // once realised, only the value is kept
  });
  return text_;
}

std::optional<CodeProperties> code_properties(const FileDetails& file, const RulesProject& /*project*/,
                                              const FileRules& rules, InputRef& content) {
  // The rules project carries no comment patterns, so none are counted here.
  return code_properties::cached_code_properties(
      code_properties::VersionId{file.repo_url, file.name, file.sha}, rules,
      [&]() -> std::optional<CodeProperties> {
        const auto& text = content.get();
        if (!text) return std::nullopt;
        return module_code_properties::of(nullptr, file.name, *text, rules);
      });
}

std::optional<ScoreResult> high_resolution_score_based_on(std::string_view file_name, const FileRules& ths,
                                                          const CodeProperties* properties) {
  if (properties == nullptr) return std::nullopt;
  if (code_properties::active_code_size(*properties).value_or(0) == 0) {
    spdlog::debug("No application code detected that we can score for  {} . Ignoring this module.", file_name);
    return no_score_result();
  }
  auto merged = brivance::merged_penalties_for(ths, *properties);
  if (!merged) {
    spdlog::debug("Both app-penalties and test-penalties are nil for  {} . Ignoring this module.", file_name);
    return no_score_result();
  }
  const double score = brivance::to_brivance(merged->accumulated_penalty);
  spdlog::debug("Scoring  {} :  {}  penalties as a high-resolution brivance of  {}", file_name,
                merged->accumulated_penalty, score);
  ScoreResult out;
  out.score = static_cast<std::int64_t>(std::trunc(score));
  out.high_resolution_score = score;
  out.penalties = std::move(merged->detailed_penalties);
  return out;
}

std::optional<ScoreResult> score_with_given_rules(const FileDetails& file, const RulesProject& project,
                                                  const FileRules& rules, const ApplyDirectivesFn& apply_directives,
                                                  InputRef& content) {
  auto properties = code_properties(file, project, rules, content);
  if (!properties) return std::nullopt;
  CodeProperties applied = apply_directives ? apply_directives(std::move(*properties)) : std::move(*properties);
  auto result = high_resolution_score_based_on(file.name, rules, &applied);
  if (!result) return std::nullopt;
  // The editor measures no author congestion: both segments carry the neutral record.
  applied.app_code.congestion = Congestion{};
  applied.test_code.congestion = Congestion{};
  result->name = file.name;
  result->details = std::move(applied);
  return result;
}

std::optional<ScoreResult> rule_affected_score(const FileDetails& file, const RulesProject& project,
                                               const FileRules& actual_rules, InputRef& content) {
  auto result = score_with_given_rules(
      file, project, actual_rules,
      [&project](CodeProperties p) { return brivance::directives::apply_directives_to(project, std::move(p)); },
      content);
  if (!result) return std::nullopt;
  ScoreResult out;
  out.name = std::move(result->name);
  out.score = result->score;
  out.high_resolution_score = result->high_resolution_score;
  out.details = std::move(result->details);
  return out;
}

bool directives_present(const ScoreResult& result) {
  return result.details && (has_directives(result.details->app_code) || has_directives(result.details->test_code));
}

bool same_rules(const FileRules& a, const FileRules& b) {
  return same_thresholds(a.app_code, b.app_code) && same_thresholds(a.test_code, b.test_code);
}

std::optional<ScoreResult> score_with_details_for(const FileDetails& file, const RulesProject& project,
                                                  const RulesContext& context, InputRef& content) {
  const FileRules rules = rules_for(project, context, file.name);
  const FileRules unbiased = unbiased_rules_for(file.name);
  auto result = rule_affected_score(file, project, rules, content);
  if (!result) return std::nullopt;
  const bool directives_may_affect = !project.disable_brivance_custom_rules && directives_present(*result);
  if (same_rules(rules, unbiased) && !directives_may_affect) {
    result->unbiased_score = result->high_resolution_score;
  } else if (auto second = score_with_given_rules(file, project, unbiased, nullptr, content)) {
    result->unbiased_score = second->high_resolution_score;
  }
  return result;
}

std::optional<std::string> supports_file_type(std::string_view file_path) {
  std::string ext = tidemark::mining::extension_of(file_path);
  if (!brivance::metadata_for(ext)) return std::nullopt;
  return ext;
}

std::optional<brivance::BrivanceReview> brivance_review(const RulesProject& project, const RulesContext& context,
                                                        const ScoreResult& old_side, const ScoreResult& new_side) {
  // A side without details has no code: a deleted file is its old findings all fixed, which
  // is what its delta must show. With neither side there is nothing to compare.
  if (!new_side.details && !old_side.details) return std::nullopt;
  static const CodeProperties kNoCode{};
  const FileRules rules = rules_for(project, context, new_side.name.value_or(""));
  return brivance::brivance_review(rules, old_side.details ? &*old_side.details : nullptr,
                                   new_side.details ? *new_side.details : kNoCode);
}

std::vector<brivance::ImprovementEntry> brivance_improvements(const RulesProject& project,
                                                              const RulesContext& context,
                                                              const ScoreResult& old_side,
                                                              const ScoreResult& new_side) {
  const FileRules rules = rules_for(project, context, new_side.name.value_or(""));
  return brivance::brivance_improvements(rules, old_side.details ? &*old_side.details : nullptr,
                                         new_side.details ? &*new_side.details : nullptr);
}

GitAccess git_access(std::string git_cmd) {
  namespace vcs = tidemark::mining::vcs;
  // Standard output of a successful run at the repository's root; nothing when git fails.
  const auto output = [git_cmd](const std::string& repo, std::vector<std::string> args,
                                bool bytes) -> std::optional<std::string> {
    vcs::GitOptions options;
    options.dir = repo;
    if (bytes) options.out_enc = "bytes";
    auto r = vcs::run_failable_git_cmd_without_lock(git_cmd, std::move(args), options);
    if (r.exit != 0) return std::nullopt;
    return std::move(r.out);
  };
  const auto first_line = [](std::string text) {
    const auto end = text.find_first_of("\r\n");
    if (end != std::string::npos) text.resize(end);
    return text;
  };
  GitAccess access;
  access.origin_url = [output, first_line](const std::string& repo) {
    return first_line(output(repo, {"config", "--get", "remote.origin.url"}, false).value_or(""));
  };
  access.head_revision = [output, first_line](const std::string& repo) {
    const std::string head = first_line(output(repo, {"rev-parse", "HEAD"}, false).value_or(""));
    return head.empty() ? std::string("HEAD") : head;
  };
  access.historic_sha_of = [output, first_line](const std::string& repo,
                                                const FileInRevision& at) -> std::optional<std::string> {
    const std::string rev = vcs::checked_revision(at.rev);
    auto sha = output(repo, {"rev-parse", "--verify", "--quiet", vcs::kEndOfOptions, rev + ":" + at.name}, false);
    if (!sha) return std::nullopt;
    std::string line = first_line(std::move(*sha));
    if (line.empty()) return std::nullopt;
    return line;
  };
  access.show_object = [output](const std::string& repo, const std::string& sha) -> std::optional<std::string> {
    return output(repo, {"cat-file", "blob", vcs::checked_revision(sha)}, true);
  };
  return access;
}

FileDetails with_resolved_file_name(const std::vector<std::string>& repo_paths, const std::string& qualified_name) {
  auto [root, inside] = content_resolver::file_in_project_repository_paths_from(repo_paths, qualified_name);
  FileDetails out;
  out.name = qualified_name;
  out.resolved = content_resolver::as_child_path(root, inside).string();
  out.repo_path = std::move(root);
  out.relative_name = std::move(inside);
  return out;
}

InputRef delay_show(const GitAccess& git, const FileDetails& file) {
  return InputRef([show = git.show_object, repo = file.repo_path.value_or(""),
                   sha = file.sha.value_or("")]() -> std::optional<std::string> { return show(repo, sha); });
}

std::optional<ScoreResult> score_file(const GitAccess& git, const RulesProject& project, const FileDetails& file,
                                      const RulesContext& context) {
  InputRef content = delay_show(git, file);
  FileDetails with_url = file;
  with_url.repo_url = git.origin_url(file.repo_path.value_or(""));
  return score_with_details_for(with_url, project, context, content);
}

std::optional<ScoreResult> score_at_rev(const GitAccess& git, const RulesProject& project, const FileDetails& file,
                                        const RulesContext& context, const FileInRevision& at) {
  const auto sha = git.historic_sha_of(file.repo_path.value_or(""), at);
  if (!sha) {
    spdlog::info("Failed to get sha for {} at {} ", file.name, at.rev);
    return std::nullopt;
  }
  spdlog::debug("Get high-res score for {} at {}", file.name, at.rev);
  FileDetails version = file;
  version.sha = *sha;
  return score_file(git, project, version, context);
}

std::optional<ScoreResult> score_at_head(const GitAccess& git, const RulesProject& project, const FileDetails& file,
                                         const RulesContext& context, const std::optional<std::string>& current_sha) {
  if (current_sha && !current_sha->empty()) {
    spdlog::debug("Get high-res score for {} at HEAD", file.name);
    FileDetails version = file;
    version.sha = *current_sha;
    return score_file(git, project, version, context);
  }
  const std::string head = git.head_revision(file.repo_path.value_or(""));
  spdlog::info("No current sha provided for {}", file.name);
  return score_at_rev(git, project, file, context, FileInRevision{head, file.relative_name.value_or("")});
}

std::optional<CodeProperties> code_properties_at_head(const GitAccess& git, const RulesProject& project,
                                                      const RulesContext& context,
                                                      const std::string& repo_scoped_name) {
  if (!supports_file_type(repo_scoped_name)) return std::nullopt;
  FileDetails file = with_resolved_file_name(project.repo_paths, repo_scoped_name);
  const std::string repo = file.repo_path.value_or("");
  const std::string head = git.head_revision(repo);
  const auto sha = git.historic_sha_of(repo, FileInRevision{head, file.relative_name.value_or("")});
  if (!sha) {
    spdlog::info("Failed to get sha for {} at {} ", file.name, head);
    return std::nullopt;
  }
  file.repo_url = git.origin_url(repo);
  file.sha = *sha;
  const FileRules rules = rules_for(project, context, file.name);
  InputRef content = delay_show(git, file);
  spdlog::debug("Get code properties for {} at {}", file.name, head);
  return code_properties(file, project, rules, content);
}

}  // namespace hotspots_lumora::recommendations::brivance_analysis
