/*
 * Keeps refresh-token records as rows of one SQL table, through fixed statements and thin
 * operations that bind parameters to them. A record goes out through to_insertable, which turns
 * its dates into the engine's timestamp text, and comes back through to_readable, which parses
 * such text again, so db_timestamp and parse_db_timestamp have to stay in step. The operations ask
 * the provider for a connection, run their statement there and hand back converted rows, an id or
 * the statement's result number. Only the administrators' listing has variable statement text: its
 * extra columns and joins are checked in the constructor and spliced in when the listing runs.
 */
#include "veltarion/features/security/oauth2/token_store.hpp"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "veltarion/features/util/maps.hpp"

namespace veltarion::features::security::oauth2::token_persistence {

using sql::Params;
using sql::Row;
using sql::Scalar;
using sql::Statement;

namespace {

// The store's statements. The administrators' listing takes the configured extra columns as
// ", <columns>" pieces, left out when none are configured (a bare ", FROM" is no SQL).
const Statement kSelectTokensForUser{"select-tokens-for-user",
                                     "SELECT rt.* FROM oauth2_refresh_tokens rt WHERE rt.user_id = :id;"};
// A client whose rows are all expired or inactive forms no group, so it is missing from the result
// instead of appearing with a count of 0.
const Statement kSelectUserClients{
    "select-user-clients",
    "SELECT rt.client_id, COUNT(*) AS token_count FROM oauth2_refresh_tokens rt WHERE rt.user_id = :id "
    "AND rt.expires_at > CURRENT_TIMESTAMP AND rt.active = true GROUP BY rt.client_id;"};
// DISTINCT compares the stored scopes text as a whole: "a b" and "b a" are two rows for the same
// client, while ten tokens with equal text give one.
const Statement kSelectUserClientScopes{
    "select-user-client-scopes",
    "SELECT DISTINCT rt.client_id, rt.scopes FROM oauth2_refresh_tokens rt WHERE rt.user_id = :id "
    "AND rt.expires_at > CURRENT_TIMESTAMP AND rt.active = true;"};
// The configured expressions appear twice, in the select list and in GROUP BY, because a selected
// expression that is no aggregate must be grouped. They also split groups: one user and client
// with two different values of an extra column gives two rows. COUNT(*) runs over the joined rows,
// so a configured join that matches a token twice counts it twice.
const Statement kSelectAllUserClients{
    "select-all-user-clients",
    "SELECT rt.user_id, rt.client_id, COUNT(*) AS token_count:sql:select_columns FROM oauth2_refresh_tokens rt "
    ":sql:joins WHERE rt.expires_at > CURRENT_TIMESTAMP GROUP BY rt.user_id, rt.client_id:sql:group_columns "
    "ORDER BY rt.user_id, rt.client_id LIMIT :pagelen OFFSET :offset;"};
// Covers all users in one result, without pages, and has no condition on active, so the scopes of
// deactivated but unexpired rows are included.
const Statement kSelectAllUserClientScopes{
    "select-all-user-client-scopes",
    "SELECT DISTINCT rt.user_id, rt.client_id, rt.scopes FROM oauth2_refresh_tokens rt "
    "WHERE rt.expires_at > CURRENT_TIMESTAMP;"};
// Leaves out used_at, so a new row starts with NULL there, whatever the record holds, until
// update-used-at! stamps it.
const Statement kInsertRefreshToken{
    "insert-refresh-token!",
    "INSERT INTO oauth2_refresh_tokens (user_id, client_id, account_id, scopes, resource, expires_at, hashed, "
    "active, access_token_hashed, access_token_expires_at) VALUES (:user_id, :client_id, :account_id, :scopes, "
    ":resource, :expires_at, :hashed, :active, :access_token_hashed, :access_token_expires_at);"};
// The condition on active is the compare half of the compare-and-set: once a call has switched the
// row off, a later one matches no row. Without it, repeated calls could not be told from the
// first.
const Statement kDeactivateToken{"deactivate-token!",
                                 "UPDATE oauth2_refresh_tokens SET active = false WHERE id = :id AND active = true;"};
// Has no condition on active, so a deactivated row is stamped as well.
const Statement kUpdateUsedAt{"update-used-at!",
                              "UPDATE oauth2_refresh_tokens SET used_at = CURRENT_TIMESTAMP WHERE id = :id;"};
const Statement kDeleteUserTokens{"delete-user-tokens!", "DELETE FROM oauth2_refresh_tokens WHERE user_id = :user_id;"};
const Statement kDeleteUserClientTokens{
    "delete-user-client-tokens!",
    "DELETE FROM oauth2_refresh_tokens WHERE user_id = :user_id AND client_id = :client_id;"};
// The comparison is strict, as is the opposite one in the listings: a row expiring exactly at the
// current time is no longer listed and not yet deleted.
const Statement kDeleteExpiredTokens{"delete-expired-tokens!",
                                     "DELETE FROM oauth2_refresh_tokens WHERE expires_at < CURRENT_TIMESTAMP;"};
const Statement kDeleteUserAccountTokens{
    "delete-user-account-tokens!",
    "DELETE FROM oauth2_refresh_tokens WHERE user_id = :user_id AND account_id = :account_id;"};

// Dates are TEXT here, so comparing them with CURRENT_TIMESTAMP is a comparison of characters. It
// gives time order only because both sides are UTC in the same "YYYY-MM-DD HH:MM:SS" layout; a "T"
// in place of the blank would sort wrongly. An expiry of "12:00:00.500" sorts after "12:00:00" and
// before "12:00:01", so that token counts as live until the next whole second.
const char* const kSqliteSchema = R"sql(
CREATE TABLE IF NOT EXISTS oauth2_refresh_tokens (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  user_id INTEGER NOT NULL CHECK (user_id >= 0),
  client_id TEXT NOT NULL,
  account_id INTEGER,
  scopes TEXT,
  resource TEXT,
  expires_at TEXT NOT NULL,
  hashed TEXT NOT NULL,
  active BOOLEAN NOT NULL DEFAULT 1,
  access_token_hashed TEXT,
  access_token_expires_at TEXT,
  used_at TEXT
);
CREATE INDEX IF NOT EXISTS oauth2_refresh_tokens_user ON oauth2_refresh_tokens (user_id, client_id);
CREATE INDEX IF NOT EXISTS oauth2_refresh_tokens_expiry ON oauth2_refresh_tokens (expires_at);
)sql";

// Column names must match the SQLite table, since both engines share the statements above. The
// VARCHAR lengths are enforced here, so scopes of more than 1024 characters fail on insert, while
// SQLite's TEXT columns set no such limit.
const char* const kPostgresSchema = R"sql(
CREATE TABLE IF NOT EXISTS oauth2_refresh_tokens (
  id BIGSERIAL PRIMARY KEY,
  user_id BIGINT NOT NULL CHECK (user_id >= 0),
  client_id VARCHAR(64) NOT NULL,
  account_id BIGINT,
  scopes VARCHAR(1024),
  resource VARCHAR(255),
  expires_at TIMESTAMPTZ NOT NULL,
  hashed VARCHAR(255) NOT NULL,
  active BOOLEAN NOT NULL DEFAULT TRUE,
  access_token_hashed VARCHAR(255),
  access_token_expires_at TIMESTAMPTZ,
  used_at TIMESTAMPTZ
);
CREATE INDEX IF NOT EXISTS oauth2_refresh_tokens_user ON oauth2_refresh_tokens (user_id, client_id);
CREATE INDEX IF NOT EXISTS oauth2_refresh_tokens_expiry ON oauth2_refresh_tokens (expires_at);
)sql";

