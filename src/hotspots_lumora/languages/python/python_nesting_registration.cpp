// The Python rows of the nesting table. A function's text is parsed as cut from the file,
// indentation and all, by the start rule that takes an indented block: the lexer lays the
// blocks out from the code's own lines, so comments and string lines less indented than the
// code (a commented-out line at column 0, a multi-line string's text) change nothing.

#include "Python3Lexer.h"
#include "Python3Parser.h"
#include "hotspots_lumora/languages/python/python3_measure_parser.hpp"
#include "hotspots_lumora/languages/python/python_nested_complexity_counter.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace cx = recommendations::complexity;

cx::NestedComplexityParser python_nested_parser() {
  static const cx::NestedComplexityParser parser =
      cx::make_nested_parser<generated::Python3Lexer, python::Python3MeasureParser,
                             nestedcomplexity::PythonNestedComplexityCounter>(
          "python3-nested-complexity", [](generated::Python3Parser& p) { return p.mc_cabe_complexity_entry_point(); });
  return parser;
}

const cx::NestedComplexityParserRegistration python_nesting_rows({
    {".py", python_nested_parser()},
    {".pyi", python_nested_parser()},
});

}  // namespace

}  // namespace hotspots_lumora::languages
