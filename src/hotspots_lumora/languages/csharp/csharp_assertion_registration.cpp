// The assertion parser row of C#: the tokens of the hand-written twin of the assertion lexer.

#include "CSharpConsecutiveAssertionsLexer.h"
#include "CSharpConsecutiveAssertionsParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/csharp/csharp_measure_lexers.hpp"
#include "hotspots_lumora/languages/csharp/csharp_repeated_assertions.hpp"

namespace hotspots_lumora::languages {

namespace {

using L = generated::CSharpConsecutiveAssertionsLexer;

// The token types tested here are numbers of the generated lexer, though CSharpAssertionLexer
// supplies the tokens: its hand-written lexing labels them with the same constants. The text
// "Assert." is also the exact spelling that lexing turns into ASSERT_START, so the text, the
// predicate and the lexing have to change together.
const AssertionParserRegistration csharp_assertion_rows({".cs"}, [] {
  return AssertionParserRegistration::Rows{
    {".cs", "C#",
     statement_run_assertion_parser(
         "csharp-consecutive-assertions",
         parser_spec<CSharpAssertionLexer, generated::CSharpConsecutiveAssertionsParser, CSharpRepeatedAssertions>(
             [](generated::CSharpConsecutiveAssertionsParser& p) { return p.singlefunctionscope(); }),
         "Assert.", L::SEMICOLON, [](std::size_t type) { return type == L::ASSERT_START; })},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
