#pragma once

// Settings presets: named sets of typed settings of one category, kept per scope, read with
// their values, created and updated from form parameters, switched on and off, deleted when
// unused, and chosen for a scope.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "veltarion/features/config/presets_db.hpp"
#include "veltarion/features/config/properties.hpp"

namespace veltarion::features::config::presets {

using presets_db::Owner;
using presets_db::Preset;
using presets_db::Scope;
namespace sql = veltarion::util::sql;

struct PresetWithValues {
  Preset preset;
  properties::LiveData kv;  // every property of the category: stored value or default
  std::optional<std::vector<util::Value>> uses;
};

// The property list of a category ("pr-quality-gates", "cov-config"), with the defaults a
// preset has. Throws std::invalid_argument naming any other category.
properties::Properties properties_of(const std::string& category);
// The entities that use a preset (none registered: always empty).
std::vector<util::Value> find_uses(const Preset& preset, sql::Connection& db);

std::vector<Preset> list_settings(sql::Connection& db, const Scope& scope, std::optional<std::int64_t> page,
                                  std::int64_t pagelen);
std::map<std::string, std::vector<Preset>> available_settings(sql::Connection& db, const Scope& scope,
                                                              const std::vector<std::string>& types);
std::map<std::string, Preset> categories_to_instance(sql::Connection& db, const Scope& scope,
                                                     const std::vector<std::string>& categories);
std::optional<Preset> find_one(sql::Connection& db, const Scope& scope, const std::string& category);
std::optional<PresetWithValues> get_settings(sql::Connection& db, std::int64_t id, const Scope& scope);
std::optional<PresetWithValues> get_settings_with_uses(sql::Connection& db, std::int64_t id, const Scope& scope);
properties::LiveData new_properties(const std::string& category);
// The values of the preset of the category that applies to the scope, or the defaults.
properties::LiveData get_first_or_new(sql::Connection& db, const std::string& category, const Scope& scope);

// "true", "1", true -> true; "false", "0", false -> false; nil -> nullopt; anything else
// throws std::invalid_argument "No matching clause: <value>".
std::optional<bool> params_to_bool(const util::Value& v);

struct CreateRequest {
  sql::Connection& db;
  Scope scope;
  properties::Encryptor encryptor;
  properties::RequestParams params;  // "category", "label" and the settings' form parameters
  bool html_form_input = false;
};
std::int64_t create_settings(const CreateRequest& request);

// Updates the preset named by "id" (or "setting-id") of params; nullopt when it is not visible
// in the scope. The settings are those of the stored preset's category; a request that names
// another category is refused with std::invalid_argument before anything is written.
std::optional<std::int64_t> update_settings(sql::Connection& db, const Scope& scope,
                                            const properties::Encryptor& encryptor,
                                            const properties::RequestParams& params);
// Switches the preset's active flag: the count of rows changed (1), or nullopt when it is not
// visible in the scope. Concurrent switches of one preset each take effect: none is lost.
std::optional<std::int64_t> invert_active(sql::Connection& db, std::int64_t id, const Scope& scope);
// The uses that kept the preset, or nullopt (deleted, or not visible in the scope).
std::optional<std::vector<util::Value>> delete_unused_settings(sql::Connection& db, std::int64_t id,
                                                               const Scope& scope);

// The difference of two collections by key: old items whose key is gone, (old, new) pairs whose
// items differ, and new items with new keys.
template <class T>
struct Diff {
  std::vector<T> removed;
  std::vector<std::pair<T, T>> updated;
  std::vector<T> added;
};

template <class T, class KeyFn>
Diff<T> do_diff(KeyFn key_fn, const std::vector<T>& old_coll, const std::vector<T>& new_coll) {
  using Key = std::decay_t<decltype(key_fn(std::declval<const T&>()))>;
  std::map<Key, T> index;
  for (const T& item : old_coll) index.insert_or_assign(key_fn(item), item);
  Diff<T> d;
  for (const T& item : new_coll) {
    auto it = index.find(key_fn(item));
    if (it == index.end()) {
      d.added.push_back(item);
      continue;
    }
    if (!(it->second == item)) d.updated.emplace_back(it->second, item);
    index.erase(it);
  }
  for (auto& [k, item] : index) d.removed.push_back(std::move(item));
  return d;
}

}  // namespace veltarion::features::config::presets
