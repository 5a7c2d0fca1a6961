// The Kotlin function scan through the parse entry: the six kinds of construct with their
// qualified names, lines and bodies, and what is not a function.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "support/expected_functions.hpp"
#include "support/open_at_end_cases.hpp"
#include "support/temp_dir.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

namespace {

struct Expected {
  std::string name;
  int start;
  int end;
  std::string body;  // empty: not checked
  int decisions = -1;  // the complexity counter's decisions in the body; -1: not checked
  bool constructor = false;  // of kind Constructor, else of no kind
};

std::string names_of(const hl::ParsedFunctions& fns) {
  std::string out;
  for (const auto& f : fns) out += "[" + f.name + "] ";
  return out;
}

void expect_functions(const std::string& text, const std::vector<Expected>& expected) {
  const auto actual = hl::parse_function_statistics("src/a.kt", text);
  ASSERT_EQ(actual.size(), expected.size()) << text << "\n-> " << names_of(actual);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(text + "\n-> " + expected[i].name);
    EXPECT_EQ(actual[i].name, expected[i].name);
    EXPECT_EQ(actual[i].start_line, expected[i].start);
    EXPECT_EQ(actual[i].end_line, expected[i].end);
    if (!expected[i].body.empty()) {
      EXPECT_EQ(actual[i].body, expected[i].body);
    }
    if (expected[i].decisions >= 0) {
      EXPECT_EQ((*hr::complexity_parser_for(".kt"))("a.kt", actual[i].body), expected[i].decisions);
    }
    // Initialiser blocks and secondary constructors are constructors; every other construct is
    // of kind Unknown. None carries a test marker, Spek tests included.
    EXPECT_EQ(actual[i].function_type,
              expected[i].constructor ? std::optional<std::string>("Constructor") : std::nullopt);
    EXPECT_EQ(actual[i].test_code, std::nullopt);
  }
}

// Type constraints stand after a return type or in its place: with or without one, the
// function keeps its name, lines and decisions, whatever its body.
TEST(KotlinFunctionScan, TypeConstraintsWithoutAReturnTypeKeepTheFunction) {
  expect_functions(
      "fun <T> f(x: T) where T : A, T : B {\n"
      "  if (x) g()\n"
      "}\n"
      "fun <T> h(x: T) where T : A = x\n"
      "class C {\n"
      "  fun <U> k(u: U): Int where U : D { return 1 }\n"
      "  fun <U> m(u: U)\n"
      "    where U : D {\n"
      "    while (u) { }\n"
      "  }\n"
      "}\n",
      {{"f", 1, 3, "", 1}, {"h", 4, 4, "", 0}, {"C.k", 6, 6, "", 0}, {"C.m", 7, 10, "", 1}});
}

TEST(KotlinFunctionScan, NamesAreQualifiedByEveryEnclosingClassAndObject) {
  expect_functions(
      "fun f() { }\n"
      "class Shape(val w: Int) : Base() {\n"
      "  fun f(): Int { return w }\n"
      "  object Registry {\n"
      "    fun f() = listOf(1, 2)\n"
      "  }\n"
      "  fun String.shout(): String {\n"
      "    return uppercase()\n"
      "  }\n"
      "  init { check(w > 0) }\n"
      "  constructor(x: Int, y: Int) : this(x * y) {\n"
      "    log(x)\n"
      "  }\n"
      "  private fun area(a: Int, b: Int) = when (a) {\n"
      "    1 -> b\n"
      "    else -> a * b\n"
      "  }\n"
      "}\n",
      {{"f", 1, 1, "(){}"},
       {"Shape.f", 3, 3, "():Int{returnw}"},
       {"Shape.Registry.f", 5, 5, "=listOf(1,2)"},
       {"Shape.String.shout", 7, 9, "():String{returnuppercase()}"},
       {"Shape.init", 10, 10, "check(w>0)", -1, true},
       {"Shape.constructor", 11, 13, "{log(x)}", -1, true},
       {"Shape.area", 14, 17, "{1->belse->a*b}"}});
}

TEST(KotlinFunctionScan, SpekGroupsQualifyTheirTestsWithQuotesKept) {
  expect_functions(
      "class CalcSpec : Spek({\n"
      "  group(\"math\") {\n"
      "    it(\"adds\") {\n"
      "      assertEquals(2, 1 + 1)\n"
      "    }\n"
      "  }\n"
      "  given(`a list`) { it(`is empty`) { } }\n"
      "}) { }\n",
      {{"CalcSpec.\"math\".\"adds\"", 3, 5, "assertEquals(2,1+1)"}, {"CalcSpec.`a list`.`is empty`", 7, 7, ""}});
}

