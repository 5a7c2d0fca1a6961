// The table rows of JavaScript, TypeScript and Vue: one grammar and listener for all seven
// extensions, listed together after Objective-C.

#include "ECMAScriptParser.h"
#include "hotspots_lumora/languages/ecmascript/ecmascript_scan_parser.hpp"
#include "hotspots_lumora/languages/ecmascript/ecmascript_extensions.hpp"
#include "hotspots_lumora/languages/ecmascript/ecmascript_function_listener.hpp"
#include "hotspots_lumora/languages/ecmascript/ecmascript_measure_lexers.hpp"
#include "hotspots_lumora/languages/parser.hpp"

namespace hotspots_lumora::languages {

namespace {

constexpr int kFirstRowOrder = 12;

std::vector<ParserRow> ecmascript_parser_rows() {
  const auto scan = make_function_scan(
      "ecmascript-translationunit",
      parser_spec<EcmaScriptFileScanLexer, EcmaScriptScanParser, EcmaScriptFunctionListener>(
          [](generated::ECMAScriptParser& p) { return p.translationunit(); }));
  std::vector<ParserRow> rows;
  int order = kFirstRowOrder;
  for (const auto& e : kEcmaScriptExtensions) {
    rows.push_back({std::string(e.extension), std::string(e.language), order++, scan});
  }
  return rows;
}

const ParserRegistration ecmascript_rows(ecmascript_parser_rows());

}  // namespace

}  // namespace hotspots_lumora::languages
