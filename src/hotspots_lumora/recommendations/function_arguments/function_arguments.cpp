/*
 * Counts the arguments of each function, and how many have primitive or string types, then sums
 * them up for a file against its thresholds. Languages register parsers in two tables: one for
 * parsers that read a single function, one for readers that take the whole file.
 * function_argument_metrics tries the first table, then the second, and both ways end in the same
 * summary. Single-function statistics pass through a memo keyed by parser, model version and text,
 * while whole-file readings do not. The tables of type names are built on first request and then
 * shared.
 */
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>

#include <spdlog/spdlog.h>
#include <xxhash.h>

#include "hotspots_lumora/diagnostics/performance.hpp"
#include "hotspots_lumora/languages/front_end/parse_failure.hpp"
#include "hotspots_lumora/recommendations/complexity/memo_key.hpp"
#include "veltarion/stats/math.hpp"

namespace hotspots_lumora::recommendations::function_arguments {

namespace {

using brivance::Th;

// Shared by the single-function and the whole-file parse, so both report a failure in the same
// words.
constexpr std::string_view kParseFailure = "Lumora arguments failed to parse";

// The two lists are independent: a type may stand in both, in one or in neither, and is counted
// once for each list it is in.
PrimitiveTypes table(std::initializer_list<const char*> primitives, std::initializer_list<const char*> strings) {
  PrimitiveTypes t;
  for (const char* p : primitives) t.primitives.emplace(p);
  for (const char* s : strings) t.string_types.emplace(s);
  return t;
}

// A language's table is built the first time a row of that language asks for it.
struct LazyPrimitiveTypes {
  std::function<PrimitiveTypes()> build;
  // A once_flag can be neither copied nor moved, so an entry has to be created in place inside the
  // map, as operator[] does below.
  std::once_flag once;
  PrimitiveTypes types;
};

// The transparent comparison lets a string_view be looked up without making a string. After the
// map is made, its set of keys stays fixed; what changes later is the content of an entry, under
// its own flag.
std::map<std::string, LazyPrimitiveTypes, std::less<>>& primitive_type_tables() {
  static auto tables = [] {
    std::map<std::string, LazyPrimitiveTypes, std::less<>> m;
    const auto add = [&m](const char* name, std::function<PrimitiveTypes()> build) { m[name].build = std::move(build); };
    add("Apex-primitive-types", [] {
      return table({"Blob", "Boolean", "Decimal", "Double", "ID", "Integer", "Long", "Object", "String"}, {"String"});
    });
    add("BrightScript-primitive-types", [] {
      return table({"Boolean", "Double", "Float", "Integer", "LongInteger"}, {"String"});
    });
    // "unsigned" alone is unsigned int (unsigned n) and "signed" signed int, as the C and C++
    // readers name them.
    add("Cpp-primitive-types", [] {
      // Names of several words are written without spaces, and a lookup needs exactly this
      // spelling. "char" is in both lists, so one char argument adds to the primitive count and to
      // the string count.
      return table({"bool", "char", "double", "float", "int", "long", "short", "signed",
          "signedchar", "signedint", "signedlong", "signedshort", "std::string",
          "string", "unsigned", "unsignedchar", "unsignedint", "unsignedlong",
          "unsignedshort"},
          {"CString", "char", "signedchar", "std::string", "string", "unsignedchar"});
    });
    add("CSharp-primitive-types", [] {
      return table(
          {"Boolean", "Byte",   "Char",   "Decimal", "Double", "Guid",   "Int16", "Int32", "Int64",   "Object", "SByte",
          "Single",  "String", "UInt16", "UInt32",  "UInt64", "bool",   "byte",  "char",  "decimal", "double", "float",
          "int",     "long",   "object", "sbyte",   "short",  "string", "uint",  "ulong", "ushort"},
          {"String", "string"});
    });
    add("Dart-primitive-types", [] {
      return table({"BigInt", "String", "StringBuffer", "Type", "bool", "double", "int", "num"}, {"String", "StringBuffer"});
    });
    add("Go-primitive-types", [] {
      return table({"bool", "byte", "complex128", "complex64", "float32", "float64", "int", "int16", "int32", "int64",
          "int8", "rune", "string", "uint", "uint16", "uint32", "uint64", "uint8", "uintptr"},
          {"string"});
    });
    add("Java-primitive-types", [] {
      return table({"Boolean", "Double", "Float", "Integer", "Long", "Object", "String", "boolean",
          "byte", "char", "double", "float", "int", "long", "short"},
          {"String"});
    });
    // Copies the builder, so the Java entry must already be there; before it, operator[] would
    // create an empty one and Groovy would get a function that cannot be called. Each of the two
    // languages still builds its own table.
    m["Groovy-primitive-types"].build = m["Java-primitive-types"].build;
    add("Kotlin-primitive-types", [] {
      return table({"Boolean", "Byte", "Char", "Double", "Float", "Int", "Long", "Short", "String", "UByte", "UByteArray",
          "UInt", "UIntArray", "ULong", "ULongArray", "UShort", "UShortArray"},
          {"String"});
    });
    add("ObjectiveC-primitive-types", [] {
      return table({"BOOL",        "NSDecimal", "NSDecimalNumber", "NSNumber",    "NSString",     "NSUInteger",   "bool",
          "char",        "double",    "float",           "int",         "long",         "longlong",     "short",
          "std::string", "string",    "unsigned",        "unsignedchar", "unsignedint", "unsignedlong",
          "unsignedshort"},
          {"NSString", "char", "std::string", "string", "unsignedchar"});
    });
    add("PHP-primitive-types", [] {
      return table({"bool", "float", "int", "string"}, {"string"});
    });
    add("Rust-primitive-types", [] {
      // The string types are left out of the primitives here, so a String argument raises the
      // string count but not the primitive count.
      return table({"bool", "char", "f32", "f64", "i128", "i16", "i32", "i64", "i8", "u128", "u16", "u32", "u64", "u8"},
          {"String", "str"});
    });
    add("Scala-primitive-types", [] {
      return table({"Boolean", "Byte", "Char", "Double", "Float", "Int", "Long", "Short", "String"}, {"String"});
    });
    add("Swift-primitive-types", [] {
      return table({"Bool", "Character", "Double", "Float", "Int", "Int16", "Int32", "Int64",
          "Int8", "NSString", "String", "UInt", "UInt16", "UInt32", "UInt64", "UInt8"},
          {"NSString", "String"});
    });
    add("TypeScript-primitive-types", [] {
      return table({"boolean", "number", "number[]", "string", "string[]"}, {"string", "string[]"});
    });
    add("VisualBasic-primitive-types", [] {
      // All names are in lower case, so a type name must reach the lookup in lower case to be
      // counted.
      return table({"boolean", "byte",   "char",   "date",    "datetime", "decimal",  "double", "guid",
          "int16",   "int32",  "int64",  "integer", "long",     "object",   "sbyte",  "short",
          "single",  "string", "uint16", "uint32",  "uint64",   "uinteger", "ulong",  "ushort"},
          {"string"});
    });
    // These names get an empty table and not a missing one: primitive_types then returns a valid
    // pointer, and arguments are still counted, with 0 primitives and 0 strings.
    for (const char* dynamic : {"empty-set-for-dynamic-languages", "Perl-primitive-types", "Elixir-primitive-types",
                                "PowerShell-primitive-types", "Tcl-primitive-types"}) {
      add(dynamic, [] { return PrimitiveTypes{}; });
    }
    return m;
  }();
  return tables;
}

// --- the tables

RegisteredRows<ArgumentParserRow>& argument_rows() {
  // Never destroyed (registered_rows.hpp).
  static auto* rows = new RegisteredRows<ArgumentParserRow>("Argument parser");
  return *rows;
}

// Kept apart from the single-function parsers because these readers have another signature and are
// asked second.
RegisteredRows<SpecialCaseArgumentsRow>& special_case_rows() {
  // Never destroyed (registered_rows.hpp).
  static auto* rows = new RegisteredRows<SpecialCaseArgumentsRow>("Whole-file argument parser");
  return *rows;
}

// Argument statistics of one function live in the fn-scores group, under `argument_memo_key`.
complexity::MeasureMemo& argument_memo() {
  // A function-local static is made on first call, so it exists whichever static initialiser needs
  // it first.
  static complexity::MeasureMemo memo("hotspots-lumora.recommendations.function-arguments/parse-with");
  return memo;
}
// Made at start-up so that caches attached to the group before the first parse reach it.
[[maybe_unused]] const auto& kArgumentMemoRegistered = argument_memo();

// Statistics are stored as four items: the calculated flag, then the argument, primitive and
// string counts. Writing and reading rely on that order, so a change to one must be made in the
// other.
ArgumentStatistics memoized_parse(const languages::ParseMemoKey& key,
                                  const std::function<ArgumentStatistics()>& load) {
  using veltarion::util::Value;
  const Value stored = argument_memo().get(languages::memo_key_value(key), [&] {
    const ArgumentStatistics s = load();
    return Value::vector({Value(s.calculated), Value(static_cast<long long>(s.n_args)),
                          Value(static_cast<long long>(s.n_primitives)), Value(static_cast<long long>(s.n_string_args))});
  });
  // A stored entry of another shape (a cache file of another version) is measured afresh.
  const auto& items = stored.is_sequential() ? stored.items() : std::vector<Value>{};
  // The length is tested first, so the item accesses after it stay in bounds, and the kinds are
  // tested before any conversion. A value that is not a sequence was replaced by an empty list and
  // fails on length. The fresh measurement is returned directly and not written back here.
  if (items.size() != 4 || items[0].kind() != Value::Kind::boolean || items[1].kind() != Value::Kind::integer ||
      items[2].kind() != Value::Kind::integer || items[3].kind() != Value::Kind::integer)
    return load();
  return ArgumentStatistics{items[0].as_bool(), items[1].as_int(), items[2].as_int(), items[3].as_int()};
}

ArgumentStatistics parse_with(const ArgumentParser& parser, std::string_view file_path, std::string_view text) {
  return memoized_parse(argument_memo_key(parser, file_path, text), [&] { return parser.parse(file_path, text); });
}

// A count exceeds a threshold exactly when it exceeds the threshold's integer part.
std::optional<std::int64_t> optional_threshold(const brivance::Thresholds& ths, Th key) {
  // With a threshold of 4.5, floor gives 4: a count of 5 exceeds both and a count of 4 exceeds
  // neither. No threshold stays distinct from a threshold of 0.
  const auto n = ths.number(key);
  if (!n) return std::nullopt;
  return static_cast<std::int64_t>(std::floor(n->to_double()));
}

}  // namespace

// Returns null for an unknown name. The pointer leads into a map entry that is not moved or
// erased, so callers may keep it. Threads asking for the same table at once wait for a single
// build, and a build that throws leaves the flag unset, so the next call tries again.
const PrimitiveTypes* primitive_types(std::string_view table_name) {
  auto& tables = primitive_type_tables();
  const auto it = tables.find(table_name);
  if (it == tables.end()) return nullptr;
  LazyPrimitiveTypes& lazy = it->second;
  std::call_once(lazy.once, [&] { lazy.types = lazy.build(); });
  return &lazy.types;
}

ArgumentStatistics statistics_for(std::span<const ArgumentRecord> records, const PrimitiveTypes& types) {
  ArgumentStatistics s;
  // Set even when there are no records, so a function without arguments counts as measured and
  // takes part in the mean with 0.
  s.calculated = true;
  s.n_args = static_cast<std::int64_t>(records.size());
  for (const auto& r : records) {
    // Two separate tests, not an either-or: with the Java table, (int a, String b, Foo c) gives 3
    // arguments, 2 primitives and 1 string.
    if (types.primitives.contains(r.type_name)) ++s.n_primitives;
    if (types.string_types.contains(r.type_name)) ++s.n_string_args;
  }
  return s;
}

std::vector<ArgumentRecord> argument_records(
    const std::vector<languages::arguments::ArgumentDescription>& descriptions) {
  std::vector<ArgumentRecord> out;
  out.reserve(descriptions.size());
  // The type comes first in the record and the name second.
  for (const auto& d : descriptions) out.push_back({d.typeName(), d.getArgumentName()});
  return out;
}

// The file path matters through its model version alone, so the same text under the same parser
// and version shares one entry across files. The length is kept beside the hash to tell apart
// texts of different size that hash alike.
languages::ParseMemoKey argument_memo_key(const ArgumentParser& parser, std::string_view file_path,
                                          std::string_view text) {
  return languages::ParseMemoKey{parser.id, brivance::brivance_version_for(file_path),
                                 XXH64(text.data(), text.size(), 0), text.size()};
}

}  // namespace hotspots_lumora::recommendations::function_arguments

