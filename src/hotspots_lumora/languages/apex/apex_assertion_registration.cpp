// The assertion parser row of Apex (class files only).

#include "ApexConsecutiveAssertionsLexer.h"
#include "ApexConsecutiveAssertionsParser.h"
#include "hotspots_lumora/languages/apex/apex_repeated_assertions.hpp"
#include "hotspots_lumora/languages/assertion_parsers.hpp"

namespace hotspots_lumora::languages {

namespace {

const AssertionParserRegistration apex_assertion_rows({
    {".cls", "Apex",
     make_assertion_parser("apex-consecutive-assertions",
                           parser_spec<generated::ApexConsecutiveAssertionsLexer,
                                       generated::ApexConsecutiveAssertionsParser, ApexRepeatedAssertions>(
                               [](generated::ApexConsecutiveAssertionsParser& p) { return p.singlefunctionscope(); }))},
});

}  // namespace

}  // namespace hotspots_lumora::languages
