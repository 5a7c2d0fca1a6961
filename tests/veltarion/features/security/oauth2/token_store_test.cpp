/*
 * Exercises the refresh token table directly, on both SQL engines: writing and reading records,
 * marking them used or inactive, deleting them, and listing them per user or for administrators.
 * Two plain tests cover timestamp texts and configuration parsing without a database. The database
 * tests build a store over the fixture's connection, insert records and check the outcome through
 * affected-row counts and by reading back. Expiries are set relative to the database's own clock,
 * because that clock decides what has expired.
 */
#include "veltarion/features/security/oauth2/token_store.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/sql_engines.hpp"

namespace tp = veltarion::features::security::oauth2::token_persistence;
namespace sql = veltarion::util::sql;
using namespace std::chrono_literals;

namespace vx_test {

// A store over the test's database, with the table in place and the database's own clock
// at hand.
class TokenStoreTest : public SqlEngineTest {
 protected:
  void SetUp() override {
    SqlEngineTest::SetUp();
    if (IsSkipped()) return;
    tp::create_token_store_tables(db());
  }

  // Builds a new store over the same database, so a test can choose its own listing columns and
  // joins. Text the constructor refuses throws here, before any statement runs.
  tp::DbRefreshTokenPersistence store(std::string columns = {}, std::string joins = {}) {
    return tp::DbRefreshTokenPersistence([this]() -> sql::Connection& { return db(); }, std::move(columns),
                                         std::move(joins));
  }

  // SQLite's CURRENT_TIMESTAMP has whole seconds while PostgreSQL's has microseconds, so instants
  // derived from this may or may not carry a fraction.
  tp::TimePoint db_now() {
    const auto row = db().query_first({"now", "SELECT CURRENT_TIMESTAMP AS now"});
    return tp::parse_db_timestamp(*row->text("now"));
  }

  // The hash is a fixed text because none of these tests verifies a secret. Fields not set here
  // keep their defaults, which lets a test compare a whole record with the row it reads back.
  static tp::DbRefreshToken record(std::int64_t user, std::string client, tp::TimePoint expires,
                                   std::optional<std::int64_t> account = std::nullopt) {
    tp::DbRefreshToken t;
    t.user_id = user;
    t.client_id = std::move(client);
    t.account_id = account;
    t.scopes = "read write";
    t.expires_at = expires;
    t.hashed = "pbkdf2+sha512$00$1$00";
    return t;
  }
};

}  // namespace vx_test

