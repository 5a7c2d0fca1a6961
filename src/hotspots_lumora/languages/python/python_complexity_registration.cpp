// The Python rows of the complexity table. A function's text is parsed as cut from the file,
// with its indentation; Python files are also measured as a whole.

#include "Python3Lexer.h"
#include "Python3Parser.h"
#include "hotspots_lumora/languages/python/python3_measure_parser.hpp"
#include "hotspots_lumora/languages/python/python_complexity_counter.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"

namespace hotspots_lumora::languages {

namespace {

using recommendations::ComplexityParserRegistration;

recommendations::ComplexityParser python_complexity_parser() {
  static const auto parser =
      recommendations::make_cc_parser<generated::Python3Lexer, python::Python3MeasureParser, PythonComplexityCounter>(
          "python3-complexity", [](generated::Python3Parser& p) { return p.mc_cabe_complexity_entry_point(); });
  return parser;
}

const ComplexityParserRegistration python_complexity_rows({
    {".py", python_complexity_parser()},
    {".pyi", python_complexity_parser()},
});

}  // namespace

}  // namespace hotspots_lumora::languages
