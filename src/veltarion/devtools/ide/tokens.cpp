/*
 * Writes score records as base64 text tokens and reads them back. A record becomes a tree of
 * Values, which is frozen with lz4 and encoded; reading thaws the token and rebuilds the record,
 * taking each segment through its JSON form and then restoring the numbers JSON cannot hold
 * exactly. Writer and reader share no schema, so a key changed on one side must be changed on the
 * other. WrittenTokens keeps recent parts and tokens under one mutex: parts reused by value_of
 * share storage, which lets encode recognise an unchanged value quickly.
 */
#include "veltarion/devtools/ide/tokens.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

#include "hotspots_lumora/recommendations/code_properties_json.hpp"
#include "hotspots_lumora/recommendations/same_written.hpp"
#include "veltarion/util/encodings.hpp"
#include "veltarion/util/serialisation.hpp"

namespace veltarion::devtools::score {

// A score function's fields as they are written, for written::same_written (found beside the type).
static auto fields_of(const ScoreFunction& f) {
  // std::tie holds references, so comparing copies nothing. A field missing from this list would
  // not count in the comparison, and a kept function list could then stand in for one that differs
  // in that field.
  return std::tie(f.name, f.start_line, f.end_line, f.start_column, f.end_column);
}

}  // namespace veltarion::devtools::score

