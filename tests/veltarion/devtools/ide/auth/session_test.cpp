/*
 * Drives AuthSession and the login functions through the fake services and checks both what a call
 * returns and what reaches the editor. Most tests configure a session, change the World, trigger a
 * new computation and then count the notifications. Retries, sign-in waits and the credential
 * watch run on other threads. Tests therefore wait for a notification where one is expected, and
 * sleep briefly before checking that none came.
 */
#include "veltarion/devtools/ide/auth/session.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "support/log_capture.hpp"
#include "support/temp_dir.hpp"
#include "veltarion/devtools/config.hpp"
#include "veltarion/devtools/ide/auth/login.hpp"
#include "veltarion/devtools/ide/auth/session_fakes.hpp"

namespace vx_test::ide_auth {
namespace {

using namespace std::chrono_literals;

// The session is declared last and so destroyed first, while the recorder that its notify function
// points to still exists.
class SessionTest : public ::testing::Test {
 protected:
  std::shared_ptr<World> world = std::make_shared<World>();
  Notifications notes;
  std::unique_ptr<AuthSession> session;

  // Replaces any earlier session, so references returned by previous calls become invalid. The
  // World and the recorded notifications carry over.
  AuthSession& make(SessionOptions options = {}) {
    session = std::make_unique<AuthSession>(notes.fn(), std::move(options), fake_services(world));
    return *session;
  }
  void set_credential(std::optional<std::string> source) {
    std::lock_guard hold(world->mutex);
    world->credential = std::move(source);
  }
  void set_unreachable(bool value) {
    std::lock_guard hold(world->mutex);
    world->unreachable = value;
  }
};

std::optional<std::string> code_of(const AuthStatus& s) { return s.error ? std::optional(s.error->code) : std::nullopt; }

// ---- publication ------------------------------------------------------------------------

TEST_F(SessionTest, FirstStatusIsNeverNotifiedAndOnlyChangesReachTheEditor) {
  auto& s = make();
  s.configure({});                       // opted in; quiet first status
  EXPECT_EQ(notes.count(), 0u);
  s.refresh();                           // same status: nothing
  EXPECT_EQ(notes.count(), 0u);
  // The change has to go through a quiet refresh first: the stored status is what later ones are
  // compared with, even if the editor never saw it.
  set_credential(kSourceSettingToken);
  s.refresh(RefreshOptions{std::nullopt, true});  // changed but quiet: stored only
  EXPECT_EQ(notes.count(), 0u);
  s.refresh();                           // equal to the quiet one: nothing
  EXPECT_EQ(notes.count(), 0u);
  // Taking the credential away again makes the status differ from the quietly stored one, so this
  // refresh is the first to notify.
  set_credential(std::nullopt);
  auto published = s.refresh();
  ASSERT_EQ(notes.count(), 1u);
  EXPECT_EQ(notes.seen()[0], published);
  EXPECT_EQ(published.state, std::string(kStateSignedOut));
  EXPECT_EQ(*s.state()->status, published);
}

TEST_F(SessionTest, BeforeOptInNothingIsNotifiedAndNoRetryIsScheduled) {
  // The second value is the retry delay in milliseconds. At 20 ms the sleep of 100 ms below leaves
  // room for several retries, so their absence means something.
  auto& s = make(SessionOptions{120000, 20, 300, false, {}});
  set_unreachable(true);
  auto first = s.status();
  EXPECT_EQ(code_of(first), std::optional<std::string>(kNetwork));
  set_credential(kSourceSettingToken);
  s.refresh();
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(notes.count(), 0u);
  // One computation comes from status() and one from refresh(); a third could only be a retry.
  EXPECT_EQ(world->computed(), 2);  // no retry ran
  EXPECT_FALSE(s.configured());
}

// The status must stay equal through the failed retries, since an unchanged status is not
// notified. Only the recovery, which drops the error, reaches the editor.
TEST_F(SessionTest, NetworkFailureRetriesInTheBackgroundUntilTheServiceAnswers) {
  auto& s = make(SessionOptions{120000, 30, 300, false, {}});
  set_credential(kSourceSettingToken);
  set_unreachable(true);
  auto first = s.configure({});
  EXPECT_EQ(first.state, std::string(kStateSignedIn));  // kept signed in, carrying the failure
  EXPECT_EQ(code_of(first), std::optional<std::string>(kNetwork));
  // Several network statuses within the delay still ask for one retry.
  s.refresh(RefreshOptions{std::nullopt, true});
  s.refresh(RefreshOptions{std::nullopt, true});
  std::this_thread::sleep_for(100ms);  // a few retries, each unchanged: no notification
  EXPECT_EQ(notes.count(), 0u);
  set_unreachable(false);
  // No call is made on the session here: the notification has to come from the background retry
  // alone.
  ASSERT_TRUE(notes.wait_for(1));
  EXPECT_FALSE(notes.seen()[0].error);
  // The whole name, though the system keeps only 15 characters of it.
  EXPECT_TRUE(world->computed_on("vx-ide-auth-retry"));
  // The count is read once the recovery has arrived. Another round of the 30 ms retry would show
  // within the following 100 ms.
  int after = world->computed();
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(world->computed(), after);  // the series ended
}

// The last status stays readable after close(), and refresh() keeps working, but nothing is
// scheduled or notified any more.
TEST_F(SessionTest, CloseStopsRetriesAndIsIdempotent) {
  auto& s = make(SessionOptions{120000, 20, 300, false, {}});
  set_unreachable(true);
  s.configure({});
  s.close();
  s.close();
  // Taken after close() has returned, so a retry still running past that point would raise the
  // count and fail the test.
  int after = world->computed();
  std::this_thread::sleep_for(80ms);
  EXPECT_EQ(world->computed(), after);
  EXPECT_TRUE(s.state()->status.has_value());
  s.refresh();  // a network status after close is stored; no retry, no failure
  set_unreachable(false);
  s.refresh();  // changed, but the editor's channel may be gone
  EXPECT_EQ(notes.count(), 0u);
}

TEST_F(SessionTest, CloseInterruptsARetryThatIsWaitingForTheService) {
  auto& s = make(SessionOptions{120000, 10, 300, false, {}});
  set_unreachable(true);
  // Must be set before configure(), which schedules the retry; otherwise the retry could finish
  // its computation without being held.
  world->hold_retries = true;
  s.configure({});
  // Waits up to five seconds for the retry to be inside the fake computation, so that close()
  // really meets a blocked thread.
  for (int i = 0; i < 500 && !world->retry_holding; ++i) std::this_thread::sleep_for(10ms);
  ASSERT_TRUE(world->retry_holding);
  s.close();
  // Checked with no wait, so close() may return only after the retry thread has noticed the
  // interruption.
  EXPECT_TRUE(world->retry_interrupted);
}

// ---- kept sign-in errors and pending logins --------------------------------------------------

TEST_F(SessionTest, AttemptErrorsStayOnSignedOutStatusesUntilCleared) {
  auto& s = make();
  s.configure({});
  // Stands for a sign-in attempt that failed. The next refresh passes no error, so a timeout that
  // still shows must have been remembered by the session.
  s.refresh(RefreshOptions{auth::error(kTimeout), true});
  auto later = s.refresh(RefreshOptions{std::nullopt, true});
  EXPECT_EQ(code_of(later), std::optional<std::string>(kTimeout));
  // recheck() is the explicit request for a fresh status, and it forgets the kept error where a
  // plain refresh() does not.
  EXPECT_EQ(code_of(s.recheck()), std::nullopt);
  // "auth/network" is never kept.
  s.refresh(RefreshOptions{auth::error(kNetwork), true});
  EXPECT_EQ(code_of(s.refresh(RefreshOptions{std::nullopt, true})), std::nullopt);
  // A signed-in status drops a kept error and never shows it.
  s.refresh(RefreshOptions{auth::error(kCancelled), true});
  set_credential(kSourceSettingToken);
  EXPECT_EQ(code_of(s.refresh()), std::nullopt);
  // Signing out again shows that the kept error was really dropped while signed in and not just
  // hidden.
  set_credential(std::nullopt);
  EXPECT_EQ(code_of(s.refresh()), std::nullopt);
}

// The whole browser sign-in: start() publishes the signing-in status, the sign-in thread waits in
// the flow, and its end publishes the final status. As long as the login is pending, further
// starts and refreshes must not disturb it.
TEST_F(SessionTest, BrowserSignInNotifiesSigningInThenSignedIn) {
  auto& s = make();
  s.configure({});
  auto record = login::start(s);
  ASSERT_EQ(notes.count(), 1u);
  EXPECT_EQ(notes.seen()[0].state, std::string(kStateSigningIn));
  EXPECT_EQ(notes.seen()[0].login, std::optional<LoginRecord>(record));
  EXPECT_EQ(record.login_id.size(), 36u);
  // A second start answers the same login and binds nothing new.
  EXPECT_EQ(login::start(s), record);
  EXPECT_EQ(world->flows.size(), 1u);
  EXPECT_EQ(notes.count(), 1u);
  // Every status published meanwhile is "signing-in".
  EXPECT_EQ(s.refresh().state, std::string(kStateSigningIn));

  // Set before the flow completes, because the sign-in thread computes the new status as soon as
  // its wait ends and would otherwise find no credential.
  set_credential(kSourceOauth);
  world->last_flow()->complete();
  ASSERT_TRUE(notes.wait_for(2));
  auto done = notes.seen()[1];
  EXPECT_EQ(done.state, std::string(kStateSignedIn));
  EXPECT_FALSE(done.login);
  EXPECT_FALSE(s.pending_login());
  EXPECT_TRUE(world->computed_on("vx-ide-login-"));
}

// The cancelled status goes back to the caller as the return value, so the editor is not notified
// of it as well.
TEST_F(SessionTest, CancelAnswersCancelledQuietlyAndTheWaitsOutcomeIsIgnored) {
  auto& s = make();
  s.configure({});
  auto record = login::start(s);
  auto flow = world->last_flow();
  auto cancelled = login::cancel(s, record.login_id);
  EXPECT_EQ(cancelled.state, std::string(kStateSignedOut));
  EXPECT_EQ(code_of(cancelled), std::optional<std::string>(kCancelled));
  flow->wait_done();
  EXPECT_TRUE(flow->cancelled());
  // The flow is done before the sign-in thread has handled its outcome; the pause gives a wrong
  // notification time to appear.
  std::this_thread::sleep_for(30ms);
  EXPECT_EQ(notes.count(), 1u);  // only the signing-in status
  // An unknown id changes nothing.
  EXPECT_EQ(login::cancel(s, "stale"), cancelled);
}

// A failure in the wait has no caller to answer, so it is notified. It then stays on later
// statuses, as the second check shows.
TEST_F(SessionTest, TimedOutSignInIsPublishedAndKept) {
  auto& s = make();
  s.configure({});
  login::start(s);
  world->last_flow()->complete(kTimeout);
  ASSERT_TRUE(notes.wait_for(2));
  EXPECT_EQ(code_of(notes.seen()[1]), std::optional<std::string>(kTimeout));
  EXPECT_EQ(code_of(s.refresh()), std::optional<std::string>(kTimeout));
}

// The refusal comes before any flow exists, so no signing-in status is published. The single
// notification is the signed-out one that says why, and the caller gets the error too.
TEST_F(SessionTest, StartRefusedForMissingOAuthMarksTheServiceAndFails) {
  auto& s = make();
  s.configure({});
  world->start_fails_with = kOauthUnsupported;
  EXPECT_THROW(login::start(s), ErrorWithData);
  ASSERT_EQ(notes.count(), 1u);
  EXPECT_EQ(code_of(notes.seen()[0]), std::optional<std::string>(kOauthUnsupported));
  EXPECT_EQ(notes.seen()[0].oauth_supported, std::optional<bool>(false));
  EXPECT_FALSE(s.pending_login());
  // The next status request probes again; a service that gained OAuth loses the error.
  world->probe_answer = true;
  auto rechecked = s.recheck();
  EXPECT_EQ(code_of(rechecked), std::nullopt);
  // The probe's answer replaces the stored "not supported", so knowledge gained from a refusal is
  // not final.
  EXPECT_EQ(s.state()->oauth_supported, std::optional<bool>(true));
}

// By the time the signing-in status is published the flow already exists, so an exception from the
// editor must not leave a pending login or an open listener behind.
TEST_F(SessionTest, FailureWhilePublishingSigningInEndsTheLoginAndItsListener) {
  std::atomic<bool> fail{false};
  // Built directly and not with make(), because the notify function here has to throw on demand.
  session = std::make_unique<AuthSession>(
      [&](const AuthStatus&) {
        if (fail) throw std::runtime_error("editor gone");
      },
      SessionOptions{}, fake_services(world));
  session->configure({});
  fail = true;
  EXPECT_THROW(login::start(*session), std::runtime_error);
  auto flow = world->last_flow();
  ASSERT_TRUE(flow);
  // Nothing waits before these checks, so the clean-up has to be complete when start() throws.
  EXPECT_TRUE(flow->cancelled());
  EXPECT_TRUE(flow->listener_stopped());
  EXPECT_FALSE(session->pending_login());
  // A later start begins afresh.
  fail = false;
  login::start(*session);
  EXPECT_EQ(world->flows.size(), 2u);
}

// A probe is made only when the service is recorded as lacking OAuth. If that probe fails, the old
// knowledge and its error stay, since an unreachable service proves nothing about OAuth.
TEST_F(SessionTest, ReprobeOnlyWhenOAuthIsKnownMissing) {
  auto& s = make();
  s.configure({});
  s.recheck();
  EXPECT_EQ(world->probes, 0);  // unknown: never probed
  s.mark_oauth_unsupported();
  world->probe_unreachable = true;
  auto still = s.recheck();
  EXPECT_EQ(world->probes, 1);
  EXPECT_EQ(code_of(still), std::optional<std::string>(kOauthUnsupported));
  EXPECT_EQ(s.state()->oauth_supported, std::optional<bool>(false));
}

// ---- configuration ----------------------------------------------------------------------------

TEST_F(SessionTest, ConfigureKeepsOAuthKnowledgeAndLoginOnlyForTheSameService) {
  auto& s = make();
  s.configure({"https://vx.corp", std::nullopt});
  auto record = login::start(s);
  // Only the token differs and the address is the same, so the pending login survives. Having
  // started a login also counts as proof that the service supports OAuth.
  auto same = s.configure({"https://vx.corp", "tok"});
  EXPECT_EQ(same.state, std::string(kStateSigningIn));
  EXPECT_EQ(s.state()->oauth_supported, std::optional<bool>(true));
  auto flow = world->last_flow();
  std::size_t before = notes.count();
  // A new address ends the login, which belonged to the other service, and resets the OAuth
  // knowledge to unknown, not to false.
  auto other = s.configure({"https://other.corp", std::nullopt});
  EXPECT_FALSE(other.login);
  EXPECT_TRUE(flow->cancelled());
  EXPECT_EQ(s.state()->oauth_supported, std::nullopt);
  flow->wait_done();
  std::this_thread::sleep_for(30ms);
  EXPECT_EQ(notes.count(), before);
  // Identical settings twice: recomputed both times, nothing notified.
  int computed = world->computed();
  EXPECT_EQ(s.configure({"https://other.corp", std::nullopt}), s.configure({"https://other.corp", std::nullopt}));
  EXPECT_EQ(world->computed(), computed + 2);
  EXPECT_EQ(notes.count(), before);
  // An empty answer means the session was already configured, so opting in had nothing to do.
  EXPECT_EQ(s.opt_in(), std::nullopt);
  (void)record;
}

// Opting in does the work of configure() when the editor has sent no settings: the environment is
// applied with no address, which resolves to the default service.
TEST_F(SessionTest, OptInOnAFreshSessionConfiguresWithNothingSet) {
  auto& s = make();
  auto status = s.opt_in();
  ASSERT_TRUE(status);
  EXPECT_TRUE(s.configured());
  EXPECT_EQ(s.server()->source, "default");
  EXPECT_EQ(world->applied.back(), std::nullopt);
}

// ---- credentials -------------------------------------------------------------------------------

TEST_F(SessionTest, RequireAuthFailsNotSignedInAndPublishesARevokedSession) {
  auto& s = make();
  s.configure({});
  // The caller gets the same "not signed in" code for a missing credential and for a revoked one.
  // The actual reason appears only in the published status, which the second half checks.
  try {
    s.require_auth();
    FAIL();
  } catch (const ErrorWithData& e) {
    EXPECT_EQ(e.data()[kAuthErrorKey], kNotSignedIn);
  }
  set_credential(kSourceOauth);
  // Stores and publishes the signed-in status first, so that the revocation below is a change and
  // adds exactly one notification.
  s.refresh();
  std::size_t before = notes.count();
  {
    std::lock_guard hold(world->mutex);
    world->revoked = true;
  }
  try {
    s.require_auth();
    FAIL();
  } catch (const ErrorWithData& e) {
    EXPECT_EQ(e.data()[kAuthErrorKey], kNotSignedIn);
  }
  ASSERT_EQ(notes.count(), before + 1);
  EXPECT_EQ(code_of(notes.seen().back()), std::optional<std::string>(kSessionRevoked));
  EXPECT_EQ(s.active_token(), std::nullopt);
}

// Unlike require_auth(), a missing token is an ordinary answer here: an unreachable service gives
// an empty result and no exception reaches the caller.
TEST_F(SessionTest, ActiveTokenNeedsOptInAndSwallowsCredentialFailures) {
  auto& s = make();
  set_credential(kSourceSettingToken);
  EXPECT_EQ(s.active_token(), std::nullopt);  // not opted in: no credential handed out
  s.configure({});
  EXPECT_EQ(s.active_token(), std::optional<std::string>("token-of-setting-token"));
  set_unreachable(true);
  EXPECT_EQ(s.active_token(), std::nullopt);
}

// ---- account switch and sign-out ---------------------------------------------------------------

TEST_F(SessionTest, SwitchesThatEndSignedOutRememberTheFirstPinAndAFailedSignInRestoresIt) {
  auto& s = make();
  const std::string url = "https://cloud.example";
  // Account 1 starts out pinned and has a stored session; 2 and 3 have none, so switching to
  // either ends signed out.
  world->pins[url] = "1";
  world->slots["1"] = true;
  world->credential = kSourceOauth;
  world->account = "1";
  s.configure({});
  auto to2 = s.switch_account("2");
  EXPECT_EQ(to2.state, std::string(kStateSignedOut));
  s.switch_account("3");
  // Going from 1 to 2 to 3 remembers 1, not 2. The pin to return to is the last one that worked,
  // and a second switch must not overwrite it.
  EXPECT_EQ(s.state()->pin_restore, (std::optional<PinRestore>(PinRestore{url, "1"})));
  EXPECT_EQ(notes.count(), 0u);
  // With this option the first notification awaited below is already the final status, so no
  // signing-in one is expected.
  login::start(s, login::StartOptions{true});
  world->last_flow()->complete(kTimeout);
  ASSERT_TRUE(notes.wait_for(1));
  // The timeout restores pin 1, whose slot exists, so the user ends signed in again despite the
  // failed attempt.
  EXPECT_EQ(world->pins[url], std::optional<std::string>("1"));
  EXPECT_FALSE(s.state()->pin_restore);
  EXPECT_EQ(notes.seen().back().state, std::string(kStateSignedIn));
}

// Account 4 has no slot, so a return point is remembered even though nothing was pinned before.
// Account 5 has one, the switch succeeds, and the return point must go or a later failed sign-in
// would undo it.
TEST_F(SessionTest, SwitchToAnAccountWithASlotForgetsTheRememberedPin) {
  auto& s = make();
  world->slots["5"] = true;
  s.configure({});
  s.switch_account("4");
  EXPECT_TRUE(s.state()->pin_restore);
  auto to5 = s.switch_account("5");
  EXPECT_EQ(to5.state, std::string(kStateSignedIn));
  EXPECT_EQ(to5.account->id, "5");
  EXPECT_FALSE(s.state()->pin_restore);
}

TEST_F(SessionTest, LogoutAbandonsThePendingSignInAndKeepsATokenSetting) {
  auto& s = make();
  s.configure({std::nullopt, "tok"});
  set_credential(kSourceSettingToken);
  login::start(s);
  auto flow = world->last_flow();
  auto out = s.logout();
  EXPECT_EQ(world->logouts, 1);
  EXPECT_FALSE(out.login);
  // The token setting outlives the logout, so the result is signed in, without the abandoned
  // login.
  EXPECT_EQ(out.state, std::string(kStateSignedIn));
  flow->wait_done();
  std::this_thread::sleep_for(30ms);
  EXPECT_EQ(notes.count(), 1u);  // only the signing-in status
}

// ---- credential-change watch -------------------------------------------------------------------

TEST_F(SessionTest, TheWatchStartsOnceAndOnlyWhenAskedFor) {
  std::atomic<int> starts{0};
  std::atomic<int> stops{0};
  SessionOptions options;
  options.watch_credentials = true;
  options.credentials_debounce_ms = 123;
  options.start_credentials_watch = [&](AuthSession&, long debounce) {
    EXPECT_EQ(debounce, 123);
    ++starts;
    return std::function<void()>([&] { ++stops; });
  };
  // make() takes the options by value, so this set can be changed and used again for the sessions
  // below.
  auto& s = make(options);
  s.configure({});
  s.configure({"https://vx.corp", std::nullopt});
  s.opt_in();
  // A second configure() with another address and a later opt-in must not add a watch, as each
  // would call back into the same session.
  EXPECT_EQ(starts, 1);
  s.close();
  // close() must call the function that the watch starter returned, since that is the only way to
  // end the watch.
  EXPECT_EQ(stops, 1);

  options.watch_credentials = false;
  auto& quiet = make(options);
  quiet.configure({});
  EXPECT_EQ(starts, 1);

  // A session closed before the editor configures it never starts one.
  options.watch_credentials = true;
  auto& closed = make(options);
  closed.close();
  closed.configure({});
  EXPECT_EQ(starts, 1);
}

// The watch is an extra: if it fails to start, the exception is logged and configure() still
// succeeds. Two calls give one warning, so the failure is not reported each time.
TEST_F(SessionTest, AWatchThatCannotStartLeavesTheSessionUsable) {
  LogCapture logs(spdlog::level::warn);
  SessionOptions options;
  options.watch_credentials = true;
  options.start_credentials_watch = [](AuthSession&, long) -> std::function<void()> {
    throw std::runtime_error("no inotify");
  };
  auto& s = make(options);
  EXPECT_NO_THROW(s.configure({}));
  EXPECT_NO_THROW(s.configure({}));
  auto lines = logs.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Could not start credentials watch"), std::string::npos);
}

TEST_F(SessionTest, ASlotChangedByAnotherProcessIsPublished) {
  TempDir home;
  namespace config = veltarion::devtools::config;
  // Moves the home directory into the temporary one, so the watch follows files the test owns and
  // not the real credentials.
  config::set_env_overrides(config::kProcessLayer, config::OverrideMap{{"VELTARION_HOME", home.path().string()}});
  // Restores the layer even when an ASSERT leaves the test early. It is declared after the
  // directory and so runs before that is deleted.
  struct Reset {
    ~Reset() { config::set_env_overrides(config::kProcessLayer, std::nullopt); }
  } reset;
  SessionOptions options;
  options.watch_credentials = true;
  options.credentials_debounce_ms = 50;
  auto& s = make(options);
  s.configure({});
  const auto dir = home.path() / "credentials";
  // The test has not created this directory itself, so it must exist once configure() has
  // returned; without it the writes below could go unnoticed.
  ASSERT_TRUE(std::filesystem::is_directory(dir));
  int before = world->computed();
  // Temporary files of atomic writes are no slot change.
  home.write("credentials/vx-cred-123.json", "{}");
  // Four times the 50 ms debounce, so a computation wrongly caused by the temporary file would
  // have run by now.
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(world->computed(), before);
  // Comes before the file is written, because the watch recomputes the status in response to the
  // write and has to find the new credential.
  set_credential(kSourceOauth);
  home.write("credentials/slot.json", "{}");
  ASSERT_TRUE(notes.wait_for(1));
  EXPECT_EQ(notes.seen()[0].state, std::string(kStateSignedIn));
  // The session belongs to the fixture and would outlive the directory and the override, so the
  // watch is stopped while both are still in place.
  s.close();
}

}  // namespace
}  // namespace vx_test::ide_auth
