// The server's view of the program's workspace.

#include <malloc.h>

#include <memory>
#include <thread>

#include "veltarion/devtools/config.hpp"
#include "veltarion/devtools/ide/server/runtime.hpp"
#include "veltarion/devtools/ide/workspace.hpp"
#include "veltarion/devtools/ide/workspace/analysis_workers.hpp"
#include "veltarion/devtools/ide/workspace/files.hpp"
#include "veltarion/util/workers.hpp"

namespace veltarion::devtools::ide::server {

namespace {

constexpr std::size_t kQueueThreadsPerProcess = 6;

class ProgramWorkspace final : public WorkspaceService {
 public:
  ProgramWorkspace(workspace::RuntimePtr runtime, util::workers::WorkerPoolPtr pool)
      : runtime_(std::move(runtime)), pool_(std::move(pool)), blob_ids_([] { prepare_blob_ids(); }) {}
  ~ProgramWorkspace() override {
    pool_->stop();
    blob_ids_.join();
  }

  // The queue first (its running reviews end at their workers' answers or stops), then the
  // workers themselves.
  void stop() override {
    workspace::stop(*runtime_);
    pool_->stop();
  }
  void review_files(const Json& request) override {
    workspace::review_files(*runtime_, workspace::review_request(request));
  }
  void watch_files(const std::filesystem::path& repo_root, const Json& baseline_revision,
                   const std::optional<std::vector<std::string>>& relative_paths) override {
    const auto baseline = baseline_revision.is_string() ? std::optional(baseline_revision.get<std::string>())
                                                        : std::nullopt;
    workspace::watch_files(runtime_, repo_root, baseline, relative_paths);
  }
  void stop_watch(const std::filesystem::path& repo_root,
                  const std::optional<std::vector<std::string>>& relative_paths) override {
    workspace::stop_watch(runtime_, repo_root, relative_paths);
  }
  Json watch_inventory(const std::filesystem::path& repo_root) override {
    return workspace::watch_inventory(*runtime_, repo_root);
  }
  util::workers::WorkerPoolPtr analysis_pool() const override { return pool_; }

 private:
  // Every file's review takes its blob id: what that needs is loaded while the server starts
  // and waits for its first request, not when a batch's first files all ask for it at once.
  static void prepare_blob_ids() {
    try {
      workspace::files::prepare_blob_ids();
    } catch (...) {
      // The first review that needs it meets the same failure, and reports it.
    }
  }

  workspace::RuntimePtr runtime_;
  util::workers::WorkerPoolPtr pool_;
  std::thread blob_ids_;
};

}  // namespace

std::shared_ptr<WorkspaceService> start_workspace(const std::shared_ptr<rpcwire::Endpoint>& server,
                                                  std::size_t workers) {
  // A weak hold: the endpoint's context holds the workspace, which must not hold the endpoint
  // back in turn. Notifications after the endpoint has gone are dropped.
  workspace::Notify notify;
  if (server) {
    notify = [weak = std::weak_ptr<rpcwire::Endpoint>(server)](std::string_view method, Json params) {
      if (auto endpoint = weak.lock()) endpoint->send_notification(method, std::move(params));
    };
  }
  // One analysis process per queue worker: parsing does not scale across threads of one
  // process, it does across processes. The server's own threads now mostly wait on them, so
  // under the C library's allocator they share two heaps instead of one each (per-thread heaps
  // kept the server's resident size growing with the worker count). Programs linked with
  // jemalloc take their arena count from its settings instead, and this call does nothing.
  ::mallopt(M_ARENA_MAX, 2);
  util::workers::PoolOptions pool_options;
  pool_options.size = workers;
  pool_options.memory_limit_bytes = static_cast<std::size_t>(config::analysis_memory_bytes());
  pool_options.shed_resident_bytes = static_cast<std::size_t>(config::worker_resident_bytes(workers));
  pool_options.resident_limit_bytes = static_cast<std::size_t>(config::worker_replacement_bytes(workers));
  // Not for a process started fresh for a call lost where such state was: it starts as a
  // one-shot review does.
  if (const auto folder = config::prediction_snapshot_folder())
    pool_options.state_arguments.push_back(workspace::analysis_workers::prediction_snapshots_argument(*folder));
  auto pool = std::make_shared<util::workers::WorkerPool>(pool_options);
  workspace::Services services;
  services.analysis = workspace::analysis_workers::pooled_analysis(pool);
  // Several queue threads per analysis process: each file also costs the server its own work
  // (the request's upstream entries, the answer's cache entries, the delta against the merge
  // base, the notifications), and while some threads do that for their files another's request
  // already waits in the process, instead of the process waiting for its next one. Over a large
  // Java repository eight processes were idle 14 % of a round with four threads each, 10 % with
  // six; eight or twelve gained nothing more and held more files in the server at once.
  return std::make_shared<ProgramWorkspace>(
      workspace::start(std::move(notify), static_cast<int>(workers * kQueueThreadsPerProcess), std::move(services)),
      std::move(pool));
}

}  // namespace veltarion::devtools::ide::server
