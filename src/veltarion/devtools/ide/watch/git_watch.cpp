/*
 * Turns raw file events into filtered events for one callback, and rebuilds the native watch when
 * it fails or when changed ignore rules uncover directories it had pruned. Native events enter the
 * queue tagged with the origin of their watch; the queue's processor thread passes batches to
 * process_native_events, which updates the runtime state, filters paths and then calls back. That
 * state is shared with the threads that call set_watches, watches and stop, so it is used under
 * the watcher's lock. Shutdown detaches the state under the lock, releases it, then stops the
 * native watch, the checker and the queue. create starts the queue; set_watches starts the
 * watching.
 */
#include "veltarion/devtools/ide/watch/git_watch.hpp"

#include <algorithm>
#include <new>
#include <unordered_set>

#include <spdlog/spdlog.h>

#include "veltarion/devtools/errors.hpp"
#include "veltarion/util/path.hpp"

namespace veltarion::devtools::ide::watch::git_watch {

namespace wp = watch_paths;

GitWatcher::GitWatcher(fs::path root, Callback cb, wp::MetadataMap metadata, std::vector<fs::path> exact,
                       IgnoreCheckerPtr checker_, std::shared_ptr<eventq::EventQueue<Entry>> queue,
                       native_watcher::WatcherFactory factory)
    : repo_root(std::move(root)),
      callback(std::move(cb)),
      git_metadata(std::move(metadata)),
      exact_files(std::move(exact)),
      checker(std::move(checker_)),
      event_processor(std::move(queue)),
      watcher_factory_(std::move(factory)) {}

namespace {

std::optional<fs::path> metadata(const wp::MetadataMap& map, const std::string& name) {
  auto it = map.find(name);
  if (it == map.end()) return std::nullopt;
  return it->second;
}

// A name absent from the map matches no path, so callers need not check which metadata files were
// found.
bool equals_metadata(const wp::MetadataMap& map, const std::string& name, const fs::path& path) {
  auto p = metadata(map, name);
  return p && *p == path;
}

bool has_reason(const Entry& entry, const char* reason) { return entry.event.reasons.count(reason) > 0; }

// A .gitignore counts by file name in any directory, the other two by their full path. Git's
// config matters here because it can name a further excludes file.
bool ignore_source_event(const wp::MetadataMap& map, const Entry& entry) {
  return std::any_of(entry.event.files.begin(), entry.event.files.end(), [&](const fs::path& p) {
    return p.filename() == ".gitignore" || equals_metadata(map, "config", p) || equals_metadata(map, "info/exclude", p);
  });
}

// Kept apart from ignore_source_event: an index change also makes the pruned directories worth
// checking again, but is not reported as a change of ignore rules.
bool index_event(const wp::MetadataMap& map, const Entry& entry) {
  return std::any_of(entry.event.files.begin(), entry.event.files.end(),
                     [&](const fs::path& p) { return equals_metadata(map, "index", p); });
}

// The path below root with forward slashes, worked out from the text alone: /r/a/b.txt under /r
// gives "a/b.txt", and /r itself gives "" instead of ".". Nothing when the path is not under root.
std::optional<std::string> relative_path(const fs::path& root, const fs::path& path) {
  if (!wp::starts_with(path, root)) return std::nullopt;
  std::string text = path.lexically_relative(root).generic_string();
  if (text == ".") text.clear();
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

ErrorWithData stopped_watcher_error(const GitWatcher& watcher) {
  return ErrorWithData("Git watcher is stopped", {{"repo-root", watcher.repo_root.string()}});
}

}  // namespace

// Private operations that work on a watcher's runtime state.
struct Access {
  // References into the watcher, not copies: the functions further down take lock() before they
  // use them.
  static RuntimeState& runtime(GitWatcher& w) { return w.runtime_; }
  static const RuntimeState& runtime(const GitWatcher& w) { return w.runtime_; }
  static std::mutex& lock(const GitWatcher& w) { return w.lock_; }

