// The one-pass C# nesting scan against the nesting grammar's own parse: the same blocks, lines
// and conditionals on hand-made texts, the C# fixtures and texts stitched from fragments where
// constructs, bodies, strings and directive lines start and stop; the grammar's parse wherever
// the scan declines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hotspots_lumora/languages/csharp/csharp_measures.hpp"
#include "support/nesting_scan_agreement.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

const vx_test::NestingScanUnderTest& csharp() {
  static const vx_test::NestingScanUnderTest scan{
      hl::scan_csharp_nesting_text, hl::csharp_nesting_grammar_parser("csharp-nested-complexity-grammar"), ".cs"};
  return scan;
}

class CSharpNestingScanAgrees : public ::testing::TestWithParam<std::string> {};

TEST_P(CSharpNestingScanAgrees, WithTheGrammarsParse) {
  EXPECT_TRUE(csharp().expect_scan_agrees(GetParam())) << "declined: " << GetParam();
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
        // braceless heads whose innermost body is an empty statement
        "void F() { if (a) for (;;) ; if (b) { if (c) { } } }", "void F() { if (a) { } else ; if (b) { } }",
        "void F() { if (a) using (var s = Open()) ; while (b) lock (o) ; fixed (int* p = q) ; }",
        "void F() {\n  if (a)\n    while (b)\n      for (;;)\n        if (c)\n          /* skip */ ;\n  else\n    ;\n}",
        "void F() { while (i < n) { switch (s[i]) { case '\"': while (++i < n && s[i] != '\"') ; break; } } }",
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
        "void F() {\n  if (a) G();\n#if X\n  else\n#endif\n  H();\n}",
        // switch expressions: a construct up to the ';' after their braces, else a plain switch
        "int F() { return k switch { 1 => a, _ => b }; }", "int F() { G(k switch { _ => 0 }); if (a) { } }",
        "int F() {\n  var r = k switch\n  {\n    1 => xs.Any(x => { if (x && y) { } return x; }),\n    _ => 0\n  }\n  ;\n}",
        "int F() { return a switch { 1 => b switch { 2 => c, _ => d }, _ => e }; }",
        "void F() { if (a) x = k switch { _ => 1 }; y = k switch { } z; }", "void F() { if (a) switch { } ; }",
        "void F() { switch { } switch ; switch { if (a) { } } ; }",
        // braceless bodies ending in the block that holds their first ';': the block nests
        // under the construct, blocks before it and the tokens after it are plain
        "void F() { if (d) try { x(); } catch { } }", "void F() { if (a) G(() => { return 1; }); }",
        "void F() {\n  if (d)\n    xs.ForEach(x => {\n      if (x && y) Z();\n    });\n  else\n    W();\n}",
        "void F() { while (a) lock (o) { for (;;) { } b(); } if (c) using (s) { } d(); }",
        "void F() { if (a) H(new[] { 1 }, () => { if (b) { } }); foreach (var v in w) T(x => { v(); }).U(); }",
        "void F() { if (a) if (b) q { } r { s; } else t; }"));

}  // namespace
