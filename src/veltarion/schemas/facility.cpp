/*
 * Builds composable schemas, checks JSON and dynamic values against them, and finds them by
 * qualified name. A check walks the schema tree and appends a Problem, with a slash-separated
 * path, for each mismatch; a value is valid when nothing was appended. Conforming is a second walk
 * over a value already found valid, which labels chosen alternatives and turns named tuples into
 * maps. Named schemas come from per-module registries that are filled on first lookup, so
 * references and record fields resolve their names when first used and not while the schemas are
 * being built.
 */
#include "veltarion/schemas/facility.hpp"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <type_traits>

#include "tidemark/core/schemas.hpp"
#include "tidemark/mining/schemas.hpp"
#include "tidemark/parsers/vcs_commit.hpp"
#include "tidemark/trends/trend_schemas.hpp"
#include "hotspots_lumora/recommendations/brivance/review_schemas.hpp"
#include "hotspots_lumora/recommendations/code_biomarkers_schema.hpp"
#include "veltarion/analysis/schemas/schemas.hpp"
#include "veltarion/devtools/ide/refactor_schema.hpp"
#include "veltarion/features/api/schemas/schemas.hpp"
#include "veltarion/devtools/ide/schemas.hpp"
#include "veltarion/devtools/ide/telemetry.hpp"
#include "veltarion/note_watch/schemas.hpp"
#include "veltarion/delta/schemas.hpp"
#include "veltarion/pm_data/schemas.hpp"
#include "veltarion/schemas/shared_values.hpp"
#include "veltarion/util/host_values.hpp"

namespace veltarion::schemas {

namespace {

// The root has the empty path, so its children start without a slash: "" and "a" give "a", then
// "a" and "0" give "a/0".
std::string join(const std::string& path, const std::string& step) { return path.empty() ? step : path + "/" + step; }

// A Problem carries JSON, so a value with no JSON form, such as a keyword, is reported through its
// EDN form instead.
Json shown(const Value& value) {
  if (auto j = json_form(value)) return *j;
  return util::to_edn(value);
}

// The name a map key or selector stands for: a keyword's name or a text.
std::optional<std::string> name_of(const Value& v) {
  if (v.kind() == Value::Kind::keyword) return v.as_keyword().name;
  if (v.kind() == Value::Kind::string) return v.as_string();
  return std::nullopt;
}

// The keyword key wins when a map holds both :id and "id". The result points at the value inside
// the map, which Keys relies on when it compares addresses, so it must not outlive the map.
const Value* field_of(const Value& map, const std::string& field) {
  if (const Value* v = map.get(Value::keyword(field))) return v;
  return map.get(Value(field));
}

// A test written against JSON. A dynamic value is converted first, and one without a JSON form (a
// keyword, an object, or a container holding one) fails without the test being run.
class Pred final : public Spec {
 public:
  Pred(std::string condition, std::function<bool(const Json&)> test)
      : condition_(std::move(condition)), test_(std::move(test)) {}
  void explain(const Json& value, const std::string& path, std::vector<Problem>& problems) const override {
    if (!test_(value)) problems.push_back({path, value, condition_});
  }
  void explain(const Value& value, const std::string& path, std::vector<Problem>& problems) const override {
    const auto j = json_form(value);
    if (!j || !test_(*j)) problems.push_back({path, shown(value), condition_});
  }

 private:
  std::string condition_;
  std::function<bool(const Json&)> test_;
};

// The mirror image of Pred: the test is written against dynamic values, and JSON input is
// converted before it is tested. The problem still shows the JSON as it came in.
class ValuePred final : public Spec {
 public:
  ValuePred(std::string condition, std::function<bool(const Value&)> test)
      : condition_(std::move(condition)), test_(std::move(test)) {}
  void explain(const Json& value, const std::string& path, std::vector<Problem>& problems) const override {
    if (!test_(util::from_json(value))) problems.push_back({path, value, condition_});
  }
  void explain(const Value& value, const std::string& path, std::vector<Problem>& problems) const override {
    if (!test_(value)) problems.push_back({path, shown(value), condition_});
  }

 private:
  std::string condition_;
  std::function<bool(const Value&)> test_;
};

// Runs several schemas over the same value. With first_only_ set it stops after the first schema
// that reports something, so a later test may rely on what an earlier one established; otherwise
// each part reports its own problems.
class AllOf final : public Spec {
 public:
  AllOf(std::vector<SpecPtr> schemas, bool first_only) : specs_(std::move(schemas)), first_only_(first_only) {}
  void explain(const Json& value, const std::string& path, std::vector<Problem>& problems) const override {
    run(value, path, problems);
  }
  void explain(const Value& value, const std::string& path, std::vector<Problem>& problems) const override {
    run(value, path, problems);
  }

