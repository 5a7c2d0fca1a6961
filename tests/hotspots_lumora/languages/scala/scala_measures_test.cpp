// The Scala measures: complexity decisions, nesting blocks and conditionals, parameter types,
// cohesion functions and fields, and assertion runs.
#include <algorithm>
#include <string>
#include <vector>

#include "ScalaLexer.h"
#include "ScalaParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/scala/scala_listeners.hpp"
#include "hotspots_lumora/languages/scala/scala_translationunit.hpp"
#include "hotspots_lumora/languages/scans/scan_kept_cohesion.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"
#include "support/nesting_results.hpp"
// After the grammar headers, as elsewhere.
#include <gtest/gtest.h>

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;
namespace hc = hotspots_lumora::recommendations::complexity;
namespace coh = hotspots_lumora::recommendations::cohesion;
namespace gen = hotspots_lumora::languages::generated;

namespace {

using Names = std::vector<std::string>;

int decisions(const std::string& text) {
  const auto parser = hr::complexity_parser_for(".scala");
  EXPECT_NE(parser, nullptr);
  return (*parser)("a.scala", text);
}

TEST(ScalaComplexity, DecisionsOfEachConstruct) {
  const std::vector<std::pair<const char*, int>> cases = {
      {"if (a && b || c) x else if (d) y", 4},
      {"x match { case 1 => a case 2 => b case _ => c }", 1},
      {"xs.foreach(f)", 1},
      {"for (x <- xs) f(x)", 1},
      {"do { step() } while (more)", 1},
      {"throw new Error(e)", 1},
      {"xs.forall(p); xs.forEach(f); format(x)", 0},
      {"case 1 | 2 => a", 0},
      {"a ||| b", 1},
      {"a &&& b", 1},
      {"a & b | c", 0},
      {"return x; try { a } catch { case e => b } finally { c }", 0},
      {"iffy; elif; matches; throwable; dowhile", 0},
      {"1if; $if", 2},
      {"s = \"if a && b\" // for c || d\n/* while */ t = 'x'", 0},
      // A quote with no partner on its line hides nothing after it.
      {"s = \" if (a) b", 1},
      // A triple-quoted string is one string over all its lines, with or without an
      // interpolator, and with quotes inside or extra quotes at its end.
      {"\"\"\"\nif (a) b\n\"\"\"", 0},
      {"s\"\"\"if \"a\" && b\nwhile (c) \"\n\"\"\"\" + (if (d) 1 else 2)", 1},
      // An unclosed one (a file being typed) hides nothing.
      {"x = \"\"\" if (a) b", 1},
      // Block comments nest: the code quoted after an inner comment is still comment.
      {"/** {{{ def f(a: A /* no */) = if (a) b }}} */ if (c) d", 1},
      // A character literal holds no quote: '"' opened a string up to the next quote on its
      // line, which hid the decisions between them.
      {"if (c == '\"') \"quote\" else if (a || b) \"x\"", 3},
      {"c match { case '\\\"' => \"q\" case '\\'' => if (d) \"'\" else \"x\" }", 2},
      // Operators of symbols beyond ASCII and the reserved arrows are no decisions, nor do they
      // hide one beside them.
      {"if (a ≤ b && c ≠ d) x else y ⇒ z; for (e ← es) ¬e", 3},
      {"a ≤ b; c → d; ∀ ⊹ ≥", 0},
      // An end marker alone on its line ends its construct and decides nothing; the same words
      // anywhere else are code.
      {"if a then\n  b\nend if\nwhile c do\n  d\n  end  while // loop\nfor x <- xs do\n  e\nend\tfor\n"
       "x match\n  case _ => f\nend match", 4},
      {"for (i <- 0 until end if p(i)) x; r.end match { case _ => }\nend foreach f\nend ifx\nendif\nend\nif (a) b", 5},
      // Scala 3's control syntax decides as Scala 2's does: each `if` (an `else if` and one in a
      // match's case too), loop and match once, `then` and `do` nothing.
      {"if a && b then x else if c then y else z", 3},
      {"while i < n do\n  i += 1\nfor x <- xs do\n  f(x)\nfor x <- xs if x > 0 yield x", 4},
      {"x match\n  case 1 =>\n    if a then b else c\n  case _ => if d || e then f", 4},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(decisions(text), expected) << text;
  EXPECT_EQ(hr::function_level("a.scala", "def f(a: Boolean, b: Boolean) = {\n  if (a && b) 1 else 2\n}\n"), "3");
}

hc::NestingResult nesting(const std::string& text) { return vx_test::nesting_of(".scala", text); }

TEST(ScalaNesting, BlocksAndConditionals) {
  struct Case {
    const char* text;
    std::vector<hc::ShapeEntry> shape;  // lines of code, depth
    std::vector<hc::ConditionalEntry> conditionals;
  };
  const std::vector<Case> cases = {
      {"{\n  val x = 1\n}\n", {}, {}},
      // if, else if and else side by side, one conditional operator in the if's condition.
      {"{\n  if (a && b) {\n    x\n  } else if (c) y\n  else {\n    z\n  }\n}\n", {{3, 1}, {1, 1}, {3, 1}}, {{2, 2, 1}}},
      {"{\n  while (a || b && c) {\n    x\n  }\n}\n", {{3, 1}}, {{2, 2, 2}}},
      {"{\n  for (i <- 0 to n) {\n    if (ok) {\n      x\n    }\n  }\n}\n", {{5, 1}, {3, 2}}, {}},
      {"{\n  xs.foreach {\n    x => y match {\n      case 1 => a\n    }\n  }\n}\n", {{5, 1}, {3, 2}}, {}},
      {"{\n  for {\n    x <- xs\n  } yield x\n}\n", {{3, 1}}, {}},
      // The operators of a body, a loop range or a match scrutinee are no conditional.
      {"{\n  for (i <- a && b to n) {\n    c && d\n  }\n}\n", {{3, 1}}, {}},
      // A for head ends at its own ')': one without 'to' is no counting loop, however far on a
      // 'to' stands, and a parenthesised bound is part of the head, not the loop's body.
      {"{\n  for (x <- xs) {\n    if (a && b) {\n      y\n    }\n  }\n  val r = 0 to n\n}\n", {{5, 1}, {3, 2}},
       {{3, 3, 1}}},
      {"{\n  val ids = for (i <- List.range(0, n)) yield i\n  if (a && b) {\n    y\n  }\n  val r = 0 to n\n}\n",
       {{1, 1}, {3, 1}}, {{3, 3, 1}}},
      {"{\n  for (i <- 0 to (n - 1)) {\n    if (ok) {\n      x\n    }\n  }\n}\n", {{5, 1}, {3, 2}}, {}},
      // A comprehension's head is one balanced group: a 'for' over a plain line is no
      // comprehension reaching on to a later 'yield', so the loops and conditionals between stay
      // levels of their own, and a head may hold a block.
      {"{\n  for (e <- es)\n    f(e)\n  for (b <- bs) {\n    if (ok) {\n      x\n    }\n  }\n"
       "  val p = for {\n    q <- qs\n  } yield q\n}\n",
       {{5, 1}, {3, 2}, {3, 1}}, {}},
      {"{\n  for (a <- as) m(a)\n  if (a && b) {\n    y\n  }\n  val p = for (v <- w) yield v\n}\n",
       {{3, 1}, {1, 1}}, {{3, 3, 1}}},
      {"{\n  val ys = for (x <- xs.map { y => y }) yield x\n  if (a && b) {\n    y\n  }\n}\n",
       {{1, 1}, {3, 1}}, {{3, 3, 1}}},
      // A triple-quoted string over lines opens no level.
      {"{\n  val q = s\"\"\"\n    if (a && b) { \"\n  \"\"\"\n  if (c) {\n    x\n  }\n}\n", {{3, 1}}, {}},
      // Nor does a block comment quoting code, with a comment nested in it.
      {"{\n  /** {{{ a /* b */ if (x) {\n     y\n   } }}} */\n  if (c) {\n    x\n  }\n}\n", {{3, 1}}, {}},
      // Nor does a brace character: the block after it still nests.
      {"{\n  val open = c == '{'\n  if (open) {\n    x\n  }\n}\n", {{3, 1}}, {}},
      // A do-loop's closing 'while' is the loop's own condition: the loop nests its body, and
      // the statement after the loop is no body of a while loop of its own.
      {"{\n  do {\n    if (a) {\n      x\n    }\n  } while (b)\n  if (d) {\n    y\n  }\n}\n",
       {{5, 1}, {3, 2}, {3, 1}}, {}},
      {"{\n  do {\n    i += 1\n  } while (i < n && ok)\n  if (d) y\n}\n", {{3, 1}, {1, 1}}, {{2, 4, 1}}},
      // A condition's operators of symbols beyond ASCII are no conditional operators.
      {"{\n  if (a ≤ b && c ≥ d) {\n    for (x ← xs) {\n      y ⇒ z\n    }\n  }\n}\n", {{5, 1}, {3, 2}},
       {{2, 2, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto r = nesting(c.text);
    EXPECT_EQ(r.nesting_shape, c.shape);
    EXPECT_EQ(r.complex_conditionals, c.conditionals);
  }
}

// Scala 3's control syntax nests as the Scala 2 forms with braces do, line for line: a
// condition without parentheses before `then` or `do`, a loop over a head without brackets, a
// body on one line, written by indentation (up to the first line further left) or braced, and a
// match whose cases are written by indentation. Each pair is a Scala 3 text and its Scala 2
// twin with a closing brace on each body's last line.
TEST(ScalaNesting, Scala3ControlSyntaxNestsAsTheBracedForms) {
  struct Case {
    const char* scala3;
    const char* scala2;
    std::vector<hc::ShapeEntry> shape;
  };
  const std::vector<Case> cases = {
      {"{\n  if a && b then\n    if c then\n      x\n  else\n    y\n}\n",
       "{\n  if (a && b) {\n    if (c) {\n      x } }\n  else {\n    y }\n}\n", {{3, 1}, {2, 2}, {2, 1}}},
      {"{\n  if a then b else if c || d then e else f\n}\n", "{\n  if (a) b else if (c || d) e else f\n}\n",
       {{1, 1}, {1, 1}, {1, 1}}},
      {"{\n  if a then\n    x\n  else if b then\n    y\n  else\n    z\n    w\n}\n",
       "{\n  if (a) {\n    x }\n  else if (b) {\n    y }\n  else {\n    z\n    w }\n}\n",
       {{2, 1}, {2, 1}, {3, 1}}},
      {"{\n  if (a) then\n    x\n  while (b) do\n    y\n}\n", "{\n  if (a) {\n    x }\n  while (b) {\n    y }\n}\n",
       {{2, 1}, {2, 1}}},
      {"{\n  while i < n && ok do\n    if f(i) then\n      i += 1\n    g(i)\n  h\n}\n",
       "{\n  while (i < n && ok) {\n    if (f(i)) {\n      i += 1 }\n    g(i) }\n  h\n}\n", {{4, 1}, {2, 2}}},
      {"{\n  for x <- xs do\n    while x > 0 do\n      step()\n}\n",
       "{\n  for (x <- xs) {\n    while (x > 0) {\n      step() } }\n}\n", {{3, 1}, {2, 2}}},
      {"{\n  for (x <- xs) do\n    if a then b\n  for (i <- 0 to n) do\n    if c then d\n}\n",
       "{\n  for (x <- xs) {\n    if (a) b }\n  for (i <- 0 to n) {\n    if (c) d }\n}\n",
       {{2, 1}, {1, 2}, {2, 1}, {1, 2}}},
      {"{\n  val ys = for x <- xs yield x\n  if a then\n    b\n}\n",
       "{\n  val ys = for (x <- xs) yield x\n  if (a) {\n    b }\n}\n", {{1, 1}, {2, 1}}},
      // braced bodies after `then` and `do`
      {"{\n  if a then {\n    x\n  } else {\n    y\n  }\n  while b do {\n    z\n  }\n}\n",
       "{\n  if (a) {\n    x\n  } else {\n    y\n  }\n  while (b) {\n    z\n  }\n}\n", {{3, 1}, {3, 1}, {3, 1}}},
      // a match whose cases are written by indentation
      {"{\n  x match\n    case 1 =>\n      if a then b\n    case _ =>\n}\n",
       "{\n  x match {\n    case 1 =>\n      if (a) b\n    case _ => }\n}\n", {{4, 1}, {1, 2}}},
      // an indented body inside parentheses ends at the line further left
      {"{\n  f(if a then\n      x\n    else y)\n}\n", "{\n  f(if (a) {\n      x }\n    else y)\n}\n", {{2, 1}, {1, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scala3);
    const auto r = nesting(c.scala3);
    const auto twin = nesting(c.scala2);
    EXPECT_EQ(r.nesting_shape, c.shape);
    EXPECT_EQ(r.nesting_shape, twin.nesting_shape);
    EXPECT_EQ(r.complex_conditionals, twin.complex_conditionals);
  }
  // Enumerators written by indentation, then 'do' and a body: the loop spans them all.
  EXPECT_EQ(nesting("{\n  for\n    x <- xs\n    y <- ys\n  do\n    if a then b\n}\n").nesting_shape,
            (std::vector<hc::ShapeEntry>{{5, 1}, {1, 2}}));
  // Without `then` in the text, an `else` ending its line is a Scala 2 one: its body is the one
  // expression after it, as before.
  EXPECT_EQ(nesting("{\n  if (a) x\n  else\n    y\n    if (b) {\n      z\n    }\n}\n").nesting_shape,
            (std::vector<hc::ShapeEntry>{{1, 1}, {2, 1}, {3, 1}}));
}

Names arguments_of(const std::string& text) {
  return hl::run_parse(
      hl::arguments::scala_argument_spec(),
      [](auto& extractor) {
        Names out;
        for (const auto& d : extractor.arguments()) out.push_back(d.typeName());
        return out;
      },
      "a.scala", text);
}

TEST(ScalaArguments, TypesOfEachKind) {
  const std::vector<std::pair<std::string, Names>> cases = {
      {"def f(a: Int, b: String)(implicit c: Ctx) = 1", {"Int", "String", "Ctx"}},
      {"def f(g: Int => Int) = 1", {"complex"}},
      {"def f(xs: List[Int]) = 1", {"complex"}},
      {"def f(s: => String) = 1", {"complex"}},
      // A tuple type is read as a plain type (the plain-type reading comes first) and kept as written.
      {"def f(p: (Int, Int)) = 1", {"(Int,Int)"}},
      {"def f(x: scala.Int, y: java.io.File) = 1", {"scala.Int", "java.io.File"}},
      {"def f() = 1", {}},
      {"def f = 1", {}},
      {"def f[A](a: A): A = a", {"A"}},
      // Default values and repeated parameters end with their parameter, calls included.
      {"def f(a: Int, b: Int, c: Int, d: Int, e: Int, g: Int = 1) = 1", {"Int", "Int", "Int", "Int", "Int", "Int"}},
      {"def f(a: Int = g(1, 2), xs: String*) = 1", {"Int", "String"}},
      // Only the first declaration of the text is read.
      {"def f(a: Int) = {\n  def g(b: String) = b\n}\n", {"Int"}},
      // Every other type is complex; an annotation is no part of the parameter, and words the
      // lexer keeps for tests and loops name parameters too.
      {"def f(xs: => GenSeq[B], g: a1 => a2 => b, fun: () => S) = 1", {"complex", "complex", "complex"}},
      {"def f(pid: Phase#Id)(implicit ev: (A, B) <:< (T, U)) = 1", {"complex", "complex"}},
      {"def f(@deprecatedName('t) cause: Throwable) = 1", {"Throwable"}},
      {"def f(in: ObjectInputStream, it: Iterator[T], test: Int) = 1", {"ObjectInputStream", "complex", "Int"}},
      // Type parameters pair their brackets; a structural type pairs its braces.
      {"def f[C[_], A0](implicit conv: C[A0] => G[A0]) = 1", {"complex"}},
      {"def wrong(x: A { type Result = Int }, @(Bippy @param) y: Int) = x", {"complex", "Int"}},
      // A method named by symbols beyond ASCII has its parameters; a type named by them is a
      // plain type, one of them between two types is complex, as '<:<' is; the reserved '⇒'
      // makes a function type or a by-name one, as '=>' does.
      {"def ≤(that: Ops, f: Int ⇒ Int, g: ⇒ Int, k: A ⊗ B, h: ⊕) = 1", {"Ops", "complex", "complex", "complex", "⊕"}},
      {"def unary_¬ : Ops = this", {}},
      {"def within_≤(a: Int)(b: Int) = a", {"Int", "Int"}},
      // A ',' or '.' ends a type named by symbols: the parameter after it is one of its own.
      {"def f(h: ⊕, k: Int) = 1", {"⊕", "Int"}},
      {"def f(h: ~, k: Int, m: ≤≥,n: Int) = 1", {"~", "Int", "≤≥", "Int"}},
      {"def f(h: A ⊗ B, k: Int) = 1", {"complex", "Int"}},
      // A list may end with a comma, each parameter on a line of its own, in any list.
      {"def a(\n  path: String,\n  secure: Boolean,\n): Int = 1", {"String", "Boolean"}},
      {"def b(x: Int,)(\n  implicit c: Ctx,\n  d: List[D],\n) = 1", {"Int", "Ctx", "complex"}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(arguments_of(text), expected) << text;
}

TEST(ScalaArguments, MeasuredThroughTheTable) {
  const auto stats = hr::function_arguments::function_level_parsing_using(
      "a.scala", "def f(name: String, n: Int, opts: List[Opt], ctx: Ctx) = 1\n");
  EXPECT_EQ(stats.n_args, 4);
  EXPECT_EQ(stats.n_primitives, 2);
  EXPECT_EQ(stats.n_string_args, 1);
}

// A method alone on its lines, after modifiers or annotations without arguments, carries the
// arguments the scan read from its signature, the same the measure reads from its lines: the
// nested def with more parameters, a call in a default value, several lists, a list the
// measure cannot read, a list after a comment. One that shares a line, follows an annotation
// with arguments, has a comment where a further list could stand, or stands in a repaired tree
// carries none.
TEST(ScalaArguments, TheScanHandsOverTheArgumentsOfMethodsOnTheirOwnLines) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"def f(a: Int, b: String)(implicit c: Ctx): Int = {\n  def g(x: Int, y: Int, z: Int) = x\n  a\n}\n", true},
      {"  override protected def h[T](xs: List[T], n: Int = max(1, 2), s: String*) = xs match {\n"
       "    case _ => 1\n  }\n",
       true},
      {"@inline private[this] final def k = (1)\n", true},
      {"def p(g: (Int, Int) => Int, u: => Unit) { g(1, 2) }\n", true},
      {"def q(@unused a: Int, b: Int) = a\n", true},
      {"def r(a: Int) = {\n  (a)\n}\n", true},
      {"val y = 1; def m(a: Int) = a\n", false},
      {"@deprecated(\"x\") def n(a: Int) = a\n", false},
      {"def o(a: Int) /* c */ (b: Int) = a\n", true},
      {"def o(a: Int) /* c */ = a\n", false},
      {"def a(\n  path: String,\n  secure: Boolean,\n): Int = 1\n", true},
  };
  const auto& scan = *hl::find_parser_row(".scala")->parse_function;
  for (const auto& [text, kept] : cases) {
    SCOPED_TRACE(text);
    const auto fns = scan.parse("a.scala", text, nullptr);
    ASSERT_EQ(fns.size(), 1u);
    if (!kept) {
      EXPECT_EQ(fns[0].scanned_arguments, nullptr);
      continue;
    }
    ASSERT_NE(fns[0].scanned_arguments, nullptr);
    Names scanned;
    for (const auto& a : *fns[0].scanned_arguments) scanned.push_back(a.typeName());
    EXPECT_EQ(scanned, arguments_of(text));
  }
  const auto repaired = scan.parse("a.scala", "def f(a: Int) = 1\n}\ndef g(b: Int) = b\n", nullptr);
  EXPECT_FALSE(repaired.empty());
  for (const auto& fn : repaired) EXPECT_EQ(fn.scanned_arguments, nullptr) << fn.name;
}

Names sorted_fields(const coh::CohesionProperties& p) {
  Names out = p.fields;
  std::sort(out.begin(), out.end());
  return out;
}

TEST(ScalaCohesion, FunctionsAndFields) {
  const auto props = coh::extract_cohesion_properties(
      "a.scala",
      "class A(val x: Int, y: String) {\n"
      "  val z = 1\n"
      "  private var w = 2\n"
      "  def area = (w * h)\n"
      "  def f(x: Int): Int = { val local = x + 1 }\n"
      "  test(\"adds\") { ok }\n"
      "}\n");
  EXPECT_EQ(sorted_fields(props), (Names{"w", "x", "y", "z"}));
  ASSERT_EQ(props.functions.size(), 3u);
  // Bare names: no class qualification.
  EXPECT_EQ(props.functions[0].name, "area");
  EXPECT_EQ(props.functions[0].body, "=(w*h)");
  EXPECT_EQ(props.functions[1].body, "={vallocal=x+1}");
  EXPECT_EQ(props.functions[2].name, "\"adds\"");
  // An abstract def is no function of the class.
  const auto shape = coh::extract_cohesion_properties(
      "a.scala", "trait Shape {\n  val w = 1\n  def area: Double\n  def name(p: String): String\n  def twice = w * 2\n}\n");
  ASSERT_EQ(shape.functions.size(), 1u);
  EXPECT_EQ(shape.functions[0].name, "twice");
  // Nor one a type alias follows; a singleton result type is a type like any other.
  const auto aliased = coh::extract_cohesion_properties(
      "a.scala", "trait Shape {\n  val w = 1\n  def area: Double\n  type T = Int\n  def self: this.type = this\n"
                 "  def twice = w * 2\n}\n");
  ASSERT_EQ(aliased.functions.size(), 2u);
  EXPECT_EQ(aliased.functions[0].name, "self");
  EXPECT_EQ(aliased.functions[1].name, "twice");
  // Constructor parameters are fields only where a body follows the header.
  EXPECT_TRUE(coh::extract_cohesion_properties("a.scala", "case class P(x: Int)\ndef g = 1\n").fields.empty());
  // Type parameters between the name and the parameters leave the parameters unread.
  EXPECT_TRUE(coh::extract_cohesion_properties("a.scala", "class A[T](val x: T) extends B { }\n").fields.empty());
  // Members named by symbols beyond ASCII are functions and fields as any other.
  const auto ops = coh::extract_cohesion_properties(
      "a.scala",
      "class V(val x: Int) {\n  val ≤≤ = 1\n  def ≤(o: V): Boolean = x ≤ o.x\n  def →(y: Int) = (≤≤, y)\n}\n");
  EXPECT_EQ(sorted_fields(ops), (Names{"x", "≤≤"}));
  ASSERT_EQ(ops.functions.size(), 2u);
  EXPECT_EQ(ops.functions[0].name, "≤");
  EXPECT_EQ(ops.functions[0].body, "x≤o.x");
  EXPECT_EQ(ops.functions[1].name, "→");
  EXPECT_EQ(ops.functions[1].body, "=(≤≤,y)");
}

std::vector<std::size_t> sizes(const hl::AssertionGroups& groups) {
  std::vector<std::size_t> out;
  for (const auto& g : groups) out.push_back(g.size());
  return out;
}

hl::AssertionGroups groups_of(const std::string& body) {
  const auto* parser = hl::find_assertion_parser(".scala");
  EXPECT_NE(parser, nullptr);
  return parser->parse("FooSpec.scala", body);
}

TEST(ScalaAssertions, RunsOfConsecutiveStatements) {
  const std::vector<std::pair<std::string, std::vector<std::size_t>>> cases = {
      {"assert(x > 0); assert(y > 0)", {2}},
      {"assert(a)\nval b = 1\nassert(b == 1)\n", {1, 1}},
      {"assume(ok)\n// note\n\nassertResult(3) { a + b }\nassertCompiles(\"val x = 1\")\n", {3}},
      {"assertEquals(a, b); Assert(c)", {}},
      {"assert(f(g(x)) == (y))\nassertTypeError(\"1 + \\\"\")\n", {2}},
      {"assert\nx\n", {}},
  };
  for (const auto& [body, expected] : cases) EXPECT_EQ(sizes(groups_of(body)), expected) << body;
  EXPECT_EQ(groups_of("assert(a == 1) ;\nassertResult(2) {\n  b\n}\n"),
            (hl::AssertionGroups{{"assert(a==1);", "assertResult(2){b}"}}));
}

TEST(ScalaMeasures, EveryParseFunctionHasItsOwnId) {
  std::vector<std::string> ids = {hl::find_parser_row(".scala")->parse_function->id,
                                  hr::complexity_parser_for(".scala")->id,
                                  hc::nested_complexity_parser_for(".scala")->id,
                                  hr::function_arguments::find_argument_parser(".scala")->id,
                                  coh::find_cohesion_row(".scala")->parser->id,
                                  hl::find_assertion_parser(".scala")->id};
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

}  // namespace
