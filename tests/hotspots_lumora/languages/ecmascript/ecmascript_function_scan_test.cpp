// The JavaScript/TypeScript function scan end to end through the parse entry: the forms of
// declarations with their kinds, names, lines and bodies, classes and tests, folding of
// nested functions, factories and the overlap filter.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/code_extraction.hpp"
#include "support/expected_functions.hpp"
#include "support/temp_dir.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

namespace {

struct Expected {
  std::string name;
  int start;
  int end;
  std::string body;
  std::optional<std::string> kind;
};

std::string names_of(const hl::ParsedFunctions& fns) {
  std::string out;
  for (const auto& f : fns) out += "[" + f.name + "] ";
  return out;
}

void expect_functions(const std::string& path, const std::string& text, const std::vector<Expected>& expected) {
  const auto actual = hl::parse_function_statistics(path, text);
  ASSERT_EQ(actual.size(), expected.size()) << text << "\n-> " << names_of(actual);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(text + "\n-> " + expected[i].name);
    EXPECT_EQ(actual[i].name, expected[i].name);
    EXPECT_EQ(actual[i].start_line, expected[i].start);
    EXPECT_EQ(actual[i].end_line, expected[i].end);
    if (!expected[i].body.empty()) EXPECT_EQ(actual[i].body, expected[i].body);
    EXPECT_EQ(actual[i].function_type, expected[i].kind);
  }
}

const std::optional<std::string> kStandalone = "StandaloneFn";
const std::optional<std::string> kExpression = "ExpressionFn";
const std::optional<std::string> kArrow = "FatArrrowFn";
const std::optional<std::string> kProperty = "PropertyNameFn";
const std::optional<std::string> kMember = "MemberFn";
const std::optional<std::string> kJasmine = "JasmineBddFn";

struct Case {
  std::string text;
  std::vector<Expected> functions;
};

class EcmaScriptDeclarations : public ::testing::TestWithParam<Case> {};

TEST_P(EcmaScriptDeclarations, KindsNamesLinesAndBodies) {
  expect_functions("src/a.ts", GetParam().text, GetParam().functions);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, EcmaScriptDeclarations,
    ::testing::Values(
        // a function statement's body is its parameter list and braces, blanks gone
        Case{"function add(a, b) {\n  return a + b;\n}", {{"add", 1, 3, "(a,b){returna+b;}", kStandalone}}},
        Case{"async function load() { }\nfunction* gen() { }",
             {{"load", 1, 1, "(){}", kStandalone}, {"gen", 2, 2, "(){}", kStandalone}}},
        Case{"export function f() { }", {{"f", 1, 1, "(){}", kStandalone}}},
        Case{"export default async function () { }", {{"default", 1, 1, "(){}", kStandalone}}},
        // an arrow function's body starts at its brace, without the parameters
        Case{"const f = (a, b) => {\n  return 1;\n};", {{"f", 1, 3, "{return1;}", kArrow}}},
        Case{"const g = async x => { go(x); }", {{"g", 1, 1, "{go(x);}", kArrow}}},
        Case{"const mk = () => ({ a: 1 });", {{"mk", 1, 1, "({a:1})", kArrow}}},
        Case{"const add = a => b => { }", {{"add", 1, 1, "b=>{}", kArrow}}},
        Case{"const add = (a) => (b) => { }", {{"add", 1, 1, "(b)=>{}", kArrow}}},
        Case{"const id = <T>(x: T) => { return x; }", {{"id", 1, 1, "{returnx;}", kArrow}}},
        Case{"obj.handler = function (e) { }", {{"obj.handler", 1, 1, "(e){}", kExpression}}},
        // the name keeps a type annotation, run together
        Case{"const h: Handler = (e) => { }", {{"h:Handler", 1, 1, "{}", kArrow}}},
        Case{"x = { a: function b() { } }", {{"b", 1, 1, "(){}", kProperty}}},
        Case{"const o = {\n  name: function (a) { },\n  run(x) { },\n  walk: (y) => { },\n  get size() { }\n};",
             {{"name", 2, 2, "(a){}", kProperty},
              {"run", 3, 3, "(x){}", kProperty},
              {"walk", 4, 4, "{}", kProperty},
              {"getsize", 5, 5, "(){}", kMember}}},
        // a callback after a string is named by the string, quotes kept
        Case{"app.get('/users', (req, res) => { send(); });", {{"'/users'", 1, 1, "{send();}", kArrow}}},
        Case{"const f = memoize((a) => { });", {{"f", 1, 1, "(a)=>{}", kExpression}}},
        Case{"const p = () => new Promise(resolve => { });", {{"p", 1, 1, "", kArrow}}},
        Case{"function f<T extends Base>(items: Array<T>, cb: (x: T) => void): Promise<T[]> {\n}",
             {{"f", 1, 2, "", kStandalone}}},
        Case{"function f({ a, b = 2 }, ...rest) { }", {{"f", 1, 1, "({a,b=2},...rest){}", kStandalone}}},
        Case{"with (o) { }", {{"with", 1, 1, "(o){}", kProperty}}},
        // no functions: bare-expression arrows, control statements, unnamed functions
        Case{"const double = x => x * 2;", {}}, Case{"if (a) { } switch (k) { } while (c) { }", {}},
        Case{"const g = debounce(() => { }, 100);", {}},
        Case{"const q = () => new Promise((resolve, reject) => { });", {}},
        Case{"xs.map(function (x) { return x; });", {}}, Case{"", {}}));

TEST(EcmaScriptFunctionScan, ClassMembersAreQualifiedByTheirClass) {
  expect_functions("src/cart.js",
                   "class Cart extends Base {\n"
                   "  total() { return 1; }\n"
                   "  get size() { return 2; }\n"
                   "  h = (e) => { go(e); };\n"
                   "  static m(y) { if (y) { } }\n"
                   "  t<T>(z: T) { }\n"
                   "}\n"
                   "function after() { }\n",
                   {{"Cart.total", 2, 2, "(){return1;}", kMember},
                    {"Cart.getsize", 3, 3, "(){return2;}", kMember},
                    {"Cart.h", 4, 4, "{go(e);}", kMember},
                    {"Cart.m", 5, 5, "(y){if(y){}}", kMember},
                    {"Cart.t", 6, 6, "(z:T){}", kMember},
                    {"after", 8, 8, "(){}", kStandalone}});
}

TEST(EcmaScriptFunctionScan, TestsAndSetupBlocks) {
  expect_functions("src/cart.test.js",
                   "describe('suite', () => {\n"
                   "  beforeEach(() => { x(); });\n"
                   "  it('works', () => { y(); });\n"
                   "  it('old', function () { z(); });\n"
                   "  test(\"other\", async () => { w(); });\n"
                   "  afterEach(function () { });\n"
                   "});\n"
                   "describe.only('x', () => { });\n",
                   {{"beforeEach", 2, 2, "()=>{x();}", std::nullopt},
                    {"'works'", 3, 3, "{y();}", kArrow},
                    {"'old'", 4, 4, "(){z();}", kJasmine},
                    {"\"other\"", 5, 5, "{w();}", kArrow},
                    {"afterEach", 6, 6, "function(){}", std::nullopt},
                    // a dotted describe is no test: the string and arrow form a callback
                    {"'x'", 8, 8, "{}", kArrow}});
}

