/*
 * Plays the OAuth and API sides of the service on a loopback port for tests. An authorization
 * request stores a code with its challenge and redirect URI, the token route trades that code for
 * an access and a refresh token, and the API routes turn the bearer token into a user. Requests
 * are recorded before they are answered, even those that are refused. Server threads and the test
 * share all this state under one mutex, which the route handlers hold from start to end; the
 * private helpers rely on that and take no lock themselves.
 */
#include "support/fake_veltarion.hpp"

#include <httplib.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "veltarion/features/security/oauth2/token_persistence.hpp"
#include "veltarion/util/encodings.hpp"
#include "veltarion/util/url.hpp"

namespace vx_test {

namespace {

// When a form repeats a name, the first pair in wire order counts.
std::string field(const FakeVeltarion::Form& form, const std::string& name) {
  for (const auto& [k, v] : form) {
    if (k == name) return v;
  }
  return "";
}

// Splits "a=1&b&c=" into (a, 1), (b, nothing) and (c, nothing): a pair without "=" is kept as a
// name with an empty value. An empty body gives an empty form.
FakeVeltarion::Form form_of(const httplib::Request& req) {
  // The wire order matters to the tests, so the body is split here rather than taken from the
  // server's parameter map (sorted by name).
  FakeVeltarion::Form form;
  const std::string& body = req.body;
  std::size_t at = 0;
  while (at <= body.size() && !body.empty()) {
    std::size_t amp = body.find('&', at);
    std::string pair = body.substr(at, amp == std::string::npos ? std::string::npos : amp - at);
    std::size_t eq = pair.find('=');
    // Text that does not decode is kept as it was sent, so the recorded form still shows it.
    auto dec = [](const std::string& s) { return veltarion::util::form_decode(s).value_or(s); };
    form.emplace_back(dec(pair.substr(0, eq)), eq == std::string::npos ? "" : dec(pair.substr(eq + 1)));
    if (amp == std::string::npos) break;
    at = amp + 1;
  }
  return form;
}

void json_answer(httplib::Response& res, int status, const nlohmann::json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json");
}

}  // namespace

FakeVeltarion::FakeVeltarion() : server_(std::make_unique<httplib::Server>()) {
  server_->Get("/oauth2/auth", [this](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex_);
    // Taken from the raw target, so the recorded query keeps its order and percent-encoding. A
    // target without "?" records an empty query.
    const std::string query = req.target.substr(req.target.find('?') == std::string::npos ? req.target.size()
                                                                                         : req.target.find('?') + 1);
    authorize_queries_.push_back(query);
    const std::string redirect = req.get_param_value("redirect_uri");
    veltarion::util::ParamMap back;
    if (deny_) {
      back.set("error", *deny_);
    } else {
      // Codes and tokens draw on the same counter: after a first sign-in with "code-1" come "at-2"
      // and "rt-2", and a refresh then gives "at-3" and "rt-3".
      const std::string code = "code-" + std::to_string(++counter_);
      codes_[code] = {req.get_param_value("code_challenge"), redirect};
      back.set("code", code);
    }
    back.set("state", req.get_param_value("state"));
    res.status = 302;
    res.set_header("Location", veltarion::util::add_params(redirect, back));
  });
  server_->Post("/oauth2/token", [this](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex_);
    const Form form = form_of(req);
    token_requests_.push_back(form);
    // A scripted answer returns before the grant is looked at, so it uses up no code and rotates
    // no refresh token.
    if (!scripted_.empty()) {
      Answer a = scripted_.front();
      scripted_.pop_front();
      res.status = a.status;
      if (a.location) res.set_header("Location", *a.location);
      res.set_content(a.body, "application/json");
      return;
    }
    const std::string grant = field(form, "grant_type");
    auto issue = [&] {
      // Overwriting the single stored token is what rotates it: the previous refresh token no
      // longer matches from here on.
      refresh_token_ = "rt-" + std::to_string(++counter_);
      json_answer(res, 200,
                  {{"access_token", "at-" + std::to_string(counter_)},
                   {"refresh_token", refresh_token_},
                   {"expires_in", 3600},
                   {"scope", "cli.access"}});
    };
    if (grant == "authorization_code") {
      auto it = codes_.find(field(form, "code"));
      if (it == codes_.end()) return json_answer(res, 400, {{"error", "invalid_grant"}});
      // The pair is copied out before the entry is erased. Erasing comes ahead of the checks, so a
      // code works once at most, and a wrong verifier or redirect URI spends it too.
      const auto [challenge, redirect] = it->second;
      codes_.erase(it);
      if (veltarion::util::sha256_base64(field(form, "code_verifier")) != challenge) {
        return json_answer(res, 400, {{"error", "invalid_grant"}, {"error_description", "PKCE verification failed"}});
      }
      if (field(form, "redirect_uri") != redirect) return json_answer(res, 400, {{"error", "invalid_grant"}});
      return issue();
    }
    if (grant == "refresh_token") {
      // Until a token is issued or set there is nothing to match, so every refresh is refused.
      if (refresh_token_.empty() || field(form, "refresh_token") != refresh_token_) {
        return json_answer(res, 400, {{"error", "invalid_grant"}});
      }
      return issue();
    }
    json_answer(res, 400, {{"error", "invalid_request"}});
  });
  server_->Post("/oauth2/revoke", [this](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex_);
    // Recording is the only effect: the current refresh token stays in force after a revocation.
    revoke_requests_.push_back(form_of(req));
    res.status = 200;
  });
  auto record = [this](const httplib::Request& req) {
    api_requests_.push_back(req.target + " " + req.get_header_value("Authorization"));
  };
  server_->Get("/api/v2/me", [this, record](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex_);
    record(req);
    // Comes before the token check, so a scripted answer is given whatever the Authorization
    // header holds. The lookup uses the path without its query, while the record above keeps the
    // query.
    if (scripted_api_answer(req.path, res)) return;
    auto user = api_user(req.get_header_value("Authorization"));
    if (!user) return json_answer(res, 401, {{"error", "unauthorized"}});
    nlohmann::json body{{"username", user->username}};
    // An id that is not set is left out of the reply rather than sent as null.
    if (user->user_id) body["user_id"] = *user->user_id;
    if (user->account_id) body["account_id"] = *user->account_id;
    json_answer(res, 200, body);
  });
  server_->Get("/api/v2/user/accounts", [this, record](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex_);
    record(req);
    if (scripted_api_answer(req.path, res)) return;
    if (!api_user(req.get_header_value("Authorization"))) return json_answer(res, 401, {{"error", "unauthorized"}});
    nlohmann::json accounts = nlohmann::json::array();
    for (const auto& a : accounts_) accounts.push_back(nlohmann::json::parse(a));
    json_answer(res, 200, {{"accounts", accounts}});
  });
  server_->Get("/api/v2/projects", [this, record](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex_);
    record(req);
    if (scripted_api_answer(req.path, res)) return;
    if (!api_user(req.get_header_value("Authorization"))) return json_answer(res, 401, {{"error", "unauthorized"}});
    const int page = req.has_param("page") ? std::stoi(req.get_param_value("page")) : 1;
    // Keeps the division below from dividing by zero when the page size is set to 0 or less.
    const int size = std::max(page_size_, 1);
    // Rounds up: 120 projects at 50 a page give (120 + 49) / 50 = 3 pages. No projects still count
    // as one page.
    const int pages = std::max<int>(1, (static_cast<int>(projects_.size()) + size - 1) / size);
    nlohmann::json list = nlohmann::json::array();
    // Page 3 of 120 projects at 50 a page covers indexes 100 to 119. A page past the last, or page
    // 0 with its negative start, gives an empty list.
    for (int i = (page - 1) * size; i >= 0 && i < page * size && i < static_cast<int>(projects_.size()); ++i) {
      list.push_back(nlohmann::json::parse(projects_[i]));
    }
    json_answer(res, 200, {{"projects", list}, {"max_pages", pages}});
  });
  // Binding here rather than on the thread makes the port known before the constructor returns;
  // the listening call blocks, so it gets a thread of its own.
  port_ = server_->bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // A stop before the accept loop runs would be lost.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Stopping makes the listening call return so that the join can finish. The join must come before