namespace veltarion::devtools::ide {

namespace {

namespace rec = hotspots_lumora::recommendations;
using util::Value;
using Json = nlohmann::ordered_json;
using DecodeError = util::serialisation::DecodeError;

Value kw(const char* name) { return Value::keyword(name); }

// Being noreturn, it lets required and as end on a call to it without a return value. It gives the
// shape errors found by the readers below one exception type.
[[noreturn]] void bad_shape(const std::string& what) { throw DecodeError("Not a score record: " + what); }

// A key that is absent and a key that holds nil read the same: null. The pointer looks into the
// map and must not outlive it.
const Value* field(const Value& map, const char* name) {
  const Value* v = map.get(kw(name));
  return v && !v->is_nil() ? v : nullptr;
}

const Value& required(const Value& map, const char* name) {
  const Value* v = field(map, name);
  if (!v) bad_shape(std::string("no ") + name);
  return *v;
}

// The accessor comes in as a member pointer, so one function serves every kind. An accessor that
// meets another kind throws std::bad_variant_access, which becomes a DecodeError naming the field.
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

// Numbers the JSON form can only hold as doubles; they travel as exact ratios next to it
// (put_exact writes the same fields), and reading a token back restores them from this table.
using NumberRef = std::function<util::Number*(rec::Segment&)>;
// One number to restore: where its ratio stands in the value, by parent and name, and how to reach
// the same number in a segment already read.
struct ExactField {
  const char* parent;  // nullptr: a field of the segment itself
  const char* name;
  // Gives null when the segment has no such number or no such parent; the restoring step then
  // leaves the segment alone.
  NumberRef number;
};

util::Number* opt(std::optional<util::Number>& n) { return n ? &*n : nullptr; }

// Each field written through put_exact or exact_value needs a row here. Without one, a ratio such
// as 1/3 would come back as the nearest double, since value_to_json divides it out. The table is
// built on the first call and shared from then on.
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

// ---- a segment's value, built directly
//
// The same value as the segment's JSON form read back as a value (keywords for names, JSON
// numbers as integers or doubles, absent fields left out), with the exact fields as ratios;
// built without the JSON form between, which took most of a warm re-review's token.

using Entries = std::vector<std::pair<Value, Value>>;

// A number as its JSON form holds it: an integer when it is one, else a double.
Value number_value(const util::Number& n) {
  // A whole number such as 6/2 becomes the integer 3, while 5/2 becomes the double 2.5.
  if (n.is_integer()) return Value(n.exact().numerator());
  return Value(n.to_double());
}

// The exact form of a number the JSON form holds as a double: the value of one exact field.
Value exact_value(const util::Number& n) {
  // Here 5/2 stays the ratio 5/2. Whole numbers and numbers that are not exact have no ratio to
  // keep and take the plain form.
  if (n.is_exact() && !n.is_integer()) return Value::ratio(n.exact().numerator(), n.exact().denominator());
  return number_value(n);
}

Value strings_value(const std::vector<std::string>& items) {
  std::vector<Value> out;
  out.reserve(items.size());
  for (const auto& item : items) out.emplace_back(item);
  return Value::vector(std::move(out));
}

// Keywords order by their names: sorted so here, comparing plain strings, the map finds its
// entries in order and need not sort them as values.
Value map_value(Entries&& e) {
  // The names are sorted with their places and the entries moved once: a segment has some
  // thirty, and sorting the entries themselves moved each of them many times.
  std::vector<std::pair<std::string_view, std::size_t>> order;
  // The views look into the keywords of e, so the sort has to finish before the first entry is
  // moved out. For the keys name and cc the order becomes (cc, 1), (name, 0), and the entry at
  // place 1 moves first. Every key must be a keyword.
  order.reserve(e.size());
  for (std::size_t i = 0; i < e.size(); ++i) order.emplace_back(e[i].first.as_keyword().name, i);
  std::sort(order.begin(), order.end());
  Entries sorted;
  sorted.reserve(e.size());
  for (const auto& [name, i] : order) sorted.push_back(std::move(e[i]));
  return Value::map(std::move(sorted));
}

void put_value(Entries& e, const char* key, Value v) { e.emplace_back(kw(key), std::move(v)); }
// An empty optional writes no key at all, here and in the overloads below, so absent fields cost
// nothing in the token and read back as absent.
void put_value(Entries& e, const char* key, const std::optional<std::int64_t>& v) {
  if (v) put_value(e, key, Value(*v));
}
void put_value(Entries& e, const char* key, const std::optional<std::string>& v) {
  if (v) put_value(e, key, Value(*v));
}
void put_value(Entries& e, const char* key, const std::optional<util::Number>& v) {
  if (v) put_value(e, key, number_value(*v));
}
// Meant for the fields listed in exact_fields; put_value with the same number would write a double
// where it is not whole.
void put_exact(Entries& e, const char* key, const std::optional<util::Number>& v) {
  if (v) put_value(e, key, exact_value(*v));
}

// An empty list gives an empty vector, which is not the same as a missing key. The function is
// called through its reference and not copied, so one that carries state, such as
// CloneEntryValues, keeps it from list to list.
template <class T, class F>
Value list_value(const std::vector<T>& items, F&& one) {
  std::vector<Value> out;
  out.reserve(items.size());
  for (const auto& item : items) out.push_back(one(item));
  return Value::vector(std::move(out));
}

Value entry_value(const rec::FunctionEntry& f) {
  if (!f.name && !f.start_line && !f.end_line && f.value && !f.n_args) return number_value(*f.value);
  if (f.name && !f.start_line && !f.end_line && !f.value && !f.n_args) return Value(*f.name);
  Entries e;
  put_value(e, "name", f.name);
  put_value(e, "start-line", f.start_line);
  put_value(e, "end-line", f.end_line);
  put_value(e, "value", f.value);
  put_value(e, "n-args", f.n_args);
  return map_value(std::move(e));
}

// The entries of the clone lists, where each function is named again in the cluster of each of
// its copies: a file of many copies names thousands. Equal entries share one value (a value is
// immutable and its collections are shared, so the token is the same).
class CloneEntryValues {
 public:
  Value operator()(const rec::FunctionEntry& f) {
    // The key has no place for the entry's value, so an entry with one must go past the memo, or
    // two that differ only there would share a result. Entries without a name go past it too, as
    // the key needs one.
    if (!f.name || f.value) return entry_value(f);
    const Key key{*f.name, f.start_line, f.end_line, f.n_args};
    if (const auto it = seen_.find(key); it != seen_.end()) return it->second;
    return seen_.emplace(key, entry_value(f)).first->second;
  }

 private:
  // The entry's name lives in the segment, which outlives the memo.
  using Key = std::tuple<std::string_view, std::optional<std::int64_t>, std::optional<std::int64_t>,
                         std::optional<std::int64_t>>;
  // Hashed rather than ordered: a lookup per entry, thousands of them, each comparing names.
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      std::size_t h = std::hash<std::string_view>{}(std::get<0>(k));
      for (const auto& n : {std::get<1>(k), std::get<2>(k), std::get<3>(k)})
        h = h * 1000003u ^ (n ? std::hash<std::int64_t>{}(*n) + 1 : 0);
      return h;
    }
  };
  // Filled during one segment_to_value call and dropped with it, which is what keeps the views in
  // its keys valid.
  std::unordered_map<Key, Value, KeyHash> seen_;
};

