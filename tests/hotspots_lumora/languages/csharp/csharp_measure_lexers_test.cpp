// The hand-written C# nesting and assertion lexers against the generated ones: the same tokens
// (type, span, line, column) on the cases where the longest-match rules are subtle, on texts
// stitched from the pieces those rules turn on, and the same refusal of runaway nesting.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CSharpComplexityLexer.h"
#include "CSharpConsecutiveAssertionsLexer.h"
#include "CSharpNestedComplexityLexer.h"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/csharp/csharp_measure_lexers.hpp"
#include "hotspots_lumora/languages/decision_scan.hpp"
#include "support/lexed_tokens.hpp"
#include "support/stitched_texts.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

using vx_test::lexed;
using vx_test::show;
using GeneratedAssertions = hl::generated::CSharpConsecutiveAssertionsLexer;
using GeneratedNesting = hl::generated::CSharpNestedComplexityLexer;
using GeneratedComplexity = hl::generated::CSharpComplexityLexer;

std::vector<std::pair<std::size_t, int>> typed_lines(const std::vector<hl::NestingToken>& tokens) {
  std::vector<std::pair<std::size_t, int>> out;
  for (const auto& t : tokens) out.emplace_back(t.type, t.line);
  return out;
}

void expect_same_tokens(const std::string& text) {
  EXPECT_EQ(show(vx_test::source_tokens<hl::CSharpComplexityLexerTwin>(text), true),
            show(hl::lex_tokens<GeneratedComplexity>(text, lexed), true))
      << "complexity tokens on: " << text;
  EXPECT_EQ(hl::parsed_token_types<hl::CSharpComplexityLexerTwin>(text), hl::parsed_token_types<GeneratedComplexity>(text))
      << "complexity types as parsed on: " << text;
  EXPECT_EQ(show(hl::lex_csharp_nesting(text), true), show(hl::lex_tokens<GeneratedNesting>(text, lexed), true))
      << "nesting tokens on: " << text;
  EXPECT_EQ(typed_lines(hl::csharp_nesting_tokens(text)), typed_lines(hl::nesting_tokens_of<GeneratedNesting>(text)))
      << "nesting scan tokens on: " << text;
  EXPECT_EQ(vx_test::token_texts<hl::CSharpAssertionLexer>(text), vx_test::token_texts<GeneratedAssertions>(text))
      << "assertion token texts on: " << text;
  EXPECT_EQ(show(vx_test::source_tokens<hl::CSharpAssertionLexer>(text), true),
            show(hl::lex_tokens<GeneratedAssertions>(text, lexed), true))
      << "assertion tokens on: " << text;
}

