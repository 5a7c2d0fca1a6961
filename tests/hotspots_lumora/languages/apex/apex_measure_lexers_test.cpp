// The hand-written Apex complexity, nesting, function-scan and assertion lexers against the
// generated ones: the same tokens (type, span, line, column) on the cases where the longest-match rules
// are subtle, on texts stitched from the pieces those rules turn on, the same refusal of
// runaway nesting, and the scan tokens as a parser reads them through a stream.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ApexComplexityLexer.h"
#include "ApexConsecutiveAssertionsLexer.h"
#include "ApexLexer.h"
#include "ApexNestedComplexityLexer.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/apex/apex_measure_lexers.hpp"
#include "hotspots_lumora/languages/measures/decision_scan.hpp"
#include "support/lexed_tokens.hpp"
#include "support/stitched_texts.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

using vx_test::lexed;
using vx_test::show;

template <class Lexer>
std::vector<hl::LexedToken> generated_tokens(const std::string& text) {
  return hl::lex_tokens<Lexer>(text, lexed);
}

void expect_same_scan_tokens(const std::string& text) {
  EXPECT_EQ(vx_test::token_texts<hl::ApexScanLexer>(text), vx_test::token_texts<hl::generated::ApexLexer>(text))
      << "scan token texts on: " << text;
  EXPECT_EQ(show(vx_test::source_tokens<hl::ApexScanLexer>(text), true),
            show(generated_tokens<hl::generated::ApexLexer>(text), true))
      << "scan lexer on: " << text;
}

// What the complexity count and the nesting scan read of the measure lexers' tokens, as the
// fast walk gives it and as the full tokens give it.
void expect_same_measure_readings(const std::string& text) {
  EXPECT_EQ(hl::apex_complexity_types(text), hl::token_types_of(hl::lex_apex_complexity(text)))
      << "complexity types on: " << text;
  const auto typed_lines = [](const std::vector<hl::NestingToken>& tokens) {
    std::vector<std::pair<std::size_t, int>> out;
    for (const auto& t : tokens) out.emplace_back(t.type, t.line);
    return out;
  };
  EXPECT_EQ(typed_lines(hl::apex_nesting_tokens(text)), typed_lines(hl::nesting_tokens_from(hl::lex_apex_nesting(text))))
      << "nesting tokens on: " << text;
}

void expect_same_tokens(const std::string& text) {
  expect_same_scan_tokens(text);
  expect_same_measure_readings(text);
  EXPECT_EQ(vx_test::token_texts<hl::ApexAssertionLexer>(text),
            vx_test::token_texts<hl::generated::ApexConsecutiveAssertionsLexer>(text))
      << "assertion token texts on: " << text;
  EXPECT_EQ(show(vx_test::source_tokens<hl::ApexAssertionLexer>(text), true),
            show(generated_tokens<hl::generated::ApexConsecutiveAssertionsLexer>(text), true))
      << "assertion lexer on: " << text;
  EXPECT_EQ(show(hl::lex_apex_complexity(text), true), show(generated_tokens<hl::generated::ApexComplexityLexer>(text), true))
      << "complexity lexer on: " << text;
  EXPECT_EQ(show(hl::lex_apex_nesting(text), true),
            show(generated_tokens<hl::generated::ApexNestedComplexityLexer>(text), true))
      << "nesting lexer on: " << text;
}