  // A conjunction conforms through its first test; a merge overlays what every part conforms.
  Value conform_valid(const Value& value) const override {
    // Without this check an empty conjunction would call front() on an empty vector.
    if (specs_.empty()) return value;
    if (first_only_ || value.kind() != Value::Kind::map) return specs_.front()->conform_valid(value);
    std::vector<std::pair<Value, Value>> entries = value.entries();
    // Each part conforms the original value, not the result so far, and a field is copied only
    // where the part changed it. If the first part turns x into [:int 5] and the second leaves x
    // as 5, the result keeps [:int 5]. When two parts change the same field, the later one wins.
    for (const auto& s : specs_) {
      const Value part = s->conform_valid(value);
      for (auto& e : entries)
        if (const Value* c = part.get(e.first); c && !(*c == *value.get(e.first))) e.second = *c;
    }
    return Value::map(std::move(entries));
  }
 private:
  template <class V>
  void run(const V& value, const std::string& path, std::vector<Problem>& problems) const {
    for (const auto& s : specs_) {
      // The list may already hold problems of other fields, so failure is seen by growth and not
      // by the list being non-empty.
      const auto before = problems.size();
      s->explain(value, path, problems);
      if (first_only_ && problems.size() != before) return;
    }
  }
  std::vector<SpecPtr> specs_;
  bool first_only_;
};

// Tries tagged alternatives in order, and the first that accepts the value decides its tag and
// conformed form. Where two alternatives accept the same values, their order therefore matters.
class Alt final : public Spec {
 public:
  explicit Alt(std::vector<std::pair<std::string, SpecPtr>> alternatives) : alternatives_(std::move(alternatives)) {}
  void explain(const Json& value, const std::string& path, std::vector<Problem>& problems) const override {
    run(value, path, problems);
  }
  void explain(const Value& value, const std::string& path, std::vector<Problem>& problems) const override {
    run(value, path, problems);
  }
  std::optional<std::string> tag(const Json& value) const override { return first_tag(value); }
  std::optional<std::string> tag(const Value& value) const override { return first_tag(value); }

  // With the alternatives "int" and "text", a 5 accepted by the first becomes the vector [:int 5].
  // The value inside the pair is conformed too, so nested alternatives yield nested pairs.
  Value conform_valid(const Value& value) const override {
    for (const auto& [tag, schema] : alternatives_)
      if (schema->valid(value)) return Value::vector({Value::keyword(tag), schema->conform_valid(value)});
    return value;
  }
 private:
  template <class V>
  void run(const V& value, const std::string& path, std::vector<Problem>& problems) const {
    // Problems are gathered aside because a later alternative may still accept the value, and then
    // none of them may reach the caller. If all fail, the caller gets the problems of each branch,
    // with the tag as a path step: "a/int" and "a/text" for a value at "a".
    std::vector<Problem> all;
    for (const auto& [tag, schema] : alternatives_) {
      std::vector<Problem> mine;
      schema->explain(value, join(path, tag), mine);
      if (mine.empty()) return;
      all.insert(all.end(), mine.begin(), mine.end());
    }
    problems.insert(problems.end(), all.begin(), all.end());
  }
  template <class V>
  std::optional<std::string> first_tag(const V& value) const {
    for (const auto& [tag, schema] : alternatives_)
      if (schema->valid(value)) return tag;
    return std::nullopt;
  }
  std::vector<std::pair<std::string, SpecPtr>> alternatives_;
};

// Accepts null and otherwise defers to the wrapped schema. With report_nil_ set, a failing value
// gets one more problem, "nil?", at the same path after those of the wrapped schema, which shows
// that null would have been accepted too.
class Nilable final : public Spec {
 public:
  Nilable(SpecPtr schema, bool report_nil) : spec_(std::move(schema)), report_nil_(report_nil) {}
  void explain(const Json& value, const std::string& path, std::vector<Problem>& problems) const override {
    if (value.is_null()) return;
    const auto before = problems.size();
    spec_->explain(value, path, problems);
    if (report_nil_ && problems.size() != before) problems.push_back({path, value, "nil?"});
  }
  void explain(const Value& value, const std::string& path, std::vector<Problem>& problems) const override {
    if (value.is_nil()) return;
    const auto before = problems.size();
    spec_->explain(value, path, problems);
    if (report_nil_ && problems.size() != before) problems.push_back({path, shown(value), "nil?"});
  }
  // A value other than null conforms as the wrapped schema does (the branch of an alternative).
  std::optional<std::string> tag(const Json& value) const override {
    return value.is_null() ? std::nullopt : spec_->tag(value);
  }
  std::optional<std::string> tag(const Value& value) const override {
    return value.is_nil() ? std::nullopt : spec_->tag(value);
  }

  Value conform_valid(const Value& value) const override {
    return value.is_nil() ? value : spec_->conform_valid(value);
  }

 private:
  SpecPtr spec_;
  bool report_nil_;
};

// Applies one schema to each item of a collection and uses the item's index as the path step. An
// empty collection reports nothing.
class CollOf final : public Spec {
 public:
  explicit CollOf(SpecPtr element) : element_(std::move(element)) {}
  // An object is a collection of its entries, each a [name value] pair: an empty one passes
  // wherever a list is asked for.
  void explain(const Json& value, const std::string& path, std::vector<Problem>& problems) const override {
    // For {"a": 1} the element schema sees ["a", 1] at step "0". The step is the entry's position,
    // not its key.
    if (value.is_object()) {
      std::size_t i = 0;
      for (auto it = value.begin(); it != value.end(); ++it, ++i)
        element_->explain(Json::array({it.key(), it.value()}), join(path, std::to_string(i)), problems);
      return;
    }
    if (!value.is_array()) {
      problems.push_back({path, value, "collection"});
      return;
    }
    for (std::size_t i = 0; i < value.size(); ++i) element_->explain(value[i], join(path, std::to_string(i)), problems);
  }
  // Lists, vectors and sets by their items, maps by their entries as [key value] vectors.
  void explain(const Value& value, const std::string& path, std::vector<Problem>& problems) const override {
    switch (value.kind()) {
      case Value::Kind::list:
      case Value::Kind::vector:
      case Value::Kind::set:
        for (std::size_t i = 0; i < value.items().size(); ++i)
          element_->explain(value.items()[i], join(path, std::to_string(i)), problems);
        return;
      case Value::Kind::map:
        for (std::size_t i = 0; i < value.entries().size(); ++i) {
          const auto& [k, v] = value.entries()[i];
          element_->explain(Value::vector({k, v}), join(path, std::to_string(i)), problems);
        }
        return;
      default: problems.push_back({path, shown(value), "collection"});
    }
  }

