#pragma once

// The one dynamic record value: what memo keys, cache files, opaque tokens and signed payloads
// are made of. Types stay apart (an integer is never equal to a double, a keyword never to a
// string, a set never to a list), except that a list and a vector with equal items are equal
// and hash alike, so a key read back as a vector still finds the entry a list key made.
// Sets and maps keep their items in one canonical order, so equal values print and serialise
// the same whatever order they were built in.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace veltarion::util {

class Value;

// An exact ratio in lowest terms with a positive denominator other than 1.
struct Ratio {
  std::int64_t numerator = 0;
  std::int64_t denominator = 1;
  friend bool operator==(const Ratio&, const Ratio&) = default;
};

// A keyword: a name, optionally with a namespace ("ns/name"); printed with a leading colon.
struct Keyword {
  std::string name;
  friend bool operator==(const Keyword&, const Keyword&) = default;
};

struct List {
  std::vector<Value> items;
};
struct Vector {
  std::vector<Value> items;
};
struct Set {
  std::vector<Value> items;  // canonical order, no duplicates
};
struct Map {
  std::vector<std::pair<Value, Value>> entries;  // canonical key order, unique keys
};

// A host value the record kinds cannot express (a date-time, a period, a callable, an object
// that implements named interfaces). Such values live only in memory: they never serialise.
// Objects of one type compare and hash by what `compare_same_type` and `hash` say; by default
// by identity.
class Object {
 public:
  virtual ~Object() = default;
  virtual std::string_view type_name() const = 0;
  virtual bool implements(std::string_view /*interface_name*/) const { return false; }
  virtual bool callable() const { return false; }
  // Only called with an object of the same type_name.
  virtual int compare_same_type(const Object& other) const;
  virtual std::size_t hash() const;
  virtual std::string edn() const;
};

class Value {
 public:
  enum class Kind { nil, boolean, integer, real, ratio, string, keyword, list, vector, set, map, object };

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : v_(b) {}
  Value(int i) : v_(std::int64_t{i}) {}
  Value(long i) : v_(std::int64_t{i}) {}
  Value(long long i) : v_(static_cast<std::int64_t>(i)) {}
  Value(double d) : v_(d) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(std::string_view s) : v_(std::string(s)) {}
  Value(Keyword k) : v_(std::move(k)) {}
  Value(List l) : v_(ListRep{share(std::move(l.items))}) {}
  Value(Vector v) : v_(VectorRep{share(std::move(v.items))}) {}
  Value(Set s);
  Value(Map m);
  Value(std::shared_ptr<const Object> o) : v_(std::move(o)) {}

  // n/d in lowest terms; an integer when the denominator divides the numerator.
  // Throws std::invalid_argument for a zero denominator.
  static Value ratio(std::int64_t numerator, std::int64_t denominator);
  static Value keyword(std::string name) { return Value(Keyword{std::move(name)}); }
  static Value list(std::vector<Value> items) { return Value(List{std::move(items)}); }
  static Value vector(std::vector<Value> items) { return Value(Vector{std::move(items)}); }
  static Value set(std::vector<Value> items) { return Value(Set{std::move(items)}); }
  static Value map(std::vector<std::pair<Value, Value>> entries) { return Value(Map{std::move(entries)}); }

  Kind kind() const { return static_cast<Kind>(v_.index()); }
  bool is_nil() const { return kind() == Kind::nil; }
  bool is_sequential() const { return kind() == Kind::list || kind() == Kind::vector; }

  // Accessors throw std::bad_variant_access on the wrong kind.
  bool as_bool() const { return std::get<bool>(v_); }
  std::int64_t as_int() const { return std::get<std::int64_t>(v_); }
  double as_double() const { return std::get<double>(v_); }
  const Ratio& as_ratio() const { return std::get<Ratio>(v_); }
  const std::string& as_string() const { return std::get<std::string>(v_); }
  const Keyword& as_keyword() const { return std::get<Keyword>(v_); }
  const Object& as_object() const { return *std::get<std::shared_ptr<const Object>>(v_); }
  // Items of a list, vector or set.
  const std::vector<Value>& items() const;
  const std::vector<std::pair<Value, Value>>& entries() const { return *std::get<MapRep>(v_).entries; }

  // Map lookup; nullptr when absent or not a map.
  const Value* get(const Value& key) const;
  // Set membership.
  bool contains(const Value& item) const;

  std::size_t hash() const;
  friend bool operator==(const Value& a, const Value& b) { return compare(a, b) == 0; }
  // A total order consistent with equality (kinds first, lists and vectors together).
  static int compare(const Value& a, const Value& b);
  friend bool operator<(const Value& a, const Value& b) { return compare(a, b) < 0; }

 private:
  // Values never change once made, so copies share their items: copying a large value (a
  // memo hit hands out a copy) costs a reference count, not a deep copy.
  using Items = std::shared_ptr<const std::vector<Value>>;
  struct ListRep {
    Items items;
  };
  struct VectorRep {
    Items items;
  };
  struct SetRep {
    Items items;
  };
  struct MapRep {
    std::shared_ptr<const std::vector<std::pair<Value, Value>>> entries;
  };
  static Items share(std::vector<Value>&& items) {
    return std::make_shared<const std::vector<Value>>(std::move(items));
  }

  std::variant<std::monostate, bool, std::int64_t, double, Ratio, std::string, Keyword, ListRep,
               VectorRep, SetRep, MapRep, std::shared_ptr<const Object>>
      v_;
};

struct ValueHash {
  std::size_t operator()(const Value& v) const { return v.hash(); }
};

// Printed text: nil, true, 12, 1.5, 3/4, "text" (escaped), :kw, (1 2), [1 2], #{1 2}, {:a 1, :b 2}.
std::string to_edn(const Value& v);

// The key part that stands for a text's content in memo keys: a vector of the 64-bit xxHash of
// the bytes and their length (never a 32-bit hash alone: a collision would hand one text's
// results to another, and they persist in cache files).
Value content_key(std::string_view text);
std::uint64_t xxhash64(std::string_view bytes);

// JSON as a value: object member names become keywords, arrays vectors; integers stay
// integers (an unsigned one beyond the signed range becomes a double), other numbers doubles.
Value from_json(const nlohmann::ordered_json& json);

}  // namespace veltarion::util
