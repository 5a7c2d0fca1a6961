/*
 * Runs the refresh token life cycle against a database on both engines: creation, validation of a
 * presented secret, rotation, and tracing an access token back to its record. The fixture's store
 * gets its connection through a thread-local pointer, so one store object serves the test thread
 * and also workers that set their own pointer. Tests create tokens, validate a secret where they
 * need its record, then rotate or look up, and confirm the outcome in the stored rows and the
 * captured log.
 */
#include "veltarion/features/security/oauth2/token_service.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <latch>
#include <thread>

#include "support/log_capture.hpp"
#include "support/sql_engines.hpp"
#include "veltarion/features/security/oauth2/token_persistence.hpp"

namespace tp = veltarion::features::security::oauth2::token_persistence;
namespace sql = veltarion::util::sql;
using namespace std::chrono_literals;

namespace vx_test {

// The connection of the calling thread: the test's own, or one a worker thread opened.
thread_local sql::Connection* t_connection = nullptr;

// Supplies the tables, a store bound to the calling thread's connection, and a creation shortcut
// whose defaults are account 12, scope "read", 30 days for the refresh token and 3600 seconds for
// the access token.
class TokenServiceTest : public SqlEngineTest {
 protected:
  void SetUp() override {
    SqlEngineTest::SetUp();
    // A skip raised in the base SetUp ends only that function, so it has to be checked here before
    // the database is used.
    if (IsSkipped()) return;
    tp::create_token_store_tables(db());
    t_connection = &db();
  }
  void TearDown() override {
    t_connection = nullptr;
    SqlEngineTest::TearDown();
  }

  // The provider reads the pointer when it is called, not when the store is built, so the store
  // can be a member constructed before SetUp assigns the pointer.
  const tp::DbRefreshTokenPersistence store{[]() -> sql::Connection& { return *t_connection; }};

  tp::CreatedToken create(std::int64_t user, std::string client, std::optional<std::int64_t> account = 12,
                          std::optional<std::string> resource = std::nullopt, std::int64_t access_seconds = 3600) {
    return tp::create_refresh_token(store, {user, std::move(client), account, "read", std::move(resource), 30,
                                            access_seconds});
  }
};

}  // namespace vx_test

namespace {

using vx_test::TokenServiceTest;

std::int64_t now_seconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::vector<std::string> lines_with(const vx_test::LogCapture& log, const std::string& part) {
  std::vector<std::string> out;
  for (const auto& l : log.lines()) {
    if (l.find(part) != std::string::npos) out.push_back(l);
  }
  return out;
}

TEST_P(TokenServiceTest, CreatedTokenIsStoredHashedAndValidatesOnlyAsIssued) {
  vx_test::LogCapture log;
  const auto before = std::chrono::system_clock::now();
  // The clock is read before and after creation, so the expiry can be bounded from both sides
  // instead of being compared with one guessed instant.
  const std::int64_t before_s = now_seconds();
  const auto created = create(7, "ide");
  const std::int64_t after_s = now_seconds();

  EXPECT_TRUE(created.record.active);
  EXPECT_EQ(created.record.id, created.id);
  EXPECT_GE(created.record.expires_at, before + 30 * 24h);
  EXPECT_LE(created.record.expires_at, std::chrono::system_clock::now() + 30 * 24h);
  const auto info = tp::access_token_info(created.access_token);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->user_id, 7);
  EXPECT_EQ(info->account_id, 12);
  EXPECT_GE(info->expires_at, before_s + 3600);
  EXPECT_LE(info->expires_at, after_s + 3600);
  // The record and the token must carry the same expiry, and the token holds whole seconds, so the
  // record's time point has no fraction either.
  EXPECT_EQ(created.record.access_token_expires_at, tp::TimePoint(std::chrono::seconds(info->expires_at)));
  EXPECT_TRUE(tp::verify_secret(created.secret, *created.record.hashed).valid);
  EXPECT_TRUE(tp::verify_secret(created.access_token, *created.record.access_token_hashed).valid);
  EXPECT_EQ(lines_with(log, "Created OAuth2"),
            std::vector<std::string>{"info|Created OAuth2 refresh token for user=7 client=ide"});
  // No secret and no hash reaches the log.
  EXPECT_EQ(log.text().find(created.secret), std::string::npos);
  EXPECT_EQ(log.text().find(created.access_token), std::string::npos);
  EXPECT_EQ(log.text().find("pbkdf2"), std::string::npos);