Value bump_entry_value(const rec::BumpEntry& b) {
  // The same shortening as in entry_value: a bump known by name alone is written as a plain
  // string.
  if (b.name && !b.bumps && !b.bump_locs && !b.start_line && !b.end_line) return Value(*b.name);
  Entries e;
  put_value(e, "bumps", b.bumps);
  put_value(e, "bump-locs", b.bump_locs);
  put_value(e, "name", b.name);
  put_value(e, "start-line", b.start_line);
  put_value(e, "end-line", b.end_line);
  return map_value(std::move(e));
}

Value nested_value(const rec::Nested& n) {
  Entries e;
  put_value(e, "max-nested-complexity-depth", n.max_nested_complexity_depth);
  put_value(e, "max-nested-complexity-depth-name", n.max_nested_complexity_depth_name);
  put_value(e, "nested-complexity-of-interest", list_value(n.nested_complexity_of_interest, [&](const rec::NestedFunction& f) {
              // The flag picks the form of the whole list. Without it, depths 4 and 5 are written
              // as [4 5] and names and lines are left out; with it, each item is a map with its
              // depth under nested-complexity.
              if (!n.contains_named_nested_functions) return Value(f.nested_complexity);
              Entries fe;
              put_value(fe, "name", f.name);
              put_value(fe, "start-line", f.start_line);
              put_value(fe, "end-line", f.end_line);
              put_value(fe, "nested-complexity", Value(f.nested_complexity));
              return map_value(std::move(fe));
            }));
  put_value(e, "max-nested-in-global-scope", n.max_nested_in_global_scope);
  // Written only when true; a missing key stands for false.
  if (n.contains_named_nested_functions) put_value(e, "contains-named-nested-functions", Value(true));
  return map_value(std::move(e));
}

Value fn_args_value(const rec::FnArgs& a) {
  Entries e;
  put_value(e, "max-args", a.max_args);
  put_value(e, "max-arg-name", a.max_arg_name);
  // Written as a ratio when not whole, and restored by the fn-args row of exact_fields.
  put_exact(e, "mean-args", a.mean_args);
  put_value(e, "n-args", a.n_args);
  put_value(e, "n-primitives", a.n_primitives);
  put_value(e, "n-string-args", a.n_string_args);
  put_value(e, "max-ctor-args", a.max_ctor_args);
  put_value(e, "max-ctor-arg-name", a.max_ctor_arg_name);
  put_value(e, "fns-with-many-args", list_value(a.fns_with_many_args, entry_value));
  put_value(e, "ctors-with-many-args", list_value(a.ctors_with_many_args, entry_value));
  return map_value(std::move(e));
}

Value bumps_value(const rec::Bumps& b) {
  Entries e;
  // The list is optional, so there are two distinct cases: no list writes no key, while a list
  // that is present but empty writes an empty vector.
  if (b.bumps_by_severity) put_value(e, "bumps-by-severity", list_value(*b.bumps_by_severity, bump_entry_value));
  if (b.worst_bump) put_value(e, "worst-bump", bump_entry_value(*b.worst_bump));
  put_value(e, "fns-with-small-bumps", b.fns_with_small_bumps);
  put_value(e, "fns-with-large-bumps", b.fns_with_large_bumps);
  put_value(e, "fns-with-severe-bumps", b.fns_with_severe_bumps);
  return map_value(std::move(e));
}

