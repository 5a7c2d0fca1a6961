// The one-pass Apex nesting scan against the nesting grammar's own parse: the same blocks, lines
// and conditionals on hand-made texts, the Apex fixtures and texts stitched from fragments where
// constructs, bodies, strings and comments start and stop; the grammar's parse wherever the
// scan declines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hotspots_lumora/languages/apex/apex_measures.hpp"
#include "support/nesting_scan_agreement.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

const vx_test::NestingScanUnderTest& apex() {
  static const vx_test::NestingScanUnderTest scan{
      hl::scan_apex_nesting_text, hl::apex_nesting_grammar_parser("apex-nested-complexity-grammar"), ".cls"};
  return scan;
}

class ApexNestingScanAgrees : public ::testing::TestWithParam<std::string> {};

TEST_P(ApexNestingScanAgrees, WithTheGrammarsParse) {
  EXPECT_TRUE(apex().expect_scan_agrees(GetParam())) << "declined: " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(
    Snippets, ApexNestingScanAgrees,
    ::testing::Values(
        "", "public Integer f() { return 0; }", "public abstract void f(Integer a);",
        "void f() {\n  if (a && b) {\n    while (c) {\n      x();\n    }\n  } else {\n    y();\n  }\n}",
        // an else's braceless body is a plain statement: `else if` with a braceless body is one
        // else, with a braced one a plain else and an if of its own
        "void f() { if (a) { b(); } else if (c || d) { e(); } else { g(); } }",
        "void f() { if (a) b(); else if (c && d) e(); else g(); }",
        "void f() {\n  if (a)\n    b();\n  else\n    if (c && d)\n      e();\n}",
        "void f() { if (a) x; else if (c) { y(); } else while (d) z(); }",
        "void f() { if (a) x; else s = new Set<Id>{a, b}; else { } }",
        "void f() { if (a) x; else } ", "void f() { if (a) x; else ; y; }",
        // braceless bodies of ifs and loops that are constructs of their own
        "void f() { if (a) while (b && c) for (;;) x(); y(); }", "void f() { if (a) if (b) x; else y; }",
        "void f() { while (a) do { x(); } while (b || c); z(); }", "void f() { if (a) else x; }",
        "void f() { for (Account a : accounts) if (a.Name != null && a.Id != null) n++; }",
        // loops: the enhanced for first, the counting loop's parts without ':'
        "void f() { for (Integer i = 0; i < n && ok; i++) x; for (;;) { } for (String s : m.keySet()) { } }",
        "void f() { for (x : ) { } for (: xs) { } for (a ? b : c; i < n; i++) { } }",
        "void f() { do { x(); } while (a && b); do { y(); } z(); }",
        // switch on: `when` arms up to their braces; `when else` is a plain when and an else
        "void f() { switch on k { when 1, 2 { x(); } when Account a { if (a || b) { } } when else { y(); } } }",
        "void f() { switch on k { when null { } when 'a' && b { } } }",
        "void f() { when { } when ; when x if (a) { } }",
        // conditions: parentheses and queries
        "void f() { if ((a && (b || c))) { } if ([SELECT Id FROM Account WHERE a = :x].size() > 0) { } }",
        // strings and comments hide braces and keywords
        "void f() { if (a) { s = '} if (x && y) {'; t = 'it\\'s'; } /* { */ // if (\n}",
        "void f() {\n  /* if (a) {\n  */\n  try { if (a) b(); } catch (Exception e) { while (c) { } }\n}"));

}  // namespace