// True for the empty text too. The cast matters because isspace is undefined for negative char
// values.
bool blank(std::string_view s) {
  for (char c : s) {
    if (!std::isspace(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// The find comes first so that a column the statement did not select reads as nullopt.
// to_client_scopes depends on this: the listing for one user selects no user_id.
std::optional<std::int64_t> opt_int(const Row& r, std::string_view label) {
  return r.find(label) ? r.integer(label) : std::nullopt;
}
std::optional<std::string> opt_text(const Row& r, std::string_view label) {
  return r.find(label) ? r.text(label) : std::nullopt;
}
// Absent text gives nullopt, but text that is present and malformed throws from
// parse_db_timestamp, which fails the whole read.
std::optional<TimePoint> opt_time(const Row& r, std::string_view label) {
  const auto text = opt_text(r, label);
  if (!text) return std::nullopt;
  return parse_db_timestamp(*text);
}

Scalar opt_scalar(const std::optional<std::string>& v) { return v ? Scalar(*v) : Scalar{}; }
Scalar opt_scalar(const std::optional<std::int64_t>& v) { return v ? Scalar(*v) : Scalar{}; }

Params id_params(const char* name, std::int64_t id) {
  Params p;
  p.set(name, id);
  return p;
}

// Reads exactly n decimal digits from position at, and throws when the text ends early or holds
// anything else, signs and blanks included. For "2024-03-05", digits(s, 5, 2) goes 0, then 0, then
// 3.
int digits(std::string_view s, std::size_t at, std::size_t n) {
  if (at + n > s.size()) throw std::invalid_argument("Not a database timestamp");
  int v = 0;
  for (std::size_t i = at; i < at + n; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) throw std::invalid_argument("Not a database timestamp");
    v = v * 10 + (s[i] - '0');
  }
  return v;
}

}  // namespace

std::string db_timestamp(TimePoint t, sql::Engine engine) {
  using namespace std::chrono;
  // Milliseconds on SQLite, microseconds (the column's own resolution) on PostgreSQL; no
  // fraction at all for a whole second, so such a text compares equal with CURRENT_TIMESTAMP.
  const bool pg = engine == sql::Engine::postgres;
  // Rounding down, not toward zero, keeps the fraction non-negative before 1970: -0.25 s becomes
  // second -1 plus 750 ms.
  const auto secs = floor<seconds>(t);
  const auto frac = pg ? duration_cast<microseconds>(t - secs).count() : duration_cast<milliseconds>(t - secs).count();
  std::string text = sql::timestamp_text(secs);
  // The test comes after the cut to the engine's resolution, so 0.4 ms on SQLite leaves no
  // fraction. Zero padding keeps the place value: 5 ms must read ".005", since ".5" would parse as
  // half a second.
  if (frac != 0) {
    char buf[16];
    std::snprintf(buf, sizeof buf, pg ? ".%06d" : ".%03d", static_cast<int>(frac));
    text += buf;
  }
  if (pg) text += "+00";
  return text;
}

TimePoint parse_db_timestamp(std::string_view s) {
  using namespace std::chrono;
  // YYYY-MM-DD HH:MM:SS[.f...][Z|±HH[:MM[:SS]]], a "T" accepted in place of the blank.
  if (s.size() < 19 || s[4] != '-' || s[7] != '-' || (s[10] != ' ' && s[10] != 'T') || s[13] != ':' ||
      s[16] != ':') {
    throw std::invalid_argument("Not a database timestamp");
  }
  const year_month_day date{year{digits(s, 0, 4)}, month{static_cast<unsigned>(digits(s, 5, 2))},
                            day{static_cast<unsigned>(digits(s, 8, 2))}};
  // Rejects days the calendar lacks, such as 2023-02-30, which would otherwise turn into some
  // other day.
  if (!date.ok()) throw std::invalid_argument("Not a database timestamp");
  auto t = sys_days{date} + hours{digits(s, 11, 2)} + minutes{digits(s, 14, 2)} + seconds{digits(s, 17, 2)};
  std::size_t i = 19;
  microseconds frac{0};
  if (i < s.size() && s[i] == '.') {
    ++i;
    // The first fraction digit is worth 100000 microseconds and each further one a tenth of that:
    // ".25" gives 200000 + 50000. After six digits the scale is 0, so further digits are consumed
    // but add nothing.
    std::int64_t scale = 100000;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
      frac += microseconds{(s[i] - '0') * scale};
      scale /= 10;
      ++i;
    }
  }
  seconds offset{0};
  if (i < s.size() && (s[i] == 'Z' || s[i] == 'z')) {
    ++i;
  } else if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    const int sign = s[i] == '-' ? -1 : 1;
    ++i;
    // Hours, minutes and seconds of the offset; parts not given stay 0. "+05:30" fills 5 and 30,
    // which makes 19800 seconds.
    int parts[3] = {0, 0, 0};
    for (int k = 0; k < 3 && i < s.size(); ++k) {
      if (k > 0) {
        if (s[i] != ':') break;
        ++i;
      }
      parts[k] = digits(s, i, 2);
      i += 2;
    }
    offset = sign * (hours{parts[0]} + minutes{parts[1]} + seconds{parts[2]});
  }
  // Anything left over, such as a second zone or trailing blanks, makes the text invalid.
  if (i != s.size()) throw std::invalid_argument("Not a database timestamp");
  // Local time is UTC plus the offset, so the offset is subtracted: 12:00:00+05:30 is 06:30:00
  // UTC.
  return time_point_cast<TimePoint::duration>(t + frac - offset);
}

