/*
 * Measures how deeply code is nested, using the parse function registered for a file's extension.
 * Function bodies go one by one through a memoised parse: the result is turned into a cache value
 * and read back, on a miss as on a hit, so both ways yield the same record. The whole-file measure
 * calls the parse function directly, without the memo, and turns its decimal text into a number.
 * Where no parse function is registered, functions come back marked as unmeasured and the
 * whole-file measure is 0.
 */
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <stdexcept>

#include "hotspots_lumora/diagnostics/performance.hpp"
#include "hotspots_lumora/languages/front_end/parse_failure.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/code_extraction.hpp"
#include "hotspots_lumora/recommendations/complexity/memo_key.hpp"

namespace hotspots_lumora::recommendations::complexity {

namespace {

using veltarion::util::Value;

// Compared by exact text, so an extension must arrive in lower case and with its dot.
constexpr std::array<std::string_view, 9> kLanguagesWithGlobalScopeNesting{".kt",  ".pl",   ".pm",   ".php", ".ps1",
                                                                            ".psd1", ".psm1", ".rb", ".tcl"};

bool has_global_scope_nesting(std::string_view extension) {
  for (const auto e : kLanguagesWithGlobalScopeNesting) {
    if (e == extension) return true;
  }
  return false;
}

// The record as a cache value (and back), so that any cache, a file cache included, keeps it.
Value to_value(const NestingResult& r) {
  std::vector<Value> shape;
  shape.reserve(r.nesting_shape.size());
  for (const auto& s : r.nesting_shape) {
    shape.push_back(s.start_line ? Value::vector({Value(s.loc), Value(s.depth), Value(*s.start_line)})
                                 : Value::vector({Value(s.loc), Value(s.depth)}));
  }
  std::vector<Value> conditionals;
  conditionals.reserve(r.complex_conditionals.size());
  for (const auto& c : r.complex_conditionals)
    conditionals.push_back(Value::vector({Value(c.start_line), Value(c.end_line), Value(c.branches)}));
  return Value::vector({Value(r.nested_complexity), Value::vector(std::move(shape)), Value::vector(std::move(conditionals))});
}

// The checked at() throws on an entry that is too short instead of reading past its end.
int int_at(const Value& v, std::size_t i) { return static_cast<int>(v.items().at(i).as_int()); }

// The inverse of to_value. Fields are found by position alone, so the order and number of items
// must change in both functions together.
NestingResult from_value(const Value& v) {
  const auto& fields = v.items();
  NestingResult r;
  r.nested_complexity = fields.at(0).as_string();
  for (const auto& s : fields.at(1).items()) {
    ShapeEntry e{int_at(s, 0), int_at(s, 1), std::nullopt};
    if (s.items().size() > 2) e.start_line = int_at(s, 2);
    r.nesting_shape.push_back(e);
  }
  for (const auto& c : fields.at(2).items()) r.complex_conditionals.push_back({int_at(c, 0), int_at(c, 1), int_at(c, 2)});
  return r;
}

// Built with the program, not on first use, so that a cache attached to the tag before the
// first measurement serves it too.
const MeasureMemo parse_with_memo("hotspots-lumora.recommendations.complexity.nested/parse-with");

// The body is parsed before the function is moved into the result; the other order would read a
// moved-from body.
FunctionNesting nested_complexity_for(const NestedComplexityParser& parser, std::string_view file_path,
                                      languages::ParsedFunction function) {
  NestingResult r = parse_with(parser, file_path, function.body);
  return FunctionNesting{std::move(function), std::move(r.nested_complexity), std::move(r.nesting_shape),
                         std::move(r.complex_conditionals)};
}

}  // namespace

NestedComplexityParser nested_complexity_parser_for(std::string_view extension) {
  return NestedComplexityParserTable::find(extension);
}

// The path enters the key through its model version alone, so equal bodies in two files of one
// version share a result if the parser id is the same.
NestingResult parse_with(const NestedComplexityParser& parser, std::string_view file_path, std::string_view body) {
  return from_value(parse_with_memo.get(measure_memo_key(parser->id, file_path, body),
                             [&] { return to_value((*parser)(file_path, body)); }));
}

std::vector<FunctionNesting> by_deepest_nested_in_file(std::string_view file_path, std::string_view input,
                                                       const languages::ParsedFunctions& functions,
                                                       const languages::ParsedFunctions* cut, std::size_t cut_lines) {
  const auto parser = nested_complexity_parser_for(languages::extension_of(file_path));
  std::vector<FunctionNesting> out;
  // Empty optionals set an unmeasured function apart from a measured one that has no blocks or
  // conditionals, whose vectors are present but empty.
  if (!parser) {
    out.reserve(functions.size());
    for (const auto& f : functions) out.push_back({f, std::string(kUnmeasuredNesting), std::nullopt, std::nullopt});
    return out;
  }
  return languages::with_parse_failures(file_path, "Lumora nested complexity of functions failed to parse", [&] {
    return diagnostics::with_exe_time_info([&] {
      // A body cut from the lines without the input's trailing empty ones differs from one cut
      // from all of them only for a function whose lines run into those.
      const bool cut_fits = cut != nullptr && std::all_of(functions.begin(), functions.end(), [&](const auto& f) {
        return f.end_line <= static_cast<long long>(cut_lines);
      });
      if (cut_fits) {
        out.reserve(cut->size());
        for (const auto& f : *cut) out.push_back(nested_complexity_for(parser, file_path, f));
        // The lambda holds the vector by reference, so a plain return would copy it; the move
        // avoids that.
        return std::move(out);
      }
      auto made = code_by_function_name(split_lines(input), functions);
      out.reserve(made.size());
      for (auto& f : made) out.push_back(nested_complexity_for(parser, file_path, std::move(f)));
      return std::move(out);
    });
  });
}

int max_nested_complexity_in_file(std::string_view file_path, std::string_view input) {
  const auto extension = languages::extension_of(file_path);
  const auto parser = nested_complexity_parser_for(extension);
  // The cheap checks come first, so an extension that is not in the list costs no parse even when
  // it has a parse function.
  if (!parser || !has_global_scope_nesting(extension)) return 0;
  return languages::with_parse_failures(file_path, "Lumora global nested complexity calculator failed to parse", [&] {
    return diagnostics::with_exe_time_info([&] { return as_int((*parser)(file_path, input).nested_complexity); });
  });
}

std::int32_t as_int(std::string_view text) {
  std::string_view digits = text;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  // Catches a lone sign as well as empty text, so the "-" of an unmeasured function throws here
  // and is not taken for 0.
  if (digits.empty()) throw std::invalid_argument("Not a decimal integer: \"" + std::string(text) + "\"");
  std::int64_t value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') throw std::invalid_argument("Not a decimal integer: \"" + std::string(text) + "\"");
    value = value * 10 + (c - '0');
    // Checked after each digit, so the 64-bit value cannot overflow however long the text is. One
    // more than INT32_MAX is let through because -2147483648 needs it; the check after the sign
    // rejects the same digits without a minus.
    if (value > static_cast<std::int64_t>(INT32_MAX) + 1)
      throw std::out_of_range("Out of the 32-bit range: \"" + std::string(text) + "\"");
  }
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN)
    throw std::out_of_range("Out of the 32-bit range: \"" + std::string(text) + "\"");
  return static_cast<std::int32_t>(value);
}

}  // namespace hotspots_lumora::recommendations::complexity
