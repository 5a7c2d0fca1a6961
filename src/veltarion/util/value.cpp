/*
 * Builds, orders, hashes, prints and weighs the dynamic value. Constructors put sets and maps into
 * canonical order once, before their items are shared as const; lookup, comparison, hashing and
 * printing then rely on that order without checking it. Value::compare is the root of it:
 * equality, sorting and binary search go through it, and Value::hash has to give one result for
 * whatever compare calls equal. The size estimates and the JSON conversion walk a value or
 * document recursively.
 */
#include "veltarion/util/value.hpp"
#include "veltarion/util/value_bytes.hpp"

#include <nlohmann/json.hpp>
#include <xxhash.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <stdexcept>

namespace veltarion::util {

namespace {

// Lists and vectors compare as one family; every other kind is its own.
int family(Value::Kind k) {
  // Value::compare and Value::hash both start from this number, which is what lets (1 2) and [1 2]
  // be equal and land in one hash bucket. The enum's order is thereby the order between kinds, so
  // moving an enumerator reorders sets and maps of mixed kinds.
  if (k == Value::Kind::vector) return static_cast<int>(Value::Kind::list);
  return static_cast<int>(k);
}

template <class T>
int three_way(const T& a, const T& b) {
  // Needs only operator<, and gives exactly -1, 0 or 1, so callers can test the result as a truth
  // value: nonzero means decided.
  return a < b ? -1 : (b < a ? 1 : 0);
}

// Plain < is false both ways for a NaN, which would make it equal to every number and break
// sorting. Here NaNs equal each other and come after every number, infinity included: (NaN, 5.0)
// gives 1, (5.0, NaN) gives -1. The zeros 0.0 and -0.0 compare equal.
int compare_doubles(double a, double b) {
  bool an = std::isnan(a), bn = std::isnan(b);
  if (an || bn) return an == bn ? 0 : (an ? 1 : -1);
  return three_way(a, b);
}

// Lexicographic: the first differing item decides and length only breaks a tie, so [5] comes after
// [1 2], while [1 2] comes before [1 2 3].
int compare_items(const std::vector<Value>& a, const std::vector<Value>& b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i)
    if (int c = Value::compare(a[i], b[i])) return c;
  return three_way(a.size(), b.size());
}

// Depends on the order of the calls, so [1 2] and [2 1] generally hash apart. Sets and maps can
// use it too, because equal ones hold their items in the same order.
std::size_t mix(std::size_t seed, std::size_t h) {
  return seed ^ (h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

// The seed carries the kind's family, so the string "a" and the keyword :a hash from different
// starting points.
std::size_t hash_bytes(std::string_view s, std::size_t seed) {
  return static_cast<std::size_t>(XXH3_64bits_withSeed(s.data(), s.size(), seed));
}

// Leaves the items strictly ascending under Value::compare. The check looks for a neighbouring
// pair that is not strictly ascending, so a duplicate also sends the items to the sort: 1 2 2
// sorts and shrinks to 1 2, while 1 2 3 returns untouched. The sort must precede unique, which
// drops only adjacent equals.
void canonicalise(std::vector<Value>& items) {
  // Decoded sets arrive in canonical order already: check before sorting.
  if (std::adjacent_find(items.begin(), items.end(), [](const Value& a, const Value& b) { return !(a < b); }) ==
      items.end())
    return;
  std::sort(items.begin(), items.end());
  items.erase(std::unique(items.begin(), items.end()), items.end());
}

void append_escaped(std::string& out, const std::string& s) {
  out += '"';
  for (char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
          out += buf;
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

// Appends to one string through the whole recursion. Sets and maps come out in their stored order,
// so equal ones built in different orders print alike.
void print(std::string& out, const Value& v) {
  auto seq = [&](const char* open, const char* close, const std::vector<Value>& items) {
    out += open;
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (i) out += ' ';
      print(out, items[i]);
    }
    out += close;
  };
  switch (v.kind()) {
    case Value::Kind::nil: out += "nil"; break;
    case Value::Kind::boolean: out += v.as_bool() ? "true" : "false"; break;
    case Value::Kind::integer: out += std::to_string(v.as_int()); break;
    case Value::Kind::real: {
      double d = v.as_double();
      // Must come before the search below: a NaN equals nothing, so no precision would ever match.
      if (std::isnan(d)) { out += "##NaN"; break; }
      if (std::isinf(d)) { out += d > 0 ? "##Inf" : "##-Inf"; break; }
      char buf[32];
      // Shortest text that reads back as the same double.
      for (int prec = 1; prec <= 17; ++prec) {
        std::snprintf(buf, sizeof buf, "%.*g", prec, d);
        // Seventeen significant digits suffice for any finite double, so the loop ends with a text
        // that reads back equal. 0.1 stops at the first precision, and 100.0 stops there too, as
        // 1e+02.
        if (std::strtod(buf, nullptr) == d) break;
      }
      std::string s = buf;
      // Keeps a whole real from reading as an integer: 3.0 formats as 3 and gets .0 added, while
      // 1e+02 already shows it is a real.
      if (s.find_first_of(".eE") == std::string::npos) s += ".0";
      out += s;
      break;
    }
    case Value::Kind::ratio:
      out += std::to_string(v.as_ratio().numerator) + "/" + std::to_string(v.as_ratio().denominator);
      break;
    case Value::Kind::string: append_escaped(out, v.as_string()); break;
    case Value::Kind::keyword: out += ':' + v.as_keyword().name; break;
    case Value::Kind::list: seq("(", ")", v.items()); break;
    case Value::Kind::vector: seq("[", "]", v.items()); break;
    case Value::Kind::set: seq("#{", "}", v.items()); break;
    case Value::Kind::map: {
      out += '{';
      bool first = true;
      for (auto& [k, val] : v.entries()) {
        if (!first) out += ", ";
        first = false;
        print(out, k);
        out += ' ';
        print(out, val);
      }
      out += '}';
      break;
    }
    case Value::Kind::object: out += v.as_object().edn(); break;
  }
}

}  // namespace

// The items are put in order while still owned here; once shared they are const and seen by every
// copy.
Value::Value(Set s) {
  canonicalise(s.items);
  v_ = SetRep{share(std::move(s.items))};
}

// Establishes the strictly ascending, unique keys that get's binary search needs. Entries already
// in that order are moved in without sorting.
Value::Value(Map m) {
  auto strictly_ascending = [](const auto& a, const auto& b) { return !(a.first < b.first); };
  if (std::adjacent_find(m.entries.begin(), m.entries.end(), strictly_ascending) == m.entries.end()) {
    v_ = MapRep{std::make_shared<const std::vector<std::pair<Value, Value>>>(std::move(m.entries))};
    return;
  }
  // Later entries win over earlier ones with an equal key.
  std::stable_sort(m.entries.begin(), m.entries.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // Equal keys are now neighbours in their given order, so overwriting the last kept value lets
  // the later one win: :a 1, :b 2, :a 3 sorts to :a 1, :a 3, :b 2 and ends as {:a 3, :b 2}.
  std::vector<std::pair<Value, Value>> unique;
  unique.reserve(m.entries.size());
  for (auto& e : m.entries) {
    if (!unique.empty() && unique.back().first == e.first)
      unique.back().second = std::move(e.second);
    else
      unique.push_back(std::move(e));
  }
  v_ = MapRep{std::make_shared<const std::vector<std::pair<Value, Value>>>(std::move(unique))};
}

// Divides by the greatest common divisor after moving the sign to the numerator: 6/-4 becomes
// -6/4, the divisor is 2, and the result is -3/2. Equality and hashing rely on this single form. A
// result outside 64 bits, such as INT64_MIN/-1, throws std::overflow_error.
Value Value::ratio(std::int64_t numerator, std::int64_t denominator) {
  if (denominator == 0) throw std::invalid_argument("Divide by zero");
  // Work in 128 bits so INT64_MIN and negation never overflow.
  __int128 n = numerator, d = denominator;
  if (d < 0) n = -n, d = -d;
  __int128 a = n < 0 ? -n : n, b = d;
  while (b != 0) {
    __int128 t = a % b;
    a = b;
    b = t;
  }
  if (a > 1) n /= a, d /= a;
  if (n > INT64_MAX || n < INT64_MIN || d > INT64_MAX)
    throw std::overflow_error("ratio out of range");
  // 4/2 ends here as the integer 2, and 0/5 as the integer 0, since the divisor of 0 and 5 is 5.
  // Were it kept as a ratio it would never equal that integer, the kinds being different.
  if (d == 1) return Value(static_cast<std::int64_t>(n));
  Value v;
  v.v_ = Ratio{static_cast<std::int64_t>(n), static_cast<std::int64_t>(d)};
  return v;
}

const std::vector<Value>& Value::items() const {
  switch (kind()) {
    case Kind::list: return *std::get<ListRep>(v_).items;
    case Kind::vector: return *std::get<VectorRep>(v_).items;
    case Kind::set: return *std::get<SetRep>(v_).items;
    default: throw std::bad_variant_access();
  }
}

// Binary search by Value::compare, so a key matches only within its own family: the integer 1 does
// not find an entry under 1.0. The pointer refers into the shared entries and is valid only while
// some copy of this map holds them.
const Value* Value::get(const Value& key) const {
  if (kind() != Kind::map) return nullptr;
  auto& es = entries();
  auto it = std::lower_bound(es.begin(), es.end(), key,
                             [](const auto& e, const Value& k) { return e.first < k; });
  return it != es.end() && it->first == key ? &it->second : nullptr;
}

bool Value::contains(const Value& item) const {
  if (kind() != Kind::set) return false;
  auto& is = items();
  return std::binary_search(is.begin(), is.end(), item);
}

// Kinds of different families are ordered by family alone. Within one family, `a` may be a list
// and `b` a vector, which works because items() accepts both. Any change here must be matched in
// hash(), and it also changes the order in which sets and maps are kept.
int Value::compare(const Value& a, const Value& b) {
  int fa = family(a.kind()), fb = family(b.kind());
  if (fa != fb) return three_way(fa, fb);
  switch (a.kind()) {
    case Kind::nil: return 0;
    case Kind::boolean: return three_way(a.as_bool(), b.as_bool());
    case Kind::integer: return three_way(a.as_int(), b.as_int());
    case Kind::real: return compare_doubles(a.as_double(), b.as_double());
    case Kind::ratio: {
      // Cross-multiplying avoids rounding and keeps the direction because denominators are
      // positive: for 1/2 and 2/3 it compares 3 with 4. Two 64-bit factors always fit in 128 bits.
      __int128 l = static_cast<__int128>(a.as_ratio().numerator) * b.as_ratio().denominator;
      __int128 r = static_cast<__int128>(b.as_ratio().numerator) * a.as_ratio().denominator;
      return three_way(l, r);
    }
    case Kind::string: return three_way(a.as_string(), b.as_string());
    case Kind::keyword: return three_way(a.as_keyword().name, b.as_keyword().name);
    case Kind::list:
    case Kind::vector:
    case Kind::set: {
      // Copies of a value share its items: a cache's keys are mostly compared with copies of
      // themselves, and every value compares equal to itself (a NaN included), so the walk
      // over their items and strings is spared.
      if (&a.items() == &b.items()) return 0;
      return compare_items(a.items(), b.items());
    }
    case Kind::map: {
      auto& x = a.entries();
      auto& y = b.entries();
      if (&x == &y) return 0;
      std::size_t n = std::min(x.size(), y.size());
      for (std::size_t i = 0; i < n; ++i) {
        // Each entry's value is weighed before the next key: {:a 2} comes after {:a 1, :b 0},
        // although it is shorter.
        if (int c = compare(x[i].first, y[i].first)) return c;
        if (int c = compare(x[i].second, y[i].second)) return c;
      }
      return three_way(x.size(), y.size());
    }
    case Kind::object: {
      const Object& x = a.as_object();
      const Object& y = b.as_object();
      // The names are compared first because compare_same_type may only be handed an object of its
      // own type.
      if (int c = three_way(x.type_name(), y.type_name())) return c;
      return x.compare_same_type(y);
    }
  }
  return 0;
}

// std::less orders unrelated pointers, which a bare < does not guarantee. A type that overrides
// this to equate distinct objects must override hash() as well, or equal objects would hash apart.
int Object::compare_same_type(const Object& other) const {
  return this == &other ? 0 : (std::less<const Object*>{}(this, &other) ? -1 : 1);
}

std::size_t Object::hash() const { return std::hash<const Object*>{}(this); }

std::string Object::edn() const { return "#object[" + std::string(type_name()) + "]"; }

// Gives equal values equal hashes: the family seeds it rather than the kind, so a list and a
// vector with equal items agree, while an empty vector and an empty set start apart.
std::size_t Value::hash() const {
  std::size_t seed = static_cast<std::size_t>(family(kind())) * 0x100000001b3ULL;
  switch (kind()) {
    case Kind::nil: return seed;
    case Kind::boolean: return mix(seed, as_bool());
    case Kind::integer: return mix(seed, std::hash<std::int64_t>{}(as_int()));
    case Kind::real: {
      double d = as_double();
      if (d == 0.0) d = 0.0;  // -0.0 equals 0.0
      // All NaNs compare equal whatever their bits, so they share one hash.
      if (std::isnan(d)) return mix(seed, 0x7ff8);
      return mix(seed, std::hash<double>{}(d));
    }
    case Kind::ratio:
      return mix(mix(seed, std::hash<std::int64_t>{}(as_ratio().numerator)),
                 std::hash<std::int64_t>{}(as_ratio().denominator));
    case Kind::string: return hash_bytes(as_string(), seed);
    case Kind::keyword: return hash_bytes(as_keyword().name, seed);
    case Kind::list:
    case Kind::vector:
    case Kind::set:
      for (auto& i : items()) seed = mix(seed, i.hash());
      return seed;
    case Kind::map:
      for (auto& [k, v] : entries()) seed = mix(mix(seed, k.hash()), v.hash());
      return seed;
    case Kind::object: return mix(hash_bytes(as_object().type_name(), seed), as_object().hash());
  }
  return seed;
}

namespace {

// A shared vector's control block and the vector's own three pointers.
constexpr std::size_t kSharedItems = 48;

}  // namespace

// A capacity of up to 15 is taken as held inside the string object. Beyond that the block also
// holds the terminator: capacity 20 asks for 21 bytes and counts as 32.
std::size_t string_heap_bytes(const std::string& s) { return s.capacity() > 15 ? heap_block_bytes(s.capacity() + 1) : 0; }

std::size_t heap_block_bytes(std::size_t n) {
  if (n == 0) return 0;
  if (n <= 8) return 8;
  if (n <= 128) return (n + 15) / 16 * 16;
  // Four sizes between two powers of two.
  const std::size_t step = std::bit_floor(n - 1) / 4;
  return (n + step - 1) / step * step;
}

// Counts vectors by capacity, not size, since unused slots take memory too. The whole tree is
// walked, so the cost grows with the value; same_value lets a caller avoid weighing again.
std::size_t approximate_bytes(const Value& v) {
  std::size_t bytes = sizeof(Value);
  switch (v.kind()) {
    case Value::Kind::string: return bytes + string_heap_bytes(v.as_string());
    case Value::Kind::keyword: return bytes + string_heap_bytes(v.as_keyword().name);
    case Value::Kind::list:
    case Value::Kind::vector:
    case Value::Kind::set:
      // The items' slots are the block the vector holds; each item adds what it holds beyond.
      bytes += kSharedItems + heap_block_bytes(v.items().capacity() * sizeof(Value));
      // An item's own slot is already in the block counted above, so it is taken off to avoid
      // counting it twice.
      for (const auto& i : v.items()) bytes += approximate_bytes(i) - sizeof(Value);
      return bytes;
    case Value::Kind::map:
      bytes += kSharedItems + heap_block_bytes(v.entries().capacity() * 2 * sizeof(Value));
      for (const auto& [k, x] : v.entries()) bytes += approximate_bytes(k) + approximate_bytes(x) - 2 * sizeof(Value);
      return bytes;
    // A flat figure: the object is not asked for its size.
    case Value::Kind::object: return bytes + 64;
    default: return bytes;
  }
}

bool same_value(const Value& a, const Value& b) {
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case Value::Kind::nil: return true;
    case Value::Kind::boolean: return a.as_bool() == b.as_bool();
    case Value::Kind::integer: return a.as_int() == b.as_int();
    // Stricter than operator==: 0.0 and -0.0 differ here, and two NaNs are the same only with
    // identical bits.
    case Value::Kind::real: return std::bit_cast<std::uint64_t>(a.as_double()) == std::bit_cast<std::uint64_t>(b.as_double());
    case Value::Kind::ratio: return a.as_ratio() == b.as_ratio();
    case Value::Kind::string: return a.as_string() == b.as_string();
    case Value::Kind::keyword: return a.as_keyword() == b.as_keyword();
    case Value::Kind::list:
    case Value::Kind::vector:
    case Value::Kind::set: return &a.items() == &b.items();
    case Value::Kind::map: return &a.entries() == &b.entries();
    case Value::Kind::object: return &a.as_object() == &b.as_object();
  }
  return false;
}

std::size_t approximate_bytes(const nlohmann::ordered_json& json) {
  using T = nlohmann::ordered_json::value_t;
  std::size_t bytes = sizeof(nlohmann::ordered_json);
  switch (json.type()) {
    case T::string: return bytes + sizeof(std::string) + string_heap_bytes(json.get_ref<const std::string&>());
    case T::array:
      bytes += kSharedItems;
      // Each element's own size comes with the recursive call, so unlike for a Value nothing is
      // taken off, and spare capacity is not counted.
      for (const auto& i : json) bytes += approximate_bytes(i);
      return bytes;
    case T::object:
      bytes += kSharedItems;
      for (auto it = json.begin(); it != json.end(); ++it)
        bytes += sizeof(std::string) + string_heap_bytes(it.key()) + approximate_bytes(*it);
      return bytes;
    case T::binary: return bytes + kSharedItems + json.get_binary().size();
    default: return bytes;
  }
}

std::string to_edn(const Value& v) {
  std::string out;
  print(out, v);
  return out;
}

std::uint64_t xxhash64(std::string_view bytes) { return XXH64(bytes.data(), bytes.size(), 0); }

Value content_key(std::string_view text) {
  // The cast turns hashes above INT64_MAX into negative integers, one for one, so no two hashes
  // merge.
  return Value::vector({Value(static_cast<std::int64_t>(xxhash64(text))),
                        Value(static_cast<std::int64_t>(text.size()))});
}

Value from_json(const nlohmann::ordered_json& json) {
  using T = nlohmann::ordered_json::value_t;
  switch (json.type()) {
    case T::null:
    case T::discarded: return Value();
    case T::boolean: return Value(json.get<bool>());
    case T::number_integer: return Value(json.get<std::int64_t>());
    case T::number_unsigned: {
      auto u = json.get<std::uint64_t>();
      // Checked before the signed cast, which would turn 2^63 into a negative number. As a double
      // it keeps its magnitude but may lose low digits.
      if (u > static_cast<std::uint64_t>(INT64_MAX)) return Value(static_cast<double>(u));
      return Value(static_cast<std::int64_t>(u));
    }
    case T::number_float: return Value(json.get<double>());
    case T::string: return Value(json.get<std::string>());
    case T::binary: {
      auto& bin = json.get_binary();
      return Value(std::string(bin.begin(), bin.end()));
    }
    case T::array: {
      std::vector<Value> items;
      items.reserve(json.size());
      for (auto& j : json) items.push_back(from_json(j));
      return Value::vector(std::move(items));
    }
    case T::object: {
      // Keywords order by their names: put in that order here, comparing plain strings, the
      // map finds its entries in order and need not sort them as values. The sort is stable,
      // so equal keys keep their order and the map keeps the later one, as it would.
      std::vector<std::pair<const std::string*, const nlohmann::ordered_json*>> by_name;
      by_name.reserve(json.size());
      for (auto it = json.begin(); it != json.end(); ++it) by_name.emplace_back(&it.key(), &it.value());
      std::stable_sort(by_name.begin(), by_name.end(), [](const auto& a, const auto& b) { return *a.first < *b.first; });
      std::vector<std::pair<Value, Value>> es;
      es.reserve(by_name.size());
      for (const auto& [k, v] : by_name) es.emplace_back(Value::keyword(*k), from_json(*v));
      return Value::map(std::move(es));
    }
  }
  return Value();
}

}  // namespace veltarion::util
