#pragma once

// The refresh-token store: one row of oauth2_refresh_tokens per issued refresh token, reached
// only through RefreshTokenPersistence. The SQL implementation runs exactly one statement per
// operation on the connection its provider gives, opens no transaction and keeps no state, so
// one store may serve any number of threads (as long as the provider gives each thread its
// own connection). All time comparisons use the database's own clock.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "veltarion/features/security/oauth2/refresh_tokens.hpp"
#include "veltarion/util/sql/statements.hpp"

namespace veltarion::features::security::oauth2::token_persistence {

namespace sql = veltarion::util::sql;

struct UserClient {
  std::string client_id;
  std::int64_t token_count = 0;
  friend bool operator==(const UserClient&, const UserClient&) = default;
};

struct UserClientScopes {
  std::optional<std::int64_t> user_id;  // only in the listing over all users
  std::string client_id;
  std::optional<std::string> scopes;
  friend bool operator==(const UserClientScopes&, const UserClientScopes&) = default;
};

// One group of the administrators' listing, with the configured extra columns under their
// kebab-case names.
struct AllUserClient {
  std::int64_t user_id = 0;
  std::string client_id;
  std::int64_t token_count = 0;
  std::vector<std::pair<std::string, sql::Scalar>> extra;
  friend bool operator==(const AllUserClient&, const AllUserClient&) = default;
};

inline constexpr std::int64_t kAllUserClientsPageLength = 1000;

class RefreshTokenPersistence {
 public:
  virtual ~RefreshTokenPersistence() = default;

  // Every row of the user, active or not, expired or not.
  virtual std::vector<DbRefreshToken> user_tokens(std::int64_t user_id) const = 0;
  // Per client, the count of the user's active, unexpired rows.
  virtual std::vector<UserClient> user_clients(std::int64_t user_id) const = 0;
  // The distinct client and scopes pairs of the user's active, unexpired rows.
  virtual std::vector<UserClientScopes> user_client_scopes(std::int64_t user_id) const = 0;
  // One page (of kAllUserClientsPageLength groups) over all users' unexpired rows, deactivated
  // ones included, ordered by user and client; page nullopt is page 0.
  virtual std::vector<AllUserClient> all_user_clients(std::optional<std::int64_t> page) const = 0;
  virtual std::vector<UserClientScopes> all_user_client_scopes() const = 0;
  // The new row's id; an id in the record is ignored.
  virtual std::int64_t insert_token(const DbRefreshToken& token) const = 0;
  // 1 when this call turned the active row inactive, 0 otherwise: an atomic compare-and-set,
  // so of any number of concurrent calls on one row exactly one gets 1.
  virtual std::int64_t deactivate_token(std::int64_t id) const = 0;
  virtual std::int64_t update_used_at(std::int64_t id) const = 0;
  virtual std::int64_t delete_user_tokens(std::int64_t user_id) const = 0;
  virtual std::int64_t delete_user_client_tokens(std::int64_t user_id, const std::string& client_id) const = 0;
  // Rows whose expiry lies before the database's current time.
  virtual std::int64_t delete_expired_tokens() const = 0;
  virtual std::int64_t delete_user_account_tokens(std::int64_t user_id,
                                                  std::optional<std::int64_t> account_id) const = 0;
};

// Gives the connection an operation runs on; called once per operation.
using ConnectionProvider = std::function<sql::Connection&()>;

// The store's configuration. `columns` (extra select expressions of the administrators'
// listing, each also valid as a grouping expression) and `joins` (join clauses that those
// expressions may need) are statement text, so they come from the server's configuration
// only; one holding ";" is refused.
struct TokenStoreConfig {
  ConnectionProvider db_source;
  std::string columns;
  std::string joins;
};

class DbRefreshTokenPersistence final : public RefreshTokenPersistence {
 public:
  // From the server's configuration record: "columns" and "joins" that are missing, null or
  // false are empty; any other value that is not a text is refused (std::invalid_argument).
  static DbRefreshTokenPersistence from_config(ConnectionProvider db_source, const veltarion::util::Json& config);

  // Throws std::invalid_argument for columns or joins holding ";" or for a missing provider.
  DbRefreshTokenPersistence(ConnectionProvider db_source, std::string columns = {}, std::string joins = {});
  explicit DbRefreshTokenPersistence(const TokenStoreConfig& config)
      : DbRefreshTokenPersistence(config.db_source, config.columns, config.joins) {}

  std::vector<DbRefreshToken> user_tokens(std::int64_t user_id) const override;
  std::vector<UserClient> user_clients(std::int64_t user_id) const override;
  std::vector<UserClientScopes> user_client_scopes(std::int64_t user_id) const override;
  std::vector<AllUserClient> all_user_clients(std::optional<std::int64_t> page) const override;
  std::vector<UserClientScopes> all_user_client_scopes() const override;
  std::int64_t insert_token(const DbRefreshToken& token) const override;
  std::int64_t deactivate_token(std::int64_t id) const override;
  std::int64_t update_used_at(std::int64_t id) const override;
  std::int64_t delete_user_tokens(std::int64_t user_id) const override;
  std::int64_t delete_user_client_tokens(std::int64_t user_id, const std::string& client_id) const override;
  std::int64_t delete_expired_tokens() const override;
  std::int64_t delete_user_account_tokens(std::int64_t user_id,
                                          std::optional<std::int64_t> account_id) const override;

  const std::string& columns() const { return columns_; }
  const std::string& joins() const { return joins_; }

 private:
  ConnectionProvider db_source_;
  std::string columns_;
  std::string joins_;
};

// The table's definition on each engine, and creating it (when missing).
std::string token_store_schema(sql::Engine engine);
void create_token_store_tables(sql::Connection& db);

// The parameters a record is inserted with: every field under its column name, the three
// dates as the engine's UTC timestamp text.
sql::Params to_insertable(const DbRefreshToken& token, sql::Engine engine);
// A row as a record: known columns into their fields, the others kept under kebab-case names.
DbRefreshToken to_readable(const sql::Row& row);

// The engine's timestamp text of an instant: UTC "YYYY-MM-DD HH:MM:SS", with ".fff" on SQLite
// (".ffffff" on PostgreSQL) when the fraction is not 0, and on PostgreSQL "+00" so that no
// session time zone applies; and the instant of a timestamp text of either engine (an offset,
// when given, counts).
std::string db_timestamp(TimePoint t, sql::Engine engine);
TimePoint parse_db_timestamp(std::string_view text);

}  // namespace veltarion::features::security::oauth2::token_persistence
