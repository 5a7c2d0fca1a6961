// The BrightScript rows of the nesting table; each text is lexed once for this parse and the
// complexity parse.

#include "hotspots_lumora/languages/brightscript/brightscript_block_parser.hpp"
#include "hotspots_lumora/languages/brightscript/brightscript_nested_complexity_counter.hpp"
#include "hotspots_lumora/languages/brightscript/brightscript_shared_parse.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace cx = recommendations::complexity;

const cx::NestedComplexityParser brightscript_nesting =
    cx::make_nested_parser<BrightScriptMeasureLexer, BrightScriptBlockParser, BrightScriptNestedComplexityCounter>(
        "brightscript-nested-complexity", [](BrightScriptBlockParser& p) { return p.nested_complexity(); });

const cx::NestedComplexityParserRegistration brightscript_nesting_rows({
    {".brs", brightscript_nesting},
    {".bs", brightscript_nesting},
});

}  // namespace

}  // namespace hotspots_lumora::languages
