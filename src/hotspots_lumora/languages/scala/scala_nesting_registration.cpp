// The Scala row of the nesting table.

#include "ScalaNestedComplexityLexer.h"
#include "ScalaNestedComplexityParser.h"
#include "hotspots_lumora/languages/predicting_parser.hpp"
#include "hotspots_lumora/languages/scala/scala_nested_complexity_counter.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace cx = recommendations::complexity;

// The grammar's own predictions, their closures followed without the engine's type casts:
// every token of a body is a decision between a construct, a block and a filler token, and a
// body's first pass builds those decisions' caches from nothing, so the casts were about a
// quarter of a cold Scala review.
using ScalaNestingParser = PredictingParser<generated::ScalaNestedComplexityParser, TypedClosureSimulator>;

const cx::NestedComplexityParserRegistration scala_nesting_rows({
    {".scala", cx::nested_parser_for<generated::ScalaNestedComplexityLexer, ScalaNestingParser,
                                     ScalaNestedComplexityCounter>("scala-nested-complexity")},
});

}  // namespace

}  // namespace hotspots_lumora::languages
