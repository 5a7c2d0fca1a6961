// The table rows of JavaScript, TypeScript and Vue: one grammar and listener for all seven
// extensions, listed together after Objective-C.

#include <algorithm>
#include <cctype>
#include <string_view>

#include "ECMAScriptParser.h"
#include "hotspots_lumora/languages/ecmascript/ecmascript_scan_parser.hpp"
#include "hotspots_lumora/languages/ecmascript/ecmascript_extensions.hpp"
#include "hotspots_lumora/languages/ecmascript/ecmascript_function_listener.hpp"
#include "hotspots_lumora/languages/ecmascript/ecmascript_measure_lexers.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"

namespace hotspots_lumora::languages {

namespace {

constexpr int kFirstRowOrder = 12;

// A declaration file ('index.d.ts') declares without implementing: the language allows no body
// there, so it holds no function. Read as code, its function-typed parameters and properties
// ('init: (s: S) => (() => void) | void', 'f: () => (x: X) => Y') look like arrow functions.
// A text that is a valid declaration file has no function under either reading, so the parse
// memo, which keys a text by its parser alone, can serve either file the other's answer.
bool declaration_file(std::string_view path) {
  constexpr std::string_view suffix = ".d.ts";
  if (path.size() < suffix.size()) return false;
  const std::string_view tail = path.substr(path.size() - suffix.size());
  return std::equal(tail.begin(), tail.end(), suffix.begin(), suffix.end(),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

std::vector<ParserRow> ecmascript_parser_rows() {
  const auto code_scan = make_function_scan(
      "ecmascript-translationunit",
      parser_spec<EcmaScriptFileScanLexer, EcmaScriptScanParser, EcmaScriptFunctionListener>(
          [](generated::ECMAScriptParser& p) { return p.translationunit(); }));
  const auto scan = std::make_shared<const ParseFunction>(ParseFunction{
      code_scan->id,
      [code_scan](std::string_view path, std::string_view text, ParseTimings* timings) {
        if (declaration_file(path)) return ParsedFunctions{};
        return code_scan->parse(path, text, timings);
      },
      code_scan->member_rescan});
  std::vector<ParserRow> rows;
  int order = kFirstRowOrder;
  for (const auto& e : kEcmaScriptExtensions) {
    rows.push_back({std::string(e.extension), std::string(e.language), order++, scan});
  }
  return rows;
}

const ParserRegistration ecmascript_rows(ecmascript_extension_names(), ecmascript_parser_rows);

}  // namespace

}  // namespace hotspots_lumora::languages
