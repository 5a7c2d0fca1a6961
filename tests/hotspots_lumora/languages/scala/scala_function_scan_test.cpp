// The Scala function scan end to end through the parse entry: names and qualification of
// methods and tests, their lines and bodies, what the scan does not report, and input it
// cannot scan.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parse_failure.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "support/expected_functions.hpp"
#include "support/nesting_results.hpp"
#include "support/reviewed_arguments.hpp"
#include "support/temp_dir.hpp"
#include "support/wide_names.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

struct Expected {
  std::string name;
  int start;
  int end;
};

std::string names_of(const hl::ParsedFunctions& fns) {
  std::string names;
  for (const auto& f : fns) names += f.name + " | ";
  return names;
}

void expect_functions(const hl::ParsedFunctions& actual, const std::vector<Expected>& expected) {
  ASSERT_EQ(actual.size(), expected.size()) << names_of(actual);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(actual[i].name, expected[i].name);
    EXPECT_EQ(actual[i].start_line, expected[i].start);
    EXPECT_EQ(actual[i].end_line, expected[i].end);
    EXPECT_FALSE(actual[i].function_type.has_value());
  }
}

hl::ParsedFunctions scan(const std::string& text) { return hl::parse_function_statistics("a.scala", text); }

// The scan of a text that the fast pass reads whole: no full-context pass.
hl::ParsedFunctions scan_in_one_pass(const std::string& text) {
  const auto before = hl::full_context_pass_count().load();
  auto fns = scan(text);
  EXPECT_EQ(hl::full_context_pass_count().load(), before) << text;
  return fns;
}

