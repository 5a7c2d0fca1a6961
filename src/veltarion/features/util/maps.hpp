#pragma once

// Field names between the program's records (kebab-case, booleans marked with a trailing "?")
// and the columns of the stores (snake_case, no "?").

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "veltarion/util/value.hpp"

namespace veltarion::features::util::maps {

// The words of a name: separators (blanks, "-", "_") split and are dropped; a word also ends
// before an upper-case letter that follows a non-upper-case character, before a digit that
// follows a non-digit, and before the last upper-case letter of a run followed by lower case.
std::vector<std::string> words(std::string_view name);

std::string snake(std::string_view name);
std::string kebab(std::string_view name);
// camelCase with one trailing "?" removed.
std::string camel(std::string_view name);
// The column name: any "ns/" part dropped, snake_case, every "?" removed.
std::string db_name(std::string_view name);

using veltarion::util::Value;

// A key a conversion cannot take (a namespaced name where none is allowed, a key that is
// neither a keyword nor a text, a text key of a boolean to be marked); `input` is that key.
class KeyConversionError : public std::invalid_argument {
 public:
  KeyConversionError(const std::string& message, Value input)
      : std::invalid_argument(message), input_(std::move(input)) {}
  const Value& input() const { return input_; }

 private:
  Value input_;
};

// Whole-record conversions: the keys of every map anywhere inside `data` (maps, vectors,
// lists and sets nested to any depth) are replaced; other values stay as they are. Where two
// keys of one map convert to the same key, the entry met later wins.
// Every key becomes the keyword `db_name` of it (namespaces dropped).
Value db_keys(const Value& data);
// kebab-case of every key, keywords staying keywords and texts texts; "?" kept where it is.
// A namespaced keyword is refused ("Namespaced keywords are not supported").
Value kebab_keys(const Value& data);
// `kebab_keys` of a row, then `rename_boolean_keys` of its outermost map: {id 7, group_id 3,
// active true} gives {id 7, group-id 3, active? true}.
Value kebab_keys_marking_booleans(const Value& record);
Value snake_keys(const Value& data);
// camelCase keywords (texts become keywords too), one trailing "?" removed.
Value camel_keys(const Value& data);

// The map with a "?" added to the name of every keyword key whose value is a boolean (also
// to a name that already ends in one); nested maps are not looked at. A text key of a
// boolean is refused.
Value rename_boolean_keys(const Value& map);

// Records built from named values, each field named after its variable as written: the name
// itself (`map_of`), its column name (`map_of_db`), its kebab-case (`map_of_kebab`), or the
// kebab-case with booleans then marked by `rename_boolean_keys`. Later fields win over earlier
// ones of the same name.
using NamedValues = std::vector<std::pair<std::string_view, Value>>;
Value map_of(const NamedValues& fields);
Value map_of_db(const NamedValues& fields);
Value map_of_kebab(const NamedValues& fields);
Value map_of_kebab_marking_booleans(const NamedValues& fields);

// Records grouped by a series of keys: level i of the result is keyed by the i-th key of each
// record, and its leaves accumulate the records.
struct GroupKey {
  std::function<Value(const Value&)> key_of;
  // When the key is a record field: the field removed from stored records with `dissoc_keys`.
  std::optional<Value> field;
  // The order of this level's keys; without one, the keys' own order.
  std::function<bool(const Value&, const Value&)> before;

  static GroupKey by_field(Value field);
};
struct GroupOptions {
  // The leaf's new value from its value so far (nil before the first record) and the record;
  // default: the records in a vector, in the order met.
  std::function<Value(const Value& so_far, const Value& record)> accumulate;
  bool dissoc_keys = false;
};
class Grouping {
 public:
  // This level's keys in its order.
  std::vector<Value> keys() const;
  // The next level under `key`; nullptr at the last level or for an absent key.
  const Grouping* group(const Value& key) const;
  // The leaf under `key` at the last level; nullptr otherwise.
  const Value* leaf(const Value& key) const;
  bool empty() const { return children_.empty(); }

 private:
  friend Grouping group_by_star(const std::vector<GroupKey>&, const GroupOptions&, const std::vector<Value>&);
  struct Child {
    std::unique_ptr<Grouping> group;
    Value leaf;
  };
  using Order = std::function<bool(const Value&, const Value&)>;
  explicit Grouping(Order order) : children_(std::move(order)) {}
  std::map<Value, Child, Order> children_;
};
// Needs at least one key (std::invalid_argument otherwise).
Grouping group_by_star(const std::vector<GroupKey>& keys, const GroupOptions& options,
                       const std::vector<Value>& records);

}  // namespace veltarion::features::util::maps
