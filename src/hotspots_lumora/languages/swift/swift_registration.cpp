// The Swift row of the language parser table, listed after Visual Basic.

#include "SwiftParser.h"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/swift/swift_function_listener.hpp"
#include "hotspots_lumora/languages/swift/swift_lexers.hpp"
#include "hotspots_lumora/languages/swift/swift_scan_parser.hpp"

namespace hotspots_lumora::languages {

namespace {

// The scan of a whole file holds every token with its tree: they reach it in the compact form
// of the hand-written lexer's (SwiftScanLexer). The parser predicts over the shared simulator,
// its choice at declaration keywords answered from the text's braces (swift_scan_parser.hpp).
using swift::SwiftScanParser;

const ParserRegistration swift_rows({".swift"}, [] {
  return ParserRegistration::Rows{
    {".swift", "Swift", 47,
     make_function_scan("swift-translationunit",
                        parser_spec<SwiftScanLexer, SwiftScanParser, SwiftFunctionListener>(
                            [](SwiftScanParser& p) { return p.translationunit(); }))},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
