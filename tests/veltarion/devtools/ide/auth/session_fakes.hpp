/*
 * Connects an AuthSession to a World that the test edits while the session runs. fake_services()
 * returns callbacks that share the World, read its fields under its mutex and count or record each
 * use. Starting a sign-in adds a FakeFlow to the World; whoever calls its finish() blocks until
 * the test completes the flow or it is cancelled. Published statuses come back through
 * Notifications, where the test can wait for them.
 */
#pragma once

// Stand-in neighbours for driving the sign-in session in tests: a scripted world that decides
// the computed status, a browser flow the test completes or fails, pins in memory, and a
// recorder of notifications.

#include <atomic>
#include <chrono>
#include <thread>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/ide/auth/session.hpp"
#include "veltarion/util/cancellation.hpp"
#include "veltarion/util/concurrent.hpp"

namespace vx_test::ide_auth {

using namespace veltarion::devtools::ide::auth;
using veltarion::devtools::ErrorWithData;
namespace auth = veltarion::devtools::ide::auth;

// Takes the address as it stands: any given URL counts as an on-premise setting, without the
// normalizing or cloud comparison of the real resolution.
inline AuthServer server_for(const std::optional<std::string>& url) {
  if (url) return AuthServer{*url, true, "setting", *url + "/configuration/user/token"};
  return AuthServer{"https://cloud.example", false, "default", "https://cloud.example/users/me/pat"};
}

// The code goes into the error's data under kAuthErrorKey, where the tests also look for it, and
// not just into the message.
inline ErrorWithData coded(const std::string& code) {
  return ErrorWithData("failed with " + code, veltarion::util::Json{{kAuthErrorKey, code}});
}

// The first outcome wins: complete() after cancel(), or the other way round, changes nothing about
// how finish() ends. An outcome set before finish() is called is kept, so finish() then returns or
// throws at once.
class FakeFlow final : public LoginFlowHandle {
 public:
  explicit FakeFlow(std::string url) : url_(std::move(url)) {}
  const std::string& authorize_url() const override { return url_; }
  // Blocks without a time limit until there is an outcome. All flags are set before the throw, so
  // wait_done() wakes for a failed sign-in as well as for a completed one.
  void finish() override {
    std::unique_lock hold(mutex_);
    waiting_ = true;
    cv_.wait(hold, [&] { return outcome_.has_value(); });
    listener_stopped_ = true;
    waiting_ = false;
    done_ = true;
    cv_.notify_all();
    if (!outcome_->empty()) throw coded(*outcome_);
  }
  void cancel() override {
    std::lock_guard hold(mutex_);
    cancelled_ = true;
    if (!outcome_) outcome_ = std::string(kCancelled);
    // With nobody inside finish() there is no one else to stop the listener, so it is marked here.
    // Otherwise finish() marks it when it wakes.
    if (!waiting_) listener_stopped_ = true;
    cv_.notify_all();
  }
  // "" completes the sign-in; a code fails it.
  void complete(const std::string& code = "") {
    std::lock_guard hold(mutex_);
    if (!outcome_) outcome_ = code;
    cv_.notify_all();
  }
  // Gives up silently after five seconds, so a caller that must know whether the flow ended has to
  // check that itself.
  void wait_done() {
    std::unique_lock hold(mutex_);
    cv_.wait_for(hold, std::chrono::seconds(5), [&] { return done_; });
  }
  bool cancelled() const {
    std::lock_guard hold(mutex_);
    return cancelled_;
  }
  bool listener_stopped() const {
    std::lock_guard hold(mutex_);
    return listener_stopped_;
  }