std::string token_store_schema(sql::Engine engine) {
  return engine == sql::Engine::postgres ? kPostgresSchema : kSqliteSchema;
}

// The schema uses IF NOT EXISTS throughout, so running it again is harmless, but it does not alter
// a table that already exists with other columns.
void create_token_store_tables(sql::Connection& db) { db.run_script(token_store_schema(db.engine())); }

Params to_insertable(const DbRefreshToken& token, sql::Engine engine) {
  auto time = [engine](const std::optional<TimePoint>& t) {
    return t ? Scalar(db_timestamp(*t, engine)) : Scalar{};
  };
  Params p;
  p.set("user_id", token.user_id)
      .set("client_id", token.client_id)
      .set("account_id", opt_scalar(token.account_id))
      .set("scopes", opt_scalar(token.scopes))
      .set("resource", opt_scalar(token.resource))
      .set("expires_at", time(token.expires_at))
      .set("hashed", opt_scalar(token.hashed))
      .set("active", token.active)
      .set("access_token_hashed", opt_scalar(token.access_token_hashed))
      .set("access_token_expires_at", time(token.access_token_expires_at))
      .set("used_at", time(token.used_at));
  // Set only when the record has one; insert_token clears it first, which leaves the id to the
  // database.
  if (token.id) p.set("id", *token.id);
  return p;
}

