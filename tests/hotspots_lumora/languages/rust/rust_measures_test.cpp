// The Rust measures: complexity decisions and their look-alikes, nesting blocks and
// conditionals, parameter types, cohesion fields, functions and reference matching, and
// assertion runs.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "RustLexer.h"
#include "RustParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parse_failure.hpp"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/rust/rust_cohesion_matchers.hpp"
#include "hotspots_lumora/languages/rust/rust_listeners.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"
#include "support/decision_count_cases.hpp"
#include "support/listener_results.hpp"
#include "support/nesting_results.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;
namespace hc = hotspots_lumora::recommendations::complexity;
namespace coh = hotspots_lumora::recommendations::cohesion;
namespace gen = hotspots_lumora::languages::generated;

namespace {

using Names = std::vector<std::string>;

// The parser comes from the registered ".rs" row, not from the Rust parser class directly, so
// these cases also depend on the registration. The count covers the whole text: a snippet needs no
// enclosing function to be measured.
int decisions(const std::string& text) {
  const auto parser = hr::complexity_parser_for(".rs");
  EXPECT_NE(parser, nullptr);
  return (*parser)("a.rs", text);
}

TEST(RustComplexity, DecisionsAndLookAlikes) {
  // A match counts once however many arms it has, and a guard adds one: the three-arm match gives
  // 1, the one with `if x > 0` gives 2. An operator adds to its keyword, so `if a && b` is 1 + 1 =
  // 2, while a closing else adds nothing. The look-alikes are borrows (`&&b`), empty closure bars
  // (`||`), the `for` of impl headers and bounds, names such as `iffy`, and words in strings or
  // comments.
  const std::vector<std::pair<const char*, int>> cases = {
      {"match v { A => 1, B => 2, C => 3 }", 1},
      {"match v { Some(x) if x > 0 => 1, Some(_) => 2, None => 3 }", 2},
      {"let Some(x) = y else { return };", 1},
      {"let Some(x) = { foo(); bar() } else { return };", 0},
      {"let v = a && b;", 1},
      {"let v = &&b;", 0},
      {"let f = || a && b;", 1},
      {"let r: &&&&i32 = &&&&x;", 2},
      {"if a && b { }", 2},
      {"if a { } else if b { } else { }", 2},
      {"let x = if a && b { 1 } else { 2 };", 1},
      {"if let Some(x) = y { x } else { 0 }", 2},
      {"if let Some(x) = y { return x; } else { 0 }", 1},
      {"while let Some(t) = s.pop() { if t { a } else { b } }", 2},
      {"foo(a, &&b, || c)", 0},
      {"return || x;", 0},
      {"async move || { a || b }", 1},
      {"v.map(|x| x || y)", 1},
      {"x.iter().for_each(|a| foo(a)); matches(iffy, loops)", 0},
      {"impl<T> Display for Wrapper<T> { fn fmt(&self) { for x in xs { } } }", 1},
      {"impl !Send for Foo {}", 0},
      {"impl Wrapper { fn f() { for x in xs { } } }", 1},
      {"fn f() -> impl Iterator<Item = u8> { for x in y { } }", 1},
      {"fn f<F>(f: F) where F: for<'a> Fn(&'a u8) { }", 0},
      {"fn g(x: impl for<'a> Fn(&'a u8)) { }", 0},
      {"impl Foo<{ N }> for Bar { }", 1},
      {"'outer: loop { break 'outer; }", 1},
      {"let s = \"if a && b\"; // while\n/* for */ let c = 'x';", 0},
      {"", 0},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(decisions(text), expected) << text;
  // The function level is one above the decisions in the body: the if and the && make 2, the
  // function itself makes 3. The answer is text, hence the quoted number.
  EXPECT_EQ(hr::function_level("a.rs", "fn f(a: bool, b: bool) {\n    if a && b {\n    }\n}\n"), "3");
}

hc::NestingResult nesting(const std::string& text) { return vx_test::nesting_of(".rs", text); }

TEST(RustNesting, BlocksAndConditionals) {
  struct Case {
    const char* text;
    std::vector<hc::ShapeEntry> shape;  // lines of code, depth
    // First line, last line and number of operators in the condition. `if a &&` continued by `b ||
    // c` gives {2, 3, 2}. A condition without operators, such as `if b`, has no entry at all.
    std::vector<hc::ConditionalEntry> conditionals;
  };
  const std::vector<Case> cases = {
      {"fn f() {\n    let x = 1;\n}\n", {}, {}},
      // An else opens nothing: the if in its body is a block beside the first.
      {"fn f() {\n    if a {\n        x();\n    } else {\n        if b {\n            y();\n        }\n    }\n}\n",
       {{3, 1}, {3, 1}},
       {}},
      {"fn f() {\n    for x in v {\n        while y {\n            z();\n        }\n    }\n}\n", {{5, 1}, {3, 2}}, {}},
      {"fn f() {\n    loop {\n        match x {\n            A => 1,\n        }\n    }\n}\n", {{5, 1}, {3, 2}}, {}},
      // Only the '||' is an operator: '(' with '&&' is a double borrow.
      {"fn f() {\n    if f(&&x) || y {\n        z();\n    }\n}\n", {{3, 1}}, {{2, 2, 1}}},
      {"fn f() {\n    if a &&\n        b || c {\n        z();\n    }\n}\n", {{4, 1}}, {{2, 3, 2}}},
      // Operators outside a condition add no branch.
      {"fn f() {\n    let b = a && c;\n    let g = || x;\n    if b {\n        z();\n    }\n}\n", {{3, 1}}, {}},
      // The for of a trait implementation header and of a higher-ranked bound opens no loop.
      {"impl Display for X {\n    fn f() where F: for<'a> Fn(&'a u8) {\n        x();\n    }\n}\n", {}, {}},
  };
  for (const auto& c : cases) {
    // Both expectations below compare lists without naming their input; the trace adds the source
    // text to the failure message of either one.
    SCOPED_TRACE(c.text);
    const auto r = nesting(c.text);
    EXPECT_EQ(r.nesting_shape, c.shape);
    EXPECT_EQ(r.complex_conditionals, c.conditionals);
  }
}

// Parses with the generated lexer and parser from the start rule the lambda picks, and lets the
// extractor listen. Names come back in parameter order, one for each parameter.
Names arguments_of(const std::string& text) {
  return vx_test::argument_types<gen::RustLexer, gen::RustParser, hl::arguments::RustMethodArgumentsExtractor>(
      [](gen::RustParser& p) { return p.translationunit(); }, "a.rs", text);
}

TEST(RustArguments, TypesOfEachKind) {
  // A type is reduced to its words run together: borrows, brackets, commas and the lifetime's
  // quote go, while `mut` and `const` stay. So `&mut String` becomes "mutString" and `&'a str`
  // becomes "astr". The comma in `HashMap<K, V>` does not split the parameter. A bare self of any
  // form is "implicit_self", but a self with a written type gives that type, as in "BoxSelf".
  const std::vector<std::pair<std::string, Names>> cases = {
      {"fn f(&self, x: &str, v: Vec<u8>) {}", {"implicit_self", "str", "Vecu8"}},
      {"fn f(mut self: Box<Self>) {}", {"BoxSelf"}},
      {"fn f(self, &'a mut self) {}", {"implicit_self", "implicit_self"}},
      {"fn f(cb: fn(i32) -> i32) {}", {"function_pointer"}},
      {"fn f(#[attr] x: u32) {}", {"u32"}},
      {"fn f(s: &mut String, b: &[u8], (a, c): (i32, i32), t: &'a str) {}", {"mutString", "u8", "i32i32", "astr"}},
      {"fn f(m: HashMap<K, V>, n: u8) {}", {"HashMapKV", "u8"}},
      // Without an arrow, or with a comma in its return type, a function type is a plain type.
      {"fn f(cb: fn(u8), g: fn(u8) -> Result<u8, E>) {}", {"fnu8", "fnu8Resultu8E"}},
      {"unsafe extern \"C\" fn f(fmt: *const u8, args: ...) {}", {"constu8", "variadic"}},
      {"fn f(Point { x, y }: Point, _: u8) {}", {"Point", "u8"}},
      {"fn f() {}", {}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(arguments_of(text), expected) << text;
}

TEST(RustArguments, StringsAreNoPrimitives) {
  // The five parameters fall into three kinds: `u32` and `bool` are primitives, `String` and
  // `&str` are string arguments, and `Point` is in neither count, so 2 + 2 + 1 = 5.
  const auto stats = hr::function_arguments::function_level_parsing_using(
      "a.rs", "fn f(name: String, n: u32, s: &str, flag: bool, p: Point) {\n}\n");
  EXPECT_EQ(stats.n_args, 5);
  EXPECT_EQ(stats.n_primitives, 2);
  EXPECT_EQ(stats.n_string_args, 2);
}

TEST(RustCohesion, FieldsOfStructsEnumsAndGlobals) {
  // A field or variant is prefixed with its type but not with its module, so S inside `mod m`
  // still gives "S.a". A unit struct, a static and a const give their bare name, a tuple struct
  // gives nothing, and items local to a function are left out. A field named by the bare keyword
  // `type` is skipped, while `r#type` keeps its prefix. The `;` in a generic default such as `[u8;
  // 4]` does not end the struct.
  const std::vector<std::pair<std::string, Names>> cases = {
      {"struct Point { x: i32, y: i32, }", {"Point.x", "Point.y"}},
      // The last field without a trailing comma is a field like the others.
      {"pub struct S<T> where T: Copy { pub a: T, b: Vec<u8> }", {"S.a", "S.b"}},
      {"struct S { a: u8 }", {"S.a"}},
      // A field's type ends at its first comma, also one inside brackets.
      {"struct S { a: HashMap<K, V>, b: u8, }", {"S.a", "S.b"}},
      {"struct S { a: HashMap<K, V> }", {"S.a"}},
      {"struct S { pub(crate) a: u8, r#type: u8, type: u8, #[allow(dead_code)] c: u8 }", {"S.a", "S.r#type", "S.c"}},
      // A body that holds a brace makes no struct.
      {"struct S { a: [u8; { 4 }], }", {}},
      {"enum Color { Red, Green }", {"Color.Red", "Color.Green"}},
      {"struct Marker;\nfn main() {}", {"Marker"}},
      // A unit or a tuple struct ends at its `;`: the next struct's body is not its own.
      {"struct A;\nstruct B { x: i32, }", {"A", "B.x"}},
      {"pub struct A;\npub struct B;\nstruct C { x: i32 }", {"A", "B", "C.x"}},
      {"struct P(i32);\nstruct Q { y: u8 }", {"Q.y"}},
      {"struct S<T = [u8; 4]> { a: T }", {"S.a"}},
      {"static LIMIT: u32 = 3;\nconst N: usize = 1;", {"LIMIT", "N"}},
      {"fn f() { let x = 1; struct Local { a: u8, } }", {}},
      {"mod m { struct S { a: u8, } enum E { A } }", {"S.a", "E.A"}},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(coh::extract_cohesion_properties("a.rs", text).fields, expected) << text;
  }
}

TEST(RustCohesion, FunctionsCarryTheImplMarkerButNoTestModule) {
  const auto props = coh::extract_cohesion_properties(
      "a.rs",
      "impl Display for Point {\n    fn fmt(&self) {}\n}\n"
      "#[cfg(test)]\nmod tests {\n    fn t() {}\n}\n");
  // The size has to be asserted, not merely expected, because the lines below index both elements.
  ASSERT_EQ(props.functions.size(), 2u);
  // The prefix is the type after `for`, not the trait, so the method is grouped with the other
  // methods of Point.
  EXPECT_EQ(props.functions[0].name, "Point.fmt");
  EXPECT_EQ(props.functions[0].overridden_function, std::optional<bool>(true));
  EXPECT_EQ(props.functions[1].name, "t");
  // Unset is not the same as false: the `#[cfg(test)]` on the module leaves no mark on the
  // function here.
  EXPECT_EQ(props.functions[1].test_code, std::nullopt);
}

// Sets just the two members the matchers are tested on. Bodies are passed with their spaces
// already removed, which is why the cases read `returnx` and `letv=xy;`.
hl::ParsedFunction function(std::string name, std::string body) {
  hl::ParsedFunction fn;
  fn.name = std::move(name);
  fn.body = std::move(body);
  return fn;
}

TEST(RustCohesion, FieldAndCallReferences) {
  namespace rs = hl::rust;
  // Plain names: only their start is bounded.
  EXPECT_TRUE(rs::rust_reference_to("x", function("f", "x+1")));
  // Without spaces a keyword runs into the name after it, so `return` directly before x still
  // counts as a boundary.
  EXPECT_TRUE(rs::rust_reference_to("x", function("f", "returnx")));
  // The x after `=` is enough, since the y that follows is not looked at. A field x is therefore
  // also found in a longer name that starts with x.
  EXPECT_TRUE(rs::rust_reference_to("x", function("f", "letv=xy;")));
  // Here an ordinary letter stands before the x, so it is the tail of another name.
  EXPECT_FALSE(rs::rust_reference_to("x", function("f", "ax")));
  // A member through self only in its own type's methods, through its path anywhere.
  EXPECT_TRUE(rs::rust_reference_to("Rectangle.p1", function("Rectangle.area", "self.p1*self.p2")));
  EXPECT_TRUE(rs::rust_reference_to("Rectangle.p1", function("Rectangle.area", "Self::p1")));
  // `self` stands for the type in the calling method's own name, here Other, so the same body that
  // matches in Rectangle.area does not match here.
  EXPECT_FALSE(rs::rust_reference_to("Rectangle.p1", function("Other.draw", "self.p1*self.p2")));
  // A free function has no type prefix for `self` to stand for.
  EXPECT_FALSE(rs::rust_reference_to("Rectangle.p1", function("draw", "self.p1")));
  EXPECT_TRUE(rs::rust_reference_to("Rectangle.p1", function("Other.draw", "Rectangle::p1")));
  // Calls: through the path, a path that reaches a dot, or any receiver for a known method.
  const hl::ParsedFunctions fns = {function("Counter.new", ""), function("Counter.inc", ""),
                                   function("main", "")};
  // This index is what lets a call on an arbitrary receiver be tied to a method. It is an optional
  // argument, and the cases below pass or omit it on purpose.
  const auto known = rs::methods_by_scope(fns);
  EXPECT_TRUE(rs::rust_reference_to("Counter.inc", function("Counter.run", "self.inc()"), known));
  // Matches without the index, because the chain starts at the path `Counter::` and runs on to
  // `.inc()`.
  EXPECT_TRUE(rs::rust_reference_to("Counter.inc", function("main", "Counter::new().inc()")));
  // Nothing in the text says what c is; the match rests on the index listing inc under Counter.
  // The next case has the same text without the index and finds nothing.
  EXPECT_TRUE(rs::rust_reference_to("Counter.inc", function("main", "c.inc()"), known));
  EXPECT_FALSE(rs::rust_reference_to("Counter.inc", function("main", "c.inc()")));
  // Neither route applies: the `;` separates the path from the later dot, and `c.inc` without
  // parentheses is a field access, not a call.
  EXPECT_FALSE(rs::rust_reference_to("Counter.inc", function("main", "Counter::new();c.inc"), known));
}

TEST(RustCohesion, TheRowGroupsEachFieldOnce) {
  const auto* row = coh::find_cohesion_row(".rs");
  // These assertions go from the outside in, as each one guards the access after it: the pointer,
  // then the optional, then the callable it holds.
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(row->field_detector.has_value());
  ASSERT_TRUE(row->field_detector->fields_in);
  // The repeated "S.a" is dropped and the order of first appearance kept. The parentheses around
  // `Names{...}` are needed because the macro would otherwise split its arguments at the comma
  // inside the braces.
  EXPECT_EQ(row->field_detector->fields_in({"S.a", "S.b", "S.a"}, ""), (Names{"S.a", "S.b"}));
  ASSERT_TRUE(row->call_detector);
}

hl::AssertionGroups assertions(const std::string& body) {
  const auto* parser = hl::find_assertion_parser(".rs");
  EXPECT_NE(parser, nullptr);
  return parser->parse("a.rs", body);
}

TEST(RustAssertions, RunsOfAssertionMacros) {
  using Groups = hl::AssertionGroups;
  // A run is a series of assertions with one `;` between them; an additional `;` or another
  // statement starts a new run, a comment does not. Two macros with no `;` between them become a
  // single entry. An assertion wrapping a closure gives way to the one inside it. Other macro
  // names, a space before the `!`, square brackets and an unclosed parenthesis give no entry.
  const std::vector<std::pair<std::string, Groups>> cases = {
      {"assert_eq!(a, b);\nassert_eq!(a, b);\nassert_eq!(a, b);",
       {{"assert_eq!(a,b)", "assert_eq!(a,b)", "assert_eq!(a,b)"}}},
      {"assert!(a);; assert!(b);", {{"assert!(a)"}, {"assert!(b)"}}},
      {"assert_eq!(a, b); assert_eq!(a, b); let c = 1; assert_eq!(a, b);",
       {{"assert_eq!(a,b)", "assert_eq!(a,b)"}, {"assert_eq!(a,b)"}}},
      {"assert_ne!(a, b) assert!(c);", {{"assert_ne!(a,b)assert!(c)"}}},
      {"assert!(a);\n// note\nassert!(b);", {{"assert!(a)", "assert!(b)"}}},
      {"assert_eq!(foo(bar(1), (2, 3)), baz(x)); assert_eq!(c, ')');", {{"assert_eq!(foo(bar(1),(2,3)),baz(x))", "assert_eq!(c,')')"}}},
      {"assert!(catch(|| { assert_eq!(1, 2); }).is_err());", {{"assert_eq!(1,2)"}}},
      {"debug_assert!(x); assert !(x); assert![x]; assert!(a", {}},
  };
  for (const auto& [body, expected] : cases) EXPECT_EQ(assertions(body), expected) << body;
}

TEST(RustComplexity, ATextWithoutDecisionWordsAnswersAsALexedOne) {
  // The long row of open parentheses has no decision word either, so it exercises the same path
  // with extreme depth rather than ordinary code.
  vx_test::expect_plain_text_answers_as_lexed("a.rs", "x.a = f(b);", {std::string(5000, '(')}, "x.a = f(b);");
}

TEST(RustMeasures, DeepNestingIsTooDeepNotAStackOverflow) {
  // The braces balance, so depth is the reason for refusal and not broken syntax: 3000 blocks
  // inside the function's own give 3001 levels. A real stack overflow would end the whole test
  // process instead of failing this one test.
  const std::string deep = "fn f() {\n" + std::string(3000, '{') + std::string(3000, '}') + "\n}\n";
  EXPECT_THROW((*hr::complexity_parser_for(".rs"))("deep.rs", deep), hl::NestingTooDeep);
  EXPECT_THROW((*hc::nested_complexity_parser_for(".rs"))("deep.rs", deep), hl::NestingTooDeep);
  // EXPECT_THROW accepts the named type and types derived from it, so this line asks for a parse
  // failure in general, where the two above ask for the depth error itself.
  EXPECT_THROW(coh::extract_cohesion_properties("deep.rs", deep), hl::ParseException);
}

}  // namespace
