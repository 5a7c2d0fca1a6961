// The JavaScript/TypeScript complexity and nesting grammars through their measure parse
// functions: which texts are decision points, which constructs become blocks at which depth,
// and which '&&' and '||' count for a condition.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "support/nesting_results.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;
namespace hc = hotspots_lumora::recommendations::complexity;

namespace {

int decisions(const std::string& text) {
  const auto parser = hr::complexity_parser_for(".ts");
  EXPECT_NE(parser, nullptr);
  return (*parser)("a.ts", text);
}

struct DecisionCase {
  const char* text;
  int decisions;
};

class EcmaScriptDecisions : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(EcmaScriptDecisions, CountsEachDecisionOnce) {
  EXPECT_EQ(decisions(GetParam().text), GetParam().decisions) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Snippets, EcmaScriptDecisions,
    ::testing::Values(
        // if, for and while are keywords outside names and members, with '(' after blanks
        DecisionCase{"else if (a && b)", 2}, DecisionCase{"elseif (x)", 0}, DecisionCase{"x.if(y)", 0},
        DecisionCase{"notif (x)", 0}, DecisionCase{" if  (x)", 1}, DecisionCase{"\nif(x)", 1},
        DecisionCase{" if\n(x)", 0}, DecisionCase{"for (;;) {}", 1}, DecisionCase{" for (;;) {}", 1},
        DecisionCase{"while (a > 0) { if (b) { for (;;) {} } }", 3}, DecisionCase{"}while(x)", 1},
        DecisionCase{"} while (x)", 1}, DecisionCase{" for await (x of y)", 0},
        DecisionCase{"$if(a); _for(b); x$while(c); this.#for(e); \xC3\xA9if(g)", 0},
        DecisionCase{"a?.if(d)", 1},  // the optional chaining's '?' only
        DecisionCase{"iff(a); format(b); whilst(c); o = {if: 1, for: 2}", 0},
        // minified heads follow ';', '{', '}', ')' or an operator with no blank
        DecisionCase{"{if(a)b()}", 1}, DecisionCase{"a();for(;;)b()", 1}, DecisionCase{"if(a)for(;;)while(b)c()", 3},
        DecisionCase{"function f(a,b){for(var i=0;i<a.length;i++){if(a[i]&&b)return i;while(b--)a.if(i)}"
                     "do{if(!b)break}while(a.x||b);return-1}",
                     7},
        // ternaries, null coalescing, optional chaining and TypeScript's optional marks
        DecisionCase{"a ? b : c", 1}, DecisionCase{"a ? b ? c : d : e", 2}, DecisionCase{"a ?? b", 1},
        DecisionCase{"a ??= b", 1}, DecisionCase{"a?.b ?? c", 2}, DecisionCase{"x = a?.b?.c", 2},
        DecisionCase{"name?: string", 0}, DecisionCase{"a || b && c", 2}, DecisionCase{"a | b & c", 0},
        // case labels, catch and throw
        DecisionCase{"switch (x) { case 1: f(); break; case 2: g(); default: h(); }", 2},
        DecisionCase{"switch(a){case'x':break}", 0}, DecisionCase{"case\tx", 1}, DecisionCase{"case\nx", 0},
        DecisionCase{"}catch (e) {", 1}, DecisionCase{"p.catch(f)", 1}, DecisionCase{"throw new Error()", 1},
        DecisionCase{"throw\nnew Error()", 0}, DecisionCase{"catch(e)", 1}, DecisionCase{"{case 1:x();throw e}", 2},
        // ... as words: the end of a longer name is none
        DecisionCase{"rethrow e; lowercase x; xcatch(e); $case y; _throw z; this.#catch(f); \xC3\xA9throw e", 0},
        DecisionCase{"showcase (a); nocatch (b); mustthrow (c)", 0},
        // ... letters beyond ASCII are letters of names ('çif', 'größefor'); a no-break space is
        // a blank beside a keyword, and a '/' after a name ending in a wide letter divides
        DecisionCase{"çif (a); größefor (b); ñwhile (c); Ωcatch (d); 名throw e; if (été) {}", 1},
        DecisionCase{"x =\xC2\xA0" "a;\xC2\xA0if (b) {} \xEF\xBB\xBFwhile (c) {}", 2},
        DecisionCase{"x = maß / 2 + (a || b) / 3; y = größe / (c && d) / 4", 2},
        // a method named if, for, while or catch is a name, in an object literal, a class body, after
        // a modifier or a generator's '*' and heading its own lines
        DecisionCase{"o = { if(a) { return a && b }, for(x) { return x } }", 1},
        DecisionCase{"f({ while(x) { return x ?? 0 } }); g(a, {\n  for() {}\n})", 1},
        DecisionCase{"return {\n  a: 1,\n  if(b) { return b },\n  c: { while(d) {} }\n}", 0},
        DecisionCase{"class Q extends B<C> implements D {\n  if(a) { return 1 }\n  for(b) { if (b) { return 2 } }\n}", 1},
        DecisionCase{"export default class {\n  while() {}\n}; x = class{for(a){}}; interface I { if(a: T): void }", 0},
        DecisionCase{"class P {\n  shape: { if(a: T): void, for(b: U): void }\n}", 0},
        DecisionCase{"  static async while(a) { if (a) { return 1 } }", 1}, DecisionCase{"  *for(a) { return a || b }", 1},
        DecisionCase{"  get if() { return this.x ? 1 : 2 }", 1}, DecisionCase{"o = {a, for() {}}", 0},
        DecisionCase{"  if(a) { if (a) { return 1 } return 0 },\n", 1},
        DecisionCase{"  for(x: number): boolean { return x > 1 }", 0}, DecisionCase{"while({ a, b } = {}) { return a }", 0},
        DecisionCase{"if(...args) { return args };", 0}, DecisionCase{"if(a = 1, b?: T) {}", 0},
        DecisionCase{"return { then(f) { return f() }, catch(g) { return g && g() } }", 1},
        DecisionCase{"  catch(reason) { return this.then(null, reason) }", 0},
        DecisionCase{"o = { a: p.catch(f), b: q\n  .catch(g) }; try { a() } catch (e) { b() }", 3},
        // ... while the statements stay decisions, also in a member's body
        DecisionCase{"{ if (a) { b() } }", 1}, DecisionCase{"x => { while (a) {} }", 1},
        DecisionCase{"switch (k) { case 1: { if (a) {} } }", 2}, DecisionCase{"if (!x) { y() }", 1},
        DecisionCase{"for (;;) { }", 1}, DecisionCase{"for (const x of xs) { }", 1}, DecisionCase{" if (a) { b() }\n c()", 1},
        DecisionCase{"if (a) b = { c: 1 }", 1}, DecisionCase{"try { if (a) {} } finally { for (;;) {} }", 2},
        DecisionCase{"function f(): Promise<T> { if (a) {} }", 1}, DecisionCase{"l: for (;;) { if (a) {} }", 2},
        DecisionCase{"class A { m() { if (a) { } } static { while (b) {} } }", 2},
        DecisionCase{"o = { m() { for (;;) {} }, a: () => { if (a) {} }, b: function () { while (c) {} } }", 3},
        DecisionCase{"do { x() } while (a); a, b; if (c) {}", 2}, DecisionCase{"return\n{ if (a) {} }", 1},
        // literals, templates and comments hide what they hold
        DecisionCase{"s = 'if (x) && y'", 0}, DecisionCase{"s = `a\n if (x) && y`", 0},
        DecisionCase{"// if (x) && y\n z", 0}, DecisionCase{"", 0}, DecisionCase{"  ", 0},
        // a backslash escapes a backslash: the template ends at the backtick after it
        DecisionCase{"s = `\\\\`; if (a) {} t = `x`", 1}, DecisionCase{"s = `\\`; if (a) {} t = `", 0},
        // a regular expression ends at its first '/' outside a class and not escaped
        DecisionCase{" if (/^[([/`+-]/u.test(s)) {}\n if (a && b) {}\n // `x`", 3},
        DecisionCase{" if (/\\[`/.test(s)) {}\n if (a) {}\n // `x`", 2},
        DecisionCase{" if (/[\\]/`]/.test(s)) {}\n while (a || b) {}\n // `x`", 3},
        DecisionCase{"x = a / b;\n if (c && d) {}", 2},
        // a division on a line with a later '/' divides: no pattern takes the decisions between
        DecisionCase{"x = a / b; if (c && d) { y = e / f; }", 2},
        DecisionCase{"x = (a) / 2; while (b || c) { d = e[0] / 2 }", 2}));

// A conditional type's '?' chooses a type, no path: it counts nothing wherever a type stands,
// while the '?' of code beside it, after it and inside the body stays a decision.
INSTANTIATE_TEST_SUITE_P(
    ConditionalTypes, EcmaScriptDecisions,
    ::testing::Values(
        // return types of functions, methods and arrows, nested and with 'infer'
        DecisionCase{"function f1<T>(x: T): T extends string ? 1 : 2 {\n  return x ? 1 : 2;\n}", 1},
        DecisionCase{"function f2<T>(x: T): T extends Promise<infer U> ? U : T {\n  return x;\n}", 0},
        DecisionCase{"function g(i: I): Iterator<\n  I extends Map<infer K, infer V> ? [K, V] :\n  I extends Set<infer T> ? T :\n"
                     "  never>;\nfunction g(i) { return i ? 1 : 2; }",
                     1},
        DecisionCase{"function f3<T>(x: T): T extends A ? B : T extends C<infer D> ? D[] : never { return a ?? b; }", 1},
        DecisionCase{"  m<T>(x: T): T extends string ? 1 : 2 {\n    return a ? 1 : 2;\n  }", 1},
        DecisionCase{"const a1 = <T>(x: T): T extends string ? 1 : 2 => {\n  return a ? b : c;\n};", 1},
        DecisionCase{"const a2 = <T,>(x: T): T extends string ? 1 : 2 => x ? 1 : 2;", 1},
        DecisionCase{"function f(): T extends { a: infer A } ? A : (T extends [infer H, ...infer R] ? H : never) {}", 0},
        DecisionCase{"function f(): T extends (x: infer A) => { r: infer R } ? R : T extends 'a' ? 1 : 0 { a ? b : c }", 1},
        DecisionCase{"function f(): T extends string\n  ? 'a'\n  : 'b' {\n  if (a) {}\n}", 1},
        // parameters' and variables' annotations, type aliases and type arguments
        DecisionCase{"function f(x: T extends U ? A : B, y = a ? b : c) {}", 1},
        DecisionCase{"  let v: T extends U ? 1 : 2 = a ? 1 : 2;\n  const w: (T extends U ? A : B)[] = [];", 1},
        DecisionCase{"  type R<T> = T extends X ? A : B;\n  return a ? b : c;", 1},
        DecisionCase{"  type R<T> = T extends X\n    ? A\n    : T extends Y ? B : C;\n  x = a ? b : c;", 1},
        DecisionCase{"  return g<T extends U ? 1 : 2>(a ? b : c);", 1},
        DecisionCase{"  const m = new Map<string, T extends U ? A : B>(); m ? 1 : 2;", 1},
        // bounds of type parameters end at their '>' or ','; heads of classes and interfaces
        // name bases; a member named extends is a name
        DecisionCase{"function f<T extends U>(x: T) { return x ? 1 : 2; }", 1},
        DecisionCase{"const f = <T extends Record<string, any>>(x: T) => x ? 1 : 2;", 1},
        DecisionCase{"function f<T extends Array<number>, K extends keyof T>(x: K) { return x ? 1 : 2; }", 1},
        DecisionCase{"class A<T extends B> extends C<T> implements D { m() { return a ? b : c; } }", 1},
        DecisionCase{"class A extends B {}\nx ? y() : z();", 1}, DecisionCase{"interface I extends J { m(): void }\na ? b : c;", 1},
        DecisionCase{"const K = class extends (a ? B : C) {};", 1}, DecisionCase{"o.extends ? a : b; q = { extends: a ? b : c };", 2},
        DecisionCase{"function f(): T extends U ? A : B { return a ? b : c }\nx ? y : z;", 2},
        DecisionCase{"s = 'extends' ? a : b; t = `x extends y` ? c : d; // extends\n e ? f : g", 3},
        // optional chaining, null coalescing and '&&' after a type are code
        DecisionCase{"let v: T extends U ? A : B = a?.b ?? c && d;", 3}));

hc::NestingResult nesting(const std::string& text) { return vx_test::nesting_of(".js", text); }

using vx_test::branches;
using vx_test::depths;

TEST(EcmaScriptNesting, ElseIfChainsAreSiblingBlocks) {
  // if, if, else: the braced else-if is an `else` token and an if clause of its own.
  const auto r = nesting(
      "if (a) {\n"
      "  p;\n"
      "} else if (b) {\n"
      "  q;\n"
      "} else {\n"
      "  r;\n"
      "}");
  EXPECT_EQ(r.nested_complexity, "1");
  EXPECT_EQ(r.nesting_shape, (std::vector<hc::ShapeEntry>{{3, 1}, {3, 1}, {3, 1}}));
}

// The else of an else-if heads no plain line that would take the if and its block: the
// block's own nesting counts, and the fast pass reads the chain without the full-context one.
TEST(EcmaScriptNesting, AnElseIfBlockKeepsItsNesting) {
  const std::uint64_t full_passes = hl::full_context_pass_count().load();
  const auto r = nesting(
      "if (a) {\n"
      "  p();\n"
      "} else if (b) {\n"
      "  for (;;) {\n"
      "    if (c && d) { q(); }\n"
      "  }\n"
      "}\n"
      "z();\n");
  EXPECT_EQ(r.nested_complexity, "3");
  EXPECT_EQ(depths(r), (std::vector<int>{1, 1, 2, 3}));
  EXPECT_EQ(hl::full_context_pass_count().load(), full_passes);
}

struct NestingCase {
  const char* text;
  std::vector<int> depths;
  std::vector<int> branches;
};

class EcmaScriptNestedConstructs : public ::testing::TestWithParam<NestingCase> {};

TEST_P(EcmaScriptNestedConstructs, BlocksAndCountedOperators) {
  const auto r = nesting(GetParam().text);
  EXPECT_EQ(depths(r), GetParam().depths) << GetParam().text;
  EXPECT_EQ(branches(r), GetParam().branches) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Snippets, EcmaScriptNestedConstructs,
    ::testing::Values(
        // a brace inside a string, template, regular expression or comment is no brace
        NestingCase{"{ if (a) { s = '}'; } }", {1}, {}}, NestingCase{"{ if (a) { s = \"}\"; } }", {1}, {}},
        NestingCase{"{ if (a) { s = `}`; } }", {1}, {}}, NestingCase{"{ if (a) { /* } */ x; } }", {1}, {}},
        NestingCase{"{ if (a) { s = `\\\\`; t = `}`; } }", {1}, {}},
        NestingCase{"{ if (a) { p; } else if (b) { x; } }", {1, 1}, {}},
        NestingCase{"{ if (a) x; else if (b) y; }", {1, 1}, {}},
        NestingCase{"{ while (x) if (y) z; }", {1}, {}},
        NestingCase{"{ if (a) return x\n } z;", {}, {}},
        // a division is no pattern, and '/*' opens a comment, whichever token stands before it
        NestingCase{"{ a = b / c; if (d) { e = f / g; } }", {1}, {}},
        NestingCase{"{ if (z) { p; } else /* c */ { if (a) { x; } } }", {1, 1, 2}, {}},
        NestingCase{"{ for (i = 0; i < n;) /* no step */ { if (a) { x; } } }", {1, 2}, {}},
        NestingCase{"{ if (a) xs.forEach(x => { f(x); }); }", {}, {}},
        NestingCase{"{ if (a) { xs.forEach(x => { if (x) { y; } }); } }", {1, 2}, {}},
        // loops: three-clause, for-in/of, while and do-while
        NestingCase{"for (;;) { x; }", {1}, {}}, NestingCase{"for (let i = 0; i < n && ok; i++) { x; }", {1}, {}},
        NestingCase{"for (const x of xs) { f(x); }", {1}, {}},
        NestingCase{"for (const [k, v] of Object.entries(o)) { g(k); }", {1}, {}},
        NestingCase{"{ for (const k in o) g(k); }", {1}, {}}, NestingCase{"{ for await (const x of xs) { y; } }", {}, {}},
        NestingCase{"do { x; } while (c);", {1}, {}}, NestingCase{"{ do x++; while (x < 3); }", {}, {}},
        NestingCase{"{ switch (k) { case 1: x(); break; default: y(); } }", {1}, {}},
        // operators count inside a construct's condition, at any depth of parentheses
        NestingCase{"if ((a && b) || c(d)) { x; }", {1}, {2}}, NestingCase{"const ok = a && b;", {}, {}},
        NestingCase{"{ if (xs.some(x => { return x > 1; })) { y; } }", {}, {}},
        NestingCase{"if (!a) { while (b || c) { for (;;) { if (d && e && f) { } } } }", {1, 2, 3, 4}, {1, 2}},
        // members named by keywords open no construct; their bodies' constructs count
        NestingCase{"class A { if(a) { if (b && c) { x; } } }", {1}, {1}},
        NestingCase{"class A { static while() { for (;;) { x; } } }", {1}, {}},
        NestingCase{"const o = { for(rows) { return rows }, while() { if (a) { x; } } };", {1}, {}},
        NestingCase{"function f(o) { return { if(a) { if (b) { x; } }, catch(e, n) { while (e) { y; } } }; }",
                    {1, 1}, {}},
        NestingCase{"if (a > 0) { while (b) { x; } }", {1, 2}, {}},
        NestingCase{"for(a) { if (b) { x; } }", {1}, {}},
        NestingCase{"x = { if: 1, for: 2 }; if (a) { y; }", {1}, {}},
        NestingCase{"{ if (a) { if (b) { x; } } }", {1, 2}, {}},
        // a keyword's letters inside a name with letters beyond ASCII are no keyword
        NestingCase{"çif (a) { x; }\ngrößefor (b) { y; }\nif (été && ü.ö) { z; }", {1}, {1}},
        NestingCase{"", {}, {}}));

// A line of openers typed inside a call: each typed block is read where it stands, empty (the
// last one holding what its brace wraps), the function's own blocks as they are, and at once.
// The first, right after the object's ',', names a member and opens no construct.
TEST(EcmaScriptNesting, BlocksTypedInsideACallAreReadWhereTheyStand) {
  for (const int n : {10, 30, 300}) {
    std::string text = "function f(a) {\n  g(a, {\n    k: 1,\n";
    for (int i = 0; i < n; ++i) text += "if (x) { ";
    text += "\n    b\n  });\n  if (a) {\n    while (a) { h(); }\n  }\n}\n";
    const std::uint64_t full_passes = hl::full_context_pass_count().load();
    const auto r = nesting(text);
    std::vector<int> expected(static_cast<std::size_t>(n - 1), 1);
    expected.push_back(1);
    expected.push_back(2);
    EXPECT_EQ(depths(r), expected) << n;
    EXPECT_EQ(hl::full_context_pass_count().load(), full_passes) << n;
  }
}

// A factory's head (its lines up to its first inner function) leaves its body open: it is
// read with that block closed, at once, without the full-context pass.
TEST(EcmaScriptNesting, UnbalancedBracesStillGiveAResult) {
  const std::uint64_t full_passes = hl::full_context_pass_count().load();
  const auto r = nesting("function f() {\n  if (a && b) {\n    x();\n  }\n");
  EXPECT_EQ(r.nested_complexity, "1");
  EXPECT_EQ(branches(r), (std::vector<int>{1}));
  EXPECT_EQ(hl::full_context_pass_count().load(), full_passes);
}

// A minified function divides between braces on its one line: read as a pattern from one
// division to the next, the text lost braces and the measure fell to the grammar's full-context
// pass, which read the rest through error recovery.
TEST(EcmaScriptNesting, DivisionsOfAMinifiedLineLeaveItsBlocksAlone) {
  const std::uint64_t full_passes = hl::full_context_pass_count().load();
  const auto r = nesting(
      "function H(e){for(var x=s,R=I;;R+=I){var $=R<=o?1:R-o;if(x<$)break;var j=x-$,D=I-$;"
      "r.push(C(N($+j%D,0))),x=k(j/D)}if(n)throw l;return r.length/w}");
  EXPECT_EQ(depths(r), (std::vector<int>{1, 2, 1}));
  EXPECT_EQ(hl::full_context_pass_count().load(), full_passes);
}

// Minified code replaces with templates that hold an escaped backslash and a brace: read as
// escaping the closing backtick, each such template ran on to the next one, the braces were
// left unpaired and the measure fell to the grammar's full-context pass.
TEST(EcmaScriptNesting, TemplatesEndAfterAnEscapedBackslash) {
  const std::uint64_t full_passes = hl::full_context_pass_count().load();
  const auto r = nesting(
      "function y(e){if(e)return e.replace(s,`\\\\`).replace(c,`{`).replace(l,`}`);"
      "for(;;){if(e===`\\\\`)break;}}");
  EXPECT_EQ(depths(r), (std::vector<int>{1, 1, 2}));
  EXPECT_EQ(hl::full_context_pass_count().load(), full_passes);
}

TEST(EcmaScriptMeasures, AllSevenExtensionsAreMeasured) {
  for (const char* ext : {".js", ".sj", ".ts", ".jsx", ".mjs", ".tsx", ".vue"}) {
    ASSERT_NE(hr::complexity_parser_for(ext), nullptr) << ext;
    ASSERT_NE(hc::nested_complexity_parser_for(ext), nullptr) << ext;
    EXPECT_EQ((*hr::complexity_parser_for(ext))("a", " if (!x) { }"), 1) << ext;
  }
}

}  // namespace