namespace {

using vx_test::TokenStoreTest;

// Sorted so that comparisons do not depend on row order; a record without an id shows up as -1.
std::vector<std::int64_t> ids(const std::vector<tp::DbRefreshToken>& rows) {
  std::vector<std::int64_t> out;
  for (const auto& r : rows) out.push_back(r.id.value_or(-1));
  std::sort(out.begin(), out.end());
  return out;
}

TEST(TokenStoreTimestamps, EngineTextsAndOffsetsReadBackToTheSameInstant) {
  const tp::TimePoint t = std::chrono::sys_days{std::chrono::year{2026} / 12 / 27} + 7h + 5min + 9s + 250ms;
  // The SQLite text stops at milliseconds and leaves out a zero fraction, while the PostgreSQL
  // text has six digits and an explicit +00. The extra 7 microseconds therefore survive only in
  // the latter.
  EXPECT_EQ(tp::db_timestamp(t, sql::Engine::sqlite), "2026-12-27 07:05:09.250");
  EXPECT_EQ(tp::db_timestamp(t - 250ms, sql::Engine::sqlite), "2026-12-27 07:05:09");
  EXPECT_EQ(tp::db_timestamp(t, sql::Engine::postgres), "2026-12-27 07:05:09.250000+00");
  EXPECT_EQ(tp::db_timestamp(t + 7us, sql::Engine::postgres), "2026-12-27 07:05:09.250007+00");
  EXPECT_EQ(tp::db_timestamp(t + 7us, sql::Engine::sqlite), "2026-12-27 07:05:09.250");
  // Offsets are taken back to UTC: 08:35:09.25 at +01:30 and 02:05:09.25 at -05 are both
  // 07:05:09.25. A text without an offset is read as UTC, and the fraction may be short or absent.
  const std::pair<const char*, tp::TimePoint> cases[] = {
      {"2026-12-27 07:05:09.25", t},
      {"2026-12-27 07:05:09.250000+00", t},
      {"2026-12-27T07:05:09.250Z", t},
      {"2026-12-27 08:35:09.25+01:30", t},
      {"2026-12-27 02:05:09.25-05", t},
      {"2026-12-27 07:05:09", t - 250ms},
  };
  for (const auto& [text, instant] : cases) EXPECT_EQ(tp::parse_db_timestamp(text), instant) << text;
  // An empty text, a date alone, month 13 and trailing characters are errors, not partial reads.
  for (const char* bad : {"", "2026-12-27", "2026-13-27 07:05:09", "2026-12-27 07:05:09 junk"}) {
    EXPECT_THROW(tp::parse_db_timestamp(bad), std::invalid_argument) << bad;
  }
}

TEST_P(TokenStoreTest, InsertedRecordsReadBackWithEveryField) {
  auto s = store();
  const auto now = db_now();
  // The 123 ms give the expiry a fraction even on SQLite, where now is a whole second, so losing
  // milliseconds would fail the comparison below.
  auto full = record(7, "ide", now + 30 * 24h + 123ms, 12);
  full.resource = "https://api.example.test";
  full.access_token_hashed = "pbkdf2+sha512$01$1$01";
  full.access_token_expires_at = now + 1h;
  full.id = 999;  // ignored
  auto bare = record(7, "cli", now + 1h);
  // With the scopes removed too, this record checks that absent values come back as absent and not
  // as empty text.
  bare.scopes.reset();

  const std::int64_t a = s.insert_token(full);
  const std::int64_t b = s.insert_token(bare);
  EXPECT_NE(a, b);
  auto rows = s.user_tokens(7);
  std::sort(rows.begin(), rows.end(), [](const auto& x, const auto& y) { return x.id < y.id; });
  ASSERT_EQ(rows.size(), 2u);
  // The ids assigned by the database replace the ones in the local records, so that whole records
  // can be compared.
  full.id = a;
  bare.id = b;
  EXPECT_EQ(rows[0], full);
  EXPECT_EQ(rows[1], bare);
  EXPECT_EQ(rows[1].used_at, std::nullopt);
  EXPECT_TRUE(s.user_tokens(8).empty());

  EXPECT_EQ(s.update_used_at(a), 1);
  // An id that matches no row gives a count of 0, not an error.
  EXPECT_EQ(s.update_used_at(a + b + 100), 0);
  const auto used = s.user_tokens(7);
  for (const auto& r : used) {
    if (r.id == a) {
      ASSERT_TRUE(r.used_at);
      // The time of use is not passed in. Two seconds of tolerance cover whole-second clocks and
      // the time between the statements.
      EXPECT_LE(std::chrono::abs(*r.used_at - db_now()), 2s);
    } else {
      EXPECT_EQ(r.used_at, std::nullopt);
    }
  }
}

TEST_P(TokenStoreTest, InstantsHoldWhateverTheSessionTimeZone) {
  // A PostgreSQL session answers timestamps in its own zone (here -03:30 or -02:30).
  if (GetParam() == sql::Engine::postgres) db().run_script("SET TIME ZONE 'America/St_Johns';");
  auto s = store();
  const auto now = db_now();
  // Ninety minutes is less than either zone offset, so a lost offset would carry this row or the
  // one that expired 2 seconds ago across the present, and the deletion count would no longer be
  // 1.
  auto t = record(4, "ide", now + 90min + 5ms);
  // An access token that expired 10 seconds ago must not cost the row its place: deletion goes by
  // the refresh token's expiry.
  t.access_token_expires_at = now - 10s;
  t.id = s.insert_token(t);
  EXPECT_EQ(s.user_tokens(4).at(0), t);
  s.insert_token(record(4, "ide", now - 2s));
  EXPECT_EQ(s.delete_expired_tokens(), 1);
  EXPECT_EQ(s.user_clients(4), (std::vector<tp::UserClient>{{"ide", 1}}));
}

// Only an active row is changed, so the count tells a caller whether it was the one that
// deactivated the token: 1 the first time, then 0, the same as for an unknown id.
TEST_P(TokenStoreTest, DeactivationIsACompareAndSet) {
  auto s = store();
  const std::int64_t id = s.insert_token(record(1, "ide", db_now() + 1h));
  EXPECT_EQ(s.deactivate_token(id), 1);
  EXPECT_EQ(s.deactivate_token(id), 0);
  EXPECT_EQ(s.deactivate_token(id + 1000), 0);
  EXPECT_FALSE(s.user_tokens(1).at(0).active);
}

TEST_P(TokenStoreTest, ListingsCountOnlyUnexpiredRowsAndPerUserOnlyActiveOnes) {
  auto s = store();
  const auto now = db_now();
  s.insert_token(record(1, "ide", now + 1h));
  s.insert_token(record(1, "ide", now + 2h));
  auto other_scopes = record(1, "ide", now + 1h);
  other_scopes.scopes = "read";
  s.insert_token(other_scopes);
  const auto inactive = s.insert_token(record(1, "cli", now + 1h));
  s.deactivate_token(inactive);
  s.insert_token(record(1, "web", now - 1h));  // expired, still active
  s.insert_token(record(2, "ide", now + 1h));

  // Plain reading filters by neither state nor expiry: three "ide" rows, the inactive "cli" and
  // the expired "web" make 5.
  EXPECT_EQ(s.user_tokens(1).size(), 5u);
  EXPECT_EQ(s.user_clients(1), (std::vector<tp::UserClient>{{"ide", 3}}));
  auto scopes = s.user_client_scopes(1);
  // Three active "ide" rows give two entries, since two of them share the scopes "read write". The
  // user id stays empty in a listing for one user.
  std::sort(scopes.begin(), scopes.end(), [](const auto& x, const auto& y) { return x.scopes < y.scopes; });
  EXPECT_EQ(scopes, (std::vector<tp::UserClientScopes>{{std::nullopt, "ide", "read"}, {std::nullopt, "ide", "read write"}}));

  // Over all users the deactivated row counts too; the expired one never does.
  EXPECT_EQ(s.all_user_clients(std::nullopt),
            (std::vector<tp::AllUserClient>{{1, "cli", 1, {}}, {1, "ide", 3, {}}, {2, "ide", 1, {}}}));
  auto all_scopes = s.all_user_client_scopes();
  std::sort(all_scopes.begin(), all_scopes.end(), [](const auto& x, const auto& y) {
    return std::tie(x.user_id, x.client_id, x.scopes) < std::tie(y.user_id, y.client_id, y.scopes);
  });
  EXPECT_EQ(all_scopes, (std::vector<tp::UserClientScopes>{{1, "cli", "read write"},
                                                             {1, "ide", "read"},
                                                             {1, "ide", "read write"},
                                                             {2, "ide", "read write"}}));
}

TEST_P(TokenStoreTest, AdministratorsListingTakesConfiguredColumnsAndJoins) {
  db().run_script(
      "CREATE TABLE vx_users (id BIGINT PRIMARY KEY, display_name TEXT);"
      "INSERT INTO vx_users VALUES (1, 'ada'), (2, 'bob');");
  // Each extra column is also a grouping expression, so it carries no alias.
  auto s = store("u.display_name", "LEFT JOIN vx_users u ON u.id = rt.user_id");
  const auto now = db_now();
  s.insert_token(record(1, "ide", now + 1h));
  s.insert_token(record(1, "ide", now + 1h));
  s.insert_token(record(2, "cli", now + 1h));
  s.insert_token(record(3, "cli", now + 1h));
  // Extra values come back keyed by column name, with the underscore turned into a hyphen. User 3
  // has no row in vx_users; the LEFT JOIN keeps the group and its value is null.
  EXPECT_EQ(s.all_user_clients(0), (std::vector<tp::AllUserClient>{
                                       {1, "ide", 2, {{"display-name", sql::Scalar(std::string("ada"))}}},
                                       {2, "cli", 1, {{"display-name", sql::Scalar(std::string("bob"))}}},
                                       {3, "cli", 1, {{"display-name", sql::Scalar{}}}},
                                   }));

  // Blank columns are no columns (the statement stays valid SQL).
  EXPECT_EQ(store("  ").all_user_clients(0).size(), 3u);

  // A semicolon in either text makes the constructor throw, so neither added statement reaches the
  // database.
  for (const auto& [columns, joins] : std::vector<std::pair<std::string, std::string>>{
           {"rt.id; DELETE FROM oauth2_refresh_tokens", ""}, {"", "; DROP TABLE vx_users"}}) {
    EXPECT_THROW(store(columns, joins), std::invalid_argument) << columns << joins;
  }
}

TEST(TokenStoreConfig, MissingNullOrFalseColumnsAndJoinsAreEmpty) {
  using veltarion::util::Json;
  // Throws if it is ever called, so the test also shows that building a store from configuration
  // asks for no connection.
  auto provider = []() -> sql::Connection& { throw std::logic_error("not used"); };
  for (const char* text : {R"({})", R"({"columns":null,"joins":false})", "null"}) {
    const auto s = tp::DbRefreshTokenPersistence::from_config(provider, Json::parse(text));
    EXPECT_EQ(s.columns(), "") << text;
    EXPECT_EQ(s.joins(), "") << text;
  }
  const auto s = tp::DbRefreshTokenPersistence::from_config(
      provider, Json::parse(R"({"columns":"u.email","joins":"JOIN users u ON u.id = rt.user_id"})"));
  EXPECT_EQ(s.columns(), "u.email");
  EXPECT_EQ(s.joins(), "JOIN users u ON u.id = rt.user_id");
  // A number is refused, not converted to text, and the semicolon rule applies to configured
  // values as well.
  EXPECT_THROW(tp::DbRefreshTokenPersistence::from_config(provider, Json::parse(R"({"columns":3})")),
               std::invalid_argument);
  EXPECT_THROW(tp::DbRefreshTokenPersistence::from_config(provider, Json::parse(R"({"joins":"x;y"})")),
               std::invalid_argument);
}

TEST_P(TokenStoreTest, AdministratorsListingPagesByAThousandGroups) {
  auto s = store();
  const auto expires = db_now() + 1h;
  // One transaction around all 1001 inserts avoids a commit for each row.
  db().transaction([&] {
    for (int i = 0; i < 1001; ++i) {
      char client[16];
      // Zero padding makes text order equal numeric order, which fixes the clients on either side
      // of the page break.
      std::snprintf(client, sizeof client, "c%04d", i);
      s.insert_token(record(5, client, expires));
    }
  });
  // No page number means page 0. A page holds 1000 groups, so 1001 clients leave just "c1000" for
  // page 1, and page 2 is empty rather than an error.
  const auto first = s.all_user_clients(std::nullopt);
  ASSERT_EQ(first.size(), 1000u);
  EXPECT_EQ(first.front().client_id, "c0000");
  EXPECT_EQ(first.back().client_id, "c0999");
  EXPECT_EQ(s.all_user_clients(0), first);
  const auto second = s.all_user_clients(1);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].client_id, "c1000");
  EXPECT_TRUE(s.all_user_clients(2).empty());
}

