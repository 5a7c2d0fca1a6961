#pragma once

// The server runtime: what every editor-server handler receives as its context. It is the
// workspace's runtime with the editor sign-in session beside it; the same record for every
// call, built completely before the endpoint dispatches anything.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rpcwire/server.hpp"
#include "veltarion/devtools/ide/server/executor.hpp"

namespace veltarion::devtools::ide::auth {
class AuthSession;
}

namespace veltarion::util::workers {
class WorkerPool;
}

namespace veltarion::devtools::ide::server {

using rpcwire::Json;

// What the server asks of the workspace: its editor messages and its stop. Roots arrive
// canonical; relative roots are absent when the editor sends none.
class WorkspaceService {
 public:
  virtual ~WorkspaceService() = default;
  // Stops every repository's watch, then the work queue.
  virtual void stop() = 0;
  // {repo-root (canonical), baseline-revision, files: [{rel-path, id?, content?}]}.
  virtual void review_files(const Json& request) = 0;
  virtual void watch_files(const std::filesystem::path& repo_root, const Json& baseline_revision,
                           const std::optional<std::vector<std::string>>& relative_paths) = 0;
  virtual void stop_watch(const std::filesystem::path& repo_root,
                          const std::optional<std::vector<std::string>>& relative_paths) = 0;
  // {repo-root, files}; a repository that is not watched fails with "Repository is not watched".
  virtual Json watch_inventory(const std::filesystem::path& repo_root) = 0;
  // The analysis processes the editor's requests run their analyses in too (under the same
  // memory ceiling); none: they run in the server.
  virtual std::shared_ptr<util::workers::WorkerPool> analysis_pool() const { return nullptr; }
};

// Starts the workspace over the endpoint with that many workers.
using WorkspaceStarter = std::function<std::shared_ptr<WorkspaceService>(
    const std::shared_ptr<rpcwire::Endpoint>& server, std::size_t workers)>;

// The program's own workspace: its notifications go to the endpoint while it lives.
std::shared_ptr<WorkspaceService> start_workspace(const std::shared_ptr<rpcwire::Endpoint>& server,
                                                  std::size_t workers);

struct ServerRuntime {
  rpcwire::Endpoint* server = nullptr;
  std::shared_ptr<WorkspaceService> workspace;
  // The editor sign-in session; empty while the server runs without one.
  std::shared_ptr<auth::AuthSession> auth;
  // Notification bodies still running: a watch one of them starts while the input closes must
  // exist before the workspace stops, or nothing would stop it.
  std::shared_ptr<InFlight> notifications = std::make_shared<InFlight>();
};

using ServerRuntimePtr = std::shared_ptr<const ServerRuntime>;

// The runtime a handler was called with (the endpoint's context holds a ServerRuntimePtr).
const ServerRuntime& runtime_of(const std::any& context);

}  // namespace veltarion::devtools::ide::server