  // Hands back the state it was given so that a caller can read from it in the same expression;
  // that reference is good only while the caller holds the lock.
  static const RuntimeState& require_running(const GitWatcher& w, const RuntimeState& state) {
    if (state.stopped) throw stopped_watcher_error(w);
    return state;
  }

  static std::optional<InstalledWatch> start_native_watch(GitWatcher& w, const RuntimeState& state) {
    if (state.watch_roots.empty()) return std::nullopt;
    // The address is the identity of this watch, the character is never read. Queued entries share
    // ownership of it, so the address cannot be reused by a later watch while an old entry is
    // still waiting.
    Origin origin = std::make_shared<const char>('o');
    // The event callback holds the queue and the origin, not the watcher: it takes no watcher lock
    // and does not keep the watcher alive.
    auto queue = w.event_processor;
    native_watcher::StartRequest request{
        w.repo_root, state.watch_roots, w.git_metadata, w.exact_files, w.checker,
        [queue, origin](native_watcher::NativeEvent event) { queue->submit(Entry{std::move(event), origin}); }};
    auto watch = native_watcher::start(request, w.watcher_factory_);
    // A watch that cannot register would otherwise be rebuilt on every batch without end.
    if (watch.registration_failed) {
      // Counts failures in a row, over rebuilds as well as new roots. Below the limit the failed
      // watch is still returned and installed; the start that reaches the limit throws, and both
      // callers up the chain answer that by detaching the watcher.
      if (++w.failed_starts_ >= kMaxFailedStarts) {
        // This watch has not been installed in any state yet, so nobody else could stop it after
        // the throw.
        native_watcher::stop(watch);
        throw ErrorWithData("Native watch failed to register " + std::to_string(kMaxFailedStarts) + " times in a row",
                            {{"repo-root", w.repo_root.string()}});
      }
    } else {
      w.failed_starts_ = 0;
    }
    return InstalledWatch{std::move(watch), std::move(origin)};
  }

  // Works on a given state and returns the next one, which the caller must store in runtime_; the
  // flag tells whether an earlier watch was replaced. Without `force`, equal roots keep the
  // running watch. The old watch is stopped before the new one starts, and its entries still in
  // the queue no longer match the current origin.
  static std::pair<RuntimeState, bool> replace_native_watch(GitWatcher& w, const RuntimeState& state,
                                                            const std::vector<fs::path>& next_paths, bool force) {
    auto next_roots = wp::normalize_watch_roots(w.repo_root, next_paths);
    if (!force && state.watch_roots == next_roots) return {state, false};
    // Starts out without a watch, and stays so when the new roots are empty: that ends the
    // watching but leaves the watcher usable.
    RuntimeState next{next_roots, std::nullopt, state.stopped};
    if (state.native_watcher) native_watcher::stop(state.native_watcher->watch);
    next.native_watcher = start_native_watch(w, next);
    return {next, state.native_watcher.has_value()};
  }

  // Marks the watcher stopped and hands its former state to the first caller only. Later callers
  // get nothing, so the native watch and the checker are released by one of them. The roots stay
  // in place for last_watches.
  static std::optional<RuntimeState> detach_runtime(GitWatcher& w) {
    RuntimeState& state = w.runtime_;
    if (state.stopped) return std::nullopt;
    RuntimeState previous = state;
    state.native_watcher.reset();
    state.stopped = true;
    return previous;
  }

  // Takes the detached state and runs without the lock. The two steps are guarded separately so
  // that a failure to stop the watch does not leave the checker running.
  static void stop_resources(GitWatcher& w, const RuntimeState& state) {
    try {
      if (state.native_watcher) native_watcher::stop(state.native_watcher->watch);
    } catch (const std::exception& e) {
      spdlog::error("Failed to stop native watcher: {}", e.what());
    }
    try {
      w.checker->stop();
    } catch (const std::exception& e) {
      spdlog::error("Failed to stop Git ignore checker: {}", e.what());
    }
  }

  // Compares addresses, not characters. False for an entry without an origin and while no watch is
  // installed.
  static bool active(const RuntimeState& state, const Origin& origin) {
    return state.native_watcher && origin && state.native_watcher->origin.get() == origin.get();
  }

