// The one-pass C-family decision count against the complexity grammar's own parse, on texts
// stitched together from the fragments where the grammar's patterns start, stop or overlap.
#include <gtest/gtest.h>

#include <filesystem>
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

void expect_same_tokens(const std::string& text) {
  EXPECT_EQ(vx_test::show(hl::lex_cstyle_complexity(text), true), vx_test::show(generated_tokens(text), true))
      << "on: " << text;
}

bool is_c_family(const std::filesystem::path& path) {
  const auto ext = path.extension().string();
  return ext == ".c" || ext == ".h" || ext == ".cpp" || ext == ".hpp" || ext == ".m" || ext == ".mm";
}

// The hand-written lexer the count reads against the generated one: the same tokens (type,
// span, line, column) where the longest-match rules are subtle, on the C-family fixtures and
// on random text of the pieces those rules turn on.
TEST(CStyleComplexityScan, HandLexerGivesTheGeneratedLexersTokens) {
  const std::vector<std::string> cases = {
      "",
      // strings: escapes, a quote an escape could take, unterminated, line breaks
      R"("a\"b" x)", R"("\\" x ")", R"("\" ; )", "\"\\\"\n\" x", R"("\\\" y" z")", "\"abc\n\"", "\"\\", "\"",
      // character literals: one character, escapes of any length, digit separators, unclosed
      R"('a' '\n' '\x7b' '\173' '\'' ''' '' 'ab' '\' '\\' 1'000'000 0x7f'ff)", "'\n' '\\\n' '\\a\\b' '\\ab", "'",
      // comments
      "/* if ( */ x /*/ y */ /* no end", "// if (a) {\nb(); // c\r\nd;", "a / b /", "/**/ /*/",
      // if, constexpr and consteval forms, keywords inside words
      "if constexpr (a) if  constexpr(b) ifconstexpr if\tconstexpr if consteval { if !consteval if ! consteval",
      "if!consteval if  !  consteval if consteva if !x if constexp iff foreach fore for forx",
      "notify(); rethrow e; trycatch(x) continued; gotox; casex: defaults: returned; while(x)",
      // directives, blanks and line ends, operators
      "# if (X)\n#\tendif\n#  else\n#\n# \t define",
      // conditional directive lines: up to a comment, a '/' or a backslash that cannot go on, or
      // the line end a backslash does not continue
      "#if A || B\n#elif(C&&D)\n# if!E\n#if\n#iffy && x\n#ifdef X\n#elif A / B && C // D && E\n#if A /* B\n && C */",
      "#if A / \n#if A /\\ && B\n#if A \\\n && B\r\n#if A \\ \t\r\n && B\n#if A \\x && B\n#if A \\",
      "#if A \\\r && B\n#if A '?' \"s\n\" ?", "\r\r\n\n\r \t if\t(x)", "a && b || c ? d : e & f | g;",
      // a form feed is a blank, alone, in a run of blanks or before a keyword
      "\f\nint f(void)", " \f\t\f if (x)", "case\f1: \fwhile\f(x)",
      // non-ASCII and broken UTF-8
      "if (\xC3\xA9 && \"\xE2\x82\xAC\") { '\xC3\xA9' }", "x \xFF\xFE if (a) \xED\xA0\x80 ;",
  };
  for (const auto& text : cases) expect_same_tokens(text);
  for (const auto& file : vx_test::fixtures_and_corpus(is_c_family, "VX_C_CORPUS")) {
    SCOPED_TRACE(file.string());
    expect_same_tokens(vx_test::read_file(file));
    if (::testing::Test::HasFailure()) return;
  }
  const std::vector<std::string> pieces = {
      "\"", "\"", "'", "'", "\\", "\\", "/", "*", "/*", "*/", "//", "\n", "\r", "\r\n", " ", "\t", "#", "!",
      "if", "constexpr", "consteval", "for", "each", "foreach", "while", "continue", "goto", "case", "default",
      "throw", "catch", "return", "x", "1", "&", "&&", "|", "||", "?", "(", ")", "{", "}", ":", ";", "\xC3\xA9", "\xFF",
      "\f",
  };
  vx_test::for_random_texts(pieces, 20261229, expect_same_tokens);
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
