// The Swift row of the language parser table, listed after Visual Basic.

#include "SwiftLexer.h"
#include "SwiftParser.h"
#include "hotspots_lumora/languages/parser.hpp"
#include "hotspots_lumora/languages/swift/swift_function_listener.hpp"

namespace hotspots_lumora::languages {

namespace {

const ParserRegistration swift_rows({
    {".swift", "Swift", 47,
     make_function_scan("swift-translationunit",
                        parser_spec<generated::SwiftLexer, generated::SwiftParser, SwiftFunctionListener>(
                            [](generated::SwiftParser& p) { return p.translationunit(); }))},
});

}  // namespace

}  // namespace hotspots_lumora::languages
