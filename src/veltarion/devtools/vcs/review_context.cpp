#include "veltarion/devtools/vcs/review_context.hpp"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <spdlog/spdlog.h>

#include "tidemark/mining/file_patterns.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/vcs/git.hpp"
#include "veltarion/util/cancellation.hpp"
#include "veltarion/util/log.hpp"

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
    for (const auto& [repo, sets] : *context.brivance_custom_rules) rules[repo] = sets;
    out["brivance-custom-rules"] = std::move(rules);
  }
  if (context.brivance_custom_rules || context.bv_rules_error)
    out["bv-rules-error"] = context.bv_rules_error ? to_json(*context.bv_rules_error) : nlohmann::ordered_json();
  return out;
}

// A simple reader until the rules-file validation is wired in: the file's `rule_sets` as they
// stand, and the unreadable-file report for a file that is not valid JSON.
CustomRuleSets read_known_rule_sets(const RulesReportFn& report, const std::vector<std::string>& repo_paths) {
  CustomRuleSets out;
  for (const auto& root : repo_paths) {
    const fs::path file = fs::path(root) / ".veltarion" / "brivance-rules.json";
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) continue;
    try {
      std::ifstream in(file, std::ios::binary);
      if (!in) throw std::runtime_error("cannot open " + file.string());
      std::ostringstream text;
      text << in.rdbuf();
      auto doc = nlohmann::ordered_json::parse(text.str());
      std::vector<nlohmann::ordered_json> sets;
      if (doc.is_object() && doc.contains("rule_sets")) {
        const auto& list = doc.at("rule_sets");
        if (!list.is_array()) throw std::runtime_error("rule_sets is not a list");
        for (const auto& set : list) {
          if (!set.is_object()) throw std::runtime_error("a rule set is not an object");
          sets.push_back(set);
        }
      }
      out[tidemark::mining::final_segment(root)] = std::move(sets);
    } catch (const util::Interrupted&) {
      throw;
    } catch (const std::exception& e) {
      RulesProblem problem{"Failed to parse the brivance rule set at " + file.string(),
                           "Verify that the brivance-rules.json file is valid JSON."};
      spdlog::warn("{}: {}", problem.description, e.what());
      if (report) report(problem);
    }
  }
  return out;
}

void error_report_stderr(const RulesProblem& problem) {
  std::cerr << "Problem in ruleset: " << problem.description << "\n"
            << "How to fix: " << problem.remedy << std::endl;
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
  context.brivance_custom_rules = known_rule_sets(collector, {*repo_root});
  context.bv_rules_error = std::move(last);
  return context;
}

bool WorkTreeAnswers::inside_git_working_tree() {
  {
    std::lock_guard lock(mutex_);
    if (inside_) return *inside_;
  }
  bool answer = false;
  try {
    const std::string out = git({"rev-parse", "--is-inside-work-tree"});
    spdlog::debug("inside-git-working-tree?: '{}'", out);
    answer = out.rfind("true", 0) == 0;
  } catch (const util::Interrupted&) {
    // A cancelled caller learnt nothing about the work tree: ask again next time.
    throw;
  } catch (const std::exception& e) {
    spdlog::warn("{}", error_type_name(e));
    spdlog::warn("{}", util::log::mask_secrets_in_log(e.what()));  // git's error may quote a remote URL
    spdlog::debug("Exception during checking if inside git working tree");
  }
  std::lock_guard lock(mutex_);
  if (!inside_) inside_ = answer;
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
