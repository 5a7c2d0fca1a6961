/*
 * Carries function records from the scan's FunctionDefinition into ParsedFunction, and from there
 * to and from two serialized forms, a Value map with keyword keys and ordered JSON. Optional
 * members are written only when set, so a missing key reads back as unset rather than as false or
 * zero. as_read_back reaches the result of a trip through to_value and parsed_function_from_value
 * without building the map. The check that a function does not end before it starts stands apart:
 * none of the conversions calls it.
 */
#include "hotspots_lumora/languages/parsed_function.hpp"
#include "hotspots_lumora/languages/parsed_function_read_back.hpp"

#include <limits>
#include <stdexcept>
#include <unordered_map>

#include <utility>

namespace hotspots_lumora::languages {

namespace {

// One body serves both overloads: for an lvalue Definition the forwards copy name and body, for an
// rvalue they move them. Each forward gives up just the member it selects, so the other members of
// d can still be read afterwards.
template <class Definition>
ParsedFunction convert(Definition&& d) {
  ParsedFunction fn;
  fn.name = std::forward<Definition>(d).name;
  fn.start_line = d.startLine;
  fn.end_line = d.endLine;
  fn.body = std::forward<Definition>(d).body;
  // An empty list leaves embedded_code unset, so the writers below leave its key out instead of
  // writing an empty list.
  if (!d.embedded.empty()) {
    std::vector<EmbeddedCode> blocks;
    blocks.reserve(d.embedded.size());
    for (const auto& t : d.embedded) blocks.push_back({t.startLine, t.endLine});
    fn.embedded_code = std::move(blocks);
  }
  // A later pair of the same flag replaces an earlier one.
  for (const auto& [flag, value] : d.metadata) {
    switch (flag) {
      case FunctionDefinition::Metadata::TestCode: fn.test_code = value; break;
      case FunctionDefinition::Metadata::OverriddenMethod: fn.overridden_function = value; break;
    }
  }
  // Unknown leaves function_type unset, so no type name is ever written for it.
  if (d.typeOfFunction != FunctionDefinition::FunctionTypes::Unknown) {
    fn.function_type = function_type_name(d.typeOfFunction);
  }
  fn.scanned_arguments = d.scannedArguments;
  // A negative column means there is none: -1 leaves the member unset, while 0 is a real column
  // and is kept.
  if (d.startColumn >= 0) fn.start_column = d.startColumn;
  if (d.endColumn >= 0) fn.end_column = d.endColumn;
  return fn;
}

}  // namespace

ParsedFunction to_internal_function_format(const FunctionDefinition& definition) { return convert(definition); }

ParsedFunction to_internal_function_format(FunctionDefinition&& definition) {
  return convert(std::move(definition));
}

// Keeps the order of the definitions, one record for each. Their names and bodies are moved out,
// so the caller should not read those from the vector afterwards.
ParsedFunctions parsed_fns_to_internal_format(std::vector<FunctionDefinition>&& definitions) {
  ParsedFunctions out;
  out.reserve(definitions.size());
  for (auto& d : definitions) out.push_back(convert(std::move(d)));
  return out;
}

std::optional<nlohmann::ordered_json> explain_parsed_function_statistics(const ParsedFunctions& fns) {
  for (std::size_t i = 0; i < fns.size(); ++i) {
    const auto& fn = fns[i];
    if (fn.end_line < fn.start_line) {
      return nlohmann::ordered_json{
          {"problems",
           {{{"path", {i}},
             {"pred", "(>= end-line start-line)"},
             {"val", fn},
             {"in", {i}}}}},
      };
    }
  }
  return std::nullopt;
}

namespace {

using veltarion::util::Value;

// The map is filled once and never changed, so the returned references stay valid until the
// program's static objects are destroyed. A name outside the list makes at() throw
// std::out_of_range, so a new key has to be added here before a reader or writer uses it.
const Value& kw(const char* name) {
  // A handful of fixed keys, made once.
  static const std::unordered_map<std::string, Value> keys = [] {
    std::unordered_map<std::string, Value> m;
    for (const char* k : {"name", "start-line", "end-line", "body", "embedded-code", kTestCodeFunction,
                          kOverriddenFunction, "function-type", "start-column", "end-column"})
      m.emplace(k, Value::keyword(k));
    return m;
  }();
  return keys.at(name);
}

// A missing key and a value of the wrong kind end in the same exception.
const Value& required(const Value& v, const char* key, Value::Kind kind) {
  const Value* found = v.get(kw(key));
  if (found == nullptr || found->kind() != kind) throw std::invalid_argument(std::string("parsed function without ") + key);
  return *found;
}

int line_of(const Value& v, const char* key) {
  const std::int64_t n = required(v, key, Value::Kind::integer).as_int();
  // The range is checked on the 64-bit number, before the cast: 2147483648 is refused here instead
  // of being narrowed to some other int. Columns go through the same check.
  if (n < 0 || n > std::numeric_limits<int>::max()) throw std::invalid_argument(std::string("bad ") + key);
  return static_cast<int>(n);
}

// Keeps three states apart: no key gives nullopt, a boolean gives its value, and any other kind
// throws.
std::optional<bool> flag_of(const Value& v, const char* key) {
  const Value* found = v.get(kw(key));
  if (found == nullptr) return std::nullopt;
  if (found->kind() != Value::Kind::boolean) throw std::invalid_argument(std::string("bad ") + key);
  return found->as_bool();
}

}  // namespace

// Writes every member except scanned_arguments, which therefore does not survive a trip through
// the map.
Value to_value(const ParsedFunction& fn) {
  std::vector<std::pair<Value, Value>> entries = {
      {kw("name"), Value(fn.name)},
      {kw("start-line"), Value(fn.start_line)},
      {kw("end-line"), Value(fn.end_line)},
      {kw("body"), Value(fn.body)},
  };
  if (fn.embedded_code) {
    std::vector<Value> blocks;
    for (const auto& b : *fn.embedded_code)
      blocks.push_back(Value::map({{kw("start-line"), Value(b.start_line)}, {kw("end-line"), Value(b.end_line)}}));
    entries.emplace_back(kw("embedded-code"), Value::vector(std::move(blocks)));
  }
  if (fn.test_code) entries.emplace_back(kw(kTestCodeFunction), Value(*fn.test_code));
  if (fn.overridden_function) entries.emplace_back(kw(kOverriddenFunction), Value(*fn.overridden_function));
  if (fn.function_type) entries.emplace_back(kw("function-type"), Value(*fn.function_type));
  if (fn.start_column) entries.emplace_back(kw("start-column"), Value(*fn.start_column));
  if (fn.end_column) entries.emplace_back(kw("end-column"), Value(*fn.end_column));
  return Value::map(std::move(entries));
}

// Name, both lines and body must be present with the right kind; the other keys may be missing but
// throw when malformed. Unknown keys are ignored, and the order of start and end line is not
// checked.
ParsedFunction parsed_function_from_value(const Value& v) {
  if (v.kind() != Value::Kind::map) throw std::invalid_argument("parsed function is not a record");
  ParsedFunction fn;
  fn.name = required(v, "name", Value::Kind::string).as_string();
  fn.start_line = line_of(v, "start-line");
  fn.end_line = line_of(v, "end-line");
  fn.body = required(v, "body", Value::Kind::string).as_string();
  if (const Value* blocks = v.get(kw("embedded-code"))) {
    if (!blocks->is_sequential()) throw std::invalid_argument("bad embedded-code");
    std::vector<EmbeddedCode> out;
    for (const auto& b : blocks->items()) {
      if (b.kind() != Value::Kind::map) throw std::invalid_argument("bad embedded-code");
      out.push_back({line_of(b, "start-line"), line_of(b, "end-line")});
    }
    fn.embedded_code = std::move(out);
  }
  fn.test_code = flag_of(v, kTestCodeFunction);
  fn.overridden_function = flag_of(v, kOverriddenFunction);
  if (const Value* type = v.get(kw("function-type"))) {
    if (type->kind() != Value::Kind::string) throw std::invalid_argument("bad function-type");
    fn.function_type = type->as_string();
  }
  if (v.get(kw("start-column")) != nullptr) fn.start_column = line_of(v, "start-column");
  if (v.get(kw("end-column")) != nullptr) fn.end_column = line_of(v, "end-column");
  return fn;
}

// Matches what the map reader would accept: line_of refuses negative numbers, so one negative line
// or column anywhere gives nullopt for the whole list.
std::optional<ParsedFunctions> as_read_back(ParsedFunctions fns) {
  const auto negative = [](const std::optional<int>& n) { return n && *n < 0; };
  for (auto& fn : fns) {
    if (fn.start_line < 0 || fn.end_line < 0 || negative(fn.start_column) || negative(fn.end_column))
      return std::nullopt;
    if (fn.embedded_code)
      for (const auto& b : *fn.embedded_code)
        if (b.start_line < 0 || b.end_line < 0) return std::nullopt;
    // to_value does not write these, so a record that was read back has none.
    fn.scanned_arguments.reset();
  }
  return fns;
}

void to_json(nlohmann::ordered_json& j, const ParsedFunction& fn) {
  j = nlohmann::ordered_json{{"name", fn.name}, {"start-line", fn.start_line}, {"end-line", fn.end_line},
                             {"body", fn.body}};
  if (fn.embedded_code) {
    auto blocks = nlohmann::ordered_json::array();
    for (const auto& b : *fn.embedded_code) blocks.push_back({{"start-line", b.start_line}, {"end-line", b.end_line}});
    j["embedded-code"] = std::move(blocks);
  }
  if (fn.test_code) j[kTestCodeFunction] = *fn.test_code;
  if (fn.overridden_function) j[kOverriddenFunction] = *fn.overridden_function;
  if (fn.function_type) j["function-type"] = *fn.function_type;
}

void from_json(const nlohmann::ordered_json& j, ParsedFunction& fn) {
  // Starting from a fresh record keeps optional members of an earlier value from surviving where j
  // lacks their keys.
  fn = ParsedFunction{};
  j.at("name").get_to(fn.name);
  j.at("start-line").get_to(fn.start_line);
  j.at("end-line").get_to(fn.end_line);
  // Unlike the map reader, this one accepts a record without a body and leaves the body as a new
  // record has it.
  if (j.contains("body")) j.at("body").get_to(fn.body);
  if (j.contains("embedded-code")) {
    std::vector<EmbeddedCode> blocks;
    for (const auto& b : j.at("embedded-code")) blocks.push_back({b.at("start-line").get<int>(), b.at("end-line").get<int>()});
    fn.embedded_code = std::move(blocks);
  }
  if (j.contains(kTestCodeFunction)) fn.test_code = j.at(kTestCodeFunction).get<bool>();
  if (j.contains(kOverriddenFunction)) fn.overridden_function = j.at(kOverriddenFunction).get<bool>();
  if (j.contains("function-type")) fn.function_type = j.at("function-type").get<std::string>();
}

}  // namespace hotspots_lumora::languages
