#pragma once

// A stand-in refactoring service on 127.0.0.1:
//   GET  /api/refactor/preflight   answers the preflight reply (200 unless scripted);
//   POST /api/refactor, /api/refactor/anon   answers a valid refactoring result (200).
// Scripted answers, when queued, replace the next answers in order, whatever the route.
// Every request is recorded with its path, headers (lower-case names) and body.

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace httplib {
class Server;
struct Request;
struct Response;
}

namespace vx_test {

template <typename Server>
class Running;

class FakeRefactoringService {
 public:
  struct Answer {
    int status = 200;
    std::string body;
    std::string content_type = "application/json";
    std::map<std::string, std::string> headers;
  };
  struct Received {
    std::string method;
    std::string path;
    std::map<std::string, std::string> headers;
    std::string body;
    std::optional<std::string> header(const std::string& name) const;
  };

  // A reply with file types js, java and ts; common rules of 150 lines and "Complex Method" and
  // "Bumpy Road Ahead"; "js" allows only "Complex Method".
  static nlohmann::ordered_json standard_preflight();
  // A refactoring result that satisfies the response schema, with `metadata` {}.
  static nlohmann::ordered_json valid_result();

  FakeRefactoringService();
  ~FakeRefactoringService();
  FakeRefactoringService(const FakeRefactoringService&) = delete;
  FakeRefactoringService& operator=(const FakeRefactoringService&) = delete;

  std::string base_url() const;
  void script(Answer answer);
  std::vector<Received> requests() const;

 private:
  void answer(const std::string& path, const httplib::Request& req, httplib::Response& res);
  std::unique_ptr<httplib::Server> server_;
  std::unique_ptr<Running<httplib::Server>> running_;
  mutable std::mutex mutex_;
  std::deque<Answer> scripted_;
  std::vector<Received> requests_;
};

}  // namespace vx_test
