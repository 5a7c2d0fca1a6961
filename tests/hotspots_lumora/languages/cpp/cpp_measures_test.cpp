// The C-family complexity and nesting grammars through their measure parse functions: which
// texts are decision points, which constructs become blocks at which depth, which '&&' and
// '||' count for a condition, and how the two readings of conditional compilation are
// measured and joined.
#include <string>
#include <vector>

#include "CStyleNestedComplexityLexer.h"
#include "CStyleNestedComplexityParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/cpp/cpp_measures.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include <gtest/gtest.h>
#include "support/nesting_results.hpp"
#include "support/temp_dir.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;
namespace hc = hotspots_lumora::recommendations::complexity;
namespace gen = hotspots_lumora::languages::generated;

namespace {

int decisions(const std::string& text) {
  const auto parser = hr::complexity_parser_for(".cpp");
  EXPECT_NE(parser, nullptr);
  return (*parser)("a.cpp", text);
}

struct DecisionCase {
  const char* text;
  int decisions;
};

class CStyleDecisions : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(CStyleDecisions, CountsEachDecisionOnce) { EXPECT_EQ(decisions(GetParam().text), GetParam().decisions) << GetParam().text; }

INSTANTIATE_TEST_SUITE_P(
    Snippets, CStyleDecisions,
    ::testing::Values(
        // loop and if keywords count only after a blank, tab or line break
        DecisionCase{"{if (x)", 0}, DecisionCase{";while (x)", 0}, DecisionCase{"}while (x);", 0},
        DecisionCase{"else{if(x)", 0}, DecisionCase{"#if (X)", 0},
        DecisionCase{"} while (x);", 1}, DecisionCase{"else if (c)", 1}, DecisionCase{" else", 0},
        DecisionCase{" if\n(x)", 0}, DecisionCase{" if /* c */ (x)", 0}, DecisionCase{" if/* c */(x)", 1},
        DecisionCase{" for (;;)", 1}, DecisionCase{" foreach (x in y)", 1}, DecisionCase{"\nwhile(x)", 1},
        DecisionCase{" do { } while (x);", 1}, DecisionCase{"\rif (x)", 0}, DecisionCase{" If (x)", 0},
        // labels: case needs a blank after it, default a colon
        DecisionCase{" switch (k) { case 1: f(); case 2: g(); }", 2}, DecisionCase{" case(1):", 0},
        DecisionCase{" default:", 1}, DecisionCase{" default :", 1}, DecisionCase{" = default;", 0},
        // paths need no blank before them
        DecisionCase{"throw;", 0}, DecisionCase{"throw e;", 1}, DecisionCase{"throw (e);", 1},
        DecisionCase{"throw(e);", 0}, DecisionCase{"void f() throw ()", 1}, DecisionCase{"rethrow e;", 1},
        DecisionCase{"trycatch(", 1}, DecisionCase{"continue;", 1}, DecisionCase{"continue ;", 1},
        DecisionCase{"goto end;", 1}, DecisionCase{" break; return x;", 0},
        // keywords inside longer words
        DecisionCase{" notify(", 0}, DecisionCase{" iffy (", 0},
        // a letter beyond ASCII, or another character beyond it, right before a keyword
        DecisionCase{" çif (x)", 0}, DecisionCase{" größefor (;;)", 0}, DecisionCase{" ×while (x)", 0},
        DecisionCase{"\u00A0if (x)", 0}, DecisionCase{" ifö (x)", 0}, DecisionCase{" if (größe && ä)", 2},
        // operators, also in declarations
        DecisionCase{"a && b || c", 2}, DecisionCase{"T&& x", 1}, DecisionCase{"a & b | c", 0},
        DecisionCase{"x = a ? b : c;", 1},
        // a character literal is one token: '?' is no operator, a quote in one opens no string
        // that hides what follows it, and a digit separator starts none
        DecisionCase{"c = '?';", 0}, DecisionCase{" if (c == '?') x = a ? b : c;", 2},
        DecisionCase{"c = '\"'; if (a && b) f(\"x\");", 2}, DecisionCase{"c = '\\\"'; x = a || b ? \"t\" : \"f\";", 2},
        DecisionCase{"c = '\\''; x = a || b;", 1}, DecisionCase{" if (c == '{' || c == '}') x();", 2},
        DecisionCase{" n = 1'000'000; if (n > 0 && m) c = '?';", 2}, DecisionCase{" n = 0x7f'ff; x = n ? 1 : 0;", 1},
        // if constexpr is an if; an init-statement before a condition changes nothing
        DecisionCase{" if constexpr (N > 1 && M)", 2}, DecisionCase{"} else if constexpr(N)", 1},
        DecisionCase{" if  constexpr (N)", 1}, DecisionCase{" if (int n = f(); n > 0 && ok)", 2},
        DecisionCase{" switch (auto k = f(); k) { case 1: case 2: }", 2},
        // blanks after '#' leave a directive, whose if is no decision; the line after it is read
        DecisionCase{"# if (X)", 0}, DecisionCase{"#  if (X)\n if (y)", 1},
        // a conditional's directive line is no path through the function, continued lines
        // included; a comment on it is read as one
        DecisionCase{"#\tif (a && b)", 0}, DecisionCase{"#if defined(A) || defined(B)\n#elif defined(E) && defined(F)", 0},
        DecisionCase{"#if A && \\\n    B || C ? D : E\n if (y)", 1}, DecisionCase{"#if !A||B\n#elif(C&&D)", 0},
        DecisionCase{"#if A // B && C\n", 0}, DecisionCase{"#if A /* B &&\n C */ || D\n", 1},
        DecisionCase{"#iffy a && b", 1}, DecisionCase{"#ifdef A\n#ifndef B\n#else\n#endif", 0},
        DecisionCase{"#if A / 2 && B", 0}, DecisionCase{"#if A / B && C", 0},
        // if consteval takes no condition: its keywords are the decision
        DecisionCase{" if consteval {", 1}, DecisionCase{"} else if !consteval {", 1},
        DecisionCase{" if ! consteval { } else { }", 1}, DecisionCase{" consteval int f()", 0},
        DecisionCase{" if (std::lock_guard g{m}; ok && a)", 2},
        // strings and comments hide what they hold
        DecisionCase{"s = \"if (a) && b\";", 0}, DecisionCase{"s = \"a\\\" if (a)\";", 0},
        DecisionCase{"// if (x) && y\n z", 0}, DecisionCase{"/* if (x) && y */", 0}, DecisionCase{"", 0},
        // so does a raw string, across lines and past the quotes it holds; a name character before
        // the R makes it none, and one nothing closes runs to the end
        DecisionCase{"s = R\"(if (a) && b)\";\n if (c)", 1}, DecisionCase{"s = R\"x(\" ? )\"\n case 1: )x\" || d", 1},
        DecisionCase{"s = u8R\"(a ? b)\" LR\"(\ncase 2:)\"", 0}, DecisionCase{"s = xR\"(a\" ? \")\"", 1},
        DecisionCase{"s = R\"(\n if (a) {", 0}));

// An '&&' that declares a reference is no decision: in a function's head (an rvalue reference
// parameter, a ref-qualifier, an operator's name) but for a default argument, and wherever the
// tokens show a type. Where they do not (`a && b;`, `T&& r = f();` in a body, a fold) it stays
// one, and a text of statements alone has no head.
class CStyleDeclaredReferences : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(CStyleDeclaredReferences, CountOnlyConditions) {
  EXPECT_EQ(decisions(GetParam().text), GetParam().decisions) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Snippets, CStyleDeclaredReferences,
    ::testing::Values(
        // rvalue reference parameters, named, unnamed, packs, inside a parameter's own type
        DecisionCase{"void f(T&& x) {\n}", 0},
        DecisionCase{"void f(const std::string&& s) {\n  if (s.empty() && ok) g();\n}", 2},
        DecisionCase{"void f(int&&, int) {}", 0},
        DecisionCase{"template <class... Args>\nvoid f(Args&&... args) {}", 0},
        DecisionCase{"void f(void (*cb)(int&&), std::function<void(int&&)> g) {}", 0},
        DecisionCase{"void f(T &&x,\n       U && y)\n{\n  return x && y;\n}", 1},
        DecisionCase{"T&& f(T&& x) { return static_cast<T&&>(x); }", 0},
        // ref-qualifiers, with what may follow them
        DecisionCase{"int S::get() && {\n  return a && b;\n}", 1}, DecisionCase{"int S::get() const && {}", 0},
        DecisionCase{"int get() && noexcept {}", 0}, DecisionCase{"  int get() && override {", 0},
        DecisionCase{"auto S::f() && -> int {}", 0}, DecisionCase{"auto S::f() const&&->decltype(a) { return a; }", 0},
        // a constructor's initializers are the body's: their conditions count
        DecisionCase{"S::S(T&& x) : m(std::move(x)), ok(a && b) {}", 1},
        DecisionCase{"S::S(T&& x)\n    : m(x) {\n  if (a && b) {}\n}", 2}, DecisionCase{"S(T&& x) try : m(x) {}", 0},
        // operators' names; a default argument is a condition (a comparison starts none)
        DecisionCase{"bool operator&&(const A& a, const A& b) {}", 0},
        DecisionCase{"T& operator=(T&& o) {}\n", 0}, DecisionCase{"void operator()(T&& a) const && {}", 0},
        DecisionCase{"bool operator<(T&& a, U&& b) {}", 0}, DecisionCase{"void f(bool b = x && y, T&& t) {}", 1},
        DecisionCase{"void f(int n = a < b && c, T&& t, int m = (p >= q) && r) {}", 2},
        // a condition between a template's angles, after requires, in noexcept or decltype
        DecisionCase{"template <typename T, FMT_ENABLE_IF(A<T>::value && B)>\nvoid f(T&& x) {}", 1},
        DecisionCase{"template <class T, class = std::enable_if_t<A && B>>\nT&& f(T&& x) {}", 1},
        DecisionCase{"std::enable_if_t<A && B, int> f(T&& x) {}", 1},
        DecisionCase{"void f(std::enable_if_t<(N >= 1) && M, int> = 0, T&& t) {}", 1},
        DecisionCase{"std::function<void(int&&)> make(int&& a) {}", 0},
        DecisionCase{"template <class T> requires A<T> && B<T>\nvoid f(T&& x) {}", 1},
        DecisionCase{"void f(T&& x) requires A<T> && B<T> {}", 1},
        DecisionCase{"void f(T&& x) noexcept(A && B) {}", 1}, DecisionCase{"auto f(T&& x) -> decltype(a && b) {}", 1},
        DecisionCase{"[[nodiscard]] T&& get() && {}", 0},
        // a lambda's parameters, its own text and inside another
        DecisionCase{"auto l = [](T&& a, auto&& b) {\n  return a && b;\n};", 1},
        DecisionCase{"{\n  std::sort(v.begin(), v.end(), [](auto&& a, auto &&b) { return a < b; });", 0},
        DecisionCase{"{\n  auto g = [](Ts&&... xs) { return (xs && ...); };", 1},
        DecisionCase{"{\n  g([](std::string&& s, U && u) { return s.empty() && u; });", 1},
        DecisionCase{"{\n  [&](T&& t) mutable -> int { return 0; };\n  h([](T&& t) -> bool { return t; });", 0},
        // a call on an element, an Objective-C message's block
        DecisionCase{"{\n  x = a[i](y && z);\n  [self handler](a && b);\n  f(v[0](p && q), [](T&& t) {});", 3},
        // declarations in a body
        DecisionCase{"{\n  for (auto&& e : v) {}", 1}, DecisionCase{"{\n  auto&& r = f();", 0},
        DecisionCase{"{\n  const auto &&r = f();\n  int&& n = g();", 0},
        DecisionCase{"{\n  x = std::forward<T&&>(y);", 0},
        DecisionCase{"{\n  std::function<void(int&&)> g;", 0},
        DecisionCase{"{\n  struct C {\n    int operator()() && { return 1; }\n    void g() && = delete;", 0},
        DecisionCase{"{\n  struct C {\n    auto h() && -> int { return 1; }\n    bool k() { return a && -b; }", 1},
        // conditions in a body, also those the tokens cannot tell from a declaration
        DecisionCase{"{\n  if (a && b) {}", 2},
        DecisionCase{"{\n  return a && b;", 1},
        DecisionCase{"{\n  x = a && b;", 1},
        DecisionCase{"{\n  a && b;", 1},
        DecisionCase{"{\n  T&& r = f();", 1},
        DecisionCase{"{\n  return (xs && ...);", 1},
        DecisionCase{"{\n  myauto && b;\n  int_ && c;", 2}, DecisionCase{"{\n  s = \"auto\" && b;", 1},
        // statements alone (a model file's body): no head, whatever opens them
        DecisionCase{"switch (a && b) {\n}", 1},
        DecisionCase{"while (x && y) {\n}", 1},
        DecisionCase{"foo(a && b);\n{", 1},
        DecisionCase{"x = (a && b);\nif (c) {", 2}, DecisionCase{"case 1: {\n  a && b;", 1},
        DecisionCase{"}\nvoid f(T&& x) {", 1}));

TEST(CStyleDecisions, TheWorkedFunction) {
  const std::string text =
      "{\n"
      "  if (a && !b) {\n"
      "    while(n--) total += n > 0 ? n : 0;\n"
      "  } else if(c) {\n"
      "    throw Error(\"if (x) failed\");\n"
      "  }\n"
      "}\n";
  EXPECT_EQ(decisions(text), 6);
}

TEST(CStyleDecisions, ServesEveryCFamilyExtension) {
  for (const char* ext : {".c", ".cc", ".cpp", ".cxx", ".h", ".hh", ".hpp", ".hxx", ".ipp", ".m", ".mm", ".emx", ".efx"}) {
    EXPECT_EQ(hr::complexity_parser_for(ext), hr::complexity_parser_for(".c")) << ext;
  }
}

hc::NestingResult nesting(const std::string& text) { return vx_test::nesting_of(".cpp", text); }

// One reading alone, with the counter's own answers.
struct Sweep {
  std::vector<int> depths;
  std::vector<int> start_lines;
  int deepest = 0;
  std::size_t conditionals = 0;
  bool else_block = false;
};

Sweep sweep(const std::string& text, bool else_side) {
  const auto read = [](hl::CStyleNestedComplexityCounter& c) {
    Sweep s;
    for (const auto& b : c.shapes()) {
      s.depths.push_back(b.depth);
      s.start_lines.push_back(b.startLine);
    }
    s.deepest = c.complexityValue();
    s.conditionals = c.complexConditionals().size();
    s.else_block = c.hasPreProcElseBlock();
    return s;
  };
  using Counter = hl::CStyleNestedComplexityCounter;
  if (else_side) {
    return hl::run_parse(hl::parser_spec<gen::CStyleNestedComplexityLexer, gen::CStyleNestedComplexityParser, Counter>(
                             [](gen::CStyleNestedComplexityParser& p) { return p.pre_proc_else_method(); }),
                         read, "a.cpp", text);
  }
  return hl::run_parse(hl::parser_spec<gen::CStyleNestedComplexityLexer, gen::CStyleNestedComplexityParser, Counter>(
                           [](gen::CStyleNestedComplexityParser& p) { return p.pre_proc_if_method(); }),
                       read, "a.cpp", text);
}

std::vector<int> depths(const hc::NestingResult& r) {
  std::vector<int> out;
  for (const auto& s : r.nesting_shape) out.push_back(s.depth);
  return out;
}

struct NestingCase {
  const char* text;
  std::vector<int> depths;
  std::vector<int> branches;  // of each complex conditional
};

class CStyleNesting : public ::testing::TestWithParam<NestingCase> {};

TEST_P(CStyleNesting, BlocksAndConditionals) {
  const auto r = nesting(GetParam().text);
  EXPECT_EQ(depths(r), GetParam().depths) << GetParam().text;
  std::vector<int> branches;
  for (const auto& c : r.complex_conditionals) branches.push_back(c.branches);
  EXPECT_EQ(branches, GetParam().branches) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, CStyleNesting,
    ::testing::Values(
        NestingCase{"if (a) { if (b) { f(); } } else if (c) { g(); } else { h(); }", {1, 2, 1, 1}, {}},
        NestingCase{"if (a) while (b) f();", {1, 2}, {}}, NestingCase{"if (a) if (b) x;", {1, 2}, {}},
        NestingCase{"if (a && b || c) f();", {1}, {2}},
        // a keyword's letters inside a name with letters beyond ASCII are no construct
        NestingCase{"çif (a) { x(); }\ngrößefor (;;) { y(); }\nwhileö (b) { }\nif (été) { z(); }", {1}, {}},
        NestingCase{"void f() { { int x = 0; } }", {}, {}},
        // a do with a braceless body is no do loop, but its while reads as a loop with the
        // empty statement for its body: the loop counts once either way
        NestingCase{"do { x(); } while (busy);", {1}, {}}, NestingCase{"do x(); while (busy);", {1}, {}},
        NestingCase{"switch (k) { case 1: if (a) f(); break; }", {1, 2}, {}},
        NestingCase{"for (;;) { f(); }", {1}, {}},
        // the test clause of a counting loop is no condition; its step clause is
        NestingCase{"for (int i = 0; i < n && ok; i++) x;", {1}, {}},
        NestingCase{"for (i = 0; i < n; i++, j = a && b) x;", {1}, {1}},
        NestingCase{"for (auto& item : items) { f(item); }", {1}, {}},
        NestingCase{"for (std::string s : names) f(s);", {1}, {}},
        NestingCase{"for (auto v = load(); auto& x : v) { use(x); }", {1}, {}},
        NestingCase{"while (a && (b || c)) x;", {1}, {2}},
        // `if constexpr` is an if clause like any other
        NestingCase{"if constexpr (x) { f(); }", {1}, {}},
        // a branch's likelihood between a head and its body leaves the body the construct's
        NestingCase{"if (a) [[likely]] { if (b) [[likely]] { if (c) [[unlikely]] { if (d) [[ likely ]] { f(); } } } }",
                    {1, 2, 3, 4}, {}},
        NestingCase{"if (a) [[likely]] { f(); } else [[unlikely]] { if (b) g(); }", {1, 1, 2}, {}},
        NestingCase{"while (a) [[likely]] { if (b) x(); }", {1, 2}, {}},
        // an init-statement before the condition: still an if clause
        NestingCase{"if (auto v = f(); v) { g(); }", {1}, {}},
        // no if clause: a lambda body in its parentheses
        NestingCase{"if (check([](int i) { return i > 0; })) { f(); }", {}, {}},
        // the empty statement is a while's whole body: the if after it is not in the loop
        NestingCase{"{ while (busy()); next(); }", {1}, {}}, NestingCase{"while (busy()); if (a) { f(); }", {1, 1}, {}},
        // the recovering parse drops a stray closing brace and reads on
        NestingCase{"a(); } b(); if (c) {}", {1}, {}},
        // a brace in a string does not count
        NestingCase{"if (a) { s = \"}\"; if (b) f(); }", {1, 2}, {}},
        // nor in a raw string, across lines
        NestingCase{"if (a) { s = R\"x(\n)\" } if (c) {\n)x\"; if (b) f(); }", {1, 2}, {}},
        // blanks after '#' leave a directive: the condition is no if
        NestingCase{"# if (X)\na();\n# else\nb();\n# endif", {}, {}},
        // if consteval takes no condition, and a braced initializer in a condition is one element
        NestingCase{"if consteval { if (a) f(); }", {1, 2}, {}}, NestingCase{"if !consteval { f(); } else { g(); }", {1, 1}, {}},
        NestingCase{"if (std::lock_guard g{m}; a && b) { f(); }", {1}, {1}},
        NestingCase{"switch (K{a, {b}}.kind()) { case 1: f(); }", {1}, {}}));

TEST(CStyleNesting, DepthAndLinesOfEachBlock) {
  const auto r = nesting(
      "{\n"
      "  if (a) {\n"
      "    while (b) {\n"
      "      f();\n"
      "    }\n"
      "  }\n"
      "}\n");
  EXPECT_EQ(r.nested_complexity, "2");
  ASSERT_EQ(r.nesting_shape.size(), 2u);
  EXPECT_EQ(r.nesting_shape[0], (hc::ShapeEntry{5, 1, 2}));
  EXPECT_EQ(r.nesting_shape[1], (hc::ShapeEntry{3, 2, 3}));
}

TEST(CStyleNesting, AStrayClosingBraceStillGivesTheBlocksBeforeIt) {
  EXPECT_EQ(depths(nesting("if (a) { f(); }\n}")), (std::vector<int>{1}));
  EXPECT_EQ(nesting("").nested_complexity, "0");
}

TEST(CStyleSweeps, EachReadingMeasuresItsOwnBranch) {
  const std::string text =
      "#ifdef X\n"
      "if (a) { f(); }\n"
      "#else\n"
      "while (b) { if (c) g(); }\n"
      "#endif\n";
  const Sweep first = sweep(text, false);
  EXPECT_EQ(first.depths, (std::vector<int>{1}));
  EXPECT_EQ(first.start_lines, (std::vector<int>{2}));
  EXPECT_TRUE(first.else_block);
  const Sweep second = sweep(text, true);
  EXPECT_EQ(second.depths, (std::vector<int>{1, 2}));
  EXPECT_EQ(second.start_lines, (std::vector<int>{4, 4}));
  EXPECT_FALSE(second.else_block);
  // Joined: the deeper variant, the blocks of both in line order.
  const auto r = nesting(text);
  EXPECT_EQ(r.nested_complexity, "2");
  EXPECT_EQ(depths(r), (std::vector<int>{1, 1, 2}));
}

TEST(CStyleSweeps, OnlyAnElseOrElifBranchCallsForTheSecondReading) {
  EXPECT_FALSE(sweep("#if A\nif (a) f();\n#endif\n", false).else_block);
  EXPECT_FALSE(sweep("if (a) f();", false).else_block);
  EXPECT_TRUE(sweep("#if A\nx();\n#elif B\nif (b) f();\n#endif\n", false).else_block);
  // The elif branch is read by the second sweep only.
  EXPECT_EQ(sweep("#if A\nx();\n#elif B\nif (b) f();\n#endif\n", false).depths, std::vector<int>{});
  EXPECT_EQ(sweep("#if A\nx();\n#elif B\nif (b) f();\n#endif\n", true).depths, (std::vector<int>{1}));
  // Without an #else side, the #if branch is measured once.
  EXPECT_EQ(depths(nesting("#ifdef X\nif (a) f();\n#endif\n")), (std::vector<int>{1}));
}

TEST(CStyleSweeps, AHeaderWrittenPerBranchGivesOneBlockPerReading) {
  const std::string text =
      "#ifdef A\n"
      "if (a) {\n"
      "#else\n"
      "if (b) {\n"
      "#endif\n"
      "f();\n"
      "}\n";
  EXPECT_EQ(sweep(text, false).depths, (std::vector<int>{1}));
  EXPECT_EQ(sweep(text, true).depths, (std::vector<int>{1}));
  const auto r = nesting(text);
  EXPECT_EQ(r.nested_complexity, "1");
  EXPECT_EQ(r.nesting_shape, (std::vector<hc::ShapeEntry>{{6, 1, 2}, {4, 1, 4}}));
}

// Each reading of `text` by the one-pass scan and by the grammar, neither needing the
// full-context pass; `check` gets the reading's side (true for the #if side) and both sweeps.
template <class Check>
void for_each_reading_by_scan_and_grammar(const std::string& text, Check check) {
  for (const auto side : {hl::NestingReading::IfBranches, hl::NestingReading::ElseBranches}) {
    const bool if_side = side == hl::NestingReading::IfBranches;
    SCOPED_TRACE(if_side ? "#if side" : "#else side");
    const auto before = hl::full_context_pass_count().load();
    const auto scanned = hl::scanned_nesting_sweep(text, side);
    ASSERT_TRUE(scanned.has_value());
    const auto parsed = hl::parsed_nesting_sweep("a.c", text, side);
    EXPECT_EQ(hl::full_context_pass_count().load(), before);
    check(if_side, *scanned, parsed);
  }
}

// Conditional shapes of real C code, each reading measured by the one-pass scan and by the
// grammar alike, neither needing the full-context pass:
// - a conditional of one branch whose braces do not pair closes the brace an #elif branch
//   before it opened: the #else side reads it in place, as the function scan does, so the body
//   ends at its own brace there too;
// - inside a branch passed over such a conditional nests: its #endif ends no branch;
// - so does any conditional nested in a branch passed over: only its own #endif ends it, so
//   its #else or #elif leaves a brace opened around it inside the passed branch;
// - a head written in each branch (#if A, if (a), #else, if (b), #endif), its one body after
//   the #endif: each reading takes its own head with that body;
// - `} else` closing an #if branch, the else's body after the #endif: the #if side keeps the
//   else's body, the #else side reads the body alone; an #ifndef between an else and an if
//   leaves one else-if clause on the #if side;
// - a brace, parenthesis or quote written as a character literal opens and closes nothing
//   (format parsers compare against '{' and '}' everywhere), and a digit separator starts no
//   character literal;
// - `if constexpr` and `else if constexpr` nest as if and else-if do, and so do an if, an
//   else-if and a switch whose condition follows an init-statement;
// - blanks between '#' and a directive's name leave the directive (`#  endif` ends its nested
//   conditional inside a branch passed over);
// - an #else or #elif between a head and its body on the #else side: the head's body follows the
//   #endif (one head per branch, `if (b)` / #elif C / ... / #endif / `{ ... }`);
// - a macro defined in a body, its text holding braces and constructs, is no code there;
// - `if consteval` and `if !consteval` nest as an if does, and braced initializers in an
//   init-statement or condition (std::lock_guard g{m}) leave the if an if;
// - a branch's likelihood ([[likely]], [[unlikely]]) between a head and its body leaves the
//   body the construct's.
TEST(CStyleSweeps, RealShapesReadTheSameByScanAndGrammar) {
  const std::string zone = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/cpp/ZoneBranches.c");
  struct Case {
    const char* what;
    std::string text;
    std::vector<int> if_depths, if_lines, else_depths, else_lines;
  };
  const std::vector<Case> cases = {
      {"one unpaired branch after an #elif", zone.substr(zone.find('\n') + 1, zone.find("\n\nstatic int after") - zone.find('\n')),  // the first function
       {1, 2, 2, 3, 3}, {3, 5, 8, 15, 20}, {1, 2, 2, 3, 3}, {3, 5, 10, 15, 20}},
      {"one unpaired branch inside a branch passed over",
       "{\n#if A\n  if (a) {\n#ifdef B\n    b();\n  }\n  {\n#endif\n    x();\n  }\n#else\n  y();\n#endif\n  if (c) z();\n}\n",
       {1, 1}, {3, 14}, {1}, {14}},
      {"a brace around an #if/#else/#endif in an #ifndef branch passed over",
       "{\n#ifndef A\n  if (a) {\n#if B\n    x();\n#else\n    y();\n#endif\n  }\n#endif\n  if (c) z();\n}\n",
       {1, 1}, {3, 11}, {1}, {11}},
      {"a brace around an #if/#elif/#else/#endif in an #else branch passed over",
       "{\n#if A\n  x();\n#else\n  for (;;) {\n#if B\n    y();\n#elif C\n    z();\n#else\n    if (w) v();\n#endif\n  "
       "}\n#endif\n  while (d) { }\n}\n",
       {1}, {15}, {1, 2, 1}, {5, 11, 15}},
      {"an if head per branch",
       "{\n#if A\n  if (a)\n#else\n  if (b)\n#endif\n  {\n    if (c) x();\n  }\n}\n",
       {1, 2}, {3, 8}, {1, 2}, {5, 8}},
      {"an else-if head per branch",
       "{\n  if (a) {\n    x();\n  }\n#if A\n  else if (b)\n#else\n  else if (c)\n#endif\n  {\n    y();\n  }\n}\n",
       {1, 1}, {2, 6}, {1, 1}, {2, 8}},
      {"a while head per branch, a plain body",
       "{\n#ifdef W\n  while (w())\n#elif V\n  while (v())\n#endif\n    step();\n}\n",
       {1}, {3}, {1}, {5}},
      {"an else whose if stands in an #ifndef, the if's else closing it",
       "{\n  if (a) {\n    x();\n  } else\n#ifndef E\n  if (b) {\n    y();\n  } else\n#endif\n  {\n    z();\n  }\n}\n",
       {1, 1, 1}, {2, 4, 8}, {1, 1}, {2, 4}},
      {"an else closing an #if branch",
       "{\n#ifndef F\n  if (a) {\n    x();\n  } else\n#endif\n  {\n    if (b) y();\n  }\n}\n",
       {1, 1, 2}, {3, 5, 8}, {1}, {8}},
      {"an else closing an #if branch, a plain body",
       "{\n#ifndef F\n  if (a) x(); else\n#endif\n  y();\n}\n", {1, 1}, {3, 3}, {}, {}},
      {"braces written as characters",
       "{\n  if (*s == '{') {\n    if (s[1] == '}') x();\n  }\n  return 0;\n}\n", {1, 2}, {2, 3}, {1, 2}, {2, 3}},
      {"a lone closing brace as a character",
       "{\n  if (begin == end || *begin != '}')\n    return;\n  while (*p) {\n    ++p;\n  }\n}\n",
       {1, 1}, {2, 4}, {1, 1}, {2, 4}},
      {"quotes, an escape and a parenthesis as characters",
       "{\n  if (c == '\"' || c == '\\'' || c == '\\x7b') {\n    for (;;) { if (d == '(') break; }\n  }\n}\n",
       {1, 2, 3}, {2, 3, 3}, {1, 2, 3}, {2, 3, 3}},
      {"digit separators before a brace as a character",
       "{\n  int n = 1'000'000;\n  if (n) {\n    c = '{';\n  }\n}\n", {1}, {3}, {1}, {3}},
      {"an init-statement before an if's and a switch's condition",
       "{\n  if (int n = f(); n > 0) {\n    switch (auto k = g(n); k) {\n    case 1:\n      if (a) x();\n    }\n  } else if "
       "(auto p = h(); p) {\n    y();\n  }\n}\n",
       {1, 2, 3, 1}, {2, 3, 5, 7}, {1, 2, 3, 1}, {2, 3, 5, 7}},
      {"if constexpr and else if constexpr",
       "{\n  if constexpr (N == 1) {\n    if (s) x();\n  } else if constexpr (N == 2) {\n    y();\n  } else {\n    z();\n  "
       "}\n}\n",
       {1, 2, 1, 1}, {2, 3, 4, 6}, {1, 2, 1, 1}, {2, 3, 4, 6}},
      {"a branch's likelihood between a head and its body",
       "{\n  if (a) [[likely]] {\n    if (b) [[unlikely]] {\n      x();\n    }\n  } else [[unlikely]] {\n    y();\n  }\n}\n",
       {1, 2, 1}, {2, 3, 6}, {1, 2, 1}, {2, 3, 6}},
      {"blanks after '#', a nested conditional closed by `#  endif` in a branch passed over",
       "{\n#if A\n#  if B\n  x =\n#  endif\n  g();\n#elif C\n  if (c) { }\n#else\n  while (d) { }\n#endif\n"
       "  if (e) y();\n}\n",
       {1}, {12}, {1, 1, 1}, {8, 10, 12}},
      {"a tab and blanks after '#', an if head per branch",
       "{\n#\tifdef A\n  if (a) {\n# else\n  if (b) {\n#  endif\n    x();\n  }\n}\n", {1}, {3}, {1}, {5}},
      {"an if head in an #elif branch, its body after the #endif",
       "{\n#if A\n  x();\n#elif B\n  if (b)\n#elif C\n  if (c) {\n    y();\n  }\n  else\n#endif\n  {\n    z();\n  }\n"
       "  if (d) w();\n}\n",
       {1}, {15}, {1, 1}, {5, 15}},
      {"macros defined in a body, their text an if with braces",
       "{\n  int n = 0;\n#define SKIP() \\\n  if (n >= 0) { \\\n    n = -1; \\\n  } \\\n  n = 0\n# define ONE() \\\n"
       "    if (n < 0) \\\n      n = 1\n  while (n--) {\n    SKIP();\n  }\n}\n",
       {1}, {11}, {1}, {11}},
      {"if consteval and if !consteval",
       "{\n  if consteval {\n    if (a) x();\n  } else {\n    y();\n  }\n  if !consteval {\n    z();\n  }\n}\n",
       {1, 2, 1, 1}, {2, 3, 4, 7}, {1, 2, 1, 1}, {2, 3, 4, 7}},
      {"braced initializers in an init-statement and a condition",
       "{\n  if (std::lock_guard g{m}; ok) {\n    x();\n  }\n  switch (auto k = K{a, {b}}; k.kind) {\n  case 1:\n"
       "    if (T{c} == d && e) y();\n  }\n}\n",
       {1, 1, 2}, {2, 5, 7}, {1, 1, 2}, {2, 5, 7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for_each_reading_by_scan_and_grammar(c.text, [&](bool if_side, const hl::NestingSweep& scanned,
                                                     const hl::NestingSweep& parsed) {
      EXPECT_EQ(scanned.nesting_shape, parsed.nesting_shape);
      std::vector<int> depths, lines;
      for (const auto& e : parsed.nesting_shape) {
        depths.push_back(e.depth);
        lines.push_back(e.start_line.value_or(0));
      }
      EXPECT_EQ(depths, if_side ? c.if_depths : c.else_depths);
      EXPECT_EQ(lines, if_side ? c.if_lines : c.else_lines);
    });
  }
}

// A do loop's condition is read after its body; the constructs inside that body must not
// leave its conditional without a line (it was reported from the function's first line).
TEST(CStyleSweeps, ADoLoopsConditionalStartsAtItsDoWhateverItsBodyHolds) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<hc::ConditionalEntry> conditionals;
  };
  const std::vector<Case> cases = {
      {"a plain body", "{\n  do {\n    x();\n  } while (p && q ||\n  r);\n}\n", {{2, 4, 2}}},
      {"a body holding an if", "{\n  do {\n    if (a) x();\n  } while (p && q);\n}\n", {{2, 4, 1}}},
      {"a body holding conditionals of its own",
       "{\n  do {\n    if (a && b) x();\n    while (c) {\n      y();\n    }\n  } while (p && q);\n}\n",
       {{3, 3, 1}, {2, 7, 1}}},
      {"nested do loops",
       "{\n  do {\n    do {\n      if (a) x();\n    } while (b || c);\n  } while (p && q);\n}\n",
       {{3, 5, 1}, {2, 6, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for_each_reading_by_scan_and_grammar(
        c.text, [&](bool /*if_side*/, const hl::NestingSweep& scanned, const hl::NestingSweep& parsed) {
          EXPECT_EQ(scanned.complex_conditionals, c.conditionals);
          EXPECT_EQ(parsed.complex_conditionals, c.conditionals);
        });
  }
}

TEST(CStyleSweeps, JoinKeepsTheDeeperVariantAndTheFirstSweepsConditionals) {
  const auto r = nesting(
      "if (p && q) x();\n"
      "#if A\n"
      "if (a) f();\n"
      "#else\n"
      "if (b) { if (c) { if (d || e) g(); } }\n"
      "#endif\n");
  EXPECT_EQ(r.nested_complexity, "3");
  // The conditional outside every branch is there once; the one of the #else side is not.
  ASSERT_EQ(r.complex_conditionals.size(), 1u);
  EXPECT_EQ(r.complex_conditionals[0].start_line, 1);
}

TEST(CStyleSweeps, EqualBlocksMergeOnlyWhenTwoReadingsAreJoined) {
  // Two one-line blocks of one depth on one line stay two in a single reading...
  EXPECT_EQ(nesting("if (a) x(); if (a) x();").nesting_shape.size(), 2u);
  // ...and become one entry when the readings are joined.
  EXPECT_EQ(nesting("if (a) x(); if (a) x();\n#if A\n#else\n#endif\n").nesting_shape.size(), 1u);
}

TEST(CStyleSweeps, JoinOrdersByStartLineAndDropsRepeats) {
  hl::NestingSweep first{2, {{3, 1, 5}, {1, 2, 6}, {1, 1, 1}}, {{1, 1, 2}}, true};
  hl::NestingSweep second{3, {{1, 1, 1}, {1, 3, 4}}, {{4, 4, 3}}, false};
  const auto joined = hl::join_sweeps(first, second);
  EXPECT_EQ(joined.nested_complexity, 3);
  EXPECT_EQ(joined.nesting_shape, (std::vector<hc::ShapeEntry>{{1, 1, 1}, {1, 3, 4}, {3, 1, 5}, {1, 2, 6}}));
  EXPECT_EQ(joined.complex_conditionals, first.complex_conditionals);
  EXPECT_TRUE(joined.has_pre_proc_else_block);
}

TEST(CStyleSweeps, TheMemoKeepsStartLines) {
  const std::string text = "#if A\nif (a) {\n#else\nif (b) {\n#endif\nf();\n}\n";
  const auto parser = hc::nested_complexity_parser_for(".cpp");
  const auto direct = (*parser)("a.cpp", text);
  EXPECT_EQ(hc::parse_with(parser, "a.cpp", text), direct);
  EXPECT_EQ(hc::parse_with(parser, "a.cpp", text), direct);  // from the memo this time
}

TEST(CStyleSweeps, ServeTheCFamilyAndModelFiles) {
  for (const char* ext : {".c", ".cc", ".cpp", ".cxx", ".h", ".hh", ".hpp", ".hxx", ".ipp", ".emx", ".efx"}) {
    EXPECT_EQ(hc::nested_complexity_parser_for(ext), hc::nested_complexity_parser_for(".c")) << ext;
  }
  // Objective-C files have a nesting grammar of their own.
  ASSERT_NE(hc::nested_complexity_parser_for(".m"), nullptr);
  EXPECT_NE(hc::nested_complexity_parser_for(".m"), hc::nested_complexity_parser_for(".c"));
}

}  // namespace