  Value conform_valid(const Value& value) const override {
    // A map passes the check above as a list of entries, yet it comes back as it is, without its
    // entries being conformed. The other collections are rebuilt in their own kind below.
    if (!value.is_sequential() && value.kind() != Value::Kind::set) return value;
    std::vector<Value> items;
    items.reserve(value.items().size());
    for (const auto& item : value.items()) items.push_back(element_->conform_valid(item));
    if (value.kind() == Value::Kind::list) return Value::list(std::move(items));
    if (value.kind() == Value::Kind::vector) return Value::vector(std::move(items));
    return Value::set(std::move(items));
  }
 private:
  SpecPtr element_;
};

// A sequence of fixed length with one schema per position. vector_only_ narrows dynamic values to
// vectors; it makes no difference to JSON arrays apart from the wording of the problem.
class Tuple final : public Spec {
 public:
  Tuple(std::vector<SpecPtr> elements, bool vector_only) : elements_(std::move(elements)), vector_only_(vector_only) {}
  void explain(const Json& value, const std::string& path, std::vector<Problem>& problems) const override {
    // The length must match before the loop indexes the value by schema position. A wrong length
    // yields one problem for the whole tuple and no element is looked at.
    if (!value.is_array() || value.size() != elements_.size()) {
      problems.push_back({path, value, condition()});
      return;
    }
    for (std::size_t i = 0; i < elements_.size(); ++i) elements_[i]->explain(value[i], join(path, std::to_string(i)), problems);
  }
  void explain(const Value& value, const std::string& path, std::vector<Problem>& problems) const override {
    const bool kind_ok = vector_only_ ? value.kind() == Value::Kind::vector : value.is_sequential();
    if (!kind_ok || value.items().size() != elements_.size()) {
      problems.push_back({path, shown(value), condition()});
      return;
    }
    for (std::size_t i = 0; i < elements_.size(); ++i)
      elements_[i]->explain(value.items()[i], join(path, std::to_string(i)), problems);
  }

  // Expects a value that passed the check, since items are read by schema position with no test of
  // the length. With the names "lo" and "hi", [1 2] becomes {:lo 1 :hi 2}; without names the
  // result stays a list or a vector, as the input was.
  Value conform_valid(const Value& value) const override {
    std::vector<Value> items;
    for (std::size_t i = 0; i < elements_.size(); ++i) items.push_back(elements_[i]->conform_valid(value.items()[i]));
    if (!names_.empty()) {
      std::vector<std::pair<Value, Value>> entries;
      for (std::size_t i = 0; i < names_.size(); ++i) entries.emplace_back(Value::keyword(names_[i]), items[i]);
      return Value::map(std::move(entries));
    }
    return value.kind() == Value::Kind::list ? Value::list(std::move(items)) : Value::vector(std::move(items));
  }
  // Needs one name per element, in the same order, because conforming pairs names and items by
  // index. Call it before the schema is shared, as nothing guards names_ against concurrent
  // readers.
  void name_elements(std::vector<std::string> names) { names_ = std::move(names); }
 private:
  std::string condition() const {
    return (vector_only_ ? "vector of " : "tuple of ") + std::to_string(elements_.size());
  }
  std::vector<SpecPtr> elements_;
  bool vector_only_;
  std::vector<std::string> names_;  // set for a named tuple, which conforms to a record
};

// The shared pointer ends with this call, but the reference stays valid because the registry keeps
// its own pointer for the life of the process. An unknown name throws instead of counting as a
// failed check.
const Spec& lookup(std::string_view qualified_name) {
  const auto schema = registered(qualified_name);
  if (!schema) throw std::out_of_range("Unable to resolve schema: " + std::string(qualified_name));
  return *schema;
}

// Stands for a schema by name and finds it on first use. This lets schemas refer to ones defined
// later, or to themselves. A lookup in the constructor, made while a module is being defined,
// could re-enter that module's call_once. The price is that a misspelt name throws at the first
// check and not at construction.
class Ref final : public Spec {
 public:
  explicit Ref(std::string name) : name_(std::move(name)) {}
  void explain(const Json& value, const std::string& path, std::vector<Problem>& problems) const override {
    target().explain(value, path, problems);
  }
  void explain(const Value& value, const std::string& path, std::vector<Problem>& problems) const override {
    target().explain(value, path, problems);
  }
  std::optional<std::string> tag(const Json& value) const override { return target().tag(value); }
  std::optional<std::string> tag(const Value& value) const override { return target().tag(value); }
  std::optional<std::string> json_type() const override { return target().json_type(); }

