/*
 * Reads and writes preset rows and their key/value rows with fixed SQL statements whose owner
 * conditions are filled in at call time. A call collects bound values and fragments in a Params,
 * the filter helpers translate the Scope into fragments for the statement's :sql: slots, and
 * preset rows come back through to_preset. Category reads are then reordered in memory by the
 * scope's group list. The key/value functions and update_settings take no scope and rely on the
 * caller having looked the preset up within one.
 */
#include "veltarion/features/config/presets_db.hpp"

#include <algorithm>
#include <unordered_map>

namespace veltarion::features::config::presets_db {

using sql::Fragment;
using sql::Params;
using sql::Scalar;
using sql::Statement;

namespace {

// The statements of the presets store. The owner filters are fragments picked below from the
// scope; list-settings orders by id so that pages never overlap (without an order PostgreSQL
// may return the rows of one page again on another).
const Statement kDeleteSettings{"delete-settings!",
                                "delete from settings where id = :id:sql:account_filter:sql:group_filter;"};
// The 1=1 gives the optional filters, which begin with AND, something to attach to when no other
// condition is present.
const Statement kSelectSettings{
    "select-settings",
    "select * from settings where 1=1:sql:account_filter:sql:group_filter order by id LIMIT :pagelen OFFSET :offset;"};
// A NULL active flag fails active = true, so such a preset is left out just like an inactive one.
const Statement kSelectActiveByCategories{
    "select-active-settings-by-categories",
    "select * from settings where category in (:v*:categories) and active = true"
    ":sql:account_filter:sql:group_list_filter order by label;"};
const Statement kSelectSingle{"select-single-settings",
                              "select * from settings where id = :id:sql:account_filter:sql:group_list_filter;"};
const Statement kLockSingle{
    "lock-single-settings",
    "select * from settings where id = :id:sql:account_filter:sql:group_list_filter:sql:row_lock;"};
// One statement, so that concurrent switches of one preset cannot read the same old flag.
const Statement kInvertActive{
    "invert-active!",
    "update settings SET active = NOT coalesce(active, false) WHERE id = :id:sql:account_filter:sql:group_list_filter;"};
const Statement kSelectKv{"select-settings-kv", "select * from settings_kv where settings_id = :id"};
// The column and value slots carry their own trailing comma, so both may be empty. With group 7
// and account any() the statement becomes insert into settings(label, group_id, category, active)
// values (:label, :group_id, :category, true).
const Statement kInsertSettings{"insert-settings!",
                                "insert into settings(label, :sql:account_column:sql:group_column category, active) "
                                "values (:label, :sql:account_value:sql:group_value:category, true);"};
const Statement kUpdateSettings{"update-settings!",
                                "update settings SET label = :label, active = :active WHERE id = :id;"};
const Statement kUpdateKv{"update-settings-kv!",
                          "update settings_kv SET setting_value = :setting_value WHERE settings_id = :settings_id "
                          "and setting_key = :setting_key;"};
const Statement kInsertKv{"insert-settings-kv!",
                          "insert into settings_kv(settings_id, setting_key, setting_value) values (:settings_id, "
                          ":setting_key, :setting_value);"};
const Statement kDeleteKv{"delete-settings-kv!",
                          "delete from settings_kv where settings_id = :settings_id AND setting_key = :setting_key"};
const Statement kByCategories{"settings-by-categories",
                              "select * from settings where category in (:v*:categories)"
                              ":sql:account_filter:sql:group_list_filter order by label;"};

Scalar owner_value(const Owner& o) { return o.value() ? Scalar(*o.value()) : Scalar{}; }

// One owner condition: nothing, "is null", or "= :column" with the owner bound.
void add_owner_filter(Params& p, const std::string& slot, const Owner& owner, const std::string& column,
                      Fragment is_null, Fragment equals) {
  // Each branch fills the slot, if need be with empty text, because the statement names it. The
  // owner is bound only in the last branch, the one whose fragment mentions the parameter. NULL
  // needs its own fragment since column = NULL is never true in SQL.
  if (owner.is_any()) {
    p.set_sql(slot, "");
  } else if (owner.is_none()) {
    p.set_sql(slot, is_null);
  } else {
    p.set_sql(slot, equals).set(column, owner_value(owner));
  }
}

void add_account_filter(Params& p, const Scope& scope) {
  add_owner_filter(p, "account_filter", scope.account_id, "account_id", " AND account_id is null",
                   " AND account_id = :account_id");
}

// The strict form: group_ids play no part, so group 5 with group_ids {3} matches rows of group 5,
// but neither those of group 3 nor the global ones.
void add_group_filter(Params& p, const Scope& scope) {
  add_owner_filter(p, "group_filter", scope.group_id, "group_id", " AND group_id is null",
                   " AND group_id = :group_id");
}

// The wider form, for reads by category or id, for locking and for the active switch. Group 5 with
// group_ids {3, 2} matches rows of groups 5, 3 and 2 and the global ones; without group_ids it is
// the same as the strict form.
void add_group_list_filter(Params& p, const Scope& scope) {
  const Owner& g = scope.group_id;
  if (!g.is_any() && scope.group_ids) {
    p.set_sql("group_list_filter",
              " AND (group_id = :group_id OR group_id IN (:v*:group_ids) OR group_id IS NULL)");
    // For none() this binds NULL, so the first comparison matches nothing and the listed groups
    // and global rows remain.
    p.set("group_id", owner_value(g));
    std::vector<Scalar> ids(scope.group_ids->begin(), scope.group_ids->end());
    p.set_list("group_ids", std::move(ids));
  } else {
    add_owner_filter(p, "group_list_filter", g, "group_id", " AND group_id is null", " AND group_id = :group_id");
  }
}

std::optional<std::int64_t> opt_int(const sql::Row& r, const char* label) {
  return r.find(label) ? r.integer(label) : std::nullopt;
}
std::optional<std::string> opt_text(const sql::Row& r, const char* label) {
  return r.find(label) ? r.text(label) : std::nullopt;
}

Preset to_preset(const sql::Row& r) {
  Preset p;
  p.id = r.integer("id").value_or(0);
  p.label = opt_text(r, "label");
  p.category = opt_text(r, "category");
  p.active = r.find("active") ? r.boolean("active") : std::nullopt;
  p.group_id = opt_int(r, "group_id");
  p.account_id = opt_int(r, "account_id");
  return p;
}

std::vector<Preset> to_presets(const sql::Rows& rows) {
  std::vector<Preset> out;
  out.reserve(rows.size());
  for (const auto& r : rows) out.push_back(to_preset(r));
  return out;
}

// The listed groups' presets first, in list order (of an id listed twice its later place
// counts), then all others in the label order the statement gave.
std::vector<Preset> in_group_order(std::vector<Preset> presets, const Scope& scope) {
  // Sorts after the listed positions as long as the list has no more than a million entries.
  constexpr std::int64_t kUnlisted = 1000000;
  std::unordered_map<std::int64_t, std::int64_t> position;
  if (scope.group_ids) {
    // Later entries overwrite earlier ones: {3, 5, 3} puts group 3 at position 2 and group 5 at 1,
    // so group 5's presets come first.
    for (std::size_t i = 0; i < scope.group_ids->size(); ++i) position[(*scope.group_ids)[i]] = static_cast<std::int64_t>(i);
  }
  auto key = [&](const Preset& p) {
    // Global presets go with the unlisted ones, and so do those of the scope's own group_id unless
    // group_ids names it too.
    if (!p.group_id) return kUnlisted;
    auto it = position.find(*p.group_id);
    return it == position.end() ? kUnlisted : it->second;
  };
  // The stable sort keeps the statement's label order among presets with equal keys; std::sort
  // would give no such promise.
  std::stable_sort(presets.begin(), presets.end(), [&](const Preset& a, const Preset& b) { return key(a) < key(b); });
  return presets;
}

std::vector<Preset> by_categories(sql::Connection& db, const Statement& statement, const Scope& scope,
                                  const std::vector<std::string>& categories) {
  Params p;
  p.set_list("categories", std::vector<Scalar>(categories.begin(), categories.end()));
  add_account_filter(p, scope);
  add_group_list_filter(p, scope);
  return in_group_order(to_presets(db.query(statement, p)), scope);
}

Params kv_params(std::int64_t id, const std::string& key) {
  Params p;
  p.set("settings_id", id).set("setting_key", key);
  return p;
}

}  // namespace

std::string presets_schema(sql::Engine engine) {
  // The two engines differ only in how the key is generated.
  const bool lite = engine == sql::Engine::sqlite;
  // AUTOINCREMENT keeps SQLite from giving a deleted preset's id to a new one. BY DEFAULT lets
  // PostgreSQL accept an explicit id in an insert.
  const std::string id = lite ? "INTEGER PRIMARY KEY AUTOINCREMENT" : "BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY";
  // Matches the type of the id it refers to on either engine. The cascade declared with it takes
  // effect on SQLite only while foreign key enforcement is on for the connection.
  const std::string ref = lite ? "INTEGER" : "BIGINT";
  return "CREATE TABLE IF NOT EXISTS settings (\n"
         "  id " + id + ",\n"
         "  label TEXT,\n"
         "  category TEXT,\n"
         "  active BOOLEAN,\n"
         "  group_id BIGINT,\n"
         "  account_id BIGINT);\n"
         // Reads filter by owner and category. An index that starts with the category (or
         // serves the label order) makes the planner walk a whole category instead of
         // looking up each owner of the group filter.
         "CREATE INDEX IF NOT EXISTS settings_owner ON settings(group_id, category);\n"
         "CREATE TABLE IF NOT EXISTS settings_kv (\n"
         "  settings_id " + ref + " NOT NULL REFERENCES settings(id) ON DELETE CASCADE,\n"
         "  setting_key TEXT NOT NULL,\n"
         "  setting_value TEXT,\n"
         "  UNIQUE (settings_id, setting_key));\n";
}

// Can run again on an existing database, as each statement has IF NOT EXISTS; tables already there
// stay as they are and gain no new columns.
void create_presets_tables(sql::Connection& db) { db.run_script(presets_schema(db.engine())); }

std::vector<Preset> list_settings(sql::Connection& db, const Scope& scope, std::optional<std::int64_t> page,
                                  std::int64_t pagelen) {
  Params p;
  add_account_filter(p, scope);
  add_group_filter(p, scope);
  // Page 2 with pagelen 25 gives offset 50, so the page starts at the 51st row in id order.
  p.set("pagelen", pagelen).set("offset", page.value_or(0) * pagelen);
  return to_presets(db.query(kSelectSettings, p));
}

std::int64_t delete_settings(sql::Connection& db, std::int64_t id, const Scope& scope) {
  Params p;
  p.set("id", id);
  add_account_filter(p, scope);
  add_group_filter(p, scope);
  return db.execute(kDeleteSettings, p);
}

std::vector<Preset> active_settings_by_categories(sql::Connection& db, const Scope& scope,
                                                  const std::vector<std::string>& categories) {
  return by_categories(db, kSelectActiveByCategories, scope, categories);
}

std::vector<Preset> get_settings_by_categories(sql::Connection& db, const Scope& scope,
                                               const std::vector<std::string>& categories) {
  return by_categories(db, kByCategories, scope, categories);
}

namespace {
// Takes the Params by value so that a caller can fill slots of its own statement first, as
// lock_settings does with row_lock. A missing row and a row outside the scope both give nullopt,
// so the caller cannot tell them apart.
std::optional<Preset> single_settings(sql::Connection& db, const Statement& statement, Params p, std::int64_t id,
                                      const Scope& scope) {
  p.set("id", id);
  add_account_filter(p, scope);
  add_group_list_filter(p, scope);
  auto row = db.query_first(statement, p);
  if (!row) return std::nullopt;
  return to_preset(*row);
}
}  // namespace

std::optional<Preset> get_settings(sql::Connection& db, std::int64_t id, const Scope& scope) {
  return single_settings(db, kSelectSingle, {}, id, scope);
}

std::optional<Preset> lock_settings(sql::Connection& db, std::int64_t id, const Scope& scope) {
  // SQLite has no row locks: its write transaction already holds the whole database.
  Params p;
  if (db.engine() == sql::Engine::postgres) {
    p.set_sql("row_lock", " FOR UPDATE");
  } else {
    p.set_sql("row_lock", "");
  }
  return single_settings(db, kLockSingle, std::move(p), id, scope);
}

std::int64_t invert_active(sql::Connection& db, std::int64_t id, const Scope& scope) {
  Params p;
  p.set("id", id);
  add_account_filter(p, scope);
  add_group_list_filter(p, scope);
  return db.execute(kInvertActive, p);
}

std::map<std::string, std::string> get_settings_kv(sql::Connection& db, std::int64_t id) {
  Params p;
  p.set("id", id);
  std::map<std::string, std::string> out;
  for (const auto& row : db.query(kSelectKv, p)) {
    // A NULL value reads as "", so it cannot be told from a stored empty text.
    out[row.text("setting_key").value_or("")] = row.text("setting_value").value_or("");
  }
  return out;
}

std::int64_t insert_settings(sql::Connection& db, const std::optional<std::string>& label,
                             const std::optional<std::string>& category, const Scope& owners) {
  Params p;
  p.set("label", label).set("category", category);
  // With any() the column is left out and takes its default, NULL; none() names the column and
  // binds NULL, so both store a row without that owner.
  if (owners.account_id.is_any()) {
    p.set_sql("account_column", "").set_sql("account_value", "");
  } else {
    p.set_sql("account_column", "account_id, ").set_sql("account_value", ":account_id, ");
    p.set("account_id", owner_value(owners.account_id));
  }
  if (owners.group_id.is_any()) {
    p.set_sql("group_column", "").set_sql("group_value", "");
  } else {
    p.set_sql("group_column", "group_id, ").set_sql("group_value", ":group_id, ");
    p.set("group_id", owner_value(owners.group_id));
  }
  // value() throws std::bad_optional_access if the inserted row comes back without an id.
  return db.insert(kInsertSettings, p).integer("id").value();
}

std::string stored_text(const Scalar& v) {
  if (sql::is_null(v)) return "";
  if (const auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
  if (const auto* n = std::get_if<std::int64_t>(&v)) return std::to_string(*n);
  // std::to_string writes six decimals: 0.5 is stored as "0.500000".
  if (const auto* d = std::get_if<double>(&v)) return std::to_string(*d);
  return std::get<std::string>(v);
}

sql::Row insert_settings_kv(sql::Connection& db, std::int64_t id, const std::string& key, const Scalar& v) {
  Params p = kv_params(id, key);
  p.set("setting_value", stored_text(v));
  return db.insert(kInsertKv, p);
}

// Matches by id alone; the service calls it after lock_settings has found the preset within the
// scope. Category and owners are not written.
std::int64_t update_settings(sql::Connection& db, const Preset& preset) {
  Params p;
  p.set("label", preset.label).set("active", preset.active).set("id", preset.id);
  return db.execute(kUpdateSettings, p);
}

std::int64_t update_settings_kv(sql::Connection& db, std::int64_t id, const std::string& key, const Scalar& v) {
  Params p = kv_params(id, key);
  p.set("setting_value", stored_text(v));
  return db.execute(kUpdateKv, p);
}

std::int64_t delete_settings_kv(sql::Connection& db, std::int64_t id, const std::string& key) {
  return db.execute(kDeleteKv, kv_params(id, key));
}

}  // namespace veltarion::features::config::presets_db
