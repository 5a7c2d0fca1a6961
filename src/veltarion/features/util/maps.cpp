#include "veltarion/features/util/maps.hpp"

#include <algorithm>
#include <cctype>

namespace veltarion::features::util::maps {

namespace {

bool upper(char c) { return c >= 'A' && c <= 'Z'; }
bool digit(char c) { return c >= '0' && c <= '9'; }
bool separator(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == '-' || c == '_';
}

std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string joined(std::string_view name, std::string_view glue) {
  std::string out;
  for (const auto& w : words(name)) {
    if (!out.empty()) out += glue;
    out += lower(w);
  }
  return out;
}

}  // namespace

std::vector<std::string> words(std::string_view name) {
  std::vector<std::string> out;
  std::string current;
  auto flush = [&] {
    if (!current.empty()) out.push_back(std::move(current));
    current.clear();
  };
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c2 = name[i];
    if (separator(c2)) {
      flush();
      continue;
    }
    if (i > 0 && !current.empty()) {
      char c1 = name[i - 1];
      bool boundary = (!upper(c1) && upper(c2)) || (!digit(c1) && digit(c2)) ||
                      (upper(c1) && upper(c2) && i + 1 < name.size() && name[i + 1] >= 'a' && name[i + 1] <= 'z');
      if (boundary) flush();
    }
    current += c2;
  }
  flush();
  if (out.empty()) out.emplace_back();
  return out;
}

std::string snake(std::string_view name) { return joined(name, "_"); }
std::string kebab(std::string_view name) { return joined(name, "-"); }

std::string camel(std::string_view name) {
  std::string out;
  for (const auto& w : words(name)) {
    std::string l = lower(w);
    if (!out.empty() && !l.empty()) l[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(l[0])));
    out += l;
  }
  if (!out.empty() && out.back() == '?') out.pop_back();
  return out;
}

std::string db_name(std::string_view name) {
  auto slash = name.find('/');
  if (slash != std::string_view::npos && slash + 1 < name.size()) name = name.substr(slash + 1);
  std::string out = snake(name);
  std::string clean;
  for (char c : out)
    if (c != '?') clean += c;
  return clean;
}

namespace {

using Kind = Value::Kind;

bool namespaced(std::string_view name) {
  const auto slash = name.find('/');
  return slash != std::string_view::npos && slash > 0 && slash + 1 < name.size();
}

std::string key_name(const Value& key) {
  if (key.kind() == Kind::keyword) return key.as_keyword().name;
  if (key.kind() == Kind::string) return key.as_string();
  throw KeyConversionError("Keys must be keywords or texts", key);
}

// A case conversion of one key: a namespaced keyword is refused, the kind kept unless
// `always_keyword`.
Value case_converted(const Value& key, std::string (*convert)(std::string_view), bool always_keyword) {
  const std::string name = key_name(key);
  if (key.kind() == Kind::keyword && namespaced(name)) throw KeyConversionError("Namespaced keywords are not supported", key);
  std::string converted = convert(name);
  if (key.kind() == Kind::keyword || always_keyword) return Value::keyword(std::move(converted));
  return Value(std::move(converted));
}

template <typename KeyFn>
Value with_keys(const Value& data, const KeyFn& key_fn) {
  switch (data.kind()) {
    case Kind::map: {
      std::vector<std::pair<Value, Value>> entries;
      entries.reserve(data.entries().size());
      for (const auto& [k, v] : data.entries()) entries.emplace_back(key_fn(k), with_keys(v, key_fn));
      return Value::map(std::move(entries));
    }
    case Kind::vector:
    case Kind::list:
    case Kind::set: {
      std::vector<Value> items;
      items.reserve(data.items().size());
      for (const auto& item : data.items()) items.push_back(with_keys(item, key_fn));
      if (data.kind() == Kind::vector) return Value::vector(std::move(items));
      if (data.kind() == Kind::list) return Value::list(std::move(items));
      return Value::set(std::move(items));
    }
    default:
      return data;
  }
}

std::string db_name_of(std::string_view name) { return db_name(name); }
std::string kebab_of(std::string_view name) { return kebab(name); }
std::string snake_of(std::string_view name) { return snake(name); }
std::string camel_of(std::string_view name) { return camel(name); }

Value named_record(const NamedValues& fields, const std::function<std::string(std::string_view)>& name_of) {
  std::vector<std::pair<Value, Value>> entries;
  entries.reserve(fields.size());
  for (const auto& [name, value] : fields) entries.emplace_back(Value::keyword(name_of(name)), value);
  return Value::map(std::move(entries));
}

std::string variable_in_kebab(std::string_view name) {
  if (namespaced(name)) throw KeyConversionError("Namespaced symbols are not supported", Value(std::string(name)));
  return kebab(name);
}

}  // namespace

