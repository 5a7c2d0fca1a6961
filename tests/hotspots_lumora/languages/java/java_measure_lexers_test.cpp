// The hand-written complexity, nesting, assertion and scan lexers against the generated ones:
// the same tokens (type, span, line; column too for the scan and assertion lexers) on the
// cases where the longest-match rules are subtle, on random text built of the pieces those
// rules turn on, and the same refusal of runaway nesting.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "JavaCohesionLexer.h"
#include "JavaComplexityLexer.h"
#include "JavaConsecutiveAssertionsLexer.h"
#include "JavaMicroLexer.h"
#include "JavaNestedComplexityLexer.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/measures/decision_scan.hpp"
#include "hotspots_lumora/languages/java/java_complexity_scan.hpp"
#include "hotspots_lumora/languages/java/java_measure_lexers.hpp"
#include "support/lexed_tokens.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

using vx_test::for_random_texts;
using vx_test::lexed;
using vx_test::show;
using vx_test::token_texts;

template <class Lexer>
std::vector<hl::LexedToken> generated_tokens(const std::string& text) {
  return hl::lex_tokens<Lexer>(text, lexed);
}

// The scan lexer's tokens as a parser reads them: through the token source, in a stream.
std::vector<hl::LexedToken> scan_source_tokens(const std::string& text) {
  return vx_test::source_tokens<hl::JavaScanLexer>(text);
}

void expect_same_scan_tokens(const std::string& text) {
  EXPECT_EQ(token_texts<hl::JavaScanLexer>(text), token_texts<hl::generated::JavaMicroLexer>(text))
      << "scan token texts on: " << text;
  const std::string hand = show(scan_source_tokens(text), true);
  EXPECT_EQ(hand, show(generated_tokens<hl::generated::JavaMicroLexer>(text), true)) << "scan lexer on: " << text;
  EXPECT_EQ(hand, show(generated_tokens<hl::generated::JavaCohesionLexer>(text), true))
      << "cohesion lexer on: " << text;
}

std::vector<std::pair<std::size_t, int>> typed_lines(const std::vector<hl::NestingToken>& tokens) {
  std::vector<std::pair<std::size_t, int>> out;
  for (const auto& t : tokens) out.emplace_back(t.type, t.line);
  return out;
}

// The complexity types with each run of lone characters as one.
std::vector<std::size_t> lone_runs_as_one(const std::vector<std::size_t>& types) {
  std::vector<std::size_t> out;
  for (const std::size_t type : types)
    if (type != hl::generated::JavaComplexityLexer::ANY_CHAR || out.empty() || out.back() != type) out.push_back(type);
  return out;
}

// What the complexity count and the nesting scan read of the measure lexers' tokens, as the
// fast walks give it, as the one walk for both measures gives it (whichever measure asks
// first, the other taking what it kept), and as the full tokens give it; and the count of the
// types with lone runs as one is the count of the full types.
void expect_same_measure_readings(const std::string& text) {
  const std::vector<std::size_t> types = hl::token_types_of(hl::lex_java_complexity(text));
  const std::vector<std::size_t> decision_types = lone_runs_as_one(types);
  const auto lines = typed_lines(hl::nesting_tokens_from(hl::lex_java_nesting(text)));
  EXPECT_EQ(hl::java_complexity_types(text), types) << "complexity types on: " << text;
  EXPECT_EQ(typed_lines(hl::java_nesting_tokens(text)), lines) << "nesting tokens on: " << text;
  EXPECT_EQ(hl::java_decision_types_kept(text), decision_types) << "complexity first, complexity types on: " << text;
  EXPECT_EQ(typed_lines(hl::java_nesting_tokens_kept(text)), lines) << "complexity first, nesting tokens on: " << text;
  EXPECT_EQ(typed_lines(hl::java_nesting_tokens_kept(text)), lines) << "nesting first, nesting tokens on: " << text;
  EXPECT_EQ(hl::java_decision_types_kept(text), decision_types) << "nesting first, complexity types on: " << text;
  EXPECT_EQ(hl::count_java_decisions(decision_types), hl::count_java_decisions(types)) << "decisions on: " << text;
}

// The assertion lexer's tokens with each run of abutting lone characters as one token.
std::vector<hl::LexedToken> lone_runs_joined(const std::vector<hl::LexedToken>& tokens) {
  using AL = hl::generated::JavaConsecutiveAssertionsLexer;
  std::vector<hl::LexedToken> out;
  for (const hl::LexedToken& t : tokens) {
    if (t.type == AL::ANY_CHAR && !out.empty() && out.back().type == AL::ANY_CHAR && out.back().stop + 1 == t.start) {
      out.back().stop = t.stop;
    } else {
      out.push_back(t);
    }
  }
  return out;
}

void expect_same_assertion_runs(const std::string& text) {
  const std::u32string chars = hl::decode_utf8_lenient(text);
  EXPECT_EQ(show(hl::java_assertion_tokens(chars), true), show(lone_runs_joined(hl::lex_java_assertions(chars)), true))
      << "assertion runs on: " << text;
}

