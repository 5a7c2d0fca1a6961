#pragma once

// The stored side of settings presets: one `settings` row per preset and one `settings_kv` row
// per stored property. Every function works on the connection it is given and opens no
// transaction of its own; the preset service groups them.

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "veltarion/util/sql/statements.hpp"

namespace veltarion::features::config::presets_db {

namespace sql = veltarion::util::sql;

// One owner condition of a scope. `any` sets no condition (and leaves the column out of an
// insert); `none` selects the rows without that owner (NULL); `id` selects that owner.
class Owner {
 public:
  static Owner any() { return Owner(Kind::any, 0); }
  static Owner none() { return Owner(Kind::none, 0); }
  static Owner id(std::int64_t v) { return Owner(Kind::id, v); }

  bool is_any() const { return kind_ == Kind::any; }
  bool is_none() const { return kind_ == Kind::none; }
  std::optional<std::int64_t> value() const { return kind_ == Kind::id ? std::optional(v_) : std::nullopt; }
  friend bool operator==(const Owner&, const Owner&) = default;

 private:
  enum class Kind { any, none, id };
  Owner(Kind k, std::int64_t v) : kind_(k), v_(v) {}
  Kind kind_;
  std::int64_t v_;
};

// Which presets a call may see or touch. There is no default: a call that is to see every
// owner's presets says so with `unrestricted()`.
struct Scope {
  Owner group_id;
  // Further groups whose presets (and the global ones) are visible in reads; only counts
  // together with a group_id, and sets the order of the category reads.
  std::optional<std::vector<std::int64_t>> group_ids;
  Owner account_id;

  static Scope unrestricted() { return {Owner::any(), std::nullopt, Owner::any()}; }
  // Only the presets that no group owns.
  static Scope global() { return {Owner::none(), std::nullopt, Owner::any()}; }
  static Scope group(std::int64_t id, std::optional<std::vector<std::int64_t>> more = std::nullopt) {
    return {Owner::id(id), std::move(more), Owner::any()};
  }
};

// One `settings` row.
struct Preset {
  std::int64_t id = 0;
  std::optional<std::string> label;
  std::optional<std::string> category;
  std::optional<bool> active;
  std::optional<std::int64_t> group_id;
  std::optional<std::int64_t> account_id;
  friend bool operator==(const Preset&, const Preset&) = default;
};

// Our tables, one definition per engine. Deleting a preset deletes its key/value rows with it.
std::string presets_schema(sql::Engine engine);
void create_presets_tables(sql::Connection& db);

// One page of the presets visible in the scope, in id order; page counts from 0 (nullopt = 0).
std::vector<Preset> list_settings(sql::Connection& db, const Scope& scope, std::optional<std::int64_t> page,
                                  std::int64_t pagelen);
// Count of deleted presets (their key/value rows go with them).
std::int64_t delete_settings(sql::Connection& db, std::int64_t id, const Scope& scope);
// Active presets of the categories, by label, the scope's group_ids first in their order.
std::vector<Preset> active_settings_by_categories(sql::Connection& db, const Scope& scope,
                                                  const std::vector<std::string>& categories);
// As above, inactive presets included.
std::vector<Preset> get_settings_by_categories(sql::Connection& db, const Scope& scope,
                                               const std::vector<std::string>& categories);
std::optional<Preset> get_settings(sql::Connection& db, std::int64_t id, const Scope& scope);
// As get_settings, and on PostgreSQL the row stays locked (FOR UPDATE) until the transaction
// ends, so a concurrent writer of the same preset waits instead of working on the old row.
// On SQLite the caller's write transaction serialises the writers.
std::optional<Preset> lock_settings(sql::Connection& db, std::int64_t id, const Scope& scope);
// Switches the active flag (NULL counts as false) of the preset visible in the scope in one
// statement; the count of rows changed (0 when there is none).
std::int64_t invert_active(sql::Connection& db, std::int64_t id, const Scope& scope);
// Stored texts by setting key; of two rows with one key the later one wins.
std::map<std::string, std::string> get_settings_kv(sql::Connection& db, std::int64_t id);
// Inserts an active preset with the scope's owner columns that are not `any`; returns its id.
std::int64_t insert_settings(sql::Connection& db, const std::optional<std::string>& label,
                             const std::optional<std::string>& category, const Scope& owners);
// The text a value is stored as: "" for NULL, "true"/"false", decimal digits, the text itself.
std::string stored_text(const sql::Scalar& v);
sql::Row insert_settings_kv(sql::Connection& db, std::int64_t id, const std::string& key, const sql::Scalar& v);
// Writes label and active of the preset (a missing one is written as NULL).
std::int64_t update_settings(sql::Connection& db, const Preset& preset);
std::int64_t update_settings_kv(sql::Connection& db, std::int64_t id, const std::string& key, const sql::Scalar& v);
std::int64_t delete_settings_kv(sql::Connection& db, std::int64_t id, const std::string& key);

}  // namespace veltarion::features::config::presets_db
