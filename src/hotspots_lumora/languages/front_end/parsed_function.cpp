/*
 * Converts function definitions into ParsedFunction records and carries the records into two
 * forms: a keyword-keyed Value map, which can be read back, and JSON. The Value writer and reader
 * share one key table indexed by the Key enum. Reading back checks kinds and ranges and throws
 * std::invalid_argument on a mismatch. as_read_back applies the same limits to records in memory,
 * giving what a trip through the map would give without building one.
 */
#include "hotspots_lumora/languages/front_end/parsed_function.hpp"
#include "hotspots_lumora/languages/front_end/parsed_function_read_back.hpp"

#include <array>
#include <limits>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace hotspots_lumora::languages {

namespace {

// One body serves both overloads: a const definition has its name and body copied, an rvalue gives
// them up. Forwarding d twice works because each use takes just the member it names.
template <class Definition>
ParsedFunction convert(Definition&& d) {
  ParsedFunction fn;
  fn.name = std::forward<Definition>(d).name;
  fn.start_line = d.startLine;
  fn.end_line = d.endLine;
  fn.body = std::forward<Definition>(d).body;
  // An empty list leaves embedded_code unset, so the writers omit the key instead of writing an
  // empty list.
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
  if (d.typeOfFunction != FunctionDefinition::FunctionTypes::Unknown) {
    fn.function_type = function_type_name(d.typeOfFunction);
  }
  fn.scanned_arguments = d.scannedArguments;
  // A negative column, such as -1, means unknown and stays unset; column 0 is a real position and
  // is kept.
  if (d.startColumn >= 0) fn.start_column = d.startColumn;
  if (d.endColumn >= 0) fn.end_column = d.endColumn;
  return fn;
}

}  // namespace

ParsedFunction to_internal_function_format(const FunctionDefinition& definition) { return convert(definition); }

ParsedFunction to_internal_function_format(FunctionDefinition&& definition) { return convert(std::move(definition)); }

ParsedFunctions parsed_fns_to_internal_format(std::vector<FunctionDefinition>&& definitions) {
  ParsedFunctions out;
  out.reserve(definitions.size());
  // Moves each name and body out, so the caller's definitions are spent afterwards; the order is
  // kept.
  for (auto& d : definitions) out.push_back(convert(std::move(d)));
  return out;
}

// Stops at the first function that ends before it starts and describes it by index, rule and
// record. Start 7 with end 7 passes; start 9 with end 8 is reported. nullopt means no such
// function, an empty list included.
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

// The record's keys, made once, in the order a map keeps them (keywords order by their names),
// so a record is built in order and read in one pass: the memo writes and reads one record per
// function of every file it keeps.
enum Key { kBody, kEmbeddedCode, kEndColumn, kEndLine, kFunctionType, kName, kOverridden, kStartColumn, kStartLine,
           kTestCode, kKeys };

// Each keyword must stand at the index its Key names: swapping two entries here alone would file
// values under the wrong key. A new key goes in at its sorted place in both the enum and this
// list.
const std::array<Value, kKeys>& keys() {
  static const std::array<Value, kKeys> made{
      Value::keyword("body"),         Value::keyword("embedded-code"), Value::keyword("end-column"),
      Value::keyword("end-line"),     Value::keyword("function-type"), Value::keyword("name"),
      Value::keyword(kOverriddenFunction), Value::keyword("start-column"), Value::keyword("start-line"),
      Value::keyword(kTestCodeFunction)};
  return made;
}

const Value& kw(Key key) { return keys()[key]; }

const char* name_of(Key key) { return kw(key).as_keyword().name.c_str(); }

// Each key's value in a record, or null where the record has none.
using Fields = std::array<const Value*, kKeys>;

// The result points at the items of v instead of copying them, so it is usable only while v lives.
// Keys outside the table are passed over, which lets a record with extra keys still be read.
Fields fields_of(const Value& v) {
  Fields found{};
  const auto& ks = keys();
  for (const auto& [k, item] : v.entries()) {
    if (k.kind() != Value::Kind::keyword) continue;
    for (std::size_t i = 0; i < ks.size(); ++i) {
      if (ks[i].as_keyword() == k.as_keyword()) {
        found[i] = &item;
        break;
      }
    }
  }
  return found;
}

// An absent field and one of the wrong kind fail with the same message.
const Value& required(const Fields& fields, Key key, Value::Kind kind) {
  const Value* found = fields[key];
  if (found == nullptr || found->kind() != kind)
    throw std::invalid_argument(std::string("parsed function without ") + name_of(key));
  return *found;
}

// Reads lines and columns alike. Null is an error here, so callers with an optional field test for
// it first.
int line_of(const Value* found, Key key) {
  if (found == nullptr || found->kind() != Value::Kind::integer)
    throw std::invalid_argument(std::string("parsed function without ") + name_of(key));
  const std::int64_t n = found->as_int();
  // The range is checked before narrowing: 0 and 2147483647 pass, while 2147483648 throws instead
  // of wrapping to a negative int.
  if (n < 0 || n > std::numeric_limits<int>::max()) throw std::invalid_argument(std::string("bad ") + name_of(key));
  return static_cast<int>(n);
}