  Value conform_valid(const Value& value) const override { return target().conform_valid(value); }
 private:
  // Looked up once: a name resolves to the same schema for the life of the process, and the
  // registered schemas are never taken apart.
  const Spec& target() const {
    // Two threads may both find null here and both do the lookup. That is harmless, as they store
    // the same pointer; the release store and acquire load make the schema's contents visible to a
    // thread that sees the pointer.
    const Spec* found = target_.load(std::memory_order_acquire);
    if (!found) {
      found = &lookup(name_);
      target_.store(found, std::memory_order_release);
    }
    return *found;
  }
  std::string name_;
  mutable std::atomic<const Spec*> target_{nullptr};
};

// Checks a map as a record. Required fields must be present, and a present field, required or
// optional, is tested by the schema its name leads to. Other keys are allowed; they are tested
// only if they are the full name of a registered schema.
class Keys final : public Spec {
 public:
  Keys(std::string ns, std::vector<std::string> required, std::vector<std::string> optional,
       std::map<std::string, std::string> spec_names = {})
      : ns_(std::move(ns)), required_(std::move(required)), optional_(std::move(optional)), spec_names_(std::move(spec_names)) {}
  void explain(const Json& value, const std::string& path, std::vector<Problem>& problems) const override {
    if (!value.is_object()) {
      problems.push_back({path, value, "map?"});
      return;
    }
    // This is about presence alone: a required field holding null passes here, and its own schema
    // then decides whether null is acceptable. A missing field gives one problem at the record's
    // path and is skipped by the loop below.
    for (const auto& field : required_)
      if (!value.contains(field)) problems.push_back({path, value, "contains " + field});
    for (const auto& [field, schema] : listed()) {
      const auto it = value.find(*field);
      if (it != value.end()) schema->explain(*it, join(path, *field), problems);
    }
    for (auto it = value.begin(); it != value.end(); ++it)
      if (const auto schema = unlisted_qualified(it.key())) schema->explain(it.value(), join(path, it.key()), problems);
  }
  // Fields by keyword or by text name.
  void explain(const Value& value, const std::string& path, std::vector<Problem>& problems) const override {
    if (value.kind() != Value::Kind::map) {
      problems.push_back({path, shown(value), "map?"});
      return;
    }
    for (const auto& field : required_)
      if (!field_of(value, field)) problems.push_back({path, shown(value), "contains " + field});
    for (const auto& [field, schema] : listed()) {
      if (const Value* v = field_of(value, *field)) schema->explain(*v, join(path, *field), problems);
    }
    for (const auto& [k, v] : value.entries()) {
      // Text keys outside the listed fields are left untested here, whereas the JSON check, which
      // has nothing but text keys, looks at each of them.
      if (k.kind() != Value::Kind::keyword) continue;
      if (const auto schema = unlisted_qualified(k.as_keyword().name)) schema->explain(v, join(path, k.as_keyword().name), problems);
    }
  }

  // Each field its schema tests, listed or qualified, conformed by that schema.
  Value conform_valid(const Value& value) const override {
    // Keys and their order are kept, and a field without a schema is copied unchanged.
    if (value.kind() != Value::Kind::map) return value;
    std::vector<std::pair<Value, Value>> entries;
    for (const auto& [k, v] : value.entries()) {
      SpecPtr schema;
      if (const auto name = name_of(k)) {
        // The address comparison picks the very entry that the check tested. If a map holds both
        // :id and "id", field_of returns the keyword's value, so the text entry matches no listed
        // field and is copied as it is.
        for (const auto* fields : {&required_, &optional_})
          for (const auto& field : *fields)
            if (!schema && field == *name && field_of(value, field) == &v) schema = registered(spec_name(field));
        if (!schema && k.kind() == Value::Kind::keyword) schema = unlisted_qualified(*name);
      }
      entries.emplace_back(k, schema ? schema->conform_valid(v) : v);
    }
    return Value::map(std::move(entries));
  }
 private:
  // Each listed field that names a registered schema, with that schema, in the order the fields
  // are listed. Looked up once, at the first check: the registry is complete and never changes
  // once anything is checked against it, and it keeps its schemas for the life of the process.
  const std::vector<std::pair<const std::string*, const Spec*>>& listed() const {
    // A listed field whose name leads to no registered schema is left out, so it is tested for
    // presence at most. The lookup waits until a first check because the registry may still be
    // under construction when the record is created.
    std::call_once(listed_once_, [this] {
      for (const auto* fields : {&required_, &optional_})
        for (const auto& field : *fields)
          if (const auto schema = registered(spec_name(field))) listed_.emplace_back(&field, schema.get());
    });
    return listed_;
  }
  // A field written with its namespace names its schema itself.
  std::string spec_name(const std::string& field) const {
    // An explicit mapping wins over both other rules. In the namespace "shop", the field "id"
    // leads to "shop/id", while "other/id" is used as it stands.
    if (const auto it = spec_names_.find(field); it != spec_names_.end()) return it->second;
    return field.find('/') != std::string::npos ? field : ns_ + "/" + field;
  }
  // A key the record does not list that is itself the full name of a registered schema is
  // tested by that schema.
  SpecPtr unlisted_qualified(const std::string& key) const {
    // A key without a slash cannot be a full name. Comparing through spec_name also leaves out a
    // key whose schema already belongs to a listed field, so a listed "shop/id" is not tested a
    // second time.
    if (key.find('/') == std::string::npos) return nullptr;
    for (const auto* fields : {&required_, &optional_})
      for (const auto& field : *fields)
        if (spec_name(field) == key) return nullptr;
    return registered(key);
  }
  std::string ns_;
  std::vector<std::string> required_;
  std::vector<std::string> optional_;
  std::map<std::string, std::string> spec_names_;
  mutable std::once_flag listed_once_;
  // Points at strings inside required_ and optional_ and at schemas owned by the registry. Both
  // lists must stay unchanged after construction, or these pointers would dangle.
  mutable std::vector<std::pair<const std::string*, const Spec*>> listed_;
};

// Picks one schema by the content of a field, as a tagged union does, and hands it the whole
// value. The selector becomes a path step, so a problem in the method "add" of a value at "a" is
// found below "a/add".
class MultiSpec final : public Spec {
 public:
  MultiSpec(std::string field, std::vector<std::pair<std::string, SpecPtr>> methods, bool keyword_selector)
      : field_(std::move(field)), methods_(std::move(methods)), keyword_selector_(keyword_selector) {}
  void explain(const Json& value, const std::string& path, std::vector<Problem>& problems) const override {
    run(value, selector(value), path, problems);
  }
  void explain(const Value& value, const std::string& path, std::vector<Problem>& problems) const override {
    run(value, selector(value), path, problems);
  }
  std::optional<std::string> tag(const Json& value) const override { return chosen(value, selector(value)); }
  std::optional<std::string> tag(const Value& value) const override { return chosen(value, selector(value)); }

