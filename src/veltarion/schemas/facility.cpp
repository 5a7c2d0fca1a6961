#include "veltarion/schemas/facility.hpp"

#include <stdexcept>

#include "tidemark/core/schemas.hpp"
#include "tidemark/mining/schemas.hpp"
#include "tidemark/parsers/vcs_commit.hpp"
#include "hotspots_lumora/recommendations/brivance/review_schemas.hpp"
#include "hotspots_lumora/recommendations/code_biomarkers_schema.hpp"
#include "veltarion/devtools/ide/refactor_schema.hpp"
#include "veltarion/devtools/ide/schemas.hpp"
#include "veltarion/devtools/ide/telemetry.hpp"
#include "veltarion/note_watch/schemas.hpp"
#include "veltarion/pm_data/schemas.hpp"
#include "veltarion/schemas/shared_values.hpp"

namespace veltarion::schemas {

namespace {

std::string join(const std::string& path, const std::string& step) { return path.empty() ? step : path + "/" + step; }

class Pred final : public Spec {
 public:
  Pred(std::string condition, std::function<bool(const Json&)> test)
      : condition_(std::move(condition)), test_(std::move(test)) {}
  void explain(const Json& value, const std::string& path, std::vector<Problem>& problems) const override {
    if (!test_(value)) problems.push_back({path, value, condition_});
  }

 private:
  std::string condition_;
  std::function<bool(const Json&)> test_;
};

class AllOf final : public Spec {
 public:
  explicit AllOf(std::vector<SpecPtr> schemas) : specs_(std::move(schemas)) {}
  void explain(const Json& value, const std::string& path, std::vector<Problem>& problems) const override {
    for (const auto& s : specs_) {
      const auto before = problems.size();
      s->explain(value, path, problems);
      if (problems.size() != before) return;
    }
  }

 private:
  std::vector<SpecPtr> specs_;
};

class Alt final : public Spec {
 public:
  explicit Alt(std::vector<std::pair<std::string, SpecPtr>> alternatives) : alternatives_(std::move(alternatives)) {}
  void explain(const Json& value, const std::string& path, std::vector<Problem>& problems) const override {
    std::vector<Problem> all;
    for (const auto& [tag, schema] : alternatives_) {
      std::vector<Problem> mine;
      schema->explain(value, join(path, tag), mine);
      if (mine.empty()) return;
      all.insert(all.end(), mine.begin(), mine.end());
    }
    problems.insert(problems.end(), all.begin(), all.end());
  }
  std::optional<std::string> tag(const Json& value) const override {
    for (const auto& [tag, schema] : alternatives_)
      if (schema->valid(value)) return tag;
    return std::nullopt;
  }

 private:
  std::vector<std::pair<std::string, SpecPtr>> alternatives_;
};

class Nilable final : public Spec {
 public:
  explicit Nilable(SpecPtr schema) : spec_(std::move(schema)) {}
  void explain(const Json& value, const std::string& path, std::vector<Problem>& problems) const override {
    if (!value.is_null()) spec_->explain(value, path, problems);
  }

 private:
  SpecPtr spec_;
};

class CollOf final : public Spec {
 public:
  explicit CollOf(SpecPtr element) : element_(std::move(element)) {}
  void explain(const Json& value, const std::string& path, std::vector<Problem>& problems) const override {
    if (!value.is_array()) {
      problems.push_back({path, value, "collection"});
      return;
    }
    for (std::size_t i = 0; i < value.size(); ++i) element_->explain(value[i], join(path, std::to_string(i)), problems);
  }

 private:
  SpecPtr element_;
};

class Tuple final : public Spec {
 public:
  explicit Tuple(std::vector<SpecPtr> elements) : elements_(std::move(elements)) {}
  void explain(const Json& value, const std::string& path, std::vector<Problem>& problems) const override {
    if (!value.is_array() || value.size() != elements_.size()) {
      problems.push_back({path, value, "tuple of " + std::to_string(elements_.size())});
      return;
    }
    for (std::size_t i = 0; i < elements_.size(); ++i) elements_[i]->explain(value[i], join(path, std::to_string(i)), problems);
  }

 private:
  std::vector<SpecPtr> elements_;
};

class Ref final : public Spec {
 public:
  explicit Ref(std::string name) : name_(std::move(name)) {}
  void explain(const Json& value, const std::string& path, std::vector<Problem>& problems) const override {
    resolve().explain(value, path, problems);
  }
  std::optional<std::string> tag(const Json& value) const override { return resolve().tag(value); }

 private:
  const Spec& resolve() const {
    const auto schema = registry().find(name_);
    if (!schema) throw std::out_of_range("Unable to resolve spec: " + name_);
    return *schema;
  }
  std::string name_;
};

class Keys final : public Spec {
 public:
  Keys(std::string ns, std::vector<std::string> required, std::vector<std::string> optional)
      : ns_(std::move(ns)), required_(std::move(required)), optional_(std::move(optional)) {}
  void explain(const Json& value, const std::string& path, std::vector<Problem>& problems) const override {
    if (!value.is_object()) {
      problems.push_back({path, value, "map?"});
      return;
    }
    for (const auto& field : required_)
      if (!value.contains(field)) problems.push_back({path, value, "contains " + field});
    for (const auto* fields : {&required_, &optional_})
      for (const auto& field : *fields) {
        const auto it = value.find(field);
        if (it == value.end()) continue;
        if (const auto schema = registry().find(ns_ + "/" + field)) schema->explain(*it, join(path, field), problems);
      }
  }

