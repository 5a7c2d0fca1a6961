// The one-pass Java decision count against the complexity grammar's own parse, on texts
// stitched together from the fragments where the grammar's patterns start, stop or overlap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JavaComplexityLexer.h"
#include "JavaComplexityParser.h"
#include "hotspots_lumora/languages/java/java_complexity_counter.hpp"
#include "hotspots_lumora/languages/java/java_complexity_scan.hpp"
#include "veltarion/util/cancellation.hpp"
#include "support/stitched_texts.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

namespace {

int by_grammar(const std::string& text) {
  static const auto grammar =
      hr::cc_parser_for<hl::generated::JavaComplexityLexer, hl::generated::JavaComplexityParser,
                        hl::JavaComplexityCounter>("java-complexity-grammar");
  return (*grammar)("Test.java", text);
}

int by_registered_parser(const std::string& text) { return (*hr::complexity_parser_for(".java"))("Test.java", text); }

TEST(JavaComplexityScan, AgreesWithTheGrammarOnStitchedFragments) {
  const std::vector<std::string> fragments = {
      " ", "\t", "\n", "\r\n", "if", "for", "while", "catch", "throw", "case", "(", ")", "{", "}", "&&", "||", "?",
      ":", ";", "x", "else", "return", "\"s (\"", "/* c */", "// if (\n", "'\"'", "\"\"\"\n if (\n\"\"\"", "é",
  };
  for (const auto& text : vx_test::stitched_texts(fragments, 400, 20261227)) {
    EXPECT_EQ(by_registered_parser(text), by_grammar(text)) << text;
  }
}

TEST(JavaComplexityScan, ObservesCancellationAndClearsTheFlag) {
  std::vector<std::size_t> types(10000, hl::generated::JavaComplexityLexer::ANY_CHAR);
  types.push_back(antlr4::Token::EOF);
  auto token = veltarion::util::CancellationToken::create();
  veltarion::util::CancellationScope scope(token);
  token->cancel();
  EXPECT_THROW(hl::count_java_decisions(types), veltarion::util::Interrupted);
  EXPECT_FALSE(token->cancelled());
  EXPECT_EQ(hl::count_java_decisions(types), 0);
}

// A text without any keyword or operator a decision needs is answered without lexing, yet as
// its lexing would: interruption and runaway nesting still end it.
TEST(JavaComplexityScan, ATextWithoutDecisionWordsAnswersAsALexedOne) {
  EXPECT_EQ(by_registered_parser("return name;"), 0);
  EXPECT_THROW(by_registered_parser(std::string(5000, '[')), hl::NestingTooDeep);
  auto token = veltarion::util::CancellationToken::create();
  veltarion::util::CancellationScope scope(token);
  token->cancel();
  EXPECT_THROW(by_registered_parser("return name;"), veltarion::util::Interrupted);
  EXPECT_FALSE(token->cancelled());
}

}  // namespace