  // --- filtering and delivery ---

  static bool pruned_directory_visible(GitWatcher& w, const fs::path& dir) {
    return wp::include_directory(w.repo_root, *w.checker, dir);
  }

  // True when a directory the current watch left out would now be included, so the watch must be
  // rebuilt to cover it. The checker is reset first, since the directories are judged by its
  // answers. Directories that have become ignored do not count.
  static bool refresh_ignore_state(GitWatcher& w, const RuntimeState& state) {
    w.checker->reset();
    if (!state.native_watcher) return false;
    auto pruned = state.native_watcher->watch.pruned_directories->snapshot();
    return std::any_of(pruned->begin(), pruned->end(),
                       [&](const fs::path& d) { return pruned_directory_visible(w, d); });
  }

  // Decides whether the watch must be rebuilt and which rescan reasons follow. For an edited
  // .gitignore that uncovers a pruned directory, ignore_changed, refresh and expanded are all
  // true: the watch is rebuilt and the reasons are "ignore-rules-changed" and
  // "watch-coverage-expanded". An index change that uncovers nothing gives no reasons and keeps
  // the watch.
  static std::pair<RuntimeState, std::set<std::string>> handle_active_events(GitWatcher& w, const RuntimeState& state,
                                                                             const std::vector<const Entry*>& active) {
    bool failed = std::any_of(active.begin(), active.end(), [](const Entry* e) { return has_reason(*e, "watcher-error"); });
    bool ignore_changed =
        std::any_of(active.begin(), active.end(), [&](const Entry* e) { return ignore_source_event(w.git_metadata, *e); });
    bool refresh = !failed && (ignore_changed || std::any_of(active.begin(), active.end(), [&](const Entry* e) {
                                 return index_event(w.git_metadata, *e);
                               }));
    // Lost events ask for a rescan but, unlike an error, do not by themselves rebuild the watch.
    bool lost = std::any_of(active.begin(), active.end(), [](const Entry* e) { return has_reason(*e, "watcher-overflow"); });
    bool expanded = refresh && refresh_ignore_state(w, state);

    RuntimeState next = state;
    // The roots are the same as before, so without force the call would return early and keep the
    // old watch.
    if (failed || expanded) next = replace_native_watch(w, state, state.watch_roots, true).first;
    std::set<std::string> reasons;
    if (failed) reasons.insert("watcher-error");
    if (lost) reasons.insert("watcher-overflow");
    if (ignore_changed) reasons.insert("ignore-rules-changed");
    if (expanded) reasons.insert("watch-coverage-expanded");
    return {std::move(next), std::move(reasons)};
  }

  // Entries of a replaced watch are left out here, or a late error from it would rebuild its
  // successor. Their file changes are not lost: callback_events reads the whole batch.
  static std::set<std::string> advance_lifecycle(GitWatcher& w, const std::vector<Entry>& entries) {
    const RuntimeState& state = w.runtime_;
    std::vector<const Entry*> active;
    for (const auto& e : entries) {
      if (Access::active(state, e.origin)) active.push_back(&e);
    }
    if (active.empty()) return {};
    auto [next, reasons] = handle_active_events(w, state, active);
    // Reached only when the handling did not throw; otherwise process_lifecycle detaches the
    // state.
    w.runtime_ = std::move(next);
    return reasons;
  }

  // Keeps the order of first arrival and drops repeats: a, b, a gives a, b.
  static std::vector<fs::path> changed_files(const std::vector<Entry>& entries) {
    std::vector<fs::path> files;
    std::set<fs::path> seen;
    for (const auto& e : entries) {
      if (e.event.type != "changes") continue;
      for (const auto& f : e.event.files) {
        if (seen.insert(f).second) files.push_back(f);
      }
    }
    return files;
  }

  static bool is_exact(const GitWatcher& w, const fs::path& p) {
    return std::find(w.exact_files.begin(), w.exact_files.end(), p) != w.exact_files.end();
  }