TEST(CSharpMeasureLexers, GiveTheGeneratedLexersTokensOnSubtleCases) {
  const std::vector<std::string> cases = {
      "",
      "void f() {\n  if (a && b || c) { foreach (var x in y) { } } else while (d) do { } while (e);\n}\n",
      "Assert.AreEqual(1, x);\n  Assert.IsTrue(y); Assert.That(z);",
      // keywords only where a whole name spells them, in their own letter case
      "iff if1 _if If ELSE elsewhere fore foreach foreachx in inx int do done switch switches for_ while9",
      "a & b | c &&& d ||| e : f ; g ( h ) { i } [ j ] 0if 9 $x",
      // `Assert.` inside longer names and broken spellings
      "MyAssert.Fail(); Assert .X(); Assert; Asserts.X(); assert.x(); Assert.",
      // strings: escapes, a quote an escape could take, line breaks, unterminated
      R"("a\"b" x)", R"("\\" x ")", R"("\" ; )", "\"\\\"\n\" x", R"("\\\" y" z")", R"("" "" x)", "\"abc\ndef\" ;",
      R"(s = "\"" + x;)", "\"\\", "\"", R"("\\\\\")", "\"'\" '\"' \"\\n\"",
      // verbatim strings: doubled quotes, line breaks, unterminated, a doubled quote at the end
      "@\"a\"\"b\" x;", "@\"a\nb;\" ;", "@\"abc", "@\"a\"\"", "@\"a\"\"\" ;", "@\"\" @\"\"\"\" @", "@ \"x\" @@\"y\"",
      // character literals: plain, escaped, hex and unicode escapes, broken ones
      R"('a' '\'' '\\' '\n' '\x41' '\u00e9' '\x4g' 'ab' ''' '' ' x)", "'\n' '\\\n' ';'", "'", "'\\", "'a",
      R"('\x41)", "x'';",
      // the complexity lexer's operators and free-text directives
      "a?.b ?? c ? d : e => f = g == h ??? i?.?",
      "#region x { \"\n#regionY\n# pragma warning disable\n#error\tno ' quote\n#if (a && b)\n#endregionz ( ;",
      "#line 5 \"f.cs\"\r\n#nullable\n#  define X\n#undef\n#warn x",
      // conditions: after blanks, '(' or '!', up to a comment, a '/' that cannot go on or the line end
      "#if A || B\n#elif(C&&D)\n# if!E\n#if\n#iffy && x\n#elif A / B && C // D && E\n#if A /* B\n && C */ && D",
      "#if A / \n#if A /\\ && B\n#if A \\\n && B\r\n#if A \\ \t\r\n && B\n#if A \\x && B\n#if A \\",
      // directives, skipped to their line end
      "#if DEBUG\nif (a) { }\n#endregion x\r\n#\n # pragma\n#",
      // comments
      "/* Assert.X(); if ( */ x /*/ y */ /* no end", "// Assert.X();\nb(); // c\r\nd;", "a / b /", "/**/ /*/",
      "\r\r\n\n\r", "\t \t ;\t;",
      // non-ASCII and broken UTF-8
      "Assert.That(\"\xC3\xA9\", '\xE2\x82\xAC'); \xF0\x9F\x98\x80 ;", "x \xFF\xFE ; \xED\xA0\x80 ;",
  };
  for (const auto& text : cases) expect_same_tokens(text);
}

TEST(CSharpMeasureLexers, GiveTheGeneratedLexersTokensOnStitchedText) {
  const std::vector<std::string> pieces = {
      "'", "'", "\"", "\"", "\"\"", "@", "@\"", "\\", "\\", "/", "*", "/*", "*/", "//", "\n", "\r", "\r\n", " ",
      "\t", ";", "Assert.", "Assert", ".", "A", "x", "(", ")", "{", "}", "[", "]", "\xC3\xA9", "\xFF",
      "if", "else", "for", "foreach", "in", "while", "do", "switch", "&", "&&", "|", "||", ":", "#", "0", "a", "F", "_",
      "?", "?.", "??", "=", "=>", "case", "default", "catch", "continue", "goto", "region", "pragma", "line", "error",
      "elif", "!",
  };
  for (const auto& text : vx_test::stitched_texts(pieces, 6000, 20261229)) {
    expect_same_tokens(text);
    if (::testing::Test::HasFailure()) break;
  }
}

TEST(CSharpMeasureLexers, RefuseRunawayNestingAsTheGeneratedLexersDo) {
  for (const char* opener : {"{", "(", "["}) {
    std::string deep;
    for (std::size_t i = 0; i <= hl::kMaxBracketNesting; ++i) deep += opener;
    EXPECT_THROW(vx_test::source_tokens<hl::CSharpAssertionLexer>(deep), hl::NestingTooDeep) << opener;
    EXPECT_THROW(hl::lex_tokens<GeneratedAssertions>(deep, lexed), hl::NestingTooDeep) << opener;
    EXPECT_THROW(hl::csharp_nesting_tokens(deep), hl::NestingTooDeep) << opener;
    EXPECT_THROW(hl::parsed_token_types<hl::CSharpComplexityLexerTwin>(deep), hl::NestingTooDeep) << opener;
    EXPECT_THROW(hl::parsed_token_types<GeneratedComplexity>(deep), hl::NestingTooDeep) << opener;
    EXPECT_THROW(hl::nesting_tokens_of<GeneratedNesting>(deep), hl::NestingTooDeep) << opener;
  }
}

}  // namespace