  Value conform_valid(const Value& value) const override {
    const Spec* s = method(selector(value));
    return s ? s->conform_valid(value) : value;
  }
 private:
  std::optional<std::string> selector(const Json& value) const {
    // JSON text never counts as a keyword, so a keyword-selected schema finds no method for JSON
    // input and reports it as such.
    if (keyword_selector_ || !value.is_object()) return std::nullopt;
    const auto it = value.find(field_);
    if (it == value.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
  }
  std::optional<std::string> selector(const Value& value) const {
    if (value.kind() != Value::Kind::map) return std::nullopt;
    const Value* v = keyword_selector_ ? value.get(Value::keyword(field_)) : field_of(value, field_);
    if (!v) return std::nullopt;
    // In keyword mode both the field's key and its content must be keywords. In the other mode
    // :kind "add", "kind" "add" and :kind :add all select "add".
    if (keyword_selector_) return v->kind() == Value::Kind::keyword ? std::optional(v->as_keyword().name) : std::nullopt;
    return name_of(*v);
  }
  const Spec* method(const std::optional<std::string>& key) const {
    if (!key) return nullptr;
    for (const auto& [k, s] : methods_)
      if (k == *key) return s.get();
    return nullptr;
  }
  template <class V>
  void run(const V& value, const std::optional<std::string>& key, const std::string& path,
           std::vector<Problem>& problems) const {
    // A value that is not a map, a missing selector, one of the wrong type and one with no method
    // all end in the same "no method" problem below.
    if (const Spec* s = method(key)) {
      s->explain(value, join(path, *key), problems);
      return;
    }
    Json shown_value;
    if constexpr (std::is_same_v<V, Json>) shown_value = value;
    else shown_value = shown(value);
    problems.push_back({path, shown_value, "no method for " + field_});
  }
  template <class V>
  std::optional<std::string> chosen(const V& value, const std::optional<std::string>& key) const {
    const Spec* s = method(key);
    // The tag needs more than a known selector: the value must also pass the selected schema,
    // otherwise there is no tag.
    return s && s->valid(value) ? key : std::nullopt;
  }
  std::string field_;
  std::vector<std::pair<std::string, SpecPtr>> methods_;
  bool keyword_selector_;
};

// Attaches a JSON type name to a schema without checking against it. Checks, tags and conforming
// go straight to the wrapped schema, and a Ref to this one passes the type name on.
class Typed final : public Spec {
 public:
  Typed(std::string json_type, SpecPtr schema) : json_type_(std::move(json_type)), spec_(std::move(schema)) {}
  void explain(const Json& value, const std::string& path, std::vector<Problem>& problems) const override {
    spec_->explain(value, path, problems);
  }
  void explain(const Value& value, const std::string& path, std::vector<Problem>& problems) const override {
    spec_->explain(value, path, problems);
  }
  std::optional<std::string> tag(const Json& value) const override { return spec_->tag(value); }
  std::optional<std::string> tag(const Value& value) const override { return spec_->tag(value); }
  std::optional<std::string> json_type() const override { return json_type_; }

