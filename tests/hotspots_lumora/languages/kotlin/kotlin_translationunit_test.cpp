// The Kotlin parse entry: the grammar's literals it names, and what a member without a body reads.
#include <string>
#include <vector>

#include "KotlinLexer.h"
#include "KotlinParser.h"
#include "hotspots_lumora/languages/kotlin/kotlin_lexers.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_translationunit.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "support/grammar_tokens.hpp"
#include "support/listener_results.hpp"
// After the grammar headers, as elsewhere.
#include <gtest/gtest.h>

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;

namespace {

// The literal types named by number are the grammar's literals (the numbers follow the order
// the grammar quotes them in, so a new literal ahead of them moves them).
TEST(KotlinLiteralTypes, NameTheGrammarsLiterals) {
  const antlr4::dfa::Vocabulary& v = hl::kotlin_scan_lexer_twin()->getVocabulary();
  const std::vector<std::pair<std::size_t, std::string>> literals = {
      {hl::kKotlinEquals, "'='"}, {hl::kKotlinDot, "'.'"},
      {hl::kKotlinBangs, "'!!'"}, {hl::kKotlinLeftSquare, "'['"}, {hl::kKotlinRightSquare, "']'"}};
  for (const auto& [type, literal] : literals) EXPECT_EQ(v.getLiteralName(type), literal) << literal;
}

TEST(KotlinParseEntry, ABodylessMemberTakesNoClosingBraceForItsReturnType) {
  // The return type of f ends at the interface's '}': f has no body, and the lambda after the
  // interface is no part of it.
  EXPECT_TRUE(hl::parse_function_statistics("src/a.kt", "interface I {\n  fun f(): Int\n}\nval g = { 1 }\n").empty());
}

}  // namespace
