// The one-pass C# nesting scan against the nesting grammar's own parse: the same blocks, lines
// and conditionals on hand-made texts, the C# fixtures and texts stitched from fragments where
// constructs, bodies, strings and directive lines start and stop; the grammar's parse wherever
// the scan declines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hotspots_lumora/languages/csharp/csharp_nesting_scan.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "support/stitched_texts.hpp"

namespace hl = hotspots_lumora::languages;
namespace hc = hotspots_lumora::recommendations::complexity;

namespace {

hc::NestingResult by_grammar(const std::string& text) {
  static const auto grammar = hl::csharp_nesting_grammar_parser("csharp-nested-complexity-grammar");
  return (*grammar)("Test.cs", text);
}

hc::NestingResult by_registered_parser(const std::string& text) {
  return (*hc::nested_complexity_parser_for(".cs"))("Test.cs", text);
}

// Whether the scan took `text`; where it did, its result is the grammar's.
bool expect_scan_agrees(const std::string& text) {
  const auto scanned = hl::scan_csharp_nesting_text(text);
  if (!scanned) return false;
  EXPECT_EQ(*scanned, by_grammar(text)) << text;
  return true;
}

class CSharpNestingScanAgrees : public ::testing::TestWithParam<std::string> {};

TEST_P(CSharpNestingScanAgrees, WithTheGrammarsParse) {
  EXPECT_TRUE(expect_scan_agrees(GetParam())) << "declined: " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(
    Snippets, CSharpNestingScanAgrees,
    ::testing::Values(
        "", "public int F() { return 0; }", "public abstract void F(int a);",
        "void F() {\n  if (a && b) {\n    while (c) {\n      X();\n    }\n  } else {\n    Y();\n  }\n}",
        // else-if is one clause from the else, braced, unbraced and on lines of their own
        "void F() { if (a) { B(); } else if (c || d) { E(); } else { G(); } }",
        "void F() { if (a) B(); else if (c && d) E(); else G(); }",
        "void F() {\n  if (a)\n    B();\n  else\n    if (c && d)\n      E();\n}",
        "void F() { if (a) x; else if () y; else x; }",
        // single-statement bodies that are constructs of their own, and a lone ';'
        "void F() { if (a) while (b && c) for (;;) X(); Y(); }", "void F() { if (a) if (b) x; else y; }",
        "void F() { while (a) do { X(); } while (b || c); Z(); }",
        "void F() { while (Next()) ; if (a) ; else ; foreach (var x in xs) ; Done(); }",
        "void F() { if (a) ; { B(); } }",
        // foreach: its head up to the first `in`, tuples and deconstruction in it
        "void F() { foreach (var (k, v) in map) { if (k || v) { } } }",
        "void F() { foreach (var x in Items(a && b)) if (x) Y(); }", "void F() { foreach (in xs) { } }",
        "void F() { foreach (var x in ) { } foreach (a ? b : c in xs) { } }",
        // the counting for loop, whose parts hold anything but ';'
        "void F() { for (int i = 0, j = a ? 1 : 2; i < n && ok; i++, j = a || b) x; }",
        "void F() { for (;;) { } for (; ; i++) ; }",
        // switch statements; try, catch, using and lock are plain blocks
        "void F() { switch (k) { case 1: if (c) D(); break; default: break; } }",
        "void F() { switch (k) X(); }",
        "void F() { try { if (a) B(); } catch (E e) when (e.X && e.Y) { } finally { } }",
        "void F() { using (var s = Open()) { lock (s) { while (s.More) s.Read(); } } }",
        // conditions: parentheses, lambdas with braces, keywords
        "void F() { if ((a && (b || c))) { } if (xs.Any(x => { return x; })) { } }",
        "void F() { if (xs.Any(x => x > 0 && x < 9)) { } while (Try(out var v) || v is { Length: 0 }) { } }",
        // strings, characters, comments and directive lines hide braces and keywords
        "void F() { if (a) { s = \"} if (x && y) {\"; c = '}'; } /* { */ // if (\n}",
        "void F() { if (a) { s = @\"}\n if (x) {\n\"\"\"; } }",
        "void F() { s = $\"{a}{{\"; if (b) { } }",
        "void F() {\n  if (a) G();\n#if X\n  else\n#endif\n  H();\n}"));

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

TEST(CSharpNestingScan, AgreesWithTheGrammarOnTheFixtures) {
  const std::filesystem::path root = std::filesystem::path(VX_FIXTURES_DIR);
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".cs") continue;
    ++files;
    const std::string text = read_file(entry.path());
    expect_scan_agrees(text);
    EXPECT_EQ(by_registered_parser(text), by_grammar(text)) << entry.path();
  }
  EXPECT_GT(files, 0);
}

TEST(CSharpNestingScan, AgreesWithTheGrammarOnStitchedFragments) {
  const std::vector<std::string> fragments = {
      " ",         "\n",          "if",        "else",         "for",           "foreach",       "while",
      "do",        "switch",      "in",        "(",            ")",             "{",             "}",
      ";",         ":",           "&&",        "||",           "x",             "f(a)",          "\"}\"",
      "@\"{\n\"",  "'}'",         "/* { */",   "// if (\n",    "#if X\n",       "#endif\n",      "if (a && b) ",
      "else if (c) ", "while (d) ", "for (i = 0; i < n; i++) ", "foreach (var e in v || w) ", "do { x; } while (e);",
      "do ",       "switch (k) ", "{ y; }",    "z;",           "x => { r; }",
  };
  int scanned = 0;
  const auto texts = vx_test::stitched_texts(fragments, 1500, 20261228);
  for (const auto& text : texts) {
    if (expect_scan_agrees(text)) {
      ++scanned;
    } else {
      EXPECT_EQ(by_registered_parser(text), by_grammar(text)) << text;
    }
  }
  // Most of them parse, so the comparison covers the scan's paths rather than its declining.
  EXPECT_GT(scanned, static_cast<int>(texts.size()) / 4);
}

TEST(CSharpNestingScan, DeclinesWhereTheGrammarDecidesAndTheGrammarAnswers) {
  for (const std::string text :
       {// a switch expression's rule wants the ';' after its braces
        "int F() { return k switch { 1 => a, _ => b }; }", "int F() { G(k switch { _ => 0 }); if (a) { } }",
        // braces that do not pair
        "void F() { if (a) { }", "void F() { } }",
        // plain tokens whose braces do not pair: the text as a whole decides
        "void F() { if (a) G(() => { return 1; }); }", "void F() { for (x = {; y; z) { } }",
        // directive lines are no code: both branches' braces are read
        "void F() {\n#if DEBUG\n  if (a) {\n#else\n  if (b) {\n#endif\n    G();\n  }\n}"}) {
    EXPECT_FALSE(hl::scan_csharp_nesting_text(text).has_value()) << text;
    EXPECT_EQ(by_registered_parser(text), by_grammar(text)) << text;
  }
}

}  // namespace