TEST(KotlinFunctionScan, BodiesByConstruct) {
  // An expression body is the whole expression: operators, a call chain, a call with a lambda.
  expect_functions("fun double(x: Int) = x * 2\nfun f() = a.b(1).c { }\nfun g() = run {\n  x\n}\n",
                   {{"double", 1, 1, "=x*2"}, {"f", 2, 2, "=a.b(1).c{}"}, {"g", 3, 5, "=run{x}"}});
  // A call chain takes its trailing lambdas after parenthesised arguments and its safe calls,
  // so a body that runs over the next lines ends where its last lambda does.
  expect_functions(
      "fun durationOf(block: () -> Unit): Duration =\n    nanoTimeOf(block).let {\n        Duration(it)\n    }\n"
      "fun run(c: Conn) =\n  withDaemon(dir(c.name)) {\n    if (c.ok) go(c)\n  }\n"
      "fun <T> name(n: String): T =\n  plugins.find(n)?.let {\n    it as T\n  }\n"
      "fun used(t: Type) =\n  t.parts().mapTo(HashSet()) {\n    it.name\n  }\n",
      {{"durationOf", 1, 4, "=nanoTimeOf(block).let{Duration(it)}"},
       {"run", 5, 8, "=withDaemon(dir(c.name)){if(c.ok)go(c)}"},
       {"name", 9, 12, "=plugins.find(n)?.let{itasT}"},
       {"used", 13, 16, "=t.parts().mapTo(HashSet()){it.name}"}});
  // The keyword forms and a chain on a bracketed operand are taken whole too, an anonymous
  // object's members with them, so the function keeps its last line and its decisions; the
  // next declaration, its modifiers and annotations start after the body. None of them needs
  // the full-context pass.
  const auto full_context_before = hl::full_context_pass_count().load();
  expect_functions(
      "class Forms {\n"
      "  fun listener(): Listener = object : Listener, Closeable {\n"
      "    override fun on(e: Event) {\n      if (e.ok) handle(e)\n    }\n  }\n"
      "  fun sign(n: Int) = when {\n    n < 0 -> -1\n    else -> 1\n  }\n"
      "  fun pick(a: Boolean, b: Boolean) = if (a && b) {\n    1\n  } else if (b) 2 else {\n    3\n  }\n"
      "  fun squares(n: Int) = (1..n).map {\n    if (it > 2) it * it else it\n  }\n"
      "  internal fun at(i: Int) = cache[i]?.let {\n    it.size ?: 0\n  }!!\n"
      "  @JvmStatic fun kind(t: Any) = t is Int || t::class.java.isArray\n"
      "  fun load(f: File) = try {\n    read(f)\n  } catch (e: IOException) {\n    Failure(e)\n  } finally {\n"
      "    f.close()\n  }\n"
      "  fun cached(c: Cache) = c.open().run {\n    size\n  }\n"
      "  fun <D> call(t: T) = t.get() as? Impl<D>\n"
      "  private\n  fun next() = 1\n"
      "}\n",
      {{"Forms.listener", 2, 6, "=object:Listener,Closeable{overridefunon(e:Event){if(e.ok)handle(e)}}", 1},
       {"Forms.sign", 7, 10, "=when{n<0->-1else->1}", 1},
       {"Forms.pick", 11, 15, "=if(a&&b){1}elseif(b)2else{3}"},
       {"Forms.squares", 16, 18, "=(1..n).map{if(it>2)it*itelseit}", 1},
       {"Forms.at", 19, 21, "=cache[i]?.let{it.size?:0}!!", 1},
       {"Forms.kind", 22, 22, "=tisInt||t::class.java.isArray", 1},
       {"Forms.load", 23, 29, "=try{read(f)}catch(e:IOException){Failure(e)}finally{f.close()}", 1},
       // A soft keyword after a '.' is a member's name, after a type it is the next modifier.
       {"Forms.cached", 30, 32, "=c.open().run{size}"},
       {"Forms.call", 33, 33, "=t.get()as?Impl<D>"},
       {"Forms.next", 35, 35, "=1"}});
  EXPECT_EQ(hl::full_context_pass_count().load(), full_context_before);
  // A multi-line string keeps its text but loses its line feeds.
  expect_functions("fun s(): String {\n  return \"\"\"a\nb\"\"\"\n}\n", {{"s", 1, 4, "():String{return\"\"\"ab\"\"\"}"}});
}