 private:
  std::string ns_;
  std::vector<std::string> required_;
  std::vector<std::string> optional_;
};

const Spec& lookup(std::string_view qualified_name) {
  const auto schema = registry().find(qualified_name);
  if (!schema) throw std::out_of_range("Unable to resolve spec: " + std::string(qualified_name));
  return *schema;
}

void put_be(Json::binary_t::container_type& out, std::uint64_t v) {
  for (int shift = 56; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

std::uint64_t get_be(const Json::binary_t::container_type& in, std::size_t at) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < 8; ++i) v = (v << 8) | in[at + i];
  return v;
}

}  // namespace

Json ratio_json(const util::Ratio& ratio) {
  Json::binary_t::container_type bytes;
  bytes.reserve(16);
  put_be(bytes, static_cast<std::uint64_t>(ratio.numerator));
  put_be(bytes, static_cast<std::uint64_t>(ratio.denominator));
  return Json::binary(std::move(bytes), kRatioSubtype);
}

std::optional<util::Ratio> json_ratio(const Json& value) {
  if (!value.is_binary()) return std::nullopt;
  const auto& bin = value.get_binary();
  if (!bin.has_subtype() || bin.subtype() != kRatioSubtype || bin.size() != 16) return std::nullopt;
  return util::Ratio{static_cast<std::int64_t>(get_be(bin, 0)), static_cast<std::int64_t>(get_be(bin, 8))};
}

bool is_number(const Json& value) { return value.is_number() || json_ratio(value).has_value(); }

Json to_schema_json(const util::Value& v) {
  using Kind = util::Value::Kind;
  switch (v.kind()) {
    case Kind::nil: return nullptr;
    case Kind::boolean: return v.as_bool();
    case Kind::integer: return v.as_int();
    case Kind::real: return v.as_double();
    case Kind::ratio: return ratio_json(v.as_ratio());
    case Kind::string: return v.as_string();
    case Kind::keyword: return v.as_keyword().name;
    case Kind::list:
    case Kind::vector:
    case Kind::set: {
      Json a = Json::array();
      for (const auto& item : v.items()) a.push_back(to_schema_json(item));
      return a;
    }
    case Kind::map: {
      Json o = Json::object();
      for (const auto& [key, item] : v.entries()) {
        const std::string name = key.kind() == Kind::keyword  ? key.as_keyword().name
                                 : key.kind() == Kind::string ? key.as_string()
                                                              : util::to_edn(key);
        o[name] = to_schema_json(item);
      }
      return o;
    }
  }
  return nullptr;
}

bool Spec::valid(const Json& value) const {
  std::vector<Problem> problems;
  explain(value, "", problems);
  return problems.empty();
}

SpecPtr pred(std::string condition, std::function<bool(const Json&)> test) {
  return std::make_shared<Pred>(std::move(condition), std::move(test));
}
SpecPtr all_of(std::vector<SpecPtr> schemas) { return std::make_shared<AllOf>(std::move(schemas)); }
SpecPtr alt(std::vector<std::pair<std::string, SpecPtr>> alternatives) {
  return std::make_shared<Alt>(std::move(alternatives));
}
SpecPtr nilable(SpecPtr schema) { return std::make_shared<Nilable>(std::move(schema)); }
SpecPtr coll_of(SpecPtr element) { return std::make_shared<CollOf>(std::move(element)); }
SpecPtr tuple(std::vector<SpecPtr> elements) { return std::make_shared<Tuple>(std::move(elements)); }
SpecPtr ref(std::string qualified_name) { return std::make_shared<Ref>(std::move(qualified_name)); }
SpecPtr keys(std::string ns, std::vector<std::string> required, std::vector<std::string> optional) {
  return std::make_shared<Keys>(std::move(ns), std::move(required), std::move(optional));
}

SpecPtr string_kind() {
  static const SpecPtr schema = pred("string?", [](const Json& v) { return v.is_string(); });
  return schema;
}

SpecPtr map_kind() {
  static const SpecPtr schema = pred("map?", [](const Json& v) { return v.is_object(); });
  return schema;
}

void Registry::define(std::string qualified_name, SpecPtr schema) { specs_.insert_or_assign(std::move(qualified_name), std::move(schema)); }

SpecPtr Registry::find(std::string_view qualified_name) const {
  const auto it = specs_.find(qualified_name);
  return it == specs_.end() ? nullptr : it->second;
}

const Registry& registry() {
  static const Registry all = [] {
    Registry r;
    register_shared_values(r);
    note_watch::register_specs(r);
    pm_data::register_specs(r);
    tidemark::mining::schemas::register_specs(r);
    tidemark::core::register_specs(r);
    tidemark::parsers::register_specs(r);
    hotspots_lumora::recommendations::register_code_biomarkers_specs(r);
    hotspots_lumora::recommendations::brivance::register_review_specs(r);
    veltarion::devtools::ide::register_specs(r);
    veltarion::devtools::ide::refactor_schema::register_specs(r);
    veltarion::devtools::ide::telemetry::register_specs(r);
    return r;
  }();
  return all;
}

bool valid(std::string_view qualified_name, const Json& value) { return lookup(qualified_name).valid(value); }

std::vector<Problem> explain(std::string_view qualified_name, const Json& value) {
  std::vector<Problem> problems;
  lookup(qualified_name).explain(value, "", problems);
  return problems;
}

std::optional<std::string> conform_tag(std::string_view qualified_name, const Json& value) {
  return lookup(qualified_name).tag(value);
}

bool valid_value(std::string_view qualified_name, const util::Value& value) {
  return valid(qualified_name, to_schema_json(value));
}

std::optional<std::string> conform_tag_of_value(std::string_view qualified_name, const util::Value& value) {
  return conform_tag(qualified_name, to_schema_json(value));
}

}  // namespace veltarion::schemas
