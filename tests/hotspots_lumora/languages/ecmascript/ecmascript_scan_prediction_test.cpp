// The JavaScript/TypeScript function scan with its choices at statements and members predicted
// over a text whose bodies are passed over: the same trees as the generated parser's two-stage
// parse, so the same functions, classes and parameters.
#include <antlr4-runtime.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ECMAScriptLexer.h"
#include "ECMAScriptParser.h"
#include "hotspots_lumora/languages/ecmascript/ecmascript_scan_parser.hpp"
#include "support/predicted_trees.hpp"
#include "support/temp_dir.hpp"
// After the grammar headers: their `TEST` token accessor must not meet gtest's macro.
#include <gtest/gtest.h>

namespace gen = hotspots_lumora::languages::generated;
using hotspots_lumora::languages::EcmaScriptScanParser;

namespace {

template <class Parser>
vx_test::TwoStageTree tree_of(const std::string& text, bool function_level) {
  return vx_test::two_stage_tree<gen::ECMAScriptLexer, Parser>(
      text,
      [function_level](auto& p) -> antlr4::ParserRuleContext* {
        if (function_level) return p.function_level_expressions();
        return p.translationunit();
      },
      {"expression", "block_expression", "anything"});
}

// As the function scan reads a file and as the argument measure reads a function's text.
void expect_grammars_tree(const std::string& text) {
  for (const bool function_level : {false, true}) {
    const vx_test::TwoStageTree predicted = tree_of<EcmaScriptScanParser>(text, function_level);
    const vx_test::TwoStageTree engine = tree_of<gen::ECMAScriptParser>(text, function_level);
    EXPECT_EQ(predicted.tree, engine.tree) << text;
    EXPECT_EQ(predicted.full_pass, engine.full_pass) << text;
  }
}

TEST(EcmaScriptScanPrediction, GivesTheGrammarsTrees) {
  const std::vector<std::string> texts = {
      "",
      "class A { m() { if (a) { } } }\nfunction f() { }\n",
      "namespace N {\n  export class C extends B<T> implements I {\n    constructor(x) { }\n    get v() { }\n  }\n}\n",
      // a head that holds an object or a call: the class block takes the first brace
      "class A extends mixin({ a: 1 }) { m() { } }\n",
      // no name, a closing tag in the head, no closing brace: left to the engine
      "x = class { m() { } }\n", "<p>class of </p> export default { data() { } }\n", "class A { m() { }\n",
      "class A ; {\n}\n", "el.class = 3; { f() { } }\n", "module M { class A { } class B { x() { } } }\n",
  };
  for (const auto& text : texts) expect_grammars_tree(text);
}

// A statement's prediction passes over the bodies whose brackets pair: the same trees where the
// bodies hold functions, where a brace opens an object type, a default or a destructured
// parameter, and where brackets cross or stand alone.
TEST(EcmaScriptScanPrediction, GivesTheGrammarsTreesPassingOverBodies) {
  const std::vector<std::string> texts = {
      "function f(a) { g(b) { if (a) { } } return (x) => { h() { } } }\n",
      "class A {\n  m(a: { x: number }): { y: T } { n(b) { } }\n  p = (q) => { r() { } }\n}\n",
      "f(cb: (x) => { a: b }) { }\nf(a = { x: [1, (2)] }, { y, z } = {}) { }\n",
      "x = (a) => ({ b() { } })\nit('t', () => { f(a) { } })\ndescribe('d', () => { g() { } })\n",
      "f() { a ) b }\ng() { ( }\nh() { [ ) ] }\n} k() { }\n",
      "o = { a: { b() { } }, c: function (d) { e(f) { } } }\n",
      "f() { fn() { fn() { fn() {\n x ) y\n }\n",
      "f(a = { b ) }) { }\ng(a = { b ] }) { }\nh = (a = { ( }) => { }\nk(x) { (y) => ({ z ) }) }\n",
  };
  for (const auto& text : texts) expect_grammars_tree(text);
}

// A name and '(' (or a name, '=' and '(') is predicted over the text with the list passed over
// where no ':', '{' (or '=>') follows its ')': the same trees where the list is a call's
// arguments, where it holds brackets that do not pair inside braces, square brackets or type
// arguments, where it is no parameter list but the token after it would begin a body, and
// where its brackets do not pair at all.
TEST(EcmaScriptScanPrediction, GivesTheGrammarsTreesPassingOverArgumentLists) {
  const std::vector<std::string> texts = {
      "f(a, g(b), { c: 1 }, [d]);\nh(x => { if (x) { } }).k();\nn = m(p)(q) + (r);\n",
      "with (a.b) { f() { } }\nf(a.b) { }\nf(a) { }\nf(a): T { }\nf(a) => b;\nf(a)\n{ }\n",
      "x = (a + b) * c;\nx = (a) => b;\nx = (a): T => b;\nx = (a, b)\n=> { }\nx = (a.b) => { }\n",
      "f({ ) }) { }\nf([a, (b]) { }\nf([ ( ] );\ng(x: A<)>) { }\nh(a < b, c > (d)) { }\nk(a <\n b);\n",
      "f(a ] ) ;\ng(a } ) ;\nh(a { ) ;\nk(a ( ;\n} m(a) { }\n",
      "class A {\n  m(a) { }\n  n(a);\n  get(a) { }\n  set(b);\n  new(c) { }\n  readonly(d) = 1;\n  is(e): E { }\n}\n",
      "o = { a: f(b), c(d) { }, 'e'(f) { }, \"g\"(h), i: j(k) }\nns.f(a, b);\nns.g(a) { }\n",
      "x = (a = { b ) }) => { }\ny = ([a, ) ]) => { }\nz = (a: B<C>) => { }\nw = (a) ; => { }\n",
  };
  for (const auto& text : texts) expect_grammars_tree(text);
}

// A function's list of plain parameters is passed over as well where a body or a return type
// may follow: the same trees where it is one, and where it only looks like one (a keyword as a
// name, a separator missing or doubled, a type or default cut short, type arguments).
TEST(EcmaScriptScanPrediction, GivesTheGrammarsTreesPassingOverPlainParameters) {
  const std::vector<std::string> texts = {
      "function f(a, b: T, { c } = {}, ...d: E[], e?: F | G[]) { if (a) { } }\nasync function g() { }\n",
      "function f(a = b && c, d = e ? 1 : 2, f = 'x') { }\nfunction g({ a, b }: T, c: { x: number }) { }\n",
      "class A {\n  m(a, b: T) { }\n  n(a): R { }\n  o = (a, b: T) => { }\n  p = async (a) => { }\n}\n",
      "o = { m: function (a) { }, n: async function k(b) { }, p(c, d) { }, q: (e) => { } }\n",
      "function f(get) { }\nfunction g(a b) { }\nfunction h(a,,b) { }\nfunction k(a = ) { }\nfunction m(x?) { }\n",
      "function f(a: 'x') { }\nfunction g(a: A<B>) { }\nfunction h(a: ) { }\nfunction k(: T) { }\n",
      "function f(a: A |) { }\nfunction g(a: | A) { }\nfunction h(a,) { }\nfunction k(a = b,) { }\nx = (a,)\n=> { }\n",
      "function f(a) { } )\nfunction g(a) ;\nm(a) { } ]\nfunction (a) { }\nfunction h(a) { ( }\n",
  };
  for (const auto& text : texts) expect_grammars_tree(text);
}

// A computed name at a statement and a tuple type after a name and ':' are passed over where
// no token follows that could go on with them: the same trees where one does, and where the
// brackets hold braces or '<'.
TEST(EcmaScriptScanPrediction, GivesTheGrammarsTreesPassingOverSquareBrackets) {
  const std::vector<std::string> texts = {
      "[a, b].forEach(f);\n[a](x) { }\n[a]: function () { }\n[a] = (b) => { }\n[a]?: T = (c) => { }\n",
      "class A {\n  [Symbol.iterator]() { }\n  [a]<T>(x) { }\n  [b];\n  get [c]() { }\n}\n",
      "[ { ] } ](x) { }\n[a < b](c) { }\n[ ) ](d) { }\n[[a], b]: (e) => { }\n[a\n",
      "o = { x: [a, b], y: [A, B][] = (c) => { }, z: [A] | B = (d) => { }, w: [A](e) { } }\n",
      "x: [a, b] = (c) => { }\nx: [A]: (d) => { }\nx: [a { } ] = (e) => { }\nx: [A<B>] = (f) => { }\n",
      "x: [A<]>] = (f) => { }\nx: [{ ] }] = (g) => { }\n",
  };
  for (const auto& text : texts) expect_grammars_tree(text);
}

// A function head (or a name, '=' and an arrow) with plain parameters, no return type or one of
// named types, and a body whose braces pair is taken as the function
// without reading on: the same trees at the top level, in a namespace block, in a body and in a
// class, for each form of head, for heads the grammar reads as no function there (no name and
// no label, a label of a named function that is no plain name, a member's word outside a
// class), for return types cut short or of other forms, and where a closer or the end of the
// text follows the body.
TEST(EcmaScriptScanPrediction, GivesTheGrammarsTreesTakingFunctionHeads) {
  const std::string heads =
      "f(a) { if (a) { } }\nfunction g(a, b: T) { }\nasync function h() { }\nx: function (c) { }\n"
      "y: async function k(d) { }\n'z': function () { }\nfunction (e) { }\nasync function () { }\n"
      "a.b: function m() { }\nget: function n() { }\nnew(a) { }\nget(b) { }\nis(c) { }\nns.f(a) { }\n"
      "\"s\"(a) { }\nwith (a) { }\nf(a): T { }\nfunction g(b): A | B[] | undefined { }\nh(c): ns.T[][] { }\n"
      "x: function (d): R { }\nk(e): A | { }\nm(f): A B { }\nn(g): A<B> { }\np(h): { a: A } { }\nq(i): A |\n{ }\n"
      "a = (b) => { }\nc = async (d, e) => { if (d) { } }\nget = (f) => { }\nnew = () => { }\nns.g = (h) => { }\n"
      "'k' = (m) => { }\nn = (p) => ({ })\nq = (r) => { } )\ns = (t): T => { }\nu = (v) =>\n{ ( }\n";
  const std::vector<std::string> texts = {
      heads,
      "namespace N {\n" + heads + "}\n",
      "function outer() {\n" + heads + "}\n",
      "class A {\n" + heads + "}\n",
      "o = {\n" + heads + "}\n",
      "f(a) { } }\ng(a) { } )\nfunction h(a) { } ]\n",
      "f(a) { ( }\nx: function (a) { [ }\nclass A { m(a) { } ) }\n",
      "function f(a) { g(b) { }\n",
      "f(a) {\n",
  };
  for (const auto& text : texts) expect_grammars_tree(text);
}

// A name, ':' and braces followed by ',', ';' or '}' are plain tokens without reading the braces:
// the same trees for objects in objects, in a body, a namespace block and a class, and where
// the braces are a return type or a member's type after all ('(', '=', '|', '[]', ':' after
// them), or do not pair.
TEST(EcmaScriptScanPrediction, GivesTheGrammarsTreesAtObjectsAfterNames) {
  const std::string objects =
      "meta: { type: 'x', docs: { a: [1] }, f() { } },\nb: { c },\nget: { };\n'd': { e: f(g) } }\n"
      "x: { a } (b) { }\ny: { } = (a) => { }\nz: { } | A = (b) => { }\nw: { }[] = (c) => { }\n"
      "v: { }: (d) => { }\nu: { a ] },\nt: { a: (b) => { } };\n";
  const std::vector<std::string> texts = {
      "o = {\n" + objects + "\n",
      "namespace N {\n" + objects,
      "function f() {\n" + objects,
      "class A {\n" + objects,
      objects,
      "m: {\n",
      "m: { a }",
  };
  for (const auto& text : texts) expect_grammars_tree(text);
}

// The inside of a class body's braces, read again as braces outside functions: the same trees
// for a field's object under computed keys, an object given to a call, a field holding a
// function expression, an object type, a static block, and braces that do not pair.
TEST(EcmaScriptScanPrediction, GivesTheGrammarsTreesInClassFieldBraces) {
  const std::string fields =
      "h = new Map(f({ [C.s]: () => { return 1 }, [C.o]: (r: R) => { if (r) g() }, p() { }, n: function (x) { } }));\n"
      "[k] = function () { };\nc = async function (x) { };\nstatic [y] = () => { };\n"
      "s: { run(): void; cb: (a: A) => B };\nstatic { init(); if (a) { b() } }\no = { a: { b() { } }, get c() { } };\n";
  const std::vector<std::string> texts = {
      "class A {\n" + fields + "}\n",
      "namespace N {\nclass A {\n" + fields + "}\n}\n",
      "class A {\n o = { a() {\n}\n",
      "class A {\n o = { [a]: () => { ] }, b() { } }\n}\n",
      // insides as they are read again
      " [C.s]: () => { return 1 }, [C.o]: (r: R) => { if (r) g() }, p() { }, n: function (x) { } ",
      " a: { b() { } }, get c() { }, [k]: async function () { } ",
      " init(); if (a) { b() } ",
      " [a]: () => { ] }, b() { } ",
  };
  for (const auto& text : texts) expect_grammars_tree(text);
}

// A ']' in a function body whose end its grammar's predicate bars there is read as one more
// statement: the same trees where the body is braced or an arrow body in '[', where the arrow
// stands in a call that needs a token after it, and where the text ends, or a closer comes,
// that neither reading takes.
TEST(EcmaScriptScanPrediction, GivesTheGrammarsTreesAtSquareBracketsInBodies) {
  const std::vector<std::string> texts = {
      "function f(a) { g([a, b], c[0]); return [x] }\nx = (a) => { h(a[1]) }\n",
      "x = (a) => [a, b]\ny = (a) => [a[0], [b]]\nit('t', () => [a])\nf(() => [a], b)\n",
      "describe('d', () => [a, b]) ;\nf(g, (a) => [a] ] )\nx = () => [ { a ] } ]\n",
      "function f() { a ]\nfunction g() { a ] }\nfunction h() { ] ] }\nx = () => [ a } ]\n",
      "class A { m() { return this.a[0] } n = () => { b[c] } }\no = { p() { q[r] } }\n",
      "function f() { [a, b] = [b, a]; x = () => { y[0] ]\n",
  };
  for (const auto& text : texts) expect_grammars_tree(text);
}

// Soups of the heads whose lists and brackets are passed over: argument lists, plain
// parameters, computed names and tuple types.
TEST(EcmaScriptScanPrediction, GivesTheGrammarsTreesOnSoupsOfPassedOverHeads) {
  const std::vector<std::vector<std::string>> word_sets = {
      {"f(", "f(", "x = (", "(", ")", ")", "[", "]", "{", "}", "<", ">", ":", "=>", "=", ",", ";", "a.b", "x", "\n",
       "get("},
      {"function f(", "x = (", "m(", "a", "a", ":", "T", "|", "[]", "=", "1", ",", ",", "...", "?", "{", "}", ")",
       ")", "=>", "\n", "get", "async", "o: function ("},
      {"[", "[", "]", "]", "x:", "a", ",", "(", ")", "{", "}", "<", ":", "=", "?", "=>", "[]", "|", "\n", "m(",
       "function"},
      {"a:", "a:", "{", "{", "}", "}", ",", ";", "(", ")", "=", "=>", "|", "[]", ":", "x", "class A {", "\n"},
      {"x =", "(a)", "()", "=>", "async", "get =", "{", "{", "}", "}", "(", ")", ",", "class A {", ":", "T", ";",
       "\n"},
      {"f(a)", "function g()", "x: function (b)", "async", "function", "k:", "get(c)", "new(d)", "{", "{", "}",
       "}", "(", ")", "]", "class A {", "namespace N {", ";", "\n"},
      {"function f() {", "() => [", "() => {", "[", "]", "]", "]", "{", "}", "}", "(", ")", "a", ",", "it('t',",
       "x =", ";", "\n"},
  };
  for (const auto& words : word_sets) {
    for (const auto& text : vx_test::token_soups(words, 1500)) {
      expect_grammars_tree(text);
      if (::testing::Test::HasFailure()) return;
    }
  }
}

// A name and a computed member are plain tokens unless '=' and a function follow: the same
// trees for plain assignments, calls and values in parentheses, and for each form of function
// assigned (also in bodies, blocks and classes, and where brackets or parentheses do not pair).
TEST(EcmaScriptScanPrediction, GivesTheGrammarsTreesAtComputedTargets) {
  const std::string targets =
      "e[t]=(n=r.call(a),b);x[i](y);a.b[c]=d;e[f].g=h;k[l][m]=n;\n"
      "a[b]=function(){};c.d[e]=(f)=>{};g[h]=i=>{};j[k]=async function(){};l[m]=async(n)=>{};\n"
      "o[p]=(q):T=>{};r[s]=(t,u)+v;w[x]=(y)\nz[a]=b=>c;d[e]=(f=>{g});\n";
  const std::vector<std::string> texts = {
      targets,
      "function f() {\n" + targets + "}\n",
      "{\n" + targets + "}\n",
      "class A {\n" + targets + "}\n",
      "a[b]=(c\nd[e]=function(){\nf[g=function(){};\nh[i<j]=(k)=>{};\n",
  };
  for (const auto& text : texts) expect_grammars_tree(text);
  const std::vector<std::string> words = {"e[t]", "a.b[c]", "[", "]", "=", "(", ")", "=>", "function", "async",
                                          "a", "{", "}", ",", ";", ":", "\n"};
  for (const auto& text : vx_test::token_soups(words, 1500)) {
    expect_grammars_tree(text);
    if (::testing::Test::HasFailure()) break;
  }
}

TEST(EcmaScriptScanPrediction, GivesTheGrammarsTreesOnBracketSoups) {
  const std::vector<std::string> words = {"f(a)", "{", "}", "{", "}", "(", ")", "[", "]", ":", "=>", "=",
                                          ",",    "x", "<T>", "function", "class A", ";", "\n", "it('t',"};
  for (const auto& text : vx_test::token_soups(words, 1500)) {
    expect_grammars_tree(text);
    if (::testing::Test::HasFailure()) break;
  }
}

TEST(EcmaScriptScanPrediction, GivesTheGrammarsTreesOnFixtures) {
  for (const auto& entry : std::filesystem::directory_iterator(std::string(VX_FIXTURES_DIR) + "/ecmascript")) {
    expect_grammars_tree(vx_test::read_file(entry.path().string()));
  }
}

// Real code, where it is given: every .js, .ts and .vue file under VX_ECMASCRIPT_CORPUS.
TEST(EcmaScriptScanPrediction, GivesTheGrammarsTreesOnTheCorpus) {
  const char* folder = std::getenv("VX_ECMASCRIPT_CORPUS");
  if (folder == nullptr || *folder == '\0') GTEST_SKIP() << "VX_ECMASCRIPT_CORPUS names no folder";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".js" && extension != ".ts" && extension != ".vue") continue;
    expect_grammars_tree(vx_test::read_file(entry.path().string()));
    if (::testing::Test::HasFailure()) break;
  }
}

TEST(EcmaScriptScanPrediction, GivesTheGrammarsTreesOnTokenSoups) {
  const std::vector<std::string> words = {"class", "class", "A",  "{",  "{", "}",  "}", "m()", "(",   ")",
                                          "</p>",  "extends", "x", ";", "=>", "function", "\n", "=", "<T>"};
  for (const auto& text : vx_test::token_soups(words, 400)) {
    expect_grammars_tree(text);
    if (::testing::Test::HasFailure()) break;
  }
}

}  // namespace
