// The assertion parser row of C#.

#include "CSharpConsecutiveAssertionsLexer.h"
#include "CSharpConsecutiveAssertionsParser.h"
#include "hotspots_lumora/languages/assertion_parsers.hpp"
#include "hotspots_lumora/languages/csharp/csharp_repeated_assertions.hpp"

namespace hotspots_lumora::languages {

namespace {

const AssertionParserRegistration csharp_assertion_rows({
    {".cs", "C#",
     make_assertion_parser(
         "csharp-consecutive-assertions",
         parser_spec<generated::CSharpConsecutiveAssertionsLexer, generated::CSharpConsecutiveAssertionsParser,
                     CSharpRepeatedAssertions>(
             [](generated::CSharpConsecutiveAssertionsParser& p) { return p.singlefunctionscope(); }))},
});

}  // namespace

}  // namespace hotspots_lumora::languages