Value assertions_value(const rec::Assertions& a) {
  Entries e;
  put_value(e, "n-large-assertion-blocks", a.n_large_assertion_blocks);
  if (a.fns_with_large_assertion_blocks)
    put_value(e, "fns-with-large-assertion-blocks",
              list_value(*a.fns_with_large_assertion_blocks, [](const rec::LargeAssertionFunction& f) {
                Entries fe;
                put_value(fe, "name", f.name);
                put_value(fe, "start-line", f.start_line);
                put_value(fe, "end-line", f.end_line);
                put_value(fe, "large-assertion-blocks",
                          list_value(f.large_assertion_blocks, [](std::int64_t n) { return Value(n); }));
                return map_value(std::move(fe));
              }));
  if (a.fns_with_duplicated_assertions)
    put_value(e, "fns-with-duplicated-assertions", list_value(*a.fns_with_duplicated_assertions, entry_value));
  put_value(e, "n-duplicated-assertion-blocks", a.n_duplicated_assertion_blocks);
  if (a.max_assertion_block_sizes) {
    Entries me;
    put_value(me, "name", a.max_assertion_block_sizes->name);
    put_value(e, "max-assertion-block-sizes", map_value(std::move(me)));
  }
  if (const auto& t = a.test_with_many_duplicated_asserts) {
    Entries te;
    put_value(te, "name", t->name);
    if (t->clones) put_value(te, "clones", strings_value(*t->clones));
    put_value(e, "test-with-many-duplicated-asserts", map_value(std::move(te)));
  }
  put_value(e, "n-tests-with-many-clones", a.n_tests_with_many_clones);
  return map_value(std::move(e));
}

// The keys and shapes have to be those that rec::segment_from_json reads, since segment_from_value
// goes through it. The order of the puts is free, as map_value sorts at the end.
Value segment_to_value(const rec::Segment& s) {
  Entries e;
  // One slot for each key written below, so the entries do not move to a larger buffer on the way.
  // A new key should raise the number.
  e.reserve(29);
  put_value(e, "active-code-size", s.active_code_size);
  put_value(e, "lines-in-file", s.lines_in_file);
  put_value(e, "longest-fn-loc", s.longest_fn_loc);
  put_value(e, "longest-fn-loc-name", s.longest_fn_loc_name);
  put_exact(e, "median-fn-loc", s.median_fn_loc);
  put_value(e, "n-functions", s.n_functions);
  if (s.nested) put_value(e, "nested", nested_value(*s.nested));
  put_value(e, "n-clones", s.n_clones);
  put_exact(e, "clone-ratio", s.clone_ratio);
  put_value(e, "cc-max", s.cc_max);
  put_value(e, "cc-max-name", s.cc_max_name);
  put_exact(e, "cc-mean", s.cc_mean);
  put_exact(e, "cc-median", s.cc_median);
  put_value(e, "cc-total", s.cc_total);
  put_value(e, "main-body-cc", s.main_body_cc);
  put_value(e, "cohesion", s.cohesion);
  if (s.fn_args) put_value(e, "fn-args", fn_args_value(*s.fn_args));
  // Both numbers go through exact_value directly because they are not optional; the two social
  // rows of exact_fields bring them back.
  if (s.social)
    put_value(e, "social",
              Value::map({{kw("owner"), Value(s.social->owner)},
                          {kw("ownership"), exact_value(s.social->ownership)},
                          {kw("knowledge-loss"), exact_value(s.social->knowledge_loss)}}));
  if (s.congestion)
    put_value(e, "congestion",
              Value::map({{kw("authors"), Value(s.congestion->authors)}, {kw("fractal-value"), Value(s.congestion->fractal_value)}}));
  if (s.bumps) put_value(e, "bumps", bumps_value(*s.bumps));
  if (s.assertions) put_value(e, "assertions", assertions_value(*s.assertions));
  // This list is not optional in the segment, so its key is written even when there are no such
  // functions.
  put_value(e, "complex-functions", list_value(s.complex_functions, [](const rec::ComplexFunction& f) {
              Entries fe;
              put_value(fe, "name", f.name);
              put_value(fe, "start-line", f.start_line);
              put_value(fe, "end-line", f.end_line);
              put_value(fe, "cc", f.cc);
              return map_value(std::move(fe));
            }));
  put_value(e, "excess-long-functions", list_value(s.excess_long_functions, [](const rec::LongFunction& f) {
              Entries fe{{kw("name"), Value(f.name)},
                         {kw("loc"), Value(f.loc)},
                         {kw("start-line"), Value(f.start_line)},
                         {kw("end-line"), Value(f.end_line)}};
              // Unlike the lists around it, this one is left out when empty.
              if (!f.embedded_code.empty())
                put_value(fe, "embedded-code", list_value(f.embedded_code, [](const rec::LineRange& r) {
                            return Value::map({{kw("start-line"), Value(r.start_line)}, {kw("end-line"), Value(r.end_line)}});
                          }));
              return map_value(std::move(fe));
            }));
  put_value(e, "complex-conditionals", list_value(s.complex_conditionals, [](const rec::ComplexConditionalFunction& f) {
              Entries fe{{kw("name"), Value(f.name)}};
              put_value(fe, "start-line", f.start_line);
              put_value(fe, "end-line", f.end_line);
              put_value(fe, "details", list_value(f.details, [](const rec::ConditionalDetail& d) {
                          Entries de{{kw("branches"), Value(d.branches)}};
                          put_value(de, "start-line", d.start_line);
                          put_value(de, "end-line", d.end_line);
                          return map_value(std::move(de));
                        }));
              return map_value(std::move(fe));
            }));
  // One memo serves the list of functions and the clusters after it, so a function named in the
  // list and again in a cluster is built once and both places share its value.
  CloneEntryValues clone_entry;
  put_value(e, "fns-with-duplicated-code", list_value(s.fns_with_duplicated_code, clone_entry));
  if (s.duplicated_code_clusters)
    put_value(e, "duplicated-code-clusters",
              list_value(*s.duplicated_code_clusters, [&](const std::vector<rec::FunctionEntry>& cluster) {
                return list_value(cluster, clone_entry);
              }));
  if (s.named_clones) put_value(e, "named-clones", strings_value(*s.named_clones));
  if (s.code_comment_match)
    put_value(e, "code-comment-match", list_value(*s.code_comment_match, [](const rec::CodeCommentMatch& m) {
                Entries me{{kw("n-matches"), Value(m.n_matches)}};
                put_value(me, "pattern-name", m.pattern_name);
                return map_value(std::move(me));
              }));
  if (s.directives)
    put_value(e, "directives", list_value(*s.directives, [](const rec::FunctionDirective& d) {
                return Value::map({{kw("rules"), strings_value(d.rules)},
                                   {kw("line-number"), Value(d.line_number)},
                                   {kw("name"), Value(d.name)}});
              }));
  return map_value(std::move(e));
}

