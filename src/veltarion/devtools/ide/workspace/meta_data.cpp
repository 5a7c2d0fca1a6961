#include "veltarion/devtools/ide/workspace/meta_data.hpp"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>

#include "tidemark/mining/vcs.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/ide/workspace/path.hpp"
#include "veltarion/devtools/vcs/review_context.hpp"
#include "veltarion/util/json.hpp"
#include "veltarion/util/strings.hpp"

namespace veltarion::devtools::ide::workspace::meta_data {

namespace {

namespace mining = tidemark::mining::vcs;

// Git arguments with `--end-of-options` before the revisions, so none is read as an option.
std::vector<std::string> with_revisions(std::vector<std::string> args, const std::vector<std::string>& revisions) {
  args.emplace_back(mining::kEndOfOptions);
  args.insert(args.end(), revisions.begin(), revisions.end());
  return args;
}

// Text from a file or the editor as a log line shows it: quoted, so that a line break or a
// quote in it cannot forge another line or end the quote early.
std::string quoted_for_log(const std::string& text) {
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The longest ref name looked up. No ref is longer than a path may be; a longer name would only
// make git refuse to start (a configured branch of 128 KB goes past what one argument may hold).
constexpr std::size_t kLongestRefName = 4096;

}  // namespace

std::optional<std::string> git_in_dir(const fs::path& dir, const std::vector<std::string>& args) {
  mining::GitOptions options;
  options.dir = dir;
  auto result = mining::run_failable_git_cmd("git", args, std::move(options));
  if (result.exit != 0) return std::nullopt;
  return std::string(util::trim(result.out));
}

std::optional<std::string> configured_baseline_branch(const fs::path& repo_root) {
  try {
    auto config = util::read_when_exists(path::resolve(repo_root, {kConfigDirectory, kConfigFile}));
    if (!config || !config->is_object()) return std::nullopt;
    auto it = config->find(kBaselineBranchKey);
    if (it == config->end()) return std::nullopt;
    if (it->is_string()) {
      auto branch = it->get<std::string>();
      if (branch.empty()) return std::nullopt;
      return branch;
    }
    // Not a branch name, but the user meant one: it resolves nowhere and the log says so.
    if ((it->is_array() || it->is_object()) && !it->empty()) return it->dump();
    return std::nullopt;
  } catch (const std::exception&) {
    return std::nullopt;  // unreadable or malformed: no configured branch
  }
}

std::vector<std::string> baseline_refs(const std::string& branch) {
  return {"refs/remotes/origin/" + branch, "refs/heads/" + branch};
}

std::optional<std::string> origin_head_target_ref(const fs::path& repo_root) {
  return git_in_dir(repo_root, {"symbolic-ref", kOriginHead});
}

std::vector<std::string> unconfigured_baseline_candidate_refs(const fs::path& repo_root) {
  std::vector<std::string> refs;
  if (auto target = origin_head_target_ref(repo_root)) refs.push_back(*target);
  for (const char* r : {"refs/remotes/origin/main", "refs/remotes/origin/master", "refs/heads/main", "refs/heads/master"}) {
    if (std::find(refs.begin(), refs.end(), r) == refs.end()) refs.emplace_back(r);
  }
  return refs;
}

std::vector<std::string> baseline_candidate_refs(const fs::path& repo_root, const std::optional<std::string>& configured) {
  return configured ? baseline_refs(*configured) : unconfigured_baseline_candidate_refs(repo_root);
}

std::optional<std::string> resolve_existing_ref(const fs::path& repo_root, const std::vector<std::string>& refs) {
  for (const auto& ref : refs) {
    if (ref.size() > kLongestRefName || ref.find('\0') != std::string::npos) continue;
    if (git_in_dir(repo_root, with_revisions({"rev-parse", "--verify"}, {ref + "^{commit}"}))) return ref;
  }
  return std::nullopt;
}

std::string resolved_revision(const fs::path& repo_root, const std::string& revision) {
  if (auto commit = git_in_dir(repo_root, with_revisions({"rev-parse", "--verify", "--quiet"}, {revision + "^{commit}"})))
    return *commit;
  return revision;
}

void report_unresolved_baseline(const std::string& branch) {
  auto refs = baseline_refs(branch);
  spdlog::error("Configured baseline branch {} could not be resolved as any of [{} {}] and analysis will fall back to "
                "HEAD.",
                quoted_for_log(branch), quoted_for_log(refs[0]), quoted_for_log(refs[1]));
}

std::string merge_base_with_ref(const fs::path& repo_root, const std::string& head,
                                const std::optional<std::string>& configured, const std::string& baseline_ref) {
  if (auto base = git_in_dir(repo_root, with_revisions({"merge-base"}, {head, baseline_ref}))) return *base;
  if (configured) {
    spdlog::error("Configured baseline branch {} resolved as {} but has no merge base with HEAD; analysis will fall back "
                  "to HEAD.",
                  quoted_for_log(*configured), quoted_for_log(baseline_ref));
  }
  return head;
}

std::optional<std::string> calculated_merge_base(const fs::path& repo_root, const std::optional<std::string>& configured,
                                                 const std::optional<std::string>& baseline_ref) {
  auto head = git_in_dir(repo_root, {"rev-parse", "HEAD"});
  if (!head) return std::nullopt;
  if (baseline_ref) return merge_base_with_ref(repo_root, *head, configured, *baseline_ref);
  if (configured) report_unresolved_baseline(*configured);
  return head;
}

const std::string& checked_baseline_revision(const std::string& revision) {
  mining::checked_revision(revision);
  if (revision.find_first_of(std::string("\0\r\n", 3)) != std::string::npos) {
    // Quoted, so the refused text cannot break a log line apart.
    std::string shown = quoted_for_log(revision);
    throw_at_user("Invalid revision: " + shown + " (a revision cannot hold a NUL or a line break)",
                  {{"revision", shown}});
  }
  return revision;
}

model::AnalysisSettings analysis_settings(const fs::path& repo_root, const std::optional<std::string>& baseline_revision) {
  std::optional<std::string> merge_base;
  if (baseline_revision) {
    // The commit it names now, not its text: a branch or HEAD moves, and what is read at the
    // merge base is kept by commit.
    merge_base = resolved_revision(repo_root, checked_baseline_revision(*baseline_revision));
  } else {
    auto configured = configured_baseline_branch(repo_root);
    auto baseline_ref = resolve_existing_ref(repo_root, baseline_candidate_refs(repo_root, configured));
    merge_base = calculated_merge_base(repo_root, configured, baseline_ref);
  }
  auto report = [](const vcs::RulesProblem& problem) { spdlog::warn("Brivance rules issue: {}", problem.description); };
  auto context = std::make_shared<const vcs::ReviewContext>(vcs::build_context(report, repo_root.string()));
  return model::AnalysisSettings{repo_root, baseline_revision, std::move(merge_base), std::move(context)};
}

model::RepositoryState repository_configuration(const fs::path& repo_root,
                                                const std::optional<std::string>& baseline_revision) {
  return model::repository_state(analysis_settings(repo_root, baseline_revision));
}

}  // namespace veltarion::devtools::ide::workspace::meta_data
