// The Python rows of the argument table: Python has no primitive types the measure counts.

#include "Python3Lexer.h"
#include "Python3Parser.h"
#include "hotspots_lumora/languages/python/python3_measure_parser.hpp"
#include "hotspots_lumora/languages/python/python_method_arguments_extractor.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace fa = recommendations::function_arguments;

auto python_argument_parser() {
  static const auto parser = fa::make_antlr_parser(
      "python3-arguments",
      parser_spec<generated::Python3Lexer, python::Python3MeasureParser, arguments::PythonMethodArgumentsExtractor>(
          [](generated::Python3Parser& p) { return p.mc_cabe_complexity_entry_point(); }),
      *fa::primitive_types("empty-set-for-dynamic-languages"));
  return parser;
}

const fa::ArgumentParserRegistration python_argument_rows({
    {".py", python_argument_parser()},
    {".pyi", python_argument_parser()},
});

}  // namespace

}  // namespace hotspots_lumora::languages
