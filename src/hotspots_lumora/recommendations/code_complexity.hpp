#pragma once

// Cyclomatic complexity of a file: per function (decisions + 1, from the function's text cut
// out of the file's lines) and over the whole text for the languages with logic outside
// functions. The decisions come from the complexity parse function of the file's extension,
// which each language registers in `ComplexityParserTable`.

#include <string>
#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/front_end/parsed_function.hpp"
#include "hotspots_lumora/recommendations/complexity/parser.hpp"

namespace hotspots_lumora::recommendations {

using ComplexityParser = complexity::MeasureParserPtr<int>;
struct ComplexityPurpose;
using ComplexityParserTable = complexity::MeasureTable<int, ComplexityPurpose>;
using ComplexityParserRegistration = complexity::MeasureRegistration<ComplexityParserTable, int>;

// `cc` of every function of a file whose extension has no complexity parse function.
inline constexpr std::string_view kUnknownComplexityResult = "-";
// The outside-functions result of a file that is not measured as a whole.
inline constexpr int kLowDefaultComplexity = 0;

// The decisions a complexity counter found during its walk.
template <class Counter>
int fetch_cc_value(Counter& counter) {
  return counter.complexityValue();
}

// The parse function of a complexity grammar: its decisions in one text.
template <class Lexer, class Parser, class Counter, class ContextFn>
ComplexityParser make_cc_parser(std::string id, ContextFn context_fn) {
  return complexity::make_antlr_parser(
      std::move(id), languages::parser_spec<Lexer, Parser, Counter>(std::move(context_fn)),
      [](Counter& c) { return fetch_cc_value(c); });
}

// The same for a dedicated complexity grammar, whose start rule is `method`.
template <class Lexer, class Parser, class Counter>
ComplexityParser cc_parser_for(std::string id) {
  return make_cc_parser<Lexer, Parser, Counter>(std::move(id), [](Parser& p) { return p.method(); });
}

// The table row of a lower-cased extension, or nullptr.
ComplexityParser complexity_parser_for(std::string_view extension);

// The extensions whose code outside functions is measured.
bool has_complexity_in_global_scope(std::string_view extension);

// One measured function: the record with its body cut from the file, and its complexity as
// decimal digits, or "-" when the language has no complexity grammar.
struct FunctionComplexity {
  languages::ParsedFunction function;
  std::string cc;
};

// Every function of one segment, in the order of the body cutting (each function followed
// by its local functions); one function that fails to parse fails the file with a
// ParseException ("Lumora cyclomatic complexity of functions failed to parse <path>").
// `cut`, when given, is code_by_function_name(lines, functions), already made by the caller.
std::vector<FunctionComplexity> by_functions_in_file(std::string_view file_path,
                                                     const std::vector<std::string_view>& lines,
                                                     const languages::ParsedFunctions& functions,
                                                     const languages::ParsedFunctions* cut = nullptr);

// The decisions of the whole text (no +1), for the languages with logic outside functions;
// `kLowDefaultComplexity` for every other file, without a parse.
int total_in_file(std::string_view file_path, std::string_view input);

// The complexity of one text as decimal digits (decisions + 1), or "-"; not cached.
std::string function_level(std::string_view file_path, std::string_view input);

}  // namespace hotspots_lumora::recommendations