  const auto stored = store.user_tokens(7);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].hashed, created.record.hashed);
  const auto found = tp::valid_token(store, created.secret);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->id, created.id);
  // Matching is on the exact text, so even a trailing '=' breaks it. The next line tries a
  // well-formed token for the same user that matches no stored hash.
  EXPECT_FALSE(tp::valid_token(store, created.secret + "="));
  EXPECT_FALSE(tp::valid_token(store, tp::new_token(7)));
  EXPECT_FALSE(tp::valid_token(store, "not a token"));

  const auto unbound = create(8, "ide", std::nullopt);
  EXPECT_EQ(store.user_tokens(8).at(0).account_id, std::nullopt);
  EXPECT_EQ(tp::access_token_info(unbound.access_token)->account_id, std::nullopt);
}

TEST_P(TokenServiceTest, CreationOutOfRangeFailsAndStoresNothing) {
  // The first two cases exceed the 32-bit id range. INT64_MAX seconds overflows when added to the
  // present time, INT64_MAX / 1000 days when turned into seconds (times 86400), and INT64_MAX / 2
  // still fits as a count of seconds but not in the finer units of a time point.
  const tp::CreationParams cases[] = {
      {2147483648LL, "ide", std::nullopt, std::nullopt, std::nullopt, 30, 3600},
      {1, "ide", 2147483648LL, std::nullopt, std::nullopt, 30, 3600},
      {1, "ide", std::nullopt, std::nullopt, std::nullopt, 30, INT64_MAX},
      {1, "ide", std::nullopt, std::nullopt, std::nullopt, INT64_MAX / 1000, 3600},
      {1, "ide", std::nullopt, std::nullopt, std::nullopt, 30, INT64_MAX / 2},
  };
  for (const auto& c : cases) {
    EXPECT_THROW(tp::create_refresh_token(store, c), std::overflow_error) << c.user_id;
  }
  EXPECT_TRUE(store.all_user_clients(0).empty());
}

TEST_P(TokenServiceTest, RotationGivesANewPairAndReuseRevokesTheUsersClient) {
  const auto created = create(7, "ide");
  // A second client of the same user, there to show that revocation stops at the pair of user and
  // client.
  const auto other_client = create(7, "cli");
  const auto presented = tp::valid_token(store, created.secret);
  ASSERT_TRUE(presented);

  vx_test::LogCapture log;
  const std::int64_t before_s = now_seconds();
  const auto rotated = tp::rotate_refresh_token(store, *presented, 600);
  ASSERT_TRUE(rotated);
  EXPECT_NE(rotated->refresh_token, created.secret);
  EXPECT_NE(rotated->id, created.id);
  const auto successor = tp::valid_token(store, rotated->refresh_token);
  ASSERT_TRUE(successor);
  EXPECT_EQ(successor->id, rotated->id);
  EXPECT_TRUE(successor->active);
  EXPECT_EQ(successor->expires_at, presented->expires_at);  // never extended
  EXPECT_EQ(successor->account_id, 12);
  EXPECT_EQ(successor->scopes, "read");
  const auto info = tp::access_token_info(rotated->access_token);
  ASSERT_TRUE(info);
  EXPECT_GE(info->expires_at, before_s + 600);
  EXPECT_LE(info->expires_at, now_seconds() + 600);
  EXPECT_EQ(successor->access_token_expires_at, tp::TimePoint(std::chrono::seconds(info->expires_at)));
  EXPECT_EQ(tp::access_token_owner(store, rotated->access_token)->id, rotated->id);
  EXPECT_EQ(lines_with(log, "Rotated"),
            std::vector<std::string>{"info|Rotated OAuth2 refresh token for user=7 client=ide"});

  // The spent secret still matches its (inactive) record, and presenting it again is reuse.
  const auto again = tp::valid_token(store, created.secret);
  ASSERT_TRUE(again);
  EXPECT_FALSE(again->active);
  EXPECT_FALSE(tp::rotate_refresh_token(store, *again, 600));
  EXPECT_EQ(lines_with(log, "reuse"),
            std::vector<std::string>{
                "warning|OAuth2 refresh token reuse detected for user=7 client=ide \u2014 revoking all tokens"});
  EXPECT_FALSE(tp::valid_token(store, rotated->refresh_token));
  const auto left = store.user_tokens(7);
  // Reuse removed the spent row and its successor alike; only the "cli" token remains.
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].id, other_client.id);

  // A record whose row is gone takes the same path.
  auto gone = *presented;
  // The copied record still says it is active, so the refusal must come from the state of the
  // table and not from the flag in the argument.
  gone.id = 424242;
  EXPECT_FALSE(tp::rotate_refresh_token(store, gone, 600));
}