 private:
  std::string url_;
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  // Unset while undecided, "" for success, otherwise the failure code. It is written once and
  // never cleared.
  std::optional<std::string> outcome_;
  bool waiting_ = false;
  bool done_ = false;
  bool cancelled_ = false;
  bool listener_stopped_ = false;
};

// What the neighbours see and answer; guarded by one mutex since the session calls from its
// retry, watch and sign-in threads.
struct World {
  // Not recursive: the methods below and the fake services lock it themselves, so they must not be
  // called by a thread that already holds it.
  std::mutex mutex;
  // The credential the status computation finds: none, "oauth", "setting-token"...
  std::optional<std::string> credential;
  std::optional<std::string> account;  // account of the OAuth credential
  bool unreachable = false;            // the service cannot be reached
  bool revoked = false;                // the OAuth session cannot be used any more
  std::optional<std::string> start_fails_with;
  bool probe_answer = true;
  bool probe_unreachable = false;
  int probes = 0;
  int computations = 0;
  int logouts = 0;
  std::map<std::string, std::optional<std::string>> pins;
  // An id that is absent and one mapped to false both mean that the account has no stored session.
  std::map<std::string, bool> slots;  // account id -> has a stored session
  std::vector<std::shared_ptr<FakeFlow>> flows;
  std::vector<std::optional<std::string>> applied;
  std::vector<std::string> threads;  // the logical name of each computing thread
  // These flags are atomic because the retry thread uses them without the mutex. If it held the
  // mutex while it waits, the other callbacks and the test would block too.
  std::atomic<bool> hold_retries{false};
  std::atomic<bool> retry_holding{false};
  std::atomic<bool> retry_interrupted{false};

