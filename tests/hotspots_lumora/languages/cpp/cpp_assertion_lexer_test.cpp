// The hand-written C and C++ assertion-block lexer and the one-pass reading of assertion runs
// against the generated lexer and the grammar: the same tokens (type, span, line, column) and
// the same groups, on the cases the longest-match rules and the Catch2 form turn on, on texts
// stitched from those pieces, on the C and C++ fixtures (and a corpus folder where
// VX_CPP_CORPUS names one), and the same refusal of runaway nesting.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CppConsecutiveAssertionsLexer.h"
#include "CppConsecutiveAssertionsParser.h"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/assertion_parsers.hpp"
#include "hotspots_lumora/languages/cpp/cpp_assertion_lexer.hpp"
#include "hotspots_lumora/languages/cpp/cpp_repeated_assertions.hpp"
#include "support/lexed_tokens.hpp"
#include "support/stitched_texts.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

using Generated = hl::generated::CppConsecutiveAssertionsLexer;

// The grammar's own reading: the generated lexer and the assertion parser over it.
hl::AssertionGroups grammar_groups(const std::string& body) {
  static const auto parser = hl::make_assertion_parser(
      "cpp-consecutive-assertions-grammar",
      hl::parser_spec<Generated, hl::generated::CppConsecutiveAssertionsParser, hl::CppRepeatedAssertions>(
          [](hl::generated::CppConsecutiveAssertionsParser& p) { return p.singlefunctionscope(); }));
  return parser->parse("a_test.cpp", body);
}

void expect_agreement(const std::string& text) {
  vx_test::expect_same_tokens<hl::CppAssertionLexer, Generated>(text);
  EXPECT_EQ(vx_test::show(vx_test::source_tokens<hl::CppAssertionLexer>(text), true),
            vx_test::show(hl::lex_tokens<Generated>(text, vx_test::lexed), true))
      << "lexed alone on: " << text;
  if (const auto fast = hl::cpp_assertion_groups(text)) {
    EXPECT_EQ(*fast, grammar_groups(text)) << "groups on: " << text;
  }
}

const std::vector<std::string> kCases = {
    "",
    "EXPECT_EQ(a, 1);\n\n// note\nASSERT_TRUE(b); /* c */ EXPECT_NE(x, y);",
    // words inside longer names, prefixes of longer words, words cut short
    "MY_EXPECT_TRUE(a); ASSERTX; ASSERT_; ASSERT; EXPECT; EXPECT_ ; XASSERT(y);",
    "CHECK CHECK_ CHECK_THROWS_A(x); CHECK_THROWS_ASX(y); CHECK_THROWS_MATCHES(a, b, c); CHECKPOINT(z);",
    "REQUIRE_THROWS_WITH(f(), \"m\"); REQUIRE_THA(x); REQUIRE_THAT(x, m); REQUIRE_FALSE(y);",
    "Assert::AreEqual(1, x); Assert::AreNotSame(a, b); Assert::IsNot(x); Assert:: IsTrue(y); Assert::Failure();",
    // the Catch2 form: '(' right after the word, then at least one token before ';'
    "CHECK(;", "CHECK(", "CHECK", "CHECK x;", "CHECK (x);", "REQUIRE /* c */ (y);", "CHECK();", "CHECK(x)",
    "CHECK(a); CHECK(; CHECK(b);", "REQUIRE(\"a;b\"); CHECK('x');",
    // strings: escapes, a quote an escape could take, line breaks, unterminated
    R"("a\"b" x)", R"("\\" x ")", R"("\" ; )", "\"\\\"\n\" x", R"("\\\" y" z")", R"("" "" x)", "\"abc\ndef\" ;",
    "\"", "\"\\", R"("\\\\\")", "\"'\" '\"' \"\\n\"",
    // character literals: any one character between the quotes, a line break or quote too
    "'a' ''' '\n' '\\n' ';' 'ab' '' ' x", "'", "'\\", "x'';",
    // comments, blanks (a form feed among them) and line breaks, a lone carriage return
    "/* ASSERT(x); */ x /*/ y */ /* no end", "// EXPECT_EQ(a, b);\nb(); // c\r\nd;", "a / b /", "/**/ /*/",
    "\f\t EXPECT_TRUE(a);\r EXPECT_TRUE(b);\r\n\rEXPECT_TRUE(c);",
    // non-ASCII text
    "EXPECT_EQ(\"\xc3\xa9t\xc3\xa9\", s); // \xe2\x82\xac\nASSERT_TRUE(\xce\xbb);",
    // unmatched openers and closers
    "ASSERT_TRUE((a);\n} EXPECT_EQ(b, [c);", "{ ( [ < EXPECT_TRUE(x); ) ] }",
};

bool c_family_file(const std::filesystem::path& path) {
  const std::string ext = path.extension().string();
  return ext == ".c" || ext == ".h" || ext == ".cc" || ext == ".cpp" || ext == ".hpp";
}

TEST(CppAssertionLexer, AgreesWithTheGeneratedLexerAndGrammarOnSubtleCases) {
  for (const auto& text : kCases) {
    expect_agreement(text);
    if (::testing::Test::HasFailure()) return;
  }
}

TEST(CppAssertionLexer, AgreesWithTheGeneratedLexerAndGrammarOnStitchedText) {
  const std::vector<std::string> pieces = {
      "EXPECT_", "ASSERT", "ASSERT_", "_", "EQ", "CHECK", "CHECK_THROWS", "_AS", "REQUIRE", "_THAT", "Assert::",
      "AreEqual", "IsTrue", "Fail", "(", ")", ";", "\"", "\\", "'", "/", "*", " ", "\t", "\f", "\n", "\r", "x",
      "{", "}", "[", "<", ",", ":", "\xc3\xa9"};
  for (const auto& text : vx_test::stitched_texts(pieces, 6000, 20261230)) {
    expect_agreement(text);
    if (::testing::Test::HasFailure()) return;
  }
}

TEST(CppAssertionLexer, AgreesWithTheGeneratedLexerAndGrammarOnFiles) {
  vx_test::for_fixtures_and_corpus(c_family_file, "VX_CPP_CORPUS", expect_agreement);
}

TEST(CppAssertionLexer, RefusesRunawayNestingAsTheGeneratedLexerDoes) {
  vx_test::expect_both_refuse_runaway_nesting<hl::CppAssertionLexer, Generated>();
}

}  // namespace
