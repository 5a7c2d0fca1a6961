// The assertion parser row of Java.

#include "JavaConsecutiveAssertionsLexer.h"
#include "JavaConsecutiveAssertionsParser.h"
#include "hotspots_lumora/languages/assertion_parsers.hpp"
#include "hotspots_lumora/languages/java/java_repeated_assertions.hpp"

namespace hotspots_lumora::languages {

namespace {

const AssertionParserRegistration java_assertion_rows({
    {".java", "Java",
     make_assertion_parser("java-consecutive-assertions",
                           parser_spec<generated::JavaConsecutiveAssertionsLexer,
                                       generated::JavaConsecutiveAssertionsParser, JavaRepeatedAssertions>(
                               [](generated::JavaConsecutiveAssertionsParser& p) { return p.singlefunctionscope(); }))},
});

}  // namespace

}  // namespace hotspots_lumora::languages
