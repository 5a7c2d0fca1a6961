// The assertion parser row of Scala; its tokens are read by the lexer's hand-written twin.

#include "ScalaConsecutiveAssertionsParser.h"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"
#include "hotspots_lumora/languages/scala/scala_measure_lexers.hpp"
#include "hotspots_lumora/languages/scala/scala_repeated_assertions.hpp"

namespace hotspots_lumora::languages {

namespace {

// Nothing uses this constant by name: its construction during static initialization is what
// registers Scala, so the object file has to be linked in even though no symbol of it is
// referenced.
const AssertionParserRegistration scala_assertion_rows({".scala"}, [] {
  // The row repeats the extension listed above, so a change to one belongs in the other.
  return AssertionParserRegistration::Rows{
    {".scala", "Scala",
     make_assertion_parser("scala-consecutive-assertions",
                           parser_spec<ScalaAssertionLexer,
                                       PredictingParser<generated::ScalaConsecutiveAssertionsParser, TypedClosureSimulator>,
                                       ScalaRepeatedAssertions>(
                               [](generated::ScalaConsecutiveAssertionsParser& p) {
                                 // The start rule decides the root of the tree that
                                 // ScalaRepeatedAssertions reads.
                                 return p.singlefunctionscope();
                               }))},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