  Value conform_valid(const Value& value) const override { return spec_->conform_valid(value); }
 private:
  std::string json_type_;
  SpecPtr spec_;
};

bool is_object_of(const Value& v, std::string_view type) {
  return v.kind() == Value::Kind::object && v.as_object().type_name() == type;
}

// Writes eight bytes, most significant first: 258 becomes six zero bytes, then 1 and 2. get_be
// reads the same order, so the two must change together.
void put_be(Json::binary_t::container_type& out, std::uint64_t v) {
  for (int shift = 56; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Reads eight bytes from the given position without a range check, so the caller has to make sure
// that they exist.
std::uint64_t get_be(const Json::binary_t::container_type& in, std::size_t at) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < 8; ++i) v = (v << 8) | in[at + i];
  return v;
}

}  // namespace

// Keeps a ratio exact where a JSON number would round it. The numerator fills bytes 0 to 7 and the
// denominator bytes 8 to 15, so 1/3 has a 1 in byte 7 and a 3 in byte 15. A negative part goes
// through its unsigned form and comes back unchanged.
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
  // The subtype tells a ratio from other binary data, and the size test covers both eight-byte
  // reads below.
  if (!bin.has_subtype() || bin.subtype() != kRatioSubtype || bin.size() != 16) return std::nullopt;
  return util::Ratio{static_cast<std::int64_t>(get_be(bin, 0)), static_cast<std::int64_t>(get_be(bin, 8))};
}

// Ratios are binary in their JSON form, so the library's own is_number would turn them down.
bool is_number(const Json& value) { return value.is_number() || json_ratio(value).has_value(); }

// An empty optional means that there is no JSON form, while nil gives a present JSON null; callers
// must keep the two apart. One item without a form makes the whole container formless, so [1 :a]
// gives nothing although 1 alone would convert.
std::optional<Json> json_form(const Value& value) {
  switch (value.kind()) {
    case Value::Kind::nil: return Json(nullptr);
    case Value::Kind::boolean: return Json(value.as_bool());
    case Value::Kind::integer: return Json(value.as_int());
    case Value::Kind::real: return Json(value.as_double());
    case Value::Kind::string: return Json(value.as_string());
    case Value::Kind::ratio: return ratio_json(value.as_ratio());
    case Value::Kind::list:
    case Value::Kind::vector:
    case Value::Kind::set: {
      // Starting from an explicit array makes an empty collection come out as [] and not as null;
      // the map case starts from an object for the same reason.
      Json a = Json::array();
      for (const auto& item : value.items()) {
        auto j = json_form(item);
        if (!j) return std::nullopt;
        a.push_back(std::move(*j));
      }
      return a;
    }
    case Value::Kind::map: {
      Json o = Json::object();
      for (const auto& [k, v] : value.entries()) {
        auto name = name_of(k);
        auto j = json_form(v);
        // Only keyword and text keys have a name, so a map with the key 1 has no JSON form. Since
        // :a and "a" share a name, the later entry replaces the earlier one.
        if (!name || !j) return std::nullopt;
        o[*name] = std::move(*j);
      }
      return o;
    }
    case Value::Kind::keyword:
    case Value::Kind::object: return std::nullopt;
  }
  return std::nullopt;
}

// Serves schemas that define just the JSON check: the dynamic value is converted and passed to
// that one. A value that cannot be converted is reported as a problem, so it never passes
// unnoticed.
void Spec::explain(const Value& value, const std::string& path, std::vector<Problem>& problems) const {
  if (const auto j = json_form(value)) {
    explain(*j, path, problems);
    return;
  }
  problems.push_back({path, shown(value), "JSON value"});
}

// Validity is the absence of problems, so a schema has to append at least one for a value it
// rejects. The full report is built and dropped here.
bool Spec::valid(const Json& value) const {
  std::vector<Problem> problems;
  explain(value, "", problems);
  return problems.empty();
}

bool Spec::valid_value(const Value& value) const {
  std::vector<Problem> problems;
  explain(value, "", problems);
  return problems.empty();
}

SpecPtr pred(std::string condition, std::function<bool(const Json&)> test) {
  return std::make_shared<Pred>(std::move(condition), std::move(test));
}
SpecPtr value_pred(std::string condition, std::function<bool(const Value&)> test) {
  return std::make_shared<ValuePred>(std::move(condition), std::move(test));
}
// Suits tests that build on each other: with map? first, a number is reported once and the later
// parts never see it. merge below runs all its parts, so a map lacking one field of each of two
// records gets both problems.
SpecPtr all_of(std::vector<SpecPtr> schemas) { return std::make_shared<AllOf>(std::move(schemas), true); }
SpecPtr merge(std::vector<SpecPtr> schemas) { return std::make_shared<AllOf>(std::move(schemas), false); }
SpecPtr alt(std::vector<std::pair<std::string, SpecPtr>> alternatives) {
  return std::make_shared<Alt>(std::move(alternatives));
}
SpecPtr nilable(SpecPtr schema) { return std::make_shared<Nilable>(std::move(schema), false); }
SpecPtr nilable_explaining_nil(SpecPtr schema) { return std::make_shared<Nilable>(std::move(schema), true); }
SpecPtr coll_of(SpecPtr element) { return std::make_shared<CollOf>(std::move(element)); }
SpecPtr tuple(std::vector<SpecPtr> elements) { return std::make_shared<Tuple>(std::move(elements), false); }
SpecPtr vector_tuple(std::vector<SpecPtr> elements) { return std::make_shared<Tuple>(std::move(elements), true); }
// Splits the pairs into two lists that keep the same index for a name and its schema, as Tuple
// expects. It accepts lists as well as vectors, and conforming yields a map keyed by the names.
SpecPtr named_tuple(std::vector<std::pair<std::string, SpecPtr>> elements) {
  std::vector<std::string> names;
  std::vector<SpecPtr> specs;
  for (auto& [n, s] : elements) {
    names.push_back(std::move(n));
    specs.push_back(std::move(s));
  }
  auto t = std::make_shared<Tuple>(std::move(specs), false);
  t->name_elements(std::move(names));
  return t;
}
SpecPtr ref(std::string qualified_name) { return std::make_shared<Ref>(std::move(qualified_name)); }
SpecPtr keys(std::string ns, std::vector<std::string> required, std::vector<std::string> optional) {
  return std::make_shared<Keys>(std::move(ns), std::move(required), std::move(optional));
}
SpecPtr keys_naming(std::string ns, std::vector<std::string> required, std::vector<std::string> optional,
                    std::map<std::string, std::string> spec_names) {
  return std::make_shared<Keys>(std::move(ns), std::move(required), std::move(optional), std::move(spec_names));
}
SpecPtr multi_spec(std::string field, std::vector<std::pair<std::string, SpecPtr>> methods) {
  return std::make_shared<MultiSpec>(std::move(field), std::move(methods), false);
}

SpecPtr keyword_multi_spec(std::string field, std::vector<std::pair<std::string, SpecPtr>> methods) {
  return std::make_shared<MultiSpec>(std::move(field), std::move(methods), true);
}
SpecPtr typed(std::string json_type, SpecPtr schema) {
  return std::make_shared<Typed>(std::move(json_type), std::move(schema));
}

// One shared instance, created at the first call; the language makes that initialisation
// thread-safe. The other kinds without parameters work the same way.
SpecPtr string_kind() {
  static const SpecPtr schema = pred("string?", [](const Json& v) { return v.is_string(); });
  return schema;
}

SpecPtr map_kind() {
  static const SpecPtr schema = pred("map?", [](const Json& v) { return v.is_object(); });
  return schema;
}

// The kinds below exist only in dynamic values; JSON input is tested in its dynamic form, where
// only arrays (as vectors) can match.
SpecPtr keyword_kind() {
  static const SpecPtr schema = value_pred("keyword?", [](const Value& v) { return v.kind() == Value::Kind::keyword; });
  return schema;
}

SpecPtr keyword_in(std::vector<std::string> names) {
  // The text has to be complete before the names are moved into the test below. The names "a" and
  // "b" give "#{:a :b}".
  std::string condition = "#{";
  for (std::size_t i = 0; i < names.size(); ++i) condition += (i ? " :" : ":") + names[i];
  condition += "}";
  return value_pred(condition, [names = std::move(names)](const Value& v) {
    if (v.kind() != Value::Kind::keyword) return false;
    for (const auto& n : names)
      if (n == v.as_keyword().name) return true;
    return false;
  });
}

SpecPtr vector_kind() {
  static const SpecPtr schema = value_pred("vector?", [](const Value& v) { return v.kind() == Value::Kind::vector; });
  return schema;
}

SpecPtr set_kind() {
  static const SpecPtr schema = value_pred("set?", [](const Value& v) { return v.kind() == Value::Kind::set; });
  return schema;
}

SpecPtr ratio_kind() {
  static const SpecPtr schema = value_pred("ratio?", [](const Value& v) { return v.kind() == Value::Kind::ratio; });
  return schema;
}

SpecPtr datetime_kind() {
  static const SpecPtr schema =
      value_pred("date-time?", [](const Value& v) { return is_object_of(v, util::DateTimeObject::kType); });
  return schema;
}

// The type name is compared first because static_cast checks nothing; && keeps the cast from
// running on an object of another type.
SpecPtr one_unit_period() {
  static const SpecPtr schema = value_pred("one-unit period", [](const Value& v) {
    return is_object_of(v, util::PeriodObject::kType) &&
           static_cast<const util::PeriodObject&>(v.as_object()).units_used() == 1;
  });
  return schema;
}

SpecPtr callable_kind() {
  static const SpecPtr schema =
      value_pred("fn?", [](const Value& v) { return v.kind() == Value::Kind::object && v.as_object().callable(); });
  return schema;
}

SpecPtr implements(std::string interface_name) {
  // Copied into the text first, as the name is moved into the test on the next line.
  const std::string condition = "implements " + interface_name;
  return value_pred(condition, [name = std::move(interface_name)](const Value& v) {
    return v.kind() == Value::Kind::object && v.as_object().implements(name);
  });
}

// Defining a name again replaces the earlier schema instead of failing, so within one registry the
// last definition counts.
void Registry::define(std::string qualified_name, SpecPtr schema) { specs_.insert_or_assign(std::move(qualified_name), std::move(schema)); }

SpecPtr Registry::find(std::string_view qualified_name) const {
  const auto it = specs_.find(qualified_name);
  return it == specs_.end() ? nullptr : it->second;
}

std::vector<std::string> Registry::names() const {
  std::vector<std::string> out;
  out.reserve(specs_.size());
  for (const auto& entry : specs_) out.push_back(entry.first);
  return out;
}

// A namespace also covers the ones nested below it, but only at a dot: "a.b" holds "a.b/x" and
// "a.b.c/x", not "a.bc/x". A name without a slash is taken as a namespace as a whole. The index
// into ns is in range, as ns is longer than own at that point.
bool SchemaModule::holds(std::string_view qualified_name) const {
  const std::string_view ns = qualified_name.substr(0, qualified_name.find('/'));
  return std::any_of(namespaces.begin(), namespaces.end(), [&](std::string_view own) {
    return ns.starts_with(own) && (ns.size() == own.size() || ns[own.size()] == '.');
  });
}

// Pairs each definition function with the namespaces it answers for. Order counts, because lookups
// go from the last entry to the first. A new module should list each namespace it defines names
// in: if another module lists that namespace and this one does not, its names there are not found.
const std::vector<SchemaModule>& schema_modules() {
  namespace ide = veltarion::devtools::ide;
  static const std::vector<SchemaModule> modules = {
      {register_shared_values, {kNs}},
      {veltarion::analysis::specs::register_specs,
       {veltarion::analysis::specs::kNs, veltarion::analysis::specs::kWarningsNs, "tidemark.analysis.coupling-algos",
        "tidemark.app.author-resolver", "veltarion.pm-data.pm-data-provider"}},
      {veltarion::features::api::payload_schemas::register_specs,
       {veltarion::features::api::payload_schemas::kAnalysisNs, veltarion::features::api::payload_schemas::kCommonNs,
        veltarion::features::api::payload_schemas::kCodeCoverageNs}},
      {note_watch::register_specs, {note_watch::kSpecNs}},
      {delta::specs::register_specs, {delta::specs::kSpecNs, delta::specs::kNewFilesNs}},
      {pm_data::register_specs, {pm_data::kSpecNs}},
      {tidemark::mining::schemas::register_specs, {tidemark::mining::schemas::kSpecNs, "tidemark.mining.vcs"}},
      {tidemark::core::register_specs, {tidemark::core::kSpecNs}},
      {tidemark::parsers::register_specs, {tidemark::parsers::kSpecNs}},
      {tidemark::trends::specs::register_specs, {tidemark::trends::specs::kSpecNs}},
      {hotspots_lumora::recommendations::register_code_biomarkers_specs,
       {hotspots_lumora::recommendations::kCodeBiomarkersSchemaNs}},
      {hotspots_lumora::recommendations::brivance::register_review_specs,
       {hotspots_lumora::recommendations::brivance::kReviewSpecNs}},
      {ide::register_specs, {ide::kReviewSchemaNs, ide::kDeltaSchemaNs}},
      {ide::refactor_schema::register_specs, {ide::refactor_schema::kNs}},
      {ide::telemetry::register_specs, {ide::telemetry::kSchemaNs}},
  };
  return modules;
}

namespace {

// The modules' registries, each filled on first need. A command checks one or two kinds of
// value: building every module's schemas came to a sixth of a one-shot review.
class ModuleRegistries {
 public:
  // A once_flag can be neither copied nor moved, so both vectors get their final size here and
  // must not grow later. Index i means the same module in both and in schema_modules().
  ModuleRegistries() : built_(schema_modules().size()), once_(schema_modules().size()) {}