TEST_P(TokenStoreTest, DeletionsByUserClientAndAccount) {
  auto s = store();
  const auto later = db_now() + 1h;
  s.insert_token(record(1, "ide", later, 10));
  s.insert_token(record(1, "ide", later));
  s.insert_token(record(1, "cli", later, 11));
  s.insert_token(record(2, "ide", later, 10));

  // The four rows go step by step: account 10 takes the first, the client "ide" then takes the one
  // without an account, and the last call for user 1 takes "cli". User 2 shares both the account
  // and the client name but keeps its row, because each deletion is also limited by user.
  EXPECT_EQ(s.delete_user_account_tokens(1, std::nullopt), 0);  // NULL equals nothing
  EXPECT_EQ(s.delete_user_account_tokens(1, 10), 1);
  EXPECT_EQ(s.delete_user_client_tokens(1, "ide"), 1);
  EXPECT_EQ(s.delete_user_client_tokens(1, "ide"), 0);
  EXPECT_EQ(s.delete_user_tokens(1), 1);
  EXPECT_EQ(s.delete_user_tokens(1), 0);
  EXPECT_EQ(s.user_tokens(2).size(), 1u);
}

TEST_P(TokenStoreTest, ExpiredRowsGoByTheDatabasesClock) {
  auto s = store();
  // Rows a second either side of the database's own now.
  const auto now = db_now();
  // Deletion looks at the expiry alone: one past row is still active, the other is not, and both
  // go.
  const auto past = s.insert_token(record(1, "ide", now - 1s));
  const auto inactive_past = s.insert_token(record(1, "ide", now - 1s));
  s.deactivate_token(inactive_past);
  const auto future = s.insert_token(record(1, "ide", now + 1s));
  EXPECT_EQ(s.delete_expired_tokens(), 2);
  EXPECT_EQ(ids(s.user_tokens(1)), (std::vector<std::int64_t>{future}));
  EXPECT_NE(past, future);
}

VX_INSTANTIATE_ON_BOTH_ENGINES(TokenStoreTest);

}  // namespace
