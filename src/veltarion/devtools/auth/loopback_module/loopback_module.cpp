// The loopback listener module: the sign-in callback's HTTP server on the server library.

#include <httplib.h>
#include <sys/socket.h>

#include "veltarion/devtools/auth/loopback_listener.hpp"

namespace veltarion::devtools::auth {
namespace {

// Plain address reuse only: the platform default of this server library would also allow a
// second listener on a port already in use, which defeats the port search.
void loopback_socket_options(socket_t sock) {
  int yes = 1;
  setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

class HttplibListener final : public LoopbackListener {
 public:
  HttplibListener() {
    server_.set_socket_options(loopback_socket_options);
    server_.set_keep_alive_max_count(1);
    server_.new_task_queue = [] { return new httplib::ThreadPool(1); };
  }

  bool bind(const std::string& host, int port) override { return server_.bind_to_port(host, port); }

  void answer(const std::string& path, Handler handler) override {
    auto serve = [handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
      LoopbackAnswer page = handler(req.target);
      res.status = page.status;
      for (const auto& [name, value] : page.headers) res.set_header(name, value);
      res.set_content(page.body, page.content_type);
    };
    server_.Get(path, serve);
    server_.Post(path, serve);
    server_.Put(path, serve);
    server_.Patch(path, serve);
    server_.Delete(path, serve);
    server_.Options(path, serve);
  }

  bool listen_after_bind() override { return server_.listen_after_bind(); }
  bool is_running() const override { return server_.is_running(); }
  void stop() override { server_.stop(); }

 private:
  httplib::Server server_;
};

}  // namespace
}  // namespace veltarion::devtools::auth

extern "C" __attribute__((visibility("default"))) veltarion::devtools::auth::LoopbackListener* vx_new_loopback_listener() {
  return new veltarion::devtools::auth::HttplibListener();
}

static_assert(std::is_same_v<decltype(&vx_new_loopback_listener), veltarion::devtools::auth::LoopbackFactory>);