TEST(ApexMeasureLexers, GiveTheGeneratedLexersTokensOnSubtleCases) {
  const std::vector<std::string> cases = {
      "",
      "void f() {\n  if (a && b || c ? d : e) { return; }\n}\n",
      // string literals: escapes, a quote an escape could take, line breaks, unterminated
      R"('a\'b' x)", R"('\\' x ')", R"('\' ; )", "'\\'\n' x", R"('\\\' y' z')", R"('' '' x)", "'abc\ndef' if",
      R"('a\b\'c\\')", R"(s = '\'' + x;)", "'\\", "'", R"('\\\\\')", "'\"' \"x\" '\\n'",
      // comments
      "/* if ( */ x /*/ y */ /* no end", "// if (a) {\nb(); // c\r\nd;", "a / b /", "/**/ /*/", "/* a */ /* b",
      // keywords inside words, identifiers, line ends
      "notify(); elseif (x) ifx(); iff (y); _if (z); do1 { } doo whenever when(x) dowhile", "\r\r\n\n\r",
      "\t \t if\t(x)", "for(;;) while(x) catch (e) throw e; when 1 { } returnx; switch on y {}",
      "A1_b if1 _ __ 9if else_ Else IF",
      // non-ASCII and broken UTF-8
      "if (\xC3\xA9 && '\xE2\x82\xAC') { '\xC3\xA9' }", "x \xFF\xFE if (a) \xED\xA0\x80 ;",
      "[SELECT Id FROM Account WHERE Name = :n AND x != null] & | &&& |||",
      // the scan lexer's literals, keywords, dotted names and quoted characters
      "public class A { private String x = 'a'; public Integer y { get; set; } final List<Id>[] z; ~A() { } }",
      "trigger T on Account (before insert) { new X(); } triggers on1 getx set.x get .class .classes a.b.c a.b. .a",
      ".a.b ..a.b a..b x.1 1.5 1abc a$b Foo.class .class.x class.x new.x newer ''' '' 'a' '\\'' ' '\n' 'x",
      "System.assertEquals(1, x); assert y; reassert('assert;'); System.asser System .assert Assert.isTrue(a);",
      "'''' ''''' '\\'' a[] b[ ] c[[]] <<>> ,== ~~ '\n'' ''\n'",
      // keywords in any letter case, and longer words that stay names
      "Public Class A { Get; SET { } } TRIGGER T ON x NeW y FINAL z Foo.CLASS .Class .CLASSES IF (a) ELSE If",
      "For (;;) WHILE (x) When Do Catch (e) THROW e; RETURN iFF ifX Classes Getter rethrow shouldThrow x",
      "SYSTEM.ASSERT(x); Assert.areEqual(a, b); system.assertEquals(c); ASSERTx; System.Asser",
      // the null-coalescing operator beside a lone '?' and a safe navigation
      "a ?? b ??? c ???? d?.e ? f : g '??' /* ?? */ ?",
  };
  for (const auto& text : cases) expect_same_tokens(text);
}

TEST(ApexMeasureLexers, GiveTheGeneratedLexersTokensOnStitchedText) {
  const std::vector<std::string> pieces = {
      "'",  "'",   "\\",    "\\",  "/",   "*",   "/*",     "*/",    "//",   "\n",  "\r",  "\r\n",  " ",
      "\t", "if",  "else",  "for", "while", "do", "when", "catch", "throw", "return", "0", "9",  "A",
      "f",  "x",   "_",     "$",   "&",   "&&",  "|",      "||",    "?",    "??",   "(",   ")",   "{",   "}",
      "[",  "]",   ":",     ";",   "\"",  "\xC3\xA9", "\xFF", ".", ".", "[]", "<", ">", ",", "=", "~",
      "class", "trigger", "new", "get", "set", "on", "final", ".class", "a.b", "assert", "System.assert", "System",
      "IF", "Else", "FOR", "While", "DO", "When", "CATCH", "Throw", "Return", "Class", "TRIGGER", "New", "GET", "Set",
      "ON", "Final", ".CLASS", "ASSERT", "system.Assert",
  };
  for (const auto& text : vx_test::stitched_texts(pieces, 6000, 20261228)) {
    expect_same_tokens(text);
    if (::testing::Test::HasFailure()) break;
  }
}

TEST(ApexMeasureLexers, RefuseRunawayNestingAsTheGeneratedLexersDo) {
  for (const char* opener : {"{", "(", "["}) {
    std::string deep;
    for (std::size_t i = 0; i <= hl::kMaxBracketNesting; ++i) deep += opener;
    EXPECT_THROW(hl::lex_apex_complexity(deep), hl::NestingTooDeep) << opener;
    EXPECT_THROW(hl::lex_apex_nesting(deep), hl::NestingTooDeep) << opener;
    EXPECT_THROW(hl::apex_complexity_types(deep), hl::NestingTooDeep) << opener;
    EXPECT_THROW(hl::apex_nesting_tokens(deep), hl::NestingTooDeep) << opener;
    EXPECT_THROW(vx_test::source_tokens<hl::ApexScanLexer>(deep), hl::NestingTooDeep) << opener;
    EXPECT_THROW(vx_test::source_tokens<hl::ApexAssertionLexer>(deep), hl::NestingTooDeep) << opener;
    EXPECT_THROW(generated_tokens<hl::generated::ApexNestedComplexityLexer>(deep), hl::NestingTooDeep) << opener;
  }
  std::string flat;
  for (std::size_t i = 0; i <= hl::kMaxBracketNesting; ++i) flat += "a < b; (x) [y] {z} ";
  EXPECT_NO_THROW(hl::lex_apex_complexity(flat));
  EXPECT_NO_THROW(hl::lex_apex_nesting(flat));
  EXPECT_NO_THROW(vx_test::source_tokens<hl::ApexScanLexer>(flat));
  // Past the limit of openers the walks check the nesting token by token, and agree with the
  // full lexing.
  expect_same_measure_readings(flat);
  expect_same_measure_readings(std::string(hl::kMaxBracketNesting, '<') + " x > if (a) {\n}");
}

}  // namespace