// `lines` lines: the header, `inner` nested functions at the given lines, filler, the end.
std::string function_text(const std::string& name, int lines, const std::vector<std::pair<int, int>>& inner) {
  std::vector<std::string> out(lines, "  step();");
  out.front() = "function " + name + "() {";
  out.back() = "}";
  int n = 0;
  for (const auto& [from, to] : inner) {
    out[from - 1] = "  function inner" + std::to_string(n++) + "() {";
    for (int l = from + 1; l < to; ++l) out[l - 1] = "    work();";
    out[to - 1] = "  }";
  }
  std::string text;
  for (const auto& l : out) text += l + "\n";
  return text;
}

TEST(EcmaScriptFunctionScan, AFactoryIsOpenedUpIntoItsInnerFunctions) {
  const std::string text = function_text("f", 100, {{5, 20}, {30, 45}});
  const auto fns = hl::parse_function_statistics("src/factory.js", text);
  ASSERT_EQ(fns.size(), 3u) << names_of(fns);
  EXPECT_EQ(fns[0].name, "f (top-level context)");
  EXPECT_EQ(fns[0].start_line, 1);
  EXPECT_EQ(fns[0].end_line, 4);
  // The inner bodies are cut out of the factory's own body.
  EXPECT_EQ(fns[0].body.find("work();"), std::string::npos);
  EXPECT_NE(fns[0].body.find("functioninner0step();"), std::string::npos) << fns[0].body;
  EXPECT_EQ(fns[1].name, "f.inner0");
  EXPECT_EQ(fns[1].start_line, 5);
  EXPECT_EQ(fns[1].end_line, 20);
  EXPECT_EQ(fns[2].name, "f.inner1");
  EXPECT_EQ(fns[2].start_line, 30);
  EXPECT_EQ(fns[2].end_line, 45);
  for (const auto& f : fns) EXPECT_EQ(f.function_type, kStandalone);
}

TEST(EcmaScriptFunctionScan, AFactoryNeedsTwentyFiveNestedLinesAndAFifthOfItsOwn) {
  // 25 nested lines of 125 is a factory; the inner function starts on the second line, so
  // no record stands for the factory's own code.
  expect_functions("src/f.js", function_text("f", 125, {{2, 26}}), {{"f.inner0", 2, 26, "", kStandalone}});
  expect_functions("src/f.js", function_text("f", 126, {{2, 26}}), {{"f", 1, 126, "", kStandalone}});
  expect_functions("src/f.js", function_text("f", 40, {{2, 25}}), {{"f", 1, 40, "", kStandalone}});
}

TEST(EcmaScriptFunctionScan, NestedUnitsFoldIntoTheirTopLevelFunction) {
  // Tests and functions inside a plain top-level function are discarded with it.
  expect_functions("src/a.js",
                   "function outer() {\n"
                   "  const o = { get size() { } };\n"
                   "  it('inner', () => { });\n"
                   "  function deep() { function deeper() { } }\n"
                   "}\n"
                   "it('top', () => { });\n",
                   {{"outer", 1, 5, "", kStandalone}, {"'top'", 6, 6, "{}", kArrow}});
  // A function in a class method is recorded after it and dropped as lying inside it; one
  // sharing the method's last line stays.
  expect_functions("src/a.js",
                   "class A {\n"
                   "  m() {\n"
                   "    function inner() {\n"
                   "    }\n"
                   "  }\n"
                   "  n() {\n"
                   "    const last = () => { } }\n"
                   "}\n",
                   {{"A.m", 2, 5, "", kMember}, {"A.n", 6, 7, "", kMember}, {"last", 7, 7, "{}", kArrow}});
}

// A '/' after an operand divides: with the slash of a later comment or another division on
// the same line it encloses no regular expression that would swallow a '}' (the function
// holding it was lost). After '=', '(', ',' or a keyword such as return a '/' still opens one,
// whose braces are no braces.
TEST(EcmaScriptFunctionScan, ADivisionAndALaterSlashHideNoBrace) {
  expect_functions("src/a.js", "function g() {\n  f({ t: a / 2 }); // halve\n}\nfunction h() {\n}\n",
                   {{"g", 1, 3, "", kStandalone}, {"h", 4, 5, "(){}", kStandalone}});
  expect_functions("src/a.js", "function g() {\n  f({ t: a / 2 });\n}\n", {{"g", 1, 3, "(){f({t:a/2});}", kStandalone}});
  expect_functions("src/a.js", "function k(a) { return {w: a[0] / 2, h: (a[1]) / 2} }\nfunction m() { }\n",
                   {{"k", 1, 1, "", kStandalone}, {"m", 2, 2, "(){}", kStandalone}});
  expect_functions("src/a.js", "function r(s) {\n  x = /}/; f(/}/, s); return /}/.test(s)\n}\nfunction t() { }\n",
                   {{"r", 1, 3, "", kStandalone}, {"t", 4, 4, "(){}", kStandalone}});
}

TEST(EcmaScriptFunctionScan, UnbalancedBracesStillYieldTheFunctions) {
  expect_functions("src/a.js", "function a() { }\n}\nfunction b() { }\n",
                   {{"a", 1, 1, "(){}", kStandalone}, {"b", 3, 3, "(){}", kStandalone}});
}

// The fast stage must parse ordinary code on its own: a body with parentheses and unions of
// two types in parameters are everywhere, and the full stage costs many times more.
TEST(EcmaScriptFunctionScan, OrdinaryCodeNeedsNoFullContextPass) {
  const std::vector<std::string> texts = {
      "function f(a) {\n  if (!a.ok) { g(a); }\n  return [h(a)];\n}\n",
      "const f = () => (a(b));\nconst g = () => [x(1), y];\n",
      "function f(a: Set<P> | undefined, b: A | B | C, c: string[] | null, d: X & Y): T | undefined {\n  return a;\n}\n",
      "class A { m(x: number | string) { return (x); } }\n",
  };
  const auto* row = hl::find_parser_row(".ts");
  ASSERT_NE(row, nullptr);
  for (const auto& text : texts) {
    hl::ParseTimings timings;
    EXPECT_FALSE(row->parse_function->parse("a.ts", text, &timings).empty()) << text;
    EXPECT_FALSE(timings.full_pass) << text;
  }
}

