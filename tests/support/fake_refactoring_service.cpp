/*
 * Runs an HTTP server on the loopback address that plays the refactoring service for tests. The
 * constructor registers the GET and POST routes, which all lead into one handler, and then starts
 * the server. The handler records each request and picks its reply, the oldest scripted one if
 * there is any, else a built-in body for the route. Handlers and the calling test share the script
 * queue and the request list, so both are touched only under the mutex.
 */
#include "support/fake_refactoring_service.hpp"

#include <httplib.h>

#include "support/running_server.hpp"

namespace vx_test {

// The handler stores names in lower case and this lookup is exact, so ask for "content-type";
// "Content-Type" finds nothing.
std::optional<std::string> FakeRefactoringService::Received::header(const std::string& name) const {
  const auto it = headers.find(name);
  return it == headers.end() ? std::nullopt : std::optional<std::string>(it->second);
}

nlohmann::ordered_json FakeRefactoringService::standard_preflight() {
  return nlohmann::ordered_json::parse(R"({"version":2.0,"file-types":["js","java","ts"],
    "language-common":{"max-input-loc":150,"code-smells":["Complex Method","Bumpy Road Ahead"]},
    "language-specific":{"js":{"code-smells":["Complex Method"]}}})");
}

nlohmann::ordered_json FakeRefactoringService::valid_result() {
  return nlohmann::ordered_json::parse(R"({"code":"void f() {}",
    "refactoring-properties":{"added-code-smells":[],"removed-code-smells":["Complex Method"]},
    "reasons":[{"summary":"ok","details":[{"message":"m","lines":[1,2],"columns":[0,4]}]}],
    "confidence":{"title":"High","level":3,"recommended-action":{"description":"d","details":"x"}},
    "metadata":{}})");
}

FakeRefactoringService::FakeRefactoringService() : server_(std::make_unique<httplib::Server>()) {
  server_->Get("/api/refactor/preflight", [this](const httplib::Request& req, httplib::Response& res) {
    answer("/api/refactor/preflight", req, res);
  });
  for (const char* path : {"/api/refactor", "/api/refactor/anon"}) {
    // `path` is captured by value: the loop variable is gone when a request arrives, while the
    // literal it points to lives on.
    server_->Post(path, [this, path](const httplib::Request& req, httplib::Response& res) { answer(path, req, res); });
  }
  running_ = std::make_unique<Running<httplib::Server>>(*server_);
}

// The server thread may still be inside a handler: stop it before the recorded lists go.
FakeRefactoringService::~FakeRefactoringService() { running_.reset(); }

std::string FakeRefactoringService::base_url() const { return "http://127.0.0.1:" + std::to_string(running_->port()); }

void FakeRefactoringService::script(Answer answer) {
  std::lock_guard lock(mutex_);
  scripted_.push_back(std::move(answer));
}

std::vector<FakeRefactoringService::Received> FakeRefactoringService::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void FakeRefactoringService::answer(const std::string& path, const httplib::Request& req, httplib::Response& res) {
  Answer a;
  {
    std::lock_guard lock(mutex_);
    Received r{req.method, path, {}, req.body};
    for (const auto& [k, v] : req.headers) {
      std::string lower = k;
      for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      // A header sent more than once keeps only the value visited last.
      r.headers[lower] = v;
    }
    // Recorded before the reply is written, so a client that has its answer can count on finding
    // its request in `requests()`.
    requests_.push_back(std::move(r));
    if (!scripted_.empty()) {
      a = std::move(scripted_.front());
      scripted_.pop_front();
    } else {
      // Only the body is filled in here; status 200 and the JSON content type come from the
      // defaults of `Answer`.
      a.body = (path == "/api/refactor/preflight" ? standard_preflight() : valid_result()).dump();
    }
  }
  res.status = a.status;
  for (const auto& [k, v] : a.headers) res.set_header(k, v);
  res.set_content(a.body, a.content_type);
}

}  // namespace vx_test
