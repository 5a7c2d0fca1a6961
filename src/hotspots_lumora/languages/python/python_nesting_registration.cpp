// The Python rows of the nesting table: a function body is shifted to column 0 first, since
// the module start rule takes no indentation on its first line.

#include "Python3Lexer.h"
#include "Python3Parser.h"
#include "hotspots_lumora/languages/python/python3_measure_parser.hpp"
#include "hotspots_lumora/languages/python/python_dedent.hpp"
#include "hotspots_lumora/languages/python/python_nested_complexity_counter.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace cx = recommendations::complexity;

cx::NestedComplexityParser python_nested_parser() {
  static const cx::NestedComplexityParser parser = [] {
    auto file_input = cx::make_nested_parser<generated::Python3Lexer, python::Python3MeasureParser,
                                             nestedcomplexity::PythonNestedComplexityCounter>(
        "python3-nested-complexity", [](generated::Python3Parser& p) { return p.file_input(); });
    return std::make_shared<const cx::MeasureParser<cx::NestingResult>>(cx::MeasureParser<cx::NestingResult>{
        file_input->id, [file_input](std::string_view path, std::string_view body) {
          return (*file_input)(path, python::dedent(body));
        }});
  }();
  return parser;
}

const cx::NestedComplexityParserRegistration python_nesting_rows({
    {".py", python_nested_parser()},
    {".pyi", python_nested_parser()},
});

}  // namespace

}  // namespace hotspots_lumora::languages