  // Asks the checker once for the whole batch instead of once per path. Directories, deleted
  // files, Git metadata, exact files and paths outside the root are left out, as filtered_files
  // decides those without it.
  static std::set<fs::path> visible_content_files(GitWatcher& w, const std::vector<fs::path>& paths) {
    std::vector<fs::path> candidates;
    std::vector<std::string> relative;
    for (const auto& p : paths) {
      if (!util::path::is_regular_file(p) || git_metadata_path(w.git_metadata, p) || is_exact(w, p)) continue;
      auto rel = relative_path(w.repo_root, p);
      if (!rel) continue;
      candidates.push_back(p);
      relative.push_back(*rel);
    }
    std::set<fs::path> visible;
    if (candidates.empty()) return visible;
    auto answer = w.checker->non_ignored_paths(relative);
    std::unordered_set<std::string> shown(answer.begin(), answer.end());
    // candidates and relative run in step, so the index leads from the checker's relative answer
    // back to the full path.
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      if (shown.count(relative[i])) visible.insert(candidates[i]);
    }
    return visible;
  }

  // Git metadata is dropped first, even if it is also listed as exact. Exact files pass without
  // regard to ignore rules, and so do paths that no longer exist, so that deletions are reported.
  // An existing directory, or an existing file outside the root, is dropped unless exact.
  static std::vector<fs::path> filtered_files(GitWatcher& w, const std::vector<fs::path>& paths) {
    auto visible = visible_content_files(w, paths);
    std::vector<fs::path> kept;
    for (const auto& p : paths) {
      if (git_metadata_path(w.git_metadata, p)) continue;
      if (is_exact(w, p) || !util::path::exists(p) || visible.count(p)) kept.push_back(p);
    }
    return kept;
  }

  static std::set<std::string> rescan_reasons(const std::vector<Entry>& entries, std::set<std::string> extra) {
    for (const auto& e : entries) {
      if (e.event.type == "rescan") extra.insert(e.event.reasons.begin(), e.event.reasons.end());
    }
    return extra;
  }

  static WatchEvent from_native(const GitWatcher& w, const native_watcher::NativeEvent& e) {
    return WatchEvent{e.type, w.repo_root, e.files, e.reasons, e.root, e.exception};
  }

  // Merges a batch into at most one event each of "changes", "metadata-changed" and "rescan",
  // placed in that order after the native events of other types, which pass through one by one.
  static std::vector<WatchEvent> callback_events(GitWatcher& w, const std::vector<Entry>& entries,
                                                 const std::set<std::string>& reconciliation) {
    auto paths = changed_files(entries);
    auto files = filtered_files(w, paths);
    // Looks at the unfiltered paths, because filtered_files has already removed the metadata
    // files.
    bool metadata_changed =
        std::any_of(paths.begin(), paths.end(), [&](const fs::path& p) { return analysis_metadata_path(w.git_metadata, p); });
    auto reasons = rescan_reasons(entries, reconciliation);
    std::vector<WatchEvent> events;
    for (const auto& e : entries) {
      if (e.event.type != "changes" && e.event.type != "rescan") events.push_back(from_native(w, e.event));
    }
    if (!files.empty()) events.push_back(WatchEvent{"changes", w.repo_root, std::move(files), {}, std::nullopt, nullptr});
    if (metadata_changed) events.push_back(WatchEvent{"metadata-changed", w.repo_root, {}, {}, std::nullopt, nullptr});
    if (!reasons.empty()) events.push_back(WatchEvent{"rescan", w.repo_root, {}, std::move(reasons), std::nullopt, nullptr});
    return events;
  }

  static std::vector<WatchEvent> callback_events_or_rescan(GitWatcher& w, const std::vector<Entry>& entries,
                                                           const std::set<std::string>& reconciliation) {
    try {
      return callback_events(w, entries, reconciliation);
    } catch (const std::bad_alloc&) {
      // Not turned into a rescan: process_lifecycle catches it and stops the watcher.
      throw;
    } catch (const std::exception& e) {
      spdlog::warn("Git watcher could not filter events; requesting a rescan: {}", e.what());
      // Collected again from the entries alone, without the checker or the file system, so the
      // reasons already known survive the failed filtering.
      auto reasons = rescan_reasons(entries, reconciliation);
      reasons.insert("event-filtering-failed");
      return {WatchEvent{"rescan", w.repo_root, {}, std::move(reasons), std::nullopt, nullptr}};
    }
  }

