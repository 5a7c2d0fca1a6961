// The Scala row of the nesting table.

#include "ScalaNestedComplexityLexer.h"
#include "ScalaNestedComplexityParser.h"
#include "hotspots_lumora/languages/scala/scala_nested_complexity_counter.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace cx = recommendations::complexity;

const cx::NestedComplexityParserRegistration scala_nesting_rows({
    {".scala", cx::nested_parser_for<generated::ScalaNestedComplexityLexer, generated::ScalaNestedComplexityParser,
                                     ScalaNestedComplexityCounter>("scala-nested-complexity")},
});

}  // namespace

}  // namespace hotspots_lumora::languages
