/*
 * Builds the workspace records by value and keeps repository states under two kinds of lock. A
 * writer gets the root's locked slot from hold, reads with current and publishes with store before
 * letting the slot go. The map-wide mutex_ is taken only briefly inside those steps, so plain
 * readers see the last published state. Removing a root marks its slot dead, which sends writers
 * still waiting on it back to look the root up again.
 */
#include "veltarion/devtools/ide/workspace/model.hpp"

namespace veltarion::devtools::ide::workspace::model {

RepositoryState repository_state(AnalysisSettings settings) {
  return RepositoryState{std::move(settings), std::nullopt, std::nullopt};
}

const AnalysisSettings& analysis_settings(const RepositoryState& state) { return state.analysis_settings; }

const WatchSession* watch_session(const RepositoryState& state) {
  // The pointer leads into the given state, so it is valid only while that object lives and keeps
  // its session.
  return state.watch_session ? &*state.watch_session : nullptr;
}

RepositoryState with_watch_session(RepositoryState state, WatchSession session) {
  state.watch_session = std::move(session);
  return state;
}

std::int64_t generation(const RepositoryState& state) { return state.generation.value_or(0); }

RepositoryState with_next_generation(RepositoryState state) {
  state.generation = generation(state) + 1;
  return state;
}

AnalysisSettings with_effective_revision(AnalysisSettings settings, const std::optional<std::string>& revision) {
  if (revision) settings.merge_base = *revision;
  return settings;
}

namespace {

Task base_task(const char* type, int priority, const fs::path& repo_root, const std::optional<std::int64_t>& generation) {
  Task task;
  task.type = type;
  task.priority = priority;
  task.repo_root = repo_root;
  task.generation = generation;
  return task;
}

}  // namespace

Task preload_task(const PreloadInput& input) {
  Task task = base_task(kPreloadMergebaseContent, kPreloadPriority, input.repo_root, input.generation);
  task.rel_paths = input.rel_paths;
  task.analysis_settings = input.analysis_settings;
  task.baseline_revision = input.baseline_revision;
  return task;
}

Task file_review_task(const FileReviewInput& input) {
  // Only the outer optional is tested: content sent as null still gets priority 1, absent content
  // gets 3.
  int priority = input.content.has_value() ? kEditorContentPriority : kDiskReviewPriority;
  Task task = base_task(kFileReview, priority, input.repo_root, input.generation);
  task.analysis_settings = input.analysis_settings;
  task.rel_path = input.rel_path;
  task.baseline_revision = input.baseline_revision;
  task.content = input.content;
  task.settings_failure = input.settings_failure;
  if (input.id && !input.id->is_null()) task.id = input.id;
  return task;
}

// ---------------------------------------------------------------------------------------------

std::pair<std::shared_ptr<RepositoryMap::Slot>, std::unique_lock<std::mutex>> RepositoryMap::hold(
    const fs::path& root, bool create) {
  for (;;) {
    std::shared_ptr<Slot> slot;
    {
      std::lock_guard lock(mutex_);
      auto it = entries_.find(root);
      if (it == entries_.end()) {
        if (!create) return {nullptr, std::unique_lock<std::mutex>()};
        it = entries_.emplace(root, Entry{std::make_shared<Slot>(), nullptr}).first;
      }
      // The copied pointer keeps the slot alive after another thread erases the entry. mutex_ is
      // released before the wait below, or one long update would block other roots too.
      slot = it->second.slot;
    }
    std::unique_lock held(slot->hold);
    // dead is read with the slot locked, as store writes it. If A removes the root while B waits,
    // B wakes with a dead slot and loops. The returned pair destroys its lock before its pointer,
    // so the mutex is unlocked while it still exists.
    if (!slot->dead) return {std::move(slot), std::move(held)};
    // The key was erased while we waited for it; look it up afresh.
  }
}

RepositoryMap::State RepositoryMap::current(const fs::path& root) const {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(root);
  if (it == entries_.end() || !it->second.value) return std::nullopt;
  return *it->second.value;
}

// Called with the key's slot held.
void RepositoryMap::store(const fs::path& root, const State& state) {
  std::lock_guard lock(mutex_);
  // The result is used without a check: the caller holds the slot, and only a holder of the slot
  // erases its entry.
  auto it = entries_.find(root);
  if (state) {
    it->second.value = std::make_shared<const RepositoryState>(*state);
    return;
  }
  it->second.slot->dead = true;
  entries_.erase(it);
}

RepositoryMap::State RepositoryMap::compute(const fs::path& root, const Update& update) {
  auto [slot, held] = hold(root, true);
  State result;
  try {
    result = update(root, current(root));
  } catch (...) {
    // Leave the entry as it was; a slot made for this call alone goes again.
    store(root, current(root));
    throw;
  }
  store(root, result);
  return result;
}

RepositoryMap::State RepositoryMap::compute_if_present(const fs::path& root, const Update& update) {
  auto [slot, held] = hold(root, false);
  if (!slot) return std::nullopt;
  // The thread that creates an entry releases mutex_ before it locks the new slot, so this call
  // can get the slot first and find no value. Erasing the entry marks the slot dead, and the
  // creator starts over with a new one.
  State before = current(root);
  if (!before) {
    // Only a slot whose first update did not store anything: nothing is present.
    store(root, std::nullopt);
    return std::nullopt;
  }
  // Needs no catch as compute does: the entry already has a value, and a throwing update leaves it
  // in place.
  State result = update(root, before);
  store(root, result);
  return result;
}

RepositoryMap::State RepositoryMap::remove(const fs::path& root) {
  auto [slot, held] = hold(root, false);
  if (!slot) return std::nullopt;
  State before = current(root);
  store(root, std::nullopt);
  return before;
}

bool RepositoryMap::remove_if_equal(const fs::path& root, const RepositoryState& expected) {
  auto [slot, held] = hold(root, false);
  if (!slot) return false;
  State before = current(root);
  // Equality compares the review context and the watcher by pointer, so a state rebuilt with a new
  // context does not match.
  if (!before || !(*before == expected)) {
    if (!before) store(root, std::nullopt);
    return false;
  }
  store(root, std::nullopt);
  return true;
}

bool RepositoryMap::contains(const fs::path& root) const {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(root);
  return it != entries_.end() && it->second.value != nullptr;
}

RepositoryMap::State RepositoryMap::get(const fs::path& root) const { return current(root); }

std::optional<std::int64_t> RepositoryMap::generation_of(const fs::path& root) const {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(root);
  if (it == entries_.end() || !it->second.value) return std::nullopt;
  return generation(*it->second.value);
}

RepositoryMap::State RepositoryMap::get_after_update(const fs::path& root) {
  auto [slot, held] = hold(root, false);
  return slot ? current(root) : std::nullopt;
}

std::vector<std::pair<fs::path, RepositoryState>> RepositoryMap::snapshot() const {
  std::vector<std::pair<fs::path, RepositoryState>> out;
  std::lock_guard lock(mutex_);
  out.reserve(entries_.size());
  for (const auto& [root, entry] : entries_) {
    // An entry whose first update is still running has no value yet and is left out.
    if (entry.value) out.emplace_back(root, *entry.value);
  }
  return out;
}

std::optional<RepositoryState> for_watched_repo(RepositoryMap& repos, const fs::path& root) {
  return repos.get_after_update(root);
}

bool repo_watched(const RepositoryMap& repos, const fs::path& root) { return repos.contains(root); }

}  // namespace veltarion::devtools::ide::workspace::model
