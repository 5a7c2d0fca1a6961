// The server's view of the program's workspace.

#include <memory>

#include "veltarion/devtools/ide/server/runtime.hpp"
#include "veltarion/devtools/ide/workspace.hpp"

namespace veltarion::devtools::ide::server {

namespace {

class ProgramWorkspace final : public WorkspaceService {
 public:
  explicit ProgramWorkspace(workspace::RuntimePtr runtime) : runtime_(std::move(runtime)) {}

  void stop() override { workspace::stop(*runtime_); }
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

 private:
  workspace::RuntimePtr runtime_;
};

}  // namespace

std::shared_ptr<WorkspaceService> start_workspace(const std::shared_ptr<rpcwire::Endpoint>& server,
                                                  std::size_t workers) {
  // A weak hold: the endpoint's context holds the workspace, which must not hold the endpoint
  // back in turn. Notifications after the endpoint has gone are dropped.
  workspace::Notify notify;
  if (server) {
    notify = [weak = std::weak_ptr<rpcwire::Endpoint>(server)](std::string_view method, const Json& params) {
      if (auto endpoint = weak.lock()) endpoint->send_notification(method, params);
    };
  }
  return std::make_shared<ProgramWorkspace>(workspace::start(std::move(notify), static_cast<int>(workers)));
}

}  // namespace veltarion::devtools::ide::server
