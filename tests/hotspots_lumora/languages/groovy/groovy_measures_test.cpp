// The Groovy measures: complexity decisions (Java's grammar and counter), nesting blocks and
// conditionals, parameter types and assertion runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GroovyConsecutiveAssertionsLexer.h"
#include "GroovyConsecutiveAssertionsParser.h"
#include "GroovyMethodArgumentsLexer.h"
#include "GroovyMethodArgumentsParser.h"
#include "GroovyNestedComplexityLexer.h"
#include "GroovyNestedComplexityParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/groovy/groovy_listeners.hpp"
#include "hotspots_lumora/languages/groovy/groovy_measure_texts.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"
#include "support/handed_over_arguments.hpp"
#include "support/lexed_tokens.hpp"
#include "support/listener_results.hpp"
#include "support/nesting_results.hpp"
#include "support/predicted_trees.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;
namespace hc = hotspots_lumora::recommendations::complexity;
namespace gen = hotspots_lumora::languages::generated;

namespace {

using Names = std::vector<std::string>;

int decisions(const char* extension, const std::string& text) {
  const auto parser = hr::complexity_parser_for(extension);
  EXPECT_NE(parser, nullptr) << extension;
  return (*parser)(std::string("a") + extension, text);
}

TEST(GroovyComplexity, CountsAsJavaDoes) {
  const std::vector<std::pair<const char*, int>> cases = {
      // A keyword counts after a blank or a line break, as in Java bodies.
      {"\n  if (a && b || c) { x }", 3},
      {"if (a) { x }", 0},
      {" for (x in xs) { while (y) { z } }", 2},
      {"switch (k) { case 1: a; break\n case 2: b }", 2},
      {"try { a } catch (IOException e) { b }", 1},
      {"throw new IllegalStateException()", 1},
      {"def v = ok ? 1 : 2", 1},
      {"xs.each { it }", 0},
      {"s = \"if (a && b)\" // while (c)\n", 0},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(decisions(".groovy", text), expected) << text;
    EXPECT_EQ(decisions(".groovy", text), decisions(".java", text)) << text;
  }
  EXPECT_EQ(hr::function_level("a.groovy", "def f(a, b) {\n  if (a && b) { 1 } else { 2 }\n}\n"), "3");
}

TEST(GroovyComplexity, ASpockWhereTableHoldsNoDecisions) {
  std::string table = "def 'max'() {\n  expect:\n  Math.max(a, b) == c\n\n  where:\n  a | b || c\n";
  for (int row = 0; row < 9; ++row) table += "  1 | 2 || 2\n";
  table += "}\n";
  EXPECT_EQ(decisions(".groovy", table), 0);
  EXPECT_EQ(hr::function_level("a.groovy", table), "1");
  // Decisions before the block still count, and a 'where' that is no label ends nothing.
  EXPECT_EQ(decisions(".groovy", "def f() {\n  if (a || b) { x }\n  where :\n  a || b\n}\n"), 2);
  EXPECT_EQ(decisions(".groovy", "def f() {\n  xs.where { it }\n  if (a || b) { x }\n}\n"), 2);
}

// A single-quoted string is a string in Groovy, which the Java lexer would read as code
// after a lone quote: its '?', '||' and 'if (' are no decisions. A quote inside a comment, a
// double-quoted string or after a backslash opens none.
TEST(GroovyComplexity, SingleQuotedStringsHoldNoDecisions) {
  const std::vector<std::pair<const char*, int>> cases = {
      {"println 'ready?'", 0},
      {"def s = 'a || b && c'", 0},
      {"log.info(' if (x) { y } ')", 0},
      {"def s = '''\n  if (a) { x }\n  b ? c : d\n'''", 0},
      {"def s = 'it\\'s ok?' + (a ? 1 : 2)", 1},
      {"def s = \"it's\" + (a ? 1 : 2) + 'b?'", 1},
      {"// don't\n  if (a) { x }", 1},
      {"/* it's */ def s = a ? 'x?' : 'y?'", 1},
      {"assert s =~ /it\\'s/ && ok", 1},
      // An unclosed quote is a lone character, as in Java.
      {"def s = 'open\n  if (a) { x }", 1},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(decisions(".groovy", text), expected) << text;
  const std::string method =
      "String status(boolean ok) {\n"
      "  println 'Ready? (y || n)'\n"
      "  return ok ? 'done: a || b' : 'pending?'\n"
      "}\n";
  EXPECT_EQ(hr::function_level("a.groovy", method), "2");
}

// The '?' of a type argument's wildcard is no conditional; the one of a conditional or of a
// safe navigation beside type arguments still counts.
TEST(GroovyComplexity, TypeWildcardsAreNoConditionals) {
  const std::vector<std::pair<const char*, int>> cases = {
      {"def f(Class<?>[] types, String s) {\n  if (s) { s }\n}\n", 1},
      {"Map<?, ?> m = [:]\nList< ? extends Number > a\nComparator<? super T> c\nMap<String,\n  ?> n", 0},
      {"List<String> xs = ok ? [] : null", 1},
      {"def b = a < c ? a : c", 1},
      {"def n = xs?.size() ?: 0", 2},
      {"def s = 'Class<?>' + \"<?>\" // <?, ?>\n", 0},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(decisions(".groovy", text), expected) << text;
  EXPECT_EQ(hr::function_level("a.groovy", "def f(Class<?>[] types, String s) {\n  if (s) { s }\n}\n"), "2");
}

using vx_test::NestingCase;

class GroovyNestedConstructs : public ::testing::TestWithParam<NestingCase> {};

hc::NestingResult nesting_by_grammar(const std::string& text) {
  static const auto grammar =
      hc::nested_parser_for<gen::GroovyNestedComplexityLexer, gen::GroovyNestedComplexityParser,
                            hl::GroovyNestedComplexityCounter>("groovy-nested-complexity-grammar");
  return (*grammar)("a.groovy", text);
}

// The table row reads the text with the one-pass scan (the grammar's parse where it
// declines); both give the grammar's blocks and conditionals.
TEST_P(GroovyNestedConstructs, BlocksAndCountedOperators) {
  vx_test::expect_nesting(".groovy", GetParam());
  const std::string text = GetParam().text;
  EXPECT_EQ(vx_test::depths(nesting_by_grammar(text)), GetParam().depths) << text;
  EXPECT_EQ(vx_test::branches(nesting_by_grammar(text)), GetParam().branches) << text;
  if (const auto scanned = hl::scan_nesting_text<hl::GroovyNestingTokens, gen::GroovyNestedComplexityLexer>(text)) {
    EXPECT_EQ(*scanned, nesting_by_grammar(text)) << text;
  }
}

// A function's lines may begin or end with braces of the code around it ('} catch (e) {',
// '}}'), or, for a script's if, end with the else block it opens ('} else {'): such text is
// read without the full-context pass.
TEST(GroovyNesting, FunctionLinesWithOtherCodeNeedNoFullContextParse) {
  const std::vector<NestingCase> cases = {
      {"void t() {\n  if (a) { x() }\n}}", {1}, {}},
      {"} catch (E e) {\n  if (a) { x() }\n}\n", {1}, {}},
      {"void t() {\n  if (a) { x() }\n} \n}\n", {1}, {}},
      {"if (a > 1) {\n  f = 2\n} else {", {1, 1}, {}},
      {"if (a) {\n  b()\n} else if (c && d) {", {1, 1}, {1}},
  };
  for (const auto& c : cases) {
    const auto before = hl::full_context_pass_count().load();
    vx_test::expect_nesting(".groovy", c);
    EXPECT_EQ(hl::full_context_pass_count().load(), before) << c.text;
  }
}

TEST(GroovyNesting, ScanReadsElseIfChainsAsTheGrammarDoes) {
  for (const bool braced : {true, false}) {
    std::string text = "{\n";
    for (int i = 0; i < 40; ++i) {
      text += i == 0 ? "  if (x == 0 && y)" : "  else if (x == " + std::to_string(i) + " || y)";
      text += braced ? " {\n    x++;\n  }\n" : "\n    x++;\n";
    }
    text += "}\n";
    const auto scanned = hl::scan_nesting_text<hl::GroovyNestingTokens, gen::GroovyNestedComplexityLexer>(text);
    ASSERT_TRUE(scanned.has_value()) << text;
    EXPECT_EQ(*scanned, nesting_by_grammar(text)) << text;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Constructs, GroovyNestedConstructs,
    ::testing::Values(
        // if and else are two constructs side by side.
        NestingCase{"if (a) { x() } else { y() }", {1, 1}, {}},
        NestingCase{"while (a) { for (x in xs) { if (b) { c() } } }", {1, 2, 3}, {}},
        NestingCase{"if (a && (b || c)) { x() }", {1}, {2}},
        NestingCase{"switch (k) { case 1: a(); break\n default: b() }", {1}, {}},
        NestingCase{"do { x() } while (a || b);", {1}, {1}},
        // A do without braces and an if with empty parentheses are no constructs.
        NestingCase{"do x() while (a)", {}, {}},
        NestingCase{"if () { x() }", {}, {}},
        // A braceless body runs to the next ';'; without one the if is no construct.
        NestingCase{"if (a) x()\ny()", {}, {}},
        NestingCase{"if (a) x()\ny();", {1}, {}},
        // else if with braced bodies: the else is a plain token and the inner if a construct.
        NestingCase{"if (a) { x(); } else if (b && c) { y(); }", {1, 1}, {1}},
        // else if with braceless bodies: the else's plain line swallows the inner if.
        NestingCase{"if (a) x(); else if (b && c) y();", {1, 1}, {}},
        // The operators of the first two parts of a classic for are plain tokens, not so the third.
        NestingCase{"for (i = 0; i < n && ok; i++) { x() }", {1}, {}},
        NestingCase{"for (;;) { x() }", {1}, {}},
        NestingCase{"for (x : xs) { y() }", {1}, {}},
        NestingCase{"for (x in f(g(a), b || c)) { y() }", {1}, {1}},
        NestingCase{"for (int i = a ? 1 : 2; i < n; i++) { x() }", {1}, {}},
        NestingCase{"for (x in xs) y();", {1}, {}},
        NestingCase{"for (x in xs; ;) { y() }", {1}, {}},
        // A closure inside a condition opens no block; its operators count as the condition's.
        NestingCase{"if (xs.any { it && ok }) { y() }", {1}, {1}},
        NestingCase{"if (xs.find { if (it) { a } }) { y() }", {1}, {}},
        NestingCase{"while (xs.any { it }) z();", {1}, {}},
        // A keyword's letters inside a name with letters beyond ASCII are no keyword.
        NestingCase{"çif (a) { x() }\ngrößefor (b) { y() }\nif (été) { z() }", {1}, {}},
        // Strings and comments hide braces and keywords, single-quoted and triple-quoted
        // strings as double-quoted ones: all are strings in Groovy.
        NestingCase{"s = \"if (a) {\"\n// while (b) {\n", {}, {}},
        NestingCase{"s = 'if (a) { x() }'", {}, {}},
        NestingCase{"if (a) { s = '{' }\nif (b) { c() }", {1, 1}, {}},
        NestingCase{"if (a) { s = 'it\\'s {' }\nif (b) { c() }", {1, 1}, {}},
        NestingCase{"if (a) { assert s =~ /\\{/ }\nif (b) { c() }", {1, 1}, {}},
        // A slashy string hides its unpaired braces and its words; a '/' after an operand divides.
        NestingCase{"if (a) { s = x.replaceAll(/\\{@code ([^}]*)\\}/, '$1') }\nif (b) { c() }", {1, 1}, {}},
        NestingCase{"p = ~/if (a) { while/\nif (b) { c() }", {1}, {}},
        NestingCase{"n = a / b; if (n / 2 > c / d) { e() }", {1}, {}},
        NestingCase{"s = '''\nif (a) { x() }\n'''\nt = \"\"\"\nwhile (b) {\n\"\"\"", {}, {}},
        NestingCase{"iffy(x) { forEach { doSomething() } }", {}, {}},
        // A closing brace too many is skipped; what follows it is still read.
        NestingCase{"}\nif (a) { x() }", {1}, {}}));

Names arguments_of(const std::string& text) {
  return vx_test::argument_types<gen::GroovyMethodArgumentsLexer, gen::GroovyMethodArgumentsParser,
                                 hl::arguments::GroovyMethodArgumentsExtractor>(
      [](gen::GroovyMethodArgumentsParser& p) { return p.singlefunctionscope(); }, "a.groovy", text);
}

TEST(GroovyArguments, TypesOfEachKind) {
  const std::vector<std::pair<std::string, Names>> cases = {
      {"def f(String s, x, List<String> l, int n = 0) { }", {"String", "dynamic", "generic", "int"}},
      {"def f(int[] xs) { }", {"int[]"}},
      {"def f(final String s, java.util.Map m) { }", {"String", "java.util.Map"}},
      {"def f(Map<String, List<Integer>> m = [:]) { }", {"generic"}},
      {"def f(Map<> m) { }", {"generic"}},
      {"def f(x, y = 2, a = g(1, 2)) { }", {"dynamic", "dynamic", "dynamic"}},
      {"def f(Closure c = { it + 2 }, def d = 1) { }", {"Closure", "def"}},
      {"def f(s = \"a, b\") { }", {"dynamic"}},
      {"public static List<String> names(int n) throws IOException, SQLException { }", {"int"}},
      {"def finalize(x) { }", {"dynamic"}},
      {"def run() { }", {}},
      // Annotations and a variable-arity last parameter.
      {"List find(@Named('id') String id, @Deprecated int n) { }", {"String", "int"}},
      {"def f(int a, int b, int c, int d, int e, Object... f) { }", {"int", "int", "int", "int", "int", "Object"}},
      {"def f(String...names, ... rest) { }", {"String", "dynamic"}},
      {"def f(List<String>... lists, final Object ... os) { }", {"generic", "Object"}},
      // Arrays of a generic type, its arguments wildcards or not.
      {"def f(Class<?>[] types, String s) {\n  if (s) { s }\n}\n", {"generic", "String"}},
      {"def f(List<String>[] l, Map<?, ? extends T>[][] m, Class<?>[]... c) { }", {"generic", "generic", "generic"}},
      // A default's lists, maps, closures and constructor type arguments hold commas of their own.
      {"def f(List xs = [1, [2, 3]], Map m = [a: 1, b: 2], n) { }", {"List", "Map", "dynamic"}},
      {"def f(Closure c = { a, b -> a }, String[] s = ['a', 'b'], t = 'x') { }", {"Closure", "String[]", "dynamic"}},
      {"def f(Map<String, Integer> m = new HashMap<String, Integer>(), x = a < b) { }", {"generic", "dynamic"}},
      // Only the function's own header is read: a declaration in its body is body text.
      {"def f(int a) {\n  def g(String b) { b }\n}\n", {"int"}},
      // Arrays of arrays, groups nested in annotations and defaults, a default whose only
      // token is a dropped one-character literal.
      {"def m(int[][] m, Object[][][] o) { }", {"int[][]", "Object[][][]"}},
      {"def a(@Ann(elem = { owner.answer() }) p) { }", {"dynamic"}},
      {"def f(a = g(h(1)) + 2, b = (1 + 2), c) { }", {"dynamic", "dynamic", "dynamic"}},
      {"void f(c, long t=1L, units='1', name='m') { }", {"dynamic", "long", "dynamic", "dynamic"}},
      // The lines of a method of a one-line class keep the class's header and closing brace.
      {"class XCat { static bar(X x) { 2 } }", {"X"}},
      // Names with letters beyond ASCII, as types, parameters and type arguments.
      {"def f(Ünïcode wért, Straße s, List<Größe> g, 名前) { }",
       {"Ünïcode", "Straße", "generic", "dynamic"}},
      // A script statement the scan took for a function has no arguments: neither its
      // parentheses nor the calls with closures in its block are a header.
      {"for (i in 0..<n) {\n  foo(x) { y }\n}\n", {}},
      {"def op = group.operator(inputs: [a], outputs: [b]) { x, y ->\n  bind(x)\n}\n", {}},
      {"withPool(2) {\n  run(a) { it }\n}\n", {}},
      {"} else if (map.containsKey(arg[0])) {\n  go(a) { }\n}\n", {}},
      {"if (a > 1) {\n  go(a) { }\n} else {\n", {}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(arguments_of(text), expected) << text;
}

// These forms are read by the fast stage: none sends the text to the full-context pass.
TEST(GroovyArguments, CommonFormsNeedNoFullContextParse) {
  const auto before = hl::full_context_pass_count().load();
  for (const std::string text : {
           "def m(int[][] m, @Ann(elem = { a() }) p, a = g(h(1)), units='1') { }",
           "  List find(@Named('id') String id, Map<String, List<Integer>> m = [:], Object... rest) {\n    []\n  }",
           "class XCat { static bar(X x) { 2 } }",
           "def f(... rest, List<String>... l, xs = [1, 2], c = { a, b -> a }, m = new HashMap<K, V>()) { }",
           "for (i in 0..<n) {\n  foo(x) { y }\n}\n",
           "def op = group.operator(inputs: [a], outputs: [b]) { x, y ->\n}\n",
           "if (a > 1) {\n  f = 2\n} else {\n",
       }) {
    arguments_of(text);
    EXPECT_EQ(hl::full_context_pass_count().load(), before) << text;
  }
}

TEST(GroovyArguments, MeasuredThroughTheTable) {
  const auto stats = hr::function_arguments::function_level_parsing_using(
      "a.groovy", "def f(String name, int n, List<String> l, x) {\n}\n");
  EXPECT_EQ(stats.n_args, 4);
  EXPECT_EQ(stats.n_primitives, 2);
  EXPECT_EQ(stats.n_string_args, 1);
}

// A function alone on its lines, after modifiers, return types or annotations without
// arguments, carries the arguments the scan read from its head, the same the measure reads
// from its lines: defaults with calls, closures and lists, annotated and variable-arity
// parameters, a throws clause, a quoted name, a body holding other declarations. One that
// shares a line, follows an annotation with arguments or a class keyword, or stands in a
// repaired tree carries none.
TEST(GroovyArguments, TheScanHandsOverTheArgumentsOfFunctionsOnTheirOwnLines) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"def f(String s, x, List<String> l, int n = max(1, 2)) {\n  def g(a, b, c) { a }\n  s\n}\n", true},
      {"  public static Map<String, List<Integer>>[] h(final String... rest) throws IOException, E {\n  x()\n}\n",
       true},
      {"@Override void k(Closure c = { a, b -> a }, int[] xs = [1, 2]) { c() }\n", true},
      {"def 'adds numbers'() {\n  expect: a + b == c\n}\n", true},
      {"void m(@Named('id') String id, Object... f) {\n}\n", true},
      {"void n() /* ( */ {\n}\n", true},
      {"void testUnicodeMëthødName(Straße wért) {\n}\n", true},
      // Return types and annotations spelled in letters beyond ASCII lead as ASCII ones do;
      // a character outside the names' letters does not.
      {"Größe f(x, int n = 1) {\n  x\n}\n", true},
      {"static List<Größe>[] g(Map<名前, Ünïcode> m) {\n}\n", true},
      {"@Prüfung public Straße.Κύκλος h(a) {\n}\n", true},
      {"× t(a) {\n}\n", false},
      {"x = 1; def p(a) { a }\n", false},
      {"def q(a) { a }; def r(b) { b }\n", false},
      {"@Test(timeout = 1) void s(a) {\n}\n", false},
  };
  const auto& scan = *hl::find_parser_row(".groovy")->parse_function;
  for (const auto& [text, kept] : cases) {
    SCOPED_TRACE(text);
    const auto fns = scan.parse("a.groovy", text, nullptr);
    ASSERT_FALSE(fns.empty());
    if (!kept) {
      for (const auto& fn : fns) EXPECT_EQ(fn.scanned_arguments, nullptr) << fn.name;
      continue;
    }
    ASSERT_NE(fns[0].scanned_arguments, nullptr);
    Names scanned;
    for (const auto& a : *fns[0].scanned_arguments) scanned.push_back(a.typeName());
    EXPECT_EQ(scanned, arguments_of(text));
  }
  const auto repaired = scan.parse("a.groovy", "def f(a) { a }\n}\ndef g(b) { b }\n", nullptr);
  EXPECT_FALSE(repaired.empty());
  for (const auto& fn : repaired) EXPECT_EQ(fn.scanned_arguments, nullptr) << fn.name;
}

// Over the fixtures (and the folder VX_GROOVY_CORPUS names, where set), every reading the scan
// hands over is the one the measure makes of the function's lines.
TEST(GroovyArguments, HandedOverReadingsAreTheMeasuresOwnOnFiles) {
  const auto files = vx_test::fixtures_and_corpus(
      [](const std::filesystem::path& path) { return path.extension() == ".groovy"; }, "VX_GROOVY_CORPUS");
  std::size_t handed_over = 0;
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    handed_over += vx_test::expect_handed_over_as_parsed("a.groovy", vx_test::read_file(file), arguments_of).size();
    if (::testing::Test::HasFailure()) return;
  }
  EXPECT_GT(handed_over, 0u);
}

hl::AssertionGroups groups_of(const std::string& body) {
  const auto* parser = hl::find_assertion_parser(".groovy");
  EXPECT_NE(parser, nullptr);
  return parser->parse("FooSpec.groovy", body);
}

TEST(GroovyAssertions, RunsOfAssertLines) {
  const std::vector<std::pair<std::string, hl::AssertionGroups>> cases = {
      {"assert x == 1\nassert y\nassert z\n", {{"assertx==1", "asserty", "assertz"}}},
      // A blank or comment-only line stays inside the run as an empty string.
      {"assert a\n\nassert b\n", {{"asserta", "", "assertb"}}},
      {"assert a\n  // why\nassert b\n", {{"asserta", "", "assertb"}}},
      {"assert a\r\nassert b\r\n", {{"asserta\r", "assertb\r"}}},
      {"assert a\nprintln x\nassert b\n", {{"asserta"}, {"assertb"}}},
      {"assertEquals(a, b)\nassertTrue(x)\n", {{"assertEquals(a,b)", "assertTrue(x)"}}},
      {"Assert.assertEquals(a, b)\n", {{"assertEquals(a,b)"}}},
      // One-character literals are dropped; a string keeps its spaces.
      {"assert c == 'x'\nassert s == \"a b\"\n", {{"assertc==", "asserts==\"a b\""}}},
      {"assert a; assert b\n", {{"asserta;assertb"}}},
      {"s = \"assert x\"\n/* assert y */\n", {}},
      // "assert" alone on its line, or with no line break after it, is no statement.
      {"assert\nassert // note\n", {}},
      {"assert x", {}},
  };
  for (const auto& [body, expected] : cases) EXPECT_EQ(groups_of(body), expected) << body;
}

// Interruption and runaway nesting end the pass, whether the body holds the word or not.
TEST(GroovyAssertions, TheTokenPassObservesCancellationAndNesting) {
  EXPECT_THROW(hl::groovy_assertion_groups(std::string(5000, '(')), hl::NestingTooDeep);
  for (const char* text : {"x = 1\n", "assert x\n"}) {
    auto token = veltarion::util::CancellationToken::create();
    veltarion::util::CancellationScope scope(token);
    token->cancel();
    EXPECT_THROW(hl::groovy_assertion_groups(text), veltarion::util::Interrupted) << text;
    EXPECT_FALSE(token->cancelled());
    EXPECT_EQ(hl::groovy_assertion_groups(text).size(), text[0] == 'a' ? 1u : 0u) << text;
  }
}

TEST(GroovyMeasures, EveryParseFunctionHasItsOwnId) {
  std::vector<std::string> ids = {hl::find_parser_row(".groovy")->parse_function->id,
                                  hr::complexity_parser_for(".groovy")->id,
                                  hc::nested_complexity_parser_for(".groovy")->id,
                                  hr::function_arguments::find_argument_parser(".groovy")->id,
                                  hl::find_assertion_parser(".groovy")->id,
                                  hr::complexity_parser_for(".java")->id};
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

}  // namespace
