/*
 * Gives tolerant access to maps keyed by keywords. The readers build on `field`, which turns a
 * text name into a keyword and answers with a pointer, so an absent field can be told from one
 * that holds nil; `get` and `items_of` give up that distinction for convenience. `assoc` and
 * `dissoc` work on a copy of the entries and build a new map from it.
 */
#include "veltarion/delta/records.hpp"

#include <algorithm>
#include <stdexcept>

namespace veltarion::delta::records {

namespace {

// One static empty vector lets `items` and `items_of` return a reference even when there is
// nothing to refer to.
const std::vector<Value>& no_items() {
  static const std::vector<Value> none;
  return none;
}

}  // namespace

Value key(std::string_view name) { return Value::keyword(std::string(name)); }

// The pointer leads into the record, so it must not be used after the record is gone.
const Value* field(const Value& record, std::string_view name) {
  if (record.kind() != Value::Kind::map) return nullptr;
  return record.get(key(name));
}

Value get(const Value& record, std::string_view name) {
  const Value* v = field(record, name);
  return v ? *v : Value();
}

bool present(const Value* value) { return value && present(*value); }

bool present(const Value& value) {
  // Nil and false are the two values that count as missing, so a stored false cannot be told from
  // an absent field here.
  if (value.is_nil()) return false;
  return !(value.kind() == Value::Kind::boolean && !value.as_bool());
}

const std::vector<Value>& items(const Value& sequence) {
  switch (sequence.kind()) {
    case Value::Kind::nil: return no_items();
    case Value::Kind::list:
    case Value::Kind::vector:
    case Value::Kind::set: return sequence.items();
    default: throw std::invalid_argument("Not a sequence: " + util::to_edn(sequence));
  }
}

const std::vector<Value>& items_of(const Value& record, std::string_view name) {
  const Value* v = field(record, name);
  return v ? items(*v) : no_items();
}

Value assoc(const Value& record, std::string_view name, Value value) {
  std::vector<std::pair<Value, Value>> entries;
  // A record of another kind than map is dropped, not just nil: the result then holds the new
  // field alone.
  if (record.kind() == Value::Kind::map) entries = record.entries();
  const Value k = key(name);
  // The binary search needs the entries sorted by key under `<`. Inserting at the position found
  // keeps that order, and an equal key is overwritten in place, so no duplicate arises.
  const auto at = std::lower_bound(entries.begin(), entries.end(), k,
                                   [](const auto& entry, const Value& probe) { return entry.first < probe; });
  if (at != entries.end() && at->first == k)
    at->second = std::move(value);
  else
    entries.emplace(at, k, std::move(value));
  return Value::map(std::move(entries));
}

Value dissoc(const Value& record, std::string_view name) {
  // Unlike `assoc`, a value that is no map is handed back unchanged.
  if (record.kind() != Value::Kind::map) return record;
  std::vector<std::pair<Value, Value>> entries = record.entries();
  const Value k = key(name);
  std::erase_if(entries, [&](const auto& entry) { return entry.first == k; });
  return Value::map(std::move(entries));
}

std::optional<util::Number> number_of(const Value& value) {
  switch (value.kind()) {
    case Value::Kind::integer: return util::Number(value.as_int());
    case Value::Kind::real: return util::Number(value.as_double());
    case Value::Kind::ratio:
      return util::Number(util::Rational(value.as_ratio().numerator, value.as_ratio().denominator));
    default: return std::nullopt;
  }
}

Value value_of(const util::Number& number) {
  if (number.is_double()) return Value(number.to_double());
  const util::Rational& r = number.exact();
  // A whole number must leave as an integer and not as a ratio: 6 stays 6, while 3/2 becomes a
  // ratio.
  if (r.is_integer()) return Value(r.numerator());
  return Value::ratio(r.numerator(), r.denominator());
}

std::optional<std::string> text_of(const Value& value) {
  if (value.kind() != Value::Kind::string) return std::nullopt;
  return value.as_string();
}

}  // namespace veltarion::delta::records
