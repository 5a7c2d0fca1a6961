// The Dart measures: complexity decisions, nesting blocks and conditionals, parameter types,
// cohesion functions and fields, and assertion runs.
// The generated parser has a TEST() token accessor: its headers come before the test macros.
#include "Dart2Lexer.h"
#include "Dart2Parser.h"
#include "hotspots_lumora/languages/dart/dart_bounded_parser.hpp"
#include "hotspots_lumora/languages/dart/dart_listeners.hpp"
#include "hotspots_lumora/languages/dart/dart_lexer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parse_failure.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"
#include "support/grammar_tokens.hpp"
#include "support/listener_results.hpp"
#include "support/nesting_results.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;
namespace hc = hotspots_lumora::recommendations::complexity;
namespace coh = hotspots_lumora::recommendations::cohesion;
namespace gen = hotspots_lumora::languages::generated;

namespace {

using Names = std::vector<std::string>;

int decisions(const std::string& text) {
  const auto parser = hr::complexity_parser_for(".dart");
  EXPECT_NE(parser, nullptr);
  return (*parser)("a.dart", text);
}

TEST(DartComplexity, DecisionsAndLookAlikes) {
  const std::vector<std::pair<const char*, int>> cases = {
      {"if (a && b || c) { for (var x in xs) { print(x); } }", 4},
      {"do { i++; } while (i < 10);", 1},
      {"switch (v) { case 1: f(); break; case 2: g(); break; default: h(); }", 2},
      {"try { f(); } on FormatException catch (e) { g(); } catch (e) { rethrow; } finally { h(); }", 3},
      {"if (x) return a; else if (y) return b; else return c;", 2},
      {"var y = a ? b : c ?? d;", 0},
      {"throw ArgumentError('if for while');", 1},
      {"// if a && b\n/* for */", 0},
      {"final s = '${a && b}';", 0},
      // A quote of the string's own kind inside an interpolation ends the string token.
      {"final s = '${x == 'if' ? 1 : 2}';", 1},
      {"'a' 'b' '''c'''", 0},
      {"await for (final e in stream) { if (e.isEmpty) continue; }", 3},
      {"[if (a) 1, for (var i in xs) i]", 2},
      {"list.forEach((x) => x.ifAbsent()); format(whileTrue);", 0},
      // Letters beyond ASCII are letters of names: a keyword's letters inside one are none.
      {"çif (a) { f(); } größefor (b) {} ñwhile (c) {} if (été && ü) {}", 2},
      {"", 0},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(decisions(text), expected) << text;
  EXPECT_EQ(hr::function_level("a.dart", "bool f(bool a, bool b) {\n  if (a && b) {\n    return true;\n  }\n  return false;\n}\n"),
            "3");
}

hc::NestingResult nesting(const std::string& text) { return vx_test::nesting_of(".dart", text); }

TEST(DartNesting, BlocksAndConditionals) {
  struct Case {
    const char* text;
    std::vector<hc::ShapeEntry> shape;  // lines of code, depth
    std::vector<hc::ConditionalEntry> conditionals;
  };
  const std::vector<Case> cases = {
      {"void f() {\n  var x = 1;\n}\n", {}, {}},
      // An else is a block beside its if; after `else if` the condition is plain tokens and
      // its block a free one, so its if is one level less deep and its '&&' no operator.
      {"void f() {\n  if (a) {\n    if (b) { x(); }\n  } else if (c && d) {\n    if (e) { y(); }\n  } else {\n    z();\n  }\n}\n",
       {{3, 1}, {1, 2}, {1, 1}, {1, 1}, {3, 1}},
       {}},
      {"void f() {\n  for (final x in xs) {\n    if (x.ok) {\n      while (x.busy) {\n        wait();\n      }\n    }\n  }\n}\n",
       {{7, 1}, {5, 2}, {3, 3}},
       {}},
      // Free blocks (closures, try and catch) add no level.
      {"void f() {\n  list.forEach((e) {\n    try {\n      if (e.ok) {\n        use(e);\n      }\n    } catch (x) {}\n  });\n}\n",
       {{3, 1}},
       {}},
      {"void f() {\n  if (a && (b || c)) {\n    x();\n  }\n}\n", {{3, 1}}, {{2, 2, 2}}},
      {"void f() {\n  while (items.any((i) => i.done || i.failed)) {\n    w();\n  }\n}\n", {{3, 1}}, {{2, 2, 1}}},
      {"void f() {\n  x = a && b;\n  return c || d;\n}\n", {}, {}},
      {"void f() {\n  do {\n    step();\n  } while (more && ok);\n}\n", {{3, 1}}, {{2, 4, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto r = nesting(c.text);
    EXPECT_EQ(r.nesting_shape, c.shape);
    EXPECT_EQ(r.complex_conditionals, c.conditionals);
  }
}

// The tree of the nesting grammar as the measure parses it, constructs and blocks by name and
// every other token by its text.
std::string nesting_tree(const std::string& text) {
  return vx_test::with_parse_tree<gen::Dart2Lexer, hl::DartBoundedParser>(
      text, [](gen::Dart2Parser& p) { return p.nested_complexity_entry(); },
      [](gen::Dart2Parser& p, antlr4::tree::ParseTree* tree) {
        return vx_test::rule_tree(tree, p.getRuleNames(),
                                  {"nested_complexity_entry", "nested_complexity_expression", "nested_complexity",
                                   "anything", "complexity_body", "plain_line", "conditions"});
      });
}

TEST(DartNesting, TheTreesOfTheIsland) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"if (a) { f(); } else if (b) { g(); } else { h(); }",
       "if_clause[if some_condition[( a )] multi_line_conditional_expression[{ f ( ) ; }]] "
       "else_clause[else if] ( b ) nested_complexity_block_expression[{ g ( ) ; }] "
       "else_clause[else multi_line_conditional_expression[{ h ( ) ; }]] <EOF>"},
      {"} else if (a && b) {", "} else_clause[else if] ( a && b ) { <EOF>"},
      {"if (a) return b; c = 1;", "if_clause[if some_condition[( a )] return] b ; c = 1 ; <EOF>"},
      {"if (a) if (b) c();", "if_clause[if some_condition[( a )] if] ( b ) c ( ) ; <EOF>"},
      {"do step(); while (more);", "do step ( ) ; while_loop[while some_condition[( more )] ;] <EOF>"},
      {"do ; while (x);", "do_while_loop[do ; while some_condition[( x )]] ; <EOF>"},
      {"[for (final x in xs) if (x.ok) x]",
       "[ for_loop[for some_condition[( final x in xs )] if] ( x . ok ) x ] <EOF>"},
      {"if (a) { x;", "if ( a ) { x ; <EOF>"},
      // Braces that do not balance: the block left open is closed at the end of the text.
      {"{ if (a) { if (b) { x; } }",
       "nested_complexity_block_expression[{ if_clause[if some_condition[( a )] multi_line_conditional_expression[{ "
       "if_clause[if some_condition[( b )] multi_line_conditional_expression[{ x ; }]] }]]] <EOF>"},
      {"if () x; if (a) => b", "if ( ) x ; if ( a ) => b <EOF>"},
      {"if (a && (b || c)) {}",
       "if_clause[if some_condition[( a conditional_operator[&&] ( b conditional_operator[||] c ) )] "
       "multi_line_conditional_expression[{ }]] <EOF>"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(nesting_tree(text), expected) << text;
}

Names arguments_of(const std::string& text) {
  return vx_test::argument_types<gen::Dart2Lexer, gen::Dart2Parser, hl::arguments::Dart2MethodArgumentsExtractor>(
      [](gen::Dart2Parser& p) { return p.functionMethodLevelScope(); }, "a.dart", text);
}

TEST(DartArguments, TypesOfEachKind) {
  const std::vector<std::pair<std::string, Names>> cases = {
      {"void f(int x) {}", {"int"}},
      {"void f(String? s) {}", {"String"}},
      {"void f({required String name}) {}", {"String"}},
      {"A(final int this.x) {}", {"finalintthis.x", "finalint"}},
      {"A(this.x) {}", {"this.x"}},
      // Untyped parameters count in every list of the function's own; the names of a function
      // type's or a function-typed parameter's list do not.
      {"void f(x) {}", {"dynamic"}},
      {"int add(a, b, c) {\n  return a + b + c;\n}", {"dynamic", "dynamic", "dynamic"}},
      {"void f(a, [b, int c = 1]) {}", {"dynamic", "dynamic", "int"}},
      {"void f(a, {b, required c, d = 2}) {}", {"dynamic", "dynamic", "dynamic", "dynamic"}},
      {"void f(covariant a, @deprecated b,) {}", {"dynamic", "dynamic"}},
      {"void Function(a) make(b, void Function(c) cb, int k(d)) {}", {"dynamic", "Function"}},
      {"A(a, this.b) : super(a) {}", {"dynamic", "this.b"}},
      {"factory A.from(m) => A(m);", {"dynamic"}},
      {"set value(v) { _v = v; }", {"dynamic"}},
      {"A operator +(other) => this;", {"dynamic"}},
      {"void f(var x, final y, [int z = 0]) {}", {"var", "final", "int"}},
      {"void Function(int x) make() {}", {"int"}},
      {"void f(void cb(String s), Map<String, int> m) => cb('');", {"String", "Map<String,int>"}},
      {"static int f() {}", {}},
      // A parameter of a 'Function' type, nullable or not, is one argument; super parameters count.
      {"void f(int a, void Function(int) cb) {}", {"int", "Function"}},
      {"void f({void Function(bool)? cb, List<String>? names}) {}", {"Function", "List<String>"}},
      // A function type's parameters that are types alone are no arguments of the function.
      {"void f({void Function(List<String>)? cb, int n = 0}) {}", {"Function", "int"}},
      {"A({super.key, required this.title}) {}", {"super.key", "this.title"}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(arguments_of(text), expected) << text;
}

// A function on lines of its own carries the arguments the scan read in its signature, the
// same the argument measure reads from those lines, and a test block none; one sharing a line
// with other code, or one read from a tree with syntax errors, carries nothing.
TEST(DartArguments, TheScanHandsOverTheArgumentsOfFunctionsOnTheirOwnLines) {
  const auto& scan = *hl::find_parser_row(".dart")->parse_function;
  const std::string text =
      "class W extends StatelessWidget {\n"
      "  const W({super.key, required this.title});\n"
      "  W.named(this.title, [List<String>? tags, int n = 1]) : super(key: null) {\n    init();\n  }\n"
      "  @override\n"
      "  Widget build(BuildContext context,\n      {void Function(bool)? onTap, final int depth = 0}) {\n"
      "    return Text(title);\n  }\n"
      "  int get size => title.length;\n"
      "  static T pick<T extends Object>(T a, T b, int cmp(T x, T y)) => a;\n"
      "}\n"
      "@visibleForTesting\nFuture<void> run(String path, Map<String, List<int>> m) async {}\n"
      "var x = 1; void shared(int a) {}\n";
  const auto fns = scan.parse("lib/w.dart", text, nullptr);
  ASSERT_EQ(fns.size(), 6u);
  const std::vector<std::string> lines = [&] {
    std::vector<std::string> out;
    std::string line;
    for (const char c : text) {
      if (c == '\n') { out.push_back(line); line.clear(); } else { line += c; }
    }
    return out;
  }();
  for (std::size_t i = 0; i + 1 < fns.size(); ++i) {
    const auto& fn = fns[i];
    ASSERT_NE(fn.scanned_arguments, nullptr) << fn.name;
    std::string own;
    for (int l = fn.start_line; l <= fn.end_line; ++l) own += lines[static_cast<std::size_t>(l - 1)] + "\n";
    Names scanned;
    for (const auto& a : *fn.scanned_arguments) scanned.push_back(a.typeName());
    EXPECT_EQ(scanned, arguments_of(own)) << fn.name << "\n" << own;
  }
  EXPECT_EQ(fns.back().name, "shared");
  EXPECT_EQ(fns.back().scanned_arguments, nullptr);
  // A test block has no parameters.
  for (const auto& fn : scan.parse("test/a_test.dart", "void main() {\n  test('t', () {\n    f();\n  });\n}\n", nullptr)) {
    ASSERT_NE(fn.scanned_arguments, nullptr) << fn.name;
    EXPECT_TRUE(fn.scanned_arguments->empty()) << fn.name;
  }
  for (const auto& fn : scan.parse("lib/a.dart", "class A {\n  void f(int a) {}\n  int = 3;\n}\n", nullptr)) {
    EXPECT_EQ(fn.scanned_arguments, nullptr) << fn.name;
  }
}

TEST(DartArguments, StringsAndPrimitivesOfTheRow) {
  const auto stats = hr::function_arguments::function_level_parsing_using(
      "a.dart", "void f(String name, int n, bool flag, Point p, double? d) {\n}\n");
  EXPECT_EQ(stats.n_args, 5);
  EXPECT_EQ(stats.n_primitives, 4);
  EXPECT_EQ(stats.n_string_args, 1);
}

TEST(DartCohesion, FunctionsAndFields) {
  const auto props = coh::extract_cohesion_properties(
      "a.dart",
      "final topLevel = 1;\n"
      "class Point {\n"
      "  static const a = 1, b = 2;\n"
      "  final int c, d;\n"
      "  var e = 'x';\n"
      "  Point.origin() { reset(); }\n"
      "  factory Point.fromJson(Map m) { return Point.origin(); }\n"
      "  reset() { c; }\n"
      "  int get x => c;\n"
      "  bool operator ==(Object o) => true;\n"
      "}\n"
      "void main() { test('t', () {}); }\n");
  EXPECT_EQ(props.fields, (Names{"a", "b", "c", "d", "e"}));
  Names functions;
  for (const auto& f : props.functions) functions.push_back(f.name + ":" + f.function_type.value_or("-"));
  EXPECT_EQ(functions, (Names{"Point:Constructor", "Point:Constructor", "reset:Constructor", "x:-", "==:-", "main:-"}));
}

// A class's fields and its functions, whatever the scan read of the text before.
TEST(DartCohesion, FieldsAndFunctionsOfAClass) {
  const std::string text =
      "class Cart {\n  final List<int> items = [];\n  var total = 0;\n"
      "  void add(int i) { items.add(i); total += i; }\n  int count() => items.length;\n}\n";
  ASSERT_EQ(hl::parse_function_statistics("lib/cart.dart", text).size(), 2u);
  const auto props = coh::extract_cohesion_properties("lib/cart.dart", text);
  EXPECT_EQ(props.fields, (Names{"items", "total"}));
  ASSERT_EQ(props.functions.size(), 2u);
  EXPECT_EQ(props.functions[0].name, "add");
  EXPECT_EQ(props.functions[1].name, "count");
}

hl::AssertionGroups assertions(const std::string& body) {
  const auto* parser = hl::find_assertion_parser(".dart");
  EXPECT_NE(parser, nullptr);
  return parser->parse("a_test.dart", body);
}

TEST(DartAssertions, RunsOfAssertAndExpect) {
  using Groups = hl::AssertionGroups;
  const std::vector<std::pair<std::string, Groups>> cases = {
      {"assert(x != null); assert(y > 0);", {{"assert(x!=null);", "assert(y>0);"}}},
      {"expect(a, 1);\n// note\n\nexpect(b, 2);", {{"expect(a,1);", "expect(b,2);"}}},
      {"expect(a, 1); print(a); expect(b, 2);", {{"expect(a,1);"}, {"expect(b,2);"}}},
      {"assert(ok); expect(list, isEmpty);", {{"assert(ok);", "expect(list,isEmpty);"}}},
      {"assert(a) assert(b);", {{"assert(a)", "assert(b);"}}},
      {"assert(a);;assert(b);", {{"assert(a);"}, {"assert(b);"}}},
      {"A(this.x) : assert(x > 0), y = 2;", {{"assert(x>0)"}}},
      {"expect(\n  result,\n  equals(42),\n);", {{"expect(result,equals(42),);"}}},
      {"await expect(future, completes);", {{"awaitexpect(future,completes);"}}},
      {"await pump(); expect(x, 1);", {{"expect(x,1);"}}},
      {"expect(calc.sum(), 3); expect(() => f(), throwsException);", {}},
      {"assert(check(a)); assert(((a)));", {{"assert(check(a));", "assert(((a)));"}}},
      {"assert(check(a, b)); assert((a + b) > 0);", {}},
      {"expect(a, 1) expect(b, 2);", {{"expect(b,2);"}}},
      {"expect(x, isTrue)", {}},
      // no 'assert' or 'expect' at all: a helper, a builder
      {"final b = Builder(); b.add(1); return b.finish();", {}},
      {"", {}},
  };
  for (const auto& [body, expected] : cases) EXPECT_EQ(assertions(body), expected) << body;
}

TEST(DartMeasures, DeepNestingIsTooDeepNotAStackOverflow) {
  const std::string deep = "void f() {\n" + std::string(3000, '{') + std::string(3000, '}') + "\n}\n";
  EXPECT_THROW((*hc::nested_complexity_parser_for(".dart"))("deep.dart", deep), hl::NestingTooDeep);
  EXPECT_THROW(coh::extract_cohesion_properties("deep.dart", deep), hl::ParseException);
  // A body holding neither 'assert' nor 'expect' is answered without a parse, but not one that
  // a parse would refuse.
  EXPECT_THROW(assertions(deep), hl::NestingTooDeep);
}

}  // namespace
