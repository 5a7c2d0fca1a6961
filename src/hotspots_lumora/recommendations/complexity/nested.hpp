#pragma once

// The nesting analysis of one file: every function's deepest nesting, nesting shape and
// complex conditionals from the nesting parse function of the file's extension (which each
// language registers in `NestedComplexityParserTable`), and the deepest nesting outside
// functions for the languages that allow logic there.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/front_end/parsed_function.hpp"
#include "hotspots_lumora/recommendations/complexity/nested_complexity_extractors.hpp"
#include "hotspots_lumora/recommendations/complexity/parser.hpp"

namespace hotspots_lumora::recommendations::complexity {

using NestedComplexityParser = MeasureParserPtr<NestingResult>;
struct NestingPurpose;
using NestedComplexityParserTable = MeasureTable<NestingResult, NestingPurpose>;
using NestedComplexityParserRegistration = MeasureRegistration<NestedComplexityParserTable, NestingResult>;

// The nesting parse function of a grammar whose counter answers the nesting results.
template <class Lexer, class Parser, class Counter, class ContextFn>
NestedComplexityParser make_nested_parser(std::string id, ContextFn context_fn) {
  return make_antlr_parser(std::move(id), languages::parser_spec<Lexer, Parser, Counter>(std::move(context_fn)),
                           [](Counter& c) { return fetch_nesting_value(c); });
}

// The same for a dedicated nesting grammar, whose start rule is `method`.
template <class Lexer, class Parser, class Counter>
NestedComplexityParser nested_parser_for(std::string id) {
  return make_nested_parser<Lexer, Parser, Counter>(std::move(id), [](Parser& p) { return p.method(); });
}

NestedComplexityParser nested_complexity_parser_for(std::string_view extension);

// The text of an unmeasured function's deepest nesting.
inline constexpr std::string_view kUnmeasuredNesting = "-";

// One function with its nesting results. An unmeasured function keeps its given body,
// `nested_complexity` "-" and no shape or conditionals.
struct FunctionNesting {
  languages::ParsedFunction function;
  std::string nested_complexity;
  std::optional<std::vector<ShapeEntry>> nesting_shape;
  std::optional<std::vector<ConditionalEntry>> complex_conditionals;
};

// The memoised parse of one body (per measure, model version and body text).
NestingResult parse_with(const NestedComplexityParser& parser, std::string_view file_path, std::string_view body);

// Every function of one segment with its nesting, bodies re-cut from `input` with their line
// breaks; one function that fails to parse fails the file with a ParseException ("Lumora
// nested complexity of functions failed to parse <path>").
// `cut`, when given, holds the functions' bodies as code_by_function_name cut them from the
// input's first `cut_lines` lines (its lf_lines, which drop the empty lines at the end): they
// are taken as they are where no function reaches past those lines, since only there could a
// cut from every line of the input differ.
std::vector<FunctionNesting> by_deepest_nested_in_file(std::string_view file_path, std::string_view input,
                                                       const languages::ParsedFunctions& functions,
                                                       const languages::ParsedFunctions* cut = nullptr,
                                                       std::size_t cut_lines = 0);

// The deepest nesting of the whole text, for the languages with logic outside functions; 0
// for every other file, without a parse.
int max_nested_complexity_in_file(std::string_view file_path, std::string_view input);

// Decimal text (optional sign) to a 32-bit integer; throws std::invalid_argument or
// std::out_of_range on anything else.
std::int32_t as_int(std::string_view text);

}  // namespace hotspots_lumora::recommendations::complexity
