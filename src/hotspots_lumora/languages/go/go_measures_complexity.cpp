// The complexity and nesting measure rows of Go, their tokens read by the hand-written twins of
// the grammars' lexers.

#include "GoComplexityParser.h"
#include "GoNestedComplexityParser.h"
#include "hotspots_lumora/languages/go/go_complexity_counter.hpp"
#include "hotspots_lumora/languages/go/go_lexers.hpp"
#include "hotspots_lumora/languages/go/go_nesting_parser.hpp"
#include "hotspots_lumora/languages/go/go_nested_complexity_counter.hpp"
#include "hotspots_lumora/languages/predicting_parser.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

namespace {

using recommendations::ComplexityParserRegistration;
using recommendations::complexity::NestedComplexityParserRegistration;

// The complexity grammar's parser predicts over the shared simulator: the engine's answers, read
// from the decisions' caches where they hold them.
using GoComplexityParser = PredictingParser<generated::GoComplexityParser, TypedClosureSimulator>;

const ComplexityParserRegistration go_complexity_rows({".go"}, [] {
  return ComplexityParserRegistration::Rows{
    {".go", recommendations::cc_parser_for<GoMeasureComplexityLexer, GoComplexityParser, GoComplexityCounter>(
                "go-complexity")},
}; });

const NestedComplexityParserRegistration go_nesting_rows({".go"}, [] {
  return NestedComplexityParserRegistration::Rows{
    {".go", recommendations::complexity::make_nested_parser<GoNestingLexer, go::GoNestingParser,
                                                            GoNestedComplexityCounter>(
                "go-nested-complexity",
                [](generated::GoNestedComplexityParser& p) { return p.method(); })},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
