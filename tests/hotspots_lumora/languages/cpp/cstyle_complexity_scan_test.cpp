// The one-pass C-family decision count against the complexity grammar's own parse, on texts
// stitched together from the fragments where the grammar's patterns start, stop or overlap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CStyleComplexityLexer.h"
#include "CStyleComplexityParser.h"
#include "hotspots_lumora/languages/cpp/cstyle_complexity_counter.hpp"
#include "hotspots_lumora/languages/cpp/cstyle_complexity_scan.hpp"
#include "support/stitched_texts.hpp"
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
      "'\"'",  "é",
  };
  for (const char* extension : {".c", ".cpp", ".m", ".mm", ".efx"}) {
    const auto registered = hr::complexity_parser_for(extension);
    ASSERT_NE(registered, nullptr) << extension;
    for (const auto& text : vx_test::stitched_texts(fragments, 400, 20261228)) {
      EXPECT_EQ((*registered)(std::string("a") + extension, text), by_grammar(text)) << extension << ": " << text;
    }
  }
}

// A text without any keyword or operator a decision needs is answered without lexing, yet as
// its lexing would: interruption and runaway nesting still end it.
TEST(CStyleComplexityScan, ATextWithoutDecisionWordsAnswersAsALexedOne) {
  const auto parser = hr::complexity_parser_for(".c");
  EXPECT_EQ((*parser)("a.c", "return name;"), 0);
  EXPECT_THROW((*parser)("a.c", std::string(5000, '[')), hl::NestingTooDeep);
  auto token = veltarion::util::CancellationToken::create();
  veltarion::util::CancellationScope scope(token);
  token->cancel();
  EXPECT_THROW((*parser)("a.c", "return name;"), veltarion::util::Interrupted);
  EXPECT_FALSE(token->cancelled());
}

}  // namespace