// The functions of each case, found by the fast stage alone.
void expect_functions_from_the_fast_stage(const std::vector<Case>& cases) {
  const auto* row = hl::find_parser_row(".ts");
  ASSERT_NE(row, nullptr);
  for (const auto& c : cases) {
    expect_functions("src/a.ts", c.text, c.functions);
    hl::ParseTimings timings;
    row->parse_function->parse("a.ts", c.text, &timings);
    EXPECT_FALSE(timings.full_pass) << c.text;
  }
}

// An arrow body opened by '(' or '[' may hold its closer as an ordinary token. Inside a call
// that needs a given token after the arrow (a wrapped function's ',' or ')', a test call's
// ')'), the body reads on past a closer that this token does not follow, and the fast stage
// must find that end itself: these are the functions the full stage gives.
TEST(EcmaScriptFunctionScan, ArrowBodiesInCallsEndWhereTheCallGoesOnWithoutAFullPass) {
  const std::vector<Case> cases = {
      {"const f = m((a) => (b) => g(b));\n", {{"f", 1, 1, "(a)=>(b)=>g(b)", kExpression}}},
      // a call of a parenthesised body is no further part: '(p)' is not followed by '=>'
      {"const c = m(() => (f)(p));\n", {{"c", 1, 1, "()=>(f)(p)", kExpression}}},
      {"it(\"t\", () => (a) + (b));\n", {{"\"t\"", 1, 1, "(a)+(b)", kArrow}}},
      {"beforeEach(() => (a)(b));\n", {{"beforeEach", 1, 1, "()=>(a)(b)", std::nullopt}}},
      {"describe(\"s\", () => [a](b)]);\nconst g = () => (x) => (y);\n", {{"g", 2, 2, "(x)=>(y)", kArrow}}},
  };
  expect_functions_from_the_fast_stage(cases);
}

// A call followed later in its block by '= ...() ) {' reads as a local declaration whose
// defaults run over the block's closing braces; the full stage rejects that reading at the end
// of the file, where the braces no longer balance. The fast stage must reject it too, or the
// whole file takes the full stage; a local declaration that fits in its block still counts.
TEST(EcmaScriptFunctionScan, ALocalDeclarationMustFitInItsBlockWithoutAFullPass) {
  const std::vector<Case> cases = {
      {"function outer() {\n"
       "  function end(prev) {\n"
       "    if (prev) {\n"
       "      record(writer.pos());\n"
       "      pos = next();\n"
       "      kind = prev;\n"
       "    }\n"
       "  }\n"
       "  function record(end: number) {\n"
       "    return end;\n"
       "  }\n"
       "}\n",
       {{"outer", 1, 12, "", kStandalone}}},
      // the same shape reduced to its tokens: a default that would take two closing braces
      {"function f() {\n  {\n    {\n      g(x = 1\n    }\n  }\n  {\n  }\n  {\n    ) { }\n  }\n}\n",
       {{"f", 1, 12, "", kStandalone}}},
  };
  expect_functions_from_the_fast_stage(cases);
  // Declared inside an inner block, a local function is still one: the accessor's own
  // parameters are none, the inner function's are counted after them.
  expect_functions("src/a.ts", "class A {\n  get x() {\n    if (c) {\n      function g(b) { }\n    }\n  }\n}\n",
                   {{"A.getx", 2, 6, "", kMember}});
}

std::string fixture(const std::string& name) {
  return vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/ecmascript/" + name);
}

struct Found {
  std::string name;
  int start;
  int end;
  int complexity;
};

// Every function of a fixture with its lines and its cyclomatic complexity (1 + the
// decisions in its body), found by the fast stage alone.
void expect_fixture(const std::string& name, const std::vector<Found>& expected) {
  const std::string text = fixture(name);
  const std::string path = "src/" + name;
  const std::string extension = path.substr(path.rfind('.'));
  const auto fns = hl::parse_function_statistics(path, text);
  const auto decisions = hr::complexity_parser_for(extension);
  ASSERT_NE(decisions, nullptr);
  std::vector<Found> actual;
  std::string got;
  // Measured as a review measures them: on each function's own source lines.
  for (const auto& f : hr::parsed_fn_to_newline_preserving(text, fns)) {
    actual.push_back({f.name, f.start_line, f.end_line, 1 + (*decisions)(path, f.body)});
    got += f.name + " " + std::to_string(f.start_line) + "-" + std::to_string(f.end_line) + " cc " +
           std::to_string(actual.back().complexity) + "; ";
  }
  ASSERT_EQ(actual.size(), expected.size()) << got;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(actual[i].name, expected[i].name) << got;
    EXPECT_EQ(actual[i].start, expected[i].start) << expected[i].name;
    EXPECT_EQ(actual[i].end, expected[i].end) << expected[i].name;
    EXPECT_EQ(actual[i].complexity, expected[i].complexity) << expected[i].name;
  }
  const auto* row = hl::find_parser_row(extension);
  ASSERT_NE(row, nullptr);
  hl::ParseTimings timings;
  row->parse_function->parse(path, text, &timings);
  EXPECT_FALSE(timings.full_pass) << name;
}

// Type parameters of members, computed member names, parenthesised function types, arrays
// of generic types, literal and variadic tuple types, type operators, unions and object types
// in type arguments, nested object types, named tuple members, construct signatures,
// indexed access and arrays of tuples, object types and readonly parenthesised types: each
// signature keeps its function.
TEST(EcmaScriptFunctionScan, TypeFormsInASignatureKeepTheFunction) {
  expect_fixture("signature_types.ts", {{"Scheduler.schedule", 2, 2, 2},
                                        {"Scheduler.run", 3, 3, 2},
                                        {"Scheduler.[inspect.custom]", 4, 4, 2},
                                        {"race", 6, 6, 2},
                                        {"execFinalizer", 7, 7, 2},
                                        {"createNotification", 8, 8, 2},
                                        {"zipWith", 9, 9, 2},
                                        {"hasLift", 10, 10, 2},
                                        {"sm", 11, 11, 2},
                                        {"pick", 12, 12, 2},
                                        {"build", 13, 13, 2},
                                        {"listed", 14, 14, 2}});
}

// Array patterns, and defaults that hold calls with arguments, arrow functions, arrays and
// objects, as well as the forms kept before (an empty call, an empty object or array); an
// arrow returning an empty array, and a method named by a keyword of types.
TEST(EcmaScriptFunctionScan, ParameterFormsKeepTheFunction) {
  expect_fixture("parameter_forms.js", {{"Access.exec", 2, 2, 3},
                                        {"Access.list", 3, 3, 2},
                                        {"Access.show", 4, 4, 2},
                                        {"guard", 6, 6, 2},
                                        {"pick", 7, 7, 2},
                                        {"load", 8, 8, 3},
                                        {"merge", 9, 9, 2},
                                        {"none", 10, 10, 1},
                                        {"readonly", 13, 13, 2}});
}

// An arrow returning an arrow is measured on the inner arrow's body, whatever the inner
// parameters look like.
TEST(EcmaScriptFunctionScan, CurriedArrowsKeepTheirBodies) {
  expect_fixture("curried_arrows.js", {{"byEdge", 1, 5, 6}, {"wrap", 6, 9, 3}});
}