Value db_keys(const Value& data) {
  return with_keys(data, [](const Value& k) { return Value::keyword(db_name(key_name(k))); });
}

Value kebab_keys(const Value& data) {
  return with_keys(data, [](const Value& k) { return case_converted(k, kebab_of, false); });
}

Value kebab_keys_marking_booleans(const Value& record) {
  if (record.kind() != Kind::map) throw std::invalid_argument("Only a record's keys can be marked");
  return rename_boolean_keys(kebab_keys(record));
}

Value snake_keys(const Value& data) {
  return with_keys(data, [](const Value& k) { return case_converted(k, snake_of, false); });
}

Value camel_keys(const Value& data) {
  return with_keys(data, [](const Value& k) { return case_converted(k, camel_of, true); });
}

Value rename_boolean_keys(const Value& map) {
  if (map.kind() != Kind::map) throw std::invalid_argument("Only a record's keys can be marked");
  std::vector<std::pair<Value, Value>> entries;
  entries.reserve(map.entries().size());
  for (const auto& [k, v] : map.entries()) {
    if (v.kind() != Kind::boolean) {
      entries.emplace_back(k, v);
      continue;
    }
    if (k.kind() != Kind::keyword) throw KeyConversionError("A boolean field needs a keyword key", k);
    entries.emplace_back(Value::keyword(k.as_keyword().name + "?"), v);
  }
  return Value::map(std::move(entries));
}

Value map_of(const NamedValues& fields) {
  return named_record(fields, [](std::string_view name) { return std::string(name); });
}

Value map_of_db(const NamedValues& fields) { return named_record(fields, db_name_of); }

Value map_of_kebab(const NamedValues& fields) { return named_record(fields, variable_in_kebab); }

Value map_of_kebab_marking_booleans(const NamedValues& fields) { return rename_boolean_keys(map_of_kebab(fields)); }

GroupKey GroupKey::by_field(Value field) {
  GroupKey key;
  key.key_of = [field](const Value& record) {
    const Value* v = record.get(field);
    return v != nullptr ? *v : Value();
  };
  key.field = std::move(field);
  return key;
}

std::vector<Value> Grouping::keys() const {
  std::vector<Value> out;
  out.reserve(children_.size());
  for (const auto& [k, child] : children_) out.push_back(k);
  return out;
}

const Grouping* Grouping::group(const Value& key) const {
  const auto it = children_.find(key);
  return it == children_.end() ? nullptr : it->second.group.get();
}

const Value* Grouping::leaf(const Value& key) const {
  const auto it = children_.find(key);
  return it == children_.end() || it->second.group ? nullptr : &it->second.leaf;
}

Grouping group_by_star(const std::vector<GroupKey>& keys, const GroupOptions& options,
                       const std::vector<Value>& records) {
  if (keys.empty()) throw std::invalid_argument("Grouping needs at least one grouping function");
  const auto order_of = [&](std::size_t level) -> Grouping::Order {
    if (keys[level].before) return keys[level].before;
    return [](const Value& a, const Value& b) { return a < b; };
  };
  const auto accumulate = options.accumulate ? options.accumulate : [](const Value& so_far, const Value& record) {
    std::vector<Value> items = so_far.is_nil() ? std::vector<Value>{} : so_far.items();
    items.push_back(record);
    return Value::vector(std::move(items));
  };
  std::vector<Value> removed;
  if (options.dissoc_keys)
    for (const auto& k : keys)
      if (k.field) removed.push_back(*k.field);
  const auto stored = [&](const Value& record) {
    if (removed.empty() || record.kind() != Value::Kind::map) return record;
    std::vector<std::pair<Value, Value>> entries;
    for (const auto& [k, v] : record.entries())
      if (std::find(removed.begin(), removed.end(), k) == removed.end()) entries.emplace_back(k, v);
    return Value::map(std::move(entries));
  };
  Grouping top(order_of(0));
  for (const auto& record : records) {
    Grouping* level = &top;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const Value key = keys[i].key_of(record);
      auto it = level->children_.find(key);
      if (it == level->children_.end()) {
        Grouping::Child child;
        if (i + 1 < keys.size()) child.group.reset(new Grouping(order_of(i + 1)));
        it = level->children_.emplace(key, std::move(child)).first;
      }
      if (i + 1 == keys.size()) {
        it->second.leaf = accumulate(it->second.leaf, stored(record));
      } else {
        level = it->second.group.get();
      }
    }
  }
  return top;
}

}  // namespace veltarion::features::util::maps