void expect_same_tokens(const std::string& text) {
  EXPECT_EQ(show(hl::lex_java_complexity(text)), show(generated_tokens<hl::generated::JavaComplexityLexer>(text)))
      << "complexity lexer on: " << text;
  EXPECT_EQ(show(hl::lex_java_nesting(text)), show(generated_tokens<hl::generated::JavaNestedComplexityLexer>(text)))
      << "nesting lexer on: " << text;
  expect_same_measure_readings(text);
  EXPECT_EQ(show(hl::lex_java_assertions(hl::decode_utf8_lenient(text)), true),
            show(generated_tokens<hl::generated::JavaConsecutiveAssertionsLexer>(text), true))
      << "assertion lexer on: " << text;
  expect_same_assertion_runs(text);
}

TEST(JavaMeasureLexers, GiveTheGeneratedLexersTokensOnSubtleCases) {
  const std::vector<std::string> cases = {
      "",
      "void f() {\n  if (a && b || c ? d : e) { return; }\n}\n",
      // string literals: escapes, a quote an escape could take, unterminated, line breaks
      R"("a\"b" x)", R"("\\" x ")", R"("\" ; )", "\"\\\"\n\" x", R"("\\\" y" z")", R"("" "" x)",
      "\"abc\n\"", R"("a\b\"c\\")", R"(s = "\"" + x;)", "\"\\", "\"", R"("\\\\\")",
      // text blocks against literals
      "\"\"\"\nif (a) {\n\"\"\" x", "\"\"\"\"\"\"\"\"", "\"\"\"\"\"", "\"\"\" no end", "\"\"\"a\"\"\"\"",
      // character literals
      "'a' '\\n' '\\u0041' '\\uu00e9' '\\012' '\\0' '\\01' '\\'' ''' '\\u004' '\\uZ' '\\777' '\\7777'",
      "'\n' '\\\n' 'ab' '\"' '\\\"' '", "c = '{';", "'\\u0041",
      // comments
      "/* if ( */ x /*/ y */ /* no end", "// if (a) {\nb(); // c\r\nd;", "a / b /", "/**/ /*/",
      // keywords inside words, identifiers, line ends
      "notify(); elsif (x) ifx(); iff (y); _if (z); do1 { } doo x$if(y)", "\r\r\n\n\r", "\t \t if\t(x)",
      "for(;;) while(x) catch (e) throw e; case 1: casex; returnx; switch(y) {}",
      // non-ASCII and broken UTF-8
      "if (\xC3\xA9 && \"\xE2\x82\xAC\") { '\xC3\xA9' }", "x \xFF\xFE if (a) \xED\xA0\x80 ;",
      "List<List<Map<String, Integer>>> m = a < b ? c : d >> 2;",
      // assertions, verbatim strings
      "assertEquals(1, x); assert y; reassert(\"assert;\"); // assert;\n/* assert; */ 'a' assertassert",
      "@\"a\" b \"c\" @\"x\"\"y\" z\"; @\"no end @ @\"\" @\"\"\"\" @\"\"\"x\" @\"a\nb\" q",
  };
  for (const auto& text : cases) expect_same_tokens(text);
}

TEST(JavaMeasureLexers, ScanLexerGivesTheGeneratedLexersTokensOnSubtleCases) {
  const std::vector<std::string> cases = {
      "",
      "package a.b;\n\npublic class A<T> extends B implements C {\n  private int x = 1, y[] = {};\n"
      "  @Override @A(x = \"s\", y = {1, 2}) public static <T> List<T>[] f(final String... a, int b[]) throws E {\n"
      "    return new A() { };\n  }\n}\n",
      // keywords against names and dotted names
      "class classes class.x x.class new newer new.x enum enumx record records interface interfaces$",
      "throws private protected public final static abstract transient synchronized volatile volatilex _static $final",
      "Foo.class .class .classes .class.x a.b.c a.b. .a .a.b ..a.b ... .... .. a..b x.1 1.5 1abc a$b.$c",
      // literals, text blocks, character literals (any one character between quotes, skipped)
      R"("a\"b" x)", R"("\\" x ")", R"("\" ; )", "\"\\\"\n\" x", R"("" "" x)", "\"abc\n\"", "\"\\", "\"",
      "\"\"\"\nclass A {\n\"\"\" x", "\"\"\"\"\"\"\"\"", "\"\"\"\"\"", "\"\"\" no end \"\"\" two",
      "'a' '\\n' '\n' ''' '' 'ab' '{' '\\'' '", "c = '}'; d = '{';",
      // comments, line ends, brackets
      "/* class A { */ x /*/ y */ /* no end", "// class A {\nb(); // c\r\nd;", "a / b /", "/**/ /*/ /* a /* b */ c */",
      "\r\r\n\n\r x \f y", "a[] b[ ] c[[]] d[]] <<>> ,=== @@", "\t \t f\t(x) {\n\t}",
      // non-ASCII and broken UTF-8
      "class \xC3\xA9t\xC3\xA9 { void f\xC3\xA9() { \"\xE2\x82\xAC\" } }", "x \xFF\xFE class A \xED\xA0\x80 ;",
  };
  for (const auto& text : cases) expect_same_scan_tokens(text);
}