namespace hotspots_lumora::recommendations {

// A member of a class template must be specialised in a namespace that encloses the template,
// which is why function_arguments is closed above and opened again below. The definitions have to
// stay in this source file because the row tables are in its unnamed namespace.
template <>
TableRegistration<function_arguments::ArgumentParserRow>::TableRegistration(
    std::vector<function_arguments::ArgumentParserRow> rows) {
  function_arguments::argument_rows().add(std::move(rows));
}

// Takes the extensions apart from the function that builds their rows, so a language can register
// without having made the rows.
template <>
TableRegistration<function_arguments::ArgumentParserRow>::TableRegistration(std::vector<std::string> extensions,
    std::function<Rows()> build) {
  function_arguments::argument_rows().add(std::move(extensions), std::move(build));
}

// The same pair of constructors for whole-file readers, which go into the second table.
template <>
TableRegistration<function_arguments::SpecialCaseArgumentsRow>::TableRegistration(
    std::vector<function_arguments::SpecialCaseArgumentsRow> rows) {
  function_arguments::special_case_rows().add(std::move(rows));
}

template <>
TableRegistration<function_arguments::SpecialCaseArgumentsRow>::TableRegistration(std::vector<std::string> extensions,
    std::function<Rows()> build) {
  function_arguments::special_case_rows().add(std::move(extensions), std::move(build));
}

}  // namespace hotspots_lumora::recommendations

