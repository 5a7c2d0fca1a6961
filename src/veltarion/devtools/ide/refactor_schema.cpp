#include "veltarion/devtools/ide/refactor_schema.hpp"

#include "veltarion/devtools/errors.hpp"
#include "veltarion/util/encodings.hpp"
#include "veltarion/util/serialisation.hpp"
#include "veltarion/util/value.hpp"

namespace veltarion::devtools::ide::refactor_schema {

namespace {

using schemas::Problem;
using schemas::SpecPtr;

std::string join(const std::string& path, const std::string& step) { return path.empty() ? step : path + "/" + step; }

class Record final : public schemas::Spec {
 public:
  explicit Record(std::vector<FieldSpec> fields) : fields_(std::move(fields)) {}
  void explain(const Json& value, const std::string& path, std::vector<Problem>& problems) const override {
    if (!value.is_object()) {
      problems.push_back({path, value, "map?"});
      return;
    }
    for (const auto& f : fields_) {
      const auto it = value.find(f.name);
      if (it == value.end()) {
        if (f.required) problems.push_back({path, value, "contains " + f.name});
        continue;
      }
      f.spec->explain(*it, join(path, f.name), problems);
    }
  }

 private:
  std::vector<FieldSpec> fields_;
};

SpecPtr string_spec() { return schemas::string_kind(); }
SpecPtr coll(SpecPtr of) { return schemas::coll_of(std::move(of)); }

Json to_json(const util::Value& v);

std::string key_text(const util::Value& k) {
  switch (k.kind()) {
    case util::Value::Kind::keyword: return k.as_keyword().name;
    case util::Value::Kind::string: return k.as_string();
    default: return util::to_edn(k);
  }
}

Json to_json(const util::Value& v) {
  using K = util::Value::Kind;
  switch (v.kind()) {
    case K::nil: return nullptr;
    case K::boolean: return v.as_bool();
    case K::integer: return v.as_int();
    case K::real: return v.as_double();
    case K::ratio: return static_cast<double>(v.as_ratio().numerator) / static_cast<double>(v.as_ratio().denominator);
    case K::string: return v.as_string();
    case K::keyword: return v.as_keyword().name;
    case K::list:
    case K::vector:
    case K::set: {
      Json out = Json::array();
      for (const auto& item : v.items()) out.push_back(to_json(item));
      return out;
    }
    case K::map: {
      Json out = Json::object();
      for (const auto& [k, item] : v.entries()) out[key_text(k)] = to_json(item);
      return out;
    }
  }
  return nullptr;
}

}  // namespace

SpecPtr record(std::vector<FieldSpec> fields) { return std::make_shared<Record>(std::move(fields)); }

SpecPtr integer_kind() {
  static const SpecPtr spec = schemas::pred("int?", [](const Json& v) { return v.is_number_integer(); });
  return spec;
}

SpecPtr boolean_kind() {
  static const SpecPtr spec = schemas::pred("boolean?", [](const Json& v) { return v.is_boolean(); });
  return spec;
}

SpecPtr strings() {
  static const SpecPtr spec = coll(string_spec());
  return spec;
}

namespace {

SpecPtr range_spec() {
  static const SpecPtr spec = record({{"start-line", integer_kind()},
                                      {"start-column", integer_kind()},
                                      {"end-line", integer_kind()},
                                      {"end-column", integer_kind()}});
  return spec;
}

SpecPtr credits_info_spec() {
  static const SpecPtr spec =
      record({{"used", integer_kind()}, {"limit", integer_kind()}, {"reset", string_spec(), false}});
  return spec;
}

}  // namespace

const schemas::Spec& range() { return *range_spec(); }
const schemas::Spec& credits_info() { return *credits_info_spec(); }

const schemas::Spec& fn_to_refactor() {
  static const SpecPtr target = record({{"category", string_spec()}, {"line", integer_kind()}});
  static const SpecPtr spec = record({{"name", string_spec()},
                                      {"body", string_spec()},
                                      {"function-type", string_spec(), false},
                                      {"file-type", string_spec()},
                                      {"range", range_spec()},
                                      {"refactoring-targets", coll(target)},
                                      {"nippy-b64", string_spec(), false}});
  return *spec;
}

const schemas::Spec& refactor_response() {
  static const SpecPtr reason_details =
      record({{"message", string_spec()}, {"lines", coll(integer_kind())}, {"columns", coll(integer_kind())}});
  static const SpecPtr reason = record({{"summary", string_spec()}, {"details", coll(reason_details), false}});
  static const SpecPtr level = schemas::pred("#{0 1 2 3 4}", [](const Json& v) {
    return v.is_number_integer() && v.get<std::int64_t>() >= 0 && v.get<std::int64_t>() <= 4;
  });
  static const SpecPtr confidence =
      record({{"title", string_spec()},
              {"level", level},
              {"recommended-action", record({{"description", string_spec()}, {"details", string_spec()}})},
              {"review-header", string_spec(), false}});
  static const SpecPtr spec =
      record({{"code", string_spec()},
              {"declarations", string_spec(), false},
              {"refactoring-properties", record({{"added-code-smells", strings()}, {"removed-code-smells", strings()}})},
              {"reasons", coll(reason)},
              {"confidence", confidence},
              {"metadata", record({{"cached?", boolean_kind(), false}})},
              {"trace-id", string_spec()},
              {"credits-info", credits_info_spec(), false}});
  return *spec;
}

const Json& validate_or_explain(const schemas::Spec& spec, const Json& value) {
  std::vector<Problem> problems;
  spec.explain(value, "", problems);
  if (problems.empty()) return value;
  Json listed = Json::array();
  for (const auto& p : problems) listed.push_back({{"path", p.path}, {"schema", p.condition}, {"value", p.value}});
  throw_at_user("Error converting data", {{"value", value}, {"problems", std::move(listed)}});
}

std::optional<std::string> encode_serialized_b64(const Json& value) {
  if (value.is_null() || (value.is_boolean() && !value.get<bool>())) return std::nullopt;
  return util::b64(util::serialisation::freeze(util::from_json(value)));
}

Json decode_serialized_b64(std::string_view token) {
  return to_json(util::serialisation::thaw(util::b64_decode(token)));
}

}  // namespace veltarion::devtools::ide::refactor_schema
