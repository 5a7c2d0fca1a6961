// The assertion parser row of Scala.

#include "ScalaConsecutiveAssertionsLexer.h"
#include "ScalaConsecutiveAssertionsParser.h"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"
#include "hotspots_lumora/languages/scala/scala_repeated_assertions.hpp"

namespace hotspots_lumora::languages {

namespace {

const AssertionParserRegistration scala_assertion_rows({".scala"}, [] {
  return AssertionParserRegistration::Rows{
    {".scala", "Scala",
     make_assertion_parser("scala-consecutive-assertions",
                           parser_spec<generated::ScalaConsecutiveAssertionsLexer,
                                       PredictingParser<generated::ScalaConsecutiveAssertionsParser, TypedClosureSimulator>,
                                       ScalaRepeatedAssertions>(
                               [](generated::ScalaConsecutiveAssertionsParser& p) {
                                 return p.singlefunctionscope();
                               }))},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
