// The hand-written lexer of the one-pass C-family decision count beyond its agreement with the
// generated lexer (which the fast-path register holds): runaway nesting, and texts answered
// without lexing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CStyleComplexityLexer.h"
#include "CStyleComplexityParser.h"
#include "hotspots_lumora/languages/cpp/cstyle_complexity_counter.hpp"
#include "hotspots_lumora/languages/cpp/cstyle_complexity_scan.hpp"
#include "support/decision_count_cases.hpp"
#include "support/lexed_tokens.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

namespace {

std::vector<hl::LexedToken> generated_tokens(const std::string& text) {
  return hl::lex_tokens<hl::generated::CStyleComplexityLexer>(text, vx_test::lexed);
}

TEST(CStyleComplexityScan, HandLexerRefusesRunawayNestingAsTheGeneratedLexerDoes) {
  for (const char* opener : {"{", "(", "["}) {
    std::string deep;
    for (std::size_t i = 0; i <= hl::kMaxBracketNesting; ++i) deep += opener;
    EXPECT_THROW(hl::lex_cstyle_complexity(deep), hl::NestingTooDeep) << opener;
    EXPECT_THROW(generated_tokens(deep), hl::NestingTooDeep) << opener;
  }
}

// A text without any keyword or operator a decision needs is answered without lexing, yet as
// its lexing would: interruption and runaway nesting still end it.
TEST(CStyleComplexityScan, ATextWithoutDecisionWordsAnswersAsALexedOne) {
  vx_test::expect_plain_text_answers_as_lexed("a.c", "return name;", {std::string(5000, '[')}, "return name;");
}

}  // namespace
