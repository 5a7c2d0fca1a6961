// The hand-written C# assertion lexer against the generated one: the same tokens (type, span,
// line, column) on the cases where the longest-match rules are subtle, on texts stitched from
// the pieces those rules turn on, and the same refusal of runaway nesting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CSharpConsecutiveAssertionsLexer.h"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/csharp/csharp_assertion_lexer.hpp"
#include "support/lexed_tokens.hpp"
#include "support/stitched_texts.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

using vx_test::lexed;
using vx_test::show;
using Generated = hl::generated::CSharpConsecutiveAssertionsLexer;

void expect_same_tokens(const std::string& text) {
  EXPECT_EQ(vx_test::token_texts<hl::CSharpAssertionLexer>(text), vx_test::token_texts<Generated>(text))
      << "token texts on: " << text;
  EXPECT_EQ(show(vx_test::source_tokens<hl::CSharpAssertionLexer>(text), true),
            show(hl::lex_tokens<Generated>(text, lexed), true))
      << "tokens on: " << text;
}

TEST(CSharpAssertionLexer, GivesTheGeneratedLexersTokensOnSubtleCases) {
  const std::vector<std::string> cases = {
      "",
      "Assert.AreEqual(1, x);\n  Assert.IsTrue(y); Assert.That(z);",
      // `Assert.` inside longer names and broken spellings
      "MyAssert.Fail(); Assert .X(); Assert; Asserts.X(); assert.x(); Assert.",
      // strings: escapes, a quote an escape could take, line breaks, unterminated
      R"("a\"b" x)", R"("\\" x ")", R"("\" ; )", "\"\\\"\n\" x", R"("\\\" y" z")", R"("" "" x)", "\"abc\ndef\" ;",
      R"(s = "\"" + x;)", "\"\\", "\"", R"("\\\\\")", "\"'\" '\"' \"\\n\"",
      // verbatim strings: doubled quotes, line breaks, unterminated, a doubled quote at the end
      "@\"a\"\"b\" x;", "@\"a\nb;\" ;", "@\"abc", "@\"a\"\"", "@\"a\"\"\" ;", "@\"\" @\"\"\"\" @", "@ \"x\" @@\"y\"",
      // one-character literals and what only looks like one
      "';' '\\'' '\\\\' 'ab' ''' '\n' ' x", "'", "''", "'a", "x'';",
      // comments
      "/* Assert.X(); */ x /*/ y */ /* no end", "// Assert.X();\nb(); // c\r\nd;", "a / b /", "/**/ /*/",
      "\r\r\n\n\r", "\t \t ;\t;",
      // non-ASCII and broken UTF-8
      "Assert.That(\"\xC3\xA9\", '\xE2\x82\xAC'); \xF0\x9F\x98\x80 ;", "x \xFF\xFE ; \xED\xA0\x80 ;",
  };
  for (const auto& text : cases) expect_same_tokens(text);
}

TEST(CSharpAssertionLexer, GivesTheGeneratedLexersTokensOnStitchedText) {
  const std::vector<std::string> pieces = {
      "'", "'", "\"", "\"", "\"\"", "@", "@\"", "\\", "\\", "/", "*", "/*", "*/", "//", "\n", "\r", "\r\n", " ",
      "\t", ";", "Assert.", "Assert", ".", "A", "x", "(", ")", "{", "}", "[", "]", "\xC3\xA9", "\xFF",
  };
  for (const auto& text : vx_test::stitched_texts(pieces, 6000, 20261229)) {
    expect_same_tokens(text);
    if (::testing::Test::HasFailure()) break;
  }
}

TEST(CSharpAssertionLexer, RefusesRunawayNestingAsTheGeneratedLexerDoes) {
  for (const char* opener : {"{", "(", "["}) {
    std::string deep;
    for (std::size_t i = 0; i <= hl::kMaxBracketNesting; ++i) deep += opener;
    EXPECT_THROW(vx_test::source_tokens<hl::CSharpAssertionLexer>(deep), hl::NestingTooDeep) << opener;
    EXPECT_THROW(hl::lex_tokens<Generated>(deep, lexed), hl::NestingTooDeep) << opener;
  }
}

}  // namespace
