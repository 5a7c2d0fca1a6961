// The BrightScript rows of the language parser table, listed after Rust: ".bs" files are read
// exactly like ".brs" files.

#include "BrightScriptLexer.h"
#include "hotspots_lumora/languages/brightscript/brightscript_block_parser.hpp"
#include "hotspots_lumora/languages/brightscript/brightscript_function_listener.hpp"
#include "hotspots_lumora/languages/parser.hpp"

namespace hotspots_lumora::languages {

namespace {

ParseFunctionPtr brightscript_scan() {
  return make_function_scan("brightscript-translationunit",
                            parser_spec<generated::BrightScriptLexer, BrightScriptBlockParser,
                                        BrightScriptFunctionListener>(
                                [](BrightScriptBlockParser& p) { return p.translationunit(); }));
}

const ParseFunctionPtr brightscript_parser = brightscript_scan();

const ParserRegistration brightscript_rows({
    {".brs", "BrightScript", 38, brightscript_parser},
    {".bs", "BrighterScript", 39, brightscript_parser},
});

}  // namespace

}  // namespace hotspots_lumora::languages