rec::Segment segment_from_value(const Value& v) {
  // The JSON form does the reading, but it turns each ratio into a double. The loop then goes back
  // to the original value for the exact numbers: a clone-ratio of 1/3 arrives as 0.333... and is
  // set to 1/3 again.
  rec::Segment segment = rec::segment_from_json(value_to_json(v));
  for (const auto& f : exact_fields()) {
    const Value* holder = f.parent ? v.get(kw(f.parent)) : &v;
    const Value* exact = holder ? holder->get(kw(f.name)) : nullptr;
    // Integers and doubles already came through JSON as they were, so only ratios need restoring.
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
    // The step and its penalties are required, but a missing or nil rule-disabled leaves the
    // entry's default in place.
    if (const Value* d = field(item, "rule-disabled")) p.rule_disabled = bool_of(*d, "rule-disabled");
    out.push_back(std::move(p));
  }
  return out;
}

}  // namespace

std::optional<std::string> encode_serialized_b64(const Value& value) {
  // Nil and false have no token. Other values do, 0 and empty collections among them.
  if (value.is_nil() || (value.kind() == Value::Kind::boolean && !value.as_bool())) return std::nullopt;
  return util::b64(util::serialisation::freeze(value, util::serialisation::Compression::lz4));
}

namespace {

// Pairs of collections found alike in one comparison. A clone entry is one collection each time
// its clusters name it, in both values, so the same pair comes again many times.
struct PairHash {
  // The multiplication makes the pair ordered: the left address belongs to the first value
  // compared and the right one to the second, and swapping them gives another hash.
  std::size_t operator()(const std::pair<const void*, const void*>& p) const {
    return std::hash<const void*>{}(p.first) * 31u ^ std::hash<const void*>{}(p.second);
  }
};
using AlikePairs = std::unordered_set<std::pair<const void*, const void*>, PairHash>;

bool alike(const Value& a, const Value& b, AlikePairs& found);

template <class Items, class Same>
bool alike_collections(const Items& x, const Items& y, AlikePairs& found, const Same& same) {
  if (&x == &y) return true;  // shared storage: alike unread
  // std::equal below is given no end for y, so unequal sizes must be ruled out before it runs.
  if (x.size() != y.size()) return false;
  // A collection of one item costs about as much to compare as to look up.
  const bool remembered = x.size() >= 2;
  if (remembered && found.contains({&x, &y})) return true;
  if (!std::equal(x.begin(), x.end(), y.begin(), same)) return false;
  // Only pairs that proved alike are kept. A difference needs no memory, because it makes every
  // enclosing comparison false and ends the whole run.
  if (remembered) found.insert({&x, &y});
  return true;
}

bool alike(const Value& a, const Value& b, AlikePairs& found) {
  using K = Value::Kind;
  // Alike means written the same, not equal in number: the integer 1 and the double 1.0 differ,
  // and so do a list and a vector with the same items.
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case K::nil: return true;
    case K::boolean: return a.as_bool() == b.as_bool();
    case K::integer: return a.as_int() == b.as_int();
    // Compared by bits, because == would call 0.0 and -0.0 equal and a NaN unequal to itself.
    case K::real: return std::bit_cast<std::uint64_t>(a.as_double()) == std::bit_cast<std::uint64_t>(b.as_double());
    case K::ratio: return a.as_ratio() == b.as_ratio();
    case K::string: return a.as_string() == b.as_string();
    case K::keyword: return a.as_keyword() == b.as_keyword();
    case K::list:
    case K::vector:
    case K::set:
      // Items are compared by position, for sets too. Two sets that held the same items in
      // different order would count as different, which leads to a fresh encoding and not to a
      // wrong token.
      return alike_collections(a.items(), b.items(), found,
                               [&](const Value& p, const Value& q) { return alike(p, q, found); });
    case K::map:
      return alike_collections(a.entries(), b.entries(), found, [&](const auto& p, const auto& q) {
        return alike(p.first, q.first, found) && alike(p.second, q.second, found);
      });
    case K::object: return false;  // not written at all: encoding it says so
  }
  return false;
}

}  // namespace