namespace hotspots_lumora::recommendations::function_arguments {

// A row whose parser is empty is treated like a missing row, so a non-null result can be called.
// It points into the table's row and must not be deleted.
const WholeFileArgumentsParser* find_special_case_arguments_parser(std::string_view extension) {
  const SpecialCaseArgumentsRow* row = special_case_rows().find(extension);
  return row == nullptr || !row->parser ? nullptr : &row->parser;
}

// The row keeps ownership of the parser; the caller gets a plain pointer, null when there is no
// row or no parser in it.
const ArgumentParser* find_argument_parser(std::string_view extension) {
  const ArgumentParserRow* row = argument_rows().find(extension);
  return row == nullptr || !row->parser ? nullptr : row->parser.get();
}

// Answers for single-function parsers alone. A file type with just a whole-file reader gives false
// here, yet function_argument_metrics still measures it.
bool supports_file_type(std::string_view file_path) {
  return find_argument_parser(languages::extension_of(file_path)) != nullptr;
}

ArgumentStatistics function_level_parsing_using(std::string_view file_path, std::string_view input) {
  const ArgumentParser* parser = find_argument_parser(languages::extension_of(file_path));
  // Without a parser the statistics keep their default values, which is no failure.
  if (parser == nullptr) return ArgumentStatistics{};
  return languages::with_parse_failures(file_path, kParseFailure, [&] {
    return diagnostics::with_exe_time_info([&] { return parse_with(*parser, file_path, input); });
  });
}

// The type is tested for presence before it is read, so a function without one counts as a plain
// function.
bool is_constructor(const MeasuredFunction& fn) { return fn.function_type && *fn.function_type == "Constructor"; }

// Takes the arguments from an earlier scan when there is one, and otherwise parses the body. Both
// ways use the same memo key for the same body.
MeasuredFunction function_level(std::string_view file_path, const languages::ParsedFunction& fn) {
  MeasuredFunction m;
  m.name = fn.name;
  m.start_line = fn.start_line;
  m.end_line = fn.end_line;
  m.function_type = fn.function_type;
  const ArgumentParser* parser = find_argument_parser(languages::extension_of(file_path));
  // The parser is needed even when the arguments are already read, because its id goes into the
  // key and its type table sorts the arguments.
  if (fn.scanned_arguments != nullptr && parser != nullptr && parser->types != nullptr) {
    // Kept under the measure's own key, so that caches hold the same entries whichever way the
    // arguments were read (a later run that finds the scan in a cache has no readings and
    // looks the statistics up there).
    m.statistics = memoized_parse(argument_memo_key(*parser, file_path, fn.body), [&] {
      return statistics_for(argument_records(*fn.scanned_arguments), *parser->types);
    });
  } else {
    // Also the way for a function with no scanned arguments, or a parser without a type table.
    m.statistics = function_level_parsing_using(file_path, fn.body);
  }
  return m;
}

// Finds the largest argument count, the first function that has it, and the functions above the
// threshold. For counts 2, 5 and 5 with a threshold of 4, the maximum is 5, the name is that of
// the second function, and the second and third are listed.
MaxArgsMetrics max_args_metrics(std::span<const MeasuredFunction> fns, std::optional<std::int64_t> threshold) {
  MaxArgsMetrics out;
  for (const auto& fn : fns) out.max_args = std::max(out.max_args, fn.statistics.n_args);
  for (const auto& fn : fns) {
    if (fn.statistics.n_args == out.max_args) {
      out.name = fn.name;
      // Stopping at the first match gives a tie to the function that comes earlier in the list.
      break;
    }
  }
  // Without a threshold the list stays empty, while the maximum and its name are still set.
  if (threshold) {
    for (const auto& fn : fns) {
      // Strictly greater, so a function with exactly as many arguments as the threshold allows is
      // not listed.
      if (fn.statistics.n_args > *threshold)
        out.many_args.push_back(FunctionEntry{fn.name, fn.start_line, fn.end_line, std::nullopt, fn.statistics.n_args});
    }
  }
  return out;
}

// The mean and the totals cover all functions, while the maxima and the lists are kept apart for
// constructors and the rest. Plain functions with 1 and 3 arguments and a constructor with 8 give
// a total of 12, a mean of 4, a maximum of 3 and a constructor maximum of 8.
FnArgs summarize_function_argument_metrics(const brivance::Thresholds& ths, std::span<const MeasuredFunction> fns) {
  std::vector<double> counts;
  counts.reserve(fns.size());
  std::vector<MeasuredFunction> plain;
  std::vector<MeasuredFunction> constructors;
  FnArgs a;
  std::int64_t n_args = 0;
  std::int64_t n_primitives = 0;
  std::int64_t n_string_args = 0;
  for (const auto& fn : fns) {
    counts.push_back(static_cast<double>(fn.statistics.n_args));
    (is_constructor(fn) ? constructors : plain).push_back(fn);
    n_args += fn.statistics.n_args;
    n_primitives += fn.statistics.n_primitives;
    n_string_args += fn.statistics.n_string_args;
  }
  // Each group has its own threshold, so a constructor may be allowed a different number of
  // arguments from a plain function.
  auto fns_metrics = max_args_metrics(plain, optional_threshold(ths, Th::max_fn_args));
  auto ctor_metrics = max_args_metrics(constructors, optional_threshold(ths, Th::max_ctor_args));
  a.mean_args = Number(veltarion::stats::stats_for(counts).mean);
  a.n_args = n_args;
  a.n_primitives = n_primitives;
  a.n_string_args = n_string_args;
  a.max_args = fns_metrics.max_args;
  // The name is missing when the group has no functions, for example in a file without
  // constructors; the placeholder fills in for it.
  a.max_arg_name = fns_metrics.name.value_or("<unknown>");
  a.max_ctor_args = ctor_metrics.max_args;
  a.max_ctor_arg_name = ctor_metrics.name.value_or("<unknown>");
  a.fns_with_many_args = std::move(fns_metrics.many_args);
  a.ctors_with_many_args = std::move(ctor_metrics.many_args);
  return a;
}

// Returns no value when neither table knows the extension, which differs from a supported file
// without functions: that one gets a summary of an empty list.
std::optional<FnArgs> function_argument_metrics(std::string_view file_path, std::string_view input,
                                                const languages::ParsedFunctions& raw_fns,
                                                const brivance::Thresholds& ths) {
  spdlog::debug("Analyzing function arguments for {}", file_path);
  if (supports_file_type(file_path)) {
    std::vector<MeasuredFunction> measured;
    measured.reserve(raw_fns.size());
    for (const auto& fn : raw_fns) {
      MeasuredFunction m = function_level(file_path, fn);
      // Functions that could not be measured are dropped, since their default counts would distort
      // the mean.
      if (m.statistics.calculated) measured.push_back(std::move(m));
    }
    return summarize_function_argument_metrics(ths, measured);
  }
  const std::string extension = languages::extension_of(file_path);
  // Reached when there is no single-function parser, so that kind wins if an extension has both.
  // The reader finds the functions in the input itself, and raw_fns is not used on this way.
  if (const WholeFileArgumentsParser* reader = find_special_case_arguments_parser(extension)) {
    const auto measured = languages::with_parse_failures(file_path, kParseFailure, [&] {
      return diagnostics::with_exe_time_info([&] { return (*reader)(file_path, input); });
    });
    return summarize_function_argument_metrics(ths, measured);
  }
  return std::nullopt;
}

}  // namespace hotspots_lumora::recommendations::function_arguments
