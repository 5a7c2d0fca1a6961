/*
 * Moves the editor's sign-in from one state to the next and publishes the resulting status. The
 * state is an immutable snapshot behind `cell_mutex_`, swapped by `update` and `publish`, while
 * `lock_` keeps whole transitions apart. Transitions change the snapshot or the environment first
 * and then call `refresh`, which computes a status, adds the remembered error and the pending
 * login, and hands it to `publish`. A network error there sets the retry thread to work, which
 * comes back through `refresh`. Shutdown depends on order: the retry is interrupted before the
 * session lock is taken, and threads are joined without it.
 */
#include "veltarion/devtools/ide/auth/session.hpp"

#include <chrono>
#include <condition_variable>
#include <thread>

#include <spdlog/spdlog.h>

#include "veltarion/util/log.hpp"

#include "veltarion/util/cancellation.hpp"
#include "veltarion/util/concurrent.hpp"

namespace veltarion::devtools::ide::auth {

namespace {

const std::optional<std::string>& data_auth_error(const util::Json& data, std::optional<std::string>& out) {
  out.reset();
  if (data.is_object()) {
    auto it = data.find(kAuthErrorKey);
    if (it != data.end() && it->is_string()) out = it->get<std::string>();
  }
  return out;
}

}  // namespace

// A network failure is not among these codes, so it is never remembered as the result of a sign-in
// attempt.
bool sign_in_error_code(const std::string& code) {
  return code == kCancelled || code == kPortUnavailable || code == kSessionRevoked || code == kTimeout;
}

StatusContext context(const SessionState& state) {
  return StatusContext{state.config.access_token, state.server, state.oauth_supported, state.status};
}

// An error the status already carries wins over the remembered one, and states other than
// signed-out are left alone.
AuthStatus with_sign_in_error(AuthStatus status, const SessionState& state) {
  if (state.sign_in_error && status.state == std::string(kStateSignedOut) && !status.error)
    return auth::with_error(std::move(status), state.sign_in_error);
  return status;
}

AuthStatus with_pending_login(AuthStatus status, const SessionState& state) {
  if (state.login) return signing_in(std::move(status), *state.login);
  return status;
}

bool network_error(const AuthStatus& status) { return status.error && status.error->code == kNetwork; }

// Support is a property of one service: a known false stays false while the URL is the same, and a
// new URL starts again from unknown.
std::optional<bool> oauth_supported_for(const AuthServer& server, const SessionState& previous) {
  if (previous.server && previous.server->url == server.url) return previous.oauth_supported;
  return std::nullopt;
}

ErrorWithData not_signed_in() {
  return ErrorWithData("Not signed in to Veltarion", util::Json{{kAuthErrorKey, kNotSignedIn}});
}

// ---- the retry thread ---------------------------------------------------------------------

// One thread that runs the session's retry when it falls due. Closing drops a retry not yet
// due and interrupts one that runs.
struct AuthSession::Retry {
  // Guards `due` and `stopping`. It is not re-entrant, so the loop must not hold it while the
  // session runs, because that run may call `schedule`.
  std::mutex mutex;
  std::condition_variable cv;
  std::optional<std::chrono::steady_clock::time_point> due;
  bool stopping = false;
  util::CancellationTokenPtr token = util::CancellationToken::create();
  std::thread thread;

  // False when the scheduler no longer takes work.
  bool schedule(std::chrono::milliseconds delay) {
    {
      std::lock_guard hold(mutex);
      if (stopping) return false;
      due = std::chrono::steady_clock::now() + delay;
    }
    cv.notify_all();
    return true;
  }

  void wait_loop(AuthSession& session) {
    util::set_current_thread_name("vx-ide-auth-retry");
    util::CancellationScope scope(token);
    std::unique_lock hold(mutex);
    for (;;) {
      if (stopping) return;
      if (!due) {
        cv.wait(hold);
        continue;
      }
      // Woken by a new schedule, a stop or spuriously: look again before running.
      const auto until = *due;
      // Waits on a copy of the time, since `due` can be reset or replaced while the wait has
      // released the mutex.
      cv.wait_until(hold, until);
      if (stopping) return;
      if (!due || *due > std::chrono::steady_clock::now()) continue;
      // Cleared before the run, not after it: a retry that meets another network error schedules
      // the next one from inside `session.retry()`, and a later reset would lose it.
      due.reset();
      hold.unlock();
      try {
        session.retry();
      } catch (const util::Interrupted&) {
        return;
      } catch (const std::exception& e) {
        spdlog::debug("Sign-in retry failed: {}", util::log::mask_secrets_in_log(std::string(e.what())));
      }
      hold.lock();
    }
  }

