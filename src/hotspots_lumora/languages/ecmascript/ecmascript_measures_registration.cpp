// The JavaScript, TypeScript and Vue rows of the argument parser table. The language has no
// cohesion measure.

#include "ECMAScriptLexer.h"
#include "ECMAScriptParser.h"
#include "hotspots_lumora/languages/ecmascript/ecmascript_extensions.hpp"
#include "hotspots_lumora/languages/ecmascript/ecmascript_method_arguments_extractor.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace fa = recommendations::function_arguments;

const fa::ArgumentParserRegistration ecmascript_argument_rows(ecmascript_rows_of<fa::ArgumentParserRow>(
    fa::make_antlr_parser("ecmascript-function-level-arguments",
                          parser_spec<generated::ECMAScriptLexer, generated::ECMAScriptParser,
                                      arguments::ECMAScriptMethodArgumentsExtractor>(
                              [](generated::ECMAScriptParser& p) { return p.function_level_expressions(); }),
                          *fa::primitive_types("TypeScript-primitive-types"))));

}  // namespace

}  // namespace hotspots_lumora::languages