DbRefreshToken to_readable(const Row& row) {
  DbRefreshToken t;
  t.id = opt_int(row, "id");
  t.user_id = opt_int(row, "user_id").value_or(0);
  t.client_id = opt_text(row, "client_id").value_or("");
  t.account_id = opt_int(row, "account_id");
  t.scopes = opt_text(row, "scopes");
  t.resource = opt_text(row, "resource");
  // expires_at is not optional in the record, so without a value it keeps the record's default.
  if (auto e = opt_time(row, "expires_at")) t.expires_at = *e;
  t.hashed = opt_text(row, "hashed");
  t.active = row.find("active") ? row.boolean("active").value_or(false) : false;
  t.access_token_hashed = opt_text(row, "access_token_hashed");
  t.access_token_expires_at = opt_time(row, "access_token_expires_at");
  t.used_at = opt_time(row, "used_at");
  // Must list every column read above. One that is missing here would land both in its field and
  // in the further columns.
  static const char* const kKnown[] = {"id",     "user_id", "client_id", "account_id",          "scopes",
                                       "resource", "expires_at", "hashed", "active", "access_token_hashed",
                                       "access_token_expires_at", "used_at"};
  for (const auto& [label, value] : row.columns) {
    bool known = false;
    for (const char* k : kKnown) known = known || label == k;
    if (!known) t.further.emplace_back(util::maps::kebab(label), value);
  }
  return t;
}

namespace {
// Missing, null and false all mean "not configured", as does a configuration that is no object.
// The value true is refused like a number, because only false has that meaning.
std::string configured_text(const veltarion::util::Json& config, const char* key) {
  if (!config.is_object()) return {};
  const auto it = config.find(key);
  if (it == config.end() || it->is_null() || (it->is_boolean() && !it->get<bool>())) return {};
  if (!it->is_string()) throw std::invalid_argument(std::string("The refresh-token store's ") + key + " must be a text");
  return it->get<std::string>();
}
}  // namespace

DbRefreshTokenPersistence DbRefreshTokenPersistence::from_config(ConnectionProvider db_source,
                                                                 const veltarion::util::Json& config) {
  return DbRefreshTokenPersistence(std::move(db_source), configured_text(config, "columns"),
                                   configured_text(config, "joins"));
}

DbRefreshTokenPersistence::DbRefreshTokenPersistence(ConnectionProvider db_source, std::string columns,
                                                     std::string joins)
    : db_source_(std::move(db_source)), columns_(std::move(columns)), joins_(std::move(joins)) {
  // An empty std::function is caught here, at construction, instead of throwing at the first
  // operation.
  if (!db_source_) throw std::invalid_argument("The refresh-token store needs a database");
  sql::check_configured_sql("columns", columns_);
  sql::check_configured_sql("joins", joins_);
  // Whitespace alone would pass the empty() tests in all_user_clients and leave a comma with no
  // expression after it. Blank joins need no such step, as they are spliced in without a comma.
  if (blank(columns_)) columns_.clear();
}

std::vector<DbRefreshToken> DbRefreshTokenPersistence::user_tokens(std::int64_t user_id) const {
  std::vector<DbRefreshToken> out;
  for (const auto& row : db_source_().query(kSelectTokensForUser, id_params("id", user_id))) {
    out.push_back(to_readable(row));
  }
  return out;
}

