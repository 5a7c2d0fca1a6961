#pragma once

// A stand-in Veltarion service on 127.0.0.1 with the OAuth routes the sign-in uses:
//   GET  /oauth2/auth    redirects the browser to redirect_uri with a fresh code and the state
//                        (or with `error` when `deny_with` is set), remembering the PKCE challenge;
//   POST /oauth2/token   authorization_code (checks the S256 verifier and the redirect URI) and
//                        refresh_token (rotates: the old refresh token stops working);
//                        an empty form answers 400 invalid_request;
//   POST /oauth2/revoke  recorded, answered 200.
// A scripted answer, when queued, replaces the next token-route answer.
// The API for the signed-in user, under /api/v2 (where VX_ONPREM_URL=<base_url()> points):
//   GET  /api/v2/me             the user of the bearer token (any token the OAuth routes issued,
//                               a self-describing token with its own user and account, or one
//                               added with `accept_token`), 401 for any other;
//   GET  /api/v2/user/accounts  the account list, for an accepted token;
//   GET  /api/v2/projects       ?page=N: `page_size` projects a page, with `max_pages`.
// A scripted API answer, when queued for a path, replaces the next answer of that path.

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
struct Response;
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

  struct ApiUser {
    std::optional<long long> user_id = 7;
    std::string username = "ann";
    std::optional<long long> account_id = 42;
  };
  // The user of the tokens the OAuth routes issue.
  void set_oauth_user(ApiUser user);
  void accept_token(const std::string& token, ApiUser user);
  // Elements of the account list ({"id", "name", ...}); by default Acme (42) and Beta (7).
  void set_accounts(std::vector<std::string> accounts_json);
  void set_projects(std::vector<std::string> projects_json, int page_size);
  void script_api_answer(const std::string& path, Answer answer);
  // "<path>?<query> <authorization header>" of every API request, in order.
  std::vector<std::string> api_requests() const;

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
  ApiUser oauth_user_;
  std::map<std::string, ApiUser> accepted_;
  std::vector<std::string> accounts_{R"({"id":42,"name":"Acme","type":"org","role":"admin","slug":"acme"})",
                                     R"({"id":7,"name":"Beta","type":"personal","role":"owner","slug":"beta"})"};
  std::vector<std::string> projects_;
  int page_size_ = 50;
  std::map<std::string, std::deque<Answer>> scripted_api_;
  std::vector<std::string> api_requests_;
  std::optional<ApiUser> api_user(const std::string& authorization) const;
  bool scripted_api_answer(const std::string& path, httplib::Response& res);
};

}  // namespace vx_test
