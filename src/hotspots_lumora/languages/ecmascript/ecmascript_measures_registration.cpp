// The JavaScript, TypeScript and Vue rows of the argument parser table. The language has no
// cohesion measure.

#include <string>
#include <string_view>

#include "ECMAScriptParser.h"
#include "hotspots_lumora/languages/ecmascript/ecmascript_scan_parser.hpp"
#include "hotspots_lumora/languages/ecmascript/ecmascript_extensions.hpp"
#include "hotspots_lumora/languages/ecmascript/ecmascript_measure_lexers.hpp"
#include "hotspots_lumora/languages/ecmascript/ecmascript_method_arguments_extractor.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace fa = recommendations::function_arguments;

// The parser over the scan grammar, started where a function's own lines are read; the row
// below hands it each text with its braces closed.
const fa::ArgumentParserPtr& scan_grammar_arguments_parser() {
  static const fa::ArgumentParserPtr parser =
      fa::make_antlr_parser("ecmascript-function-level-arguments",
                            parser_spec<EcmaScriptOwnLinesScanLexer, EcmaScriptScanParser,
                                        arguments::ECMAScriptMethodArgumentsExtractor>(
                                [](generated::ECMAScriptParser& p) { return p.function_level_expressions(); }),
                            *fa::primitive_types("TypeScript-primitive-types"));
  return parser;
}

// Its own id: its results differ from the plain parser's for texts left open, so entries
// that a cache file holds from the plain parser must not answer for it.
const fa::ArgumentParserRegistration ecmascript_argument_rows(ecmascript_extension_names(), [] {
  return ecmascript_rows_of<fa::ArgumentParserRow>(std::make_shared<const fa::ArgumentParser>(fa::ArgumentParser{
      "ecmascript-closed-function-arguments",
      [](std::string_view path, std::string_view text) {
        return scan_grammar_arguments_parser()->parse(path, arguments::with_open_braces_closed(text));
      },
      scan_grammar_arguments_parser()->types}));
});

}  // namespace

}  // namespace hotspots_lumora::languages