// A call of a function named by a soft keyword is an operand like any other call: the body
// runs to its last bracket. The same word before anything but a bracket is the next
// declaration's modifier.
TEST(KotlinFunctionScan, ExpressionBodiesCallingFunctionsNamedBySoftKeywords) {
  const auto full_context_before = hl::full_context_pass_count().load();
  expect_functions(
      "fun h(x: Int) = given {\n  x\n}\n"
      "fun d(x: Int) = data(x) {\n  it\n}\n"
      "fun o() = open {\n  1\n}\n"
      "fun e() = expect(1).actual {\n  2\n}\n"
      "fun s() = 1 + suspend {\n  3\n}()\n"
      "fun a(y: Int) = y\n"
      "open fun b() = 1\n"
      "actual fun c() = x as T?\n"
      "private fun n() = 2\n",
      {{"h", 1, 3, "=given{x}"},
       {"d", 4, 6, "=data(x){it}"},
       {"o", 7, 9, "=open{1}"},
       {"e", 10, 12, "=expect(1).actual{2}"},
       {"s", 13, 15, "=1+suspend{3}()"},
       {"a", 16, 16, "=y"},
       {"b", 17, 17, "=1"},
       {"c", 18, 18, "=xasT?"},
       {"n", 19, 19, "=2"}});
  EXPECT_EQ(hl::full_context_pass_count().load(), full_context_before);
}

// A body that ends in a type's '>' or '?' ends there when the next line starts a declaration
// with a modifier the lexer reads as a name ('internal', 'inline', ...): the modifier is not an
// operand of the '>', and the function keeps its own last line. After any other operator, and
// where no declaration follows, such a name is an operand as before.
TEST(KotlinFunctionScan, AModifierNamedByANameAfterATypeStartsTheNextDeclaration) {
  const auto full_context_before = hl::full_context_pass_count().load();
  expect_functions(
      "internal fun <T> copy(c: Collection<*>, a: Array<T>): Array<T> =\n"
      "    toArray(c, a as Array<Any?>) as Array<T>\n"
      "internal fun g(x: Int) {\n  if (x > 1) println(x)\n}\n"
      "fun h(x: Any) = x as List<String>\n"
      "inline fun k(y: Int): Int {\n  return y + 1\n}\n"
      "class C {\n"
      "  fun m(x: Any) = x as Map<K, V>?\n"
      "  protected open fun n() = 1\n"
      "  fun p(x: Any) = x as T?\n"
      "  internal val q = 2\n"
      "  fun r() = 3\n"
      "}\n"
      "fun gt(a: Int, b: Int) = a > b\n"
      "fun plus(value: Int) = 1 + value\n"
      "fun lt(value: Int) = 0 < value\n"
      "fun last() = 4\n",
      {{"copy", 1, 2, "=toArray(c,aasArray<Any?>)asArray<T>"},
       {"g", 3, 5, "(x:Int){if(x>1)println(x)}"},
       {"h", 6, 6, "=xasList<String>"},
       {"k", 7, 9, "(y:Int):Int{returny+1}"},
       {"C.m", 11, 11, "=xasMap<K,V>?"},
       {"C.n", 12, 12, "=1"},
       {"C.p", 13, 13, "=xasT?"},
       {"C.r", 15, 15, "=3"},
       {"gt", 17, 17, "=a>b"},
       {"plus", 18, 18, "=1+value"},
       {"lt", 19, 19, "=0<value"},
       {"last", 20, 20, "=4"}});
  EXPECT_EQ(hl::full_context_pass_count().load(), full_context_before);
}

TEST(KotlinFunctionScan, WhatIsNoFunction) {
  // Declarations without bodies, interfaces, local functions and lambdas.
  expect_functions("abstract fun f(): Int\nexpect fun g(): Int\n", {});
  expect_functions("interface I { fun f(): Int }\n", {});
  expect_functions("fun outer() {\n  fun inner() { }\n  val l = { x: Int -> x }\n}\n", {{"outer", 1, 4, ""}});
  // A companion object and an interface add no name; a named companion object does.
  expect_functions("class A { companion object { fun f() { } } }\nclass B { companion object Factory { fun g() { } } }\n",
                   {{"A.f", 1, 1, ""}, {"B.Factory.g", 2, 2, ""}});
  expect_functions("", {});
}

TEST(KotlinFunctionScan, NamesAsWrittenAndOverloadsInOrder) {
  expect_functions(
      "fun `does a thing`() { }\nfun String?.orEmpty(): String { }\nfun List<Int>.total(): Int { }\n"
      "override fun toString() = 1\nfun f(a: Int) { }\nfun f(a: String) { }\n",
      {{"`does a thing`", 1, 1, ""},
       {"String?.orEmpty", 2, 2, ""},
       {"List<Int>.total", 3, 3, ""},
       {"toString", 4, 4, "=1"},
       {"f", 5, 5, ""},
       {"f", 6, 6, ""}});
}

