// The table rows of Python.

#include <memory>
#include <string_view>

#include "hotspots_lumora/languages/parser.hpp"
#include "hotspots_lumora/languages/python/python_shared_parse.hpp"

namespace hotspots_lumora::languages {

namespace {

ParseFunctionPtr python_micro_parser() {
  static const ParseFunctionPtr parser = std::make_shared<const ParseFunction>(ParseFunction{
      "python-micro",
      [grammar = parser_spec<generated::Python3MicroLexer, generated::Python3MicroParser, PythonScanAndCohesionListener>(
           [](generated::Python3MicroParser& p) { return p.file_input(); })](std::string_view path, std::string_view text,
                                                                             ParseTimings* timings) {
        return run_parse(
            grammar,
            [text](PythonScanAndCohesionListener& both) {
              PythonKeptCohesion::keep(text,
                                       recommendations::cohesion::parse_results_to_cohesion_properties(both.second()));
              return to_parsed_functions(both.first());
            },
            path, text, timings);
      }});
  return parser;
}

const ParserRegistration python_rows({
    {".py", "Python", 28, python_micro_parser()},
    {".pyi", "Python", 29, python_micro_parser()},
});

}  // namespace

}  // namespace hotspots_lumora::languages
