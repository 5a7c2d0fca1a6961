/*
 * Follows stored credentials through get_token: load the slot, return it if the access token has
 * enough time left, otherwise refresh under the store's lock file and save the rotated pair.
 * MemoryStore records saves and deletions, and the fake service records requests, so the tests can
 * tell which path was taken. A refused refresh gives no token and deletes the slot only for
 * certain error codes, while an unreachable service throws and leaves the slot alone. The smaller
 * tests cover the expiry check, the merging of a refresh answer into stored credentials and the
 * printed expiry time.
 */
#include "veltarion/devtools/auth/oauth2_token.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>

#include "support/fake_veltarion.hpp"
#include "support/temp_dir.hpp"
#include "veltarion/devtools/errors.hpp"

namespace veltarion::devtools::auth {
namespace {

using nlohmann::ordered_json;

// Wall-clock milliseconds since the epoch, the unit in which "expires-at" is stored.
std::int64_t now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// One slot in memory; the lock file lies in a temporary folder.
struct MemoryStore : CredentialStore {
  vx_test::TempDir dir;
  // Several threads call the store at once in the concurrency test, so each method that touches
  // the slot or the records takes this mutex.
  std::mutex mutex;
  std::optional<StoredCredentials> slot;
  // Keeps each save in order, so that a test can count them as well as read the last one.
  std::vector<StoredCredentials> saved;
  int deletes = 0;
  std::optional<StoredCredentials> load_credentials(const SimpleClient&) override {
    std::lock_guard lock(mutex);
    return slot;
  }
  StoredCredentials save_credentials(const SimpleClient&, const StoredCredentials& c) override {
    std::lock_guard lock(mutex);
    slot = c;
    saved.push_back(c);
    return c;
  }
  void delete_credentials(const SimpleClient&) override {
    std::lock_guard lock(mutex);
    slot.reset();
    ++deletes;
  }
  // Each store has its own folder, so two stores never wait for each other's lock. The path
  // doesn't change, so no mutex is needed.
  std::filesystem::path lock_file(const SimpleClient&) override { return dir.path() / "slot.lock"; }
};

// Ran out one second ago, which forces a refresh. The odd scope "kept" shows later whether the
// stored scopes survived.
StoredCredentials expired(const std::string& refresh_token) {
  return {{"url", "u"}, {"client-id", "vx-cli"}, {"access-token", "old"}, {"refresh-token", refresh_token},
          {"expires-at", now_ms() - 1000}, {"scopes", {"kept"}}};
}

TEST(AccessTokenValid, NeedsMoreThanAMinuteLeft) {
  // With exactly the buffer left, the token already counts as expired, and the clock can only move
  // further on before the check. The next line uses twice the buffer to leave room for a slow run.
  EXPECT_EQ(access_token_valid(ordered_json{{"expires-at", now_ms() + kRefreshBufferMs}}), false);
  EXPECT_EQ(access_token_valid(ordered_json{{"expires-at", now_ms() + 2 * kRefreshBufferMs}}), true);
  EXPECT_EQ(access_token_valid(ordered_json{{"expires-at", now_ms() - 1}}), false);
  // A false expiry means expired, a missing one gives no verdict at all, and text in its place is
  // an error.
  EXPECT_EQ(access_token_valid(ordered_json{{"expires-at", false}}), false);
  EXPECT_EQ(access_token_valid(ordered_json{{"access-token", "a"}}), std::nullopt);
  EXPECT_EQ(access_token_valid(std::nullopt), std::nullopt);
  EXPECT_THROW(access_token_valid(ordered_json{{"expires-at", "soon"}}), std::invalid_argument);
}

TEST(RefreshedCredentials, RotationKeepsWhatTheAnswerLacks) {
  const StoredCredentials stored = expired("r0");
  // The expiry is the given time plus whole seconds: 1000 + 3600 * 1000 = 3601000, with the .9
  // dropped. Comparing ordered_json also compares the order of keys, so replaced values must keep
  // their place and the new "refresh-expires-at" must go last.
  const auto rotated = refreshed_credentials(stored, {"a1", "r1", 5000, 3600.9, std::nullopt}, 1000);
  EXPECT_EQ(rotated, (ordered_json{{"url", "u"}, {"client-id", "vx-cli"}, {"access-token", "a1"},
                                   {"refresh-token", "r1"}, {"expires-at", 3601000}, {"scopes", {"kept"}},
                                   {"refresh-expires-at", 5000}}));
  // Without a new refresh token the old one stays in use. Without a lifetime the expiry becomes
  // the given time, 1000, so the token is treated as already used up.
  const auto kept = refreshed_credentials(stored, {"a1", std::nullopt, std::nullopt, std::nullopt, {{"s"}}}, 1000);
  EXPECT_EQ(kept["refresh-token"], "r0");
  EXPECT_EQ(kept["expires-at"], 1000);
  EXPECT_EQ(kept["scopes"], ordered_json({"s"}));
  // A lifetime too large for the millisecond count throws instead of wrapping round.
  EXPECT_THROW(refreshed_credentials(stored, {"a", {}, {}, 1e300, {}}, 0), std::overflow_error);
}

TEST(HumanReadableExpiry, MillisecondsOnlyWhenPresent) {
  EXPECT_EQ(human_readable_expiry(1700000000000), "2023-11-14T22:13:20Z");
  // The milliseconds are padded to three digits: 42 becomes .042.
  EXPECT_EQ(human_readable_expiry(1700000000042), "2023-11-14T22:13:20.042Z");
  EXPECT_EQ(human_readable_expiry(std::nullopt), std::nullopt);
}

TEST(GetToken, ValidTokenIsReturnedWithoutARequest) {
  vx_test::FakeVeltarion svc;
  MemoryStore store;
  store.slot = ordered_json{{"access-token", "a"}, {"refresh-token", "r"}, {"expires-at", now_ms() + 3600000}};
  EXPECT_EQ(get_token(resolve_client("cli")(std::nullopt, svc.base_url()), store), store.slot);
  EXPECT_TRUE(svc.token_requests().empty());
}

TEST(GetToken, RefreshStoresTheRotatedToken) {
  vx_test::FakeVeltarion svc;
  svc.issue_refresh_token("r0");
  MemoryStore store;
  store.slot = expired("r0");
  // Taken before the call, so that it is a lower bound: the expiry is counted from a later moment
  // plus the 3600 seconds the service grants.
  const auto before = now_ms();
  const auto got = get_token(resolve_client("cli")(std::nullopt, svc.base_url()), store);
  ASSERT_TRUE(got);
  ASSERT_EQ(store.saved.size(), 1u);
  EXPECT_EQ(*got, store.saved[0]);
  EXPECT_EQ((*got)["refresh-token"], svc.current_refresh_token());
  EXPECT_NE((*got)["refresh-token"], "r0");
  EXPECT_EQ((*got)["url"], "u");
  // The answer named its own scopes, so they replace the stored "kept".
  EXPECT_EQ((*got)["scopes"], ordered_json({"cli.access"}));
  EXPECT_GE((*got)["expires-at"].get<std::int64_t>(), before + 3600000);
}

TEST(GetToken, NothingToRefreshMakesNoRequest) {
  vx_test::FakeVeltarion svc;
  const auto client = resolve_client("cli")(std::nullopt, svc.base_url());
  MemoryStore empty;
  EXPECT_EQ(get_token(client, empty), std::nullopt);
  MemoryStore no_refresh;
  // With no expiry the token can't be shown to be valid, and with no refresh token it can't be
  // renewed, so the caller gets nothing.
  no_refresh.slot = ordered_json{{"access-token", "a"}};
  EXPECT_EQ(get_token(client, no_refresh), std::nullopt);
  EXPECT_TRUE(svc.token_requests().empty());
}

TEST(GetToken, OnlyTerminalErrorsEndTheSession) {
  struct Case {
    vx_test::FakeVeltarion::Answer answer;
    bool deleted;
  };
  // The first three codes end the session and delete the slot. The match is exact, so the
  // upper-case spelling doesn't count, and a passing fault or an unreadable body keeps the refresh
  // token for another try.
  const Case cases[] = {
      {{400, R"({"error":"invalid_grant"})"}, true},
      {{400, R"({"error":"invalid_client"})"}, true},
      {{400, R"({"error":"expired_token"})"}, true},
      {{400, R"({"error":"INVALID_GRANT"})"}, false},
      {{400, R"({"error":"temporarily_unavailable"})"}, false},
      {{502, "<html></html>"}, false},
  };
  vx_test::FakeVeltarion svc;
  for (const auto& c : cases) {
    MemoryStore store;
    store.slot = expired("r0");
    svc.script_token_answer(c.answer);
    // The result is empty in both kinds of case; only the deletion count tells them apart.
    EXPECT_EQ(get_token(resolve_client("cli")(std::nullopt, svc.base_url()), store), std::nullopt) << c.answer.body;
    EXPECT_EQ(store.deletes, c.deleted ? 1 : 0) << c.answer.body;
    EXPECT_TRUE(store.saved.empty());
  }
}

TEST(GetToken, UnreachableServiceKeepsTheSlot) {
  MemoryStore store;
  store.slot = expired("r0");
  const auto client = resolve_client("cli")(std::nullopt, "http://no-such-host.invalid");
  try {
    // A network failure throws, where a refused refresh returns nothing, so the caller can tell
    // being offline from being signed out.
    get_token(client, store);
    ADD_FAILURE();
  } catch (const UserFacingError& e) {
    EXPECT_EQ(e.data()["auth-error"], "auth/network");
  }
  EXPECT_EQ((*store.slot)["refresh-token"], "r0");
  // The lock was released: a later call can go ahead.
  EXPECT_THROW(get_token(client, store), UserFacingError);
}

TEST(GetToken, ConcurrentCallersRefreshOnce) {
  vx_test::FakeVeltarion svc;
  svc.issue_refresh_token("r0");
  MemoryStore store;
  store.slot = expired("r0");
  const auto client = resolve_client("cli")(std::nullopt, svc.base_url());
  std::vector<std::future<std::optional<StoredCredentials>>> callers;
  // One caller refreshes while the others wait at the lock. They must read the slot again once
  // inside: with the copy loaded earlier they would send "r0", which has been spent by then.
  for (int i = 0; i < 4; ++i) callers.push_back(std::async(std::launch::async, [&] { return get_token(client, store); }));
  std::set<std::string> tokens;
  for (auto& f : callers) {
    const auto got = f.get();
    ASSERT_TRUE(got);
    tokens.insert((*got)["access-token"].get<std::string>());
  }
  EXPECT_EQ(tokens.size(), 1u);
  // A single request proves that the late callers took the stored result, not just that the tokens
  // happened to agree.
  EXPECT_EQ(svc.token_requests().size(), 1u);
}

}  // namespace
}  // namespace veltarion::devtools::auth