TEST(KotlinFunctionScan, ADeclarationWithoutBodyEndsAtTheNextDeclaration) {
  // A class without a body takes neither the next function nor the next class's name.
  expect_functions(
      "class Point(val x: Int, val y: Int)\n\nfun classify(n: Int): String {\n    if (n == 1) return \"a\"\n"
      "    return \"z\"\n}\n",
      {{"classify", 3, 6, "(n:Int):String{if(n==1)return\"a\"return\"z\"}"}});
  expect_functions("class Point(val x: Int)\nclass B { fun f() { } }\nobject O\n@Suppress(\"x\") fun g() { }\n",
                   {{"B.f", 2, 2, ""}, {"g", 4, 4, ""}});
  // Annotations in the primary constructor and before 'constructor' stay in the header.
  expect_functions("class A @Inject constructor(@Named(\"n\") val x: Int) : B(x) {\n  fun f() { }\n}\n",
                   {{"A.f", 2, 2, ""}});
  // A bodyless member, abstract or in an interface, takes no later body.
  expect_functions(
      "abstract class It {\n  abstract operator fun hasNext(): Boolean\n  fun skip(n: Int) {\n    next()\n  }\n}\n"
      "interface I { fun a(): Int }\nfun b() { }\n",
      {{"It.skip", 3, 5, ""}, {"b", 8, 8, ""}});
}

TEST(KotlinFunctionScan, SoftKeywordParametersAndNegativeDefaults) {
  expect_functions("fun w(out: Appendable) { }\nfun a(x: Int = -1, y: Double = -2.5) { }\n",
                   {{"w", 1, 1, "(out:Appendable){}"}, {"a", 2, 2, ""}});
}

TEST(KotlinFunctionScan, SignaturesOfRealCode) {
  struct Case {
    const char* text;
    const char* name;
  };
  const std::vector<Case> cases = {
      // A receiver type in parentheses, or a generic one that may be null.
      {"fun <T> (suspend () -> T).start(completion: Continuation<T>) { }\n", "start"},
      {"fun <R, T> (suspend R.() -> T).start(receiver: R) { }\n", "start"},
      {"fun <T> Array<out T>?.orEmpty(): Array<out T> = this ?: emptyArray<T>()\n", "Array<outT>?.orEmpty"},
      // Function types with named parameters, generic receivers and inline modifiers.
      {"inline fun <T, R> Array<out T>.fold(initial: R, operation: (acc: R, T) -> R): R {\n}\n", "Array<outT>.fold"},
      {"inline fun IntArray.sort(noinline comparison: (a: Int, b: Int) -> Int): Unit {\n}\n", "IntArray.sort"},
      {"suspend inline fun whileSelect(crossinline builder: SelectBuilder<Boolean>.() -> Unit) { }\n", "whileSelect"},
      // Annotated and parenthesised types.
      {"override fun containsValue(value: @UnsafeVariance V): Boolean = map.containsValue(value)\n", "containsValue"},
      {"fun f(block: (() -> Unit)? = null) { }\n", "f"},
      // Defaults of any expression.
      {"fun timer(name: String? = null, initialDelay: Long = 0.toLong(), action: TimerTask.() -> Unit) { }\n", "timer"},
      {"fun g(m: Map<String, Int> = mapOf<String, Int>(), n: Int = a.b(c, d) + 1) { }\n", "g"},
      // A soft keyword names a function.
      {"@Test fun forEach() {\n}\n", "forEach"},
  };
  for (const auto& c : cases) {
    const auto fns = hl::parse_function_statistics("src/a.kt", c.text);
    ASSERT_EQ(fns.size(), 1u) << c.text << "\n-> " << names_of(fns);
    EXPECT_EQ(fns[0].name, c.name) << c.text;
  }
}

// Valid forms the scan once read as loose tokens, losing the function and its decisions: a
// receiver that is a member type of a generic one, function types with a receiver (nullable
// too) before parameters without names, a function named `init`, backticked and `catch` parameters, a
// type marked nullable twice. The fixture holds each; the fast stage reads them all.
TEST(KotlinFunctionScan, ReceiversAndNamesOnceLost) {
  const std::string text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/kotlin/Receivers.kt");
  const auto full_context_before = hl::full_context_pass_count().load();
  expect_functions(text, {{"Map<K,V>.Entry.describe", 6, 9, "", 1},
                          {"List<T>.Companion.of", 11, 11, "", 1},
                          {"Sequence<T>.Builder<T>.`add all`", 13, 15, "", 1},
                          {"apply", 19, 21, "", 1},
                          {"launch", 23, 25, "", 1},
                          {"start", 27, 29, "", 1},
                          {"Iterable<T>.forEach", 31, 33, "", 1},
                          {"Analyzer.init", 36, 38, "", 1},
                          {"Analyzer.visitVar", 40, 42, "", 1},
                          {"Analyzer.visitCatch", 44, 46, ""},
                          {"redundant", 49, 51, "", 1},
                          {"convert", 53, 55, "", 1},
                          {"last", 57, 57, "=1", 0}});
  EXPECT_EQ(hl::full_context_pass_count().load(), full_context_before);
}

