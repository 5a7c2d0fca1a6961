// The table rows of Apex: classes and the two trigger extensions share one parse function.

#include "hotspots_lumora/languages/apex/apex_measure_lexers.hpp"
#include "hotspots_lumora/languages/apex/apex_method_listener.hpp"
#include "hotspots_lumora/languages/apex/apex_scan_parser.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"

namespace hotspots_lumora::languages {

namespace {

ParseFunctionPtr apex_parser() {
  static const ParseFunctionPtr parser = make_function_scan(
      "apex-functions", parser_spec<ApexScanLexer, ApexScanParser, ApexMethodListener>(
                            [](ApexScanParser& p) { return p.translationunit(); }));
  return parser;
}

const ParserRegistration apex_rows({".cls", ".tgr", ".trigger"}, [] {
  return ParserRegistration::Rows{
    {".cls", "Apex", 19, apex_parser()},
    {".tgr", "Apex", 20, apex_parser()},
    {".trigger", "Apex", 21, apex_parser()},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
