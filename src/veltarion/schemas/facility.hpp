#pragma once

// Declarative data schemas over JSON values: a registry of named schemas,
// keyed records, tagged alternatives, nullable forms, tuples, collections, conjunctions and
// aliases, with validity tests, conforming (the tag of the matching alternative) and
// explanations of failures. Nothing validates against them during a normal run; they
// define shapes that tests and tools check on demand.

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

// Exact ratios have no JSON form. A value under validation carries one as a binary JSON value
// of its own subtype (numerator and denominator, 8 bytes each, big-endian): no JSON text ever
// reads as one, so it cannot be confused with anything a peer sent.
inline constexpr std::uint8_t kRatioSubtype = 0x52;
Json ratio_json(const util::Ratio& ratio);
std::optional<util::Ratio> json_ratio(const Json& value);
// A JSON number or an exact ratio.
bool is_number(const Json& value);

// The JSON a value is validated as: maps become objects (keyword and string keys by name,
// other keys by their printed form), exact ratios the binary form above. Lists, vectors and
// sets all become one JSON array: no schema here tells a list from a vector, and none may
// start to without a kind of its own.
Json to_schema_json(const util::Value& value);

struct Problem {
  std::string path;       // fields and indexes down to the failing value, "/"-separated
  Json value;             // the failing value
  std::string condition;  // what it failed
};

class Spec {
 public:
  virtual ~Spec() = default;
  virtual void explain(const Json& value, const std::string& path, std::vector<Problem>& problems) const = 0;
  // The tag of the alternative a value conforms to, for tagged alternatives.
  virtual std::optional<std::string> tag(const Json& /*value*/) const { return std::nullopt; }
  bool valid(const Json& value) const;
};

using SpecPtr = std::shared_ptr<const Spec>;

// A single test; `condition` names it in explanations.
SpecPtr pred(std::string condition, std::function<bool(const Json&)> test);
// Every schema in order; explains the first that fails.
SpecPtr all_of(std::vector<SpecPtr> schemas);
// Tagged alternatives tried in order.
SpecPtr alt(std::vector<std::pair<std::string, SpecPtr>> alternatives);
SpecPtr nilable(SpecPtr schema);
// An array whose every element conforms.
SpecPtr coll_of(SpecPtr element);
// An array of exactly these elements.
SpecPtr tuple(std::vector<SpecPtr> elements);
// A registered schema looked up when validating, so aliases may name schemas defined later.
SpecPtr ref(std::string qualified_name);
// An object with the required fields (by presence) whose fields conform to the schema
// registered as `ns` + "/" + field, where there is one. Other fields are not checked.
SpecPtr keys(std::string ns, std::vector<std::string> required, std::vector<std::string> optional = {});

class Registry {
 public:
  void define(std::string qualified_name, SpecPtr schema);
  // nullptr for an unknown name.
  SpecPtr find(std::string_view qualified_name) const;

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

// The registry with every schema of the system, built once on first use.
const Registry& registry();

// Throw std::out_of_range for an unknown name.
bool valid(std::string_view qualified_name, const Json& value);
std::vector<Problem> explain(std::string_view qualified_name, const Json& value);
std::optional<std::string> conform_tag(std::string_view qualified_name, const Json& value);
// The same for a value, through to_schema_json.
bool valid_value(std::string_view qualified_name, const util::Value& value);
std::optional<std::string> conform_tag_of_value(std::string_view qualified_name, const util::Value& value);

}  // namespace veltarion::schemas
