// The Swift row of the nesting table.

#include "SwiftNestedComplexityLexer.h"
#include "SwiftNestedComplexityParser.h"
#include "hotspots_lumora/languages/swift/swift_nested_complexity_counter.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace cx = recommendations::complexity;

const cx::NestedComplexityParserRegistration swift_nesting_rows({
    {".swift", cx::nested_parser_for<generated::SwiftNestedComplexityLexer, generated::SwiftNestedComplexityParser,
                                     SwiftNestedComplexityCounter>("swift-nested-complexity")},
});

}  // namespace

}  // namespace hotspots_lumora::languages