// A string's substitutions may hold strings, character literals and line breaks of their own:
// the braces and parentheses inside are the string's, so every function keeps its bounds (read
// as plain strings, one function ended early and the next ones ran together), and the
// conditional inside a substitution is text, as in any string.
TEST(KotlinFunctionScan, StringTemplatesHoldTheirSubstitutions) {
  expect_functions(
      "fun f(e: Throwable) {\n"
      "  log(\"x: ${\n"
      "    if (e.cause != null) {\n"
      "      \"\\nCaused by: ${e.cause}\"\n"
      "    } else \"\"\n"
      "  }\")\n"
      "  throw e\n"
      "}\n"
      "fun g(q: String) = \"\\\"${q.sanitize(quote = '\"')}\\\"\"\n"
      "fun h(kb: Long) {\n"
      "  val s = \"m: ${\"%+d\".format(\n"
      "    kb\n"
      "  )} kb)\"\n"
      "  if (kb > 0) { }\n"
      "}\n"
      "fun k() { }\n",
      {{"f", 1, 8, "", 0}, {"g", 9, 9, "", 0}, {"h", 10, 15, "", 1}, {"k", 16, 16, ""}});
}

TEST(KotlinFunctionScan, AStrayClosingBraceIsSkipped) {
  expect_functions("fun f() {\n}\n}\nfun g() { }\n", {{"f", 1, 2, ""}, {"g", 4, 4, ""}});
}

// A text being typed ends inside a body: its blocks are read as closed at the end, so the fast
// pass reads it whole (the recovery's full-context pass read on to the end of the text at many
// decisions, ten times the closed time on a large buffer), and the open function runs to the
// last line. A parenthesis left open too leaves the text to the recovery, as before.
TEST(KotlinFunctionScan, ATextEndingInsideABodyKeepsWhatComesBefore) {
  const std::string before = vx_test::numbered(
      12, "interface I# {\n  fun size(): Int\n  val name: String\n}\n"
          "class C#(val x: Int) : I# {\n  override fun size(): Int {\n"
          "    if (x > 0) { return x * 2 }\n    return 0\n  }\n  override val name = \"c\"\n}\n");
  vx_test::expect_open_endings_in_one_pass(
      "src/a.kt", before, 12,
      {
          {"fun f(x: Int) {\n  if (x > 0) {\n", "}}", "f", "(x:Int){if(x>0){"},
          {"fun f(x: Int): Int {\n  return x\n", "}", "f", "(x:Int):Int{returnx"},
          {"class D {\n  fun g(a: List<Int>): Int {\n    for (b in a) {\n      if (b > 0) { c = \"{\"", "}}}}", "D.g",
           "(a:List<Int>):Int{for(bina){if(b>0){c=\"{\""},
          {"object O {\n  fun k(e: Int) = run {\n    log(e) // {\n", "}}", "O.k", "=run{log(e)"},
      },
      {"}\nfun f(x: Int) {\n", "class D {\n  fun g() { return 1 }\n\nfun h() {}\n", "fun f(x: Int) {\n  g(x,\n"});
}

// Names take letters beyond ASCII (Latin-1, Greek, Cyrillic, CJK) wherever an ASCII letter may
// stand, in classes, objects and functions; a keyword's letters inside one are no keyword. Each
// function is measured from its lines.
TEST(KotlinFunctionScan, NamesWithLettersBeyondAscii) {
  const std::vector<vx_test::FunctionComplexity> expected = {
      {"Größe.berechneGröße", 3, 8, "2"}, {"Größe.ändern", 10, 10, "3"}, {"Κύκλος.вычислить", 14, 20, "2"},
      {"计算", 24, 29, "3"},              {"wert１", 33, 36, "3"},      {"after", 38, 38, "1"},
  };
  const std::string text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/kotlin/WideNames.kt");
  EXPECT_EQ(vx_test::function_complexities("src/a.kt", text), expected);
}

}  // namespace