bool written_alike(const Value& a, const Value& b) {
  // The pairs are known by address alone, which means something only while both values live, so
  // each comparison starts with an empty set.
  AlikePairs found;
  return alike(a, b, found);
}

std::optional<std::string> WrittenTokens::encode(const Value& value) {
  std::vector<std::pair<Value, std::optional<std::string>>> kept;
  {
    // Copies the kept pairs so that the lock is held briefly. Two threads may both miss and encode
    // the same value; the tokens agree, and the second merely takes up a place in the list.
    const std::lock_guard lock(mutex_);
    kept.assign(kept_.begin(), kept_.end());
  }
  // Compared outside the lock: a comparison reads the whole value when it is alike.
  for (const auto& [v, token] : kept) {
    if (written_alike(v, value)) return token;
  }
  std::optional<std::string> token = encode_serialized_b64(value);
  // The lack of a token is kept as well, while a token over kLongestKept is returned but not kept.
  // New pairs go to the front and the one at the back is dropped; a hit does not move its pair
  // forward.
  if (!token || token->size() <= kLongestKept) {
    const std::lock_guard lock(mutex_);
    kept_.emplace_front(value, token);
    if (kept_.size() > kKept) kept_.pop_back();
  }
  return token;
}

Value decode_serialized_b64(std::string_view token) {
  return util::serialisation::thaw(util::b64_decode(token));
}

// The way to JSON loses distinctions: keywords become plain strings, lists, vectors and sets all
// become arrays, and a ratio is divided out, 5/2 giving 2.5. Code that needs the exact ratio has
// to read it from the Value, as segment_from_value does.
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
        // JSON keys are text, so a key that is neither keyword nor string is written as its EDN
        // form. Should two keys give the same text, such as the keyword and the string of one
        // name, the later entry replaces the earlier.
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

