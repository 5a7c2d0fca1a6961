// The Swift row of the complexity table, its tokens read by the hand-written twin of the
// grammar's lexer.

#include "SwiftComplexityParser.h"
#include "hotspots_lumora/languages/predicting_parser.hpp"
#include "hotspots_lumora/languages/swift/swift_complexity_counter.hpp"
#include "hotspots_lumora/languages/swift/swift_lexers.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"

namespace hotspots_lumora::languages {

namespace {

const recommendations::ComplexityParserRegistration swift_complexity_rows({".swift"}, [] {
  return recommendations::ComplexityParserRegistration::Rows{
    {".swift", recommendations::cc_parser_for<SwiftMeasureComplexityLexer, PredictingParser<generated::SwiftComplexityParser, TypedClosureSimulator>,
                                              SwiftComplexityCounter>("swift-complexity")},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