// A parameter or property typed as a function is no function; a field's type never names it.
TEST(EcmaScriptFunctionScan, AFunctionTypedParameterIsNoFunction) {
  expect_fixture("function_typed_parameter.ts",
                 {{"operate", 1, 5, 3}, {"Registry.create", 10, 10, 2}, {"Registry.handler", 11, 11, 2}});
}

TEST(EcmaScriptFunctionScan, AClassInANamespaceIsAClassScope) {
  expect_fixture("namespace_class.ts", {{"Circle.constructor", 3, 3, 3}, {"Circle.area", 4, 4, 2}, {"Hook.run", 9, 9, 2}});
}

// A function under a computed key of an object literal is named by its brackets' text.
TEST(EcmaScriptFunctionScan, ComputedKeysInObjectLiteralsKeepTheFunction) {
  expect_fixture("computed_keys.js", {{"[Symbol.iterator]", 2, 2, 2},
                                      {"[key]", 3, 3, 2},
                                      {"[`on${name}`]", 4, 4, 2},
                                      {"[names.close]", 5, 5, 2},
                                      {"plain", 6, 6, 2},
                                      {"after", 8, 8, 2}});
}

// An arrow returning an arrow with type parameters of its own ('<B>(f: F) => ...').
TEST(EcmaScriptFunctionScan, CurriedGenericArrowsKeepTheirBodies) {
  expect_fixture("curried_generic_arrows.ts", {{"pipeWith", 1, 4, 2}, {"lift", 5, 8, 3}});
}

// 'type F = (a: A) => (B)' is a function type, whatever stands right of the arrow, and so is a
// variable's annotation ('let f: (a: A) => (B)[];'); a name that is only spelt type stays a
// function, as does an object's property holding an arrow.
TEST(EcmaScriptFunctionScan, ATypeAliasIsNoFunction) {
  expect_fixture("type_aliases.ts", {{"real", 5, 5, 2}, {"type", 6, 6, 2}, {"read", 10, 10, 1}});
}

TEST(EcmaScriptFunctionScan, DecoratedParametersKeepTheFunction) {
  expect_fixture("decorated_parameters.ts", {{"Service.constructor", 3, 5, 2}, {"Service.create", 6, 6, 3}});
}

// The word class in a template's text or attributes opens no class that would take the
// script's functions into its body.
TEST(EcmaScriptFunctionScan, TemplateTextOpensNoClass) {
  expect_fixture("template_text.vue", {{"data", 11, 11, 1}, {"go", 13, 13, 2}});
}

// A parenthesised arrow body pairs its parentheses: an argument that is no function ends a
// wrapped function at once instead of sending the file to the full-context pass.
TEST(EcmaScriptFunctionScan, ParenthesisedArrowBodiesPairTheirParentheses) {
  expect_fixture("parenthesised_bodies.ts", {{"memoWrap", 1, 11, 5}, {"total", 12, 12, 2}});
}

// A '/' or a backtick inside a regular expression's character class, or after a backslash,
// is part of the expression: no template opens there to hide the decisions after it.
TEST(EcmaScriptFunctionScan, RegexClassesHideNoDecisions) {
  expect_fixture("regex_classes.js", {{"needsSemicolon", 1, 10, 5}, {"after", 11, 14, 2}});
}

// A block comment among the parameters, on a line of its own or between two of them, is a
// comment, not a regular expression the parameter list cannot hold.
TEST(EcmaScriptFunctionScan, BlockCommentsAmongTheParametersKeepTheFunction) {
  expect_fixture("comments_in_parameters.ts",
                 {{"spread", 1, 3, 2}, {"documented", 4, 4, 2}, {"Pager.turn", 6, 6, 2}, {"after", 9, 9, 3}});
}

// An arrow with a lone parameter has no return type: a property's label before it names the
// arrow, and a text before that is no callback's name ('validator' was lost to "'click'", a
// line early, its parameter read as the arrow's and its label as a return type).
TEST(EcmaScriptFunctionScan, AnArrowAfterALabelAndAnotherPropertysTextIsThatLabelsFunction) {
  expect_fixture("prop_validators.vue",
                 {{"validator", 10, 10, 1}, {"check", 14, 14, 2}, {"validator", 18, 18, 3}, {"typed", 22, 22, 2}});
}

// '$' is a letter of names, at the start, inside and at the end ('curry$', 'exports$1',
// '$scope.init'); a lone '$' called is no name of a function.
TEST(EcmaScriptFunctionScan, NamesWithDollarSignsKeepTheFunctionAndItsName) {
  expect_fixture("dollar_names.js", {{"curry$", 1, 1, 2},
                                     {"pp$8.parseExport", 2, 2, 2},
                                     {"assertArg$1", 3, 3, 2},
                                     {"$scope.init", 4, 4, 2},
                                     {"Vue.prototype.$notify", 5, 5, 2},
                                     {"Emitter.$emit", 7, 7, 2},
                                     {"total", 10, 10, 2}});
}

// Names take letters beyond ASCII (Latin, Greek, Cyrillic, CJK) wherever an ASCII letter may
// stand: functions, classes and their members, arrows, assigned functions and types keep their
// whole names; a '/' after such a name divides, and a keyword's letters inside one ('çif',
// 'größefor') are no decision.
TEST(EcmaScriptFunctionScan, NamesWithWideLettersKeepTheFunctionAndItsName) {
  expect_fixture("wide_letter_names.ts", {{"berechneGröße", 1, 1, 2},
                                          {"Κύκλος.εμβαδόν", 3, 3, 2},
                                          {"Κύκλος.作成", 4, 4, 3},
                                          {"привет", 6, 6, 3},
                                          {"Größe.prototype.berechnen", 7, 7, 3},
                                          {"çif", 8, 8, 1},
                                          {"after", 9, 9, 2}});
}

// The words kept for tests and accessors name members, properties, constants and functions,
// and stand as parameters; test calls with a quoted name stay tests.
TEST(EcmaScriptFunctionScan, TestAndAccessorWordsAreNamesToo) {
  expect_fixture("keyword_names.js", {{"Matcher.test", 2, 2, 2},
                                      {"Matcher.getdescribe", 3, 3, 2},
                                      {"Matcher.setit", 4, 4, 2},
                                      {"Matcher.test", 5, 5, 2},
                                      {"Matcher.\"object?\"", 6, 6, 2},
                                      {"set", 9, 9, 2},
                                      {"get", 10, 10, 2},
                                      {"set", 12, 12, 2},
                                      {"test", 13, 13, 2},
                                      {"isInAstralSet", 14, 14, 2},
                                      {"'keeps tests'", 15, 15, 2},
                                      {"'keeps tests too'", 16, 16, 2}});
}

