// The BrightScript rows of the complexity table; each text is lexed once for this parse and the
// nesting parse.

#include "BrightScriptParser.h"
#include "hotspots_lumora/languages/brightscript/brightscript_complexity_counter.hpp"
#include "hotspots_lumora/languages/brightscript/brightscript_shared_parse.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"

namespace hotspots_lumora::languages {

namespace {

const recommendations::ComplexityParser brightscript_complexity =
    recommendations::make_cc_parser<BrightScriptMeasureLexer, generated::BrightScriptParser,
                                    BrightScriptComplexityCounter>(
        "brightscript-cyclomatic-complexity", [](generated::BrightScriptParser& p) { return p.cyclomatic_complexity(); });

const recommendations::ComplexityParserRegistration brightscript_complexity_rows({
    {".brs", brightscript_complexity},
    {".bs", brightscript_complexity},
});

}  // namespace

}  // namespace hotspots_lumora::languages
