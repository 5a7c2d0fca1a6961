// The Swift row of the language parser table, listed after Visual Basic.

#include "SwiftLexer.h"
#include "SwiftParser.h"
#include "hotspots_lumora/languages/kept_lexing.hpp"
#include "hotspots_lumora/languages/parser.hpp"
#include "hotspots_lumora/languages/swift/swift_function_listener.hpp"

namespace hotspots_lumora::languages {

namespace {

// The scan of a whole file holds every token with its tree: they reach it in the compact form
// (the grammar's tokens are all on the default channel, their texts their spans).
using SwiftScanLexer = CompactLexingSource<generated::SwiftLexer>;

const ParserRegistration swift_rows({".swift"}, [] {
  return ParserRegistration::Rows{
    {".swift", "Swift", 47,
     make_function_scan("swift-translationunit",
                        parser_spec<SwiftScanLexer, generated::SwiftParser, SwiftFunctionListener>(
                            [](generated::SwiftParser& p) { return p.translationunit(); }))},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