// Members named 'if', 'for' or 'catch' and calls of them are no decisions of the function
// that holds them, nor are names that end in 'case', 'catch' or 'throw' (each counted one).
TEST(EcmaScriptFunctionScan, KeywordsThatNameMembersOrEndNamesCountNoDecision) {
  expect_fixture("member_keyword_names.js",
                 {{"thenable", 1, 3, 2}, {"query", 4, 8, 2}, {"guard", 9, 11, 2}, {"relay", 12, 12, 2}});
}

// A class's members named by statements' keywords ('catch(f) {', 'if(a) {', 'static while()')
// and an object's ('for: function', 'while() {', 'catch: (e) =>') are functions of their own,
// each counting only its body's decisions; a try statement's catch block stays in its function.
TEST(EcmaScriptFunctionScan, MembersNamedByKeywordsAreFunctions) {
  expect_fixture("keyword_members.js", {{"Thenable.catch", 2, 2, 2},
                                        {"Thenable.if", 3, 3, 3},
                                        {"Thenable.while", 4, 4, 3},
                                        {"for", 7, 7, 2},
                                        {"while", 8, 8, 2},
                                        {"catch", 9, 9, 3},
                                        {"run", 11, 13, 4}});
}

// An object's methods named by statements' keywords and taking parameters ('if(a) {',
// 'catch(e, retry) {', 'async while(a) {'), in JavaScript and TypeScript, with types and type
// parameters, are functions as a class's are; each counts only its body's decisions.
TEST(EcmaScriptFunctionScan, AnObjectsKeywordNamedMethodsWithParametersAreFunctions) {
  expect_fixture("object_keyword_methods.js", {{"if", 2, 2, 2},
                                               {"catch", 3, 3, 3},
                                               {"for", 4, 4, 3},
                                               {"while", 5, 5, 3},
                                               {"if", 7, 7, 2},
                                               {"run", 8, 10, 4}});
  expect_fixture("object_keyword_methods.ts", {{"if", 2, 2, 2},
                                               {"catch", 3, 3, 2},
                                               {"Policy.if", 6, 6, 2},
                                               {"Policy.catch", 7, 7, 2}});
}

// Inside a function's body too: the object a factory returns holds its units.
TEST(EcmaScriptFunctionScan, AFactorysObjectOfKeywordNamedMethodsHoldsItsUnits) {
  expect_fixture("keyword_method_factory.js", {{"makeQueue (top-level context)", 1, 3, 1},
                                               {"makeQueue.if", 4, 10, 2},
                                               {"makeQueue.catch", 11, 17, 2},
                                               {"makeQueue.for", 18, 24, 2},
                                               {"makeQueue.while", 25, 31, 2}});
}

// 'async' names a parameter where no function follows it, and a function assigned to a member
// named by an expression is named by the whole target; a plain assignment, a call and a
// function passed as an argument there stay plain tokens.
TEST(EcmaScriptFunctionScan, AsyncParametersAndComputedTargetsKeepTheFunction) {
  expect_fixture("computed_targets.js", {{"functionFlags", 1, 1, 2},
                                         {"pp[Symbol.iterator]", 2, 2, 2},
                                         {"Controller.prototype['break']", 3, 3, 2},
                                         {"handlers[name]", 4, 4, 2},
                                         {"wait", 6, 6, 2}});
}

// Type arguments after 'new' in a default hold their ',' ('new Map<K, V>()'), while '<' and '>'
// elsewhere in a default stay plain tokens; assertion signatures ('asserts x', 'asserts x is
// T') are return types, and the word asserts alone a type's name.
TEST(EcmaScriptFunctionScan, GenericDefaultsAndAssertionSignaturesKeepTheFunction) {
  expect_fixture("generic_defaults.ts", {{"cached", 1, 1, 2},
                                         {"literals", 2, 2, 2},
                                         {"plain", 3, 3, 2},
                                         {"collector", 4, 4, 2},
                                         {"assert", 5, 5, 3},
                                         {"assertIsDefined", 6, 6, 3},
                                         {"asserts", 7, 7, 2}});
}

// A declaration file implements nothing: its function-typed parameters and properties are no
// arrow functions, whatever the case of its name.
TEST(EcmaScriptFunctionScan, DeclarationFilesHoldNoFunctions) {
  const std::string text =
      "export declare function operate<T, R>(init: (liftedSource: Observable<T>, subscriber: Subscriber<R>) =>"
      " (() => void) | void): OperatorFunction<T, R>;\n"
      "interface Detach {\n"
      "  createDetachCallback: (arr: any) => (item: any) => any;\n"
      "  createDetachValueOfObject: (arr: any, value: any) => {\n    valueOf: () => any;\n  };\n"
      "}\n";
  expect_functions("src/lift.d.ts", text, {});
  expect_functions("src/LIFT.D.TS", text, {});
}

// A type predicate may narrow to a function, object, tuple or parenthesised type, as it does to
// a named one: each function keeps its body and decisions.
TEST(EcmaScriptFunctionScan, TypePredicatesOfEveryTypeKeepTheFunction) {
  expect_fixture("type_predicates.ts", {{"isFunction", 1, 3, 1},
                                        {"hasLift", 4, 6, 2},
                                        {"isFoo", 7, 9, 2},
                                        {"isPair", 10, 12, 2},
                                        {"Guard.isEither", 14, 16, 2}});
}

// Indexed access on a parenthesised type, in a parameter's type and in a return type: each
// function keeps its body and decisions.
TEST(EcmaScriptFunctionScan, IndexedParenthesisedTypesKeepTheFunction) {
  expect_fixture("indexed_parenthesised_types.ts",
                 {{"readOf", 1, 3, 2}, {"keysOf", 4, 8, 2}, {"Host.create", 10, 12, 1}});
}

// A call given an object alone ('Object.freeze({...})', a component's definition) is no
// function: the object's members and properties holding functions are found, each with its own
// decisions, and a call given data alone gives none; a call given a function is that function.
TEST(EcmaScriptFunctionScan, ObjectsGivenToCallsHoldTheirMembers) {
  expect_fixture("object_calls.js", {{"merge", 2, 4, 2},
                                     {"clone", 5, 7, 1},
                                     {"setup", 13, 16, 2},
                                     {"run", 17, 19, 1},
                                     {"memo", 21, 23, 1}});
}