  SpecPtr find(std::string_view qualified_name) {
    const auto& modules = schema_modules();
    bool listed = false;
    // Later modules first, as a later definition replaced an earlier one.
    for (std::size_t i = modules.size(); i-- > 0;) {
      if (!modules[i].holds(qualified_name)) continue;
      // Once some module claims the namespace, its answer is final: an unknown name in a claimed
      // namespace gives null without building unrelated modules.
      listed = true;
      if (auto schema = module(i).find(qualified_name)) return schema;
    }
    if (listed) return nullptr;
    // Reached for names in a namespace that no module lists. This builds one module after another
    // until the name turns up, and all of them when it does not.
    for (std::size_t i = modules.size(); i-- > 0;)
      if (auto schema = module(i).find(qualified_name)) return schema;
    return nullptr;
  }

 private:
  const Registry& module(std::size_t i) {
    // Concurrent first users of a module wait until it is filled, while other modules have their
    // own flags. The registry is stored after it is complete; if the definition throws, the flag
    // stays unset and the next call tries again. A definition function must not look up names of
    // its own module, as that would enter the same flag again.
    std::call_once(once_[i], [&] {
      auto r = std::make_unique<Registry>();
      schema_modules()[i].define(*r);
      built_[i] = std::move(r);
    });
    return *built_[i];
  }

