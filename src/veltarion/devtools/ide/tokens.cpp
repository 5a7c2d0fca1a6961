#include "veltarion/devtools/ide/tokens.hpp"

#include <functional>

#include "hotspots_lumora/recommendations/code_properties_json.hpp"
#include "veltarion/util/encodings.hpp"
#include "veltarion/util/serialisation.hpp"

namespace veltarion::devtools::ide {

namespace {

namespace rec = hotspots_lumora::recommendations;
using util::Value;
using Json = nlohmann::ordered_json;
using DecodeError = util::serialisation::DecodeError;

Value kw(const char* name) { return Value::keyword(name); }

[[noreturn]] void bad_shape(const std::string& what) { throw DecodeError("Not a score record: " + what); }

const Value* field(const Value& map, const char* name) {
  const Value* v = map.get(kw(name));
  return v && !v->is_nil() ? v : nullptr;
}

const Value& required(const Value& map, const char* name) {
  const Value* v = field(map, name);
  if (!v) bad_shape(std::string("no ") + name);
  return *v;
}

template <class T>
T as(const Value& v, T (Value::*get)() const, const char* name) {
  try {
    return (v.*get)();
  } catch (const std::bad_variant_access&) {
    bad_shape(std::string("wrong kind of ") + name);
  }
}

std::int64_t int_of(const Value& v, const char* name) { return as(v, &Value::as_int, name); }
double double_of(const Value& v, const char* name) { return as(v, &Value::as_double, name); }
bool bool_of(const Value& v, const char* name) { return as(v, &Value::as_bool, name); }
std::string string_of(const Value& v, const char* name) { return as<const std::string&>(v, &Value::as_string, name); }

const std::vector<Value>& items_of(const Value& v, const char* name) {
  if (!v.is_sequential()) bad_shape(std::string(name) + " is no list");
  return v.items();
}

Value assoc(const Value& map, const Value& key, Value value) {
  std::vector<std::pair<Value, Value>> entries = map.entries();
  bool replaced = false;
  for (auto& [k, v] : entries) {
    if (k == key) {
      v = value;
      replaced = true;
    }
  }
  if (!replaced) entries.emplace_back(key, std::move(value));
  return Value::map(std::move(entries));
}

// Numbers the JSON form can only hold as doubles; they travel as exact ratios next to it.
using NumberRef = std::function<util::Number*(rec::Segment&)>;
struct ExactField {
  const char* parent;  // nullptr: a field of the segment itself
  const char* name;
  NumberRef number;
};

util::Number* opt(std::optional<util::Number>& n) { return n ? &*n : nullptr; }

const std::vector<ExactField>& exact_fields() {
  static const std::vector<ExactField> fields{
      {nullptr, "median-fn-loc", [](rec::Segment& s) { return opt(s.median_fn_loc); }},
      {nullptr, "clone-ratio", [](rec::Segment& s) { return opt(s.clone_ratio); }},
      {nullptr, "cc-mean", [](rec::Segment& s) { return opt(s.cc_mean); }},
      {nullptr, "cc-median", [](rec::Segment& s) { return opt(s.cc_median); }},
      {"fn-args", "mean-args", [](rec::Segment& s) { return s.fn_args ? opt(s.fn_args->mean_args) : nullptr; }},
      {"social", "ownership", [](rec::Segment& s) { return s.social ? &s.social->ownership : nullptr; }},
      {"social", "knowledge-loss", [](rec::Segment& s) { return s.social ? &s.social->knowledge_loss : nullptr; }},
  };
  return fields;
}

Value segment_to_value(const rec::Segment& segment) {
  Value out = util::from_json(rec::segment_to_json(segment));
  for (const auto& f : exact_fields()) {
    // The field table serves the reading back too, which writes; here it is only read.
    const util::Number* n = f.number(const_cast<rec::Segment&>(segment));
    if (!n || !n->is_exact() || n->is_integer()) continue;
    const Value exact = Value::ratio(n->exact().numerator(), n->exact().denominator());
    if (!f.parent) {
      out = assoc(out, kw(f.name), exact);
    } else if (const Value* parent = out.get(kw(f.parent))) {
      out = assoc(out, kw(f.parent), assoc(*parent, kw(f.name), exact));
    }
  }
  return out;
}

rec::Segment segment_from_value(const Value& v) {
  rec::Segment segment = rec::segment_from_json(value_to_json(v));
  for (const auto& f : exact_fields()) {
    const Value* holder = f.parent ? v.get(kw(f.parent)) : &v;
    const Value* exact = holder ? holder->get(kw(f.name)) : nullptr;
    if (!exact || exact->kind() != Value::Kind::ratio) continue;
    if (util::Number* n = f.number(segment)) *n = util::Rational(exact->as_ratio().numerator, exact->as_ratio().denominator);
  }
  return segment;
}

Value penalties_to_value(const rec::brivance::PenaltyList& list) {
  std::vector<Value> items;
  items.reserve(list.size());
  for (const auto& p : list) {
    items.push_back(Value::map(
        {{kw("step"), p.step}, {kw("penalties"), p.penalties}, {kw("rule-disabled"), p.rule_disabled}}));
  }
  return Value::vector(std::move(items));
}

rec::brivance::PenaltyList penalties_from_value(const Value& v) {
  rec::brivance::PenaltyList out;
  for (const auto& item : items_of(v, "penalties")) {
    rec::brivance::PenaltyEntry p;
    p.step = string_of(required(item, "step"), "step");
    p.penalties = double_of(required(item, "penalties"), "penalties");
    if (const Value* d = field(item, "rule-disabled")) p.rule_disabled = bool_of(*d, "rule-disabled");
    out.push_back(std::move(p));
  }
  return out;
}

}  // namespace

std::optional<std::string> encode_serialized_b64(const Value& value) {
  if (value.is_nil() || (value.kind() == Value::Kind::boolean && !value.as_bool())) return std::nullopt;
  return util::b64(util::serialisation::freeze(value, util::serialisation::Compression::lz4));
}

Value decode_serialized_b64(std::string_view token) {
  return util::serialisation::thaw(util::b64_decode(token));
}

Json value_to_json(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::nil: return nullptr;
    case Value::Kind::boolean: return v.as_bool();
    case Value::Kind::integer: return v.as_int();
    case Value::Kind::real: return v.as_double();
    case Value::Kind::ratio:
      return static_cast<double>(v.as_ratio().numerator) / static_cast<double>(v.as_ratio().denominator);
    case Value::Kind::string: return v.as_string();
    case Value::Kind::keyword: return v.as_keyword().name;
    case Value::Kind::list:
    case Value::Kind::vector:
    case Value::Kind::set: {
      Json a = Json::array();
      for (const auto& item : v.items()) a.push_back(value_to_json(item));
      return a;
    }
    case Value::Kind::map: {
      Json o = Json::object();
      for (const auto& [k, item] : v.entries()) {
        const std::string key = k.kind() == Value::Kind::keyword  ? k.as_keyword().name
                                : k.kind() == Value::Kind::string ? k.as_string()
                                                                  : util::to_edn(k);
        o[key] = value_to_json(item);
      }
      return o;
    }
    case Value::Kind::object: return util::to_edn(v);
  }
  return nullptr;
}