// A template is one text across a line break, and a template inside a substitution is part of
// the outer one: minified code holds both on its one line, where reading either as ending at
// the next backtick paired every later backtick wrongly (a class and a function were lost to
// the first one's body, and the file took the full-context pass).
TEST(EcmaScriptFunctionScan, TemplatesAcrossLinesAndInsideSubstitutionsEndWhereTheyClose) {
  const std::string text = fixture("minified_templates.js");
  expect_functions("src/minified_templates.js", text,
                   {{"show", 1, 2, "{return[`start`,...e].join(``)}", kArrow},
                    {"m", 2, 2, "(a){if(a){return`${a?`x`:`y`}`}return0}", kProperty},
                    {"after", 2, 2, "(a){if(a){return`${a}`}return0}", kStandalone},
                    {"label", 3, 6, "", kArrow},
                    {"last", 7, 10, "(a){if(a){return1}return0}", kStandalone}});
  const auto* row = hl::find_parser_row(".js");
  ASSERT_NE(row, nullptr);
  hl::ParseTimings timings;
  row->parse_function->parse("a.js", text, &timings);
  EXPECT_FALSE(timings.full_pass);
  // The backtick that closes a template whose substitution runs over lines opens nothing:
  // read as an opening one, it took the lines up to a comment's backtick as text.
  expect_functions("src/a.js",
                   "const message = `one of: ${strategies\n"
                   "\t.map(s => `\"${s}\"`)\n"
                   "\t.join(\", \")}`;\n"
                   "/** @returns `x` */\n"
                   "function valid(a) { if (a) { return 1 } return 0 }\n",
                   {{"valid", 5, 5, "(a){if(a){return1}return0}", kStandalone}});
  // A template that begins a line after a '(' or ',' is a call's next argument: read as a
  // plain backtick it left its text as code, and its closing backtick took the code after it
  // up to the next template's backtick as text (a bundle's function was lost, and the whole
  // file took the full-context pass).
  const std::string arguments =
      "function warn(node) {\n"
      "  log(\n"
      "    `mismatch:\n"
      "- rendered:`,\n"
      "    node,\n"
      "    `\n"
      "- expected:`,\n"
      "    1\n"
      "  );\n"
      "  if (node) { return 1 }\n"
      "  return 0\n"
      "}\n"
      "function shown(c) {\n"
      "  return `${c}`;\n"
      "}\n";
  expect_functions("src/a.js", arguments,
                   {{"warn", 1, 12, "", kStandalone}, {"shown", 13, 15, "(c){return`${c}`;}", kStandalone}});
  hl::ParseTimings argument_timings;
  row->parse_function->parse("b.js", arguments, &argument_timings);
  EXPECT_FALSE(argument_timings.full_pass);
}

TEST(EcmaScriptFunctionScan, AllSevenExtensionsUseTheScan) {
  for (const char* ext : {".js", ".sj", ".ts", ".jsx", ".mjs", ".tsx", ".vue"}) {
    const auto fns = hl::parse_function_statistics(std::string("src/a") + ext, "function f() { }");
    ASSERT_EQ(fns.size(), 1u) << ext;
    EXPECT_EQ(fns[0].name, "f") << ext;
  }
}

}  // namespace

namespace {

// An object in a class field's initialiser holds functions as an object outside a class does,
// under computed keys too, and the members after it keep theirs; a field holding a function
// expression is a member as one holding an arrow function is, under a computed key too (not a
// value assigned on to another name); a field's object type and a static block hold none.
TEST(EcmaScriptFunctionScan, FunctionsInClassFieldsAreFound) {
  expect_fixture("class_field_functions.ts", {{"[CommandNames.Status]", 3, 5, 1},
                                              {"[CommandNames.Open]", 6, 9, 2},
                                              {"plain", 10, 12, 3},
                                              {"named", 13, 15, 2},
                                              {"typed", 18, 21, 2},
                                              {"Session.[Symbol.toStringTag]", 23, 25, 2},
                                              {"Session.close", 26, 28, 2},
                                              {"Session.[key]", 30, 32, 2},
                                              {"Session.[Symbol.iterator]", 37, 39, 2},
                                              {"Session.run", 40, 42, 1}});
}


// A tagged template whose text starts on the next line (`Utils.dedent` + backtick at a line's
// end) is one text: read as a plain backtick after a name, its text was code and its closing
// backtick opened a template that took the code up to the next tag's, braces and functions
// with it (the file took the full-context pass). A backtick ending a template's text after a
// word still opens nothing.
TEST(EcmaScriptFunctionScan, TaggedTemplatesStartingALineEndWhereTheyClose) {
  const std::string text =
      "function files(a) {\n"
      "  write({\n"
      "    content: Utils.dedent`\n"
      "      import * as x from \"x\";\n"
      "      x.fn();`\n"
      "  });\n"
      "  if (a) { return 1 }\n"
      "  return Utils.dedent`\n"
      "      export const y = { z };`;\n"
      "}\n"
      "function change(s) {\n"
      "  s.modify(\"a.ts\",\n"
      "    dedent`\n"
      "      x.fn();`,\n"
      "    {});\n"
      "}\n"
      "const label = 1 +\n"
      "  `one\n"
      "  two`\n"
      "function last(a) { if (a) { return 1 } return 0 }\n";
  expect_functions("src/a.ts", text,
                   {{"files", 1, 10, "", kStandalone},
                    {"change", 11, 16, "", kStandalone},
                    {"last", 20, 20, "(a){if(a){return1}return0}", kStandalone}});
  const auto* row = hl::find_parser_row(".ts");
  ASSERT_NE(row, nullptr);
  hl::ParseTimings timings;
  row->parse_function->parse("a.ts", text, &timings);
  EXPECT_FALSE(timings.full_pass);
}

// A line of "fn() {" typed into a class's method that the class braces read again on their
// own (a Flow type the member rule does not take): each opener nothing closes is closed where
// it stands, and each such function, sharing the line with the others, ends at its own brace.
// Read again as plain tokens, the closers lost what they are, every function took the rest of
// the line as its text, and each measure read the line once for each of them.
// Valid TypeScript whose heads the scan lost or misnamed: conditional return types, a field
// holding a typed function expression, an 'override' parameter property, members named by
// numbers, an anonymous class with a heritage clause. Each is read in the fast stage.
TEST(EcmaScriptFunctionScan, TypeScriptHeadsKeepTheirFunctionsAndNames) {
  const std::vector<Case> cases = {
      {"function f1<T>(x: T): T extends string ? 1 : 2 {\n  return 1;\n}\n", {{"f1", 1, 3, "", kStandalone}}},
      {"function f2<T>(x: T): T extends Promise<infer U> ? U : T {\n  return x;\n}\n", {{"f2", 1, 3, "", kStandalone}}},
      {"function f3<T>(x: T): T extends A ? B : T extends C<infer D> ? D[] : never {\n  return x;\n}\n",
       {{"f3", 1, 3, "", kStandalone}}},
      {"class C {\n  m<T>(x: T): T extends string ? 1 : 2 {\n    return 1;\n  }\n  n() {}\n}\n",
       {{"C.m", 2, 4, "", kMember}, {"C.n", 5, 5, "", kMember}}},
      {"const a1 = <T>(x: T): T extends string ? 1 : 2 => {\n  return 1;\n};\n", {{"a1", 1, 3, "", kArrow}}},
      {"class C {\n  static close = async function (x: Conn): Promise<void> {\n    await x.end();\n  };\n}\n",
       {{"C.close", 2, 4, "", kMember}}},
      {"class C {\n  open = function (cb: (e: E) => void): () => void {\n    return cb;\n  };\n}\n",
       {{"C.open", 2, 4, "", kMember}}},
      {"class A extends B {\n  constructor(protected override readonly log: Log, override x: X) {\n    super();\n  }\n}\n",
       {{"A.constructor", 2, 4, "", kMember}}},
      {"class C {\n  123 () { return 1; }\n  0x1f () { return 2; }\n  count = 0\n  run() { return 3; }\n}\n",
       {{"C.123", 2, 2, "", kMember}, {"C.0x1f", 3, 3, "", kMember}, {"C.run", 5, 5, "", kMember}}},
      {"const K = class extends Base { greet() { return 1; } };\n", {{"greet", 1, 1, "", kProperty}}},
      {"const K = class implements I { greet() { return 1; } };\n", {{"greet", 1, 1, "", kProperty}}},
  };
  expect_functions_from_the_fast_stage(cases);
  // The anonymous class is named as the same class without its heritage clause.
  const auto plain = hl::parse_function_statistics("src/a.ts", "const K = class { greet() { return 1; } };\n");
  ASSERT_EQ(plain.size(), 1U);
  EXPECT_EQ(plain[0].name, "greet");
  EXPECT_EQ(plain[0].function_type, kProperty);
}

TEST(EcmaScriptFunctionScan, FunctionsTypedOnOneLineInsideClassBracesEndAtTheirOwnBraces) {
  for (const int n : {12, 300}) {
    std::string text = "class A {\n  static m(t: ?string): void {\n    if (t) {\n";
    for (int i = 0; i < n; ++i) text += "fn() { ";
    text += "\n      b();\n    }\n  }\n  static k(p, q) {\n    return p;\n  }\n}\n";
    SCOPED_TRACE(n);
    const auto fns = hl::parse_function_statistics("src/a.js", text);
    ASSERT_EQ(fns.size(), static_cast<std::size_t>(n) + 1) << names_of(fns);
    for (int i = 0; i < n; ++i) {
      const auto& f = fns[static_cast<std::size_t>(i)];
      EXPECT_EQ(f.name, "fn");
      EXPECT_EQ(f.start_line, 4);
      EXPECT_EQ(f.end_line, 4);
      EXPECT_EQ(f.start_column, 7 * i);
      EXPECT_EQ(f.end_column, 7 * i + 6);
    }
    EXPECT_EQ(fns.back().name, "A.k");
    EXPECT_EQ(fns.back().start_line, 8);
    EXPECT_EQ(fns.back().end_line, 10);
    // The bodies the measures read: each function's own text.
    const auto cut = hr::parsed_fn_to_newline_preserving(text, fns);
    ASSERT_EQ(cut.size(), fns.size());
    for (int i = 0; i < n; ++i) EXPECT_EQ(cut[static_cast<std::size_t>(i)].body, "fn() {") << i;
    EXPECT_EQ(cut.back().body, "  static k(p, q) {\n    return p;\n  }");
  }
}

}  // namespace

