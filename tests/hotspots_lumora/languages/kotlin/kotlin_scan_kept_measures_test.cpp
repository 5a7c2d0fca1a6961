// A whole file's scan lexing keeps the measures' tokens of the file for the nesting of the whole
// file and its complexity: what each measure then takes is what its own lexing of the text gives,
// and a text the measures read through a token stream (brackets that do not pair) or that a
// lexing refuses keeps nothing.
#include <string>
#include <vector>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_lexers.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
// After the grammar headers, as elsewhere.
#include <gtest/gtest.h>

namespace hl = hotspots_lumora::languages;

namespace {

using Kept = hl::KeptNestingTokensOf<hl::kotlin::MeasureTokensTag>;

std::string shown(const std::vector<hl::NestingToken>& tokens) {
  std::string out;
  for (const hl::NestingToken& t : tokens) {
    out += std::to_string(static_cast<long long>(t.type)) + ":" + std::to_string(t.line) + " ";
  }
  return out;
}

// Lexes `text` as the whole file's scan does (the reading of a parse, from the UTF-8 text).
void scan_lexing(const std::string& text) {
  hl::LenientInputStream chars(text);
  hl::KotlinFileScanLexer lexer(&chars);
  antlr4::CommonTokenStream stream(&lexer);
  stream.fill();
}

struct Case {
  const char* what;
  std::string text;
  int kept;  // readings kept: one for the nesting, one more where the complexity will ask
};

TEST(KotlinScanKeptMeasures, EachMeasureTakesWhatItsOwnLexingGives) {
  const std::vector<Case> cases{
      {"decisions and the scan's own literals",
       "class A {\n  fun f(a: Int?): Int {\n    if (a!! > 0 && b) { for (x in xs) g(x[0], -1) }\n"
       "    return when (a) { 1 -> 2 else -> 3 }\n  }\n}\n",
       2},
      {"no decision word: the nesting alone asks", "fun f() = g(x!!.y, z[1])\nval p: Int = 1\n", 1},
      {"strings, templates and comments holding brackets",
       "fun s() { val t = \"${a(\"}\")} ${if (c) 1 else 2}\" /* { */ // (\n}\n", 2},
      {"lines after a carriage return alone and non-ASCII names", "fun größe() {\r\r\n  if (δ) { }\n}\n", 2},
      {"a block being typed: the measures read it through a stream", "fun f() {\n  if (a) {\n", 0},
      {"a closer that closes nothing", "fun f() { } }\n", 0},
      {"an empty text, nothing to keep", "", 0},
  };
  for (const Case& c : cases) {
    Kept::clear();
    scan_lexing(c.text);
    const std::string own = shown(hl::kotlin::parsed_measure_tokens(c.text));
    int kept = 0;
    while (const auto taken = Kept::take(c.text)) {
      EXPECT_EQ(shown(*taken), own) << c.what;
      ++kept;
    }
    EXPECT_EQ(kept, c.kept) << c.what;
    // The measures through their shared entry answer as their own lexing, kept or not.
    Kept::clear();
    scan_lexing(c.text);
    EXPECT_EQ(shown(hl::kotlin::measure_tokens(c.text, false)), own) << c.what;
    EXPECT_EQ(shown(hl::kotlin::measure_tokens(c.text, true)), own) << c.what;
  }
  Kept::clear();
}

TEST(KotlinScanKeptMeasures, RefusedNestingKeepsNothing) {
  Kept::clear();
  const std::string deep = "fun f() = " + std::string(hl::kMaxBracketNesting + 1, '(');
  EXPECT_THROW(scan_lexing(deep), hl::NestingTooDeep);
  EXPECT_FALSE(Kept::take(deep).has_value());
  // Characters handed over decoded name no text to keep them for.
  hl::LenientInputStream decoded({}, std::u32string(U"fun f() { if (a) { } }"));
  hl::KotlinFileScanLexer lexer(&decoded);
  antlr4::CommonTokenStream stream(&lexer);
  stream.fill();
  EXPECT_FALSE(Kept::take("fun f() { if (a) { } }").has_value());
}

}  // namespace