  // detached_state is set only after a failure, and whoever receives it must release its resources
  // once the lock is free.
  struct LifecycleResult {
    std::vector<WatchEvent> callback_events;
    std::optional<RuntimeState> detached_state;
  };

  // Nothing once the watcher is stopped, so a late batch does not reach the callback. The lock is
  // held through rebuilding and filtering, so set_watches and stop wait for the batch to be worked
  // out, but not for the callback.
  static std::optional<LifecycleResult> process_lifecycle(GitWatcher& w, const std::vector<Entry>& entries) {
    std::lock_guard guard(w.lock_);
    if (w.runtime_.stopped) return std::nullopt;
    try {
      auto reconciliation = advance_lifecycle(w, entries);
      return LifecycleResult{callback_events_or_rescan(w, entries, reconciliation), std::nullopt};
    } catch (const std::exception& e) {
      spdlog::error("Git watcher failed; stopping: {}", e.what());
      auto detached = detach_runtime(w);
      // Takes the place of the batch's own events: the receiver is told to rescan, as what changed
      // can no longer be listed reliably.
      return LifecycleResult{{WatchEvent{"rescan", w.repo_root, {}, {"watcher-lifecycle-error"}, std::nullopt, nullptr}},
                             std::move(detached)};
    }
  }
};

// Paths to be kept out of "changes": the named files, everything under refs, and a .gitignore in
// any directory.
bool git_metadata_path(const wp::MetadataMap& map, const fs::path& path) {
  for (const char* name : {"HEAD", "index", "packed-refs", "config", "info/exclude"}) {
    if (equals_metadata(map, name, path)) return true;
  }
  if (auto refs = metadata(map, "refs"); refs && wp::starts_with(path, *refs)) return true;
  return path.filename() == ".gitignore";
}

// Narrower than git_metadata_path: refs/heads/main and refs/remotes/origin/main count, while
// refs/tags/v1, the index and config do not.
bool analysis_metadata_path(const wp::MetadataMap& map, const fs::path& path) {
  if (equals_metadata(map, "HEAD", path) || equals_metadata(map, "packed-refs", path)) return true;
  auto refs = metadata(map, "refs");
  if (!refs) return false;
  return wp::starts_with(path, *refs / "heads") || wp::starts_with(path, *refs / "remotes" / "origin");
}

GitWatcherPtr create(const fs::path& repo_root, Callback callback, Options options) {
  fs::path root = util::path::canonical_path(repo_root);
  if (!util::path::is_directory(root)) {
    throw ErrorWithData("Repository root is not a directory", {{"repo-root", root.string()}});
  }
  auto metadata = wp::metadata_paths(root);
  // Git holds this file beside the index while it updates it. The index need not be in root/.git,
  // as in a linked worktree, so its known path is preferred.
  fs::path index_lock = metadata.count("index") ? metadata.at("index").parent_path() / "index.lock" : root / ".git/index.lock";
  std::vector<fs::path> exact;
  // is_exact compares whole paths, so these are brought to the same canonical form as the root.
  for (const auto& f : options.exact_files) exact.push_back(util::path::canonical_path(f));
  auto checker = options.start_checker(root);
  eventq::Options queue_options;
  // With the queue's defaults, a batch is held while the lock file exists. Once it is gone, one
  // more window of up to 500 ms (twice 250) gathers the remaining events before delivery. If the
  // batch has been held for over 30000 ms, the handler below runs and the batch is delivered
  // anyway.
  queue_options.flush_blocked = [index_lock] { return util::path::exists(index_lock); };
  queue_options.handle_timeout = [index_lock] {
    spdlog::error("Awaited lock life {} for too long, please make sure to remove this file if stale, otherwise "
                  "performance will be extremely degraded.",
                  index_lock.string());
  };
  auto queue = eventq::EventQueue<Entry>::create(kEventsThreadName, std::move(queue_options));
  auto watcher = std::make_shared<GitWatcher>(root, std::move(callback), std::move(metadata), std::move(exact),
                                              std::move(checker), queue, std::move(options.watcher_factory));
  // The queue holds the watcher only weakly, so a watcher dropped without stop! still ends.
  std::weak_ptr<GitWatcher> weak = watcher;
  queue->start([weak](std::vector<Entry> entries) {
    // The locked pointer keeps the watcher alive until the batch is done; if the watcher is
    // already gone, the batch is dropped.
    if (auto w = weak.lock()) process_native_events(*w, std::move(entries));
  });
  return watcher;
}

// Returns whether the normalised roots differ from the current ones. A failure to replace the
// watch stops the whole watcher before it is rethrown. On a watcher that was already stopped there
// is nothing to detach, so the error is just passed on.
bool set_watches(GitWatcher& watcher, const std::vector<fs::path>& roots) {
  // Done before the lock and the try block: if this throws, the watcher goes on as it was.
  auto next_roots = wp::normalize_watch_roots(watcher.repo_root, roots);
  std::exception_ptr failure;
  std::optional<RuntimeState> detached;
  bool changed = false;
  {
    std::lock_guard guard(Access::lock(watcher));
    RuntimeState& runtime = Access::runtime(watcher);
    try {
      Access::require_running(watcher, runtime);
      changed = runtime.watch_roots != next_roots;
      runtime = Access::replace_native_watch(watcher, runtime, next_roots, false).first;
    } catch (...) {
      failure = std::current_exception();
      detached = Access::detach_runtime(watcher);
    }
  }
  // Must wait until the lock is released: stopping the queue waits for its processor thread, which
  // may itself be waiting for this lock in process_lifecycle.
  if (detached) {
    Access::stop_resources(watcher, *detached);
    watcher.event_processor->stop();
  }
  if (failure) std::rethrow_exception(failure);
  return changed;
}

std::vector<fs::path> watches(const GitWatcher& watcher) {
  std::lock_guard guard(Access::lock(watcher));
  return Access::require_running(watcher, Access::runtime(watcher)).watch_roots;
}

// Unlike watches, also answers for a stopped watcher, with the roots it had last; nothing for a
// null one.
std::optional<std::vector<fs::path>> last_watches(const GitWatcher* watcher) {
  if (!watcher) return std::nullopt;
  std::lock_guard guard(Access::lock(*watcher));
  return Access::runtime(*watcher).watch_roots;
}

// A null watcher counts as not stopped.
bool is_stopped(const GitWatcher* watcher) {
  if (!watcher) return false;
  std::lock_guard guard(Access::lock(*watcher));
  return Access::runtime(*watcher).stopped;
}

// Can be called again: the resources are released only by the call that detached the state, but
// the queue is stopped each time, so a second caller also waits for the processor to end.
void stop(GitWatcher& watcher) {
  std::optional<RuntimeState> detached;
  {
    std::lock_guard guard(Access::lock(watcher));
    detached = Access::detach_runtime(watcher);
  }
  if (detached) Access::stop_resources(watcher, *detached);
  watcher.event_processor->stop();
}

void process_native_events(GitWatcher& watcher, std::vector<Entry> entries) {
  auto result = Access::process_lifecycle(watcher, entries);
  if (!result) return;
  if (result->detached_state) {
    Access::stop_resources(watcher, *result->detached_state);
    // On the processor thread this only queues the stop signal and returns, so the final rescan
    // below is still delivered.
    watcher.event_processor->stop();
  }
  // A batch may filter down to nothing, for instance when it held only ignored files.
  if (result->callback_events.empty()) return;
  try {
    // Called without the lock, so the callback may itself call set_watches or stop. An ordinary
    // exception is logged and later batches still arrive.
    watcher.callback(std::move(result->callback_events));
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& e) {
    spdlog::error("Git watcher callback failed: {}", e.what());
  }
}

}  // namespace veltarion::devtools::ide::watch::git_watch