namespace {

// A bodiless signature is no function, and a parameter of it typed as a function that returns
// an object type ('cb: (err) => {}') is none either: a name and ':' right inside a parenthesis,
// or after a ',' there, is a parameter; properties holding arrows stand in braces and stay.
TEST(EcmaScriptFunctionScan, ParametersOfBodilessSignaturesAreNoFunctions) {
  const std::vector<Case> cases = {
      {"declare function init(cb: (err) => {}): void;\n", {}},
      {"declare function init(a: string, cb: (err: E) => {}, done: (r) => {}): void;\nexport function run() {}\n",
       {{"run", 2, 2, "(){}", kStandalone}}},
      {"function f(a: string, cb: (e) => {}): void;\nfunction f(a: any, cb?: any) {\n  return a;\n}\n",
       {{"f", 2, 4, "", kStandalone}}},
      {"interface I {\n  on(cb: (e) => {}): void;\n  off(name: string, cb: (e: E) => { a: A }): void;\n}\n", {}},
      {"abstract class A {\n  abstract on(cb: (e) => {}): void;\n  run() { return 1; }\n}\n",
       {{"A.run", 3, 3, "", kMember}}},
      {"export declare const init: (cb: (err) => {}) => void;\ntype H = (a: A, cb: (e) => {}) => void;\n", {}},
      {"foo((cb: (e) => {}) => {\n  go(cb);\n});\n", {}},
      // properties holding arrows, in an object given to a call, after a ',' and in a ternary
      {"const o = { cb: (e) => {} };\nf({ a: 1, cb: (e) => {\n  go(e);\n} });\n",
       {{"cb", 1, 1, "", kProperty}, {"cb", 2, 4, "", kProperty}}},
      {"x = (a ? cb : (e) => {\n  go(e);\n});\n", {{"cb", 1, 3, "", kProperty}}},
      {"f(a, [b, c], (d), { e: 1, cb: () => {} });\n", {{"cb", 1, 1, "", kProperty}}},
  };
  expect_functions_from_the_fast_stage(cases);
}

}  // namespace

