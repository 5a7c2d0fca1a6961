#include "veltarion/devtools/vcs/review_context.hpp"

#include <exception>
#include <filesystem>

#include <spdlog/spdlog.h>

#include "veltarion/cli/entry.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/vcs/git.hpp"
#include "veltarion/util/cancellation.hpp"
#include "veltarion/util/log.hpp"
#include "veltarion/util/processes.hpp"

namespace veltarion::devtools::vcs {

namespace {

namespace fs = std::filesystem;

std::string trim(std::string_view s) {
  const auto* ws = " \t\r\n\f\v";
  auto b = s.find_first_not_of(ws);
  if (b == std::string_view::npos) return {};
  auto e = s.find_last_not_of(ws);
  return std::string(s.substr(b, e - b + 1));
}

}  // namespace

nlohmann::ordered_json to_json(const RulesProblem& problem) {
  return {{"description", problem.description}, {"remedy", problem.remedy}};
}

nlohmann::ordered_json to_json(const ReviewContext& context) {
  auto out = nlohmann::ordered_json::object();
  if (context.brivance_custom_rules) {
    auto rules = nlohmann::ordered_json::object();
    for (const auto& [repo, sets] : *context.brivance_custom_rules) {
      auto list = nlohmann::ordered_json::array();
      for (const auto& set : sets)
        list.push_back(hotspots_lumora::recommendations::brivance::ruleset_to_persistable(set));
      rules[repo] = std::move(list);
    }
    out["brivance-custom-rules"] = std::move(rules);
  }
  if (context.brivance_custom_rules || context.bv_rules_error)
    out["bv-rules-error"] = context.bv_rules_error ? to_json(*context.bv_rules_error) : nlohmann::ordered_json();
  return out;
}

ReviewContext context_from_json(const nlohmann::ordered_json& json) {
  ReviewContext out;
  if (!json.is_object()) return out;
  if (auto it = json.find("brivance-custom-rules"); it != json.end() && it->is_object())
    out.brivance_custom_rules = std::make_shared<const CustomRuleSets>(
        hotspots_lumora::recommendations::brivance::rule_sets_from_persistable(*it, [](const RulesProblem&) {}));
  if (auto it = json.find("bv-rules-error"); it != json.end() && it->is_object())
    out.bv_rules_error = RulesProblem{it->value("description", ""), it->value("remedy", "")};
  return out;
}

CustomRuleSets read_known_rule_sets(const RulesReportFn& report, const std::vector<std::string>& repo_paths) {
  hotspots_lumora::recommendations::brivance::RulesProject project;
  project.repo_paths = repo_paths;
  const RulesReportFn quiet = [](const RulesProblem&) {};
  return hotspots_lumora::recommendations::brivance::known_rule_sets(report ? report : quiet, project)
      .value_or(CustomRuleSets{});
}

void error_report_stderr(const RulesProblem& problem) {
  cli::error_report_stderr({problem.description, problem.remedy});
}

ReviewContext build_context() { return build_context(error_report_stderr); }

ReviewContext build_context(const RulesReportFn& report) {
  if (inside_git_working_tree()) return build_context(report, repo_path());
  return {};
}

ReviewContext build_context(const RulesReportFn& report, const std::optional<std::string>& repo_root,
                            const KnownRuleSetsFn& known_rule_sets) {
  if (!repo_root) return build_context(report);
  std::optional<RulesProblem> last;
  RulesReportFn collector = [&](const RulesProblem& p) {
    last = p;
    if (report) report(p);
  };
  ReviewContext context;
  context.brivance_custom_rules = std::make_shared<const CustomRuleSets>(known_rule_sets(collector, {*repo_root}));
  context.bv_rules_error = std::move(last);
  return context;
}

bool WorkTreeAnswers::inside_git_working_tree() {
  {
    std::lock_guard lock(mutex_);
    if (inside_) return *inside_;
  }
  bool answer = false;
  std::optional<std::string> root;
  try {
    // The root comes with the answer: a review inside a work tree asks for both, and each git
    // process is a few milliseconds of a one-shot review.
    const std::string out = git({"rev-parse", "--is-inside-work-tree", "--show-toplevel"});
    spdlog::debug("inside-git-working-tree?: '{}'", out);
    answer = out.rfind("true", 0) == 0;
    if (const auto end = out.find('\n'); answer && end != std::string::npos) {
      std::string top = trim(out.substr(end + 1));
      if (!top.empty()) root = std::move(top);
    }
  } catch (const util::Interrupted&) {
    // A cancelled caller learnt nothing about the work tree: ask again next time.
    throw;
  } catch (const UserFacingError& e) {
    // Git ran and said no: a folder outside any repository (a review of piped content, say)
    // is an ordinary place to work, not a problem to warn about. Masked only when written: the
    // masks' patterns take a one-shot review outside a repository a millisecond to build.
    if (spdlog::should_log(spdlog::level::debug))
      spdlog::debug("Not inside a git working tree: {}", util::log::mask_secrets_in_log(e.what()));
  } catch (const std::exception& e) {
    // Git could not be started for want of memory (a ceiling too low for a child process): the
    // answer is unknown, not "outside any work tree", and is not remembered as one.
    if (util::processes::refused_for_want_of_resources(e)) throw;
    spdlog::warn("{}", error_type_name(e));
    spdlog::warn("{}", util::log::mask_secrets_in_log(e.what()));  // git's error may quote a remote URL
    spdlog::debug("Exception during checking if inside git working tree");
  }
  std::lock_guard lock(mutex_);
  if (!inside_) inside_ = answer;
  if (!root_ && root) root_ = std::move(root);
  return *inside_;
}

std::string WorkTreeAnswers::remembered(std::optional<std::string>& cell, const std::vector<std::string>& words) {
  {
    std::lock_guard lock(mutex_);
    if (cell) return *cell;
  }
  std::string value = trim(git(words));
  std::lock_guard lock(mutex_);
  if (!cell) cell = std::move(value);
  return *cell;
}

std::string WorkTreeAnswers::repo_path() { return remembered(root_, {"rev-parse", "--show-toplevel"}); }
std::string WorkTreeAnswers::repo_url() { return remembered(url_, {"config", "--get", "remote.origin.url"}); }

WorkTreeAnswers& process_work_tree_answers() {
  static WorkTreeAnswers answers;
  return answers;
}

bool inside_git_working_tree() {
  if (const bool* fixed = inside_work_tree_override()) return *fixed;
  return process_work_tree_answers().inside_git_working_tree();
}

std::string repo_path() {
  if (const std::string* fixed = repo_path_override(); fixed && !fixed->empty()) return *fixed;
  return process_work_tree_answers().repo_path();
}

std::string working_dir() {
  if (const std::string* fixed = working_dir_override(); fixed && !fixed->empty()) return *fixed;
  return fs::current_path().string();
}

}  // namespace veltarion::devtools::vcs