// An absent flag stays nullopt, distinct from a stored false.
std::optional<bool> flag_of(const Fields& fields, Key key) {
  const Value* found = fields[key];
  if (found == nullptr) return std::nullopt;
  if (found->kind() != Value::Kind::boolean) throw std::invalid_argument(std::string("bad ") + name_of(key));
  return found->as_bool();
}

}  // namespace

// scanned_arguments gets no entry, so a record read back comes without it.
Value to_value(const ParsedFunction& fn) {
  // In key order, so the map need not sort them.
  std::vector<std::pair<Value, Value>> entries;
  // A record with all its optional fields set fills exactly kKeys entries, so the vector never
  // regrows.
  entries.reserve(kKeys);
  entries.emplace_back(kw(kBody), Value(fn.body));
  if (fn.embedded_code) {
    std::vector<Value> blocks;
    blocks.reserve(fn.embedded_code->size());
    // end-line goes before start-line to keep key order inside each block's map as well.
    for (const auto& b : *fn.embedded_code)
      blocks.push_back(Value::map({{kw(kEndLine), Value(b.end_line)}, {kw(kStartLine), Value(b.start_line)}}));
    entries.emplace_back(kw(kEmbeddedCode), Value::vector(std::move(blocks)));
  }
  if (fn.end_column) entries.emplace_back(kw(kEndColumn), Value(*fn.end_column));
  entries.emplace_back(kw(kEndLine), Value(fn.end_line));
  if (fn.function_type) entries.emplace_back(kw(kFunctionType), Value(*fn.function_type));
  entries.emplace_back(kw(kName), Value(fn.name));
  if (fn.overridden_function) entries.emplace_back(kw(kOverridden), Value(*fn.overridden_function));
  if (fn.start_column) entries.emplace_back(kw(kStartColumn), Value(*fn.start_column));
  entries.emplace_back(kw(kStartLine), Value(fn.start_line));
  if (fn.test_code) entries.emplace_back(kw(kTestCode), Value(*fn.test_code));
  return Value::map(std::move(entries));
}

// Name, body and both lines must be present; the other fields may be missing and then stay unset.
// Whether the end precedes the start is not checked here.
ParsedFunction parsed_function_from_value(const Value& v) {
  if (v.kind() != Value::Kind::map) throw std::invalid_argument("parsed function is not a record");
  const Fields fields = fields_of(v);
  ParsedFunction fn;
  fn.name = required(fields, kName, Value::Kind::string).as_string();
  fn.start_line = line_of(fields[kStartLine], kStartLine);
  fn.end_line = line_of(fields[kEndLine], kEndLine);
  fn.body = required(fields, kBody, Value::Kind::string).as_string();
  if (const Value* blocks = fields[kEmbeddedCode]) {
    if (!blocks->is_sequential()) throw std::invalid_argument("bad embedded-code");
    std::vector<EmbeddedCode> out;
    out.reserve(blocks->items().size());
    for (const auto& b : blocks->items()) {
      if (b.kind() != Value::Kind::map) throw std::invalid_argument("bad embedded-code");
      out.push_back({line_of(b.get(kw(kStartLine)), kStartLine), line_of(b.get(kw(kEndLine)), kEndLine)});
    }
    fn.embedded_code = std::move(out);
  }
  fn.test_code = flag_of(fields, kTestCode);
  fn.overridden_function = flag_of(fields, kOverridden);
  if (const Value* type = fields[kFunctionType]) {
    if (type->kind() != Value::Kind::string) throw std::invalid_argument("bad function-type");
    fn.function_type = type->as_string();
  }
  if (fields[kStartColumn] != nullptr) fn.start_column = line_of(fields[kStartColumn], kStartColumn);
  if (fields[kEndColumn] != nullptr) fn.end_column = line_of(fields[kEndColumn], kEndColumn);
  return fn;
}

// One negative line or column anywhere gives nullopt for the whole list, because line_of would
// throw on that record. An end column of -1 is enough, whereas an unset one passes.
std::optional<ParsedFunctions> as_read_back(ParsedFunctions fns) {
  const auto negative = [](const std::optional<int>& n) { return n && *n < 0; };
  for (auto& fn : fns) {
    if (fn.start_line < 0 || fn.end_line < 0 || negative(fn.start_column) || negative(fn.end_column))
      return std::nullopt;
    if (fn.embedded_code)
      for (const auto& b : *fn.embedded_code)
        if (b.start_line < 0 || b.end_line < 0) return std::nullopt;
    // The map form does not carry this field, so it is cleared to match a record that was read
    // back.
    fn.scanned_arguments.reset();
  }
  return fns;
}

// Columns and scanned_arguments are not written to JSON. ordered_json keeps insertion order, so
// the order of these statements is the order of the keys in the output.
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

}  // namespace hotspots_lumora::languages