  std::vector<std::unique_ptr<Registry>> built_;
  std::vector<std::once_flag> once_;
};

}  // namespace

SpecPtr registered(std::string_view qualified_name) {
  // Never taken apart: the schemas live as long as the process, whose end need not wait for them.
  static ModuleRegistries* const registries = new ModuleRegistries();
  return registries->find(qualified_name);
}

// An unregistered name throws std::out_of_range here and in the functions below, so false means
// that the value failed and not that the schema is missing.
bool valid(std::string_view qualified_name, const Json& value) { return lookup(qualified_name).valid(value); }

// Paths start at the value itself, so a problem with the whole value has an empty path. An empty
// list means that the value is valid.
std::vector<Problem> explain(std::string_view qualified_name, const Json& value) {
  std::vector<Problem> problems;
  lookup(qualified_name).explain(value, "", problems);
  return problems;
}

std::optional<std::string> conform_tag(std::string_view qualified_name, const Json& value) {
  return lookup(qualified_name).tag(value);
}

bool valid_value(std::string_view qualified_name, const Value& value) { return lookup(qualified_name).valid(value); }

std::vector<Problem> explain_value(std::string_view qualified_name, const Value& value) {
  std::vector<Problem> problems;
  lookup(qualified_name).explain(value, "", problems);
  return problems;
}

// The check has to come first because conform_valid assumes a valid value; a tuple, for one, reads
// its items by position. Nothing is returned for an invalid value, whereas a valid nil comes back
// as a present nil value.
std::optional<Value> conform(std::string_view qualified_name, const Value& value) {
  const Spec& schema = lookup(qualified_name);
  if (!schema.valid(value)) return std::nullopt;
  return schema.conform_valid(value);
}

std::optional<std::string> conform_tag_of_value(std::string_view qualified_name, const Value& value) {
  return lookup(qualified_name).tag(value);
}

}  // namespace veltarion::schemas