TEST_P(TokenServiceTest, AccessTokensAreTracedToTheirRecordAndBoundToTheirResource) {
  const auto plain = create(3, "ide");
  const auto bound = create(3, "ide", 12, "https://api.test/a");
  // A lifetime of -301 puts the expiry one second beyond the 300 seconds of leniency, so the token
  // counts as expired from the start.
  const auto expired = create(3, "ide", 12, std::nullopt, -301);

  EXPECT_EQ(tp::access_token_owner(store, plain.access_token)->id, plain.id);
  EXPECT_EQ(tp::access_token_owner(store, bound.access_token)->id, bound.id);
  // The padded text decodes to the same fields, yet it finds no owner because the stored hash
  // covers the exact string.
  EXPECT_FALSE(tp::access_token_owner(store, plain.access_token + "="));
  EXPECT_FALSE(tp::access_token_owner(store, expired.access_token));
  EXPECT_FALSE(tp::access_token_owner(store, std::nullopt));
  // Well formed, unexpired and issued for an existing user and account, but no record holds its
  // hash.
  EXPECT_FALSE(tp::access_token_owner(store, tp::new_access_token(3, 12, now_seconds() + 60)));

  struct Case {
    const tp::CreatedToken* token;
    std::optional<std::string> resource;
    bool accepted;
  };
  const Case cases[] = {
      {&plain, std::nullopt, true},
      {&plain, "https://api.test/a", false},
      {&bound, "https://api.test/a", true},
      {&bound, std::nullopt, false},
      {&bound, "https://api.test/b", false},
  };
  // Token and requested resource must agree in both directions: an unbound token is refused where
  // a resource is named, and a bound one where none is.
  for (const auto& c : cases) {
    const auto owner = tp::valid_access_token(store, c.token->access_token, c.resource);
    EXPECT_EQ(owner.has_value(), c.accepted) << c.resource.value_or("<none>");
    if (owner) EXPECT_EQ(owner->id, c.token->id);
  }

  // A rotated-away record still owns its access token until the token itself expires.
  store.deactivate_token(plain.id);
  EXPECT_EQ(tp::valid_access_token(store, plain.access_token)->id, plain.id);
}

TEST_P(TokenServiceTest, EightConcurrentRotationsOfOneTokenLetExactlyOneWin) {
  const auto created = create(9, "ide");
  const auto presented = tp::valid_token(store, created.secret);
  ASSERT_TRUE(presented);

  constexpr int kThreads = 8;
  std::vector<std::unique_ptr<sql::Connection>> connections;
  // Each worker gets its own connection, so the rotations meet in the database and not on a shared
  // connection object.
  for (int i = 0; i < kThreads; ++i) connections.push_back(connect_again());
  std::vector<std::optional<tp::Rotated>> results(kThreads);
  std::vector<std::string> errors(kThreads);
  std::latch start(kThreads);
  vx_test::LogCapture log;
  {
    // The threads join when this inner scope ends, so results, errors and log are complete before
    // they are read. Each thread writes only its own element, so the vectors need no lock.
    std::vector<std::jthread> threads;
    for (int i = 0; i < kThreads; ++i) {
      threads.emplace_back([&, i] {
        // Must come before the store is used: the pointer is thread-local and starts out null in
        // every new thread.
        vx_test::t_connection = connections[i].get();
        // Holds each thread until all eight have arrived, so that the rotations overlap as closely
        // as possible.
        start.arrive_and_wait();
        // An exception leaving a thread's function would end the process, so its text is kept and
        // asserted on the test thread.
        try {
          results[i] = tp::rotate_refresh_token(store, *presented, 600);
        } catch (const std::exception& e) {
          errors[i] = e.what();
        }
      });
    }
  }
  for (const auto& e : errors) EXPECT_EQ(e, "");
  const auto winners = std::count_if(results.begin(), results.end(), [](const auto& r) { return r.has_value(); });
  EXPECT_EQ(winners, 1);
  // Each of the seven losers finds the token already spent and reports reuse.
  EXPECT_EQ(lines_with(log, "reuse detected").size(), static_cast<std::size_t>(kThreads - 1));

  const auto rows = store.user_tokens(9);
  for (const auto& r : rows) EXPECT_FALSE(r.id == created.id && r.active);
  const auto successors = std::count_if(rows.begin(), rows.end(), [&](const auto& r) { return r.id != created.id; });
  // At most one rather than exactly one: a loser's revocation may delete the winner's new row, or
  // may run before that row exists.
  EXPECT_LE(successors, 1);
}

VX_INSTANTIATE_ON_BOTH_ENGINES(TokenServiceTest);

}  // namespace
