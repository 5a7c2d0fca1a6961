// The one-pass C# decision count against the complexity grammar's own parse, on texts stitched
// together from the fragments where the grammar's patterns start, stop or overlap: conditional
// expressions whose run meets a ':' or a stop token, switch expressions that reach a "};" or
// not, and the spaced keywords.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CSharpComplexityLexer.h"
#include "CSharpComplexityParser.h"
#include "hotspots_lumora/languages/csharp/csharp_measures.hpp"
#include "support/decision_count_cases.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

namespace {

int by_grammar(const std::string& text) {
  static const auto grammar =
      hr::cc_parser_for<hl::generated::CSharpComplexityLexer, hl::generated::CSharpComplexityParser,
                        hl::CSharpComplexityCounter>("csharp-complexity-grammar");
  return (*grammar)("a.cs", text);
}

// Texts where a pattern reads far: a switch expression closed many statements later or never,
// and conditional runs cut by each stop token.
TEST(CSharpComplexityScan, AgreesWithTheGrammarOnLongRuns) {
  const std::vector<std::string> texts = {
      "F(v switch { 1 => a, _ => b });\nif (c) { }\nr = w switch { _ => 1 };",
      "F(v switch { 1 => a, _ => b });\nx = a && b;",
      "r = v switch\n{\n  1 => a ? b : c,\n  _ => b && c\n};\nif (d) { }",
      "r = v switch {};  x = y switch { }; };",
      "x = a ? b ? c : d : e; y = f ? { : g; z = h ? if : i; w = j ? ; k : l;",
      "x = a ? b", "x = a ?", "x = a switch {", "continue", "default", " if", " for (", "catch\t(",
      "Dictionary<int?, string?> d = new Dictionary<int?, string?>(); x = a ? b : c;",
  };
  for (const auto& text : texts) {
    EXPECT_EQ(vx_test::registered_decisions("a.cs", text), by_grammar(text)) << text;
  }
}

TEST(CSharpComplexityScan, ATextWithoutDecisionWordsAnswersAsALexedOne) {
  vx_test::expect_plain_text_answers_as_lexed("a.cs", "return name;", {std::string(5000, '[')}, "return name;");
}

}  // namespace