TEST(ScalaFunctionScan, NamesAndQualification) {
  struct Case {
    const char* text;
    std::vector<Expected> expected;
  };
  const std::vector<Case> cases = {
      {"object A { trait B { def c = 1 } }\n", {{"A.B.c", 1, 1}}},
      {"\"Stack\" >> {\n  \"pop\" >> {\n    \"returns top\" in {\n      ok\n    }\n  }\n}\n",
       {{"\"Stack\" >> \"pop\" >> \"returns top\"", 3, 5}}},
      {"test(\"adds\") {\n  assert(1 + 1 == 2)\n}\n", {{"\"adds\"", 1, 3}}},
      {"class Foo(x: Int) {\n  def this(s: String) = this(s.toInt)\n  def +(that: Foo) = new Foo(1)\n}\n",
       {{"Foo.this", 2, 2}, {"Foo.+", 3, 3}}},
      // Overloads give two entries of one name, in file order.
      {"object O {\n  def f(x: Int) = x\n  def f(s: String) = s\n}\n", {{"O.f", 2, 2}, {"O.f", 3, 3}}},
      // A describe group qualifies its tests, not the methods in it; a class never qualifies a test.
      {"class S extends AnyFunSpec {\n  describe(\"Stack\") {\n    it(\"pops\") { stack.pop() }\n"
       "    def helper = 1\n  }\n}\n",
       {{"\"Stack\" >> \"pops\"", 3, 3}, {"S.helper", 4, 4}}},
      {"\"A stack\" should \"pop\" in {\n}\n", {{"\"A stack\"should\"pop\"", 1, 2}}},
      // A describe inside a >> group is qualified by both.
      {"\"G\" >> { describe(\"D\") { scenario(\"s\") { } } }\n", {{"\"G\" >> \"D\" >> \"s\"", 1, 1}}},
      {"ignore(\"later\") {\n}\n", {{"\"later\"", 1, 2}}},
      // After 'def' the words of the test forms are names: such methods keep their lines and
      // decisions, and a def nested in one stays part of it.
      {"class Shape {\n  def describe = {\n    def inner = if (a) 1 else 2\n    s\"$inner\"\n  }\n"
       "  def it(a: Int): Int = {\n    if (a > 0) 1 else 0\n  }\n  def test(x: Int) = x > 0\n"
       "  def ignore: Unit = ()\n  def should(b: Boolean) = b\n  def feature = 1\n  def scenario = 2\n}\n",
       {{"Shape.describe", 2, 5}, {"Shape.it", 6, 8}, {"Shape.test", 9, 9}, {"Shape.ignore", 10, 10},
        {"Shape.should", 11, 11}, {"Shape.feature", 12, 12}, {"Shape.scenario", 13, 13}}},
      // A class, object or trait without a body ends before the next one: the defs of the
      // object after a bodyless case class are the object's.
      {"case class Point(x: Int, y: Int)\nobject Geometry {\n  def area(p: Point) = p.x * p.y\n}\n",
       {{"Geometry.area", 3, 3}}},
      {"sealed trait Shape\ncase object Empty extends Shape\nclass Box(w: Int) extends Shape {\n  def size = w\n}\n",
       {{"Box.size", 4, 4}}},
      {"object O {\n  case class A(x: Int) extends B\n  trait T\n  def f = 1\n}\n", {{"O.f", 4, 4}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    expect_functions(scan(c.text), c.expected);
  }
}

TEST(ScalaFunctionScan, Bodies) {
  struct Case {
    const char* text;
    const char* body;
  };
  const std::vector<Case> cases = {
      {"def inc(x: Int) = { x + 1 }\n", "={x+1}"},
      {"def area = (w * h)\n", "=(w*h)"},
      {"def f = (a, b) match { case (x, y) => x }\n", "=(a,b)match{case(x,y)=>x}"},
      {"def run() { work() }\n", "{work()}"},
      // A following else block belongs to the lines of the method but not to its text.
      {"def f = if (a) { 1 } else { 2 }\n", "if(a){1}"},
      {"it(\"pops\") { stack.pop() }\n", "stack.pop()"},
  };
  for (const auto& c : cases) {
    const auto fns = scan(c.text);
    ASSERT_EQ(fns.size(), 1u) << c.text;
    EXPECT_EQ(fns[0].body, c.body) << c.text;
  }
  // Parentheses in an expression body are read whole, an anonymous class among a call's
  // arguments included, and a 'match' block after them belongs to the body too.
  const auto wrapped = scan(
      "class O {\n  def p(a: Int) = run(a, new S {\n    override def e = 1\n  }) match { case r => new T {\n"
      "    override def d = 1\n  } }\n}\n");
  expect_functions(wrapped, {{"O.p", 2, 6}});
  EXPECT_EQ(wrapped[0].body, "run(a,newS{overridedefe=1})match{caser=>newT{overridedefd=1}}");
  // An expression body runs over the next lines up to the next definition.
  const auto fns = scan("object O {\n  def f = 1\n  println(f)\n  val y = 2\n  def g = 2\n}\n");
  expect_functions(fns, {{"O.f", 2, 3}, {"O.g", 5, 5}});
  EXPECT_EQ(fns[0].body, "1println(f)");
}

// Headers and bodies of real code that once cut a def short (its body then lost, and the
// nesting measure reading an unpaired brace): several parameter lists, parenthesised groups
// in a parameter's type or default, and an expression body that runs on through 'catch',
// 'match' and every 'else' block after its first block.
TEST(ScalaFunctionScan, HeadersAndBodiesThatRunOn) {
  const std::string text =
      "object C {\n"
      "  def ensure(c: D, make: D => T = build(_)): S = {\n"
      "    if (c.ok) c.s else make(c).s\n"
      "  }\n"
      "  def helper(t: Type, n: Name)(top: Boolean = false): Tree = {\n"
      "    while (top) step()\n"
      "  }\n"
      "  def report(f: Tree)(implicit ctx: Context): Unit =\n"
      "    errors.collectFirst {\n"
      "      case d: Divergent => d\n"
      "    } match {\n"
      "      case Some(d) => if (ctx.on) ctx.issue(d)\n"
      "      case None =>\n"
      "    }\n"
      "  private def fold(t: Tree): Tree =\n"
      "    try {\n"
      "      compute(t)\n"
      "    } catch {\n"
      "      case _: ArithmeticException => t\n"
      "    } finally {\n"
      "      done()\n"
      "    }\n"
      "  def pick(a: Int) = if (a > 1) { 1 } else if (a < 0) { 2 } else {\n"
      "    3\n"
      "  }\n"
      "  def last(f: (Int, Int) => Int) = f(1, 2)\n"
      "}\n";
  expect_functions(scan_in_one_pass(text), {{"C.ensure", 2, 4}, {"C.helper", 5, 7}, {"C.report", 8, 14},
                                            {"C.fold", 15, 22}, {"C.pick", 23, 25}, {"C.last", 26, 26}});
}

// A class, object or trait without a body ends before the next member: its header takes no
// later value's block for its body, while parameter lists (with a 'val', or braces in a
// default) stay the header's.
TEST(ScalaFunctionScan, ClassHeadersEndBeforeTheNextMember) {
  expect_functions(scan_in_one_pass("object O {\n  class E extends Exception\n"
                                    "  implicit val ord: Ordering[Int] = new Ordering[Int] {\n"
                                    "    def compare(a: Int, b: Int) = a - b\n  }\n"
                                    "  case class P(x: Int)\n  var m = Map(1 -> 2).map { case (a, b) =>\n    a\n  }\n"
                                    "  sealed trait T\n  import x.y\n  def f(y: Int) = {\n    y\n  }\n}\n"),
                   {{"O.compare", 4, 4}, {"O.f", 12, 14}});
  expect_functions(scan_in_one_pass("class A(x: Int)(val y: Int) extends B {\n  def f = y\n}\n"
                                    "abstract class C[T <: B](f: (Int) => Int = { x => x }) extends X[T] {\n"
                                    "  override def toString = \"c\"\n}\n"),
                   {{"A.f", 2, 2}, {"C.toString", 5, 5}});
}

// A call chained onto a body's block with a block of its own ('.mapValues { ... }') is the
// body's too: the def ends with the chain's last block, not its first (a chain that no block
// ends leaves the body at its last block).
TEST(ScalaFunctionScan, CallsChainedOntoABlockRunTheBodyOn) {
  const std::string text =
      "object M {\n"
      "  def assign(m: Model): Map[V, (S, T)] =\n"
      "    m.toSeq.groupBy{f => f match {case (s, v) => s.v} }.mapValues{ xs =>\n"
      "      val (t, f) = xs.partition(_._2)\n"
      "      (t, f)\n"
      "    }\n"
      "  def out(c: Sym): File =\n"
      "    Try {\n"
      "      dir(c)\n"
      "    }.recover {\n"
      "      case ex: Throwable => null\n"
      "    }.get\n"
      "  def sum(xs: List[Int]) = xs.foldLeft(0) { (a, b) => a + b }.toLong\n"
      "  def next = 1\n"
      "}\n";
  expect_functions(scan_in_one_pass(text),
                   {{"M.assign", 2, 6}, {"M.out", 7, 12}, {"M.sum", 13, 13}, {"M.next", 14, 14}});
}

// A parenthesised body that an operator continues runs on as any other expression body, and an
// existential type's braces in a return type are the type's: neither cuts its def short. A
// 'case class' after a body is no part of it.
TEST(ScalaFunctionScan, OperatorsAfterParenthesesAndExistentialTypes) {
  const std::string text =
      "object I {\n"
      "  private def matchesArgRes(tparg: Type, ptarg: Type): Boolean =\n"
      "    (ptarg weak_<:< tparg) && {\n"
      "      ptres match {\n"
      "        case H(n) => n\n"
      "        case _ => false\n"
      "      }\n"
      "    }\n"
      "  def chain(xs: List[Int]) = (xs).map { x =>\n"
      "    x + 1\n"
      "  }\n"
      "  def area = (w * h)\n"
      "  def tag(c: Context)(key: c.Expr[String]): c.Expr[FastTypeTag[t] forSome { type t }] = {\n"
      "    if (key.isEmpty) c.abort() else c.Expr(key)\n"
      "  }\n"
      "  def unapply[U](t: T[U]): Option[T[V] forSome { type V <: U }] = Some(t.x)\n"
      "  def same(a: Type)(t1: Type, t2: Type) =\n"
      "    (t1 baseType a) =:= (t2 baseType a)\n"
      "\n"
      "  case class Pair(low: Symbol) {\n"
      "    def pos = low.pos\n"
      "  }\n"
      "  def last = 1\n"
      "}\n";
  const auto fns = scan_in_one_pass(text);
  expect_functions(fns, {{"I.matchesArgRes", 2, 8}, {"I.chain", 9, 11}, {"I.area", 12, 12}, {"I.tag", 13, 15},
                         {"I.unapply", 16, 16}, {"I.same", 17, 18}, {"I.Pair.pos", 21, 21}, {"I.last", 23, 23}});
  ASSERT_EQ(fns.size(), 8u);
  EXPECT_EQ(fns[0].body, "=(ptargweak_<:<tparg)&&{ptresmatch{caseH(n)=>ncase_=>false}}");
  EXPECT_EQ(fns[1].body, "=(xs).map{x=>x+1}");
  EXPECT_EQ(fns[3].body, "={if(key.isEmpty)c.abort()elsec.Expr(key)}");
  // The patterns of a match without braces are still the body's.
  expect_functions(scan("def f(x: Int) = x match\n  case 1 => \"a\"\n  case _ => \"b\"\ndef g = 2\n"),
                   {{"f", 1, 3}, {"g", 4, 4}});
}

// A parenthesised body applied to a block takes the block (a partial function passed to the
// expression's result, a block after a curried call), and the blocks chained after it: the def
// no longer ends at its ')' leaving the block's decisions to no function.
TEST(ScalaFunctionScan, ParenthesisedBodiesAppliedToABlockTakeTheBlock) {
  const std::string text =
      "object M {\n"
      "  private def subargs(a: List[T], b: List[T]) = (a corresponds b) {\n"
      "    case (x: C, y: C) => x <:< y\n"
      "    case (x, y) => (x eq N) && (y eq N)\n"
      "  }\n"
      "  def g = (xs foldLeft 0) { (s, x) =>\n"
      "    if (x > 0) s + x else s\n"
      "  }.toString.map { c => c }\n"
      "  def h = (a)\n"
      "  def k = 1\n"
      "}\n";
  const auto fns = scan_in_one_pass(text);
  expect_functions(fns, {{"M.subargs", 2, 5}, {"M.g", 6, 8}, {"M.h", 9, 9}, {"M.k", 10, 10}});
  ASSERT_EQ(fns.size(), 4u);
  EXPECT_EQ(fns[0].body, "=(acorrespondsb){case(x:C,y:C)=>x<:<ycase(x,y)=>(xeqN)&&(yeqN)}");
  EXPECT_EQ(fns[2].body, "=(a)");
}

// A name ending in an underscore and operator characters is one name: a setter's head reaches
// its body, with the decisions in it.
TEST(ScalaFunctionScan, SetterAndOperatorSuffixNamesAreOneName) {
  const std::string text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/scala/SetterNames.scala");
  const auto fns = scan_in_one_pass(text);
  expect_functions(fns, {{"Settings.level_=", 3, 6}, {"Settings.args_=", 7, 9}, {"Settings.unary_!", 10, 10},
                         {"Settings.reset", 11, 13}});
  ASSERT_EQ(fns.size(), 4u);
  EXPECT_EQ(fns[0].body, "={if(value<0)thrownewIllegalArgumentException(\"negative\")level=value}");
  // A name with a space before its '=' is still a name and an assignment.
  expect_functions(scan_in_one_pass("class A {\n  def f = {\n    x_ = 1\n  }\n}\n"), {{"A.f", 2, 4}});
}

// A method named by operator characters keeps its definition and its whole name whichever of
// them it holds ('<', '>=', '!=', '->', '^^?', '^~^'): a lone '<' lost the method, and a name
// split where a character fell outside the run lost its end and every parameter.
TEST(ScalaFunctionScan, OperatorNamesAreOneName) {
  const std::string text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/scala/OperatorNames.scala");
  const auto fns = scan_in_one_pass(text);
  expect_functions(fns, {{"Ordered.<", 3, 3}, {"Ordered.>=", 4, 4}, {"Ordered.!=", 5, 5}, {"Ordered.->", 6, 6},
                         {"Ordered.^^?", 7, 7}, {"Ordered.^~^", 8, 10}, {"Ordered.after", 11, 11}});
  EXPECT_EQ(vx_test::argument_counts_of("a.scala", text), (std::vector<std::int64_t>{1, 1, 1, 1, 1, 2, 1}));
}

// Operator names take the symbols beyond ASCII wherever they take an ASCII operator character:
// alone, in runs and after a name's '_' ('≤', '⊹', 'unary_¬', 'within_≤', '→', '⇒⇒'). Read as
// characters of their own, each such method lost its definition, lines, decisions and
// parameters. A symbol in a condition ('a ≤ b') is no decision, and the reserved arrows, '⇒'
// alone (a case, a function type) and '←' (a generator), read as '=>' and '<-' do: the text
// written with those gives the same functions.
TEST(ScalaFunctionScan, OperatorNamesTakeSymbolsBeyondAscii) {
  const std::string text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/scala/WideOperatorNames.scala");
  EXPECT_EQ(scan_in_one_pass(text).size(), 7u);
  const auto expected = [](const std::string& arrows) {
    return std::vector<vx_test::FunctionComplexity>{{"Ops.≤", 2, 4, "2"},          {"Ops.⊹", 5, 5, "1"},
                                                    {"Ops.unary_¬", 6, 6, "1"},    {"Ops.within_≤", 7, 9, "3"},
                                                    {"Ops.→", 10, 10, "1"},        {"Ops." + arrows, 11, 14, "3"},
                                                    {"Ops.after", 15, 18, "4"}};
  };
  EXPECT_EQ(vx_test::function_complexities("src/WideOperatorNames.scala", text), expected("⇒⇒"));
  EXPECT_EQ(vx_test::argument_counts_of("a.scala", text), (std::vector<std::int64_t>{1, 1, 0, 2, 1, 2, 1}));
  std::string ascii = text;
  for (const auto& [wide, plain] : {std::pair<std::string, std::string>{"⇒", "=>"}, {"←", "<-"}}) {
    for (std::size_t at = ascii.find(wide); at != std::string::npos; at = ascii.find(wide, at)) {
      ascii.replace(at, wide.size(), plain);
    }
  }
  EXPECT_EQ(vx_test::function_complexities("src/WideOperatorNames.scala", ascii), expected("=>=>"));
}

// A return type refined by a block before the '=' (`: R { type T = A } = {...}`) takes that
// block as its own: the body after the '=' stays the method's.
TEST(ScalaFunctionScan, RefinedReturnTypesTakeTheirBlock) {
  const std::string text =
      "class W {\n"
      "  def ask[A](op: () => A): Req { type R = A } = {\n"
      "    val ir = new Req {\n"
      "      def run = op()\n"
      "    }\n"
      "    if (ir.done) ir else null\n"
      "  }\n"
      "  private def mk(g: G)(t: g.Tree): Reifier { val global: g.type } = {\n"
      "    if (t.isEmpty) null else new Reifier(g)\n"
      "  }\n"
      "  def get: Reifier { val global: W.this.global.type } = ???\n"
      "  def last = 1\n"
      "}\n";
  const auto fns = scan_in_one_pass(text);
  expect_functions(fns, {{"W.ask", 2, 7}, {"W.mk", 8, 10}, {"W.get", 11, 11}, {"W.last", 12, 12}});
}

// An abstract def is no function: it takes neither the body of the class after it nor the value
// of a later var, even where a ':' stands inside that class's parameters. A comment nested in a
// doc comment ends no comment, so the code the doc comment quotes is no code.
TEST(ScalaFunctionScan, AbstractDefsAndNestedCommentsTakeNoCode) {
  const std::string text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/scala/AbstractMembers.scala");
  const auto fns = scan_in_one_pass(text);
  expect_functions(fns, {{"Expander.Repeated.exists", 4, 4},
                         {"Expander.Repeated.list", 5, 5},
                         {"Expander.Erasure.erase", 14, 16},
                         {"Expander.last", 18, 20}});
  EXPECT_EQ(fns.size(), 4u);
}

// A triple-quoted string, plain or after an interpolator, is one string over all its lines:
// the quotes and braces inside it are no code, and a body that ends in one ends where it does.
TEST(ScalaFunctionScan, TripleQuotedStringsAreOneString) {
  const std::string text =
      "object Q {\n"
      "  def sql(t: String) = s\"\"\"\n"
      "    select \"x\" from $t where {\n"
      "    \"\"\"\n"
      "  def g(a: Int): Int = {\n"
      "    if (a > 1) a else 0\n"
      "  }\n"
      "  def json = \"\"\"{ \"a\": \"}\" }\"\"\"\n"
      "  def h = raw\"\"\"\\d+ \" {\n"
      "  \"\"\"\".r\n"
      "  def k(x: Int) = {\n"
      "    val m = f\"\"\"if (a) { while (b) \"\n"
      "    \"\"\"\n"
      "    x\n"
      "  }\n"
      "  def last = \"\"\"\n"
      "    done\"\"\"\"\n"
      "}\n";
  const auto fns = scan_in_one_pass(text);
  expect_functions(fns, {{"Q.sql", 2, 4}, {"Q.g", 5, 7}, {"Q.json", 8, 8}, {"Q.h", 9, 10}, {"Q.k", 11, 15},
                         {"Q.last", 16, 17}});
}

// An escaped character literal ('\"', '\'', '\\', '\u0022') is no quote: its '"' opened a string
// that took the code after it, and every method of the file was read through error recovery.
TEST(ScalaFunctionScan, EscapedCharacterLiteralsOpenNoString) {
  const std::string text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/scala/EscapedCharacters.scala");
  expect_functions(scan_in_one_pass(text), {{"Escapes.quoteOf", 2, 10}, {"Escapes.afterThem", 12, 19}});
  // The nesting measure reads its own tokens: the braces after such a literal are code again.
  const std::string body = "{\n  if (c == '\\\"') { log(\"{\") }\n  while (ok) {\n    if (a) {\n      x\n    }\n  }\n}\n";
  EXPECT_EQ(vx_test::depths(vx_test::nesting_of(".scala", body)), (std::vector<int>{1, 1, 2})) << body;
}

// XML processing instructions, comments and CDATA sections hold text, and a triple-quoted
// interpolated string runs on past the strings inside its substitutions: the braces, operators
// and keywords in them are no code. Read as code, `<?pi {{ ?>` opened two blocks that never
// closed, and the substitution's inner `"""` ended the string, both sending the file to the
// full-context pass.
TEST(ScalaFunctionScan, XmlMarkupAndInterpolatedSubstitutionsHoldNoCode) {
  const std::string text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/scala/XmlAndInterpolation.scala");
  expect_functions(scan_in_one_pass(text), {{"Markup.pi", 2, 2},
                                            {"Markup.comment", 4, 7},
                                            {"Markup.cdata", 9, 9},
                                            {"Markup.message", 11, 14},
                                            {"Markup.after", 16, 20}});
  EXPECT_EQ(vx_test::function_complexities("a.scala", text),
            (std::vector<vx_test::FunctionComplexity>{{"Markup.pi", 2, 2, "1"},
                                                      {"Markup.comment", 4, 7, "2"},
                                                      {"Markup.cdata", 9, 9, "1"},
                                                      {"Markup.message", 11, 14, "1"},
                                                      {"Markup.after", 16, 20, "3"}}));
  // The nesting measure reads its own tokens: the markup's braces open no level.
  const std::string body = "{\n  val c = (<!-- { -->)\n  if (a) {\n    <?x {{ ?>\n  }\n}\n";
  EXPECT_EQ(vx_test::depths(vx_test::nesting_of(".scala", body)), (std::vector<int>{1})) << body;
}

TEST(ScalaFunctionScan, WhatIsNotReported) {
  for (const std::string text : {
           "",
           "// def f = 1\n/* def g = 2 */\n",
           "val s = \"def f = 1\"\n",
           "test(\"a\", Tag) {\n}\n",
           "\"x\" should \"y\" in ok\n",
       }) {
    EXPECT_TRUE(scan(text).empty()) << text << " -> " << names_of(scan(text));
  }
  // A declaration without a body (no '=', no braces) is no function, with or without parameters.
  expect_functions(scan("trait T {\n  def f(x: Int): Int\n  def g = 1\n}\n"), {{"T.g", 3, 3}});
  expect_functions(scan("trait Shape {\n  def area: Double\n  def name(p: String): String\n}\n"), {});
  expect_functions(scan("abstract class A {\n  def f[T]: List[T]\n  def run() { go() }\n}\n"), {{"A.run", 3, 3}});
  // The type of an abstract def ends before a class or a val that follows it.
  expect_functions(scan("trait F {\n  def make[A]: C[A, CC[A]]\n  class G extends H {\n    override def apply() = make[A]\n  }\n}\n"),
                   {{"F.G.apply", 4, 4}});
  expect_functions(scan("trait T {\n  def f: Int\n  val x = 1\n  def g = 2\n}\n"), {{"T.g", 4, 4}});
  // Definitions and tests inside a body are part of it.
  expect_functions(scan("def f = {\n  def g = 1\n  test(\"t\") { }\n}\n"), {{"f", 1, 4}});
}

TEST(ScalaFunctionScan, RecoversFromUnpairedBraces) {
  for (const std::string text : {"}\ndef f = 1\n", "def f = {\n{\n", "def", "class", "class A(", "\"a\" >>", "{"}) {
    EXPECT_NO_THROW(scan(text)) << text;
  }
  expect_functions(scan("}\ndef f = { 1 }\n"), {{"f", 2, 2}});
}

// A text being typed ends inside a body: its blocks are read as closed at the end, so the
// fast pass reads it whole (the recovery's full-context pass read on to the end of the text at
// every declaration without a body, taking minutes on a large buffer), the functions before it
// are those of the text without it, and the open one runs to the last line.
TEST(ScalaFunctionScan, ATextEndingInsideABodyKeepsWhatComesBefore) {
  std::string before;
  for (int k = 0; k < 12; ++k) {
    const std::string n = std::to_string(k);
    before += "trait T" + n + " {\n  def size: Int\n  def twice(x: Int) = {\n    if (x > 0) { x * 2 } else 0\n  }\n}\n";
  }
  const auto kept = scan_in_one_pass(before);
  ASSERT_EQ(kept.size(), 12U);
  struct Ending {
    const char* text;
    const char* name;  // of the function it leaves open
    const char* body;  // its body as the scan gives it, up to the end of the text
  };
  for (const Ending ending :
       {Ending{"def f(x: Int) = {\n  if (x > 0) {\n", "f", "={if(x>0){"}, Ending{"def f(x: Int) = {\n  x\n", "f", "={x"},
        Ending{"object O {\n  def g(x: Int) = {\n    x match {\n      case 1 =>", "O.g", "={xmatch{case1=>"},
        Ending{"class C {\n  test(\"t\") {\n    assert(ok) // {\n", "\"t\"", "assert(ok)"}}) {
    SCOPED_TRACE(ending.text);
    const std::string text = before + ending.text;
    vx_test::expect_open_at_end(kept, scan_in_one_pass(text), text, ending.name, ending.body);
  }
  // Braces that close more than was opened, or a block whose closer went missing further up
  // (a later line as far left as its own), are left to the recovery as before.
  for (const std::string open : {"}\ndef f(x: Int) = {\n", "object O {\n  def g = 1\n\ndef h = 2\n"}) {
    const auto full_context_before = hl::full_context_pass_count().load();
    EXPECT_NO_THROW(scan(before + open)) << open;
    EXPECT_GT(hl::full_context_pass_count().load(), full_context_before) << open;
  }
}

TEST(ScalaFunctionScan, DeepNestingIsAParseExceptionOfTheFile) {
  const std::string deep = "def f = {\n" + std::string(3000, '{') + std::string(3000, '}') + "\n}\n";
  EXPECT_THROW(scan(deep), hl::ParseException);
}

// Names take letters beyond ASCII (Latin-1, Greek, CJK) wherever an ASCII letter stands: the
// scan keeps each function's whole name, and a keyword's letters inside such a name are no
// construct of the complexity and nesting measures. The arrows ('←', '⇒', '→') and math
// symbols ('≤') are no letters: '≤' names a method as an operator does.
TEST(ScalaFunctionScan, NamesTakeLettersBeyondAscii) {
  vx_test::expect_wide_names("scala/WideNames.scala", "src/WideNames.scala",
                             {{"Größenrechner.berechneGröße", 4, 9, "2"},
                              {"Größenrechner.ñame_=", 11, 15, "4"},
                              {"Größenrechner.Κύκλος.εμβαδόν", 18, 18, "2"},
                              {"Größenrechner.计算", 21, 25, "2"},
                              {"Größenrechner.çif", 27, 29, "1"},
                              {"Größenrechner.≤", 31, 31, "1"},
                              {"Größenrechner.after", 33, 33, "2"}},
                             ".scala", "def f = {\n  çif (a) { x }\n  ëwhile (b) { y }\n  if (été) { z }\n}", {1});
}

}  // namespace

// Bodies written by indentation read as the same text with braces: each def ends on its own
// last line (an end marker's line included) and the methods of an object, class, trait, enum,
// extension or given are those of its scope, with the decisions of their own lines.
TEST(ScalaFunctionScan, BodiesWrittenByIndentationReadAsBraced) {
  const std::string dir = std::string(VX_FIXTURES_DIR) + "/scala/";
  const std::string braceless = vx_test::read_file(dir + "Braceless.scala");
  const auto fns = scan_in_one_pass(braceless);
  expect_functions(fns, {{"M.f", 4, 6},
                         {"M.shout", 9, 10},
                         {"M.compare", 13, 14},
                         {"M.after", 16, 17},
                         {"Counter.step", 22, 25},
                         {"Counter.classify", 27, 30},
                         {"Counter.total", 34, 39},
                         {"Shape.label", 44, 47},
                         {"mix", 51, 52},
                         {"run", 54, 55}});
  const std::string braced = vx_test::read_file(dir + "BracelessWithBraces.scala");
  EXPECT_EQ(vx_test::function_complexities("a.scala", braceless), vx_test::function_complexities("a.scala", braced));
  EXPECT_EQ(vx_test::function_complexities("a.scala", braceless)[0], (vx_test::FunctionComplexity{"M.f", 4, 6, "2"}));
}

// Where a region ends: at the first line as far left as the one that opened it, at a closer of
// a bracket opened before it, at the end of the text; lines inside brackets opened in it end
// nothing. Text with no body written by indentation reads as before: a def's body after a '='
// at its line's end runs on up to the next member, whatever the indentation.
TEST(ScalaFunctionScan, IndentationRegionsEndWhereTheirLinesDo) {
  struct Case {
    const char* text;
    std::vector<Expected> expected;
  };
  const std::vector<Case> cases = {
      {"class A {\n  object B:\n    def f =\n      1\n}\ndef g = 2\n", {{"A.B.f", 3, 4}, {"g", 6, 6}}},
      {"object O:\n  def f = g(1,\n2)\n  def h =\n    3\nobject P:\n  def i = 4\n",
       {{"O.f", 2, 3}, {"O.h", 4, 5}, {"P.i", 7, 7}}},
      {"object O:\n  def f =\n    \"\"\"a\n  b\"\"\"\n  extension (x: Int)\n    def g = x\n",
       {{"O.f", 2, 4}, {"O.g", 6, 6}}},
      {"object O:\n  def f =\n    1\n  end f\n  given T with\n    def g = 2\n  end given\nend O\ndef h = 3\n",
       {{"O.f", 2, 4}, {"O.g", 6, 6}, {"h", 9, 9}}},
      // A stray closer (of a string's substitution spilled into the code) ends no region.
      {"object O:\n  def f =\n    x)\n    y\n  def g = 1\n", {{"O.f", 2, 4}, {"O.g", 5, 5}}},
      // A text being typed: its regions end at its end.
      {"object O:\n  def f =\n    if a then\n", {{"O.f", 2, 3}}},
      // Scala 2: no region, and a body after a '=' runs on as before.
      {"object O {\n  def f =\n    1\n  println(f)\n}\n", {{"O.f", 2, 4}}},
      {"def f =\n  1\nextension(a)\n  .b\n", {{"f", 1, 4}}},
      {"class A extends B with\n  C {\n  def f = 1\n}\n", {{"A.f", 3, 3}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    expect_functions(scan(c.text), c.expected);
  }
}

// A file whose only bodies written by indentation are defs' (top-level ones, and an object's
// inside braces), local values and methods among their lines: each def keeps its lines and the
// decisions on them, and a local method is none of the file's. Read the old way, such a body
// ended at its first local definition, which read as a member of its own, and the lines after
// it belonged to no function.
TEST(ScalaFunctionScan, DefBodiesWrittenByIndentationKeepTheirLocalDefinitions) {
  const std::string dir = std::string(VX_FIXTURES_DIR) + "/scala/";
  const std::string text = vx_test::read_file(dir + "Scala3TopLevel.scala");
  EXPECT_EQ(vx_test::function_complexities("a.scala", text),
            (std::vector<vx_test::FunctionComplexity>{{"area", 7, 15, "3"},
                                                      {"distance", 17, 19, "1"},
                                                      {"Shapes.perimeter", 22, 26, "2"},
                                                      {"Shapes.describe", 28, 28, "2"},
                                                      {"count", 31, 37, "5"}}));
  const std::vector<std::pair<const char*, std::vector<Expected>>> cases = {
      // A local definition after the body's first line, and a nested def with a body of its own.
      {"def f(x: Int) =\n  println(x)\n  val y = x\n  y\ndef g =\n  def h(a: Int) =\n    a\n  h(1)\n",
       {{"f", 1, 4}, {"g", 5, 8}}},
      // Scala 2: a member indented further than the def before it, or with a member's own
      // modifier, stays a member; a body's lines further left than its first line end it.
      {"object O {\n def f =\n    1\n  def g = 2\n}\n", {{"O.f", 2, 3}, {"O.g", 4, 4}}},
      {"object O {\n  def f =\n    x = 1\n\n    private def g = 2\n}\n", {{"O.f", 2, 3}, {"O.g", 5, 5}}},
  };
  for (const auto& [source, expected] : cases) {
    SCOPED_TRACE(source);
    expect_functions(scan(source), expected);
  }
}

// Scala 3's control syntax in every form: each construct's decisions count in its method, and
// each method ends on its own last line.
TEST(ScalaFunctionScan, Scala3ControlSyntaxKeepsItsDecisions) {
  const std::string dir = std::string(VX_FIXTURES_DIR) + "/scala/";
  EXPECT_EQ(vx_test::function_complexities("a.scala", vx_test::read_file(dir + "Scala3Control.scala")),
            (std::vector<vx_test::FunctionComplexity>{{"Control.sign", 5, 14, "4"},
                                                      {"Control.inline", 16, 16, "4"},
                                                      {"Control.loop", 18, 25, "4"},
                                                      {"Control.braced", 27, 34, "5"},
                                                      {"Control.pairs", 36, 41, "3"},
                                                      {"Control.walk", 43, 51, "4"}}));
}

// The methods of an enum's, a given's or an extension's body are named as their scope's, unless
// another function of the file has the same name: then the body's name (an enum's, a given's or,
// for an anonymous given, the type it gives, an extension's receiver type) qualifies them, so
// that no two functions of a file share a name because of such bodies.
TEST(ScalaFunctionScan, SameNamedMethodsOfGivensExtensionsAndEnumsTakeTheirBodysName) {
  const std::string dir = std::string(VX_FIXTURES_DIR) + "/scala/";
  expect_functions(scan(vx_test::read_file(dir + "SameNamedBodies.scala")),
                   {{"Orders.Ordering[Int].compare", 5, 6},
                    {"Orders.Ordering[String].compare", 9, 10},
                    {"Orders.String.show", 13, 13},
                    {"Orders.Int.show", 16, 16},
                    {"Color.label", 20, 20},
                    {"Shade.label", 24, 24}});
  const std::vector<std::pair<const char*, std::vector<Expected>>> cases = {
      // Named givens and braced ones; an extension over a generic type; a plain method keeps
      // its name beside an extension's of the same name.
      {"object O {\n  given intOrd: Ordering[Int] with {\n    def compare(a: Int, b: Int) = 0\n  }\n"
       "  given listOrd[T](using o: Ordering[T]): Ordering[List[T]] with {\n    def compare(a: List[T], b: List[T]) = 0\n  }\n"
       "  extension [T](xs: List[T]) {\n    def show = 2\n  }\n  def show = 1\n}\n",
       {{"O.intOrd.compare", 3, 3}, {"O.listOrd.compare", 6, 6}, {"O.List[T].show", 9, 9}, {"O.show", 11, 11}}},
      // A name no other function shares stays the scope's; so do overloads outside such bodies.
      {"object O:\n  given Ordering[Int] with\n    def compare(a: Int, b: Int) = 0\n  def f(a: Int) = a\n  def f(a: String) = a\n",
       {{"O.compare", 3, 3}, {"O.f", 4, 4}, {"O.f", 5, 5}}},
  };
  for (const auto& [source, expected] : cases) {
    SCOPED_TRACE(source);
    expect_functions(scan(source), expected);
  }
}
