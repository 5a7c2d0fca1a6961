// The table rows of Python.

#include <memory>
#include <string_view>

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/python/python_measure_tokens.hpp"
#include "hotspots_lumora/languages/python/python_shared_parse.hpp"
#include "hotspots_lumora/languages/scans/scan_kept_cohesion.hpp"

namespace hotspots_lumora::languages {

namespace {

ParseFunctionPtr python_micro_parser() {
  static const ParseFunctionPtr parser = python::noting_scanned_file(scan_keeping_cohesion<PythonCohesionReadingTag>(
      "python-micro", parser_spec<python::PythonScanLexer, generated::Python3MicroParser, PythonScanAndCohesionListener>(
                          [](generated::Python3MicroParser& p) { return p.file_input(); })));
  return parser;
}

const ParserRegistration python_rows({".py", ".pyi"}, [] {
  return ParserRegistration::Rows{
    {".py", "Python", 28, python_micro_parser()},
    {".pyi", "Python", 29, python_micro_parser()},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