Value to_value(const score::ScoreRecord& record) {
  const auto& r = record.result;
  std::vector<std::pair<Value, Value>> entries{{kw("score"), r.score},
                                               {kw("high-resolution-score"), r.high_resolution_score}};
  if (r.penalties) entries.emplace_back(kw("penalties"), penalties_to_value(*r.penalties));
  if (r.name) entries.emplace_back(kw("name"), *r.name);
  if (r.details) {
    entries.emplace_back(kw("details"), Value::map({{kw("app-code"), segment_to_value(r.details->app_code)},
                                                    {kw("test-code"), segment_to_value(r.details->test_code)}}));
  }
  if (r.unbiased_score) entries.emplace_back(kw("unbiased-score"), *r.unbiased_score);
  std::vector<Value> fns;
  fns.reserve(record.fns.size());
  for (const auto& fn : record.fns) {
    std::vector<std::pair<Value, Value>> f;
    if (fn.name) f.emplace_back(kw("name"), *fn.name);
    f.emplace_back(kw("start-line"), fn.start_line);
    f.emplace_back(kw("start-column"), fn.start_column);
    f.emplace_back(kw("end-line"), fn.end_line);
    f.emplace_back(kw("end-column"), fn.end_column);
    fns.push_back(Value::map(std::move(f)));
  }
  entries.emplace_back(kw("fns"), Value::vector(std::move(fns)));
  return Value::map(std::move(entries));
}

score::ScoreRecord score_record_from_value(const Value& v) {
  if (v.kind() != Value::Kind::map) bad_shape("not a map");
  score::ScoreRecord record;
  auto& r = record.result;
  r.score = int_of(required(v, "score"), "score");
  r.high_resolution_score = double_of(required(v, "high-resolution-score"), "high-resolution-score");
  if (const Value* p = field(v, "penalties")) r.penalties = penalties_from_value(*p);
  if (const Value* n = field(v, "name")) r.name = string_of(*n, "name");
  if (const Value* d = field(v, "details")) {
    try {
      r.details = rec::CodeProperties{segment_from_value(required(*d, "app-code")),
                                      segment_from_value(required(*d, "test-code"))};
    } catch (const nlohmann::json::exception& e) {
      bad_shape(std::string("details: ") + e.what());
    }
  }
  if (const Value* u = field(v, "unbiased-score")) r.unbiased_score = double_of(*u, "unbiased-score");
  if (const Value* fns = field(v, "fns")) {
    for (const auto& item : items_of(*fns, "fns")) {
      score::ScoreFunction fn;
      if (const Value* n = field(item, "name")) fn.name = string_of(*n, "fns name");
      fn.start_line = int_of(required(item, "start-line"), "start-line");
      fn.start_column = int_of(required(item, "start-column"), "start-column");
      fn.end_line = int_of(required(item, "end-line"), "end-line");
      fn.end_column = int_of(required(item, "end-column"), "end-column");
      record.fns.push_back(std::move(fn));
    }
  }
  return record;
}

}  // namespace veltarion::devtools::ide
