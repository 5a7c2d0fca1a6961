// The table rows of Python.

#include "Python3MicroLexer.h"
#include "Python3MicroParser.h"
#include "hotspots_lumora/languages/parser.hpp"
#include "hotspots_lumora/languages/python/python_micro_function_listener.hpp"

namespace hotspots_lumora::languages {

namespace {

ParseFunctionPtr python_micro_parser() {
  static const ParseFunctionPtr parser = make_function_scan(
      "python-micro",
      parser_spec<generated::Python3MicroLexer, generated::Python3MicroParser, Python3MicroFunctionListener>(
          [](generated::Python3MicroParser& p) { return p.file_input(); }));
  return parser;
}

const ParserRegistration python_rows({
    {".py", "Python", 28, python_micro_parser()},
    {".pyi", "Python", 29, python_micro_parser()},
});

}  // namespace

}  // namespace hotspots_lumora::languages
