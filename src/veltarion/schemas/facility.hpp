#pragma once

// Declarative data schemas over JSON values and dynamic values (util::Value): a registry of named schemas,
// keyed records, tagged alternatives, nullable forms, tuples, collections, conjunctions and
// aliases, with validity tests, conforming (the tag of the matching alternative) and
// explanations of failures. Nothing validates against them during a normal run; they
// define shapes that tests and tools check on demand.

#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "veltarion/util/value.hpp"

namespace veltarion::schemas {

using Json = nlohmann::ordered_json;
using util::Value;

// Exact ratios have no JSON form. A value under validation carries one as a binary JSON value
// of its own subtype (numerator and denominator, 8 bytes each, big-endian): no JSON text ever
// reads as one, so it cannot be confused with anything a peer sent.
inline constexpr std::uint8_t kRatioSubtype = 0x52;
Json ratio_json(const util::Ratio& ratio);
std::optional<util::Ratio> json_ratio(const Json& value);
// A JSON number or an exact ratio.
bool is_number(const Json& value);

struct Problem {
  std::string path;       // fields and indexes down to the failing value, "/"-separated
  Json value;             // the failing value (a value JSON cannot hold as its printed text)
  std::string condition;  // what it failed
};

// The JSON form a JSON test sees a value in, when it has one: keywords and host objects have
// none; a keyword or string map key becomes a member name, lists, vectors and sets arrays,
// exact ratios the binary form above.
std::optional<Json> json_form(const Value& value);

// A schema tests JSON and dynamic values alike. Kinds JSON cannot hold (keywords, sets,
// ratios, date-times, periods, callables) are only ever met in a Value; a JSON array counts
// as a vector. A vector and a list are different kinds for a schema even though they compare
// equal as values.
class Spec {
 public:
  virtual ~Spec() = default;
  virtual void explain(const Json& value, const std::string& path, std::vector<Problem>& problems) const = 0;
  // By default a value is tested in its JSON form; one without a JSON form fails.
  virtual void explain(const Value& value, const std::string& path, std::vector<Problem>& problems) const;
  // The tag of the alternative a value conforms to, for tagged alternatives.
  virtual std::optional<std::string> tag(const Json& /*value*/) const { return std::nullopt; }
  virtual std::optional<std::string> tag(const Value& /*value*/) const { return std::nullopt; }
  // The conformed form of a value the schema accepts: each tagged alternative becomes the
  // vector [:tag value], records and collections conform their parts. Only called on valid values.
  virtual Value conform_valid(const Value& value) const { return value; }
  // The JSON type a typed leaf declares ("string", "integer", ...).
  virtual std::optional<std::string> json_type() const { return std::nullopt; }
  bool valid(const Json& value) const;
  // A template so that literals (numbers, texts, braces) keep meaning JSON.
  template <std::same_as<Value> V>
  bool valid(const V& value) const {
    return valid_value(value);
  }

 private:
  bool valid_value(const Value& value) const;
};

using SpecPtr = std::shared_ptr<const Spec>;

// A single test; `condition` names it in explanations.
SpecPtr pred(std::string condition, std::function<bool(const Json&)> test);
// Every schema in order; explains the first that fails.
SpecPtr all_of(std::vector<SpecPtr> schemas);
// Tagged alternatives tried in order.
SpecPtr alt(std::vector<std::pair<std::string, SpecPtr>> alternatives);
SpecPtr nilable(SpecPtr schema);
// As nilable, but an explanation of a failing value also says that it is not null.
SpecPtr nilable_explaining_nil(SpecPtr schema);
// A collection whose every element conforms: an array, or an object as its [name value]
// entries (so an empty object passes).
SpecPtr coll_of(SpecPtr element);
// An array of exactly these elements.
SpecPtr tuple(std::vector<SpecPtr> elements);
// A registered schema looked up when validating, so aliases may name schemas defined later.
SpecPtr ref(std::string qualified_name);
// An object with the required fields (by presence) whose fields conform to the schema
// registered as `ns` + "/" + field (or as the field itself when it is written with its
// namespace, "ns/name"), where there is one. Other fields are not checked unless their key is
// itself the qualified name of a registered schema.
SpecPtr keys(std::string ns, std::vector<std::string> required, std::vector<std::string> optional = {});
// As keys, with the schemas of some fields named apart (field -> qualified schema name), for
// payloads whose keys mean different things in different records.
SpecPtr keys_naming(std::string ns, std::vector<std::string> required, std::vector<std::string> optional,
                    std::map<std::string, std::string> spec_names);
// A map that satisfies every one of the map schemas; explains the failures of all.
SpecPtr merge(std::vector<SpecPtr> schemas);
// A map checked by the schema that the value of `field` selects (a keyword's name or a
// text); a value that selects none fails, there is no fallback. The tag is the selector.
SpecPtr multi_spec(std::string field, std::vector<std::pair<std::string, SpecPtr>> methods);
// As multi_spec over dynamic values whose `field` is a keyword key holding a keyword: a text
// selects nothing, and JSON (which has no keywords) never matches.
SpecPtr keyword_multi_spec(std::string field, std::vector<std::pair<std::string, SpecPtr>> methods);
// `schema` as a leaf that declares the JSON type of its values.
SpecPtr typed(std::string json_type, SpecPtr schema);
// A single test over dynamic values; JSON input is tested in its dynamic form (members as
// keywords, arrays as vectors).
SpecPtr value_pred(std::string condition, std::function<bool(const Value&)> test);
// A list or vector of exactly these elements, conformed to a record of the names (as keywords).
SpecPtr named_tuple(std::vector<std::pair<std::string, SpecPtr>> elements);
// A vector (never a list) of exactly these elements; a JSON array qualifies.
SpecPtr vector_tuple(std::vector<SpecPtr> elements);

class Registry {
 public:
  void define(std::string qualified_name, SpecPtr schema);
  // nullptr for an unknown name.
  SpecPtr find(std::string_view qualified_name) const;
  // Every name defined, in order.
  std::vector<std::string> names() const;

