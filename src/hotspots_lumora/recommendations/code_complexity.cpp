/*
 * Turns source text into cyclomatic complexity, either per function or for a whole file. The entry
 * points that take a path look up a parse function by its extension and fall back to a fixed
 * result when there is none. Otherwise the parse runs inside a timing wrapper, itself inside a
 * handler that ties parse failures to the path. Only the per-function path goes through the memo,
 * so repeated bodies can skip the parse there.
 */
#include "hotspots_lumora/recommendations/code_complexity.hpp"

#include <array>

#include "hotspots_lumora/diagnostics/performance.hpp"
#include "hotspots_lumora/languages/front_end/parse_failure.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/code_extraction.hpp"
#include "hotspots_lumora/recommendations/complexity/memo_key.hpp"

namespace hotspots_lumora::recommendations {

namespace {

// Entries are matched exactly, dot and lower case included. Keep the array size equal to the
// number of entries: a larger size would add empty views, which match a path without an extension.
constexpr std::array<std::string_view, 11> kLanguagesWithComplexityInGlobalScope{
    ".kt", ".pl", ".pm", ".php", ".ps1", ".psd1", ".psm1", ".py", ".pyi", ".rb", ".tcl"};

int plus_one_for_each_method(int decisions) { return decisions + 1; }

// The parser is dereferenced unchecked, so callers must have ruled out a null one first.
int calculate_cc_with(const ComplexityParser& parser, std::string_view file_path, std::string_view text) {
  return plus_one_for_each_method((*parser)(file_path, text));
}

// Built with the program, not on first use, so that a cache attached to the tag before the
// first measurement serves it too.
const complexity::MeasureMemo parse_with_memo("hotspots-lumora.recommendations.code-complexity/parse-with");

// The measurement of one body, memoised per measure, model version and body text.
std::string parse_with(const ComplexityParser& parser, std::string_view file_path, std::string_view body) {
  // The parser's id is part of the key, so two measures of the same body don't share a result. A
  // body with 3 decisions is stored as "4".
  const auto value = parse_with_memo.get(complexity::measure_memo_key(parser->id, file_path, body), [&] {
    return veltarion::util::Value(std::to_string(calculate_cc_with(parser, file_path, body)));
  });
  return value.as_string();
}

template <class Work>
auto timed(Work&& work) {
  return diagnostics::with_exe_time_info(std::forward<Work>(work));
}

}  // namespace

ComplexityParser complexity_parser_for(std::string_view extension) { return ComplexityParserTable::find(extension); }

bool has_complexity_in_global_scope(std::string_view extension) {
  for (const auto e : kLanguagesWithComplexityInGlobalScope) {
    if (e == extension) return true;
  }
  return false;
}

std::vector<FunctionComplexity> by_functions_in_file(std::string_view file_path,
                                                     const std::vector<std::string_view>& lines,
                                                     const languages::ParsedFunctions& functions,
                                                     const languages::ParsedFunctions* cut) {
  const auto parser = complexity_parser_for(languages::extension_of(file_path));
  std::vector<FunctionComplexity> out;
  // Without a parser the records come back as given, in their order, and `cut` is ignored.
  if (!parser) {
    out.reserve(functions.size());
    for (const auto& f : functions) out.push_back({f, std::string(kUnknownComplexityResult)});
    return out;
  }
  return languages::with_parse_failures(file_path, "Lumora cyclomatic complexity of functions failed to parse", [&] {
    return timed([&] {
      const auto measure = [&](languages::ParsedFunction f) {
        // The body must be measured before the next line moves the record away.
        std::string cc = parse_with(parser, file_path, f.body);
        out.push_back({std::move(f), std::move(cc)});
      };
      if (cut != nullptr) {
        out.reserve(cut->size());
        // The caller still owns these records, so each is copied; the list made below is local and
        // its records are moved.
        for (const auto& f : *cut) measure(f);
      } else {
        auto made = code_by_function_name(lines, functions);
        out.reserve(made.size());
        for (auto& f : made) measure(std::move(f));
      }
      // `out` is captured by reference, so without the move the whole vector would be copied.
      return std::move(out);
    });
  });
}

int total_in_file(std::string_view file_path, std::string_view input) {
  const auto extension = languages::extension_of(file_path);
  const auto parser = complexity_parser_for(extension);
  // An extension outside the list gives 0 even when it has a parser.
  if (!parser || !has_complexity_in_global_scope(extension)) return kLowDefaultComplexity;
  return languages::with_parse_failures(file_path, "Lumora total complexity calculator failed to parse",
                                        [&] { return timed([&] { return (*parser)(file_path, input); }); });
}

std::string function_level(std::string_view file_path, std::string_view input) {
  const auto parser = complexity_parser_for(languages::extension_of(file_path));
  if (!parser) return std::string(kUnknownComplexityResult);
  return languages::with_parse_failures(file_path, "Lumora function-level cyclomatic complexity failed to parse", [&] {
    return timed([&] { return std::to_string(calculate_cc_with(parser, file_path, input)); });
  });
}

}  // namespace hotspots_lumora::recommendations