  std::shared_ptr<FakeFlow> last_flow() {
    std::lock_guard hold(mutex);
    return flows.empty() ? nullptr : flows.back();
  }
  // Compares only the start of the name, so "vx-ide-login-" matches whatever follows it.
  bool computed_on(const std::string& prefix) {
    std::lock_guard hold(mutex);
    for (const auto& t : threads)
      if (t.rfind(prefix, 0) == 0) return true;
    return false;
  }
  int computed() {
    std::lock_guard hold(mutex);
    return computations;
  }
};

// Each callback holds its own reference to the World, so the World lives at least as long as the
// services do.
inline SessionServices fake_services(const std::shared_ptr<World>& world) {
  SessionServices s;
  s.apply_environment = [world](const std::optional<std::string>& url) {
    std::lock_guard hold(world->mutex);
    world->applied.push_back(url);
    return server_for(url);
  };
  s.current_status = [world](const StatusContext& context, const std::optional<AuthError>& error) {
    // Only the retry thread is held back. The first status, computed on the test's own thread,
    // passes through and can schedule that retry.
    if (world->hold_retries && veltarion::util::current_thread_name() == "vx-ide-auth-retry") {
      // A service that does not answer, until the computing thread is interrupted.
      world->retry_holding = true;
      // Polls for interruption every 10 ms, at most 1000 times, so a missed interruption ends
      // after about ten seconds instead of hanging the test.
      for (int i = 0; i < 1000 && !veltarion::util::is_interrupted(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      world->retry_interrupted = veltarion::util::is_interrupted();
      veltarion::util::check_interrupted();
    }
    std::lock_guard hold(world->mutex);
    ++world->computations;
    world->threads.push_back(veltarion::util::current_thread_name());
    AuthStatus fields = empty_status();
    fields.server = context.server;
    fields.oauth_supported = context.oauth_supported;
    AuthStatus status;
    // Revocation affects OAuth only. With "oauth" and revoked the result is signed out with
    // kSessionRevoked; a setting token under the same flag stays signed in.
    if (world->credential && !(world->revoked && *world->credential == kSourceOauth)) {
      fields.credential_source = world->credential;
      if (world->account) fields.account = AuthAccount{*world->account, "Account " + *world->account};
      status = signed_in(fields);
      // An unreachable service does not sign the user out: the status keeps its credential and
      // carries the network error beside it.
      if (world->unreachable) status = with_error(status, auth::error(kNetwork));
    } else {
      if (world->revoked) fields.error = auth::error(kSessionRevoked);
      else if (world->unreachable) fields.error = auth::error(kNetwork);
      else if (context.oauth_supported == std::optional<bool>(false)) fields.error = auth::error(kOauthUnsupported);
      status = signed_out(fields);
    }
    // The caller's error only fills a gap; one that the computation found itself takes precedence.
    if (error && !status.error) status = with_error(status, error);
    return status;
  };
  s.active_auth = [world](const StatusContext&) -> std::optional<veltarion::devtools::auth::core::EffectiveAuth> {
    std::lock_guard hold(world->mutex);
    // Checked before the credential, so a revoked session throws even when no credential is set.
    // The network failure comes after it, so having no credential is an empty answer and not an
    // error.
    if (world->revoked) throw coded(kSessionRevoked);
    if (!world->credential) return std::nullopt;
    if (world->unreachable) throw coded(kNetwork);
    veltarion::devtools::auth::core::EffectiveAuth auth;
    auth.source = *world->credential;
    auth.access_token = "token-of-" + *world->credential;
    return auth;
  };
  s.probe_oauth = [world] {
    std::lock_guard hold(world->mutex);
    // Counted before the possible failure, so probes that cannot reach the service are included.
    ++world->probes;
    if (world->probe_unreachable) throw coded(kNetwork);
    return world->probe_answer;
  };
  s.start_login = [world](long) -> LoginFlowPtr {
    std::lock_guard hold(world->mutex);
    if (world->start_fails_with) throw coded(*world->start_fails_with);
    // The number of earlier flows makes each address distinct: the first ends in n=0, the second
    // in n=1.
    auto flow = std::make_shared<FakeFlow>("https://cloud.example/authorize?n=" + std::to_string(world->flows.size()));
    world->flows.push_back(flow);
    return flow;
  };
  s.logout = [world] {
    std::lock_guard hold(world->mutex);
    ++world->logouts;
    // Signing out removes only an OAuth credential, as a token from the settings is not the
    // session's to delete.
    if (world->credential == std::optional<std::string>(kSourceOauth)) world->credential.reset();
  };
  s.pinned_account = [world](const std::string& url) -> std::optional<std::string> {
    std::lock_guard hold(world->mutex);
    auto it = world->pins.find(url);
    return it == world->pins.end() ? std::nullopt : it->second;
  };
  s.pin_account = [world](const std::string& url, const std::optional<std::string>& account) {
    std::lock_guard hold(world->mutex);
    if (account) world->pins[url] = account;
    else world->pins.erase(url);
    // The pinned account's slot decides the credential.
    if (account) {
      // The count() test comes first because operator[] alone would add an entry for an unknown
      // account.
      bool has = world->slots.count(*account) && world->slots[*account];
      // Pinning "2" without a slot therefore leaves no credential, and pinning "1" again brings
      // its session back. Removing a pin leaves credential and account as they were.
      world->credential = has ? std::optional<std::string>(kSourceOauth) : std::nullopt;
      world->account = has ? account : std::nullopt;
    }
  };
  return s;
}

// The function from fn() points to this object, so the object must outlive every session that was
// given it.
class Notifications {
 public:
  NotifyFn fn() {
    return [this](const AuthStatus& s) {
      std::lock_guard hold(mutex_);
      seen_.push_back(s);
      cv_.notify_all();
    };
  }
  // Returns a copy, so the caller can look through it while other threads go on notifying.
  std::vector<AuthStatus> seen() const {
    std::lock_guard hold(mutex_);
    return seen_;
  }
  std::size_t count() const { return seen().size(); }
  // Waits until at least n notifications arrived (or the time is up).
  bool wait_for(std::size_t n, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    std::unique_lock hold(mutex_);
    return cv_.wait_for(hold, limit, [&] { return seen_.size() >= n; });
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<AuthStatus> seen_;
};

}  // namespace vx_test::ide_auth
