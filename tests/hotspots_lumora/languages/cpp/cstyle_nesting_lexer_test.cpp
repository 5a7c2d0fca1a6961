// The hand-written C-family nesting lexer against the generated one: the same tokens (type,
// span, line, column) and token texts on the cases where the longest-match rules are subtle
// (directives and their continued lines, `if constexpr` and `if consteval`, keywords inside
// names, the grammar's literal tokens), on texts stitched from those pieces, on the C and C++
// fixtures (and a corpus folder where VX_CPP_CORPUS names one), and the same refusal of
// runaway nesting.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CStyleNestedComplexityLexer.h"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/cpp/cstyle_nesting_lexer.hpp"
#include "support/lexed_tokens.hpp"
#include "support/stitched_texts.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

using Generated = hl::generated::CStyleNestedComplexityLexer;

void expect_agreement(const std::string& text) {
  vx_test::expect_same_tokens<hl::CStyleNestingLexer, Generated>(text);
  EXPECT_EQ(vx_test::show(vx_test::source_tokens<hl::CStyleNestingLexer>(text), true),
            vx_test::show(hl::lex_tokens<Generated>(text, vx_test::lexed, hl::LexedOpeners::as_parsed), true))
      << "lexed as parsed on: " << text;
}

const std::vector<std::string> kCases = {
    "",
    "void f() {\n  if (a && b || c) { for (;;) { } } else while (d) do { } while (e);\n  switch (x) { case 1: ; }\n}\n",
    // keywords only where the whole name spells them
    "iff if1 _if If ELSE elsewhere fore for_ forx while9 do done switches x10 a_b",
    // if constexpr and if consteval, spaced, negated, cut short, run into a name
    "if constexpr (a) if\tconstexpr(b) ifconstexpr if constexprx if consteval { } if !consteval if! consteval "
    "if!consteval if ! consteval if !constevalx if const if !x if",
    // the grammar's literal tokens and the characters around them
    "!a != 0 1 10 01 2 1st x!y & | &&& ||| &| : ; ( ) { } [ ]",
    // directives: blanks after '#', conditions after a blank, '(' or '!', words run on
    "#if A\n#  if(B)\n# if!C\n#if\n#iffy\n#ifdef X\n#ifdefY\n#ifndef Z\n#else\n#elsewhere\n#elif A\n#endif\n#endifx\n#",
    // continued directive lines: a backslash and blanks before the break, a lone carriage return
    "#if A \\\n && B\n#if A \\ \t\r\n && B\n#if A \\x\n x\n#if A \\\r x\n#if A\\",
    "#define F(x) \\\n  { if (x) \\\n  }\nint a;\n#define G {\n#define\n#defined\n# define H \\",
    // strings and character literals: escapes, quotes an escape could take, unterminated
    R"("a\"b" x)", R"("\\" x ")", R"("\" ; )", "\"\\\"\n\" x", "\"", "\"\\", "'a' '\\'' '\\x7b' '\\173' '{' '' ''' 'ab' 1'000'000",
    "'\n' '\\\n' '\\", "'", "x'';",
    // comments, blanks (a form feed among them), line breaks, a lone carriage return
    "/* if ( */ x /*/ y */ /* no end", "// if (x) {\nb(); // c\r\nd;", "a / b /", "/**/ /*/", "\f\t if\r(x)\r\n\r{",
    // non-ASCII text
    "if (\xc3\xa9t\xc3\xa9) { \xce\xbb(); } // \xe2\x82\xac",
    // unmatched openers and closers
    "if (a { b ) } }", "{ ( { ( x",
};

bool c_family_file(const std::filesystem::path& path) {
  const std::string ext = path.extension().string();
  return ext == ".c" || ext == ".h" || ext == ".cc" || ext == ".cpp" || ext == ".hpp";
}

TEST(CStyleNestingLexer, AgreesWithTheGeneratedLexerOnSubtleCases) {
  for (const auto& text : kCases) {
    expect_agreement(text);
    if (::testing::Test::HasFailure()) return;
  }
}

TEST(CStyleNestingLexer, AgreesWithTheGeneratedLexerOnStitchedText) {
  const std::vector<std::string> pieces = {
      "if", "f", "constexpr", "consteval", "else", "for", "while", "do", "switch", "x", "_", "0", "1", "2", "!",
      "&", "|", "#", "define", "ifdef", "endif", "elif", "(", ")", "{", "}", ":", ";", "\"", "'", "\\", "/",
      "*", " ", "\t", "\f", "\n", "\r", "\xc3\xa9"};
  for (const auto& text : vx_test::stitched_texts(pieces, 6000, 20261231)) {
    expect_agreement(text);
    if (::testing::Test::HasFailure()) return;
  }
}

TEST(CStyleNestingLexer, AgreesWithTheGeneratedLexerOnFiles) {
  vx_test::for_fixtures_and_corpus(c_family_file, "VX_CPP_CORPUS", expect_agreement);
}

TEST(CStyleNestingLexer, RefusesRunawayNestingAsTheGeneratedLexerDoes) {
  vx_test::expect_both_refuse_runaway_nesting<hl::CStyleNestingLexer, Generated>();
}

}  // namespace
