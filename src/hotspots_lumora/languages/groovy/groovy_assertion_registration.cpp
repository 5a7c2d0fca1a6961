// The assertion parser row of Groovy.

#include "GroovyConsecutiveAssertionsLexer.h"
#include "GroovyConsecutiveAssertionsParser.h"
#include "hotspots_lumora/languages/assertion_parsers.hpp"
#include "hotspots_lumora/languages/groovy/groovy_repeated_assertions.hpp"

namespace hotspots_lumora::languages {

namespace {

const AssertionParserRegistration groovy_assertion_rows({
    {".groovy", "Groovy",
     make_assertion_parser("groovy-consecutive-assertions",
                           parser_spec<generated::GroovyConsecutiveAssertionsLexer,
                                       generated::GroovyConsecutiveAssertionsParser, GroovyRepeatedAssertions>(
                               [](generated::GroovyConsecutiveAssertionsParser& p) {
                                 return p.singlefunctionscope();
                               }))},
});

}  // namespace

}  // namespace hotspots_lumora::languages
