// The one-pass Java nesting scan against the nesting grammar's own parse: the same blocks,
// depths and conditionals wherever the grammar's choice is local, the reader's branch where
// a later single-statement body would make good the braces an earlier one left open, and the
// grammar's parse wherever the scan declines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JavaNestedComplexityLexer.h"
#include "JavaNestedComplexityParser.h"
#include "hotspots_lumora/languages/java/java_nested_complexity_counter.hpp"
#include "hotspots_lumora/languages/java/java_nesting_scan.hpp"
#include "veltarion/util/cancellation.hpp"
#include "support/nesting_results.hpp"

namespace hl = hotspots_lumora::languages;
namespace hc = hotspots_lumora::recommendations::complexity;
using L = hl::generated::JavaNestedComplexityLexer;

namespace {

hc::NestingResult by_grammar(const std::string& text) {
  static const auto grammar =
      hc::nested_parser_for<L, hl::generated::JavaNestedComplexityParser, hl::JavaNestedComplexityCounter>(
          "java-nested-complexity-grammar");
  return (*grammar)("Test.java", text);
}

hc::NestingResult by_registered_parser(const std::string& text) {
  return (*hc::nested_complexity_parser_for(".java"))("Test.java", text);
}

using vx_test::depths;

std::string braced_else_if_chain(int branches, bool braced) {
  std::string text = "void f(int x) {\n";
  for (int i = 0; i < branches; ++i) {
    text += i == 0 ? "  if (x == 0 && x > -1)" : "  else if (x == " + std::to_string(i) + " || x < 0)";
    text += braced ? " {\n    x++;\n  }\n" : "\n    x++;\n";
  }
  return text + "}\n";
}

class JavaNestingScanAgrees : public ::testing::TestWithParam<std::string> {};

TEST_P(JavaNestingScanAgrees, WithTheGrammarsParse) {
  const auto scanned = hl::scan_java_nesting_text(GetParam());
  ASSERT_TRUE(scanned.has_value()) << GetParam();
  EXPECT_EQ(*scanned, by_grammar(GetParam())) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(
    Snippets, JavaNestingScanAgrees,
    ::testing::Values(
        "", "void f() { }", "abstract void f(int a);",
        "void f() {\n  if (a && b) {\n    while (c) {\n      x();\n    }\n  } else {\n    y();\n  }\n}",
        // else-if chains, braced, unbraced and mixed, with operators on several lines
        "void f() { if (a) { b(); } else if (c) { d(); } else { e(); } }",
        "void f() { if (a) b(); else if (c) d(); else e(); }",
        "void f() { if (a) { b(); } else if (c) d(); else if (e) { f(); } else g(); }",
        "void f() {\n  if (a\n      && b\n      || c) {\n  } else if (d &&\n e) {\n  }\n}",
        // single-statement bodies: the next ';' ends them, whatever they hold
        "void f() { if (a) if (b) c(); }", "void f() { while (true) ; }", "void f() { while (x); y(); }",
        "void f() { if (a) { while (x); } else { y(); } }",
        "void f() { for (int i = 0; i < n; i++); if (a) { b(); } }",
        "void f() { if (a) x = new int[] { 1, 2 }; if (b) { c(); } }",
        "void f() { if (a) run(new Runnable() { public void run() { x(); } }); if (b) { c(); } }",
        "void f() { if (a) list.forEach(x -> { if (x) y(); }); }",
        // constructs that fall back to plain tokens
        "void f() { if (items.stream().anyMatch(i -> { return i.ok(); })) { a(); } }", "void f() { if () { } }",
        "void f() { if (x instanceof A && switch (y) { default -> true; }) { } }",
        "void f() { switch (x) y(); }", "void f() { do x(); while (c); y(); }", "void f() { do { } x(); }",
        "void f() { do { a(); } while (b && c); while (d) { } }",
        "void f() { do { if (a) { b(); } } while (c) ; }",
        // for heads in both forms and neither
        "void f() { for (String s : list) foo(s); for (;;) { } }",
        "void f() { for (int i = a ? 1 : 2; i < n; i++) { x(); } }",
        "void f() { for (i = 0; i < n && ok; i = a || b ? 1 : 2) { } }",
        "void f() { for (Map.Entry<K, V> e : a && b ? m1.entrySet() : m2.entrySet()) { } }",
        "void f() { for (: list) { } for (int i = 0; i < n : m; i++) { } }",
        "void f() { for (int[] a = {1, 2}; a.length > 0; ) { } }",
        // switch statements and expressions, lambdas and local classes as blocks
        "void f() { switch (x) { case 1: if (a) { b(); } break; default: while (c) d(); } }",
        "int f() { int y = switch (x) { case 1 -> 2; default -> 3; }; return y; }",
        "void f() { new Thread(() -> { while (a || b) { if (c) { } } }).start(); }",
        "void f() { class Local { void g() { if (a) { } } } try { if (b) { } } catch (E e) { } finally { } }",
        // strings, characters and comments hide braces, keywords and operators
        "void f() { if (a) { s = \"} if (x && y) {\"; } // } while (z) {\n}",
        "void f() { /* { if (a) */ if (b) { } }", "void f() { String s = \"\"\"\n { if (a && b) \n\"\"\"; }",
        braced_else_if_chain(12, true), braced_else_if_chain(12, false)));

TEST(JavaNestingScan, ABracedElseIfKeepsItsBranchWhereALaterBodyWouldBalanceTheBraces) {
  // The grammar's choice here takes "else if (e > 0) { ... p = 4;" as the else's single
  // statement, because the ';' body of the do's trailing while later swallows the brace
  // that leaves open; the branch then loses two levels.
  const std::string text =
      "    void b(int p, int e) {\n"
      "        if (p > 0) {\n"
      "            if (p == 1)\n"
      "                p = 2;\n"
      "            else if (e > 0) {\n"
      "                if (p == 3)\n"
      "                    p = 4;\n"
      "                else {\n"
      "                    do {\n"
      "                        if (e == 5) {\n"
      "                            e = 6;\n"
      "                        }\n"
      "                    } while (e > 0);\n"
      "                }\n"
      "            }\n"
      "            if (e > 0) { p = 5; }\n"
      "        }\n"
      "    }\n";
  EXPECT_EQ(by_grammar(text).nested_complexity, "3");
  const auto r = by_registered_parser(text);
  EXPECT_EQ(r.nested_complexity, "5");
  // if, if, the else-if's if (its else a plain token), if, else, do, if, and the last if
  EXPECT_EQ(depths(r), (std::vector<int>{1, 2, 2, 3, 3, 4, 5, 2}));
}

TEST(JavaNestingScan, LongBracedElseIfChainsAreSiblingsWithTheirOperators) {
  const auto r = by_registered_parser(braced_else_if_chain(300, true));
  EXPECT_EQ(r.nested_complexity, "1");
  EXPECT_EQ(r.nesting_shape.size(), 300u);
  ASSERT_EQ(r.complex_conditionals.size(), 300u);
  EXPECT_EQ(r.complex_conditionals.back().start_line, 2 + 3 * 299);
  EXPECT_EQ(r.complex_conditionals.back().branches, 1);
}

TEST(JavaNestingScan, DeclinesTextWithoutAParseAndTheGrammarAnswers) {
  for (const std::string text : {"void f() {\n  if (a && b) {\n    x();\n  }\n", "void f() { } }",
                                 "} if (a) { }", "void f() { if (a) { }"}) {
    EXPECT_FALSE(hl::scan_java_nesting_text(text).has_value()) << text;
    EXPECT_EQ(by_registered_parser(text), by_grammar(text)) << text;
  }
}

TEST(JavaNestingScan, NestingBeyondItsLimitIsLeftToTheGrammar) {
  std::string deep = "void f() ";
  const auto levels = hl::kMaxScanNesting + 1;
  for (std::size_t i = 0; i < levels; ++i) deep += "{ ";
  for (std::size_t i = 0; i < levels; ++i) deep += "} ";
  EXPECT_FALSE(hl::scan_java_nesting_text(deep).has_value());
  EXPECT_EQ(by_registered_parser(deep), by_grammar(deep));
}

TEST(JavaNestingScan, ObservesCancellationAndClearsTheFlag) {
  std::vector<hl::NestingToken> tokens;
  for (int i = 0; i < 10000; ++i) tokens.push_back({L::ID, 1});
  tokens.push_back({antlr4::Token::EOF, 1});
  auto token = veltarion::util::CancellationToken::create();
  veltarion::util::CancellationScope scope(token);
  hl::nestedcomplexity::NestedLogicRecorder recorder;
  token->cancel();
  EXPECT_THROW(hl::scan_java_nesting(tokens, recorder), veltarion::util::Interrupted);
  EXPECT_FALSE(token->cancelled());
  EXPECT_TRUE(hl::scan_java_nesting(tokens, recorder));
}

}  // namespace
