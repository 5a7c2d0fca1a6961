#pragma once

// What watching asks of a repository's ignore checker: which repository-relative paths (written
// with "/") git does not ignore, a reset so later answers follow the current ignore rules and
// index, and a stop. The workspace supplies its persistent checker; `start_query_checker` is a
// plain one that asks git once per query.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace veltarion::devtools::ide::watch {

class IgnoreChecker {
 public:
  virtual ~IgnoreChecker() = default;
  // The paths git does not ignore, in input order.
  virtual std::vector<std::string> non_ignored_paths(const std::vector<std::string>& paths) = 0;
  virtual bool non_ignored_path(const std::string& path) { return !non_ignored_paths({path}).empty(); }
  virtual void reset() = 0;
  virtual void stop() = 0;
};

using IgnoreCheckerPtr = std::shared_ptr<IgnoreChecker>;
using StartChecker = std::function<IgnoreCheckerPtr(const std::filesystem::path& repo_root)>;

// A checker that runs `git check-ignore` once per query; it keeps no cache, so `reset` only
// has to notice a stopped checker.
IgnoreCheckerPtr start_query_checker(const std::filesystem::path& repo_root);

}  // namespace veltarion::devtools::ide::watch
