/*
 * Answers which paths git leaves visible by running `git check-ignore` anew for each non-empty
 * query, so no ignore state is kept between calls. A query feeds the paths to git NUL-terminated,
 * reads its verbose records back, collects the ignored paths and returns the rest in input order.
 * The only state that changes is an atomic stop flag: once it is set, queries and resets throw,
 * while a query already past the check runs to its end.
 */
#include "veltarion/devtools/ide/watch/ignore_checker.hpp"

#include <atomic>
#include <set>
#include <stdexcept>

#include "tidemark/mining/git_command.hpp"
#include "veltarion/util/processes.hpp"

namespace veltarion::devtools::ide::watch {

namespace {

namespace git = tidemark::mining::git_command;

class QueryChecker : public IgnoreChecker {
 public:
  explicit QueryChecker(std::filesystem::path root) : root_(std::move(root)) {}

  std::vector<std::string> non_ignored_paths(const std::vector<std::string>& paths) override {
    require_running();
    if (paths.empty()) return {};
    std::string input;
    for (const auto& p : paths) {
      input += p;
      input.push_back('\0');
    }
    git::Command command;
    // Without --no-index a tracked file counts as not ignored, as git itself treats it.
    command.args = {"check-ignore", "--stdin", "-z", "--verbose", "--non-matching"};
    command.options.dir = root_;
    command.options.in = veltarion::util::processes::InputText{input};
    auto result = git::run_unlocked(command);
    // Exit 1 means that none of the paths is ignored, which is a normal answer; other non-zero
    // codes are failures.
    if (result.exit != 0 && result.exit != 1) {
      throw std::runtime_error("Git ignore checker exited: " + result.err);
    }
    // Records of four NUL-terminated fields: source, line number, pattern, path. A path that no
    // pattern matched, or that a negated pattern matched, is visible.
    std::set<std::string> ignored;
    std::vector<std::string> fields;
    std::string field;
    for (char c : result.out) {
      if (c == '\0') {
        fields.push_back(std::move(field));
        field.clear();
      } else {
        field.push_back(c);
      }
    }
    // For example the fields `.gitignore`, `3`, `*.log`, `a.log` mark `a.log` as ignored, while a
    // pattern `!a.log` or an empty one leaves it visible.
    for (std::size_t i = 0; i + 3 < fields.size(); i += 4) {
      const std::string& pattern = fields[i + 2];
      if (!pattern.empty() && pattern[0] != '!') ignored.insert(fields[i + 3]);
    }
    std::vector<std::string> visible;
    for (const auto& p : paths) {
      if (!ignored.count(p)) visible.push_back(p);
    }
    return visible;
  }

  void reset() override { require_running(); }
  void stop() override { stopped_.store(true); }

 private:
  void require_running() const {
    if (stopped_.load()) throw std::runtime_error("Git ignore checker is stopped");
  }
  std::filesystem::path root_;
  std::atomic<bool> stopped_{false};
};

}  // namespace

IgnoreCheckerPtr start_query_checker(const std::filesystem::path& repo_root) {
  return std::make_shared<QueryChecker>(repo_root);
}

}  // namespace veltarion::devtools::ide::watch
