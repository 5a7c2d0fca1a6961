#include "veltarion/devtools/ide/workspace.hpp"

#include <algorithm>
#include <deque>
#include <exception>
#include <sstream>
#include <string_view>
#include <system_error>
#include <unordered_map>

#include <spdlog/spdlog.h>

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "rpcwire/server.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/ide/workspace/files.hpp"
#include "veltarion/devtools/ide/workspace/meta_data.hpp"
#include "veltarion/devtools/ide/workspace/path.hpp"
#include "veltarion/util/cancellation.hpp"

namespace veltarion::devtools::ide::workspace {

using model::RepositoryMap;
using model::RepositoryState;
using model::Task;

namespace {

std::string message_of(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return kReviewFailedMessage;
  }
}

void log_task_error(const Task& task, std::exception_ptr error) {
  spdlog::error("Error executing task: :{} {}: {}", task.type, task.rel_path.value_or(""), message_of(error));
}

std::string describe(const Batch& batch) {
  std::ostringstream out;
  out << '[';
  for (std::size_t i = 0; i < batch.size(); ++i) {
    const auto& e = batch[i];
    if (i) out << ' ';
    out << "{:type :" << e.type << " :repo-root \"" << e.repo_root.string() << '"';
    if (!e.files.empty()) {
      out << " :files [";
      for (std::size_t j = 0; j < e.files.size(); ++j) out << (j ? " \"" : "\"") << e.files[j].string() << '"';
      out << ']';
    }
    if (!e.reasons.empty()) {
      out << " :reasons #{";
      bool first = true;
      for (const auto& r : e.reasons) {
        out << (first ? ":" : " :") << r;
        first = false;
      }
      out << '}';
    }
    out << '}';
  }
  out << ']';
  return out.str();
}

const inventory::Inventory& inventory_of(const RepositoryState& state) {
  static const inventory::Inventory kEmpty;
  return state.watch_session ? state.watch_session->inventory : kEmpty;
}

model::WatchCallback batch_handler(const RuntimePtr& runtime, const fs::path& repo_root) {
  // Weakly held: the runtime holds the watchers, which hold this callback.
  std::weak_ptr<WorkspaceRuntime> weak = runtime;
  return [weak, repo_root](std::vector<model::WatchEvent> events) {
    if (auto rt = weak.lock()) process_change_events(*rt, repo_root, events);
  };
}

void check_baseline(const std::optional<std::string>& baseline_revision) {
  if (baseline_revision) meta_data::checked_baseline_revision(*baseline_revision);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Staleness

TaskPredicate superseded_by(const fs::path& root, std::int64_t generation) {
  return [root, generation](const Task& task) {
    return task.generation && task.repo_root == root && *task.generation < generation;
  };
}

TaskPredicate repository_tasks(const fs::path& root) {
  return [root](const Task& task) { return task.generation && task.repo_root == root; };
}

bool stale_task(const RepositoryMap& repos, const Task& task) {
  if (!task.generation) return false;
  auto current = repos.generation_of(task.repo_root);
  return !current || *task.generation < *current;
}

void skip_superseded_task(const Task& task) {
  spdlog::debug("Skipping superseded task :{} {} {}", task.type, task.repo_root.string(), task.rel_path.value_or(""));
}

void send_outcome(const ServerContext& context, const Task& task, const std::function<void()>& send,
                  const std::string& late_message) {
  // A task the queue did not number (a direct call) has no place in the order.
  if (!context.outcomes || !task.rel_path || !task.enqueue_sequence) return send();
  if (context.outcomes->send_if_latest(task.repo_root, *task.rel_path, *task.enqueue_sequence, send)) return;
  skip_superseded_task(task);
  // The editor's entry still ends in one outcome, after the later one and not a review, so that
  // the last review the editor gets for the path stays that of its latest text.
  if (!task.generation) send_review_failed(context, task, late_message);
}

void withdraw_tasks(WorkspaceRuntime& runtime, const TaskPredicate& predicate) {
  // Collected under the queue's lock, left after it: the order's lock is never taken inside it.
  std::vector<std::pair<fs::path, std::string>> withdrawn;
  runtime.work_queue->remove_where([&](const Task& task) {
    if (!predicate(task)) return false;
    if (work_queue::file_review(task) && task.rel_path) withdrawn.emplace_back(task.repo_root, *task.rel_path);
    return true;
  });
  const auto& outcomes = runtime.context->outcomes;
  if (!outcomes) return;
  for (const auto& [root, rel_path] : withdrawn) outcomes->leave(root, rel_path);
}

// ---------------------------------------------------------------------------------------------
// Notifications

void send_notification(const ServerContext& context, std::string_view method, Json payload) {
  if (!context.server) {
    spdlog::debug("Skipping notification without a server {}", method);
    return;
  }
  try {
    context.server(method, std::move(payload));
  } catch (const std::exception& e) {
    spdlog::error("Failed to send notification {}: {}", method, e.what());
  } catch (...) {
    spdlog::error("Failed to send notification {}", method);
  }
}

Json review_notification(const Task& task, std::optional<Json> result) {
  // Member by member: the review moves in (a braced list would copy it).
  Json out = Json::object();
  out["path"] = task.rel_path ? Json(*task.rel_path) : Json(nullptr);
  out["repo-root"] = task.repo_root.string();
  out["result"] = result ? std::move(*result) : Json(nullptr);
  if (task.id) out["id"] = *task.id;
  return out;
}

void send_review_failed(const ServerContext& context, const Task& task, const std::string& message) {
  send_notification(context, kReviewFailedMethod,
                    Json{{"id", task.id ? *task.id : Json(nullptr)},
                         {"path", task.rel_path ? Json(*task.rel_path) : Json(nullptr)},
                         {"repo-root", task.repo_root.string()},
                         {"message", message}});
}

Json inventory_result(const fs::path& repo_root, const inventory::Inventory& inventory) {
  // std::set of std::string iterates in ascending byte order already.
  Json files = Json::array();
  for (const std::string& p : inventory) files.push_back(p);
  return Json{{"repo-root", repo_root.string()}, {"files", std::move(files)}};
}

void send_inventory_changed(const ServerContext& context, const fs::path& repo_root,
                            const inventory::Inventory& inventory) {
  send_notification(context, kInventoryChangedMethod, inventory_result(repo_root, inventory));
}

namespace {

struct DeltaOutcome {
  std::optional<Json> result;
  std::exception_ptr error;
};

DeltaOutcome delta_outcome(const ServerContext& context, const model::AnalysisSettings& effective, const Task& task,
                           const Json& file_review) {
  try {
    return DeltaOutcome{review::delta_review(effective, task.rel_path.value_or(""), file_review,
                                             context.services.analysis),
                        nullptr};
  } catch (...) {
    return DeltaOutcome{std::nullopt, std::current_exception()};
  }
}

void publish_current_review(const ServerContext& context, const Task& task, Json file_review, DeltaOutcome outcome) {
  send_notification(context, kFileReviewMethod, review_notification(task, std::move(file_review)));
  if (outcome.error) {
    // The file review has gone out and is this entry's one outcome: a failure to compare it
    // with the merge-base is the server's to log, not a failure of the review.
    log_task_error(task, outcome.error);
    return;
  }
  send_notification(context, kDeltaReviewMethod, review_notification(task, std::move(outcome.result)));
}

}  // namespace

void publish_review(const ServerContext& context, const Task& task, const model::AnalysisSettings& effective,
                    Json file_review) {
  if (stale_task(*context.repos, task)) return skip_superseded_task(task);
  DeltaOutcome outcome = delta_outcome(context, effective, task, file_review);
  // The repository may have stopped or moved on while the delta ran.
  if (stale_task(*context.repos, task)) return skip_superseded_task(task);
  send_outcome(context, task,
               [&] { publish_current_review(context, task, std::move(file_review), std::move(outcome)); });
}

void publish_review_failure(const ServerContext& context, const Task& task, const std::string& message) {
  if (stale_task(*context.repos, task)) return skip_superseded_task(task);
  send_outcome(context, task, [&] { send_review_failed(context, task, message); }, message);
}

void report_review_exception(const ServerContext& context, const Task& task, std::exception_ptr error) {
  if (stale_task(*context.repos, task)) return skip_superseded_task(task);
  log_task_error(task, error);
  const std::string message = message_of(error);
  send_outcome(context, task, [&] { send_review_failed(context, task, message); }, message);
}

// ---------------------------------------------------------------------------------------------
// Task execution

std::vector<const FileEntry*> largest_first(const fs::path& repo_root, std::vector<const FileEntry*> entries) {
  // One size per path, its first entry's: the reviews of a path keep their order among
  // themselves whatever their texts, since the editor keeps the outcome of the one queued last.
  std::unordered_map<std::string_view, std::uintmax_t> size_of;
  for (const FileEntry* entry : entries) {
    if (size_of.contains(entry->rel_path)) continue;
    std::uintmax_t size = 0;
    if (entry->content) {
      if (*entry->content) size = (*entry->content)->size();
    } else {
      std::error_code ec;
      size = fs::file_size(repo_root / entry->rel_path, ec);
      if (ec) size = 0;
    }
    size_of.emplace(entry->rel_path, size);
  }
  std::uintmax_t total = 0;
  for (const auto& [path, size] : size_of) total += size;
  const auto large = [&](const FileEntry* e) {
    const std::uintmax_t size = size_of.at(e->rel_path);
    return size > 0 && size >= total / kLargeFileShare;
  };
  const auto rest = std::stable_partition(entries.begin(), entries.end(), large);
  std::stable_sort(entries.begin(), rest, [&](const FileEntry* a, const FileEntry* b) {
    return size_of.at(a->rel_path) > size_of.at(b->rel_path);
  });
  return entries;
}

namespace {

// What the reviews of a batch compare with: the settings of an unwatched repository, built now;
// for a watched one the watch's current settings when the tasks run, with the commit the
// editor's baseline names now in place of the watch's merge base (none: the watch compares with
// that baseline already, resolved at its last refresh).
struct BatchSettings {
  std::optional<model::AnalysisSettings> settings;
  std::optional<std::string> revision;
  std::optional<std::string> failure;  // why the settings could not be built
};

BatchSettings batch_settings(const ServerContext& context, const BatchRequest& request) {
  BatchSettings out;
  if (request.refusal) {
    out.failure = request.refusal;
    return out;
  }
  try {
    // The state last stored, without waiting: a watch's own batches are queued within its update.
    auto watched = context.repos->get(request.repo_root);
    if (!watched) {
      out.settings = context.services.watch.analysis_settings(request.repo_root, request.baseline_revision);
    } else if (request.baseline_revision && watched->analysis_settings.baseline_revision != request.baseline_revision) {
      out.revision = context.services.watch.resolve_revision(request.repo_root, *request.baseline_revision);
    }
  } catch (const util::Interrupted&) {
    throw;
  } catch (const std::exception& e) {
    // Every entry is answered with it: the editor waits for each of its ids.
    spdlog::error("The files of {} cannot be reviewed: {}", request.repo_root.string(), e.what());
    out.failure = std::string("The files of the repository cannot be reviewed: ") + e.what();
  }
  return out;
}

}  // namespace

void enqueue_batch(WorkspaceRuntime& runtime, const BatchRequest& request) {
  const ServerContext& context = *runtime.context;
  if (request.files.empty() || !runtime.work_queue->running()) return;
  BatchSettings batch = batch_settings(context, request);
  const std::optional<model::AnalysisSettings>& settings = batch.settings;
  std::vector<const FileEntry*> kept;
  for (const FileEntry& entry : request.files) {
    if (hotspots_lumora::languages::supports_file_type(entry.rel_path)) kept.push_back(&entry);
  }
  if (kept.empty()) return;
  // The analysis hears of the batch before its reviews are queued.
  if (context.services.analysis.batch_starts && !batch.failure) {
    std::vector<review::FileRequest> files;
    files.reserve(kept.size());
    for (const FileEntry* entry : kept) files.push_back({entry->rel_path, entry->content});
    context.services.analysis.batch_starts(request.repo_root, files);
  }

  // The merge base is read in the order the reviews run: its first part brings the files of
  // the first reviews.
  kept = largest_first(request.repo_root, std::move(kept));
  if (!batch.failure) {
    model::PreloadInput preload{request.repo_root, {}, settings, batch.revision, request.generation};
    for (const FileEntry* entry : kept) preload.rel_paths.push_back(entry->rel_path);
    runtime.work_queue->enqueue(model::preload_task(preload));
  }
  outcome_order::OutcomeOrder* outcomes = context.outcomes.get();
  // The batch's reviews are queued at once: one queued alone could end before the next is
  // queued, and the queue would report itself drained in the middle of the batch.
  std::vector<Task> reviews;
  reviews.reserve(kept.size());
  std::deque<outcome_order::Leaves> refused;
  for (const FileEntry* entry : kept) {
    model::FileReviewInput input{request.repo_root, entry->rel_path, settings,  batch.revision,
                                 request.generation, entry->content,  entry->id, batch.failure};
    // In the order before the queue holds it, so that it counts as soon as a worker can take it.
    if (outcomes) outcomes->enter(request.repo_root, entry->rel_path);
    refused.emplace_back(outcomes, request.repo_root, entry->rel_path);
    reviews.push_back(model::file_review_task(input));
  }
  if (runtime.work_queue->enqueue_all(std::move(reviews))) {
    for (auto& review : refused) review.keep();
  }
}

std::optional<model::AnalysisSettings> effective_analysis_settings(const std::optional<model::AnalysisSettings>& given,
                                                                   RepositoryMap& repos, const fs::path& root,
                                                                   const std::optional<std::string>& baseline_revision) {
  std::optional<model::AnalysisSettings> settings = given;
  if (!settings) {
    if (auto state = model::for_watched_repo(repos, root)) settings = state->analysis_settings;
  }
  if (!settings) return std::nullopt;
  return model::with_effective_revision(std::move(*settings), baseline_revision);
}

namespace {

// The settings a review runs with. An editor's entry queued for a watched repository whose watch
// has stopped since gets the repository's settings now, as an entry queued unwatched would: it
// is answered all the same.
std::optional<model::AnalysisSettings> review_settings(const ServerContext& context, const Task& task) {
  auto effective =
      effective_analysis_settings(task.analysis_settings, *context.repos, task.repo_root, task.baseline_revision);
  if (effective || task.generation) return effective;
  return model::with_effective_revision(context.services.watch.analysis_settings(task.repo_root, std::nullopt),
                                        task.baseline_revision);
}

}  // namespace

void run_current_task(const ServerContext& context, const Task& task, const std::function<void()>& body) {
  if (stale_task(*context.repos, task)) return skip_superseded_task(task);
  body();
}

void preload_mergebase_content(const ServerContext& context, const Task& task) {
  try {
    auto effective =
        effective_analysis_settings(task.analysis_settings, *context.repos, task.repo_root, task.baseline_revision);
    if (!effective) return;
    files::preload_mergebase_content(effective->root, effective->merge_base,
                                     task.rel_paths.value_or(std::vector<std::string>{}));
  } catch (const std::bad_alloc&) {
    throw;
  } catch (...) {
    log_task_error(task, std::current_exception());
  }
}

review::FileRequest review_input(const Task& task) { return review::FileRequest{task.rel_path.value_or(""), task.content}; }

void review_file(const ServerContext& context, const Task& task) {
  review::AfterAnswer after_answer;
  if (task.settings_failure) return publish_review_failure(context, task, *task.settings_failure);
  try {
    auto effective = review_settings(context, task);
    if (!effective) return;
    auto result = review::review_file(effective->context, task.repo_root, review_input(task), context.services.analysis);
    if (result) {
      publish_review(context, task, *effective, std::move(*result));
    } else {
      publish_review_failure(context, task, kNoReviewMessage);
    }
  } catch (const std::bad_alloc&) {
    throw;
  } catch (...) {
    report_review_exception(context, task, std::current_exception());
  }
  // The answer is out: what the review keeps for later ones no longer delays it.
  after_answer.run();
}

// ---------------------------------------------------------------------------------------------
// Reconciliation of watcher batches

MetadataFiles workspace_metadata_files(const fs::path& repo_root) {
  return MetadataFiles{path::canonical_path(path::resolve(repo_root, {".veltarion", "config.json"})),
                       path::canonical_path(path::resolve(repo_root, {".veltarion", "brivance-rules.json"}))};
}

bool event_type(std::string_view type, const Batch& batch) {
  return std::any_of(batch.begin(), batch.end(), [&](const model::WatchEvent& e) { return e.type == type; });
}

bool changed_file(const fs::path& file, const Batch& batch) {
  return std::any_of(batch.begin(), batch.end(), [&](const model::WatchEvent& e) {
    return std::find(e.files.begin(), e.files.end(), file) != e.files.end();
  });
}

bool analysis_metadata_changed(const MetadataFiles& files, const Batch& batch) {
  return event_type("metadata-changed", batch) || changed_file(files.config, batch);
}

bool refresh_analysis_settings(const MetadataFiles& files, const Batch& batch) {
  return event_type("rescan", batch) || analysis_metadata_changed(files, batch) || changed_file(files.rules, batch);
}

EventReconciliation reconcile_events(const ServerContext& context, const fs::path& repo_root,
                                     const RepositoryState& state, const Batch& batch) {
  MetadataFiles metadata = workspace_metadata_files(repo_root);
  const model::WatchSession& session = *state.watch_session;

  RepositoryState refreshed = state;
  if (refresh_analysis_settings(metadata, batch)) {
    refreshed.analysis_settings =
        context.services.watch.analysis_settings(repo_root, state.analysis_settings.baseline_revision);
  }
  bool rebuild = event_type("rescan", batch) || refreshed.analysis_settings.merge_base != state.analysis_settings.merge_base;
  bool full_requeue = rebuild || changed_file(metadata.rules, batch);

  EventReconciliation out;
  inventory::InventoryUpdates updates;
  RepositoryState updated;
  if (rebuild) {
    updated = inventory::with_scanned_inventory(std::move(refreshed));
  } else {
    updates = inventory::events_to_updates(session, repo_root, refreshed.analysis_settings.merge_base, batch);
    updated = std::move(refreshed);
    updated.watch_session->inventory = inventory::apply_updates_to_inventory(updated.watch_session->inventory, updates);
  }
  out.inventory = updated.watch_session->inventory;
  out.inventory_changed = out.inventory != session.inventory;
  out.full_requeue = full_requeue;
  if (full_requeue) {
    out.files_to_review = out.inventory;
    out.repository_state = model::with_next_generation(std::move(updated));
  } else {
    out.files_to_review = updates.added;
    out.files_to_review.insert(updates.modified.begin(), updates.modified.end());
    out.repository_state = std::move(updated);
  }
  return out;
}

namespace {

// Replaces an existing entry by the update's result; a failure leaves the entry as it was and is
// raised once the key is let go.
void update_repository(RepositoryMap& repos, const fs::path& root,
                       const std::function<RepositoryState(const RepositoryState&)>& update) {
  std::exception_ptr error;
  repos.compute_if_present(root, [&](const fs::path&, const RepositoryMap::State& current) -> RepositoryMap::State {
    try {
      return update(*current);
    } catch (...) {
      error = std::current_exception();
      return current;
    }
  });
  if (error) std::rethrow_exception(error);
}

void reconcile_events_in_place(WorkspaceRuntime& runtime, const fs::path& repo_root, const Batch& batch) {
  update_repository(*runtime.context->repos, repo_root, [&](const RepositoryState& current) {
    EventReconciliation r = reconcile_events(*runtime.context, repo_root, current, batch);
    // Queued before the editor hears of the inventory, both before the new state is stored.
    enqueue_watched_files(runtime, repo_root, r.repository_state, r.files_to_review, r.full_requeue);
    if (r.inventory_changed) send_inventory_changed(*runtime.context, repo_root, r.inventory);
    return r.repository_state;
  });
}

void publish_recovered_watch(WorkspaceRuntime& runtime, const fs::path& repo_root, const RepositoryState& state) {
  const auto& inventory = inventory_of(state);
  send_inventory_changed(*runtime.context, repo_root, inventory);
  enqueue_watched_files(runtime, repo_root, state, inventory, true);
}

void recover_stopped_watch(WorkspaceRuntime& runtime, const fs::path& repo_root) {
  auto outcome = watch_ownership::recover_watch(*runtime.context->repos, runtime.context->services.watch, repo_root);
  if (!outcome) return;
  if (outcome->status == watch_ownership::RecoveryStatus::recovered) {
    publish_recovered_watch(runtime, repo_root, outcome->repository_state);
  } else {
    finish_stop(runtime, repo_root, outcome->repository_state);
  }
}

bool watcher_lifecycle_error(const Batch& batch) {
  return std::any_of(batch.begin(), batch.end(),
                     [](const model::WatchEvent& e) { return e.reasons.count("watcher-lifecycle-error") > 0; });
}

}  // namespace

void process_change_events(WorkspaceRuntime& runtime, const fs::path& repo_root, const Batch& batch) {
  try {
    if (!model::repo_watched(*runtime.context->repos, repo_root)) return;
    if (watcher_lifecycle_error(batch)) {
      recover_stopped_watch(runtime, repo_root);
    } else {
      reconcile_events_in_place(runtime, repo_root, batch);
    }
  } catch (const std::exception& e) {
    spdlog::error("Error processing changed events: {}: {}", describe(batch), e.what());
  } catch (...) {
    spdlog::error("Error processing changed events: {}", describe(batch));
  }
}

void enqueue_watched_files(WorkspaceRuntime& runtime, const fs::path& repo_root, const RepositoryState& state,
                           const inventory::Inventory& files, bool full_requeue) {
  std::int64_t generation = model::generation(state);
  if (full_requeue) withdraw_tasks(runtime, superseded_by(repo_root, generation));
  BatchRequest request{repo_root, {}, state.analysis_settings.baseline_revision, generation, std::nullopt};
  request.files.reserve(files.size());
  for (const std::string& rel : files) request.files.push_back(FileEntry{rel, std::nullopt, std::nullopt});
  enqueue_batch(runtime, request);
}

void finish_stop(WorkspaceRuntime& runtime, const fs::path& repo_root, const RepositoryState& state) {
  // The entry goes before the watcher stops, so a batch it still delivers finds nothing to update.
  watch_ownership::stop_watch(*runtime.context->repos, repo_root);
  withdraw_tasks(runtime, repository_tasks(repo_root));
  if (!inventory_of(state).empty()) send_inventory_changed(*runtime.context, repo_root, {});
}

// ---------------------------------------------------------------------------------------------
// Lifecycle and editor requests

RuntimePtr start(Notify server, int num_workers, Services services) {
  auto context = std::make_shared<ServerContext>();
  context->server = std::move(server);
  context->repos = std::make_shared<RepositoryMap>();
  context->services = std::move(services);
  context->outcomes = std::make_shared<outcome_order::OutcomeOrder>();
  std::shared_ptr<const ServerContext> shared = context;

  work_queue::Options options;
  options.on_progress = [shared](const work_queue::BatchProgress& progress) {
    send_notification(*shared, kReviewProgressMethod, work_queue::to_json(progress));
  };
  options.methods[model::kPreloadMergebaseContent] = [shared](const Task& task) {
    run_current_task(*shared, task, [&] { preload_mergebase_content(*shared, task); });
  };
  options.methods[model::kFileReview] = [shared](const Task& task) {
    // However the task ends (stale, answered, failed), its path's order no longer waits for it.
    outcome_order::Leaves done(shared->outcomes.get(), task.repo_root, task.rel_path.value_or(""));
    run_current_task(*shared, task, [&] { review_file(*shared, task); });
  };
  auto runtime = std::make_shared<WorkspaceRuntime>();
  runtime->context = shared;
  runtime->work_queue = work_queue::WorkQueue::start(num_workers, std::move(options));
  return runtime;
}

RuntimePtr start(const std::shared_ptr<rpcwire::Endpoint>& server, int num_workers, Services services) {
  Notify notify;
  if (server) {
    notify = [server](std::string_view method, Json params) { server->send_notification(method, std::move(params)); };
  }
  return start(std::move(notify), num_workers, std::move(services));
}

void stop(WorkspaceRuntime& runtime) {
  runtime.stopped = true;
  watch_ownership::stop_all(*runtime.context->repos);
  runtime.work_queue->stop();
}

namespace {

fs::path repo_root_param(const Json& params) { return path::canonical_path(params.at("repo-root").get<std::string>()); }

std::optional<std::string> text_param(const Json& params, const char* key) {
  if (params.contains(key) && params[key].is_string()) return params[key].get<std::string>();
  return std::nullopt;
}

std::optional<std::vector<std::string>> paths_param(const Json& params) {
  if (!params.contains("relative-paths") || params["relative-paths"].is_null()) return std::nullopt;
  return params["relative-paths"].get<std::vector<std::string>>();
}

}  // namespace

BatchRequest review_request(const Json& params) {
  BatchRequest request;
  const Json root = params.value("repo-root", Json());
  if (!root.is_string() || root.get_ref<const std::string&>().empty()) {
    request.refusal = "The files cannot be reviewed: the repository root is no path";
    if (root.is_string()) request.repo_root = root.get<std::string>();
  } else {
    try {
      request.repo_root = repo_root_param(params);
    } catch (const std::exception& e) {
      request.repo_root = root.get<std::string>();
      request.refusal = std::string("The files cannot be reviewed: ") + e.what();
    }
  }
  request.baseline_revision = text_param(params, "baseline-revision");
  for (const Json& file : params.value("files", Json::array())) {
    FileEntry entry;
    entry.rel_path = file.at("rel-path").get<std::string>();
    if (file.contains("id") && !file["id"].is_null()) entry.id = file["id"];
    if (file.contains("content")) {
      entry.content = file["content"].is_string() ? std::optional<std::string>(file["content"].get<std::string>())
                                                  : std::optional<std::string>();
    }
    request.files.push_back(std::move(entry));
  }
  return request;
}

void review_files(WorkspaceRuntime& runtime, const BatchRequest& request) {
  // The revision reaches git's command lines through the tasks: refused before anything is queued.
  check_baseline(request.baseline_revision);
  enqueue_batch(runtime, request);
}

std::vector<fs::path> resolve_watch_roots(const fs::path& repo_root,
                                          const std::optional<std::vector<std::string>>& relative_paths) {
  std::vector<std::string> given = relative_paths.value_or(std::vector<std::string>{"."});
  std::vector<fs::path> roots;
  roots.reserve(given.size());
  for (const std::string& text : given) {
    fs::path p(text);
    auto refuse = [&] {
      throw ErrorWithData("Watch path must be relative to the repository",
                          Json{{"repo-root", repo_root.string()}, {"path", p.string()}});
    };
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) refuse();
    fs::path root = path::canonical_path(path::resolve(repo_root, {text}));
    // "../elsewhere" would watch outside the repository.
    if (!inventory::subpath(repo_root, root)) refuse();
    roots.push_back(std::move(root));
  }
  return roots;
}

namespace {

void tell_repository_named(const ServerContext& context, const fs::path& repo_root) {
  const auto& named = context.services.analysis.repository_named;
  std::error_code ec;
  // A root that is no folder names no repository whose reviews could follow.
  if (!named || !fs::is_directory(repo_root, ec)) return;
  try {
    named(repo_root);
  } catch (const std::exception& e) {
    // Only ahead of time: the reviews start what they need on their way in.
    spdlog::debug("Nothing started ahead of the reviews: {}", e.what());
  }
}

}  // namespace

model::RepositoryState watch_files(const RuntimePtr& runtime, const fs::path& repo_root,
                                   const std::optional<std::string>& baseline_revision,
                                   const std::optional<std::vector<std::string>>& relative_paths) {
  const ServerContext& context = *runtime->context;
  check_baseline(baseline_revision);
  if (runtime->stopped) throw ErrorWithData("The workspace is stopped", Json{{"repo-root", repo_root.string()}});
  std::vector<fs::path> roots = resolve_watch_roots(repo_root, relative_paths);
  // The watch reads git and scans the tree before it queues its first reviews.
  tell_repository_named(context, repo_root);
  MetadataFiles metadata = workspace_metadata_files(repo_root);
  auto previous = model::for_watched_repo(*context.repos, repo_root);
  RepositoryState state = watch_ownership::init_watch(
      *context.repos, context.services.watch, repo_root, batch_handler(runtime, repo_root),
      watch_ownership::WatchOptions{baseline_revision, roots, {metadata.config, metadata.rules}});
  if (runtime->stopped) {
    // stop may have passed this repository before the watch was in place: end it here, so no
    // watcher or git child outlives the workspace. The editor is gone: nothing is sent.
    watch_ownership::stop_watch(*context.repos, repo_root);
    throw ErrorWithData("The workspace is stopped", Json{{"repo-root", repo_root.string()}});
  }
  const auto& inventory = inventory_of(state);
  if (!previous || inventory_of(*previous) != inventory) send_inventory_changed(context, repo_root, inventory);
  enqueue_watched_files(*runtime, repo_root, state, inventory, true);
  return state;
}

Json watch_inventory(WorkspaceRuntime& runtime, const fs::path& repo_root) {
  // Asked before the watch, or of a repository the editor reviews unwatched: either way its
  // reviews come next.
  tell_repository_named(*runtime.context, repo_root);
  auto state = model::for_watched_repo(*runtime.context->repos, repo_root);
  if (!state) throw ErrorWithData("Repository is not watched", Json{{"repo-root", repo_root.string()}});
  return inventory_result(repo_root, inventory_of(*state));
}

namespace {

void stop_some_roots(const RuntimePtr& runtime, const fs::path& repo_root, const RepositoryState& state,
                     const std::vector<std::string>& relative_paths) {
  std::vector<fs::path> roots = resolve_watch_roots(repo_root, relative_paths);
  auto removal = watch_ownership::remove_watch_roots(state, roots);
  if (removal.remaining_roots.empty()) {
    finish_stop(*runtime, repo_root, state);
  } else if (removal.roots_changed) {
    model::WatchEvent rescan;
    rescan.type = "rescan";
    rescan.repo_root = repo_root;
    rescan.reasons = {"watch-roots-changed"};
    process_change_events(*runtime, repo_root, {rescan});
  }
}

}  // namespace

void stop_watch(const RuntimePtr& runtime, const fs::path& repo_root,
                const std::optional<std::vector<std::string>>& relative_paths) {
  auto state = model::for_watched_repo(*runtime->context->repos, repo_root);
  if (!state) return;
  if (!relative_paths) return finish_stop(*runtime, repo_root, *state);
  stop_some_roots(runtime, repo_root, *state, *relative_paths);
}

void on_watch_files(const RuntimePtr& runtime, const Json& params) {
  watch_files(runtime, repo_root_param(params), text_param(params, "baseline-revision"), paths_param(params));
}

void on_stop_watch_files(const RuntimePtr& runtime, const Json& params) {
  stop_watch(runtime, repo_root_param(params), paths_param(params));
}

void on_review_files(WorkspaceRuntime& runtime, const Json& params) { review_files(runtime, review_request(params)); }

Json on_get_watch_inventory(WorkspaceRuntime& runtime, const Json& params) {
  return watch_inventory(runtime, repo_root_param(params));
}

}  // namespace veltarion::devtools::ide::workspace
