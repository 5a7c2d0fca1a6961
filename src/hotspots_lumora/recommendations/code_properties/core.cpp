/*
 * Combines the two segments of a record into single measures and reads stored records in both
 * their forms. The typed accessors go through one helper that takes a getter and a combining
 * operation, while the dynamic-value reader repeats the same rule on keyword maps. Only the JSON
 * adopter builds a full record, by handing each segment to the segment reader.
 */
#include "hotspots_lumora/recommendations/code_properties/core.hpp"

#include <algorithm>

#include "hotspots_lumora/recommendations/code_properties_json.hpp"

namespace hotspots_lumora::recommendations::code_properties {

namespace {

// The operation runs only when both segments have the field: 120 and 30 lines sum to 150, but 120
// and nothing stay 120. T is named by the caller because it cannot be deduced from the getter.
template <class T, class Get, class Op>
std::optional<T> combine_property(const CodeProperties& p, Get get, Op op) {
  const std::optional<T> app = get(p.app_code);
  const std::optional<T> test = get(p.test_code);
  if (app && test) return op(*app, *test);
  return app ? app : test;
}

std::int64_t plus(std::int64_t a, std::int64_t b) { return a + b; }

}  // namespace

std::optional<std::int64_t> lines_in_file(const CodeProperties& p) {
  return combine_property<std::int64_t>(p, [](const Segment& s) { return s.lines_in_file; }, plus);
}

namespace {

using veltarion::util::Value;

// Accepts a null record, so a failed lookup can be passed on. Kinds other than integer and real
// give nothing.
std::optional<Number> stored_lines(const Value* record) {
  const Value* lines = record ? record->get(Value::keyword("lines-in-file")) : nullptr;
  if (!lines) return std::nullopt;
  switch (lines->kind()) {
    case Value::Kind::integer: return Number(lines->as_int());
    case Value::Kind::real: return Number(lines->as_double());
    default: return std::nullopt;
  }
}

// Nil and false count as absent; zero or an empty map counts as present.
bool holds(const Value* v) { return v && !v->is_nil() && !(v->kind() == Value::Kind::boolean && !v->as_bool()); }

}  // namespace

std::optional<Number> lines_in_file(const Value& properties) {
  if (properties.kind() != Value::Kind::map) return std::nullopt;
  const Value* app = properties.get(Value::keyword("app-code"));
  const Value* test = properties.get(Value::keyword("test-code"));
  // Without either segment the record itself is taken as the older form, with its lines at the top
  // level.
  if (!holds(app) && !holds(test)) return stored_lines(&properties);
  const auto app_lines = holds(app) ? stored_lines(app) : std::nullopt;
  const auto test_lines = holds(test) ? stored_lines(test) : std::nullopt;
  if (app_lines && test_lines) return *app_lines + *test_lines;
  return app_lines ? app_lines : test_lines;
}

std::optional<std::int64_t> active_code_size(const CodeProperties& p) {
  return combine_property<std::int64_t>(p, [](const Segment& s) { return s.active_code_size; }, plus);
}

std::optional<std::int64_t> cc_total(const CodeProperties& p) {
  return combine_property<std::int64_t>(p, [](const Segment& s) { return s.cc_total; }, plus);
}

std::optional<std::int64_t> n_functions(const CodeProperties& p) {
  return combine_property<std::int64_t>(p, [](const Segment& s) { return s.n_functions; }, plus);
}

std::optional<std::int64_t> max_nested_complexity_depth(const CodeProperties& p) {
  return combine_property<std::int64_t>(
      p,
      [](const Segment& s) { return s.nested ? s.nested->max_nested_complexity_depth : std::nullopt; },
      [](std::int64_t a, std::int64_t b) { return std::max(a, b); });
}

std::optional<std::vector<FunctionDirective>> directives(const CodeProperties& p) {
  return combine_property<std::vector<FunctionDirective>>(
      p, [](const Segment& s) { return s.directives; },
      [](std::vector<FunctionDirective> a, const std::vector<FunctionDirective>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
      });
}

double cc_mean(const CodeProperties& p) {
  const auto n = n_functions(p);
  const auto t = cc_total(p);
  if (!n || !t || *n <= 0) return 0.0;
  // Dividing the sums weights each segment by its functions: complexity 30 over 10 functions and 6
  // over 2 give 36 / 12 = 3.0.
  return static_cast<double>(*t) / static_cast<double>(*n);
}

std::optional<std::int64_t> app_code_size(const CodeProperties& p) { return p.app_code.active_code_size; }

CodeProperties adopt_legacy_properties(const nlohmann::ordered_json& stored) {
  const auto holds = [&](const char* key) { return stored.contains(key) && !stored.at(key).is_null(); };
  CodeProperties out;
  // A key holding null counts as missing here, and the test segment then stays empty.
  if (!holds("app-code") && !holds("test-code")) {
    out.app_code = segment_from_json(stored);
    return out;
  }
  if (holds("app-code")) out.app_code = segment_from_json(stored.at("app-code"));
  if (holds("test-code")) out.test_code = segment_from_json(stored.at("test-code"));
  return out;
}

std::int64_t loc_from(const languages::ParsedFunction& fn) {
  return static_cast<std::int64_t>(fn.end_line) - fn.start_line + 1;
}

}  // namespace hotspots_lumora::recommendations::code_properties
