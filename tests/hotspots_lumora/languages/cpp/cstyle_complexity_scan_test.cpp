// The one-pass C-family decision count against the complexity grammar's own parse, on texts
// stitched together from the fragments where the grammar's patterns start, stop or overlap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CStyleComplexityLexer.h"
#include "CStyleComplexityParser.h"
#include "hotspots_lumora/languages/cpp/cstyle_complexity_counter.hpp"
#include "hotspots_lumora/languages/cpp/cstyle_complexity_scan.hpp"
#include "support/decision_count_cases.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

namespace {

int by_grammar(const std::string& text) {
  static const auto grammar =
      hr::cc_parser_for<hl::generated::CStyleComplexityLexer, hl::generated::CStyleComplexityParser,
                        hl::CStyleComplexityCounter>("cstyle-complexity-grammar");
  return (*grammar)("a.c", text);
}

TEST(CStyleComplexityScan, AgreesWithTheGrammarOnStitchedFragments) {
  const std::vector<std::string> fragments = {
      " ",     "\t",   "\n",    "\r\n",    "if",       "for",    "foreach", "while", "case",    "default",
      "catch", "throw", "goto", "continue", "return",  "(",      ")",       ":",     ";",       "{",
      "}",     "&&",   "||",    "?",       "x",        "else",   "\"s (\"", "\"a\\\"b\"", "/* c */", "// if (\n",
      "'\"'",  "é",    "'?'",   "'\\''",  "'{'",      "1'000",  "'",       "if constexpr", "constexpr",
      "#",     "# ",   "#\t",   "if consteval", "if !consteval", "consteval", "!",
  };
  for (const char* extension : {".c", ".cpp", ".m", ".mm", ".efx"}) {
    ASSERT_NE(hr::complexity_parser_for(extension), nullptr) << extension;
    vx_test::expect_decisions_agree_with_grammar(std::string("a") + extension, fragments, 400, 20261228, by_grammar);
  }
}

// A text without any keyword or operator a decision needs is answered without lexing, yet as
// its lexing would: interruption and runaway nesting still end it.
TEST(CStyleComplexityScan, ATextWithoutDecisionWordsAnswersAsALexedOne) {
  vx_test::expect_plain_text_answers_as_lexed("a.c", "return name;", {std::string(5000, '[')}, "return name;");
}

}  // namespace
