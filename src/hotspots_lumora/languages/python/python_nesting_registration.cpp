// The Python rows of the nesting table. A function's text is read as cut from the file,
// indentation and all, as the start rule that takes an indented block reads it: the lexer lays
// the blocks out from the code's own lines, so comments and string lines less indented than
// the code (a commented-out line at column 0, a multi-line string's text) change nothing. The
// blocks are read off the lexer's tokens in one pass (python_token_scan.hpp), those of the
// file's one lexing or of the complexity measure's (python_measure_tokens.hpp); where that
// scan declines, the grammar parses the text.

#include "Python3Lexer.h"
#include "Python3Parser.h"
#include "hotspots_lumora/languages/python/python3_measure_parser.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/languages/python/python_nested_complexity_counter.hpp"
#include "hotspots_lumora/languages/python/python_measure_tokens.hpp"
#include "hotspots_lumora/languages/python/python_token_scan.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

namespace {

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
