#include "support/fake_veltarion.hpp"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include "veltarion/util/encodings.hpp"
#include "veltarion/util/url.hpp"

namespace vx_test {

namespace {

std::string field(const FakeVeltarion::Form& form, const std::string& name) {
  for (const auto& [k, v] : form) {
    if (k == name) return v;
  }
  return "";
}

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
    const std::string query = req.target.substr(req.target.find('?') == std::string::npos ? req.target.size()
                                                                                         : req.target.find('?') + 1);
    authorize_queries_.push_back(query);
    const std::string redirect = req.get_param_value("redirect_uri");
    veltarion::util::ParamMap back;
    if (deny_) {
      back.set("error", *deny_);
    } else {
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
      const auto [challenge, redirect] = it->second;
      codes_.erase(it);
      if (veltarion::util::sha256_base64(field(form, "code_verifier")) != challenge) {
        return json_answer(res, 400, {{"error", "invalid_grant"}, {"error_description", "PKCE verification failed"}});
      }
      if (field(form, "redirect_uri") != redirect) return json_answer(res, 400, {{"error", "invalid_grant"}});
      return issue();
    }
    if (grant == "refresh_token") {
      if (refresh_token_.empty() || field(form, "refresh_token") != refresh_token_) {
        return json_answer(res, 400, {{"error", "invalid_grant"}});
      }
      return issue();
    }
    json_answer(res, 400, {{"error", "invalid_request"}});
  });
  server_->Post("/oauth2/revoke", [this](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex_);
    revoke_requests_.push_back(form_of(req));
    res.status = 200;
  });
  port_ = server_->bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // A stop before the accept loop runs would be lost.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeVeltarion::~FakeVeltarion() {
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

void FakeVeltarion::script_token_answer(Answer answer) {
  std::lock_guard lock(mutex_);
  scripted_.push_back(std::move(answer));
}

void FakeVeltarion::deny_with(std::string error) {
  std::lock_guard lock(mutex_);
  deny_ = std::move(error);
}

void FakeVeltarion::issue_refresh_token(const std::string& token) {
  std::lock_guard lock(mutex_);
  refresh_token_ = token;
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
