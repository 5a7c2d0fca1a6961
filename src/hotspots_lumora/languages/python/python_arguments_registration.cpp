// The Python rows of the argument table: Python has no primitive types the measure counts,
// so each parameter's name stands as its type. The function scan hands over the names it read
// off each header; a function it read none of is parsed by the full grammar. The id is the
// one the rows had when a token scan read the names, whose results these equal.

#include "Python3Lexer.h"
#include "Python3Parser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/python/python3_measure_parser.hpp"
#include "hotspots_lumora/languages/python/python_method_arguments_extractor.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

namespace {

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

}  // namespace

}  // namespace hotspots_lumora::languages
