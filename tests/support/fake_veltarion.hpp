#pragma once

// A stand-in Veltarion service on 127.0.0.1 with the OAuth routes the sign-in uses:
//   GET  /oauth2/auth    redirects the browser to redirect_uri with a fresh code and the state
//                        (or with `error` when `deny_with` is set), remembering the PKCE challenge;
//   POST /oauth2/token   authorization_code (checks the S256 verifier and the redirect URI) and
//                        refresh_token (rotates: the old refresh token stops working);
//                        an empty form answers 400 invalid_request;
//   POST /oauth2/revoke  recorded, answered 200.
// A scripted answer, when queued, replaces the next token-route answer.

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace vx_test {

class FakeVeltarion {
 public:
  struct Answer {
    int status = 200;
    std::string body;
    std::optional<std::string> location;
  };
  using Form = std::vector<std::pair<std::string, std::string>>;

  FakeVeltarion();
  ~FakeVeltarion();
  FakeVeltarion(const FakeVeltarion&) = delete;
  FakeVeltarion& operator=(const FakeVeltarion&) = delete;

  std::string base_url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  int port() const { return port_; }

  void script_token_answer(Answer answer);
  void deny_with(std::string error);
  // Starts a refresh-token chain: this token is valid until a refresh rotates it away.
  void issue_refresh_token(const std::string& token);

  std::vector<Form> token_requests() const;
  std::vector<Form> revoke_requests() const;
  std::vector<std::string> authorize_queries() const;
  std::string current_refresh_token() const;

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::deque<Answer> scripted_;
  std::optional<std::string> deny_;
  std::map<std::string, std::pair<std::string, std::string>> codes_;  // code -> (challenge, redirect)
  std::string refresh_token_;
  int counter_ = 0;
  std::vector<Form> token_requests_;
  std::vector<Form> revoke_requests_;
  std::vector<std::string> authorize_queries_;
};

}  // namespace vx_test
