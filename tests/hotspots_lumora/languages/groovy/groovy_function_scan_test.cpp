// The Groovy function scan end to end through the parse entry: names and qualification of
// functions, their lines and bodies, what the scan does not report, and input it cannot scan.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parse_failure.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "support/expected_functions.hpp"

namespace hl = hotspots_lumora::languages;
using vx_test::expect_functions;
using vx_test::names_of;

namespace {

hl::ParsedFunctions scan(const std::string& text) { return hl::parse_function_statistics("a.groovy", text); }

TEST(GroovyFunctionScan, NamesLinesAndBodies) {
  struct Case {
    const char* text;
    std::vector<vx_test::ExpectedFunction> expected;
  };
  const std::vector<Case> cases = {
      // A top-level class leaves its methods' names bare; nested classes qualify them.
      {"class Calculator { int add(int a, int b) { return a + b } }\n", {{"add", 1, 1, "returna+b"}}},
      {"class Outer {\n  class Inner {\n    void run() { }\n  }\n  void stop() { }\n}\n",
       {{"Outer.Inner.run", 3, 3, ""}, {"stop", 5, 5, ""}}},
      {"trait Greeter {\n  String greet(String who) {\n    \"hi $who\"\n  }\n}\n", {{"greet", 2, 4, "\"hi $who\""}}},
      {"def twice(x) { x * 2 }\n", {{"twice", 1, 1, "x*2"}}},
      // A feature method named by a string keeps the quotes of its name.
      {"class CalcTests extends BaseCase {\n  def \"adds two numbers\"() {\n    expect: 1 + 1 == 2\n  }\n}\n",
       {{"\"adds two numbers\"", 2, 4, "expect:1+1==2"}}},
      // Single-quoted strings name feature methods and hide the braces inside them.
      {"class CalcTest extends GroovyTestCase {\n  def 'adds numbers'() {\n    expect: a + b == c\n  }\n"
       "  void open(int depth) {\n    print 'class {'\n  }\n"
       "  int indent(int depth) {\n    if (depth > 1) { return depth * 2 }\n    return 0\n  }\n}\n",
       {{"'adds numbers'", 2, 4, "expect:a+b==c"},
        {"open", 5, 7, "print'class {'"},
        {"indent", 8, 11, "if(depth>1){returndepth*2}return0"}}},
      {"def f() { s = 'it\\'s }' }\n", {{"f", 1, 1, "s='it\\'s }'"}}},
      // Parentheses inside the parameters, and the methods of an enum's body.
      {"class Repo {\n  List find(@Named('id') String id) { [] }\n  void k(int a = max(1, 2)) { a }\n}\n",
       {{"find", 2, 2, "[]"}, {"k", 3, 3, "a"}}},
      {"def f(a = g(1), b) { }\n", {{"f", 1, 1, ""}}},
      // Variable-arity and default parameter forms.
      {"def f(... params, String... names, a = 'x', xs = [1, 2], c = { a, b -> a }) { params }\n",
       {{"f", 1, 1, "params"}}},
      {"enum Color {\n  RED, GREEN;\n  String label() {\n    name().toLowerCase()\n  }\n}\n",
       {{"label", 3, 5, "name().toLowerCase()"}}},
      // An anonymous class body opens no scope.
      {"class Worker {\n  def task = new Runnable() {\n    void run() { go() }\n  }\n}\n", {{"run", 3, 3, "go()"}}},
      {"class A {\n  class B {\n    def r = new Runnable() { void run() { } }\n  }\n}\n", {{"A.B.run", 3, 3, ""}}},
      // An interface's classes, anonymous ones in its constants too, are read as a class's are;
      // 'interface' as a map key declares nothing.
      {"interface Shape {\n  def ORIGIN = new Point() {\n    String toString() { 'origin' }\n  }\n"
       "  class Unit { double area() { 1 } }\n}\nm = [interface: 'eth0']\ndef g() { }\n",
       {{"toString", 3, 3, "'origin'"}, {"Shape.Unit.area", 5, 5, "1"}, {"g", 8, 8, ""}}},
      // A record's methods are a class's: its components are no parameters of a function named
      // after it, and 'record' as a name declares nothing.
      {"record Point(int x, int y) {\n  int sum() {\n    if (x > 0) return x + y\n    return 0\n  }\n}\n"
       "class Shapes {\n  record Box(double w) { double area() { w * w } }\n}\ndef r = record.save()\ndef h() { }\n",
       {{"sum", 2, 5, "if(x>0)returnx+yreturn0"}, {"Shapes.Box.area", 8, 8, "w*w"}, {"h", 11, 11, ""}}},
      {"class A {\n  static interface B {\n    Runnable R = new Runnable() { void run() { } }\n  }\n}\n",
       {{"A.B.run", 3, 3, ""}}},
      {"@interface Tag { String value() default '' }\ndef h() { }\n", {{"h", 2, 2, ""}}},
      // Modifiers on the line above do not move the start off the name's line.
      {"class Main {\n  public static\n  void main(String[] args) throws IOException {\n  }\n}\n", {{"main", 3, 4, ""}}},
      {"void m(String[] a, Map<String, Integer> m) throws IOException, SQLException {\n}\n", {{"m", 1, 2, ""}}},
      // A script statement with the shape of a declaration counts as one.
      {"if (ready) {\n  start()\n}\n", {{"if", 1, 3, "start()"}}},
      {"class A { def f() { } }\nclass B { def g() { } }\n", {{"f", 1, 1, ""}, {"g", 2, 2, ""}}},
      {"class A {\n  def f(x) { 1 }\n  def f(x, y) { 2 }\n}\n", {{"f", 2, 2, "1"}, {"f", 3, 3, "2"}}},
      // Nested blocks are part of the body; line ends, CR LF included, are not.
      {"def f() {\n  if (x) {\n    y()\n  }\n}\n", {{"f", 1, 5, "if(x){y()}"}}},
      {"def f() {\r\n  a\r\n}\r\n", {{"f", 1, 3, "a"}}},
      // A brace inside a one-line string, a comment or a one-character literal is no code.
      {"def f() { s = \"}\" // }\n  c = '}' }\n", {{"f", 1, 2, "s=\"}\"c="}}},
      {"def f() { s = \"\"\"\n}\n\"\"\" }\n", {{"f", 1, 3, "s=\"\"\"}\"\"\""}}},
      // Names may hold dollar signs; 'class' as a map key or named argument opens no class.
      {"class $Temp {\n  def $method() { 'bar' }\n  void test$0Case() { }\n}\n",
       {{"$method", 2, 2, "'bar'"}, {"test$0Case", 3, 3, ""}}},
      // Names take letters beyond ASCII, in classes, methods and dotted names alike.
      {"class Tëst {\n  void testUnicodeMëthødName() { }\n  def 名前(wért) { wért }\n"
       "  class Κύκλος { void ré() { } }\n}\ndef é.für() { }\n",
       {{"testUnicodeMëthødName", 2, 2, ""},
        {"名前", 3, 3, "wért"},
        {"Tëst.Κύκλος.ré", 4, 4, ""},
        {"é.für", 6, 6, ""}}},
      {"newAction = action(icon: imageIcon(class: this), m: [class :'x'])\nclass A {\n  def f() { 1 }\n}\n",
       {{"f", 3, 3, "1"}}},
      // An escaped brace or parenthesis in a slashy regex pairs with nothing.
      {"class T {\n  void a() {\n    assert r =~ /class \\{\\s*\\(/\n  }\n  void b() { }\n}\n",
       {{"a", 2, 4, "assertr=~/class \\{\\s*\\(/"}, {"b", 5, 5, ""}}},
      // A slashy string is one token: its unpaired braces and the word class are no code; a '/'
      // after an operand divides.
      {"class T {\n  void a() {\n    s = x.replaceAll(/\\{@code ([^}]*)\\}/, '$1')\n  }\n  void b() { }\n}\n",
       {{"a", 2, 4, "s=x.replaceAll(/\\{@code ([^}]*)\\}/,'$1')"}, {"b", 5, 5, ""}}},
      {"class B {\n  static final P = ~/<([a-z]+)\\s+class\\s*=/\n  Class build(String f) { f }\n}\n",
       {{"build", 3, 3, "f"}}},
      {"def f() { n = (a + 1) / 2; m = { x / 2 } }\ndef g() { }\n", {{"f", 1, 1, "n=(a+1)/2;m={x/2}"}, {"g", 2, 2, ""}}},
      // A call with a closure whose value is assigned is no declaration, in a class or a script,
      // whatever the assignment's operator; the methods beside it still are.
      {"class ListenerTest extends BaseTest {\n  def listener = Mock(Listener) {\n    out(_) >> { 1 }\n  }\n"
       "  def 'notifies'() {\n    expect: listener\n  }\n}\n",
       {{"'notifies'", 5, 7, "expect:listener"}}},
      {"config = build.with(a, b) { x }\nsum += total(xs) { it }\ndef f() { }\n", {{"f", 3, 3, ""}}},
      {"def x = Mock(A) {\n  def m() { 1 }\n}\nx == check(a) { it }\n", {}},
      // Nor is one wherever else an operand stands: after an operator, as an argument, in a
      // list or a map, after a '.', in a return; its closure's methods are part of it.
      {"x = 1 + foo(a) {\n  def m() { }\n}\ndef f() { }\n", {{"f", 4, 4, ""}}},
      {"check(z, each(xs) { it })\nok = !has(a) { b } && count(c) { d } > 0\n", {}},
      {"m = [key: make(a) { b }, (wrap(c) { d })]\ny = xs.collect { it }.find(b) { c }\n", {}},
      {"class A {\n  def f(x) {\n    return g(x) { it }\n  }\n  def h = 2 - g(1) { 3 }\n}\nreturn run(a) { b }\n",
       {{"f", 2, 4, "returng(x){it}"}}},
      // A statement of a declaration's shape after a sign that may end a statement is read as one.
      {"import a.*\nif (x) {\n}\ni++\nwhile (y) {\n}\n", {{"if", 2, 3, ""}, {"while", 5, 6, ""}}},
      // A declaration's name after the '>' or ']' that ends its type, or after an annotation, is one.
      {"List<String> names(a) { a }\nint[] nums(b) { b }\n@Memoized\ndef cached(c) { c }\nMap<K, V>[] maps() { }\n",
       {{"names", 1, 1, "a"}, {"nums", 2, 2, "b"}, {"cached", 4, 4, "c"}, {"maps", 5, 5, ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    expect_functions(scan(c.text), c.expected);
  }
}

// Typed parameters, annotations with arguments, defaults that call and map keys named class
// are read by the fast stage: none of them sends the file to the full-context pass.
TEST(GroovyFunctionScan, CommonFormsNeedNoFullContextParse) {
  const std::string text =
      "class CalcTest extends GroovyTestCase {\n  def 'adds numbers'() {\n    expect: a + b == c\n  }\n"
      "  void open(int depth, String... names) {\n    print 'class {'\n  }\n"
      "  List find(@Named('id') String id, Map<String, List<Integer>> m = [:]) { [] }\n"
      "  void k(int a = max(1, 2), b = [class: X]) { a }\n}\n"
      "enum Color {\n  RED;\n  String label() { name() }\n}\n";
  const auto before = hl::full_context_pass_count().load();
  EXPECT_EQ(names_of(scan(text)), "'adds numbers' open find k label ");
  EXPECT_EQ(hl::full_context_pass_count().load(), before);
}

TEST(GroovyFunctionScan, WhatIsNotReported) {
  for (const std::string text : {
           "",
           "// def f() { }\n/* def g() { } */\n",
           "def s = \"def f() { }\"\n",
           // Interfaces are plain blocks: their methods are not found.
           "interface I { void m() }\n",
           // An abstract method has no body.
           "abstract class A { abstract void m(); }\n",
           "list.each { it }\n",
       }) {
    EXPECT_TRUE(scan(text).empty()) << text << " -> " << names_of(scan(text));
  }
  // Functions and closures inside a body are part of it.
  expect_functions(scan("def f() {\n  def g() { 1 }\n  [1].each { it }\n}\n"), {{"f", 1, 4, "defg(){1}[1].each{it}"}});
}

TEST(GroovyFunctionScan, RecoversFromBrokenInput) {
  for (const std::string text : {"}\ndef f() { }\n", "def f() {\n{\n", "class", "class A {", "def f(", "{", "\"", "'{'"}) {
    EXPECT_NO_THROW(scan(text)) << text;
  }
  expect_functions(scan("def f() { }\n}\ndef g() { 1 }\n"), {{"f", 1, 1, ""}, {"g", 3, 3, "1"}});
}

TEST(GroovyFunctionScan, DeepNestingIsAParseExceptionOfTheFile) {
  const std::string deep = "def f() {\n" + std::string(3000, '{') + std::string(3000, '}') + "\n}\n";
  EXPECT_THROW(scan(deep), hl::ParseException);
}

}  // namespace