TEST(JavaMeasureLexers, ScanLexerGivesTheGeneratedLexersTokensOnRandomText) {
  const std::vector<std::string> pieces = {
      "\"", "\"", "\"\"\"", "'", "'", "\\", "/", "*", "/*", "*/", "//", "\n", "\r", "\r\n", " ", "\t", ".", ".",
      "...", "[", "]", "[]", "class", "new", "enum", "record", "public", "static", "throws", "interface", "synchronized",
      "a", "x", "_", "$", "0", "9", "(", ")", "{", "}", ";", "@", "<", ">", ",", "=", "?", "\xC3\xA9", "\xFF",
  };
  for_random_texts(pieces, 20261228, expect_same_scan_tokens);
}

TEST(JavaMeasureLexers, GiveTheGeneratedLexersTokensOnRandomText) {
  const std::vector<std::string> pieces = {
      "\"", "\"", "\"\"\"", "'", "'", "\\", "\\", "/", "*", "/*", "*/", "//", "\n", "\r", "\r\n", " ", "\t",
      "if", "else", "for", "while", "do", "switch", "case", "catch", "throw", "return", "u", "0", "7", "9", "A",
      "f", "x", "_", "$", "&", "&&", "|", "||", "?", "(", ")", "{", "}", "[", "]", ":", ";", "<", ">", "=",
      "\xC3\xA9", "\xFF", "assert", "asser", "@", "@\"",
  };
  for_random_texts(pieces, 20261227, expect_same_tokens);
}

// A source keeps answering after EOF (a stream may ask again): EOF each time, at the
// generated lexer's place, and the source's own position stays there too (before EOF the
// hand-written source reports the last token's start, which no parse reads).
template <class Source>
std::string past_the_end(const std::string& text) {
  hl::LenientInputStream chars(text);
  Source source(&chars);
  std::string out;
  for (int i = 0; i < 64; ++i) {
    const auto t = source.nextToken();
    out += std::to_string(t->getType()) + "@" + std::to_string(t->getLine()) + "." +
           std::to_string(t->getCharPositionInLine());
    if (t->getType() == antlr4::Token::EOF)
      out += "/" + std::to_string(source.getLine()) + "." + std::to_string(source.getCharPositionInLine());
    out += " ";
  }
  return out;
}

TEST(JavaMeasureLexers, ScanLexerGoesOnGivingEofAsTheGeneratedLexerDoes) {
  for (const std::string text : {"", "x", "class A {\n  void f() { g(); }\n}\n", "a\n\n  b"}) {
    EXPECT_EQ(past_the_end<hl::JavaScanLexer>(text), past_the_end<hl::generated::JavaMicroLexer>(text)) << text;
  }
}

TEST(JavaMeasureLexers, RefuseRunawayNestingAsTheGeneratedLexersDo) {
  for (const char* opener : {"{", "(", "[", "<"}) {
    std::string deep;
    for (std::size_t i = 0; i <= hl::kMaxBracketNesting; ++i) deep += opener;
    EXPECT_THROW(hl::lex_java_complexity(deep), hl::NestingTooDeep) << opener;
    EXPECT_THROW(hl::lex_java_nesting(deep), hl::NestingTooDeep) << opener;
    EXPECT_THROW(hl::java_decision_types_kept(deep), hl::NestingTooDeep) << opener;
    EXPECT_THROW(hl::java_nesting_tokens_kept(deep), hl::NestingTooDeep) << opener;
    EXPECT_THROW(hl::java_nesting_tokens_kept("if (x) " + deep), hl::NestingTooDeep) << opener;
    EXPECT_THROW(scan_source_tokens(deep), hl::NestingTooDeep) << opener;
    EXPECT_THROW(hl::lex_java_assertions(hl::decode_utf8_lenient(deep)), hl::NestingTooDeep) << opener;
    EXPECT_THROW(hl::java_assertion_tokens(hl::decode_utf8_lenient("assert x; " + deep)), hl::NestingTooDeep) << opener;
    EXPECT_THROW(generated_tokens<hl::generated::JavaNestedComplexityLexer>(deep), hl::NestingTooDeep) << opener;
  }
  // comparisons that a statement end cuts off, and closed brackets, are no nesting
  std::string flat;
  for (std::size_t i = 0; i <= hl::kMaxBracketNesting; ++i) flat += "a < b; (x) [y] {z} ";
  EXPECT_NO_THROW(hl::lex_java_complexity(flat));
  EXPECT_NO_THROW(hl::lex_java_nesting(flat));
  // past the openers' bound the two measures' readings come from each lexing alone, still alike
  expect_same_measure_readings(flat + "if (a) { while (b) c(); }");
  expect_same_assertion_runs(flat + "assertEquals(a, b);\nassert c;");
  EXPECT_NO_THROW(scan_source_tokens(flat));
}

}  // namespace
