#pragma once

// Function-argument measures: every function of a file segment parsed on its own with its
// language's argument grammar, its formal arguments counted and classified as primitive- or
// string-typed, and the segment condensed into its `fn-args` record.
//
// The table from file extension to argument parser is generic; each language registers its
// row from its own folder with an `ArgumentParserRegistration`.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/arguments/argument_description.hpp"
#include "hotspots_lumora/languages/front_end/parsed_function.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/brivance/brivance_thresholds.hpp"
#include "hotspots_lumora/recommendations/code_properties.hpp"
#include "hotspots_lumora/recommendations/registered_rows.hpp"

namespace hotspots_lumora::recommendations::function_arguments {

// The type names that count as primitive, and those that count as strings. Membership is
// exact, case-sensitive text equality; a name may be in both sets.
struct PrimitiveTypes {
  std::set<std::string, std::less<>> primitives;
  std::set<std::string, std::less<>> string_types;
};

// A language's table by its name ("Java-primitive-types", "empty-set-for-dynamic-languages",
// ...); nullptr for an unknown name.
const PrimitiveTypes* primitive_types(std::string_view table_name);

// One argument as the measures see it.
struct ArgumentRecord {
  std::string type_name;
  std::string optional_arg_name;
};

// The argument figures of one function. Not calculated: no argument parser served it.
struct ArgumentStatistics {
  bool calculated = false;
  std::int64_t n_args = 0;
  std::int64_t n_primitives = 0;
  std::int64_t n_string_args = 0;
  bool operator==(const ArgumentStatistics&) const = default;
};

ArgumentStatistics statistics_for(std::span<const ArgumentRecord> records, const PrimitiveTypes& types);

std::vector<ArgumentRecord> argument_records(
    const std::vector<languages::arguments::ArgumentDescription>& descriptions);

// An argument parser: one function's text to its statistics. `id` names grammar and
// extractor for memo keys and diagnostics.
struct ArgumentParser {
  std::string id;
  std::function<ArgumentStatistics(std::string_view file_path, std::string_view text)> parse;
  // The classification of an extractor-based parser; it also classifies arguments the
  // function scan has already read (ParsedFunction::scanned_arguments).
  const PrimitiveTypes* types = nullptr;
};
using ArgumentParserPtr = std::shared_ptr<const ArgumentParser>;

// The argument parser over a grammar whose listener is an argument extractor (it has
// `arguments()` returning ArgumentDescriptions). Each call builds its own recognizers and
// extractor; the syntax errors the parser recovers from are traced, not raised.
template <class Spec>
ArgumentParserPtr make_antlr_parser(std::string id, Spec grammar, const PrimitiveTypes& types) {
  return std::make_shared<const ArgumentParser>(
      ArgumentParser{std::move(id), [grammar = std::move(grammar), &types](std::string_view path, std::string_view text) {
                       return languages::run_parse(
                           grammar,
                           [&types](auto& extractor) {
                             const auto records = argument_records(extractor.arguments());
                             return statistics_for(records, types);
                           },
                           path, text);
                     },
                                   &types});
}

// The memo key of one function's parse: the parser, the model version of the path's
// language, and a 64-bit hash of the text with its length. The parser is part of it so
// that the same text in two languages is never answered by the other language's parser.
languages::ParseMemoKey argument_memo_key(const ArgumentParser& parser, std::string_view file_path,
                                          std::string_view text);

struct ArgumentParserRow {
  std::string extension;  // lower case, with its leading "."
  ArgumentParserPtr parser;
};

// A language's argument rows, from a static initialiser of its own library.
using ArgumentParserRegistration = TableRegistration<ArgumentParserRow>;

const ArgumentParser* find_argument_parser(std::string_view extension);
bool supports_file_type(std::string_view file_path);

// The statistics of `input` parsed with the parser of the path's extension; not calculated
// when there is none. Throws ParseException ("Lumora arguments failed to parse <path>") or
// an interruption.
ArgumentStatistics function_level_parsing_using(std::string_view file_path, std::string_view input);

// One function with its figures, as the summary reads it.
struct MeasuredFunction {
  std::optional<std::string> name;
  std::optional<std::int64_t> start_line;
  std::optional<std::int64_t> end_line;
  std::optional<std::string> function_type;
  ArgumentStatistics statistics;
};

bool is_constructor(const MeasuredFunction& fn);

MeasuredFunction function_level(std::string_view file_path, const languages::ParsedFunction& fn);

// A reader that measures a whole file at once (model files whose operations are not source
// text): path and text to one measured function per operation, summed up unchanged.
using WholeFileArgumentsParser =
    std::function<std::vector<MeasuredFunction>(std::string_view file_path, std::string_view text)>;

struct SpecialCaseArgumentsRow {
  std::string extension;  // lower case, with its leading "."
  WholeFileArgumentsParser parser;
};

// Rows of whole-file readers, consulted only for extensions without an argument parser.
using SpecialCaseArgumentsRegistration = TableRegistration<SpecialCaseArgumentsRow>;

const WholeFileArgumentsParser* find_special_case_arguments_parser(std::string_view extension);

struct MaxArgsMetrics {
  std::int64_t max_args = 0;
  std::optional<std::string> name;       // of the first function with that count
  std::vector<FunctionEntry> many_args;  // functions above the threshold, in order
};

// `threshold` absent lists nothing.
MaxArgsMetrics max_args_metrics(std::span<const MeasuredFunction> fns, std::optional<std::int64_t> threshold);

FnArgs summarize_function_argument_metrics(const brivance::Thresholds& ths, std::span<const MeasuredFunction> fns);

// The segment's `fn-args`, or nothing when no argument parser serves the file type.
// `raw_fns` carry each function's own source text as body; a whole-file reader reads
// `input` instead. Throws ParseException when a parse fails.
std::optional<FnArgs> function_argument_metrics(std::string_view file_path, std::string_view input,
                                                const languages::ParsedFunctions& raw_fns,
                                                const brivance::Thresholds& ths);

}  // namespace hotspots_lumora::recommendations::function_arguments