namespace {

// An arrow's head, with the text that follows its body and the function's name.
struct ArrowHead {
  std::string before;
  std::string after;
  std::string name;
  bool typed = false;  // TypeScript only
};

// A parenthesised body as lines, the last one starting with the closing ')'.
struct ParenBody {
  std::vector<std::string> lines;
  bool markup = false;  // JSX: .jsx and .tsx only
};

int lines_in(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// Arrows whose parenthesised body spans lines end on the line of the body's ')', whatever the
// head (typed, generic, async, curried, held by a property, a class field or a call), the body
// (operators, a ternary, comments, literals and templates holding brackets, an object, calls,
// a call after the ')', a division continued on the next line, JSX with arrows in its
// attributes and brackets and apostrophes in its text) and the extension; the function after
// the arrow keeps its lines.
TEST(EcmaScriptFunctionScan, ParenthesisedBodiesAcrossLinesEndAtTheirClosingParenthesis) {
  const std::vector<ArrowHead> heads = {
      {"const f = (a) => ", ";", "f"},
      {"const f = (a: number, b?: string): Foo => ", ";", "f", true},
      {"const f = <T,>(x: T) => ", ";", "f", true},
      {"const f = async (a) => ", ";", "f"},
      {"const f = async a => ", ";", "f"},
      {"const f = a => b => ", ";", "f"},
      {"const f = (a) => (b) => ", ";", "f"},
      {"export const f = () => ", "", "f"},
      {"const f = memo(() => ", ");", "f"},
      {"const o = {\n  other: 1,\n  handle: () => ", ",\n  more: 2\n};", "handle"},
      {"class C {\n  handle = () => ", ";\n  other() {}\n}", "C.handle"},
      {"class C {\n  handle: H = (e: E): R => ", "\n  other() {}\n}", "C.handle", true},
      {"class C {\n  static handle = async () => ", ";\n}", "C.handle"},
      {"this.f = () => ", ";", "this.f"},
      {"const f = (\n  a,\n  b\n) => ", ";", "f"},
      {"const f = ({ a, b }) => ", ";", "f"},
      {"const f = () =>\n  ", ";", "f"},
      {"it(\"t\", () => ", ");", "\"t\""},
      {"export default {\n  computed: {\n    total: () => ", ",\n  },\n};", "total"},
  };
  const std::vector<ParenBody> bodies = {
      {{"(", "  a +", "  1", ")"}},
      {{"(a", "  ? b", "  : c)"}},
      {{"(", "  // note (", "  a /* ) */", ")"}},
      {{"(", "  `x ${(a)}", "  y)`", ")"}},
      {{"(", "  \"str )\" + /\\)/.test(a)", ")"}},
      {{"({", "  a: 1,", "  b: 2", "})"}},
      {{"(", "  f(", "    a", "  )", ")()"}},
      {{"(", "  a", ").then(x)"}},
      {{"(", "  a => (", "    b", "  )", ")"}},
      {{"(", "  (a + b) / (c / d)", ")"}},
      {{"(", "  a", "", "  + b", ")"}},
      {{"(", "  <div className={`a ${b}`}>", "    {a ? (", "      <b/>", "    ) : null}", "  </div>", ")"}, true},
      {{"(", "  <button onClick={() => (", "    go(a,", "      b)", "  )}>x</button>", ")"}, true},
      {{"(", "  <ul>", "    {xs.map((x) => (", "      <li key={x}>{x}</li>", "    ))}", "  </ul>", ")"}, true},
      {{"(", "  <>", "    <a href=\"/x\">Don't</a>", "    {/* ) */}", "  </>", ")"}, true},
      // markup's text holding an unpaired bracket or an apostrophe, and a division after ')'
      {{"(", "  <p>x > (y</p>", ")"}, true},
      {{"(", "  <span>:)</span>", ")"}, true},
      {{"(", "  <p>(Don't) won't</p>", ")"}, true},
      {{"(", "  (a)", "  / (b /", "  c)", ")"}},
  };
  for (const std::string extension : {".js", ".jsx", ".ts", ".tsx"}) {
    const bool typescript = extension == ".ts" || extension == ".tsx";
    const bool markup = extension == ".jsx" || extension == ".tsx";
    for (const ArrowHead& head : heads) {
      if (head.typed && !typescript) continue;
      for (const ParenBody& body : bodies) {
        if (body.markup && !markup) continue;
        std::string text = "const before = 1;\n" + head.before;
        const std::string own_name = head.name.substr(head.name.rfind('.') + 1);
        const int first = 2 + lines_in(head.before.substr(0, head.before.find(own_name)));
        for (std::size_t i = 0; i < body.lines.size(); ++i) text += (i == 0 ? "" : "\n") + body.lines[i];
        const int close = lines_in(text) + 1;
        text += head.after + "\nfunction later() {\n  return 1;\n}\n";
        const int later = lines_in(text) - 2;
        SCOPED_TRACE(extension + "\n" + text);
        const auto fns = hl::parse_function_statistics("src/a" + extension, text);
        const auto named = std::find_if(fns.begin(), fns.end(), [&head](const auto& f) { return f.name == head.name; });
        ASSERT_NE(named, fns.end()) << names_of(fns);
        EXPECT_EQ(named->start_line, first);
        EXPECT_EQ(named->end_line, close);
        ASSERT_FALSE(fns.empty());
        EXPECT_EQ(fns.back().name, "later");
        EXPECT_EQ(fns.back().start_line, later);
      }
    }
  }
}

}  // namespace

namespace {

// Markup's text and tags are no code: an unpaired bracket, an apostrophe or a slash in them
// pairs, opens and divides nothing, so an arrow whose body is markup ends at its ')', and its
// text's '?', '&&' and '||' are no decisions; the code in its braces counts as code. A '/' after
// a ')' divides, on the ')''s line or the next, unless that ')' closes a statement's head, after
// which it opens a regular expression. TypeScript's type arguments, type parameters and casts
// are no markup.
TEST(EcmaScriptFunctionScan, MarkupTextAndSlashesAfterParenthesesLeaveFunctionsWhole) {
  struct Case {
    std::string path;
    std::string text;
    std::vector<vx_test::FunctionComplexity> functions;
  };
  const std::string later = "function later(a) {\n  return a && b;\n}\n";
  const std::vector<Case> cases = {
      {"a.jsx", "const View = () => (\n  <p>x > (y</p>\n);\n" + later, {{"View", 1, 3, "1"}, {"later", 4, 6, "2"}}},
      {"a.tsx", "const Smile = (p: P) => (\n  <span>:)</span>\n);\n" + later,
       {{"Smile", 1, 3, "1"}, {"later", 4, 6, "2"}}},
      {"a.jsx", "const Note = (a) => (b) => (\n  <p>(Don't) won't {a ? b : null}</p>\n);\n" + later,
       {{"Note", 1, 3, "2"}, {"later", 4, 6, "2"}}},
      // the text's operators, quotes and slashes; attributes holding quotes, brackets and code
      {"a.jsx",
       "const Ask = (go) => (\n  <a title=\"it's (\" href='/x)' onClick={() => go(a && b)}>\n    Is it? Yes && no || "
       "/maybe/ {'{'}\n  </a>\n);\n" + later,
       {{"Ask", 1, 5, "2"}, {"later", 6, 8, "2"}}},
      // nested elements, a fragment, braces holding an element or a comment alone
      {"a.tsx",
       "export const List = ({ xs }: Props) => (\n  <>\n    <ul>{xs.map((x) => <li key={x}>{x}'s (</li>)}</ul>\n"
       "    {<b>)</b>}{/* ( */}\n  </>\n);\n" + later,
       {{"List", 1, 6, "1"}, {"later", 7, 9, "2"}}},
      {"a.js", "const ratio = (a, b, c) => (\n  (a)\n  / (b /\n  c)\n);\n" + later,
       {{"ratio", 1, 5, "1"}, {"later", 6, 8, "2"}}},
      {"a.ts",
       "function f(s: string) {\n  if (s) /[{]/.test(s) && go();\n  while (s) /}/.exec(s);\n"
       "  return (s) /* c */ / 2;\n}\n" + later,
       {{"f", 1, 5, "4"}, {"later", 6, 8, "2"}}},
      // a comparison, type arguments, type parameters and a cast stay code
      {"a.ts",
       "function g<T>(x: T) {\n  const y = <Foo>x, z = f<T>(x) < (a ? 1 : 2);\n  return <T,>(v: T) => v;\n}\n" + later,
       {{"g", 1, 4, "2"}, {"later", 5, 7, "2"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + "\n" + c.text);
    EXPECT_EQ(vx_test::function_complexities(c.path, c.text), c.functions);
  }
}

}  // namespace
