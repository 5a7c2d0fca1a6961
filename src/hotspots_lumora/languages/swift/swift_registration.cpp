// The Swift row of the language parser table, listed after Visual Basic.

#include "SwiftParser.h"
#include "hotspots_lumora/languages/parser.hpp"
#include "hotspots_lumora/languages/predicting_parser.hpp"
#include "hotspots_lumora/languages/swift/swift_function_listener.hpp"
#include "hotspots_lumora/languages/swift/swift_lexers.hpp"

namespace hotspots_lumora::languages {

namespace {

// The scan of a whole file holds every token with its tree: they reach it in the compact form
// of the hand-written lexer's (SwiftScanLexer). The parser predicts over the shared simulator:
// the engine's answers, read from the decisions' caches where they hold them.
using SwiftScanParser = PredictingParser<generated::SwiftParser, TypedClosureSimulator>;

const ParserRegistration swift_rows({".swift"}, [] {
  return ParserRegistration::Rows{
    {".swift", "Swift", 47,
     make_function_scan("swift-translationunit",
                        parser_spec<SwiftScanLexer, SwiftScanParser, SwiftFunctionListener>(
                            [](SwiftScanParser& p) { return p.translationunit(); }))},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
