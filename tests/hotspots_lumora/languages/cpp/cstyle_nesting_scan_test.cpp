// The one-pass C-family nesting scan against the nesting grammar's own parse, reading by
// reading: the same blocks, lines, conditionals and passed-over #else branches on hand-made
// texts, the C-family fixtures and texts stitched from fragments where constructs, bodies and
// directive branches start and stop; the grammar's parse wherever the scan declines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hotspots_lumora/languages/cpp/cstyle_nesting_sweeps.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "support/stitched_texts.hpp"

namespace hl = hotspots_lumora::languages;
namespace hc = hotspots_lumora::recommendations::complexity;
using hl::NestingReading;

namespace {

constexpr NestingReading kReadings[] = {NestingReading::IfBranches, NestingReading::ElseBranches};

void expect_same_sweep(const hl::NestingSweep& scanned, const hl::NestingSweep& parsed, const std::string& text) {
  EXPECT_EQ(scanned.nested_complexity, parsed.nested_complexity) << text;
  EXPECT_EQ(scanned.nesting_shape, parsed.nesting_shape) << text;
  EXPECT_EQ(scanned.complex_conditionals, parsed.complex_conditionals) << text;
  EXPECT_EQ(scanned.has_pre_proc_else_block, parsed.has_pre_proc_else_block) << text;
}

// Both readings of `text` scanned (where `must_scan`, the scan may not decline) and compared.
// Answers how many readings the scan took.
int expect_scan_agrees(const std::string& text, bool must_scan) {
  int scanned_readings = 0;
  for (const NestingReading reading : kReadings) {
    const auto scanned = hl::scanned_nesting_sweep(text, reading);
    if (must_scan) {
      EXPECT_TRUE(scanned.has_value()) << static_cast<int>(reading) << ": " << text;
    }
    if (!scanned) continue;
    ++scanned_readings;
    expect_same_sweep(*scanned, hl::parsed_nesting_sweep("a.cpp", text, reading), text);
  }
  return scanned_readings;
}

class CStyleNestingScanAgrees : public ::testing::TestWithParam<std::string> {};

TEST_P(CStyleNestingScanAgrees, WithTheGrammarInBothReadings) { expect_scan_agrees(GetParam(), true); }

INSTANTIATE_TEST_SUITE_P(
    Snippets, CStyleNestingScanAgrees,
    ::testing::Values(
        "", "int f(void) { return 0; }", "void f(int a);",
        "int f(int a) {\n  if (a && b) {\n    while (c) {\n      x();\n    }\n  } else {\n    y();\n  }\n}",
        // else-if is one clause from the else; on lines of their own too
        "void f() { if (a) { b(); } else if (c || d) { e(); } else { g(); } }",
        "void f() { if (a) b(); else if (c && d) e(); else g(); }",
        "void f() {\n  if (a)\n    b();\n  else\n    if (c && d)\n      e();\n}",
        "void f() { if (a) x; else if () y; else x; }",
        // single-statement bodies that are constructs of their own
        "void f() { if (a) while (b && c) for (;;) x(); y(); }",
        "void f() { if (a) if (b) x; else y; }", "void f() { while (a) do { x(); } while (b || c); z(); }",
        "void f() { if (a) switch (b) { case 1: if (c) d(); } else e(); }",
        "void f() { for (auto& x : v) if (x) { y(); } }", "void f() { if (a) else x; }",
        "void f() { if (a) if (b) { x; } { y; } }",
        // the three for forms, and heads that are none of them
        "void f() { for (int i = 0; i < n && ok; i++, j = a || b) x; }",
        "void f() { for (std::string s : names) f(s); for (auto v = load(); auto& x : v && w) { use(x); } }",
        "void f() { for (int a[] = {1, 2}; a; ) { } for (x : ) { } for (: v) { } for (;;) ; }",
        "void f() { for (auto [k, v] : m) { if (k || v) { } } }",
        // conditions: parentheses, closing braces, keywords and ';' in them
        "void f() { if ((a && (b || c))) { } if (auto v = f(); v) { } if (check([](int i) { return i; })) { } }",
        "void f() { while (busy()); next(); do x(); while (y); switch (k) x; }",
        // strings and comments hide braces, keywords and directives
        "void f() { if (a) { s = \"} if (x && y) {\"; } /* #else { */ // #endif }\n}",
        // conditional compilation: either side, nested blocks, #elif chains
        "int f() {\n#ifdef X\n  if (a) { g(); }\n#else\n  while (b) { if (c) h(); }\n#endif\n  return 0;\n}",
        "int f() {\n#if A\n  x();\n#elif B\n  if (b) f();\n#else\n  for (;;) { }\n#endif\n}",
        "int f() {\n#ifdef A\n  if (a) {\n#else\n  if (b) {\n#endif\n    f();\n  }\n}",
        "int f() {\n#if A\n#if B\n  if (a) { }\n#else\n  if (b) { }\n#endif\n#else\n#if C\n  while (c) { }\n#endif\n"
        "#endif\n}",
        "int f() {\n#if A\n  x();\n#else\n#if B\n  y();\n#else\n  z();\n#endif\n  if (a) { }\n#endif\n}",
        "int f() {\n  if (a)\n#ifdef X\n    g(a,\n#else\n    h(a,\n#endif\n      b);\n  if (c && (d\n#if E\n"
        "      || e\n#endif\n  )) { }\n}",
        "int f() {\n#ifndef X\n  do {\n#endif\n    x();\n#ifndef X\n  } while (a);\n#endif\n}",
        // a conditional nested in a branch passed over ends at its own #endif, whatever #else or
        // #elif it holds: a brace around it in that branch stays in that branch
        "int f() {\n#ifndef A\n  if (a) {\n#if B\n    x();\n#else\n    y();\n#endif\n  }\n#endif\n  if (c) z();\n}",
        "int f() {\n#if A\n  x();\n#else\n  if (b) {\n#ifdef C\n    y();\n#else\n    z();\n#endif\n  }\n#endif\n"
        "  while (d) { }\n}",
        "int f() {\n#if A\n  x();\n#elif B\n  for (;;) {\n#if C\n    y();\n#elif D\n    z();\n#else\n    w();\n#endif\n"
        "  }\n#endif\n  if (c) q();\n}",
        "int f() {\n#ifdef A\n  x();\n#else\n  {\n#if B\n#if C\n    y();\n#else\n    z();\n#endif\n#else\n    w();\n"
        "#endif\n  }\n#endif\n  if (c) q();\n}",
        "int f() {\n#ifndef A\n  while (a) {\n#ifdef B\n    if (b) {\n#else\n    if (c) {\n#endif\n      x();\n    }\n  }\n"
        "#endif\n  if (d) y();\n}",
        // the empty statement is a body of its own: what follows is not the loop's
        "void f() { while (*p++) ; if (a) { x(); } }", "void f() { if (a) while (b) ; else { x(); } }",
        "void f() { for (;;) ; if (a) { for (;;) { y(); } } }", "void f() { if (a) ; else if (b) ; else { z(); } }",
        // blanks after '#' leave a directive
        "# if (X)\na();\n# else\nb();\n# endif",
        "int f() {\n#if A\n#  if B\n  x =\n#  endif\n  g();\n#elif C\n  if (c) { }\n#endif\n}",
        "int f() {\n#\tifdef A\n  if (a) {\n# else\n  if (b) {\n#  endif\n    f();\n  }\n}",
        // on the #else side an #else or #elif between a head and its body passes on to the #endif
        "int f() {\n#if A\n  x();\n#elif B\n  if (b)\n#elif C\n  if (c) { y(); } else\n#endif\n  { z(); }\n}",
        "int f() {\n#ifdef A\n  while (a)\n#else\n  while (b)\n#else\n  for (;;)\n#endif\n    step();\n}",
        "int f() {\n#if A\n#elif B\n  if (b)\n#else\n#if C\n  if (c) {\n#endif\n#endif\n  { z(); }\n}",
        // a macro defined in a body is passed over
        "int f() {\n#define A() \\\n  if (x) { \\\n  } \\\n  y = 0\n  while (n--) { A(); }\n}",
        // if consteval, braced initializers in a condition
        "int f() {\n  if consteval { x(); } else if !consteval { y(); }\n}",
        "int f() {\n  if (std::lock_guard g{m}; a && b) { }\n  while (T{a, {b}} != c) x();\n}",
        "void f() { if (a) x; else if consteval { z; } }"));

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

TEST(CStyleNestingScan, AgreesWithTheGrammarOnTheFixtures) {
  const std::filesystem::path root = std::filesystem::path(VX_FIXTURES_DIR);
  int files = 0;
  for (const char* folder : {"cpp", "uml", "line_counting"}) {
    for (const auto& entry : std::filesystem::directory_iterator(root / folder)) {
      const auto ext = entry.path().extension().string();
      if (ext != ".c" && ext != ".cpp" && ext != ".h" && ext != ".hpp") continue;
      ++files;
      expect_scan_agrees(read_file(entry.path()), false);
    }
  }
  EXPECT_GT(files, 0);
}

// A loop whose body is the empty statement nests nothing after it: the if after it and the
// loops in that are counted where they stand.
TEST(CStyleNestingScan, TheEmptyStatementEndsALoopsBody) {
  const std::string file = read_file(std::filesystem::path(VX_FIXTURES_DIR) / "cpp" / "OldStyle.c");
  std::istringstream lines(file);
  std::string text;
  int n = 0;
  for (std::string line; std::getline(lines, line);) {
    if (++n >= 33 && n <= 50) text += line + "\n";  // the first definition of longest
  }
  const auto measured = (*hc::nested_complexity_parser_for(".c"))("a.c", text);
  EXPECT_EQ(measured.nested_complexity, "3");
  // while, if, for and if in it: the lines of each (start lines count from the head's).
  EXPECT_EQ(measured.nesting_shape, (std::vector<hc::ShapeEntry>{{2, 1, 5}, {5, 1, 7}, {3, 2, 8}, {1, 3, 9}}));
  for (const NestingReading reading : kReadings) {
    EXPECT_TRUE(hl::scanned_nesting_sweep(text, reading).has_value());
  }
}

TEST(CStyleNestingScan, AgreesWithTheGrammarOnStitchedFragments) {
  const std::vector<std::string> fragments = {
      " ",      "\n",      "if",      "else",        "for",       "while",   "do",     "switch",  "(",
      ")",      "{",       "}",       ";",           ":",         "&&",      "||",     "x",       "f(a)",
      "\"}\"",  "/* { */", "// if (\n", "#if X\n",   "#ifdef X\n", "#ifndef X\n", "#else\n", "#elif Y\n",
      "#endif\n", "if (a && b) ", "else if (c) ", "while (d) ", "for (i = 0; i < n; i++) ",
      "for (auto& e : v || w) ", "for (auto v = g(); auto& e : v) ", "do { x; } while (e);", "do ",
      "switch (k) ", "{ y; }", "z;",   "} ",          "{ ",  "'{'", "'}'", "if constexpr (c) ",
      "if (int n = f(); n) ", "switch (auto k = g(); k) ", "#  endif\n", "# else\n", "#define M { \\\n if (a)\n",
      "if consteval ", "if !consteval ", "if (g{m}; a) ", "T{a}", "{a}",
  };
  int scanned = 0;
  const auto texts = vx_test::stitched_texts(fragments, 1500, 20261228);
  for (const auto& text : texts) scanned += expect_scan_agrees(text, false);
  // Most of them parse, so the comparison covers the scan's paths rather than its declining.
  EXPECT_GT(scanned, static_cast<int>(texts.size()) / 4);
}

TEST(CStyleNestingScan, DeclinesUnpairedDirectivesAndTheGrammarAnswers) {
  for (const std::string text :
       {"int f() {\n#else\n  if (a) { }\n}", "int f() {\n  if (a) { }\n#if A\n}", "int f() { if (a) { }",
        "int f() { } }",
        // a do without its while as a single-statement body: the if takes the plain line
        "void f() { if (a) do { x(); } y(); }",
        // plain tokens whose braces do not pair: the text as a whole decides
        "{ for (i = 0; i < n; i++) #ifndef X\n{#else\n} { y; }", "void f() { if (a) g([] { return 1; }); }",
        "void f() { for (x = {; y; z) { } }",
        // braces in a condition that are no initializer (a ';' or ')' inside, or a brace inside
        // nested parentheses): no if, and the plain tokens' braces decide
        "int f() {\n  if (g{(a})}; b) { }\n  if (g{a; b}) { }\n  if (f(T{a})) { }\n  if (g{a) { }\n}"}) {
    bool declined = false;
    for (const NestingReading reading : kReadings) declined = declined || !hl::scanned_nesting_sweep(text, reading);
    EXPECT_TRUE(declined) << text;
    const auto registered = (*hc::nested_complexity_parser_for(".c"))("a.c", text);
    const auto first = hl::parsed_nesting_sweep("a.c", text, NestingReading::IfBranches);
    const auto joined = first.has_pre_proc_else_block
                            ? hl::join_sweeps(first, hl::parsed_nesting_sweep("a.c", text, NestingReading::ElseBranches))
                            : first;
    EXPECT_EQ(registered.nested_complexity, std::to_string(joined.nested_complexity)) << text;
    EXPECT_EQ(registered.nesting_shape, joined.nesting_shape) << text;
    EXPECT_EQ(registered.complex_conditionals, joined.complex_conditionals) << text;
  }
}

TEST(CStyleNestingScan, NestingBeyondItsLimitIsLeftToTheGrammar) {
  std::string deep = "void f() ";
  for (std::size_t i = 0; i <= hl::kMaxScanNesting; ++i) deep += "if (a) ";
  deep += "x;";
  EXPECT_FALSE(hl::scanned_nesting_sweep(deep, NestingReading::IfBranches).has_value());
}

}  // namespace
