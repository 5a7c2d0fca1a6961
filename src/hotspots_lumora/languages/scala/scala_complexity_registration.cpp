// The complexity measure row of Scala.

#include "ScalaComplexityLexer.h"
#include "ScalaComplexityParser.h"
#include "hotspots_lumora/languages/scala/scala_complexity_counter.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"

namespace hotspots_lumora::languages {

namespace {

const recommendations::ComplexityParserRegistration scala_complexity_rows({
    {".scala", recommendations::cc_parser_for<generated::ScalaComplexityLexer, generated::ScalaComplexityParser,
                                              ScalaComplexityCounter>("scala-complexity")},
});

}  // namespace

}  // namespace hotspots_lumora::languages
