/*
 * Turns the rows and key/value texts of the presets store into typed settings and back. Reads go
 * from a row to its category, from there to a property list through properties_of, and then
 * through from_db, which lays the stored texts over the defaults. Writes start from request
 * parameters, and an update compares the result with what is stored so that just the differing
 * keys are written. Operations of several steps run them in one transaction on the caller's
 * connection.
 */
#include "veltarion/features/config/presets.hpp"

#include <stdexcept>

#include "veltarion/features/delta/brivance/bv_config.hpp"
#include "veltarion/features/delta/coverage/cov_config.hpp"

namespace veltarion::features::config::presets {

namespace props = properties;
using util::Value;

namespace {

props::Properties with_default(props::Properties list, const std::string& id, Value value) {
  for (auto& p : list) {
    if (p.id == id) p.default_value = std::move(value);
  }
  return list;
}

// A null pointer means either that the name is absent or that the entry holds something other than
// a Value; callers treat both alike.
const Value* param(const props::RequestParams& params, const std::string& name) {
  auto it = params.find(name);
  if (it == params.end()) return nullptr;
  return std::get_if<Value>(&it->second);
}

std::optional<std::string> text_param(const props::RequestParams& params, const std::string& name) {
  const Value* v = param(params, name);
  if (!v || v->is_nil()) return std::nullopt;
  return props::text_form(*v);
}

// Tries "id" first and goes on to "setting-id" when it is absent, nil or boolean false; nullopt
// comes back when neither gives a value. A value of another kind, such as boolean true, throws
// instead of counting as missing.
std::optional<std::int64_t> id_param(const props::RequestParams& params) {
  for (const char* name : {"id", "setting-id"}) {
    const Value* v = param(params, name);
    if (!v || v->is_nil() || (v->kind() == Value::Kind::boolean && !v->as_bool())) continue;
    if (v->kind() == Value::Kind::integer) return v->as_int();
    if (v->kind() == Value::Kind::string) {
      const std::string& s = v->as_string();
      std::size_t used = 0;
      std::int64_t n = 0;
      try {
        n = std::stoll(s, &used);
      } catch (const std::exception&) {
        used = 0;
      }
      // The whole text must be the number: "12" gives used = 2 with size 2, while "12a" also stops
      // at 2 but has size 3 and throws. Empty, non-numeric and out-of-range texts arrive here with
      // used = 0.
      if (used == 0 || used != s.size()) throw std::invalid_argument("Not a preset id: " + s);
      return n;
    }
    throw std::invalid_argument("Not a preset id: " + props::text_form(*v));
  }
  return std::nullopt;
}

// A missing owner becomes none(), which filters on NULL, and not any(), which would drop the
// condition.
Scope own_scope(const Preset& p) {
  return Scope{p.group_id ? Owner::id(*p.group_id) : Owner::none(), std::nullopt,
               p.account_id ? Owner::id(*p.account_id) : Owner::none()};
}

}  // namespace

props::Properties properties_of(const std::string& category) {
  if (category == "pr-quality-gates") {
    return with_default(delta::brivance::bv_config::qg_properties(), "qg-preset", "minimal");
  }
  if (category == "cov-config") {
    return with_default(delta::coverage::cov_config::settings_properties(), "cov-qg-preset", "custom");
  }
  // A preset without a category is passed in as "", which matches no branch and ends here too.
  throw std::invalid_argument("No properties for the settings category: " + category);
}

std::vector<Value> find_uses(const Preset&, sql::Connection&) { return {}; }

std::vector<Preset> list_settings(sql::Connection& db, const Scope& scope, std::optional<std::int64_t> page,
                                  std::int64_t pagelen) {
  return presets_db::list_settings(db, scope, page, pagelen);
}

std::map<std::string, std::vector<Preset>> available_settings(sql::Connection& db, const Scope& scope,
                                                              const std::vector<std::string>& types) {
  std::map<std::string, std::vector<Preset>> out;
  for (auto& p : presets_db::active_settings_by_categories(db, scope, types)) {
    out[p.category.value_or("")].push_back(std::move(p));
  }
  return out;
}

std::map<std::string, Preset> categories_to_instance(sql::Connection& db, const Scope& scope,
                                                     const std::vector<std::string>& categories) {
  std::map<std::string, Preset> out;
  for (auto& p : presets_db::get_settings_by_categories(db, scope, categories)) {
    // The first preset of a category wins, as try_emplace leaves an existing entry alone. With
    // group_ids {5, 3}, presets of group 5 come before those of group 3 and then the global ones,
    // so group 5's is taken if there is one.
    out.try_emplace(p.category.value_or(""), std::move(p));
  }
  return out;
}

std::optional<Preset> find_one(sql::Connection& db, const Scope& scope, const std::string& category) {
  auto found = categories_to_instance(db, scope, {category});
  auto it = found.find(category);
  if (it == found.end()) return std::nullopt;
  return it->second;
}

std::optional<PresetWithValues> get_settings(sql::Connection& db, std::int64_t id, const Scope& scope) {
  return db.transaction([&]() -> std::optional<PresetWithValues> {
    auto preset = presets_db::get_settings(db, id, scope);
    if (!preset) return std::nullopt;
    auto list = properties_of(preset->category.value_or(""));
    auto kv = props::from_db(list, presets_db::get_settings_kv(db, id));
    return PresetWithValues{std::move(*preset), std::move(kv), std::nullopt};
  });
}

std::optional<PresetWithValues> get_settings_with_uses(sql::Connection& db, std::int64_t id, const Scope& scope) {
  return db.transaction([&]() -> std::optional<PresetWithValues> {
    // The qualifier matters: Scope lives in presets_db, so an unqualified call would also find
    // presets_db::get_settings by argument-dependent lookup and be ambiguous. The call opens a
    // transaction inside this one, so the connection has to accept nesting.
    auto found = presets::get_settings(db, id, scope);
    if (found) found->uses = find_uses(found->preset, db);
    return found;
  });
}

props::LiveData new_properties(const std::string& category) { return props::from_db(properties_of(category), {}); }

props::LiveData get_first_or_new(sql::Connection& db, const std::string& category, const Scope& scope) {
  return db.transaction([&]() -> props::LiveData {
    auto found = find_one(db, scope, category);
    if (!found) return new_properties(category);
    // Read under the preset's own owners, not the caller's wider scope.
    auto read = presets::get_settings(db, found->id, own_scope(*found));
    return read ? read->kv : new_properties(category);
  });
}

std::optional<bool> params_to_bool(const Value& v) {
  if (v.is_nil()) return std::nullopt;
  if (v.kind() == Value::Kind::boolean) return v.as_bool();
  if (v.kind() == Value::Kind::string) {
    const std::string& s = v.as_string();
    if (s == "true" || s == "1") return true;
    if (s == "false" || s == "0") return false;
  }
  // Integers end here as well: the string "1" is true, the integer 1 throws.
  throw std::invalid_argument("No matching clause: " + props::text_form(v));
}

std::int64_t create_settings(const CreateRequest& r) {
  return r.db.write_transaction([&] {
    auto category = text_param(r.params, "category");
    // The row goes in first because its generated id is the settings_id of the key/value rows. An
    // unknown or missing category throws after this, from properties_of inside the write
    // transaction.
    std::int64_t id = presets_db::insert_settings(r.db, text_param(r.params, "label"), category, r.scope);
    auto list = properties_of(category.value_or(""));
    for (const auto& [key, value] : props::from_req_params(list, r.params, r.encryptor, r.html_form_input)) {
      presets_db::insert_settings_kv(r.db, id, key, sql::Scalar(props::text_form(value)));
    }
    return id;
  });
}

std::optional<std::int64_t> update_settings(sql::Connection& db, const Scope& scope,
                                            const props::Encryptor& encryptor, const props::RequestParams& params) {
  return db.write_transaction([&]() -> std::optional<std::int64_t> {
    auto id = id_param(params);
    if (!id) return std::nullopt;
    // Locked from the read on: the key/value difference below is taken against these rows,
    // and a concurrent update must see this one whole, not interleave its writes with it.
    auto stored = presets_db::lock_settings(db, *id, scope);
    if (!stored) return std::nullopt;
    Preset row = *stored;
    // An absent or nil label or active flag keeps the stored one, since row starts as a copy of
    // it.
    if (auto label = text_param(params, "label")) row.label = label;
    if (const Value* active = param(params, "active")) {
      if (auto b = params_to_bool(*active)) row.active = b;
    }
    // The settings follow the stored preset's category: values of another category's form
    // would be stored under keys this preset never reads.
    std::string category = stored->category.value_or("");
    if (auto asked = text_param(params, "category"); asked && *asked != category) {
      throw std::invalid_argument("The preset " + std::to_string(*id) + " is of the category " + category +
                                  ", not " + *asked);
    }
    auto list = properties_of(category);
    auto fresh = props::to_db(list, props::from_req_params(list, params, encryptor, true));
    auto old = presets_db::get_settings_kv(db, *id);
    using Entry = std::pair<std::string, std::string>;
    // Keys decide the match and whole pairs decide equality. With old {a=1, b=2, c=3} and fresh
    // {b=2, c=4, d=5}, a is removed, c is updated, d is added and b causes no write.
    auto diff = do_diff([](const Entry& e) { return e.first; }, std::vector<Entry>(old.begin(), old.end()),
                        std::vector<Entry>(fresh.begin(), fresh.end()));
    presets_db::update_settings(db, row);
    // A key is in at most one of the three lists, and inserts are made just for keys with no
    // stored row, as the table's unique (settings_id, setting_key) requires.
    for (const auto& [k, v] : diff.removed) presets_db::delete_settings_kv(db, *id, k);
    for (const auto& [k, v] : diff.added) presets_db::insert_settings_kv(db, *id, k, v);
    for (const auto& [o, n] : diff.updated) presets_db::update_settings_kv(db, *id, n.first, n.second);
    return id;
  });
}

std::optional<std::int64_t> invert_active(sql::Connection& db, std::int64_t id, const Scope& scope) {
  return db.write_transaction([&]() -> std::optional<std::int64_t> {
    std::int64_t changed = presets_db::invert_active(db, id, scope);
    if (changed == 0) return std::nullopt;
    return changed;
  });
}

std::optional<std::vector<Value>> delete_unused_settings(sql::Connection& db, std::int64_t id, const Scope& scope) {
  return db.write_transaction([&]() -> std::optional<std::vector<Value>> {
    // Locked before the use check so that, on PostgreSQL, no other writer changes the row between
    // the check and the delete.
    auto stored = presets_db::lock_settings(db, id, scope);
    if (!stored) return std::nullopt;
    auto uses = find_uses(*stored, db);
    if (!uses.empty()) return uses;
    presets_db::delete_settings(db, id, scope);
    return std::nullopt;
  });
}

}  // namespace veltarion::features::config::presets