 private:
  std::map<std::string, SpecPtr, std::less<>> specs_;
};

// The schemas of one module: names are qualified as ns + "/" + name.
class SpecNamespace {
 public:
  SpecNamespace(Registry& registry, std::string_view ns) : registry_(registry), ns_(ns) {}
  std::string qualified(std::string_view name) const { return ns_ + "/" + std::string(name); }
  void define(std::string_view name, SpecPtr schema) const { registry_.define(qualified(name), std::move(schema)); }
  // `name` stands for the schema `of` of the same module.
  void alias(std::string_view name, std::string_view of) const { define(name, ref_to(of)); }
  SpecPtr ref_to(std::string_view name) const { return ref(qualified(name)); }
  SpecPtr record(std::vector<std::string> required, std::vector<std::string> optional = {}) const {
    return keys(ns_, std::move(required), std::move(optional));
  }

 private:
  Registry& registry_;
  std::string ns_;
};

// Common kind tests.
SpecPtr string_kind();
SpecPtr map_kind();
SpecPtr keyword_kind();
// One of these keywords (names without the colon).
SpecPtr keyword_in(std::vector<std::string> names);
SpecPtr vector_kind();
SpecPtr set_kind();
// An exact ratio that is not a whole number.
SpecPtr ratio_kind();
SpecPtr datetime_kind();
// A period that uses exactly one unit.
SpecPtr one_unit_period();
SpecPtr callable_kind();
// A host object that implements the named interface.
SpecPtr implements(std::string interface_name);

// The schemas of one module of the system: what defines them, and the namespaces it defines
// names in (with those nested under them: "a.b.c" under "a.b").
struct SchemaModule {
  void (*define)(Registry&);
  std::vector<std::string_view> namespaces;
  // Whether a qualified name ("ns/name") lies in one of those namespaces.
  bool holds(std::string_view qualified_name) const;
};
// Every module, in the order a whole registry was filled (a later definition of a name would
// replace an earlier one).
const std::vector<SchemaModule>& schema_modules();

// The registered schema of that name, or nullptr. A module's schemas are built the first time
// a name of its namespaces is asked for; a name of no listed namespace has every module built.
SpecPtr registered(std::string_view qualified_name);

// Throw std::out_of_range for an unknown name.
bool valid(std::string_view qualified_name, const Json& value);
std::vector<Problem> explain(std::string_view qualified_name, const Json& value);
std::optional<std::string> conform_tag(std::string_view qualified_name, const Json& value);
bool valid_value(std::string_view qualified_name, const Value& value);
std::vector<Problem> explain_value(std::string_view qualified_name, const Value& value);
std::optional<std::string> conform_tag_of_value(std::string_view qualified_name, const Value& value);
// The same for dynamic values; templates so that literals keep meaning JSON.
// The conformed value, or nothing when the value is invalid.
std::optional<Value> conform(std::string_view qualified_name, const Value& value);
template <std::same_as<Value> V>
bool valid(std::string_view qualified_name, const V& value) {
  return valid_value(qualified_name, value);
}
template <std::same_as<Value> V>
std::vector<Problem> explain(std::string_view qualified_name, const V& value) {
  return explain_value(qualified_name, value);
}
template <std::same_as<Value> V>
std::optional<std::string> conform_tag(std::string_view qualified_name, const V& value) {
  return conform_tag_of_value(qualified_name, value);
}

}  // namespace veltarion::schemas
