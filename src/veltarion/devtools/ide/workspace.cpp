#include "veltarion/devtools/ide/workspace.hpp"

#include <spdlog/spdlog.h>

namespace veltarion::devtools::ide::workspace {

TaskPredicate superseded_by(const fs::path& root, std::int64_t generation) {
  return [root, generation](const model::Task& task) {
    return task.generation && task.repo_root == root && *task.generation < generation;
  };
}

TaskPredicate repository_tasks(const fs::path& root) {
  return [root](const model::Task& task) { return task.generation && task.repo_root == root; };
}

bool stale_task(const model::RepositoryMap& repos, const model::Task& task) {
  if (!task.generation) return false;
  auto current = repos.generation_of(task.repo_root);
  return !current || *task.generation < *current;
}

void skip_superseded_task(const model::Task& task) {
  spdlog::debug("Skipping superseded task :{} {} {}", task.type, task.repo_root.string(), task.rel_path.value_or(""));
}

}  // namespace veltarion::devtools::ide::workspace