// the members go, since handlers use them and destroying a joinable thread ends the program.
FakeVeltarion::~FakeVeltarion() {
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

void FakeVeltarion::script_token_answer(Answer answer) {
  std::lock_guard lock(mutex_);
  scripted_.push_back(std::move(answer));
}

// Stays in force for every later authorization request; nothing here clears it.
void FakeVeltarion::deny_with(std::string error) {
  std::lock_guard lock(mutex_);
  deny_ = std::move(error);
}

void FakeVeltarion::issue_refresh_token(const std::string& token) {
  std::lock_guard lock(mutex_);
  refresh_token_ = token;
}

// Sources are tried in order, so a token given to `accept_token` keeps its own user even if it
// begins with "at-". The caller must hold the mutex.
std::optional<FakeVeltarion::ApiUser> FakeVeltarion::api_user(const std::string& authorization) const {
  const std::string prefix = "Bearer ";
  if (authorization.rfind(prefix, 0) != 0) return std::nullopt;
  const std::string token = authorization.substr(prefix.size());
  if (auto it = accepted_.find(token); it != accepted_.end()) return it->second;
  // Tokens the OAuth routes issued: "at-" and the running number.
  if (token.rfind("at-", 0) == 0 && token.size() > 3) return oauth_user_;
  // Self-describing tokens speak for their own user and account.
  if (auto info = veltarion::features::security::oauth2::token_persistence::access_token_info(token)) {
    // The username comes from the OAuth user and the ids from the token. A token without an
    // account clears the account instead of leaving the OAuth user's.
    ApiUser user = oauth_user_;
    user.user_id = info->user_id;
    user.account_id = info->account_id ? std::optional<long long>(*info->account_id) : std::nullopt;
    return user;
  }
  return std::nullopt;
}

// Returns true once it has filled in the response, and the route must then stop. A path whose
// queue has run empty falls back to the normal answer. Only status and body are used, not
// `location`.
bool FakeVeltarion::scripted_api_answer(const std::string& path, httplib::Response& res) {
  auto it = scripted_api_.find(path);
  if (it == scripted_api_.end() || it->second.empty()) return false;
  Answer a = it->second.front();
  it->second.pop_front();
  res.status = a.status;
  res.set_content(a.body, "application/json");
  return true;
}

void FakeVeltarion::set_oauth_user(ApiUser user) {
  std::lock_guard lock(mutex_);
  oauth_user_ = std::move(user);
}

void FakeVeltarion::accept_token(const std::string& token, ApiUser user) {
  std::lock_guard lock(mutex_);
  accepted_[token] = std::move(user);
}

void FakeVeltarion::set_accounts(std::vector<std::string> accounts_json) {
  std::lock_guard lock(mutex_);
  accounts_ = std::move(accounts_json);
}

void FakeVeltarion::set_projects(std::vector<std::string> projects_json, int page_size) {
  std::lock_guard lock(mutex_);
  projects_ = std::move(projects_json);
  page_size_ = page_size;
}

// Give the path without a query: "/api/v2/projects" serves any page, while a key with "?page=2"
// would never match.
void FakeVeltarion::script_api_answer(const std::string& path, Answer answer) {
  std::lock_guard lock(mutex_);
  scripted_api_[path].push_back(std::move(answer));
}

// Returns a copy made under the lock, so the caller can go through it while further requests come
// in.
std::vector<std::string> FakeVeltarion::api_requests() const {
  std::lock_guard lock(mutex_);
  return api_requests_;
}

std::vector<FakeVeltarion::Form> FakeVeltarion::token_requests() const {
  std::lock_guard lock(mutex_);
  return token_requests_;
}

std::vector<FakeVeltarion::Form> FakeVeltarion::revoke_requests() const {
  std::lock_guard lock(mutex_);
  return revoke_requests_;
}

std::vector<std::string> FakeVeltarion::authorize_queries() const {
  std::lock_guard lock(mutex_);
  return authorize_queries_;
}

std::string FakeVeltarion::current_refresh_token() const {
  std::lock_guard lock(mutex_);
  return refresh_token_;
}

}  // namespace vx_test
