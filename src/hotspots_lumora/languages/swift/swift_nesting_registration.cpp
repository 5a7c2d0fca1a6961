// The Swift row of the nesting table, parsed with the Swift nesting parser over the tokens of
// the hand-written twin of the grammar's lexer.

#include "SwiftNestedComplexityParser.h"
#include "hotspots_lumora/languages/swift/swift_lexers.hpp"
#include "hotspots_lumora/languages/swift/swift_nested_complexity_counter.hpp"
#include "hotspots_lumora/languages/swift/swift_nesting_parser.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace cx = recommendations::complexity;

const cx::NestedComplexityParserRegistration swift_nesting_rows({".swift"}, [] {
  return cx::NestedComplexityParserRegistration::Rows{
    {".swift", cx::make_nested_parser<SwiftNestingLexer, swift::SwiftNestingParser,
                                      SwiftNestedComplexityCounter>(
                   "swift-nested-complexity",
                   [](generated::SwiftNestedComplexityParser& p) { return p.method(); })},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
