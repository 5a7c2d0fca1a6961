// The table rows of Python, one registration object per table.

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Python3Lexer.h"
#include "Python3Parser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/languages/python/python3_measure_parser.hpp"
#include "hotspots_lumora/languages/python/python_listeners.hpp"
#include "hotspots_lumora/languages/python/python_measure_tokens.hpp"
#include "hotspots_lumora/languages/python/python_token_scan.hpp"
#include "hotspots_lumora/languages/scans/scan_kept_cohesion.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"
#include "hotspots_lumora/recommendations/literal_reference.hpp"
#include "veltarion/util/regex.hpp"

namespace hotspots_lumora::languages {

namespace {

// The Python row of the language parser table.
ParseFunctionPtr python_micro_parser() {
  static const ParseFunctionPtr parser = scan_keeping_cohesion<PythonCohesionReadingTag>(
      "python-micro",
      parser_spec<python::PythonScanLexer, generated::Python3MicroParser, PythonScanAndCohesionListener>(
          [](generated::Python3MicroParser& p) { return p.file_input(); }));
  return parser;
}

const ParserRegistration python_rows({".py", ".pyi"}, [] {
  return ParserRegistration::Rows{
    {".py", "Python", 28, python_micro_parser()},
    {".pyi", "Python", 29, python_micro_parser()},
}; });

// The Python rows of the argument table: Python has no primitive types the measure counts,
// so each parameter's name stands as its type. The function scan hands over the names it read
// off each header; a function it read none of is parsed by the full grammar. The id is the
// one the rows had when a token scan read the names, whose results these equal.
namespace fa = recommendations::function_arguments;

fa::ArgumentParserPtr python_argument_parser() {
  static const auto parser = fa::make_antlr_parser(
      "python3-parameter-scan",
      parser_spec<generated::Python3Lexer, python::Python3MeasureParser, arguments::PythonMethodArgumentsExtractor>(
          [](generated::Python3Parser& p) { return p.mc_cabe_complexity_entry_point(); }),
      *fa::primitive_types("empty-set-for-dynamic-languages"));
  return parser;
}

const fa::ArgumentParserRegistration python_argument_rows({".py", ".pyi"}, [] {
  return fa::ArgumentParserRegistration::Rows{
    {".py", python_argument_parser()},
    {".pyi", python_argument_parser()},
}; });

// The Python rows of the cohesion table. Python member access has no separator the generic
// matcher could rely on, so ".py" matches fields by a pattern of its own. The reading is the
// one the function scan kept for the same text, else a parse of the full grammar.
namespace coh = recommendations::cohesion;

coh::CohesionParserPtr python3_parser() {
  static const coh::CohesionParserPtr parser = [] {
    const coh::CohesionParserPtr own = coh::make_cohesion_parser(
        "python3-cohesion",
        parser_spec<generated::Python3Lexer, python::Python3MeasureParser, cohesion::Python3CohesionPropertiesListener>(
            [](generated::Python3Parser& p) { return p.file_input(); }));
    return cohesion_from_scan<PythonCohesionReadingTag>(own);
  }();
  return parser;
}

// The field name (as pattern text: its dot matches any character, so self.count also finds
// self_count) followed by a character that ends names (a letter beyond ASCII goes on with the
// name: self.aé is no use of self.a) or the end of the body. The measure asks about one field
// for every function in turn: its pattern is compiled once for them all, the one for bodies of
// ASCII text alone with the plain "[^\w]", which matches there as the wider class does.
bool python_reference_to(std::string_view field, const ParsedFunction& fn) {
  struct Compiled {
    std::string field;
    std::optional<veltarion::util::Regex> pattern;  // none: it does not compile
  };
  const bool wide = std::any_of(fn.body.begin(), fn.body.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  thread_local std::optional<Compiled> compiled[2];
  std::optional<Compiled>& last = compiled[wide ? 1 : 0];
  if (!last || last->field != field) {
    std::string pattern(field);
    pattern += "(";
    pattern += wide ? recommendations::name_boundary_class() : std::string("[^\\w]");
    pattern += "|$)";
    last = Compiled{std::string(field), std::nullopt};
    try {
      last->pattern.emplace(pattern, veltarion::util::RegexOptions::untrusted());
    } catch (const veltarion::util::PatternSyntaxError&) {
    } catch (const veltarion::util::RegexLimitError&) {
    }
  }
  if (!last->pattern) return false;
  try {
    return last->pattern->search(fn.body);
  } catch (const veltarion::util::RegexLimitError&) {
    return false;
  }
}

const coh::CohesionParserRegistration python_cohesion_rows({".py", ".pyi"}, [] {
  return coh::CohesionParserRegistration::Rows{
    {".py", python3_parser(), coh::FieldDetector{python_reference_to, {}}, {}},
    {".pyi", python3_parser(), std::nullopt, {}},
}; });

// The Python rows of the complexity table. A function's text is read as cut from the file,
// with its indentation; Python files are also measured as a whole. The decisions are read
// off the full grammar's tokens in one pass (python_token_scan.hpp), with no tree.
using recommendations::ComplexityParserRegistration;
using Decisions = recommendations::complexity::MeasureParser<int>;

recommendations::ComplexityParser python_complexity_parser() {
  static const auto parser = std::make_shared<const Decisions>(
      Decisions{"python3-decision-scan",
                [](std::string_view /*path*/, std::string_view text) {
                  return python::count_decisions(*python::measure_tokens(text, true));
                }});
  return parser;
}

const ComplexityParserRegistration python_complexity_rows({".py", ".pyi"}, [] {
  return ComplexityParserRegistration::Rows{
    {".py", python_complexity_parser()},
    {".pyi", python_complexity_parser()},
}; });

// The Python rows of the nesting table. A function's text is read as cut from the file,
// indentation and all, as the start rule that takes an indented block reads it: the lexer lays
// the blocks out from the code's own lines, so comments and string lines less indented than
// the code (a commented-out line at column 0, a multi-line string's text) change nothing. The
// blocks are read off the lexer's tokens in one pass (python_token_scan.hpp), those the
// complexity measure lexed (python_measure_tokens.hpp); where that scan declines, the grammar
// parses the text.
namespace cx = recommendations::complexity;

cx::NestedComplexityParser python_nested_parser() {
  static const cx::NestedComplexityParser parser = scanning_nested_parser_with(
      "python3-nested-complexity",
      cx::make_nested_parser<generated::Python3Lexer, python::Python3MeasureParser,
                             nestedcomplexity::PythonNestedComplexityCounter>(
          "python3-nested-complexity", [](generated::Python3Parser& p) { return p.mc_cabe_complexity_entry_point(); }),
      [](std::string_view text) { return python::nesting_of(*python::measure_tokens(text, false)); });
  return parser;
}

const cx::NestedComplexityParserRegistration python_nesting_rows({".py", ".pyi"}, [] {
  return cx::NestedComplexityParserRegistration::Rows{
    {".py", python_nested_parser()},
    {".pyi", python_nested_parser()},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
