// The hand-written C# measure lexers refuse runaway nesting as the generated ones do (their
// tokens are held to the generated lexers' by the fast-path register).
#include <gtest/gtest.h>

#include <string>

#include "CSharpComplexityLexer.h"
#include "CSharpConsecutiveAssertionsLexer.h"
#include "CSharpNestedComplexityLexer.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/csharp/csharp_measure_lexers.hpp"
#include "hotspots_lumora/languages/measures/decision_scan.hpp"
#include "support/lexed_tokens.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

using vx_test::lexed;
using GeneratedAssertions = hl::generated::CSharpConsecutiveAssertionsLexer;
using GeneratedNesting = hl::generated::CSharpNestedComplexityLexer;
using GeneratedComplexity = hl::generated::CSharpComplexityLexer;

// Each bracket kind gets a text of its own, so a lexer that counted only braces would still fail
// here for "(" or "[".
TEST(CSharpMeasureLexers, RefuseRunawayNestingAsTheGeneratedLexersDo) {
  for (const char* opener : {"{", "(", "["}) {
    std::string deep;
    // The bound is inclusive: i runs from 0 through kMaxBracketNesting, giving one opener more
    // than the limit (a limit of 3 would give four). Nothing is ever closed, so the depth only
    // grows.
    for (std::size_t i = 0; i <= hl::kMaxBracketNesting; ++i) deep += opener;
    // The assertion, nesting and complexity lexers are each checked in a hand-written and a
    // generated form. EXPECT_THROW lets the remaining checks run after a failure, and the streamed
    // opener names the bracket that failed.
    EXPECT_THROW(vx_test::source_tokens<hl::CSharpAssertionLexer>(deep), hl::NestingTooDeep) << opener;
    EXPECT_THROW(hl::lex_tokens<GeneratedAssertions>(deep, lexed), hl::NestingTooDeep) << opener;
    EXPECT_THROW(hl::csharp_nesting_tokens(deep), hl::NestingTooDeep) << opener;
    EXPECT_THROW(hl::parsed_token_types<hl::CSharpComplexityLexerTwin>(deep), hl::NestingTooDeep) << opener;
    EXPECT_THROW(hl::parsed_token_types<GeneratedComplexity>(deep), hl::NestingTooDeep) << opener;
    EXPECT_THROW(hl::nesting_tokens_of<GeneratedNesting>(deep), hl::NestingTooDeep) << opener;
  }
}

}  // namespace
