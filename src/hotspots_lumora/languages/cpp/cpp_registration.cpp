// The table rows of C and C++: one function scan for both.

#include "CppMicroLexer.h"
#include "CppMicroParser.h"
#include "hotspots_lumora/languages/cpp/cpp_micro_function_listener.hpp"
#include "hotspots_lumora/languages/cpp/cpp_micro_parser.hpp"
#include "hotspots_lumora/languages/parser.hpp"

namespace hotspots_lumora::languages {

namespace {

ParseFunctionPtr cpp_micro_parser() {
  static const ParseFunctionPtr parser = make_function_scan(
      "cpp-micro", parser_spec<generated::CppMicroLexer, CppMicroScanParser, CppMicroFunctionListener>(
                       [](CppMicroScanParser& p) { return p.scan(); }));
  return parser;
}

const ParserRegistration cpp_rows({
    {".c", "C", 1, cpp_micro_parser()},
    {".h", "C", 2, cpp_micro_parser()},
    {".cc", "C++", 3, cpp_micro_parser()},
    {".cpp", "C++", 4, cpp_micro_parser()},
    {".cxx", "C++", 5, cpp_micro_parser()},
    {".hh", "C++", 6, cpp_micro_parser()},
    {".hpp", "C++", 7, cpp_micro_parser()},
    {".hxx", "C++", 8, cpp_micro_parser()},
    {".ipp", "C++", 9, cpp_micro_parser()},
});

}  // namespace

}  // namespace hotspots_lumora::languages