std::vector<UserClient> DbRefreshTokenPersistence::user_clients(std::int64_t user_id) const {
  std::vector<UserClient> out;
  for (const auto& row : db_source_().query(kSelectUserClients, id_params("id", user_id))) {
    out.push_back({opt_text(row, "client_id").value_or(""), opt_int(row, "token_count").value_or(0)});
  }
  return out;
}

namespace {
std::vector<UserClientScopes> to_client_scopes(const sql::Rows& rows) {
  std::vector<UserClientScopes> out;
  for (const auto& row : rows) {
    out.push_back({opt_int(row, "user_id"), opt_text(row, "client_id").value_or(""), opt_text(row, "scopes")});
  }
  return out;
}
}  // namespace

std::vector<UserClientScopes> DbRefreshTokenPersistence::user_client_scopes(std::int64_t user_id) const {
  return to_client_scopes(db_source_().query(kSelectUserClientScopes, id_params("id", user_id)));
}

// The offset is the page number times the page length, so page 2 skips 2000 groups. Each page is a
// separate statement, so rows added or removed between two calls can shift groups across a page
// border.
std::vector<AllUserClient> DbRefreshTokenPersistence::all_user_clients(std::optional<std::int64_t> page) const {
  Params p;
  p.set("pagelen", kAllUserClientsPageLength)
      .set("offset", kAllUserClientsPageLength * page.value_or(0))
      .set_configured_sql("select_columns", columns_.empty() ? "" : ", " + columns_)
      .set_configured_sql("group_columns", columns_.empty() ? "" : ", " + columns_)
      .set_configured_sql("joins", joins_);
  std::vector<AllUserClient> out;
  for (const auto& row : db_source_().query(kSelectAllUserClients, p)) {
    AllUserClient c;
    // The first three columns are the statement's own; whatever follows is configured.
    for (std::size_t i = 0; i < row.columns.size(); ++i) {
      const auto& [label, value] = row.columns[i];
      if (i == 0) c.user_id = row.integer(label).value_or(0);
      else if (i == 1) c.client_id = row.text(label).value_or("");
      else if (i == 2) c.token_count = row.integer(label).value_or(0);
      else c.extra.emplace_back(util::maps::kebab(label), value);
    }
    out.push_back(std::move(c));
  }
  return out;
}

std::vector<UserClientScopes> DbRefreshTokenPersistence::all_user_client_scopes() const {
  return to_client_scopes(db_source_().query(kSelectAllUserClientScopes));
}

// Works on a copy whose id is cleared, so the caller's record stays unchanged. The new id is read
// from the row the insert returns.
std::int64_t DbRefreshTokenPersistence::insert_token(const DbRefreshToken& token) const {
  sql::Connection& db = db_source_();
  DbRefreshToken fresh = token;
  fresh.id.reset();
  const Row stored = db.insert(kInsertRefreshToken, to_insertable(fresh, db.engine()));
  const auto id = opt_int(stored, "id");
  if (!id) throw sql::SqlError("Statement insert-refresh-token! reported no id");
  return *id;
}

std::int64_t DbRefreshTokenPersistence::deactivate_token(std::int64_t id) const {
  return db_source_().execute(kDeactivateToken, id_params("id", id));
}

std::int64_t DbRefreshTokenPersistence::update_used_at(std::int64_t id) const {
  return db_source_().execute(kUpdateUsedAt, id_params("id", id));
}

std::int64_t DbRefreshTokenPersistence::delete_user_tokens(std::int64_t user_id) const {
  return db_source_().execute(kDeleteUserTokens, id_params("user_id", user_id));
}

std::int64_t DbRefreshTokenPersistence::delete_user_client_tokens(std::int64_t user_id,
                                                                  const std::string& client_id) const {
  Params p;
  p.set("user_id", user_id).set("client_id", client_id);
  return db_source_().execute(kDeleteUserClientTokens, p);
}

std::int64_t DbRefreshTokenPersistence::delete_expired_tokens() const {
  return db_source_().execute(kDeleteExpiredTokens);
}

std::int64_t DbRefreshTokenPersistence::delete_user_account_tokens(std::int64_t user_id,
                                                                   std::optional<std::int64_t> account_id) const {
  Params p;
  p.set("user_id", user_id).set("account_id", opt_scalar(account_id));
  return db_source_().execute(kDeleteUserAccountTokens, p);
}

}  // namespace veltarion::features::security::oauth2::token_persistence
