// The BrightScript rows of the argument parser table: the function-scan grammar read by the
// argument extractor, with the BrightScript primitive types.

#include "BrightScriptLexer.h"
#include "hotspots_lumora/languages/brightscript/brightscript_block_parser.hpp"
#include "hotspots_lumora/languages/brightscript/brightscript_lexer.hpp"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/brightscript/brightscript_method_arguments_extractor.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace fa = recommendations::function_arguments;

// Builds a new parser on each call, so the two extensions share no parser object.
fa::ArgumentParserPtr brightscript_arguments() {
  // Parsing starts at translationunit. The primitive types are looked up by name and dereferenced
  // at once, so that set has to be available by the time this runs.
  return fa::make_antlr_parser("brightscript-arguments",
                               parser_spec<BrightScriptScanLexer, BrightScriptBlockParser,
                                           arguments::BrightScriptMethodArgumentsExtractor>(
                                   [](BrightScriptBlockParser& p) { return p.translationunit(); }),
                               *fa::primitive_types("BrightScript-primitive-types"));
}

// A namespace-scope object, so registering happens during static initialisation. The rows sit in a
// lambda, and no parser is built until it is called. Both extensions appear in the list and in the
// rows; keep the two in step.
const fa::ArgumentParserRegistration brightscript_argument_rows({".brs", ".bs"}, [] {
  return fa::ArgumentParserRegistration::Rows{
    {".brs", brightscript_arguments()},
    {".bs", brightscript_arguments()},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