  // Takes no more work, drops a retry not yet due and interrupts one that runs.
  void interrupt() {
    {
      std::lock_guard hold(mutex);
      stopping = true;
      due.reset();
    }
    token->cancel();
    cv.notify_all();
  }
  void join() {
    // A thread cannot join itself, so when the session is closed from the retry thread the join is
    // skipped and the destructor detaches the thread instead.
    if (thread.joinable() && thread.get_id() != std::this_thread::get_id()) thread.join();
  }
};

// ---- core ---------------------------------------------------------------------------------

AuthSession::AuthSession(NotifyFn notify, SessionOptions options, SessionServices services)
    : notify_(std::move(notify)),
      options_(std::move(options)),
      services_(std::move(services)),
      state_(std::make_shared<const SessionState>()),
      retry_(std::make_unique<Retry>()) {
  // Started in the body, when all members the loop can reach are already built.
  retry_->thread = std::thread([this] { retry_->wait_loop(*this); });
}

AuthSession::~AuthSession() {
  close();
  // Ending the object ends its sign-in: the background wait must not outlive the session.
  // Its outcome then finds no pending login and publishes nothing.
  abandon_login();
  // Comes after the cancel above; otherwise the join could last until the browser calls back or
  // the sign-in times out.
  join_background();
  if (retry_->thread.joinable()) retry_->thread.detach();  // only when destroyed on that thread
}

// Starts the task on its own thread and keeps a shared `done` flag beside it, which stays at one
// address while the vector moves its entries. Each call also clears out the threads that have
// ended, so the list shrinks only when a new task starts or the session is destroyed.
void AuthSession::run_background(std::string name, std::function<void()> task) {
  std::vector<Background> finished;
  {
    std::lock_guard hold(background_mutex_);
    // Reap the waits that have ended, so a long-lived server does not keep their stacks.
    for (auto it = background_.begin(); it != background_.end();) {
      if (it->done->load()) {
        finished.push_back(std::move(*it));
        it = background_.erase(it);
      } else {
        ++it;
      }
    }
    auto done = std::make_shared<std::atomic<bool>>(false);
    background_.push_back(Background{std::thread([name = std::move(name), task = std::move(task), done] {
                                       util::set_current_thread_name(name);
                                       // An exception leaving a thread's function would end the
                                       // process, so a failed task is logged and still marked
                                       // done.
                                       try {
                                         task();
                                       } catch (const std::exception& e) {
                                         spdlog::debug("Sign-in background task failed: {}",
                                                       util::log::mask_secrets_in_log(std::string(e.what())));
                                       }
                                       done->store(true);
                                     }),
                                     done});
  }
  // Joined outside the mutex. Setting `done` is the last step of the thread's function, so these
  // joins hardly wait.
  for (auto& b : finished) b.thread.join();
}

void AuthSession::join_background() {
  std::vector<Background> threads;
  {
    std::lock_guard hold(background_mutex_);
    // Takes the list out under the mutex and joins without it, so a task that itself calls
    // `run_background` is not blocked by the join waiting for it.
    threads.swap(background_);
  }
  for (auto& b : threads)
    if (b.thread.joinable()) b.thread.join();
}

void AuthSession::close() {
  bool expected = false;
  if (!closed_.compare_exchange_strong(expected, true)) return;
  // First, so that a retry busy with the service lets go of the session lock.
  retry_->interrupt();
  std::function<void()> stop;
  {
    // Once this returns no transition is notifying and none will: the editor's channel may
    // be gone after the server stops.
    std::lock_guard<std::recursive_mutex> hold(lock_);
    notify_closed_ = true;
    // Moved out under the lock but called after its release: stopping the watch may have to wait
    // for a watch callback that is itself waiting for the session lock in `refresh`.
    stop = std::move(stop_watch_);
    stop_watch_ = nullptr;
  }
  if (stop) {
    try {
      stop();
    } catch (const std::exception& e) {
      spdlog::warn("Stopping the credentials watch failed: {}", util::log::mask_secrets_in_log(std::string(e.what())));
    }
  }
  // Also outside the session lock, which a retry still running may need before it can end.
  retry_->join();
}

// The returned snapshot never changes. Fields read from one pointer belong together, while two
// calls to `state()` may see two different states.
std::shared_ptr<const SessionState> AuthSession::state() const {
  std::lock_guard hold(cell_mutex_);
  return state_;
}

// Copies the state, lets `fn` change the copy and swaps it in, all under `cell_mutex_`, so
// concurrent updates lose nothing. `fn` must not call `state()` or `update`, because that mutex is
// not re-entrant.
template <class Fn>
void AuthSession::update(Fn&& fn) {
  std::lock_guard hold(cell_mutex_);
  auto next = std::make_shared<SessionState>(*state_);
  fn(*next);
  state_ = std::move(next);
}

AuthStatus AuthSession::status() {
  if (auto s = state()->status) return *s;
  return refresh();
}

void AuthSession::ensure_environment() {
  if (state()->server) return;
  reapply_environment();
}

// Needed after a pin change as well as at the start, because the environment layer also selects
// the account's credential slot.
void AuthSession::reapply_environment() {
  AuthServer server = services_.apply_environment(state()->config.server_url);
  update([&](SessionState& s) { s.server = std::move(server); });
}

AuthStatus AuthSession::refresh(const RefreshOptions& options) {
  return locked([&] {
    ensure_environment();
    auto snapshot = state();
    AuthStatus computed = services_.current_status(context(*snapshot), options.error);
    remember_sign_in_error(computed);
    // The sign-in error is read from the current state because the line above may just have set or
    // cleared it. The pending login goes on last, over the signed-out status it may replace.
    AuthStatus decorated = with_pending_login(with_sign_in_error(std::move(computed), *state()), *snapshot);
    return publish(decorated, options.quiet);
  });
}

// Signing in forgets the error and a new sign-in error replaces it; other results leave it. A
// cancelled sign-in therefore still shows after a later refresh that finds the user signed out
// with no error.
void AuthSession::remember_sign_in_error(const AuthStatus& computed) {
  if (computed.state == std::string(kStateSignedIn)) {
    update([](SessionState& s) { s.sign_in_error.reset(); });
  } else if (computed.error && sign_in_error_code(computed.error->code)) {
    update([&](SessionState& s) { s.sign_in_error = computed.error; });
  }
}

// Stores the status and takes the previous state in one step, so the comparison below is against
// exactly what was replaced. The mutex is released before `notify_` runs, which lets the callback
// read the state.
AuthStatus AuthSession::publish(const AuthStatus& next, bool quiet) {
  std::shared_ptr<const SessionState> previous;
  {
    std::lock_guard hold(cell_mutex_);
    previous = state_;
    auto replaced = std::make_shared<SessionState>(*state_);
    replaced->status = next;
    // A status that does not know about OAuth support leaves the earlier answer in place.
    if (next.oauth_supported) replaced->oauth_supported = next.oauth_supported;
    state_ = std::move(replaced);
  }
  // Scheduled even for a quiet publish: quiet only holds back the notification.
  if (previous->configured && network_error(next)) schedule_retry();
  if (previous->configured && !quiet && !notify_closed_ && previous->status && *previous->status != next)
    notify_(next);
  return next;
}

void AuthSession::clear_sign_in_error() {
  update([](SessionState& s) { s.sign_in_error.reset(); });
}

void AuthSession::schedule_retry() {
  bool expected = false;
  // While one retry is pending, further network errors neither add another nor push the due time
  // back.
  if (!retry_pending_.compare_exchange_strong(expected, true)) return;
  // A closed session takes no more retries; the status itself stands.
  if (!retry_->schedule(std::chrono::milliseconds(options_.network_retry_ms))) retry_pending_.store(false);
}

void AuthSession::retry() {
  // Cleared before the refresh so that a service still out of reach can schedule the next attempt;
  // with the default options that makes one about every 60000 ms.
  retry_pending_.store(false);
  auto last = state()->status;
  if (last && network_error(*last)) refresh();
}

// ---- configuration and credential access ----------------------------------------------------

AuthStatus AuthSession::configure(const SessionConfig& config) {
  return locked([&] {
    auto previous = state();
    AuthServer server = services_.apply_environment(config.server_url);
    // A pending sign-in and a held pin belong to the service they were started on, so both are
    // dropped when the URL changes. `previous` is a snapshot and still shows the old server for
    // the OAuth check that follows.
    if (!previous->server || previous->server->url != server.url) {
      abandon_login();
      update([](SessionState& s) { s.pin_restore.reset(); });
    }
    std::optional<bool> oauth = oauth_supported_for(server, *previous);
    update([&](SessionState& s) {
      s.configured = true;
      s.config = config;
      s.server = server;
      s.oauth_supported = oauth;
    });
    ensure_credentials_watch();
    return refresh(RefreshOptions{std::nullopt, true});
  });
}

std::optional<AuthStatus> AuthSession::opt_in() {
  return locked([&]() -> std::optional<AuthStatus> {
    // Checked under the session lock, so two requests arriving together cannot both configure, and
    // an editor's own configuration is not overwritten with the empty one.
    if (configured()) return std::nullopt;
    return configure(SessionConfig{});
  });
}

AuthStatus AuthSession::recheck() {
  return locked([&] {
    clear_sign_in_error();
    // Before the refresh, because the computed status takes the OAuth knowledge from the state.
    reprobe_oauth();
    return refresh(RefreshOptions{std::nullopt, true});
  });
}

devtools::auth::core::EffectiveAuth AuthSession::require_auth() {
  try {
    // Called for its effect: the first call applies the environment, so the context below has a
    // server.
    status();
    auto auth = services_.active_auth(context(*state()));
    if (auth) return *auth;
    throw not_signed_in();
  } catch (const ErrorWithData& e) {
    std::optional<std::string> code;
    // The `not_signed_in` thrown above lands here too and is passed on unchanged. A revoked
    // session is first published as an error, then reported to the caller as not signed in.
    if (data_auth_error(e.data(), code) && *code == kSessionRevoked) {
      refresh(RefreshOptions{auth::error(kSessionRevoked), false});
      throw not_signed_in();
    }
    throw;
  }
}

std::optional<std::string> AuthSession::active_token() {
  if (!configured()) return std::nullopt;
  try {
    return require_auth().access_token;
  } catch (const ErrorWithData&) {
    return std::nullopt;
  }
}

// ---- account switch and sign-out -------------------------------------------------------------

AuthStatus AuthSession::switch_account(const std::string& account_id) {
  return locked([&] {
    auto current = server();
    const std::string url = current ? current->url : std::string();
    // Read before the new pin overwrites it. A pin already held is kept: with A pinned, a switch
    // to B and then to C that both end signed out still holds A, the last account that worked
    // before them.
    PinRestore keep = state()->pin_restore ? *state()->pin_restore
                                           : PinRestore{url, services_.pinned_account(url)};
    services_.pin_account(url, account_id);
    reapply_environment();
    AuthStatus status = refresh(RefreshOptions{std::nullopt, true});
    // Signed out means the new account still needs a browser sign-in. The old pin is held until
    // that ends, and `settle_login` then restores or drops it.
    if (status.state == std::string(kStateSignedOut))
      update([&](SessionState& s) { s.pin_restore = keep; });
    else
      update([](SessionState& s) { s.pin_restore.reset(); });
    return status;
  });
}

AuthStatus AuthSession::logout() {
  return locked([&] {
    // First, so that the outcome of a sign-in still waiting finds no pending login and cannot
    // change the status after the sign-out.
    abandon_login();
    clear_sign_in_error();
    services_.logout();
    return refresh(RefreshOptions{std::nullopt, true});
  });
}

// ---- pending browser sign-in ---------------------------------------------------------------

AuthStatus AuthSession::begin_login(const LoginRecord& login, LoginFlowPtr flow, const RefreshOptions& options) {
  return locked([&] {
    update([&](SessionState& s) {
      // Login and flow are set in one update, so no reader sees one without the other.
      s.login = login;
      s.flow = std::move(flow);
      s.oauth_supported = true;
      s.sign_in_error.reset();
    });
    return refresh(options);
  });
}

std::optional<AuthStatus> AuthSession::end_login(const std::string& login_id, const RefreshOptions& options) {
  return locked([&]() -> std::optional<AuthStatus> {
    auto s = state();
    // A late outcome of a sign-in that was abandoned or replaced carries another id and changes
    // nothing.
    if (!s->login || s->login->login_id != login_id) return std::nullopt;
    // Cleared before settling; otherwise the refresh would still decorate the status as signing
    // in.
    update([](SessionState& st) {
      st.login.reset();
      st.flow.reset();
    });
    return settle_login(options);
  });
}

AuthStatus AuthSession::settle_login(const RefreshOptions& options) {
  // The pin goes back before the refresh, so the published status is that of the account in force
  // before the switch.
  if (options.error)
    restore_pin();
  else
    update([](SessionState& s) { s.pin_restore.reset(); });
  return refresh(options);
}

void AuthSession::restore_pin() {
  auto held = state()->pin_restore;
  if (!held) return;
  update([](SessionState& s) { s.pin_restore.reset(); });
  // An empty account id is passed on as it is: it means there was no pin before the switch.
  services_.pin_account(held->server_url, held->account_id);
  reapply_environment();
}

// The start failed before a login was recorded, so there is no id for `end_login` to match; a held
// pin still has to be restored.
AuthStatus AuthSession::fail_start(const AuthError& error) {
  return locked([&] { return settle_login(RefreshOptions{error, false}); });
}

void AuthSession::abandon_login() {
  locked([&] {
    LoginFlowPtr flow = state()->flow;
    if (!flow) return;
    // Cancelled while the lock is held: the background wait wakes, but its `end_login` gets the
    // lock only after the login below is cleared. No status is published here; callers refresh
    // where they need one.
    flow->cancel();
    update([](SessionState& s) {
      s.login.reset();
      s.flow.reset();
    });
  });
}

// Login and flow come from one snapshot, so the flow returned is the one for this id; another id
// gives null.
LoginFlowPtr AuthSession::pending_flow(const std::string& login_id) const {
  auto s = state();
  if (s->login && s->login->login_id == login_id) return s->flow;
  return nullptr;
}

// ---- OAuth support knowledge ----------------------------------------------------------------

void AuthSession::mark_oauth_unsupported() {
  update([](SessionState& s) { s.oauth_supported = false; });
}

void AuthSession::reprobe_oauth() {
  locked([&] {
    // Asks the service only when support is known to be missing. Unknown and true are left as they
    // are, so a recheck normally costs no probe.
    if (state()->oauth_supported != std::optional<bool>(false)) return;
    bool supported = false;
    try {
      supported = services_.probe_oauth();
    } catch (const ErrorWithData&) {
      supported = false;  // unreachable: nothing learnt
    }
    if (supported) update([](SessionState& s) { s.oauth_supported = true; });
  });
}

// ---- credential-change watch ----------------------------------------------------------------

void AuthSession::ensure_credentials_watch() {
  // Callers hold the session lock, which `close` takes too: a closed session starts nothing
  // that nobody would stop.
  if (!options_.watch_credentials || notify_closed_) return;
  bool expected = false;
  // The flag stays set after a failed start, so the failure is logged once and the session goes on
  // without a watch.
  if (!watch_started_.compare_exchange_strong(expected, true)) return;
  try {
    StartWatchFn start = options_.start_credentials_watch ? options_.start_credentials_watch : watch_credentials;
    auto stop = start(*this, options_.credentials_debounce_ms);
    locked([&] { stop_watch_ = std::move(stop); });
  } catch (const std::exception& e) {
    spdlog::warn("Could not start credentials watch: {}", util::log::mask_secrets_in_log(std::string(e.what())));
  }
}

}  // namespace veltarion::devtools::ide::auth