namespace {

Value functions_value(const std::vector<score::ScoreFunction>& functions) {
  std::vector<Value> fns;
  fns.reserve(functions.size());
  // Made once, and put in key order so the map need not sort them: a token lists every
  // function of its file.
  static const Value end_column = kw("end-column"), end_line = kw("end-line"), name = kw("name"),
                     start_column = kw("start-column"), start_line = kw("start-line");
  for (const auto& fn : functions) {
    std::vector<std::pair<Value, Value>> f;
    f.reserve(5);
    f.emplace_back(end_column, fn.end_column);
    f.emplace_back(end_line, fn.end_line);
    // A function without a name simply lacks this key; the order of the others still holds. A new
    // key belongs at its alphabetical place.
    if (fn.name) f.emplace_back(name, *fn.name);
    f.emplace_back(start_column, fn.start_column);
    f.emplace_back(start_line, fn.start_line);
    fns.push_back(Value::map(std::move(f)));
  }
  return Value::vector(std::move(fns));
}

template <class SegmentValue, class FunctionsValue>
Value record_value(const score::ScoreRecord& record, SegmentValue&& segment_value, FunctionsValue&& fns_value) {
  // The two callables decide how the parts are made, fresh for to_value or from the kept ones for
  // value_of, while the layout stays the same for both.
  const auto& r = record.result;
  // In key order, so the map need not sort them.
  std::vector<std::pair<Value, Value>> entries;
  entries.reserve(7);
  if (r.details) {
    entries.emplace_back(kw("details"), Value::map({{kw("app-code"), segment_value(r.details->app_code)},
                                                    {kw("test-code"), segment_value(r.details->test_code)}}));
  }
  entries.emplace_back(kw("fns"), fns_value(record.fns));
  entries.emplace_back(kw("high-resolution-score"), r.high_resolution_score);
  if (r.name) entries.emplace_back(kw("name"), *r.name);
  if (r.penalties) entries.emplace_back(kw("penalties"), penalties_to_value(*r.penalties));
  entries.emplace_back(kw("score"), r.score);
  if (r.unbiased_score) entries.emplace_back(kw("unbiased-score"), *r.unbiased_score);
  return Value::map(std::move(entries));
}

using hotspots_lumora::recommendations::written::listed_entries;
using hotspots_lumora::recommendations::written::same_written;


// The kept value of a part as `part`, else one made (and kept, when `keep` allows); the latest
// first.
template <class Part, class Make>
Value kept_part_value(std::mutex& mutex, std::list<std::pair<Part, Value>>& kept, std::size_t most, const Part& part,
                      bool keep, Make&& make) {
  {
    // The comparison runs under the lock here, since it reads the kept parts in place instead of
    // copying them.
    const std::lock_guard lock(mutex);
    for (auto it = kept.begin(); it != kept.end(); ++it) {
      if (!same_written(it->first, part)) continue;
      // The splice relinks the node without copying the part, and moves a hit to the front, so the
      // part dropped for space is the one unused for longest.
      kept.splice(kept.begin(), kept, it);
      return kept.front().second;
    }
  }
  // Made with the lock released, so a long build does not hold up other threads. Two of them may
  // build the same part at once and keep it twice, which costs a place and nothing else.
  Value value = make(part);
  // A part over the limit is still built and returned; it is just not held on to.
  if (keep) {
    const std::lock_guard lock(mutex);
    kept.emplace_front(part, value);
    if (kept.size() > most) kept.pop_back();
  }
  return value;
}

}  // namespace

Value WrittenTokens::value_of(const score::ScoreRecord& record) {
  // When a record repeats a recent segment or function list, its value reuses the same
  // collections. Passed on to encode, these are recognised by address, and the comparison need not
  // read them.
  return record_value(
      record,
      [&](const rec::Segment& s) {
        return kept_part_value(mutex_, segments_, kKept, s, listed_entries(s) <= kLongestKeptPart, segment_to_value);
      },
      [&](const std::vector<score::ScoreFunction>& fns) {
        return kept_part_value(mutex_, function_lists_, kKept, fns, fns.size() <= kLongestKeptPart, functions_value);
      });
}

Value to_value(const score::ScoreRecord& record) { return record_value(record, segment_to_value, functions_value); }

// Score and high-resolution-score must be present. The other fields may be missing or nil, and
// without fns the record has an empty function list. Keys not asked for here are ignored.
score::ScoreRecord score_record_from_value(const Value& v) {
  if (v.kind() != Value::Kind::map) bad_shape("not a map");
  score::ScoreRecord record;
  auto& r = record.result;
  r.score = int_of(required(v, "score"), "score");
  r.high_resolution_score = double_of(required(v, "high-resolution-score"), "high-resolution-score");
  if (const Value* p = field(v, "penalties")) r.penalties = penalties_from_value(*p);
  if (const Value* n = field(v, "name")) r.name = string_of(*n, "name");
  if (const Value* d = field(v, "details")) {
    // Only the JSON library's exceptions are translated, so that a malformed segment also ends in
    // a DecodeError. One thrown by required for a missing app-code or test-code passes through
    // with its own message.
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
      // Only the name is optional; a function lacking one of its four positions makes the whole
      // record fail.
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
