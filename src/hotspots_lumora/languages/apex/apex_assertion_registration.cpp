// The assertion parser row of Apex (class files only): the tokens of the hand-written twin of the
// assertion lexer, in one pass where it can and through the grammar where it cannot.

#include "ApexConsecutiveAssertionsLexer.h"
#include "ApexConsecutiveAssertionsParser.h"
#include "hotspots_lumora/languages/apex/apex_measure_lexers.hpp"
#include "hotspots_lumora/languages/apex/apex_repeated_assertions.hpp"
#include "hotspots_lumora/languages/apex/apex_words.hpp"
#include "hotspots_lumora/languages/lexing/word_spellings.hpp"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"

namespace hotspots_lumora::languages {

namespace {

using L = generated::ApexConsecutiveAssertionsLexer;

const AssertionParserRegistration apex_assertion_rows({".cls"}, [] {
  return AssertionParserRegistration::Rows{
    {".cls", "Apex",
     statement_run_assertion_parser(
         "apex-consecutive-assertions",
         parser_spec<ApexAssertionLexer, generated::ApexConsecutiveAssertionsParser, ApexRepeatedAssertions>(
             [](generated::ApexConsecutiveAssertionsParser& p) { return p.singlefunctionscope(); }),
         // `assert`, which `system.assert` holds too
         word_spellings<apex::kAssertionStarts<L>>().back(), L::SEMICOLON,
         [](std::size_t type) { return lists_type(apex::kAssertionStarts<L>, type); }, WordCase::any)},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
