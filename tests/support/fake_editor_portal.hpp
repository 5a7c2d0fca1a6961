#pragma once

// A stand-in for the portal's editor analytics route on 127.0.0.1 that records the body,
// signature and content type of every event it receives and answers with a fixed status.

#include <httplib.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "support/running_server.hpp"

namespace vx_test {

class FakeEditorPortal {
 public:
  struct Received {
    std::string body;
    std::string signature;
    std::string content_type;
  };

  explicit FakeEditorPortal(int status = 200) {
    server_.Post("/api/analytics/events/ide", [this, status](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mu_);
      received_.push_back({req.body, req.get_header_value("x-veltarion-signature"), req.get_header_value("content-type")});
      res.status = status;
      res.set_content("{\"ignored\":true}", "application/json");
    });
    running_.emplace(server_);
  }
  // The server thread may still be inside a handler: stop it before the records go.
  ~FakeEditorPortal() { running_.reset(); }
  FakeEditorPortal(const FakeEditorPortal&) = delete;
  FakeEditorPortal& operator=(const FakeEditorPortal&) = delete;

  std::string base_url() const { return "http://127.0.0.1:" + std::to_string(running_->port()); }
  std::vector<Received> received() {
    std::lock_guard lock(mu_);
    return received_;
  }
  std::vector<std::string> bodies() {
    std::vector<std::string> out;
    for (const auto& r : received()) out.push_back(r.body);
    return out;
  }
  std::vector<std::string> signatures() {
    std::vector<std::string> out;
    for (const auto& r : received()) out.push_back(r.signature);
    return out;
  }

 private:
  httplib::Server server_;
  std::optional<Running<httplib::Server>> running_;
  std::mutex mu_;
  std::vector<Received> received_;
};

}  // namespace vx_test
